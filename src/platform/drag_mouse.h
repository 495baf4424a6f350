#pragma once

#include <Qt>

#include "core/geometry.h"

class QMouseEvent;
class QWidget;

// The mouse of a window dragged by its frame or face.

// The mouse in the control's coordinates as the control lies now: a window that follows the
// mouse may have moved after the event was made, and the rules count from its new place.
Point MouseIn(const QWidget* control, const QMouseEvent& event);

// Called on every mouse move, so the platform hears only of real changes.
void ShowCursor(QWidget* widget, Qt::CursorShape shape);
