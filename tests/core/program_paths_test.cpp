/*
 * Checks where the program keeps its settings file and how an old one is moved to a new place. The
 * first test covers two setters that share process-wide state. The others run MoveSettingsFile on
 * real files in a temporary folder and compare the returned kind and message with what is then on
 * disk.
 */
#include "core/program_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Kind = SettingsMove::Kind;

// The order of the setters matters: setting the base resets the settings path, so a separate
// settings path must be set after it. The values stay set after the test, as they belong to the
// process.
TEST(ProgramPaths, SettingTheFilesBasePutsTheSettingsFileBesideIt) {
    SetProgramSettingsFile("/home/u/.config/petariko/petariko.INI");
    SetProgramFilesBase("/opt/petariko/petariko");
    EXPECT_EQ(ProgramSettingsFile(), "/opt/petariko/petariko.INI");
    SetProgramSettingsFile("/home/u/.config/petariko/petariko.INI");
    EXPECT_EQ(ProgramSettingsFile(), "/home/u/.config/petariko/petariko.INI");
}

TEST(MoveSettingsFile, MovesOnceAndNeverOverAFile) {
    TempFolder folder;
    fs::create_directory(folder.File("data"));
    fs::create_directory(folder.File("config"));
    const std::string from = folder.File("data/petariko.INI");
    const std::string to = folder.File("config/petariko.INI");

    // Without a source file the move does nothing and creates no target.
    EXPECT_EQ(MoveSettingsFile(from, to).kind, Kind::kNothing);
    EXPECT_FALSE(fs::exists(to));

    WriteBytes(from, "[Style]\r\nSplash=0\r\n");
    ::chmod(from.c_str(), 0640);
    const SettingsMove moved = MoveSettingsFile(from, to);
    EXPECT_EQ(moved.kind, Kind::kMoved);
    EXPECT_EQ(moved.message, "設定ファイルを " + from + " から " + to + " に移しました。");
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(ReadBytes(to), "[Style]\r\nSplash=0\r\n");
    // The mode moves with the file. A newly created copy with default permissions could open the
    // settings to other users or shut out the group.
    EXPECT_EQ(PermissionsOf(to), 0640u);

    // A second start finds nothing to move; an old file that turns up again is left alone.
    EXPECT_EQ(MoveSettingsFile(from, to).kind, Kind::kNothing);
    WriteBytes(from, "[Style]\r\nSplash=1\r\n");
    const SettingsMove both = MoveSettingsFile(from, to);
    // With a file at both ends neither is changed. The two contents differ in Splash, so the byte
    // checks below would show an overwrite in either direction.
    EXPECT_EQ(both.kind, Kind::kBothKept);
    EXPECT_NE(both.message.find(to + " を使います"), std::string::npos) << both.message;
    EXPECT_EQ(ReadBytes(from), "[Style]\r\nSplash=1\r\n");
    EXPECT_EQ(ReadBytes(to), "[Style]\r\nSplash=0\r\n");
}

TEST(MoveSettingsFile, ALinkMovesAsALinkToTheSameFile) {
    TempFolder folder;
    fs::create_directories(folder.File("data"));
    fs::create_directories(folder.File("config"));
    WriteBytes(folder.File("data/mine.INI"), "[Style]\r\n");
    // The target mine.INI is looked up in the folder that holds the link. Moved unchanged to
    // config, the link would point to config/mine.INI, which does not exist, so the move has to
    // write a target that names the data folder.
    fs::create_symlink("mine.INI", folder.File("data/petariko.INI"));  // relative to its folder

    const std::string to = folder.File("config/petariko.INI");
    EXPECT_EQ(MoveSettingsFile(folder.File("data/petariko.INI"), to).kind, Kind::kMoved);
    EXPECT_TRUE(fs::is_symlink(to));
    EXPECT_EQ(fs::read_symlink(to), fs::path(folder.File("data/mine.INI")));
    EXPECT_EQ(ReadBytes(to), "[Style]\r\n");
    EXPECT_EQ(fs::directory_iterator(folder.File("data"))->path().filename(), "mine.INI");
}

TEST(MoveSettingsFile, WhatCannotMoveStaysInUse) {
    TempFolder folder;
    const std::string from = folder.File("petariko.INI");
    WriteBytes(from, "[Style]\r\n");
    // The folder missing does not exist and the move does not create it, so the attempt fails and
    // the source remains in use.
    const std::string to = folder.File("missing/petariko.INI");
    const SettingsMove failed = MoveSettingsFile(from, to);
    EXPECT_EQ(failed.kind, Kind::kFailed);
    // Finding the text at position 0 tests for a beginning. What follows the colon is left open,
    // and the whole message is printed on failure.
    EXPECT_EQ(failed.message.rfind(
                  "設定ファイルを " + to + " に移せないため、" + from + " を使います: ", 0),
              0u)
        << failed.message;
    EXPECT_EQ(ReadBytes(from), "[Style]\r\n");

    // Only a file or a link is moved: a folder in its place is no settings file.
    fs::remove(from);
    fs::create_directory(from);
    EXPECT_EQ(MoveSettingsFile(from, folder.File("other.INI")).kind, Kind::kNothing);
    EXPECT_TRUE(fs::is_directory(from));
}

}  // namespace
