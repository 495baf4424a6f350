#pragma once

class TfrmPostit;

// Making notes beside a note: a new one with the new-note look, or a copy.
void pumPostit_New_NewClick(TfrmPostit& note);
void pumPostit_New_CopyClick(TfrmPostit& note);

// A new note with the new-note look beside note, shown and with the keyboard.
TfrmPostit& MakeNewNote(TfrmPostit& note);

// A hidden note just below and right of note, made with the same commands.
TfrmPostit* MakeNeighbour(const TfrmPostit& note);
// Shows a note just made and gives it the keyboard.
void ShowMadeNote(TfrmPostit& note);
