#pragma once

class TfrmPostit;

// What a note's menu asks of the program as a whole: its help, its version window, locking and
// unlocking every note, its end. The program provides them (the help window, and the title window
// through the main-form seam).
void pumPostit_HelpClick(TfrmPostit& note);
void pumPostit_VerClick(TfrmPostit& note);
void pumPostit_Lock_AllClick(TfrmPostit& note);
void pumPostit_Lock_UnlockClick(TfrmPostit& note);
void pumPostit_CloseClick(TfrmPostit& note);
