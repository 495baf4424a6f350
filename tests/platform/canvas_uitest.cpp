/*
 * Checks the drawing primitives of Canvas pixel by pixel on small images. Paint gives each test a
 * canvas over an image of known background, and Picture turns the result into rows of letters that
 * can be compared as text. Text depends on the font in use, so its tests measure the area of the
 * ink or count pixels instead of comparing whole pictures.
 */
#include "platform/canvas.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

const QRgb kBackground = qRgb(10, 20, 30);
const QRgb kA = qRgb(200, 0, 0);
const QRgb kB = qRgb(0, 0, 200);

QImage Paint(int width, int height, const std::function<void(Canvas&)>& draw) {
    // RGB32 pixels read back as fully opaque, so they can be compared directly with values made by
    // qRgb.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    Canvas canvas(painter);
    draw(canvas);
    // Painting ends before the image is handed back, so no active painter refers to it any more.
    painter.end();
    return image;
}

// Rows of characters: '.' background, 'a' colour A, 'b' colour B.
std::string Picture(const QImage& image) {
    std::string out;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // A blended colour becomes a question mark, so a smoothed edge fails the comparison
            // instead of passing for one of the two colours.
            out += p == kBackground ? '.' : p == kA ? 'a' : p == kB ? 'b' : '?';
        }
        out += '\n';
    }
    return out;
}

TEST(CanvasTest, LinesLeaveOutTheirEndPointInEveryDirection) {
    struct Case {
        const char* name;
        int x0, y0, x1, y1;
        const char* expected;
    };
    // The start is painted and the end is not: from x 1 to 5 the pixels 1 to 4 are set, and from 5
    // to 1 the pixels 5 to 2. A line to its own start paints nothing.
    const Case cases[] = {
        {"right", 1, 1, 5, 1, "......\n.aaaa.\n......\n......\n"},
        {"left", 5, 2, 1, 2, "......\n......\n..aaaa\n......\n"},
        {"down", 2, 0, 2, 3, "..a...\n..a...\n..a...\n......\n"},
        {"up", 4, 3, 4, 0, "......\n....a.\n....a.\n....a.\n"},
        {"diagonal", 0, 0, 3, 3, "a.....\n.a....\n..a...\n......\n"},
        {"to itself", 3, 3, 3, 3, "......\n......\n......\n......\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = Paint(6, 4, [&](Canvas& canvas) {
            canvas.SetPenColor(QColor(kA));
            canvas.MoveTo(c.x0, c.y0);
            canvas.LineTo(c.x1, c.y1);
            // The pen moves to the end point although that pixel is not painted, so the next
            // LineTo starts there and fills it.
            EXPECT_EQ(canvas.PenPos(), (Point{c.x1, c.y1}));
        });
        EXPECT_EQ(Picture(image), c.expected);
    }
}

TEST(CanvasTest, ARingOfFourLinesLeavesTheBottomLeftCornerUntouched) {
    // The note frame's ring: left and top in one colour, right and bottom in the other.
    const QImage image = Paint(6, 5, [](Canvas& canvas) {
        const int w = 6, h = 5;
        canvas.SetPenColor(QColor(kA));
        // Starting at row 3, the line up paints rows 3 to 1, and the line to the right then paints
        // the corner at the top left.
        canvas.MoveTo(0, h - 2);
        canvas.LineTo(0, 0);
        canvas.LineTo(w - 1, 0);
        // Changing the colour keeps the pen position, so the top right corner, left out by the
        // line before, is painted in the second colour.
        canvas.SetPenColor(QColor(kB));
        canvas.LineTo(w - 1, h - 1);
        // This line runs from column 5 to column 0 and leaves column 0 out. As the left side began
        // one row higher, no line reaches the bottom left corner.
        canvas.LineTo(0, h - 1);
    });
    EXPECT_EQ(Picture(image),
              "aaaaab\n"
              "a....b\n"
              "a....b\n"
              "a....b\n"
              ".bbbbb\n");
}

TEST(CanvasTest, RectangleFillsWithTheBrushAndLeavesOutRightAndBottom) {
    const QImage image = Paint(7, 6, [](Canvas& canvas) {
        canvas.SetPenColor(QColor(kA));
        canvas.SetBrushColor(FromQColor(QColor(kB)));
        // The right and bottom edges are exclusive: the outline covers columns 1 to 5 and rows 1
        // to 4, with the brush filling what lies inside it.
        canvas.Rectangle(1, 1, 6, 5);
    });
    EXPECT_EQ(Picture(image),
              ".......\n"
              ".aaaaa.\n"
              ".abbba.\n"
              ".abbba.\n"
              ".aaaaa.\n"
              ".......\n");

    // With a clear brush only the outline is drawn and the inside keeps the background.
    const QImage clear = Paint(5, 4, [](Canvas& canvas) {
        canvas.SetPenColor(QColor(kA));
        canvas.SetBrushClear();
        canvas.Rectangle(0, 0, 5, 4);
    });
    EXPECT_EQ(Picture(clear), "aaaaa\na...a\na...a\naaaaa\n");
}

