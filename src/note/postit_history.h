#pragma once

class TfrmPostit;

// Bringing a kept note back from the history file, beside note.
void pumPostit_New_LogClick(TfrmPostit& note);
