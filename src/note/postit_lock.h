#pragma once

#include "settings/option_flags.h"

class TfrmPostit;

// Locking one note, or every note at once.
void pumPostit_Lock_LockClick(TfrmPostit& note);
void pumPostit_Lock_AllClick(TfrmPostit& note);
void pumPostit_Lock_UnlockClick(TfrmPostit& note);

// Locks the note with what the lock options bar; unlocking lifts every bar.
void LockNote(TfrmPostit& note, OptionFlags options);
void UnlockNote(TfrmPostit& note);
// What a locked note's lock bars: the read-only editor of the edit lock and the menu items.
void ApplyLockEffects(TfrmPostit& note, OptionFlags options);
// The menu items alone, as new settings bar them.
void DisableLockedItems(TfrmPostit& note, OptionFlags options);
