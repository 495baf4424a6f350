/*
 * Tests how IniFile parses, edits and saves a settings file. Many tests parse bytes with FromBytes
 * and need no disk, and the write tests compare Bytes() whole, so a change to an untouched line
 * would show. The IniFileOnDisk tests go from Load through a write to Save in a temporary folder
 * and look at permissions, links and leftover files. A read that finds no usable value gives the
 * caller's default, while writes and Save report failure through a Status.
 */
#include "settings/ini_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own. The fatal assertion in SetUp keeps the test body from
// running when no folder could be made.
class IniFileOnDisk : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(folder.path().empty()); }

    TempFolder folder;
};

// Holds the awkward shapes the next test asks for: a key before any section, an empty value,
// spaces around a name, a commented key, a repeated key and a section that returns in another
// case.
const char kSample[] =
    "; settings\r\n"
    "Stray=before any section\r\n"
    "[DataFile]\r\n"
    "Default=0\r\n"
    "Path=\r\n"
    "BackUp=1\r\n"
    "\r\n"
    "[Style]\r\n"
    "  Move = 2\r\n"
    ";Resize=3\r\n"
    "Splash=a=b\r\n"
    "Splash=second\r\n"
    "[datafile]\r\n"
    "Extra=more\r\n";

TEST(IniFileRead, FindsTheFirstKeyIgnoringCase) {
    const IniFile ini = IniFile::FromBytes("/p/petariko.INI", kSample);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    // "dflt" appears nowhere in the sample, so getting it back proves that the key was not found.
    // The last case shows that an empty section name does not reach the key standing before the
    // first section.
    const Case cases[] = {
        {"DataFile", "Default", "0"},    {"DATAFILE", "backup", "1"},
        {"DataFile", "Path", ""},  // present but empty: not the default
        {"DataFile", "Missing", "dflt"}, {"NoSuch", "Default", "dflt"},
        {"Style", "Move", "2"},         // names and values are trimmed
        {"Style", "Resize", "dflt"},    // a comment is not a key
        {"Style", "Splash", "a=b"},     // the first "=" splits, the first key wins
        {"DataFile", "Extra", "more"},  // a second section of the same name reads as one
        {"", "Stray", "dflt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.ReadString(c.section, c.key, "dflt"), c.expected)
            << c.section << "/" << c.key;
    }
}

TEST(IniFileRead, ReadsLongValuesWhole) {
    // 312 characters in all, enough to show a reader that cuts values at 255.
    const std::string path = "/home/u/" + std::string(300, 'x') + ".dat";
    const IniFile ini = IniFile::FromBytes("a.INI", "[DataFile]\nPath=" + path + "\n");
    EXPECT_EQ(ini.ReadString("DataFile", "Path", ""), path);
}

// The mark says UTF-8 but the values are Shift_JIS, so the mark must not settle the encoding. If
// it were kept as text, the first line would not be read as a heading and both reads would give
// the empty default.
TEST(IniFileRead, DecodesShiftJisAndSkipsAUtf8Mark) {
    // "ＭＳ ゴシック" and "メモ" as Japanese Windows writes them.
    const IniFile ini =
        IniFile::FromBytes("a.INI",
                           "\xEF\xBB\xBF[NewMemo]\r\n"
                           "FontName=\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E\r\n"
                           "ImagePath=/home/u/\x83\x81\x83\x82.bmp\r\n");
    EXPECT_EQ(ini.ReadString("NewMemo", "FontName", ""), "ＭＳ ゴシック");
    EXPECT_EQ(ini.ReadString("NewMemo", "ImagePath", ""), "/home/u/メモ.bmp");
}

TEST(IniFileRead, HandEditedFilesAreTrimmedAroundNamesAndValues) {
    struct Case {
        const char* bytes;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"[Style]\r\nMove=2 \r\n", "Move", "2"},
        {"[Style]\r\nSplash=\t0\r\n", "Splash", "0"},
        {"[Style]\r\nMove=3\r", "Move", "3"},        // a last line ending in a bare CR
        {"[Style]\r\r\nMove=1\r\r\n", "Move", "1"},  // CR CR LF line ends
        {"[Style]\nImagePath= /a b.bmp \n", "ImagePath", "/a b.bmp"},
        {" [ Style ] \n\t Move \t= 2\n", "Move", "2"},
        {"[Style]\nMove=\r\n", "Move", ""},
    };
    // The bytes are parsed anew for each case, so one case's line ends cannot influence another's.
    for (const Case& c : cases) {
        const IniFile ini = IniFile::FromBytes("a.INI", c.bytes);
        EXPECT_EQ(ini.ReadString("Style", c.key, "dflt"), c.expected) << c.bytes;
    }
    // The same trimming has to happen before numbers are parsed: "2 " and a tab, 0 and CR must
    // give 2 and 0, not the default 1.
    const IniFile ini = IniFile::FromBytes("a.INI", "[Style]\r\nMove=2 \r\nSplash=\t0\r");
    EXPECT_EQ(ini.ReadInteger("Style", "Move", 1), 2);
    EXPECT_EQ(ini.ReadInteger("Style", "Splash", 1), 0);
}

