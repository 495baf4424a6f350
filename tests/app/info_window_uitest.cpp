/*
 * Tests the small window that greets the user at start and later shows the version, and through it
 * the start, the loading and the end of the program. Start makes the window hidden and loads no
 * notes. Showing it, or ShowAtStart with the splash off, starts two timers: the first loads the
 * notes, the second hides the window. The tests either call the timer handlers themselves, which
 * fixes the order, or wait for the timers to fire. Closing the window saves the notes and ends the
 * program, which the fixture counts in ended.
 */
#include <QImage>
#include <QTest>
#include <QTimer>

#include "app/note_store.h"
#include "app/title_artwork.h"
#include "support/children.h"
#include "support/modal.h"
#include "support/note_fixture.h"

namespace {

using InfoWindow = NoteFixture;

bool Running(const TfrmInfo& window, const char* timer) {
    return Child<QTimer>(&window, timer)->isActive();
}

TEST_F(InfoWindow, IsMadeAsDesignedAndReadsTheDefaultsWithoutSettings) {
    TfrmInfo& window = Start();
    EXPECT_EQ(frmInfo, &window);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ペタリコ for Windows"));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(window.size(), QSize(186, 120));
    EXPECT_FALSE(window.isVisible());
    const TInfoImage* image = Child<TInfoImage>(&window, "imgInfo");
    EXPECT_EQ(image->geometry(), QRect(0, 0, 186, 120));
    EXPECT_FALSE(image->isEnabled());
    EXPECT_EQ(image->Picture().size(), QSize(174, 109));
    EXPECT_EQ(Child<QTimer>(&window, "tmrInfo1")->interval(), 1);
    EXPECT_EQ(Child<QTimer>(&window, "tmrInfo2")->interval(), 2000);
    EXPECT_FALSE(Running(window, "tmrInfo1"));
    EXPECT_FALSE(Running(window, "tmrInfo2"));
    EXPECT_FALSE(window.LoadBegun());
    EXPECT_FALSE(window.SplashOff());

    EXPECT_EQ(CurrentOptions(), 0x7503u);
    EXPECT_EQ(CurrentAppFlags(),
              afTrayIcon);  // the tray icon is on unless switched off
    EXPECT_EQ(Application::instance().HelpFile(),
              QString::fromStdString(folder.File("petariko.HLP")));
    EXPECT_TRUE(Screen::instance().forms().contains(&window));
    EXPECT_TRUE(Notes().isEmpty());
}

TEST_F(InfoWindow, TakesTheOptionWordsFromTheSettingsFile) {
    WriteSettings("[Menu]\r\nEnglish=1\r\nShortCut=1\r\n[Style]\r\nAutoDisp=1\r\nMove=3\r\n");
    Start();
    // English, ShortCut and AutoDisp each have a named flag in these two checks, which leaves
    // 0x0200 as the bit that Move=3 adds. It is clear in the default 0x7503, so the word becomes
    // 0x7703 before ofEnglish is added.
    EXPECT_EQ(CurrentOptions(), 0x7503u | ofEnglish | 0x0200u);
    EXPECT_EQ(CurrentAppFlags(), afAutoDisp | afShortCut | afTrayIcon);
}

TEST_F(InfoWindow, FirstShowStartsTheTimersAndCentresLaterShowsOnlyCentre) {
    // Odd sizes show that the halves are cut, not rounded: 1023 / 2 - 93 = 418 and 767 / 2 - 60 =
    // 323.
    Screen::instance().SetSizeForTests(1023, 767);
    TfrmInfo& window = Start();
    window.show();
    EXPECT_TRUE(Running(window, "tmrInfo1"));
    EXPECT_TRUE(Running(window, "tmrInfo2"));
    EXPECT_EQ(window.geometry(), QRect(1023 / 2 - 93, 767 / 2 - 60, 186, 120));

    window.tmrInfo1Timer();
    EXPECT_TRUE(window.LoadBegun());
    EXPECT_FALSE(Running(window, "tmrInfo1"));
    window.tmrInfo2Timer();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(Running(window, "tmrInfo2"));

    // Moved off centre first, so that the position checked below can only come from the second
    // show.
    window.move(5, 5);
    window.show();
    EXPECT_FALSE(Running(window, "tmrInfo1"));
    EXPECT_FALSE(Running(window, "tmrInfo2"));
    EXPECT_EQ(window.pos(), QPoint(418, 323));
}

TEST_F(InfoWindow, TheStartUpTimerLoadsTheNotesOnItsOwnWithTheSplashOnOrOff) {
    for (const char* settings : {"", "[Style]\r\nSplash=0\r\n"}) {
        // Clears what the previous pass made, so that the one note waited for below is the one
        // this pass loads.
        DestroyNoteWindows();
        WriteSettings(settings);
        Start().ShowAtStart();
        EXPECT_EQ(info->isVisible(), *settings == '\0') << settings;
        EXPECT_TRUE(WaitUntil([&] { return Notes().size() == 1; })) << settings;
        EXPECT_TRUE(info->LoadBegun());
        EXPECT_TRUE(WaitUntil([&] { return !Running(*info, "tmrInfo2"); })) << settings;
        EXPECT_FALSE(info->isVisible());
    }
}

TEST_F(InfoWindow, FirstStartPutsOneNoteTenPixelsBelowTheWindow) {
    StartAndLoad();
    ASSERT_EQ(Notes().size(), 1);
    const TfrmPostit* note = Notes().front();
    // On a screen of 1024 x 768 the window stands at 512 - 93 = 419 and 384 - 60 = 324. The note
    // shares its left edge and starts at 324 + 120 + 10 = 454.
    EXPECT_EQ(note->geometry(), QRect(419, 324 + 120 + 10, 200, 80));
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->Color(), kDefaultNoteColor);
    EXPECT_TRUE(dialogs.requests().empty());
}

