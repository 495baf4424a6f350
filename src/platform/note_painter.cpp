/*
 * Paints a note in two separate passes, the frame and the face, each through its own Canvas; the
 * fill comes first in both because later drawing covers it.
 */
#include "platform/note_painter.h"

#include <QFontMetrics>

#include <algorithm>

#include <QImage>
#include <QPainter>
#include <QRect>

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

// With height 100 and a font height of 15, 100 / 15 gives 6 and the result is 8, the lines
// starting at 0, 15 and so on to 105, below 115.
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