TEST(IniFileRead, IntegersTakeHexInBothFormsAndOtherwiseTheDefault) {
    struct Case {
        const char* value;
        std::int32_t expected;
    };
    // The default -7 differs from every real result, so it shows a refused text. Hex may fill all
    // 32 bits and is then taken as signed, so "$FFFFFFFF" is -1, but decimal 4294967295 is out of
    // range and refused. A prefix without digits and a fraction are refused too, not read in part.
    const Case cases[] = {
        {"0xFF", 255}, {"0XFF", 255},     {"$FF00", 65280},   {"0xFF00", 65280}, {"-5", -5},
        {"  12", 12},  {"$FFFFFFFF", -1}, {"12 ", 12},        {"true", -7},      {"", -7},
        {"0x", -7},    {" 0xFF", 255},    {"4294967295", -7}, {"1.5", -7},
    };
    for (const auto& c : cases) {
        const IniFile ini =
            IniFile::FromBytes("a.INI", std::string("[NewMemo]\nColor=") + c.value + "\n");
        EXPECT_EQ(ini.ReadInteger("NewMemo", "Color", -7), c.expected) << c.value;
    }
    EXPECT_EQ(IniFile::FromBytes("a.INI", "").ReadInteger("NewMemo", "Color", 8454143), 8454143);
}

TEST(IniFileRead, FlagsAreIntegersThatAreNotZero) {
    struct Case {
        const char* value;
        bool withDefaultFalse;
        bool withDefaultTrue;
    };
    // Each text is read with both defaults. A number answers the same both times, while words such
    // as "true" and "yes", and an empty value, are no integers and only echo the default.
    const Case cases[] = {
        {"1", true, true},  {"0", false, false},   {"2", true, true},    {"0x0", false, false},
        {"-1", true, true}, {"true", false, true}, {"yes", false, true}, {"", false, true},
    };
    for (const auto& c : cases) {
        const IniFile ini =
            IniFile::FromBytes("a.INI", std::string("[NewMemo]\nFontBold=") + c.value + "\n");
        EXPECT_EQ(ini.ReadBool("NewMemo", "FontBold", false), c.withDefaultFalse) << c.value;
        EXPECT_EQ(ini.ReadBool("NewMemo", "FontBold", true), c.withDefaultTrue) << c.value;
    }
}

