/*
 * Builds the editor as a child of the preview, so Qt deletes it together with the preview and
 * callers must not free the returned pointer themselves.
 */
#include "dialogs/hidden_editor.h"

#include <QPlainTextEdit>

QPlainTextEdit* HiddenEditor(QWidget* preview, const char* name) {
    auto* editor = new QPlainTextEdit(preview);
    editor->setObjectName(QString::fromLatin1(name));
    editor->setAccessibleName(preview->accessibleName());
    editor->setFrameShape(QFrame::NoFrame);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    editor->hide();
    return editor;
}
