#include "platform/memo_lines.h"

#include <QFont>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <climits>

namespace {

// Lays each paragraph out as the editor's document layout does: the lines are as wide as the
// viewport less the document margin on both sides, leading included.
QStringList LayoutLines(const QString& text, const QFont& font, int width,
                        const QTextOption& option, qreal margin) {
    QStringList lines;
    if (text.isEmpty()) {
        return lines;
    }
    QTextDocument document;
    document.setDefaultFont(font);
    document.setPlainText(text);

    qreal lineWidth = width > 0 ? qreal(width) : qreal(INT_MAX);
    lineWidth -= 2 * margin;
    if (option.flags() & QTextOption::AddSpaceForLineAndParagraphSeparators) {
        lineWidth -= QFontMetrics(font).horizontalAdvance(QChar(0x21B5));
    }

    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString paragraph = block.text();
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(lineWidth);
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    if (!lines.isEmpty() && lines.constLast().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

int ViewportWidth(const QPlainTextEdit& editor) {
    if (!editor.testAttribute(Qt::WA_PendingResizeEvent)) {
        return editor.viewport()->width();
    }
    // Hidden since its last resize: the viewport still has its old size, so work it out as the
    // scroll area will when the resize arrives (the program sets no viewport margins).
    int width = editor.contentsRect().width();
    if (editor.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) {
        width -= editor.verticalScrollBar()->sizeHint().width();
    }
    return width;
}

}  // namespace

QStringList DisplayLines(const QString& text, const QFont& font, int width) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return LayoutLines(text, font, width, option, QTextDocument().documentMargin());
}

QStringList DisplayLines(const QPlainTextEdit& editor) {
    const QTextDocument* document = editor.document();
    const int width = editor.lineWrapMode() == QPlainTextEdit::NoWrap ? 0 : ViewportWidth(editor);
    return LayoutLines(editor.toPlainText(), document->defaultFont(), width,
                       document->defaultTextOption(), document->documentMargin());
}
