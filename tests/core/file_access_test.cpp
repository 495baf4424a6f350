#include "core/file_access.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// What must never be read until memory runs out, waited on for ever, or replaced by a regular
// file: a fifo, the zero and null devices behind a link, a folder.
struct NotAFile {
    const char* name;
    void (*make)(const std::string& path);
    fs::file_type type;  // what stays at the path
};

const NotAFile kNotFiles[] = {
    {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
     fs::file_type::fifo},
    {"link to the zero device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
     fs::file_type::character},
    {"link to the null device", [](const std::string& p) { fs::create_symlink("/dev/null", p); },
     fs::file_type::character},
    {"folder", [](const std::string& p) { fs::create_directory(p); }, fs::file_type::directory},
};

TEST(FileAccess, OnlyRegularFilesAreReadOrReplaced) {
    for (const NotAFile& kind : kNotFiles) {
        SCOPED_TRACE(kind.name);
        TempFolder folder;
        const std::string path = folder.File("petariko.dat");
        kind.make(path);
        EXPECT_FALSE(IsRegularFile(path));
        EXPECT_FALSE(StampOf(path));

        const FileText read = ReadFileText(path);
        EXPECT_EQ(read.outcome, LoadOutcome::kCannotOpen);
        EXPECT_TRUE(read.text.empty());
        EXPECT_EQ(read.error.rfind(path + " を読み込めません (", 0), 0u) << read.error;

        const Status replaced = ReplaceFile(path, "1\r\n");
        ASSERT_FALSE(replaced);
        EXPECT_EQ(replaced.error().rfind(path + " に書き込めません (", 0), 0u) << replaced.error();
        EXPECT_EQ(fs::status(path).type(), kind.type);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"petariko.dat"});

        EXPECT_FALSE(CopyToNewFile(path, folder.File("copy")));
        EXPECT_FALSE(fs::exists(folder.File("copy")));
    }
}

TEST(FileAccess, EveryReadHasAnUpperBound) {
    TempFolder folder;
    const std::string path = folder.File("big");
    WriteBytes(path, "0123456789");
    EXPECT_EQ(ReadFileText(path, 10).text, "0123456789");
    const FileText tooLarge = ReadFileText(path, 9);
    EXPECT_EQ(tooLarge.outcome, LoadOutcome::kCannotOpen);
    EXPECT_EQ(tooLarge.error, CannotReadMessage(path, TooLargeReason(9)));

    // The default bound, on a sparse file that costs no disk.
    fs::resize_file(path, kMaxFileBytes + 1);
    const FileText huge = ReadFileText(path);
    EXPECT_EQ(huge.outcome, LoadOutcome::kCannotOpen);
    EXPECT_NE(huge.error.find("大きすぎます"), std::string::npos) << huge.error;
    EXPECT_NE(huge.error.find("256 MB"), std::string::npos) << huge.error;
}

TEST(FileAccess, StaleTemporariesOfAFileAreRemovedAndNothingElse) {
    TempFolder folder;
    const std::string data = folder.File("petariko.dat");
    WriteBytes(data, "0\r\n");
    // What an interrupted replacement leaves: the same name mkstemp gives.
    ASSERT_TRUE(ReplaceFile(data, "1\r\n", [&] {
        for (const std::string& name : folder.Names()) {
            if (name != "petariko.dat") {
                fs::copy_file(folder.File(name), folder.File(name.substr(0, 17) + "Stale1"));
            }
        }
        return Status::Ok();
    }));
    const std::vector<std::string> kept = {"other.dat.tmp-abcdef", "petariko.dat",
                                           "petariko.dat.backup", "petariko.dat.tmp-toolong"};
    for (const std::string& name : kept) {
        if (name != "petariko.dat") {
            WriteBytes(folder.File(name), "keep");
        }
    }
    ASSERT_EQ(folder.Names().size(), kept.size() + 1);

    RemoveStaleTemporaries(data);
    EXPECT_EQ(folder.Names(), kept);
    EXPECT_EQ(ReadBytes(data), "1\r\n");
}

TEST(FileAccess, StaleTemporariesOfALinkedFileAreFoundBesideItsTarget) {
    TempFolder folder;
    fs::create_directory(folder.File("real"));
    WriteBytes(folder.File("real/notes.dat"), "0\r\n");
    WriteBytes(folder.File("real/notes.dat.tmp-abc123"), "half");
    fs::create_symlink(folder.File("real/notes.dat"), folder.File("petariko.dat"));
    RemoveStaleTemporaries(folder.File("petariko.dat"));
    EXPECT_FALSE(fs::exists(folder.File("real/notes.dat.tmp-abc123")));
    EXPECT_EQ(ReadBytes(folder.File("petariko.dat")), "0\r\n");
}