TEST(IniFileWrite, ChangesOnlyTheLinesItTouches) {
    IniFile ini = IniFile::FromBytes("a.INI",
                                     "; hand-made\r\n"
                                     "[DataFile]\r\n"
                                     "backup=1\r\n"
                                     "Unknown=\x83\x81\x83\x82\r\n"
                                     "; trailing comment\r\n"
                                     "\r\n"
                                     "\r\n"
                                     "[Empty]\r\n"
                                     "[Mine]\r\n"
                                     "Keep = me\r\n");
    // Section and key are found without regard to case, and the file's own spelling "backup"
    // stays; only the value is replaced.
    ASSERT_TRUE(ini.WriteBool("DATAFILE", "BackUp", false).ok());
    // A new key goes behind the last key of its section, ahead of the trailing comment and blank
    // lines. The Unknown line keeps its Shift_JIS bytes and is not recoded along the way.
    ASSERT_TRUE(ini.WriteString("DataFile", "Path", "/home/u/メモ.dat").ok());
    // This section has no key to follow, so the line goes directly under its heading.
    ASSERT_TRUE(ini.WriteInteger("empty", "Move", -3).ok());
    // A section that is missing is added at the end of the file after a blank line, and the next
    // write finds it there.
    ASSERT_TRUE(ini.WriteString("Lock", "MoveLock", "1").ok());
    ASSERT_TRUE(ini.WriteString("Lock", "EditLock", "").ok());
    EXPECT_EQ(ini.Bytes(),
              "; hand-made\r\n"
              "[DataFile]\r\n"
              "backup=0\r\n"
              "Unknown=\x83\x81\x83\x82\r\n"
              "Path=/home/u/メモ.dat\r\n"
              "; trailing comment\r\n"
              "\r\n"
              "\r\n"
              "[Empty]\r\n"
              "Move=-3\r\n"
              "[Mine]\r\n"
              "Keep = me\r\n"
              "\r\n"
              "[Lock]\r\n"
              "MoveLock=1\r\n"
              "EditLock=\r\n");
    // A key written with an empty value counts as present, so the default "x" must not come back.
    EXPECT_EQ(ini.ReadString("Lock", "EditLock", "x"), "");
}

TEST(IniFileWrite, NewLinesFollowTheFilesOwnLineEnds) {
    // Line ends here are bare LF, and the last line has none: it must be given one before ShortCut
    // is added, or the two keys would run together.
    IniFile lf = IniFile::FromBytes("a.INI", "[Style]\nMove=1\n\n[Menu]\nEnglish=0");
    ASSERT_TRUE(lf.WriteString("Style", "Resize", "2").ok());
    ASSERT_TRUE(lf.WriteString("Menu", "ShortCut", "1").ok());
    EXPECT_EQ(lf.Bytes(), "[Style]\nMove=1\nResize=2\n\n[Menu]\nEnglish=0\nShortCut=1\n");

    // An empty file has no line ends to copy, so CR LF is used. The blank line comes between
    // sections, not before the first.
    IniFile fresh = IniFile::FromBytes("a.INI", "");
    ASSERT_TRUE(fresh.WriteString("Menu", "English", "0").ok());
    ASSERT_TRUE(fresh.WriteString("Style", "Move", "1").ok());
    EXPECT_EQ(fresh.Bytes(), "[Menu]\r\nEnglish=0\r\n\r\n[Style]\r\nMove=1\r\n");
}

TEST(IniFileWrite, RefusesTextThatWouldReadBackAsOtherLines) {
    IniFile ini = IniFile::FromBytes("/p/petariko.INI", "[DataFile]\r\nPath=/old\r\n");
    const std::string before = ini.Bytes();
    // Written as they are, these would change meaning when read: a line break starts another key,
    // "]" closes the heading early, "=" splits the name too soon, and a leading ";" makes a
    // comment. An empty key has no name to be found by.
    for (const auto& [section, key, value] : {
             std::tuple{"DataFile", "Path", "/a\nBackUp=1"},
             std::tuple{"DataFile", "Path", "/a\r"},
             std::tuple{"Data]File", "Path", "x"},
             std::tuple{"DataFile", "Pa=th", "x"},
             std::tuple{"DataFile", ";Path", "x"},
             std::tuple{"DataFile", "", "x"},
         }) {
        const Status status = ini.WriteString(section, key, value);
        ASSERT_FALSE(status.ok()) << section << "/" << key;
        EXPECT_TRUE(status.error().starts_with("/p/petariko.INI に書き込めません"))
            << status.error();
    }
    // A refused write must leave the text in memory untouched, not half changed.
    EXPECT_EQ(ini.Bytes(), before);
}

