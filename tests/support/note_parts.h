#pragma once

#include <QMenu>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

#include "note/postit_window.h"

// A note's controls as a user meets them: the editor typed into (made as a stuck note's is when
// it is edited), the face pressed on, the menu opened.
inline QPlainTextEdit* EditorOf(TfrmPostit* note) {
    return &note->Editor();
}
inline QWidget* FaceOf(const TfrmPostit* note) {
    return note->findChild<QWidget*>(QStringLiteral("pbxPostit"));
}
inline QMenu* MenuOf(TfrmPostit* note) {
    return note->Menu().menu();
}
