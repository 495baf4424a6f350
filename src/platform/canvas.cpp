/*
 * Draws in whole pixels on a borrowed QPainter, which must outlive the canvas. Pen, brush and text
 * colour are kept here and used by later calls, while the font is set on the painter itself. Lines
 * and outlines are built from filled rectangles, so the painter's own pen plays no part in them.
 */
#include "platform/canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <cstdlib>

QColor ToQColor(ColorValue c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

ColorValue FromQColor(const QColor& c) {
    const QColor rgb = c.toRgb();
    return RgbColor(rgb.red(), rgb.green(), rgb.blue());
}

Canvas::Canvas(QPainter& painter) : painter_(painter) {}

void Canvas::SetPenColor(ColorValue color) {
    penColor_ = ToQColor(color);
}

void Canvas::SetPenColor(const QColor& color) {
    penColor_ = color;
}

void Canvas::MoveTo(int x, int y) {
    pen_ = {x, y};
}

void Canvas::pixelRun(int x, int y, int width, int height, const QColor& color) {
    painter_.fillRect(QRect(x, y, width, height), color);
}

void Canvas::LineTo(int x, int y) {
    const int x0 = pen_.x;
    const int y0 = pen_.y;
    pen_ = {x, y};
    if (y0 == y) {
        if (x > x0) {
            pixelRun(x0, y, x - x0, 1, penColor_);
        } else if (x < x0) {
            // Leftward the start pixel still counts and the end does not: from 5 to 2 this fills
            // 3, 4 and 5.
            pixelRun(x + 1, y, x0 - x, 1, penColor_);
        }
        return;
    }
    if (x0 == x) {
        if (y > y0) {
            pixelRun(x, y0, 1, y - y0, penColor_);
        } else {
            pixelRun(x, y + 1, 1, y0 - y, penColor_);
        }
        return;
    }
    // Bresenham, stopping one step short of the end point.
    const int dx = std::abs(x - x0);
    // Kept negative, so that error weighs both axes in one sum. From (0,0) to (3,1) dx is 3, dy is
    // -1 and error starts at 2; the pixels are (0,0), (1,0) and (2,1).
    const int dy = -std::abs(y - y0);
    const int sx = x0 < x ? 1 : -1;
    const int sy = y0 < y ? 1 : -1;
    int error = dx + dy;
    int cx = x0;
    int cy = y0;
    while (cx != x || cy != y) {
        pixelRun(cx, cy, 1, 1, penColor_);
        // Taken once before either step, so both tests judge the same error and a diagonal step
        // can move x and y together.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            cx += sx;
        }
        if (twice <= dx) {
            error += dx;
            cy += sy;
        }
    }
}

void Canvas::SetBrushClear() {
    brushClear_ = true;
}

void Canvas::SetBrushColor(ColorValue color) {
    brushClear_ = false;
    brushColor_ = ToQColor(color);
}

void Canvas::SetFont(const QFont& font, ColorValue color) {
    painter_.setFont(font);
    textColor_ = ToQColor(color);
}

void Canvas::TextOut(int x, int y, const QString& text) {
    const QFontMetrics metrics = painter_.fontMetrics();
    if (!brushClear_) {
        painter_.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()),
                          brushColor_);
    }
    painter_.save();
    painter_.setPen(textColor_);
    // drawText places the baseline, so the ascent is added to make y the top of the cell.
    painter_.drawText(QPoint(x, y + metrics.ascent()), text);
    painter_.restore();
}

int Canvas::TextHeight(const QString& /*text*/) const {
    // The cell height of the font, the same for every text, as the lines of the editor are.
    return painter_.fontMetrics().height();
}

void Canvas::TextLines(const QStringList& lines, int bottom) {
    const int lineHeight = TextHeight(QStringLiteral("a"));
    // With bottom 100 and a line height of 20 this is 120: tops 0 to 100 are drawn, six lines at
    // most.
    const int lastTop = bottom + lineHeight;
    int y = 0;
    for (const QString& line : lines) {
        if (y >= lastTop) {
            break;
        }
        TextOut(0, y, line);
        y += lineHeight;
    }
}

void Canvas::StretchDraw(const QRect& rect, const QImage& image) {
    if (image.isNull() || rect.isEmpty()) {
        return;
    }
    painter_.save();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_.drawImage(rect, image);
    painter_.restore();
}

void Canvas::FillRect(const QRect& rect, ColorValue color) {
    painter_.fillRect(rect, ToQColor(color));
}

void Canvas::Rectangle(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top) {
        return;
    }
    const int width = right - left;
    const int height = bottom - top;
    // Filling only inside the outline needs at least one pixel between its edges; a 5 by 4
    // rectangle has a 3 by 2 inside.
    if (!brushClear_ && width > 2 && height > 2) {
        pixelRun(left + 1, top + 1, width - 2, height - 2, brushColor_);
    }
    pixelRun(left, top, width, 1, penColor_);
    pixelRun(left, bottom - 1, width, 1, penColor_);
    pixelRun(left, top, 1, height, penColor_);
    pixelRun(right - 1, top, 1, height, penColor_);
}
