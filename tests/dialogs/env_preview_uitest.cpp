/*
 * Drives the preview of a new note in the settings dialog with a simulated mouse and checks its
 * geometry, cursor, pixels and the sizes that OK writes. OpenWith writes the settings file before
 * it builds the dialog, because the dialog is filled from that file while it is constructed. A
 * drag on the frame resizes the preview, one on its face pbxEnv_Upper moves it, and the face and
 * the text follow the size. Expected positions come from centring in an area of 279 x 173 pixels.
 */
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <memory>

#include "dialogs/env_preview.h"
#include "dialogs/env_window.h"
#include "note_rules/frame_rings.h"
#include "platform/canvas.h"
#include "platform/memo_lines.h"
#include "support/children.h"
#include "support/mouse.h"
#include "support/note_fixture.h"

namespace {

// The settings dialog in custom mode for new notes, its "新規メモ" page shown.
class EnvPreview : public NoteFixture {
  protected:
    // newMemo holds whole lines of the [NewMemo] section, each ended by CRLF; keys left out take
    // their defaults. The returned preview belongs to the dialog and dies with it at the next
    // call.
    TEnvPreview* OpenWith(const char* newMemo) {
        WriteFile(QStringLiteral("petariko.INI"), QByteArray("[NewMemo]\r\n") + newMemo);
        dialog = std::make_unique<TfrmEnv>(nullptr, frmInfo->Settings());
        Child<QTabWidget>(dialog.get(), "tnbEnv")->setCurrentIndex(1);
        dialog->show();
        return Child<TEnvPreview>(dialog.get(), "pnlEnv_Preview");
    }
    TEnvPreview* Open() { return OpenWith("Default=0\r\n"); }
    QByteArray SettingsBytes() const {
        QFile file(FilePath(QStringLiteral("petariko.INI")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<TfrmEnv> dialog;
    Mouse mouse;
};

TEST_F(EnvPreview, TheRightEdgeStopsAtThirtyAndGrowsBackFromThere) {
    TEnvPreview* preview = Open();
    const QRect start = preview->geometry();  // 200 x 80 centred
    // x 198 lies in the right part of the 3-pixel frame of a 200-pixel preview, so the press grabs
    // the right edge. Moves add up from here: 200 - 50 gives 150, and a further -400 would give
    // -250, which is held at 30.
    mouse.Press(preview, {198, 40});
    mouse.MoveBy(-50, 0);
    EXPECT_EQ(preview->geometry(), QRect(start.x(), start.y(), 150, 80));
    mouse.MoveBy(-400, 0);
    EXPECT_EQ(preview->width(), 30);
    // The edge waits where the grabbed point would lie on a 30-pixel preview.
    mouse.MoveBy(420, 0);
    // The pointer is now 50 + 400 - 420 = 30 pixels left of the press. It has passed the waiting
    // edge and pulls it again, one pixel of width for each pixel of movement.
    EXPECT_GT(preview->width(), 30);
    const int grown = preview->width();
    mouse.MoveBy(10, 0);
    EXPECT_EQ(preview->width(), grown + 10);
    mouse.Release();
    // The face leaves the 3-pixel frame free on each side: the width minus 6, and 80 - 6 = 74.
    EXPECT_EQ(Child<QWidget>(preview, "pbxEnv_Upper")->geometry(),
              QRect(3, 3, preview->width() - 6, 74));
    EXPECT_EQ(Child<QPlainTextEdit>(preview, "memEnv_Memo")->size(),
              Child<QWidget>(preview, "pbxEnv_Upper")->size());
}

TEST_F(EnvPreview, TheTopLeftCornerPastTheOppositeOneLeavesTheMinimumWithThatCornerFixed) {
    TEnvPreview* preview = Open();
    const QRect start = preview->geometry();
    mouse.Press(preview, {1, 1});
    mouse.MoveBy(300, 200);
    // Centred, the preview spans (39, 46) to (238, 125). With that last corner fixed, 30 x 20 puts
    // the top left at (209, 106), however far the pointer went.
    EXPECT_EQ(preview->size(), QSize(30, 20));
    EXPECT_EQ(preview->geometry().bottomRight(), start.bottomRight());
    mouse.Release();
}

TEST_F(EnvPreview, OnlyTheLeftButtonStartsADrag) {
    TEnvPreview* preview = Open();
    const QRect start = preview->geometry();
    for (QWidget* control : {static_cast<QWidget*>(preview),
                             static_cast<QWidget*>(Child<QWidget>(preview, "pbxEnv_Upper"))}) {
        // With the left button the first point would drag the right edge and the second the whole
        // preview.
        mouse.Press(control, control == preview ? QPoint(198, 40) : QPoint(50, 30),
                    Qt::RightButton);
        mouse.MoveBy(-60, 20);
        mouse.Release();
        EXPECT_EQ(preview->geometry(), start);
    }
}

TEST_F(EnvPreview, MovedByItsFaceItStaysWhileAPixelOverlapsAndComesBackWhenWhollyOutside) {
    TEnvPreview* preview = Open();
    const QRect centred = preview->geometry();
    const QWidget* area = preview->parentWidget();
    // Dragged right until only its leftmost column is inside the area.
    mouse.Press(Child<QWidget>(preview, "pbxEnv_Upper"), {50, 30});
    // From x 39 the move is 279 - 1 - 39 = 239, to x 278, the last column of the area.
    mouse.MoveBy(area->width() - 1 - centred.x(), 0);
    mouse.Release();
    EXPECT_EQ(preview->geometry(), QRect(area->width() - 1, centred.y(), 200, 80));

    // One more pixel puts x at 279, just outside. The preview stays there while the button is held
    // and is centred again on release.
    mouse.Press(Child<QWidget>(preview, "pbxEnv_Upper"), {5, 30});
    mouse.MoveBy(1, 0);
    EXPECT_EQ(preview->x(), area->width());
    mouse.Release();
    EXPECT_EQ(preview->geometry(), centred);
}

TEST_F(EnvPreview, AWidthLargerThanTheAreaIsCentredToTheLeftAndWrittenBackUnchanged) {
    TEnvPreview* preview = OpenWith("Default=0\r\nWidth=500\r\nHeight=40\r\n");
    // Integer division drops the fraction towards zero: -221 / 2 is -110, where rounding down
    // would give -111. The height gives 133 / 2 = 66.
    EXPECT_EQ(preview->geometry(), QRect((279 - 500) / 2, (173 - 40) / 2, 500, 40));
    EXPECT_EQ(preview->x(), -110);
    QTest::mouseClick(Child<QPushButton>(dialog.get(), "btnEnv_OK"), Qt::LeftButton);
    EXPECT_TRUE(SettingsBytes().contains("Width=500\r\nHeight=40\r\n")) << SettingsBytes().data();
}

TEST_F(EnvPreview, InDefaultModeTheMouseChangesNothing) {
    TEnvPreview* preview = OpenWith("Default=1\r\n");
    const QRect start = preview->geometry();
    mouse.Drag(preview, {198, 40}, -50, 0);
    mouse.Drag(Child<QWidget>(preview, "pbxEnv_Upper"), {50, 30}, -50, 10);
    EXPECT_EQ(preview->geometry(), start);
}

TEST_F(EnvPreview, TheFrameShowsTheSizingCursorOfItsZone) {
    TEnvPreview* preview = Open();
    struct Case {
        QPoint at;
        Qt::CursorShape shape;
    };
    const Case cases[] = {
        {{100, 1}, Qt::SizeVerCursor},   {{100, 78}, Qt::SizeVerCursor},
        {{1, 40}, Qt::SizeHorCursor},    {{198, 40}, Qt::SizeHorCursor},
        {{198, 1}, Qt::SizeBDiagCursor}, {{1, 78}, Qt::SizeBDiagCursor},
        {{1, 1}, Qt::SizeFDiagCursor},   {{198, 78}, Qt::SizeFDiagCursor},
    };
    for (const Case& c : cases) {
        Mouse::Hover(preview, c.at);
        EXPECT_EQ(preview->cursor().shape(), c.shape) << c.at.x() << "," << c.at.y();
    }
    Mouse::Hover(Child<QWidget>(preview, "pbxEnv_Upper"), {40, 30});
    EXPECT_EQ(preview->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(EnvPreview, TheFrameFollowsTheDialogsGradientBoxAtTheNextPaint) {
    TEnvPreview* preview = OpenWith("Default=0\r\nColor=8421504\r\n");
    for (const bool gradient : {true, false}) {
        Child<QCheckBox>(dialog.get(), "cbxEnv_StyleColor")->setChecked(gradient);
        // grab paints the widget afresh, so the frame has to take up the box's new state without
        // another call.
        const QImage shown = Child<QWidget>(preview, "pbxEnv_Lower")->grab().toImage();
        const DrawnPixels expected =
            PixelsOf(SettingsPreviewRings(200, 80, 8421504, gradient), 200, 80);
        int checked = 0;
        for (const auto& [at, colour] : expected) {
            const auto [x, y] = at;
            ASSERT_EQ(FromQColor(shown.pixelColor(x, y)), colour)
                << x << "," << y << " " << gradient;
            ++checked;
        }
        // An empty set of expected pixels would pass the loop unnoticed.
        EXPECT_GT(checked, 500);
        // Inside the rings the preview's colour.
        EXPECT_EQ(shown.pixelColor(100, 40), QColor(128, 128, 128));
    }
}

TEST_F(EnvPreview, TheFaceDrawsTheSampleTextInThePreviewsFontAndColour) {
    TEnvPreview* preview = OpenWith("Default=0\r\nWidth=60\r\nHeight=80\r\nFontColor=255\r\n");
    // A narrow face breaks the sample text into several lines.
    const QStringList lines = DisplayLines(*Child<QPlainTextEdit>(preview, "memEnv_Memo"));
    ASSERT_GT(lines.size(), 1);
    // Joining the lines and dropping the spaces makes the comparison independent of where the font
    // breaks the text.
    EXPECT_EQ(lines.join(QString()).remove(QLatin1Char(' ')), QStringLiteral("ペタリコforWindows"));
    const QImage face = Child<QWidget>(preview, "pbxEnv_Upper")->grab().toImage();
    int red = 0;
    for (int y = 0; y < face.height(); ++y) {
        for (int x = 0; x < face.width(); ++x) {
            const QColor c = face.pixelColor(x, y);
            // 255 as a colour number is pure red, with red in the lowest byte. Smoothed glyph
            // edges mix with the background, so just the strongly red pixels are counted.
            red += c.red() > 200 && c.green() < 100 && c.blue() < 100 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 10);
}

TEST_F(EnvPreview, StoredSizesThatNoWidgetTakesAreWrittenBackAsStored) {
    // 20000000 is above Qt's largest widget size, 16777215, and -5 and 0 leave nothing to show. OK
    // must not replace them by the size the widget really has.
    for (const char* size : {"Width=500\r\nHeight=20000000\r\n", "Width=-5\r\nHeight=0\r\n"}) {
        SCOPED_TRACE(size);
        OpenWith((std::string("Default=0\r\n") + size).c_str());
        QTest::mouseClick(Child<QPushButton>(dialog.get(), "btnEnv_OK"), Qt::LeftButton);
        EXPECT_TRUE(SettingsBytes().contains(size)) << SettingsBytes().data();
    }
}

TEST_F(EnvPreview, OkStoresTheSizeDraggedToAndTheOtherSideAsStored) {
    TEnvPreview* preview = OpenWith("Default=0\r\nWidth=20000000\r\nHeight=80\r\n");
    // y 78 of 80 is on the bottom edge, and 80 + 25 gives 105. The width is not dragged, so its
    // stored number is written rather than the widget's.
    const QPoint bottom(10, preview->height() - 2);
    mouse.Press(preview, bottom);
    mouse.MoveBy(0, 25);
    mouse.Release();
    EXPECT_EQ(preview->height(), 105);
    QTest::mouseClick(Child<QPushButton>(dialog.get(), "btnEnv_OK"), Qt::LeftButton);
    EXPECT_TRUE(SettingsBytes().contains("Width=20000000\r\nHeight=105\r\n"))
        << SettingsBytes().data();
}

TEST_F(EnvPreview, TheLeftAndTopEdgesFollowEveryMouseStep) {
    const struct {
        QPoint press;
        QPoint step;
    } edges[] = {{{1, 40}, {-7, 0}}, {{100, 1}, {0, -7}}, {{1, 40}, {9, 0}}, {{100, 1}, {0, 9}}};
    for (const auto& edge : edges) {
        SCOPED_TRACE(edge.step.x() * 100 + edge.step.y());
        TEnvPreview* preview = Open();
        const QRect start = preview->geometry();
        mouse.Press(preview, edge.press);
        for (int i = 1; i <= 4; ++i) {
            mouse.MoveBy(edge.step.x(), edge.step.y());
            // Left and top drags move the widget's own origin under the pointer, so an error would
            // build up over several steps. After four steps of -7 on the left edge x is 39 - 28 =
            // 11 and the width 200 + 28 = 228.
            const QPoint moved = edge.step * i;
            EXPECT_EQ(preview->geometry(),
                      QRect(start.x() + moved.x(), start.y() + moved.y(), start.width() - moved.x(),
                            start.height() - moved.y()))
                << i;
        }
        mouse.Release();
    }
}

}  // namespace
