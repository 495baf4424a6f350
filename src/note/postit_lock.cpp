// Locking: what a lock bars is set by the lock options; the note's own flag says whether it is
// locked.
#include "note/postit_lock.h"

#include "note/postit_window.h"

namespace {

// The menu items a lock option disables, besides the read-only editor of the edit lock.
struct LockItem {
    OptionFlags option;
    const char* item;
};
constexpr LockItem kLockItems[] = {
    {ofEditLock, "pumPostit_Edit"},    {ofFontLock, "pumPostit_Font"},
    {ofColorLock, "pumPostit_BColor"}, {ofDeleteLock, "pumPostit_Del"},
    {ofImageLock, "pumPostit_Image"},  {ofBringLock, "pumPostit_Top"},
};
}  // namespace

void ApplyLockEffects(TfrmPostit& note, OptionFlags options) {
    if ((options & ofEditLock) != 0) {
        note.SetTextReadOnly(true);
    }
    DisableLockedItems(note, options);
}

void DisableLockedItems(TfrmPostit& note, OptionFlags options) {
    for (const LockItem& lock : kLockItems) {
        if ((options & lock.option) != 0) {
            note.Menu().SetEnabled(lock.item, false);
        }
    }
}

void LockNote(TfrmPostit& note, OptionFlags options) {
    note.SetFlags(note.Flags() | nfLocked);
    ApplyLockEffects(note, options);
}

void UnlockNote(TfrmPostit& note) {
    note.SetFlags(note.Flags() & ~nfLocked);
    note.SetTextReadOnly(false);
    for (const LockItem& lock : kLockItems) {
        note.Menu().SetEnabled(lock.item, true);
    }
}

void pumPostit_Lock_LockClick(TfrmPostit& note) {
    if (IsLocked(note)) {
        UnlockNote(note);
    } else {
        LockNote(note, note.Options());
    }
}
