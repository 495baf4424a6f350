#pragma once

class QPlainTextEdit;
class QWidget;

// The editor a preview keeps hidden to break its text into lines as a note's editor would: no
// frame, no scroll bars, wrapped at its width. It takes its parent's accessible name.
QPlainTextEdit* HiddenEditor(QWidget* preview, const char* name);
