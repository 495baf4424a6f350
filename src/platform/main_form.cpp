/*
 * One file-wide slot holds the commands, and the free functions forward to it.
 */
#include "platform/main_form.h"

namespace {
MainForm mainForm;

void Run(const std::function<void()>& command) {
    // Calling an empty std::function would throw.
    if (command) {
        command();
    }
}
}  // namespace

void SetMainForm(MainForm form) {
    mainForm = std::move(form);
}

void ClearMainForm(const void* owner) {
    // A late clear by an earlier owner leaves its successor's commands alone.
    if (mainForm.owner == owner) {
        mainForm = MainForm{};
    }
}

void ShowVersionWindow() {
    Run(mainForm.showVersion);
}

void CloseMainForm() {
    Run(mainForm.close);
}

void LockAllNotes() {
    Run(mainForm.lockAll);
}

void UnlockAllNotes() {
    Run(mainForm.unlockAll);
}
