#pragma once

#include "settings/option_flags.h"

class TfrmPostit;

// The settings dialog, then the new settings on every open note at once.
void pumPostit_EnvClick(TfrmPostit& note);

// The menu's enabled states and shortcuts as new settings make them, and a repaint.
void ApplySettings(TfrmPostit& note, OptionFlags options, AppFlags appFlags);