TEST(IniFileErase, RemovesEverySectionOfTheNameWithAllItsLines) {
    IniFile ini = IniFile::FromBytes("a.INI",
                                     "; top\n"
                                     "[Memo]\n"
                                     "Old=1\n"
                                     "; belongs to Memo\n"
                                     "\n"
                                     "[Mine]\n"
                                     "A=1\n"
                                     "[MEMO]\n"
                                     "Again=2\n");
    // A section runs from its heading to the next one, so the comment and blank line under [Memo]
    // go with it. [MEMO] goes too, while [Mine] between them and the comment before the first
    // heading stay.
    ini.EraseSection("memo");
    EXPECT_EQ(ini.Bytes(), "; top\n[Mine]\nA=1\n");
    // Erasing a name that is not there changes nothing.
    ini.EraseSection("NotThere");
    EXPECT_EQ(ini.Bytes(), "; top\n[Mine]\nA=1\n");
}

TEST_F(IniFileOnDisk, AMissingFileReadsEmptyAndIsCreatedPrivate) {
    const std::string path = folder.File("petariko.INI");
    IniFile ini = IniFile::Load(path);
    EXPECT_FALSE(ini.Exists());
    EXPECT_EQ(ini.ReadInteger("Style", "Move", 1), 1);
    ASSERT_TRUE(ini.WriteBool("Style", "Splash", false).ok());
    EXPECT_FALSE(fs::exists(path));  // nothing reaches the disk before Save

    ASSERT_TRUE(ini.Save().ok());
    EXPECT_EQ(ReadBytes(path), "[Style]\r\nSplash=0\r\n");
    // A newly made file can be read and written by its owner alone.
    EXPECT_EQ(PermissionsOf(path), 0600u);
    // Only the settings file itself may remain in the folder after saving.
    EXPECT_EQ(folder.Names().size(), 1u);
    EXPECT_TRUE(IniFile::Load(path).Exists());
}

TEST_F(IniFileOnDisk, SavingKeepsPermissionsLinksAndUntouchedBytes) {
    const std::string target = folder.File("real.INI");
    const std::string link = folder.File("petariko.INI");
    // The comment is in Shift_JIS and the last line has no line end, so the comparison after
    // saving would show any recoding or added bytes.
    const std::string original = "; \x83\x81\x83\x82\r\n[Style]\r\nMove=2\r\n[Mine]\r\nX=1";
    WriteBytes(target, original);
    ::chmod(target.c_str(), 0644);
    fs::create_symlink(target, link);

    IniFile ini = IniFile::Load(link);
    EXPECT_TRUE(ini.Exists());
    EXPECT_EQ(ini.ReadInteger("style", "move", 1), 2);
    ASSERT_TRUE(ini.WriteInteger("Style", "Move", 3).ok());
    ASSERT_TRUE(ini.Save().ok());

    // Replacing the link itself with a new file would fail here; the new bytes have to land in the
    // file it points to.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(target), "; \x83\x81\x83\x82\r\n[Style]\r\nMove=3\r\n[Mine]\r\nX=1");
    EXPECT_EQ(PermissionsOf(target), 0644u);
    EXPECT_EQ(folder.Names().size(), 2u);  // no temporary file left behind
}

