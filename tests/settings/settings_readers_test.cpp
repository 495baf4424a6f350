/*
 * Checks how the text of the settings file becomes the values the program works with. Ini wraps a
 * text in an IniFile without touching the disk, and separate readers take from it the option and
 * app bits, the new note defaults, the data and history file paths, and the full set of values for
 * the dialog. Several readers use the same keys but treat odd values differently: the dialog shows
 * what is stored, while the flag builder drops a drag style outside 1 to 3.
 */
#include "settings/settings_readers.h"

#include <gtest/gtest.h>

#include "settings/ini_file.h"

namespace {

// A path without an extension. The default files are this plus ".dat" or ".LOG", and relative
// paths start from its folder, /opt/petariko.
constexpr const char* kBase = "/opt/petariko/petariko";

IniFile Ini(const std::string& text) {
    return IniFile::FromBytes("/opt/petariko/petariko.INI", text);
}

// With no keys at all, 0x7503 is made of the move and resize locks (0x0003), drag style 1 for both
// moving and resizing (0x0100 and 0x0400), and the frame colour and two drop options (0x7000).
TEST(SettingsReaders, NoFileGivesEveryReadersDefaults) {
    const IniFile ini = Ini("");
    EXPECT_EQ(BuildOptionFlags(ini), 0x7503u);
    EXPECT_EQ(BuildAppFlags(ini), afTrayIcon);
    EXPECT_TRUE(SplashEnabled(ini));
    EXPECT_EQ(ReadNewNoteDefaults(ini), NewNoteDefaults{});
    EXPECT_EQ(NewNoteDefaults{}.color, 8454143u);
    EXPECT_EQ(DataFilePath(ini, kBase), "/opt/petariko/petariko.dat");
    EXPECT_FALSE(DataBackupSwitch(ini));
    EXPECT_EQ(HistoryFilePath(ini, kBase), "/opt/petariko/petariko.LOG");
    EXPECT_FALSE(HistoryBackupSwitch(ini));

    SettingsValues expected;
    expected.dataPath = "/opt/petariko/petariko.dat";  // one spelling of the default data file
    expected.logPath = "/opt/petariko/petariko.LOG";
    EXPECT_EQ(ReadSettingsValues(ini, kBase), expected);
}

// Each text changes one setting, and the whole result is compared, so a key that also touched
// another bit would fail. Keys that are on by default are switched off: MoveLock=0 takes 0x7503 to
// 0x7502. The others are switched on: English=1 adds 0x8000 and gives 0xF503. In the case with a
// style of 4, shifting it unchecked would give 0x0400 for Move, a resize bit, and 0x1000 for
// Resize, the frame colour bit.
TEST(SettingsReaders, EachKeySetsOrClearsItsOwnBit) {
    struct Case {
        const char* text;
        OptionFlags options;
        AppFlags app;
    };
    // The tray icon is on unless switched off.
    constexpr AppFlags kApp = afTrayIcon;
    const Case cases[] = {
        {"[Lock]\nMoveLock=0", 0x7502, kApp},
        {"[Lock]\nResizeLock=0", 0x7501, kApp},
        {"[Lock]\nEditLock=1", 0x7507, kApp},
        {"[Lock]\nDeleteLock=1", 0x750B, kApp},
        {"[Lock]\nColorLock=1", 0x7513, kApp},
        {"[Lock]\nFontLock=1", 0x7523, kApp},
        {"[Lock]\nImageLock=1", 0x7543, kApp},
        {"[Lock]\nBringLock=1", 0x7583, kApp},
        {"[Style]\nFrameColor=0", 0x6503, kApp},
        {"[Style]\nDropTextFile=0", 0x5503, kApp},
        {"[Style]\nDropImageFile=0", 0x3503, kApp},
        {"[Menu]\nEnglish=1", 0xF503, kApp},
        {"[Style]\nAutoDisp=1", 0x7503, kApp | afAutoDisp},
        {"[Menu]\nShortCut=1", 0x7503, kApp | afShortCut},
        {"[Style]\nTrayIcon=0", 0x7503, 0},
        {"[Style]\nAllWorkspaces=1", 0x7503, kApp | afAllWorkspaces},
        {"[lock]\ncolorlock=0x1\n[MENU]\nshortcut=5", 0x7513, kApp | afShortCut},
        {"[Lock]\nEditLock=true", 0x7503, kApp},
        // A style of 4 would land in the neighbouring field if it were not refused.
        {"[Style]\nMove=4\nResize=4\nFrameColor=0", 0x6003, kApp},
    };
    for (const auto& c : cases) {
        const IniFile ini = Ini(c.text);
        EXPECT_EQ(BuildOptionFlags(ini), c.options) << c.text;
        EXPECT_EQ(BuildAppFlags(ini), c.app) << c.text;
    }
}

// The move style is held in bits 0x0300 and the resize style in 0x0C00, so there is room for 0 to
// 3. A number outside 1 to 3 leaves the field at 0 and does not return to style 1; just text that
// fails to convert does that.
TEST(SettingsReaders, DragStylesOutsideOneToThreeSetNoBits) {
    struct Case {
        const char* value;
        OptionFlags moveBits;
        OptionFlags resizeBits;
    };
    const Case cases[] = {
        {"1", 0x0100, 0x0400},
        {"2", 0x0200, 0x0800},
        {"3", 0x0300, 0x0C00},
        {"0x3", 0x0300, 0x0C00},
        {"0", 0, 0},
        {"7", 0, 0},
        {"-1", 0, 0},
        {"4", 0, 0},
        {"abc", 0x0100, 0x0400},  // does not convert: the default 1
    };
    for (const auto& c : cases) {
        // No stray bit may reach a neighbouring field.
        const IniFile move = Ini(std::string("[Style]\nMove=") + c.value);
        // The mask removes the default style and the expected bits take its place, so all the
        // other bits are checked as well. For Move=2 the result must be 0x7603.
        EXPECT_EQ(BuildOptionFlags(move), (0x7503u & ~ofMoveMask) | c.moveBits) << c.value;
        const IniFile resize = Ini(std::string("[Style]\nResize=") + c.value);
        EXPECT_EQ(BuildOptionFlags(resize), (0x7503u & ~ofResizeMask) | c.resizeBits) << c.value;
    }
    // The dialog shows what was read, so it can select no style.
    EXPECT_EQ(ReadSettingsValues(Ini("[Style]\nMove=7\nResize=0"), kBase).move, 7);
    EXPECT_EQ(ReadSettingsValues(Ini("[Style]\nMove=7\nResize=0"), kBase).resize, 0);
}

// The data switch asks for the number 1, in either notation, whereas the dialog accepts any number
// but 0. BackUp=2 therefore shows a tick although no data backup is made. The history switch
// follows the looser rule.
TEST(SettingsReaders, OnlyABackUpOfOneMakesTheDataBackupButTheDialogTicksAnyOther) {
    struct Case {
        const char* value;
        bool exitSaveBacksUp;
        bool dialogTicks;
    };
    const Case cases[] = {
        {"1", true, true},   {"2", false, true},     {"0x1", true, true},
        {"0", false, false}, {"true", false, false}, {"-1", false, true},
    };
    for (const auto& c : cases) {
        const IniFile ini = Ini(std::string("[DataFile]\r\nBackUp=") + c.value + "\r\n");
        EXPECT_EQ(DataBackupSwitch(ini), c.exitSaveBacksUp) << c.value;
        EXPECT_EQ(ReadSettingsValues(ini, kBase).dataBackUp, c.dialogTicks) << c.value;
    }
    EXPECT_TRUE(HistoryBackupSwitch(Ini("[LogFile]\nBackUp=2")));
    // Both sections use the key name BackUp, so this makes sure the log file's value does not
    // reach the data file's field.
    EXPECT_FALSE(ReadSettingsValues(Ini("[LogFile]\nBackUp=2"), kBase).dataBackUp);
    EXPECT_TRUE(ReadSettingsValues(Ini("[LogFile]\nBackUp=2"), kBase).logBackUp);
}

// Default=1 does not hide a stored path: the path is used and also shown in the dialog. The log
// section has no Default key here, and logDefault is then true.
TEST(SettingsReaders, StoredPathsAreFoundInAnyCaseAndUsedWhateverDefaultSays) {
    const IniFile ini =
        Ini("[datafile]\r\nDefault=1\r\npath=/home/u/notes.dat\r\n"
            "[LOGFILE]\r\nPATH=/home/u/kept.log\r\n");
    EXPECT_EQ(DataFilePath(ini, kBase), "/home/u/notes.dat");
    EXPECT_EQ(HistoryFilePath(ini, kBase), "/home/u/kept.log");
    const SettingsValues v = ReadSettingsValues(ini, kBase);
    EXPECT_TRUE(v.dataDefault);
    EXPECT_EQ(v.dataPath, "/home/u/notes.dat");
    EXPECT_TRUE(v.logDefault);
    EXPECT_EQ(v.logPath, "/home/u/kept.log");
}

// The folder part is put in front of the stored path as text, so "../shared" stays in the result
// unresolved. A path starting with "/" is used unchanged. Both files follow the same rule.
TEST(SettingsReaders, RelativePathsAreTakenFromTheProgramsFilesFolder) {
    struct Case {
        const char* stored;
        const char* used;
    };
    const Case cases[] = {
        {"notes.dat", "/opt/petariko/notes.dat"},
        {"sub/notes.dat", "/opt/petariko/sub/notes.dat"},
        {"../shared/notes.dat", "/opt/petariko/../shared/notes.dat"},
        {"/home/u/notes.dat", "/home/u/notes.dat"},
    };
    for (const Case& c : cases) {
        const std::string line = std::string("Path=") + c.stored + "\n";
        EXPECT_EQ(DataFilePath(Ini("[DataFile]\n" + line), kBase), c.used) << c.stored;
        EXPECT_EQ(HistoryFilePath(Ini("[LogFile]\n" + line), kBase), c.used) << c.stored;
    }
}

// An empty path is a stored value, so the dialog shows it as it is. For opening files it counts as
// no path, because an empty name could not be opened.
TEST(SettingsReaders, AnEmptyPathShowsEmptyButFilesStayAtTheirDefaultPlace) {
    const IniFile ini = Ini("[DataFile]\nDefault=0\nPath=\n[LogFile]\nDefault=0\nPath=\n");
    const SettingsValues v = ReadSettingsValues(ini, kBase);
    EXPECT_FALSE(v.dataDefault);
    EXPECT_EQ(v.dataPath, "");
    EXPECT_FALSE(v.logDefault);
    EXPECT_EQ(v.logPath, "");
    EXPECT_EQ(DataFilePath(ini, kBase), "/opt/petariko/petariko.dat");
    EXPECT_EQ(HistoryFilePath(ini, kBase), "/opt/petariko/petariko.LOG");
}

// Numbers are taken in either notation: $40 is 64, 0x0C is 12 and $FF00 is 65280. FontBold=true is
// not a number, so bold keeps its default of off, while FontStrikeout=5 is not zero and switches
// strikeout on.
TEST(SettingsReaders, NewNoteDefaultsFromTheFile) {
    const IniFile ini =
        Ini("[NewMemo]\r\n"
            "Default=1\r\n"  // only the dialog looks at it
            "Width=2000\r\n"
            "Height=$40\r\n"
            "Color=0xFF\r\n"
            "FontName=\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E\r\n"
            "FontSize=0x0C\r\n"
            "FontColor=$FF00\r\n"
            "FontBold=true\r\n"
            "FontItalic=1\r\n"
            "FontUnderline=0\r\n"
            "FontStrikeout=5\r\n"
            "ImagePath=/home/u/a.bmp\r\n");
    const NewNoteDefaults d = ReadNewNoteDefaults(ini);
    EXPECT_EQ(d.width, 2000);
    EXPECT_EQ(d.height, 64);
    EXPECT_EQ(d.color, 255u);
    EXPECT_EQ(d.font.name, "ＭＳ ゴシック");
    EXPECT_EQ(d.font.size, 12);
    EXPECT_EQ(d.font.color, 65280u);
    EXPECT_EQ(d.font.style, (FontStyle{false, true, false, true}));
    EXPECT_EQ(StyleFlagsOf(d.font.style), nfItalic | nfStrikeOut);
    EXPECT_EQ(d.picturePath, "/home/u/a.bmp");

    // The dialog gets the same note values even with Default=1, so its fields are filled while the
    // default choice is selected.
    const SettingsValues v = ReadSettingsValues(ini, kBase);
    EXPECT_TRUE(v.memoDefault);
    EXPECT_EQ(v.memo, d);
}

// Every key in this text is set away from its default, so a control whose key is not read keeps
// its default and fails the comparison.
TEST(SettingsReaders, TheDialogReadsEveryControlFromItsKey) {
    const IniFile ini =
        Ini("[Style]\nDropTextFile=0\nDropImageFile=0\nMove=2\nResize=3\n"
            "FrameColor=0\nAutoDisp=1\nSplash=0\nTrayIcon=0\nAllWorkspaces=1\n"
            "[Lock]\nMoveLock=0\nResizeLock=0\nEditLock=1\nDeleteLock=1\nFontLock=1\n"
            "Colorlock=1\nImageLock=1\nBringLock=1\n"
            "[Menu]\nEnglish=1\nShortCut=1\n");
    SettingsValues expected;
    expected.dataPath = "/opt/petariko/petariko.dat";
    expected.logPath = "/opt/petariko/petariko.LOG";
    expected.dropTextFile = false;
    expected.dropImageFile = false;
    expected.move = 2;
    expected.resize = 3;
    expected.frameColor = false;
    expected.autoDisp = true;
    expected.splash = false;
    expected.trayIcon = false;
    expected.allWorkspaces = true;
    expected.moveLock = false;
    expected.resizeLock = false;
    expected.editLock = true;
    expected.deleteLock = true;
    expected.fontLock = true;
    expected.colorLock = true;
    expected.imageLock = true;
    expected.bringLock = true;
    expected.english = true;
    expected.shortCut = true;
    EXPECT_EQ(ReadSettingsValues(ini, kBase), expected);
    EXPECT_FALSE(SplashEnabled(ini));
    // 0x8000 for English, 0x0E00 for move style 2 and resize style 3, and 0x00FC for the six locks
    // that are on. The move and resize locks, frame colour and drop options are off and add
    // nothing.
    EXPECT_EQ(BuildOptionFlags(ini), 0x8EFCu);
    EXPECT_EQ(BuildAppFlags(ini), afAutoDisp | afShortCut | afAllWorkspaces);
}

}  // namespace
