/*
 * Tests WriteSettings together with the reader of the same values: settings go out to an INI file,
 * its bytes are compared with the expected text, and ReadSettingsValues has to give them back.
 * Every write starts from IniFile::Load, so what the file already holds takes part in the result.
 * The writer's own sections are made anew, sections it does not know stay as they were, and a
 * failed write must leave the file alone.
 */
#include "settings/settings_writer.h"

#include <string>

#include <gtest/gtest.h>

#include "settings/ini_file.h"
#include "settings/settings_readers.h"
#include "settings/settings_values.h"
#include "support/default_settings.h"
#include "support/temp_folder.h"

namespace {

class SettingsWriter : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(folder_.path().empty()); }

    void Put(const std::string& bytes) const { WriteBytes(path_, bytes); }
    std::string Get() const { return ReadBytes(path_); }
    // Loads the file afresh on each call, so nothing is carried over in memory between two writes.
    // WriteSettings also does the saving, so no Save follows.
    Status WriteAndSave(const SettingsValues& values) const {
        IniFile ini = IniFile::Load(path_);
        return WriteSettings(ini, values);
    }

    // The order of these members matters: they are initialised as declared, and base_ needs
    // folder_ just as path_ needs base_.
    TempFolder folder_;
    std::string base_ = folder_.File("petariko");
    std::string path_ = base_ + ".INI";
};

// Fields not set here keep what SettingsValues starts with, which is where FrameColor=1 and
// ResizeLock=1 in the expected file come from.
SettingsValues CustomValues() {
    SettingsValues v;
    v.dataDefault = false;
    v.dataPath = "/home/u/メモ.dat";
    v.dataBackUp = true;
    v.logDefault = false;
    v.logPath = "";
    v.memoDefault = false;
    v.memo.width = 2000;
    v.memo.height = 64;
    // All 32 bits set: the file shows this as the signed number -1, and reading must turn it back
    // into the same value.
    v.memo.color = 0xFFFFFFFF;
    v.memo.font.name = "ＭＳ ゴシック";
    v.memo.font.size = 12;
    v.memo.font.color = 255;
    // In order bold, italic, underline and strikeout, as the 1, 0, 1, 0 in the expected file
    // shows.
    v.memo.font.style = FontStyle{true, false, true, false};
    v.memo.picturePath = "/home/u/a.BMP";
    v.move = 2;
    v.resize = 3;
    v.autoDisp = true;
    v.splash = false;
    v.trayIcon = false;
    v.allWorkspaces = true;
    v.moveLock = false;
    v.colorLock = true;
    v.bringLock = true;
    v.english = true;
    v.shortCut = true;
    return v;
}

TEST_F(SettingsWriter, AllDefaultsGiveTheKnownFile) {
    // No file exists yet, so each value read here is a default, with paths based on base_.
    const SettingsValues defaults = ReadSettingsValues(IniFile::Load(path_), base_);
    ASSERT_TRUE(WriteAndSave(defaults).ok());
    EXPECT_EQ(Get(), kDefaultSettingsFile);

    // Writing again over the file it made gives the same bytes.
    ASSERT_TRUE(WriteAndSave(ReadSettingsValues(IniFile::Load(path_), base_)).ok());
    EXPECT_EQ(Get(), kDefaultSettingsFile);
}

TEST_F(SettingsWriter, CustomValuesAreWrittenInOrderAndReadBackAsTheyWere) {
    const SettingsValues values = CustomValues();
    ASSERT_TRUE(WriteAndSave(values).ok());
    EXPECT_EQ(Get(),
              "[DataFile]\r\n"
              "Default=0\r\n"
              "Path=/home/u/メモ.dat\r\n"
              "BackUp=1\r\n"
              "\r\n"
              "[LogFile]\r\n"
              "Default=0\r\n"
              "Path=\r\n"
              "BackUp=0\r\n"
              "\r\n"
              "[NewMemo]\r\n"
              "Default=0\r\n"
              "Width=2000\r\n"
              "Height=64\r\n"
              "Color=-1\r\n"
              "FontName=ＭＳ ゴシック\r\n"
              "FontSize=12\r\n"
              "FontColor=255\r\n"
              "FontBold=1\r\n"
              "FontItalic=0\r\n"
              "FontUnderline=1\r\n"
              "FontStrikeout=0\r\n"
              "ImagePath=/home/u/a.BMP\r\n"
              "\r\n"
              "[Style]\r\n"
              "DropTextFile=1\r\n"
              "DropImageFile=1\r\n"
              "Move=2\r\n"
              "Resize=3\r\n"
              "FrameColor=1\r\n"
              "AutoDisp=1\r\n"
              "Splash=0\r\n"
              "TrayIcon=0\r\n"
              "AllWorkspaces=1\r\n"
              "\r\n"
              "[Lock]\r\n"
              "MoveLock=0\r\n"
              "ResizeLock=1\r\n"
              "EditLock=0\r\n"
              "DeleteLock=0\r\n"
              "FontLock=0\r\n"
              "ColorLock=1\r\n"
              "ImageLock=0\r\n"
              "BringLock=1\r\n"
              "\r\n"
              "[Menu]\r\n"
              "English=1\r\n"
              "ShortCut=1\r\n");
    // The round trip compares all the values at once, so a key written under one name and read
    // under another would show here.
    EXPECT_EQ(ReadSettingsValues(IniFile::Load(path_), base_), values);
}

