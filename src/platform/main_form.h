#pragma once

#include <functional>

// The title window as the windows below it see it: the version window, and the window whose
// closing saves every note and ends the program. The title window fills these in while it exists.
struct MainForm {
    std::function<void()> showVersion;
    std::function<void()> close;
    const void* owner = nullptr;  // who filled it in, so that only they take it back
};

void SetMainForm(MainForm form);
// Takes the seam back when owner is the one that filled it in.
void ClearMainForm(const void* owner);

// The version command; nothing while there is no title window.
void ShowVersionWindow();
// Closes the title window, which saves every note and ends the program.
void CloseMainForm();
