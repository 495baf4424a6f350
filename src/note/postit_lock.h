#pragma once

#include "settings/option_flags.h"

class TfrmPostit;

// Locks an unlocked note, unlocks a locked one.
void pumPostit_Lock_LockClick(TfrmPostit& note);

// Locks the note with what the lock options bar; unlocking lifts every bar.
void LockNote(TfrmPostit& note, OptionFlags options);
void UnlockNote(TfrmPostit& note);
// What a locked note's lock bars: the read-only editor of the edit lock and the menu items.
void ApplyLockEffects(TfrmPostit& note, OptionFlags options);
// The menu items alone, as new settings bar them.
void DisableLockedItems(TfrmPostit& note, OptionFlags options);