TEST_F(SettingsWriter, AnEmptyPictureAndDefaultModesLeaveTheirKeysOut) {
    SettingsValues values = CustomValues();
    values.memo.picturePath.clear();
    ASSERT_TRUE(WriteAndSave(values).ok());
    EXPECT_EQ(Get().find("ImagePath"), std::string::npos);

    // The custom path and size are still in values, but with these modes on they must not be
    // written, and the keys of the earlier save must disappear.
    values.dataDefault = true;
    values.memoDefault = true;
    ASSERT_TRUE(WriteAndSave(values).ok());
    const IniFile ini = IniFile::Load(path_);
    // "none" tells a missing key from an empty one: the log file is not in default mode, so its
    // Path key is written even though it is empty.
    EXPECT_EQ(ini.ReadString("DataFile", "Path", "none"), "none");
    EXPECT_EQ(ini.ReadString("NewMemo", "Width", "none"), "none");
    EXPECT_EQ(ini.ReadString("LogFile", "Path", "none"), "");
}

TEST_F(SettingsWriter, ReplacesItsOwnSectionsAndKeepsEveryOtherByteForByte) {
    // [Mine] and [Other] are the sections to keep; the rest are replaced or dropped. The last line
    // lacks a line end and gains one because new sections follow it, while the bare LF after
    // [Other] has to survive.
    Put("; \x83\x81\x83\x82 hand-made\r\n"
        "[Mine]\r\n"
        "Keep=\x83\x81\x83\x82\r\n"
        "[datafile]\r\n"
        "Default=1\r\n"
        "Path=/somewhere/else.dat\r\n"
        "Hand=added\r\n"
        "[Memo]\r\n"
        "Old=1\r\n"
        "[Font]\r\n"
        "[Image]\r\n"
        "Pic=x\r\n"
        "[Lock]\r\n"
        "Colorlock=1\r\n"
        "[Other]\n"
        "Unknown=yes");
    SettingsValues values = ReadSettingsValues(IniFile::Load(path_), base_);
    // The path is read even though Default=1 stands beside it; writing in default mode then drops
    // it.
    EXPECT_EQ(values.dataPath, "/somewhere/else.dat");
    EXPECT_TRUE(values.colorLock);
    ASSERT_TRUE(WriteAndSave(values).ok());

    const std::string written = Get();
    EXPECT_TRUE(
        written.starts_with("; \x83\x81\x83\x82 hand-made\r\n"
                            "[Mine]\r\n"
                            "Keep=\x83\x81\x83\x82\r\n"
                            "[Other]\n"
                            "Unknown=yes\r\n"
                            "\r\n"
                            "[DataFile]\r\n"
                            "Default=1\r\n"
                            "BackUp=0\r\n"))
        << written;
    // The search covers the whole file, so "Path=" may not appear under the log file or as part of
    // ImagePath either. "Colorlock" is the old spelling, which differs from the newly written
    // ColorLock only in case.
    for (const char* gone :
         {"Path=", "Hand=", "[Memo]", "Old=", "[Font]", "[Image]", "Pic=", "Colorlock"}) {
        EXPECT_EQ(written.find(gone), std::string::npos) << gone;
    }
    EXPECT_NE(written.find("ColorLock=1\r\n"), std::string::npos);
    // The data file returns to its default place.
    EXPECT_EQ(DataFilePath(IniFile::Load(path_), base_), base_ + ".dat");
}

TEST_F(SettingsWriter, AFailedWriteNamesTheFileAndLeavesItAsItWas) {
    Put(kDefaultSettingsFile);
    SettingsValues values = CustomValues();
    // One value with a line break spoils the whole write: the other values are fine, but none of
    // them may reach the disk.
    values.logPath = "/home/u/a\nBackUp=1";
    const Status refused = WriteAndSave(values);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().starts_with(path_ + " に書き込めません")) << refused.error();
    EXPECT_EQ(Get(), kDefaultSettingsFile);

    // Here the values are acceptable and the folder is missing, so it is the saving that fails,
    // and the error must name this path.
    const std::string elsewhere = folder_.File("gone/petariko.INI");
    IniFile ini = IniFile::Load(elsewhere);
    const Status failed = WriteSettings(ini, SettingsValues{});
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.error().starts_with(elsewhere + " に書き込めません (")) << failed.error();
}

}  // namespace