TEST_F(InfoWindow, SplashOffNeverShowsTheWindowAndPullsTheFirstNoteBack) {
    WriteSettings("[Style]\r\nSplash=0\r\n");
    TfrmInfo& window = Start();
    EXPECT_TRUE(window.SplashOff());
    // One pixel past the right edge of a screen 1024 wide.
    EXPECT_EQ(window.x(), 1025);
    window.ShowAtStart();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.testAttribute(Qt::WA_WState_Created));  // never mapped, not even made
    EXPECT_EQ(window.x(), 1025);
    // The timers must run although the window was never shown, since the first of them loads the
    // notes.
    EXPECT_TRUE(Running(window, "tmrInfo1"));
    EXPECT_TRUE(Running(window, "tmrInfo2"));

    window.tmrInfo1Timer();
    ASSERT_EQ(Notes().size(), 1);
    // Placed under the window, the note would start at x = 1025, off the screen. It is pulled left
    // until its 200 pixels fit, to 824, while its top stays 120 + 10 below the window's.
    EXPECT_EQ(Notes().front()->geometry(), QRect(1024 - 200, window.y() + 130, 200, 80));
}

TEST_F(InfoWindow, AClickAnywhereHidesItAlsoOnThePicture) {
    TfrmInfo& window = StartAndLoad();
    ASSERT_TRUE(window.isVisible());
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(93, 60));
    EXPECT_FALSE(window.isVisible());

    window.ShowVersion();
    // This point is on the bevel; the click before, at (93, 60), fell on the picture, which starts
    // at (6, 5).
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Notes().size(), 1);
}

TEST_F(InfoWindow, VersionCommandCentresAndStaysWithoutRestartingTheTimers) {
    TfrmInfo& window = StartAndLoad();
    window.tmrInfo2Timer();
    window.move(0, 0);

    window.ShowVersion();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), QRect(419, 324, 186, 120));
    // A restarted tmrInfo2 would hide the version again after its 2000 ms.
    EXPECT_FALSE(Running(window, "tmrInfo1"));
    EXPECT_FALSE(Running(window, "tmrInfo2"));
}

