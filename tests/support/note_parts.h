#pragma once

#include <QMenu>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

#include "note/postit_window.h"

// A note's controls found by their names, as a user meets them: the editor typed into, the face
// pressed on, the menu opened.
inline QPlainTextEdit* EditorOf(const TfrmPostit* note) {
    return note->findChild<QPlainTextEdit*>(QStringLiteral("memPostit"));
}
inline QWidget* FaceOf(const TfrmPostit* note) {
    return note->findChild<QWidget*>(QStringLiteral("pbxPostit"));
}
inline QMenu* MenuOf(TfrmPostit* note) {
    return note->Menu().menu();
}
