#pragma once

class TfrmPostit;

// メモの一覧: the list of every note with its search, opened from a note's menu or the tray.
void pumPostit_ListClick(TfrmPostit& note);

// Brings a note to the front with the keyboard: on its own monitor and workspace, moved onto a
// monitor first when none shows it.
void BringNoteToFront(TfrmPostit& note);