TEST_F(InfoWindow, PaintsARaisedBevelAroundAWhiteFieldWithThePictureCentred) {
    TfrmInfo& window = Start();
    const QImage image = window.grab().toImage();
    const QImage picture = TitleArtwork();
    const QColor silver(192, 192, 192), black(0, 0, 0), white(255, 255, 255), grey(128, 128, 128);
    struct Pixel {
        int x, y;
        QColor color;
    };
    // The points sit on both sides of each edge. The picture of 174 x 109 starts at (186 - 174) /
    // 2 = 6 and (120 - 109) / 2 = 5, cut from 5.5, and so ends at (179, 113); (5, 5) and (180,
    // 114) just outside it are still white.
    const Pixel expected[] = {
        {0, 0, silver},
        {185, 0, silver},
        {185, 1, black},
        {185, 119, black},
        {2, 119, black},
        {0, 119, silver},
        {1, 119, white},
        {1, 1, white},
        {184, 1, white},
        {0, 60, silver},
        {184, 2, grey},
        {184, 118, grey},
        {3, 118, grey},
        {2, 118, silver},
        {2, 2, silver},
        {183, 60, silver},
        {3, 3, white},
        {182, 116, white},
        {5, 5, white},
        {180, 114, white},
        {6, 5, picture.pixelColor(0, 0)},
        {179, 113, picture.pixelColor(173, 108)},
        {93, 40, picture.pixelColor(87, 35)},
    };
    for (const Pixel& p : expected) {
        EXPECT_EQ(image.pixelColor(p.x, p.y), p.color) << p.x << "," << p.y;
    }
}

TEST_F(InfoWindow, TitleArtworkShowsTextOnTheNote) {
    const QImage picture = TitleArtwork();
    ASSERT_EQ(picture.size(), QSize(174, 109));
    int ink = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Counts the dark pixels. The 200 asked for below are about one percent of 174 x 109 =
            // 18966, so the check does not hang on exact letter shapes.
            ink += qGray(picture.pixel(x, y)) < 100 ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 200);  // the name and the version are there, not an empty sheet
    EXPECT_TRUE(VersionText().startsWith(QStringLiteral("Version ")));
}

class AutoStick : public NoteFixture, public ::testing::WithParamInterface<AppFlags> {};

TEST_P(AutoStick, LosingTheActivationSticksEveryNoteOnlyWithAutoDisp) {
    StartAndLoad();
    new TfrmPostit(NoteMenuCommands(), frmInfo->Settings());  // hidden notes stick as well
    // Set after the start, because the start takes the flags from the settings and would replace
    // them.
    SetAppFlags(GetParam());

    Application::instance().NotifyDeactivated();
    const bool sticks = (GetParam() & afAutoDisp) != 0;
    ASSERT_EQ(Notes().size(), 2);
    for (TfrmPostit* note : Notes()) {
        EXPECT_EQ(IsStuck(*note), sticks);
        // isHidden tells whether the editor itself was hidden. isVisible would be false in the
        // note that was never shown, stuck or not.
        EXPECT_EQ(EditorOf(note)->isHidden(), sticks);
    }
}

INSTANTIATE_TEST_SUITE_P(InfoWindow, AutoStick,
                         ::testing::Values(AppFlags{0}, afShortCut, afAutoDisp,
                                           afAutoDisp | afShortCut));

TEST_F(InfoWindow, ClosingSavesEveryNoteReleasesHelpAndEndsOnce) {
    TfrmInfo& window = StartAndLoad();
    // Closed right after this change, without waiting for an autosave, so the text can reach the
    // file only through the save at the end.
    Notes().front()->SetText(QStringLiteral("閉じる前"));

    EXPECT_TRUE(window.close());
    EXPECT_EQ(ended, 1);
    const std::vector<NoteRecord> saved = SavedRecords(dataPath);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].lines, std::vector<std::string>{"閉じる前"});
    ASSERT_EQ(help.requests().size(), 1u);
    EXPECT_EQ(help.requests()[0].command, HELP_QUIT);
    EXPECT_EQ(help.requests()[0].data, 0);

    // A second close must not run the ending again.
    window.close();
    EXPECT_EQ(ended, 1);
}

TEST_F(InfoWindow, AltF4InANoteEndsTheProgramWithTheExitSave) {
    StartAndLoad();
    TfrmPostit* note = Notes().front();
    note->SetText(QStringLiteral("Alt+F4"));
    // The key goes to the editor, where the keyboard is while typing, and must still end the whole
    // program rather than close one note.
    QTest::keyClick(EditorOf(note), Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(SavedRecords(dataPath).at(0).lines, std::vector<std::string>{"Alt+F4"});
}

}  // namespace