TEST(CanvasTest, StretchDrawScalesPixelForPixelAndFillRectIsExact) {
    QImage source(2, 2, QImage::Format_RGB32);
    source.setPixel(0, 0, kA);
    source.setPixel(1, 0, kB);
    source.setPixel(0, 1, kB);
    source.setPixel(1, 1, kA);
    const QImage image = Paint(6, 6, [&](Canvas& canvas) {
        canvas.FillRect(QRect(0, 5, 6, 1), FromQColor(QColor(kB)));
        // Two by two pixels stretched to four by four make each source pixel a solid block of two
        // by two; any interpolation would show as question marks.
        canvas.StretchDraw(QRect(1, 1, 4, 4), source);
    });
    EXPECT_EQ(Picture(image),
              "......\n"
              ".aabb.\n"
              ".aabb.\n"
              ".bbaa.\n"
              ".bbaa.\n"
              "bbbbbb\n");
}

TEST(CanvasTest, ColourValuesConvertBothWays) {
    EXPECT_EQ(ToQColor(kDefaultNoteColor), QColor(255, 255, 128));
    EXPECT_EQ(FromQColor(QColor(255, 255, 128)), kDefaultNoteColor);
    // Three different components reveal a swap of red and blue, which the default colour, with
    // equal red and green, would show less plainly.
    EXPECT_EQ(FromQColor(QColor(30, 200, 10)), RgbColor(30, 200, 10));
    // The top byte of a colour value is no part of the colour.
    EXPECT_EQ(ToQColor(0xFF000000u | RgbColor(1, 2, 3)), QColor(1, 2, 3));
}

// Ink rows and columns of everything not in the background colour.
QRect InkBounds(const QImage& image, QRgb background) {
    // A null rectangle united with another gives that other one, so the bounds grow from the first
    // ink pixel and stay empty if there is none.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

TEST(CanvasTest, TextSitsInItsCellBelowAndRightOfThePoint) {
    QFont font;
    font.setPixelSize(13);
    int height = 0;
    const int width = QFontMetrics(font).horizontalAdvance(QStringLiteral("Ag"));
    const QImage image = Paint(80, 60, [&](Canvas& canvas) {
        canvas.SetFont(font, RgbColor(255, 255, 255));
        canvas.SetBrushClear();
        canvas.TextOut(20, 15, QStringLiteral("Ag"));
        height = canvas.TextHeight(QStringLiteral("a"));
        // One cell height for every text, as the editor's lines have.
        EXPECT_EQ(canvas.TextHeight(QStringLiteral("漢字とg")), height);
    });
    EXPECT_EQ(height, QFontMetrics(font).height());
    const QRect ink = InkBounds(image, kBackground);
    ASSERT_FALSE(ink.isEmpty());
    // The width has one pixel to spare for a glyph edge that runs past its advance.
    EXPECT_TRUE(QRect(20, 15, width + 1, height).contains(ink)) << ink.x() << "," << ink.y();
    // The ink starts near the top of the cell, not above the point as at a baseline.
    EXPECT_LT(ink.top(), 15 + QFontMetrics(font).ascent());
}

TEST(CanvasTest, ABrushColourFillsTheTextCellAClearBrushLeavesTheBackground) {
    QFont font;
    font.setPixelSize(13);
    // Both images come from the same drawing steps and differ only in the brush, so any difference
    // between them is due to it.
    const auto cell = [&](bool clear) {
        return Paint(60, 30, [&](Canvas& canvas) {
            canvas.SetFont(font, FromQColor(QColor(kA)));
            if (clear) {
                canvas.SetBrushClear();
            } else {
                canvas.SetBrushColor(FromQColor(QColor(kB)));
            }
            canvas.TextOut(5, 5, QStringLiteral("W i"));
        });
    };
    const QFontMetrics metrics(font);
    const QRect textCell(5, 5, metrics.horizontalAdvance(QStringLiteral("W i")), metrics.height());

    const QImage opaque = cell(false);
    const QImage transparent = cell(true);
    int brushInOpaque = 0;
    int backgroundInOpaque = 0;
    int brushInClear = 0;
    int backgroundInClear = 0;
    // QRect's right and bottom name the last pixel inside the rectangle, so the loops include
    // them.
    for (int y = textCell.top(); y <= textCell.bottom(); ++y) {
        for (int x = textCell.left(); x <= textCell.right(); ++x) {
            brushInOpaque += opaque.pixel(x, y) == kB;
            backgroundInOpaque += opaque.pixel(x, y) == kBackground;
            brushInClear += transparent.pixel(x, y) == kB;
            backgroundInClear += transparent.pixel(x, y) == kBackground;
        }
    }
    // Glyph edges may be blended, so exact counts are not fixed. What counts is that the filled
    // cell has no background pixel left and the clear one has no brush pixel.
    EXPECT_GT(brushInOpaque, 0);
    EXPECT_EQ(backgroundInOpaque, 0);
    EXPECT_EQ(brushInClear, 0);
    EXPECT_GT(backgroundInClear, 0);
    // Outside the cell neither touches anything.
    EXPECT_EQ(opaque.pixel(textCell.right() + 2, 5), kBackground);
}

}  // namespace
