#include "app/note_screens.h"

#include "app/note_versions.h"

#include "note/postit_window.h"
#include "note_rules/screen_placement.h"
#include "platform/screen.h"

void BringNotesOntoScreens() {
    const std::vector<Rect> monitors = Screen::instance().Monitors();
    for (TfrmPostit* note : TfrmPostit::AllNotes()) {
        const Rect now{note->x(), note->y(), note->width(), note->height()};
        const Rect placed = PlaceOnScreens(now, monitors);
        if (placed != now) {
            note->move(placed.left, placed.top);
            // Where the note is on another machine's screens is kept in the file.
            ProgramAdjusted(*note);
        }
    }
}
