#pragma once

class TfrmPostit;

// The settings dialog, then the new settings on every open note at once.
void pumPostit_EnvClick(TfrmPostit& note);

// The menu's enabled states and shortcuts as the settings now make them, and a repaint.
void ApplySettings(TfrmPostit& note);
