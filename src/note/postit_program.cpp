// The program's own commands on a note's menu.
#include "note/postit_program.h"

#include "platform/application.h"
#include "platform/main_form.h"

// Each handler here hands its command to the program as a whole and ignores the note, so it
// matters not whose menu was used.
void pumPostit_HelpClick(TfrmPostit&) {
    Application::instance().HelpCommand(HELP_INDEX, 0);
}

void pumPostit_VerClick(TfrmPostit&) {
    ShowVersionWindow();
}

void pumPostit_Lock_AllClick(TfrmPostit&) {
    LockAllNotes();
}

void pumPostit_Lock_UnlockClick(TfrmPostit&) {
    UnlockAllNotes();
}

void pumPostit_CloseClick(TfrmPostit&) {
    CloseMainForm();
}
