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

using Input = DisplayLinesCache::Input;

// Lays each paragraph out as the editor's document layout does: the lines are as wide as the
// viewport less the document margin on both sides, leading included.
QStringList LayoutLines(const Input& in) {
    QStringList lines;
    if (in.text.isEmpty()) {
        return lines;
    }
    QTextDocument document;
    document.setDefaultFont(in.font);
    document.setPlainText(in.text);

    qreal lineWidth = in.width > 0 ? qreal(in.width) : qreal(INT_MAX);
    lineWidth -= 2 * in.margin;
    if (in.option.flags() & QTextOption::AddSpaceForLineAndParagraphSeparators) {
        lineWidth -= QFontMetrics(in.font).horizontalAdvance(QChar(0x21B5));
    }

    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString paragraph = block.text();
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, in.font);
        layout.setTextOption(in.option);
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

bool SameOption(const QTextOption& a, const QTextOption& b) {
    return a.wrapMode() == b.wrapMode() && a.flags() == b.flags() &&
           a.alignment() == b.alignment() && a.textDirection() == b.textDirection() &&
           a.tabStopDistance() == b.tabStopDistance() && a.tabs() == b.tabs() &&
           a.useDesignMetrics() == b.useDesignMetrics();
}

bool SameInput(const Input& a, const Input& b) {
    return a.width == b.width && a.margin == b.margin && a.font == b.font &&
           SameOption(a.option, b.option) && a.text == b.text;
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

Input InputOf(const QPlainTextEdit& editor) {
    const QTextDocument* document = editor.document();
    const int width = editor.lineWrapMode() == QPlainTextEdit::NoWrap ? 0 : ViewportWidth(editor);
    return Input{editor.toPlainText(), document->defaultFont(), width,
                 document->defaultTextOption(), document->documentMargin()};
}

}  // namespace

QStringList DisplayLines(const QString& text, const QFont& font, int width) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return LayoutLines(Input{text, font, width, option, QTextDocument().documentMargin()});
}

QStringList DisplayLines(const QPlainTextEdit& editor) {
    return LayoutLines(InputOf(editor));
}

QStringList DisplayLinesCache::Lines(const QPlainTextEdit& editor) {
    Input input = InputOf(editor);
    if (!input_ || !SameInput(*input_, input)) {
        lines_ = LayoutLines(input);
        input_ = std::move(input);
    }
    return lines_;
}