// A link into a folder that is not there yet (a sync folder not mounted): reading tells so, a save
// fails rather than replacing the link, and once the folder is there the save goes through it.
TEST(FileAccess, ADanglingLinkIsToldAndNeverReplacedBySavesThatWriteThroughIt) {
    TempFolder folder;
    const std::string link = folder.File("petariko.dat");
    fs::create_symlink("sync/chain", link);  // relative, through a second link
    fs::create_directory(folder.File("sync"));
    fs::create_symlink(folder.File("mounted/notes.dat"), folder.File("sync/chain"));

    const FileText read = ReadFileText(link);
    EXPECT_EQ(read.outcome, LoadOutcome::kMissing);
    EXPECT_NE(read.error.find(link), std::string::npos) << read.error;
    EXPECT_NE(read.error.find(folder.File("mounted/notes.dat")), std::string::npos) << read.error;

    EXPECT_FALSE(ReplaceFile(link, "1\r\n", {}));
    EXPECT_TRUE(fs::is_symlink(link));
    fs::create_directory(folder.File("mounted"));
    ASSERT_TRUE(ReplaceFile(link, "1\r\n", {}));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(folder.File("mounted/notes.dat")), "1\r\n");
    EXPECT_EQ(ReadFileText(link).error, "");
}

// A shared folder (a sticky, world-writable one) where another user has planted links to the
// user's own files: neither read, nor appended to, nor replaced through them. The user's own
// links there, and others' links in a private folder, are followed as before.
TEST(FileAccess, AnotherUsersLinkInAFolderOthersMayWriteIsNotFollowed) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making a link owned by another user needs root";
    }
    TempFolder folder;
    const std::string victim = folder.File("profile");
    WriteBytes(victim, "mine\n");
    const std::string shared = folder.File("shared");
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const uid_t other = 65534;  // nobody
    const auto plant = [&](const std::string& at, uid_t owner) {
        fs::create_symlink(victim, at);
        ASSERT_EQ(::lchown(at.c_str(), owner, owner), 0);
    };
    const std::string planted = shared + "/petariko.LOG";
    plant(planted, other);

    const FileText read = ReadFileText(planted);
    EXPECT_NE(read.outcome, LoadOutcome::kRead);
    EXPECT_NE(read.error.find(kForeignLink), std::string::npos) << read.error;
    EXPECT_LT(OpenRegularFile(planted, O_RDWR | O_APPEND), 0);
    EXPECT_EQ(errno, kForeignLinkError);
    const Status replaced = ReplaceFile(planted, "0\r\n", {});
    ASSERT_FALSE(replaced);
    EXPECT_NE(replaced.error().find("に書き込めません"), std::string::npos) << replaced.error();
    EXPECT_TRUE(fs::is_symlink(planted));
    EXPECT_EQ(ReadBytes(victim), "mine\n");

    const std::string own = shared + "/own.dat";
    plant(own, ::geteuid());
    EXPECT_EQ(ReadFileText(own).error, "");
    const std::string inPrivate = folder.File("private.dat");
    plant(inPrivate, other);
    EXPECT_EQ(ReadFileText(inPrivate).error, "");
}

TEST(FileAccess, AStampTellsVersionsOfAFileAndALinkNamesItsTarget) {
    TempFolder folder;
    const std::string real = folder.File("notes.dat");
    const std::string link = folder.File("petariko.dat");
    WriteBytes(real, "0\r\n");
    fs::create_symlink(real, link);
    fs::create_symlink(folder.File("gone"), folder.File("dangling"));

    EXPECT_TRUE(IsRegularFile(link));
    EXPECT_FALSE(IsRegularFile(folder.File("dangling")));
    EXPECT_EQ(ResolvedPath(link), real);
    EXPECT_EQ(ResolvedPath(real), real);
    EXPECT_EQ(ResolvedPath(folder.File("dangling")), folder.File("gone"));  // what a save makes

    const std::optional<FileStamp> first = StampOf(link);
    ASSERT_TRUE(first);
    EXPECT_EQ(StampOf(real), first);
    // The same size written again in place (the clock may not have moved on: the time is set),
    // then a replacement with the same bytes.
    WriteBytes(real, "1\r\n");
    fs::last_write_time(real, fs::last_write_time(real) + std::chrono::seconds(1));
    const std::optional<FileStamp> edited = StampOf(real);
    EXPECT_NE(edited, first);
    ASSERT_TRUE(ReplaceFile(link, "1\r\n"));
    EXPECT_NE(StampOf(real), edited);
}

// A damaged record can name a path of megabytes; the box quotes a readable start of it.
TEST(FileAccess, MessagesQuoteAHugePathCutWithAnEllipsis) {
    const std::string huge(10 << 20, 'p');
    const std::string shown = std::string(kQuotedPathBytes, 'p') + "…";
    EXPECT_EQ(CannotOpenMessage(huge), shown + "をオープンできませんでした");
    EXPECT_EQ(CannotReadMessage(huge, ENOENT).rfind(shown + " を読み込めません (", 0), 0u);
    EXPECT_EQ(CannotWriteMessage(huge, ENOSPC).rfind(shown + " に書き込めません (", 0), 0u);
    EXPECT_EQ(CannotOpenMessage("/home/u/cat.bmp"),
              "/home/u/cat.bmp"
              "をオープンできませんでした");
}

}  // namespace
