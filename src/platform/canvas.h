#pragma once

#include "core/color_value.h"
#include "core/geometry.h"

#include <QColor>
#include <QFont>
#include <QStringList>

class QImage;
class QPainter;
class QRect;
class QString;

QColor ToQColor(ColorValue c);
ColorValue FromQColor(const QColor& c);

// A thin helper over QPainter that draws as the program's painting code expects: exact pixels,
// lines without their end point, text placed by the top-left of its cell. Starts with a black
// pen, a solid white brush, black text and the painter's font.
class Canvas {
  public:
    explicit Canvas(QPainter& painter);

    void SetPenColor(ColorValue color);
    void SetPenColor(const QColor& color);
    void MoveTo(int x, int y);
    // From the current point up to, not including, (x, y), one pixel wide; (x, y) becomes the
    // current point.
    void LineTo(int x, int y);
    Point PenPos() const { return pen_; }

    void SetBrushClear();  // text without a background
    void SetBrushColor(ColorValue color);

    void SetFont(const QFont& font, ColorValue color);
    void TextOut(int x, int y, const QString& text);  // (x, y) is the top-left of the text cell
    int TextHeight(const QString& text) const;        // the text cell's height in the font
    // Lines from the top-left corner, one cell height apart, as an editor shows them; lines that
    // would start a full line below bottom cannot show and are not drawn, so a long text costs
    // nothing.
    void TextLines(const QStringList& lines, int bottom);

    void StretchDraw(const QRect& rect, const QImage& image);
    void FillRect(const QRect& rect, ColorValue color);
    // Outline in the pen colour, inside filled with the brush; right and bottom are excluded.
    void Rectangle(int left, int top, int right, int bottom);

  private:
    void pixelRun(int x, int y, int width, int height, const QColor& color);

    QPainter& painter_;
    Point pen_;
    QColor penColor_{Qt::black};
    bool brushClear_ = false;
    QColor brushColor_{Qt::white};
    QColor textColor_{Qt::black};
};