TEST_F(IniFileOnDisk, AFailedSaveNamesTheFileAndLeavesNoTrace) {
    // The parent folder does not exist, so loading sees just a missing file and the trouble first
    // shows in Save.
    const std::string path = folder.File("no-folder/petariko.INI");
    IniFile ini = IniFile::Load(path);
    EXPECT_FALSE(ini.Exists());
    ASSERT_TRUE(ini.WriteBool("Style", "Splash", true).ok());
    const Status status = ini.Save();
    ASSERT_FALSE(status.ok());
    EXPECT_TRUE(status.error().starts_with(path + " に書き込めません (")) << status.error();
    // Save may not create the missing folder either.
    EXPECT_EQ(folder.Names().size(), 0u);
}

TEST_F(IniFileOnDisk, AFileThatCannotBeReadIsNeverReplaced) {
    // A folder in the file's place opens but cannot be read, whoever runs the test.
    const std::string path = folder.File("petariko.INI");
    fs::create_directory(path);
    IniFile ini = IniFile::Load(path);
    // Unreadable is kept apart from missing: the file counts as existing although its reads give
    // defaults.
    EXPECT_TRUE(ini.Exists());
    EXPECT_EQ(ini.ReadInteger("Style", "Move", 1), 1);
    // Writes work on the text in memory and still succeed; it is Save that must refuse, or
    // defaults would replace content that was never read.
    ASSERT_TRUE(ini.WriteBool("Style", "Splash", true).ok());
    const Status status = ini.Save();
    ASSERT_FALSE(status.ok());
    EXPECT_TRUE(status.error().starts_with(path + " に書き込めません (")) << status.error();
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(folder.Names().size(), 1u);
}

TEST_F(IniFileOnDisk, AnUnreadableFileIsKeptWhole) {
    // A link that points to itself cannot be read even by root.
    const std::string path = folder.File("petariko.INI");
    // Following this link never ends, so opening the path fails whatever the user's rights.
    ASSERT_EQ(::symlink(path.c_str(), path.c_str()), 0);
    IniFile ini = IniFile::Load(path);
    EXPECT_EQ(ini.ReadInteger("Style", "Move", 1), 1);
    ASSERT_TRUE(ini.WriteInteger("Style", "Move", 3).ok());
    const Status saved = ini.Save();
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(saved.error().find(path + " に書き込めません"), std::string::npos) << saved.error();
    // The link must still point to itself, which shows that Save did not put a plain file in its
    // place.
    EXPECT_EQ(std::filesystem::read_symlink(path), path);
}

TEST_F(IniFileOnDisk, AFileOverTheBoundReadsAsDefaultsAndIsKept) {
    // Keys first, so only the bound keeps them from being read.
    const std::string path = folder.File("petariko.INI");
    std::string bytes = "[Style]\r\nMove=3\r\n";
    // One byte over the bound; resize keeps the keys at the front and fills the rest with zero
    // bytes.
    bytes.resize(IniFile::kMaxBytes + 1, '\0');
    { std::ofstream(path, std::ios::binary) << bytes; }
    IniFile ini = IniFile::Load(path);
    EXPECT_TRUE(ini.Exists());
    // Move=3 lies well inside the bound, yet the default comes back: a file that is too long is
    // not read in part.
    EXPECT_EQ(ini.ReadInteger("Style", "Move", 1), 1);
    EXPECT_TRUE(ini.ReadFailure().starts_with(path + " を読み込めません (")) << ini.ReadFailure();
    ASSERT_TRUE(ini.WriteInteger("Style", "Move", 2).ok());
    EXPECT_FALSE(ini.Save().ok());
    // The refused Save must not have shortened or rewritten the file.
    EXPECT_EQ(fs::file_size(path), bytes.size());

    // Exactly kMaxBytes is still allowed, and the same key now reads as 3.
    bytes.resize(IniFile::kMaxBytes);
    { std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes; }
    EXPECT_EQ(IniFile::Load(path).ReadInteger("Style", "Move", 1), 3);
}

}  // namespace
