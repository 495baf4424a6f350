#pragma once

class TfrmPostit;

// Peeling a note off the desktop: thrown away, or kept in the history file first.
void pumPostit_Del_DelClick(TfrmPostit& note);
void pumPostit_Del_LogClick(TfrmPostit& note);
