#pragma once

class QPlainTextEdit;
class QString;

// Gives editor the text by replacing only the part that differs, as one edit: the caret, the
// selection and the scroll position stay where they were relative to the text around them, so
// a text changed elsewhere can arrive in the editor being typed in.
void SetTextInPlace(QPlainTextEdit& editor, const QString& text);
