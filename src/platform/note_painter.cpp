/*
 * Paints a note in separate passes: the frame with its rings, and the face with its text. The face
 * has two routes, one through Canvas with the picture under the text, and one that lays the lines
 * out with QTextLayout and leaves the picture out. LinesShownOnFace() bounds how many lines a
 * caller needs to prepare.
 */
#include "platform/note_painter.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QTextLayout>
#include <QTextOption>

#include "platform/canvas.h"

void PaintNoteFrame(QPainter& painter, const QRect& area, ColorValue color,
                    const std::vector<FrameSegment>& rings) {
    Canvas canvas(painter);
    canvas.FillRect(area, color);
    for (const FrameSegment& segment : rings) {
        canvas.SetPenColor(segment.color);
        canvas.MoveTo(segment.from.x, segment.from.y);
        canvas.LineTo(segment.to.x, segment.to.y);
    }
}

// The division rounds down and 2 is added: height 100 with 15-pixel lines gives 6 + 2 = 8. A
// negative height counts as 0 and still gives 2.
int LinesShownOnFace(int height, const QFont& font, QPaintDevice* device) {
    // The canvas paints every line that starts above the face's bottom plus one line.
    return std::max(0, height) / std::max(1, QFontMetrics(font, device).height()) + 2;
}

void PaintNoteFace(QPainter& painter, const QRect& face, const NoteFace& shown) {
    Canvas canvas(painter);
    canvas.FillRect(face, shown.color);
    if (shown.picture != nullptr) {
        canvas.StretchDraw(face, *shown.picture);
    }
    canvas.SetBrushClear();
    canvas.SetFont(shown.font, shown.fontColor);
    canvas.TextLines(shown.lines, face.height());
}

void PaintNoteFaceAsEditor(QPainter& painter, const QRect& face, const NoteFace& shown,
                           const QTextOption& option, qreal margin) {
    painter.fillRect(face, ToQColor(shown.color));
    painter.setPen(ToQColor(shown.fontColor));
    QTextOption oneLine = option;
    // The texts are display lines already; with wrapping, the single createLine() below could take
    // only the first part of one.
    oneLine.setWrapMode(QTextOption::NoWrap);
    // Each display line laid out alone gives the editor's glyphs; the lines follow each other
    // as its lines do.
    qreal y = margin;
    for (const QString& text : shown.lines) {
        // y counts from the face's top, so a line starting above the bottom is drawn whole.
        if (y >= face.height()) {
            break;
        }
        QTextLayout layout(text, shown.font, painter.device());
        layout.setTextOption(oneLine);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLeadingIncluded(true);
        line.setPosition(QPointF(margin, 0));
        // No line width is set, so the line gets its metrics here; height() and leading() are read
        // only afterwards.
        layout.endLayout();
        layout.draw(&painter, QPointF(face.left(), face.top() + y));
        y += line.height();
        // height() leaves negative leading out: height 18 with leading -2.5 advances y by 18 - 2 =
        // 16.
        if (line.leading() < 0) {
            y += std::ceil(line.leading());
        }
    }
}
