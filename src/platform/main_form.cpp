#include "platform/main_form.h"

namespace {
MainForm mainForm;
}  // namespace

void SetMainForm(MainForm form) {
    mainForm = std::move(form);
}

void ClearMainForm(const void* owner) {
    if (mainForm.owner == owner) {
        mainForm = MainForm{};
    }
}

void ShowVersionWindow() {
    if (mainForm.showVersion) {
        mainForm.showVersion();
    }
}

void CloseMainForm() {
    if (mainForm.close) {
        mainForm.close();
    }
}
