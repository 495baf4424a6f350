#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "note/postit_window.h"
#include "platform/screen.h"

// Deletes every note window a test left behind, and runs the deletions still waiting in the queue.
inline void DestroyNoteWindows() {
    for (QWidget* form : Screen::instance().forms()) {
        if (auto* note = qobject_cast<TfrmPostit*>(form)) {
            delete note;
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
