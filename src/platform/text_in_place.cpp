#include "platform/text_in_place.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

void SetTextInPlace(QPlainTextEdit& editor, const QString& text) {
    const QString now = editor.toPlainText();
    const qsizetype shorter = std::min(now.size(), text.size());
    qsizetype head = 0;
    while (head < shorter && now[head] == text[head]) {
        ++head;
    }
    qsizetype tail = 0;
    while (tail < shorter - head && now[now.size() - 1 - tail] == text[text.size() - 1 - tail]) {
        ++tail;
    }
    if (head == now.size() && head == text.size()) {
        return;
    }
    // Document positions count one per character, a paragraph break as one, as the plain text.
    QTextCursor cursor(editor.document());
    cursor.setPosition(int(head));
    cursor.setPosition(int(now.size() - tail), QTextCursor::KeepAnchor);
    cursor.insertText(text.mid(head, text.size() - head - tail));
}
