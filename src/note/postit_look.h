#pragma once

class TfrmPostit;

// How a note shows: editing or stuck, its font, its colour, whether it stays on top.
void pumPostit_EditClick(TfrmPostit& note);
void pumPostit_FontClick(TfrmPostit& note);
void pumPostit_BColorClick(TfrmPostit& note);
void pumPostit_TopClick(TfrmPostit& note);
