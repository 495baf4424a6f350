#include "platform/note_painter.h"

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
