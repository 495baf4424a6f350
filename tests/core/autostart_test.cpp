/*
 * Checks the path and text of the desktop autostart entry as plain strings, then writes and
 * removes real entries. The disk tests use a temporary folder as the home folder, so the user's
 * own autostart folder is left alone. Each makes its own folder, so their order does not matter.
 */
#include "core/autostart.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace {

TEST(AutostartEntryPath, FollowsXdgConfigHomeWhenItIsAbsolute) {
    EXPECT_EQ(AutostartEntryPath("", "/home/u"), "/home/u/.config/autostart/petariko.desktop");
    EXPECT_EQ(AutostartEntryPath("/cfg", "/home/u"), "/cfg/autostart/petariko.desktop");
    // A relative XDG_CONFIG_HOME counts as unset, so "cfg" gives the same path as "".
    EXPECT_EQ(AutostartEntryPath("cfg", "/home/u"), "/home/u/.config/autostart/petariko.desktop");
}

TEST(AutostartEntryText, StartsThisExecutableAndIsSkippedOnceItIsGone) {
    struct Case {
        const char* executable;
        const char* lines;
    };
    // TryExec names the file itself (a string value); Exec quotes it as a command.
    const Case cases[] = {
        {"/usr/bin/petariko", "TryExec=/usr/bin/petariko\nExec=/usr/bin/petariko\n"},
        {"/home/u/My Notes/petariko",
         "TryExec=/home/u/My Notes/petariko\nExec=\"/home/u/My Notes/petariko\"\n"},
        {"/home/u/$x/petariko", "TryExec=/home/u/$x/petariko\nExec=\"/home/u/\\\\$x/petariko\"\n"},
        {"/home/u/100%/petariko",
         "TryExec=/home/u/100%/petariko\nExec=\"/home/u/100%%/petariko\"\n"},
        {"/home/u/a\\b/petariko",
         "TryExec=/home/u/a\\\\b/petariko\nExec=\"/home/u/a\\\\\\\\b/petariko\"\n"},
    };
    // Exec is escaped twice, as a quoted argument and then as a string value: one backslash in the
    // path becomes two, then four, while TryExec holds two. A percent sign is doubled because it
    // starts a field code.
    for (const Case& c : cases) {
        const std::string text = AutostartEntryText(c.executable);
        EXPECT_NE(text.find(c.lines), std::string::npos) << text;
        // rfind from position 0 can match only at the start, so this tests a prefix.
        EXPECT_EQ(text.rfind("[Desktop Entry]\nType=Application\n", 0), 0u);
    }
}

TEST(AutostartEntry, WrittenIntoAFolderMadeForItAndRemovedAgain) {
    TempFolder home;
    const std::string entry = AutostartEntryPath("", home.path());
    EXPECT_FALSE(AutostartEntryExists(entry));
    EXPECT_TRUE(RemoveAutostartEntry(entry));  // nothing there: nothing to do

    ASSERT_TRUE(WriteAutostartEntry(entry, "/opt/p/petariko"));
    EXPECT_TRUE(AutostartEntryExists(entry));
    EXPECT_EQ(ReadBytes(home.File(".config/autostart/petariko.desktop")),
              AutostartEntryText("/opt/p/petariko"));
    ASSERT_TRUE(WriteAutostartEntry(entry, "/opt/p/petariko"));  // again: still one entry

    ASSERT_TRUE(RemoveAutostartEntry(entry));
    EXPECT_FALSE(AutostartEntryExists(entry));
}

TEST(AutostartEntry, AFolderThatCannotBeMadeIsReportedWithItsName) {
    TempFolder home;
    // A regular file in the folder's place stops its creation even for root, which permission bits
    // would not.
    WriteBytes(home.File(".config"), "a file where the folder should be");
    const Status written = WriteAutostartEntry(AutostartEntryPath("", home.path()), "/p");
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().find(".config/autostart"), std::string::npos) << written.error();
}

}  // namespace
