#pragma once

#include <functional>

// The title window as the windows below it see it: the commands of the program as a whole that a
// note's menu offers (the version window, locking and unlocking every note, and closing the
// window, which saves every note and ends the program). The title window fills these in while it
// exists.
struct MainForm {
    std::function<void()> showVersion;
    std::function<void()> close;
    std::function<void()> lockAll;
    std::function<void()> unlockAll;
    const void* owner = nullptr;  // who filled it in, so that only they take it back
};

void SetMainForm(MainForm form);
// Takes the seam back when owner is the one that filled it in.
void ClearMainForm(const void* owner);

// Each does nothing while there is no title window.
void ShowVersionWindow();
// Closes the title window, which saves every note and ends the program.
void CloseMainForm();
// Locks every note with what the lock options bar; unlocking lifts every bar of every note.
void LockAllNotes();
void UnlockAllNotes();
