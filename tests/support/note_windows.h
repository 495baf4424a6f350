#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QString>
#include <QWidget>

#include "core/captions.h"
#include "note/postit_window.h"
#include "platform/screen.h"

// The note windows in the form list, found by their caption as the program finds them.
inline QList<TfrmPostit*> NoteWindows() {
    QList<TfrmPostit*> notes;
    for (QWidget* form : Screen::instance().FormsWithCaption(QString::fromUtf8(captions::kNote))) {
        notes.append(qobject_cast<TfrmPostit*>(form));
    }
    return notes;
}

// Deletes every note window a test left behind, and runs the deletions still waiting in the queue.
inline void DestroyNoteWindows() {
    for (QWidget* form : Screen::instance().forms()) {
        if (auto* note = qobject_cast<TfrmPostit*>(form)) {
            delete note;
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
