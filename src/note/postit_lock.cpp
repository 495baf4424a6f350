// Locking: what a lock bars is set by the lock options; the note's own flag says whether it is
// locked.
#include <QAction>

#include "core/captions.h"
#include "note/postit_window.h"
#include "platform/screen.h"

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

void TfrmPostit::ApplyLockEffects(OptionFlags options) {
    if ((options & ofEditLock) != 0) {
        SetTextReadOnly(true);
    }
    DisableLockedItems(options);
}

void TfrmPostit::DisableLockedItems(OptionFlags options) {
    for (const LockItem& lock : kLockItems) {
        if ((options & lock.option) != 0) {
            menu_->SetEnabled(lock.item, false);
        }
    }
}

void TfrmPostit::LockNote(OptionFlags options) {
    SetFlag(nfLocked, true);
    ApplyLockEffects(options);
}

void TfrmPostit::UnlockNote() {
    SetFlag(nfLocked, false);
    SetTextReadOnly(false);
    for (const LockItem& lock : kLockItems) {
        menu_->SetEnabled(lock.item, true);
    }
}

void TfrmPostit::pumPostit_Lock_LockClick() {
    if (IsLocked()) {
        UnlockNote();
    } else {
        LockNote(Options());
    }
}

void TfrmPostit::pumPostit_Lock_AllClick() {
    const OptionFlags options = Options();
    for (TfrmPostit* note : AllNotes()) {
        note->LockNote(options);
    }
}

void TfrmPostit::pumPostit_Lock_UnlockClick() {
    for (TfrmPostit* note : AllNotes()) {
        note->UnlockNote();
    }
}
