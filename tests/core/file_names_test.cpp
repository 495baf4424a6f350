/*
 * Checks three groups of helpers: those that split and change file names, those that decide where
 * the notes and settings live, and the one that recognises sync conflict copies. The placing
 * functions take a HomeEnvironment, which holds plain strings for the executable and folders, and
 * callbacks that answer what is writable and what exists. A test can thus describe a machine
 * without preparing one. CopyInOpt supplies a starting environment, and later steps change one
 * field and ask again, so the order of assignments within a test matters.
 */
#include "core/file_names.h"

#include <gtest/gtest.h>

namespace {

TEST(ChangeFileExt, ReplacesOrAppendsTheExtension) {
    EXPECT_EQ(ChangeFileExt("/opt/p/petariko", ".INI"), "/opt/p/petariko.INI");
    EXPECT_EQ(ChangeFileExt("/opt/p/petariko.exe", ".dat"), "/opt/p/petariko.dat");
    // The dot in "p.d" stands before the last separator, so it belongs to a folder and the
    // extension is appended, not replaced.
    EXPECT_EQ(ChangeFileExt("/opt/p.d/petariko", ".LOG"), "/opt/p.d/petariko.LOG");
    EXPECT_EQ(ChangeFileExt("/home/u/memo.LOG", ".lbk"), "/home/u/memo.lbk");
    // Only the part from the last dot is replaced: ".c" goes and ".b" stays.
    EXPECT_EQ(ChangeFileExt("a.b.c", ".bak"), "a.b.bak");
}

// The separator stays on the result so that a file name can be appended directly. A name without a
// folder gives an empty string rather than "." or "/".
TEST(ExtractFilePath, KeepsTheTrailingSeparator) {
    EXPECT_EQ(ExtractFilePath("/opt/p/petariko"), "/opt/p/");
    EXPECT_EQ(ExtractFilePath("petariko"), "");
    EXPECT_EQ(ExtractFilePath("/x"), "/");
}

TEST(ExtractFileExt, TakesTheLastDotAfterTheLastSeparator) {
    EXPECT_EQ(ExtractFileExt("/pics/PHOTO.BMP"), ".BMP");
    EXPECT_EQ(ExtractFileExt("/pics/photo.Bmp"), ".Bmp");
    EXPECT_EQ(ExtractFileExt("/docs/readme"), "");
    EXPECT_EQ(ExtractFileExt("/PICS.BMP/README"), "");
    // A backslash ends a folder name just as a slash does; otherwise ".BMP\README" would be taken
    // for the extension.
    EXPECT_EQ(ExtractFileExt("C:\\PICS.BMP\\README"), "");
    EXPECT_EQ(ExtractFileExt("a.tar.gz"), ".gz");
    // ExtractFileExt keeps the case it finds, so callers compare with SameTextAscii, which ignores
    // case but needs both texts to match over their full length.
    EXPECT_TRUE(SameTextAscii(ExtractFileExt("x/photo.bMp"), ".bmp"));
    EXPECT_FALSE(SameTextAscii(".bmpx", ".bmp"));
}

TEST(BrowseStartFolder, UsesAnExistingFolderOfTheTypedPath) {
    // The folder is probed and returned without its trailing separator, unlike what
    // ExtractFilePath gives. This callback would answer false for "/home/u/notes/".
    const auto isDir = [](const std::string& p) { return p == "/home/u/notes"; };
    EXPECT_EQ(BrowseStartFolder("/home/u/notes/memo.dat", "/fallback", isDir), "/home/u/notes");
    EXPECT_EQ(BrowseStartFolder("/gone/memo.dat", "/fallback", isDir), "/fallback");
    EXPECT_EQ(BrowseStartFolder("", "/fallback", isDir), "/fallback");
}

// A copy by hand in /opt/petariko/, which it may write to, run by user u with no XDG folders set.
HomeEnvironment CopyInOpt() {
    // The fields are filled by position, so a new member in HomeEnvironment shifts these values.
    // The writable check receives the folder with its trailing slash. The existence callback is
    // left empty, which works for this executable because its folder is not named bin.
    return {"/opt/petariko/petariko",
            "",
            "/home/u",
            [](const std::string& f) { return f == "/opt/petariko/"; },
            {},
            ""};
}

// The result is a base path without an extension, to which callers add endings such as ".INI". In
// the data folder it becomes the folder petariko plus the file base petariko.
TEST(ProgramFilesBase, BesideTheExecutableUnlessItsFolderIsReadOnly) {
    HomeEnvironment env = CopyInOpt();
    EXPECT_EQ(ProgramFilesBase(env), "/opt/petariko/petariko");

    env.isWritableFolder = [](const std::string&) { return false; };
    EXPECT_EQ(ProgramFilesBase(env), "/home/u/.local/share/petariko/petariko");
    env.xdgDataHome = "/data";
    EXPECT_EQ(ProgramFilesBase(env), "/data/petariko/petariko");
    env.xdgDataHome = "relative";  // not absolute: ignored as the XDG rules say
    EXPECT_EQ(ProgramFilesBase(env), "/home/u/.local/share/petariko/petariko");
}

// Settings follow the notes as long as the program's folder is writable, whatever the XDG
// variables say. Once it is not, the two part: notes go by xdgDataHome and settings by
// xdgConfigHome.
TEST(SettingsFileFor, BesideTheOtherFilesOrInTheConfigFolder) {
    HomeEnvironment env = CopyInOpt();
    env.xdgDataHome = "/data";
    EXPECT_EQ(SettingsFileFor(env), "/opt/petariko/petariko.INI");
    env.xdgConfigHome = "/conf";
    EXPECT_EQ(SettingsFileFor(env), "/opt/petariko/petariko.INI");

    env.isWritableFolder = [](const std::string&) { return false; };
    EXPECT_EQ(SettingsFileFor(env), "/conf/petariko/petariko.INI");
    env.xdgConfigHome = "conf";  // not absolute: ignored
    EXPECT_EQ(SettingsFileFor(env), "/home/u/.config/petariko/petariko.INI");
    env.xdgConfigHome = "";
    EXPECT_EQ(SettingsFileFor(env), "/home/u/.config/petariko/petariko.INI");
}

TEST(ProgramFilesBase, AnInstalledCopyUsesTheDataFolderEvenWhereItCouldWrite) {
    const auto anyFolder = [](const std::string&) { return true; };
    const auto installedIn = [](std::string entry) {
        // The entry is captured by value because the callback is called after installedIn has
        // returned. An empty entry stands for a machine with no desktop file at all.
        return [entry](const std::string& path) { return path == entry; };
    };
    struct Case {
        const char* executable;
        const char* desktopEntry;  // the one file that exists
        const char* expected;
        const char* settings;
    };
    const Case cases[] = {
        {"/usr/local/bin/petariko", "/usr/local/share/applications/petariko.desktop",
         "/home/u/.local/share/petariko/petariko", "/home/u/.config/petariko/petariko.INI"},
        {"/home/u/.local/bin/petariko", "/home/u/.local/share/applications/petariko.desktop",
         "/home/u/.local/share/petariko/petariko", "/home/u/.config/petariko/petariko.INI"},
        // No desktop entry beside it: a copy the user put there by hand.
        {"/home/u/bin/petariko", "/home/u/share/applications/other.desktop", "/home/u/bin/petariko",
         "/home/u/bin/petariko.INI"},
        {"/usr/local/bin/petariko", "", "/usr/local/bin/petariko", "/usr/local/bin/petariko.INI"},
        // Not in a bin folder: never taken for an installed copy.
        {"/home/u/tools/petariko", "/home/u/share/applications/petariko.desktop",
         "/home/u/tools/petariko", "/home/u/tools/petariko.INI"},
        {"/bin/petariko", "/share/applications/petariko.desktop",
         "/home/u/.local/share/petariko/petariko", "/home/u/.config/petariko/petariko.INI"},
    };
    for (const Case& c : cases) {
        const HomeEnvironment env{
            c.executable, "", "/home/u", anyFolder, installedIn(c.desktopEntry), ""};
        EXPECT_EQ(ProgramFilesBase(env), c.expected) << c.executable;
        EXPECT_EQ(SettingsFileFor(env), c.settings) << c.executable;
    }
}

// Two conditions must hold together: the program's folder cannot be written, and it contains
// petariko.dat or petariko.INI. Either file alone is enough for the notice.
TEST(MovedFilesNotice, OnlyWhenNotesOrSettingsBesideTheProgramGoUnused) {
    HomeEnvironment env = CopyInOpt();
    env.isWritableFolder = [](const std::string&) { return false; };
    const auto only = [](std::string name) {
        return [name](const std::string& path) { return path == name; };
    };
    EXPECT_EQ(
        MovedFilesNotice(env, only("/opt/petariko/petariko.dat")),
        "/opt/petariko/ に書き込めないため、メモは /home/u/.local/share/petariko/ に、設定は "
        "/home/u/.config/petariko/ に置きます。/opt/petariko/ にあるメモと設定は使いません。");
    EXPECT_NE(MovedFilesNotice(env, only("/opt/petariko/petariko.INI")), "");
    EXPECT_EQ(MovedFilesNotice(env, only("/opt/petariko/other.dat")), "");
    env.isWritableFolder = [](const std::string&) { return true; };
    // With a writable folder the file beside the program is the one in use, so there is nothing to
    // tell.
    EXPECT_EQ(MovedFilesNotice(env, only("/opt/petariko/petariko.dat")), "");
}

// A match needs the stem of dataName, a known conflict marker and then the same extension. The
// stem ends at the last dot, so "memo.v2.dat" expects the marker after "memo.v2"; a name without
// an extension expects it at the very end. The marker's own parts are checked too: a date of seven
// digits, an empty device part or one with a slash is refused.
TEST(IsConflictCopyName, KnowsTheCopiesThatSyncServicesLeave) {
    struct Case {
        const char* name;
        const char* dataName;
        bool expected;
    };
    const Case cases[] = {
        {"petariko.sync-conflict-20261220-153012-ABCDEF7.dat", "petariko.dat", true},
        {"notes.sync-conflict-20261220-153012-ABCDEF7", "notes", true},
        {"petariko (conflicted copy 2026-12-20 153012).dat", "petariko.dat", true},
        {"petariko (conflicted copy alice 2026-12-20 153012).dat", "petariko.dat", true},
        {"petariko (alice's conflicted copy 2026-12-20).dat", "petariko.dat", true},
        {"petariko_conflict-20261220-153012.dat", "petariko.dat", true},
        {"memo.v2.sync-conflict-20261220-153012-ABCDEF7.dat", "memo.v2.dat", true},
        // The data file itself, copies already merged, other files and other notes' copies.
        {"petariko.dat", "petariko.dat", false},
        {"petariko.sync-conflict-20261220-153012-ABCDEF7.dat.merged", "petariko.dat", false},
        {"other.sync-conflict-20261220-153012-ABCDEF7.dat", "petariko.dat", false},
        {"petariko.sync-conflict-20261220-153012-ABCDEF7.bak", "petariko.dat", false},
        {"petariko.dat.damaged-1", "petariko.dat", false},
        {".syncthing.petariko.dat.tmp", "petariko.dat", false},
        {"petariko.sync-conflict-2026122-153012-ABCDEF7.dat", "petariko.dat", false},
        {"petariko.sync-conflict-20261220-153012-.dat", "petariko.dat", false},
        {"petariko.sync-conflict-20261220-153012-abc/def.dat", "petariko.dat", false},
        {"petariko (copy).dat", "petariko.dat", false},
        {"petariko2.dat", "petariko.dat", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsConflictCopyName(c.name, c.dataName), c.expected) << c.name;
    }
}

}  // namespace
