// How a note shows: the edit state, font, colour and the topmost flag.
#include "note/postit_look.h"

#include <QPlainTextEdit>

#include "note/postit_window.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/note_looks.h"
#include "platform/std_strings.h"
#include "platform/task_bar.h"

void pumPostit_EditClick(TfrmPostit& note) {
    if (Barred(note, ofEditLock)) {
        return;
    }
    if (!IsStuck(note)) {
        note.SetEditorVisible(false);
    } else {
        note.SetEditorVisible(true);
        // The menu may have been opened on a note that is not the active one: what is typed next
        // goes into this editor.
        note.activateWindow();
        note.Editor().setFocus();
    }
    note.repaint();
}

void pumPostit_FontClick(TfrmPostit& note) {
    if (Barred(note, ofFontLock)) {
        return;
    }
    const NoteFont& current = note.Font();
    const auto choice = Dialogs().chooseFont(
        &note,
        FontChoice{NoteQtFont(current.name, current.size, current.style), ToQColor(current.color)});
    if (!choice) {
        return;
    }
    const QFont& chosen = choice->font;
    NoteFont font;
    font.name = ToStd(chosen.family());
    font.size = chosen.pointSize() > 0 ? chosen.pointSize() : current.size;
    font.color = FromQColor(choice->color);
    font.style = FontStyle{chosen.bold(), chosen.italic(), chosen.underline(), chosen.strikeOut()};
    note.SetFont(font);
    note.SetFlags(WithStyleFlags(note.Flags(), font.style));
}

void pumPostit_BColorClick(TfrmPostit& note) {
    if (Barred(note, ofColorLock)) {
        return;
    }
    const auto chosen = Dialogs().chooseColor(&note, ToQColor(note.Color()));
    if (chosen) {
        note.SetColor(FromQColor(*chosen));
        note.repaint();
    }
}

void pumPostit_TopClick(TfrmPostit& note) {
    const bool topmost = (note.Flags() & nfOnTop) == 0;
    SetStaysOnTop(&note, topmost);
    note.SetFlags(topmost ? (note.Flags() | nfOnTop) : (note.Flags() & ~nfOnTop));
}
