/*
 * Gathers all notes into a list window and brings the picked one to the front. The command takes a
 * fresh snapshot of the notes each time, either building the window with it or refilling the one
 * already open. The window hands a pick back through a callback, which leads to BringNoteToFront.
 */
#include "note/postit_list.h"

#include <QPlainTextEdit>
#include <QPointer>

#include "dialogs/note_list_window.h"
#include "note/postit_window.h"
#include "note_rules/screen_placement.h"
#include "platform/canvas.h"
#include "platform/screen.h"

namespace {

// One list at a time: the command shows the open one again, with the notes as they are now.
QPointer<NoteListWindow> openList;

std::vector<NoteListEntry> ListEntries() {
    std::vector<NoteListEntry> entries;
    const QList<TfrmPostit*> notes = TfrmPostit::AllNotes();
    entries.reserve(static_cast<std::size_t>(notes.size()));
    for (TfrmPostit* note : notes) {
        entries.push_back({note, note->Text(), ToQColor(note->Color()), note->LastChange()});
    }
    return entries;
}

}  // namespace

void BringNoteToFront(TfrmPostit& note) {
    const Rect now{note.x(), note.y(), note.width(), note.height()};
    const Rect placed = PlaceOnScreens(now, Screen::instance().Monitors());
    if (placed != now) {
        note.move(placed.left, placed.top);
    }
    note.show();
    note.raise();
    note.activateWindow();
    if (IsStuck(note)) {
        note.setFocus();
    } else {
        note.Editor().setFocus();
    }
}

void pumPostit_ListClick(TfrmPostit& note) {
    const bool english = (note.Options() & ofEnglish) != 0;
    if (openList.isNull()) {
        // The callback captures nothing, so it does not depend on the note whose menu opened the
        // list. A pick that is null or no TfrmPostit fails the cast and is ignored.
        openList = new NoteListWindow(
            ListEntries(),
            [](QWidget* chosen) {
                if (auto* picked = qobject_cast<TfrmPostit*>(chosen)) {
                    BringNoteToFront(*picked);
                }
            },
            english);
        // Closing deletes the window, which clears openList, so the next command builds a new one.
        openList->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        openList->SetEntries(ListEntries());
    }
    openList->show();
    openList->raise();
    openList->activateWindow();
}
