#pragma once

#include <Qt>

#include "note_rules/frame_zones.h"

// The mouse cursor that shows a frame zone's sizing direction.
Qt::CursorShape ShapeOf(FrameCursor cursor);
