#include "platform/main_form.h"

namespace {
MainForm* mainForm = nullptr;
}  // namespace

void SetMainForm(MainForm* form) {
    mainForm = form;
}

MainForm* TheMainForm() {
    return mainForm;
}

OptionFlags ProgramOptions() {
    return mainForm != nullptr ? mainForm->Options() : 0;
}
