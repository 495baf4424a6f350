/*
 * Appends records to a history file, reads them back, and checks bytes, permissions, entries and
 * error texts. The append meets missing, linked, damaged and special files, several processes at
 * once, and system calls made to fail through a hook that stays set until it is cleared. A failed
 * append takes its own record out again unless another writer's record already follows it. The
 * last tests join two histories in memory by counting equal records, within a size bound.
 */
#include "records/history_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_access.h"
#include "support/sample_records.h"
#include "support/temp_folder.h"

namespace {

// The reason an append gives when another copy of the same user's held the lock too long.
constexpr std::string_view kLockedByAnother = "ほかのプログラムがロックしています";

// Records made here differ in their lines alone. The font style is left unset, so a style found
// after reading can only have come from the flags.
NoteRecord Kept(std::vector<std::string> lines) {
    NoteRecord record;
    record.lines = std::move(lines);
    record.left = 30;
    record.top = 40;
    record.width = 240;
    record.height = 120;
    record.color = 0x00C0FFC0;
    record.font.color = 0x000000FF;
    record.font.size = 12;
    record.font.name = "IPAGothic";
    record.flags = nfStuck | nfLocked | nfOnTop | nfItalic | nfUnderline;
    record.picturePath = "/home/user/pictures/cat.bmp";
    return record;
}

// Members are set up in this order, and both paths need folder, so it has to stay first.
// GoogleTest builds a new fixture for each test, so each one has its own TempFolder object.
class HistoryFileTest : public ::testing::Test {
  protected:
    TempFolder folder;
    std::string history = folder.File("petariko.LOG");
    std::string backup = folder.File("petariko.lbk");
};

TEST_F(HistoryFileTest, FirstKeepCreatesAPrivateFileWithJustThatRecord) {
    EXPECT_EQ(ReadHistory(history).outcome, LoadOutcome::kMissing);

    // The backup is switched on, yet there is no earlier file to back up, so the folder holds just
    // the history afterwards.
    ASSERT_TRUE(AppendToHistory(history, Kept({"one"}), true));
    EXPECT_EQ(ReadBytes(history), RecordText(Kept({"one"})));
    EXPECT_EQ(PermissionsOf(history), 0600u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"petariko.LOG"});
}

TEST_F(HistoryFileTest, ALinkWhoseFileIsNotThereYetGetsItWhereItPoints) {
    // A history file kept in a folder that is not always there, through a relative link.
    std::filesystem::create_symlink("synced/petariko.LOG", history);
    const std::string target = folder.File("synced/petariko.LOG");
    // The folder the link points into is missing, so the file cannot be made. The append has to
    // fail and leave the link standing, and not put a plain file in its place.
    const Status whileAway = AppendToHistory(history, Kept({"one"}), false);
    EXPECT_FALSE(whileAway);
    EXPECT_TRUE(std::filesystem::is_symlink(history));

    std::filesystem::create_directory(folder.File("synced"));
    ASSERT_TRUE(AppendToHistory(history, Kept({"one"}), false));
    ASSERT_TRUE(AppendToHistory(history, Kept({"two"}), false));
    EXPECT_TRUE(std::filesystem::is_symlink(history));
    EXPECT_EQ(ReadBytes(target), RecordText(Kept({"one"})) + RecordText(Kept({"two"})));
    EXPECT_EQ(PermissionsOf(target), 0600u);
}

TEST_F(HistoryFileTest, EntriesComeInFileOrderWithoutACap) {
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(AppendToHistory(history, Kept({"note " + std::to_string(i)}), false));
    }
    const HistoryContents contents = ReadHistory(history);
    EXPECT_EQ(contents.outcome, LoadOutcome::kRead);
    EXPECT_TRUE(contents.error.empty());
    ASSERT_EQ(contents.entries.size(), 300u);
    EXPECT_EQ(contents.entries.front().caption, "note 0");
    EXPECT_EQ(contents.entries.back().caption, "note 299");
}

TEST_F(HistoryFileTest, EntryCarriesTheRecordsAttributes) {
    ASSERT_TRUE(AppendToHistory(history, Kept({"abc", "de"}), false));
    // Stored flags beyond the low byte reach the entry whole.
    WriteBytes(history, ReadBytes(history) +
                            "0\r\n   0   0 200  80\r\n       0       0 10\r\n"
                            "System\r\n     503\r\n");
    const HistoryContents contents = ReadHistory(history);
    ASSERT_EQ(contents.entries.size(), 2u);

    const HistoryEntry& entry = contents.entries[0];
    EXPECT_EQ(entry.caption, "abc");
    EXPECT_EQ(entry.text, "abc\r\nde\r\n");
    EXPECT_EQ(entry.width, 240);
    EXPECT_EQ(entry.height, 120);
    EXPECT_EQ(entry.color, 0x00C0FFC0u);
    EXPECT_EQ(entry.font.color, 0x000000FFu);
    EXPECT_EQ(entry.font.size, 12);
    EXPECT_EQ(entry.font.name, "IPAGothic");
    EXPECT_EQ(entry.flags, nfStuck | nfLocked | nfOnTop | nfItalic | nfUnderline);
    EXPECT_EQ(entry.font.style, (FontStyle{false, true, true, false}));
    EXPECT_EQ(entry.picturePath, "/home/user/pictures/cat.bmp");

    // The 503 in the file is 0x1F7; cut to one byte it would come back as 0xF7.
    EXPECT_EQ(contents.entries[1].flags, 0x1F7u);
    EXPECT_EQ(contents.entries[1].text, "");
}

// With just empty lines, or none, the caption falls back to a fixed text, whose wording the last
// check pins.
TEST(HistoryCaption, IsTheFirstTextLineThatIsNotEmpty) {
    struct Case {
        std::vector<std::string> lines;
        const char* caption;
    };
    const Case cases[] = {
        {{"abc", "de"}, "abc"},     {{"", "", "third"}, "third"},
        {{"", "  ", "x"}, "  "},  // blanks count as text
        {{"", ""}, kNoTextCaption}, {{}, kNoTextCaption},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HistoryEntryOf(Kept(c.lines)).caption, c.caption);
    }
    EXPECT_STREQ(kNoTextCaption, "(メモ内容はありません)");
}

TEST_F(HistoryFileTest, BackupHoldsThePreviousFileWhenSwitchedOn) {
    const std::string previous = RecordText(Kept({"old"}));
    WriteBytes(history, previous);
    WriteBytes(backup, "older backup");
    ::chmod(backup.c_str(), 0640);

    ASSERT_TRUE(AppendToHistory(history, Kept({"new"}), true));
    EXPECT_EQ(ReadBytes(backup), previous);
    // The 0640 set above differs from the 0600 that a new history file gets, so this shows that
    // refreshing the backup keeps the mode it had.
    EXPECT_EQ(PermissionsOf(backup), 0640u);
    EXPECT_EQ(ReadBytes(history), previous + RecordText(Kept({"new"})));

    // Switched off: the backup stays as it was.
    ASSERT_TRUE(AppendToHistory(history, Kept({"newer"}), false));
    EXPECT_EQ(ReadBytes(backup), previous);
    EXPECT_EQ(ReadHistory(history).entries.size(), 3u);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"petariko.LOG", "petariko.lbk"}));
}

TEST_F(HistoryFileTest, LastLineWithoutLineEndIsEndedBeforeAppending) {
    const std::string whole = RecordText(Kept({"old"}));
    // Without its line end, or with only the CR of it.
    for (const std::size_t cut : {std::size_t{2}, std::size_t{1}}) {
        SCOPED_TRACE(cut);
        // A cut of 2 drops CR and LF, a cut of 1 just the LF. The append has to add what is
        // missing and no more: a second CR or an empty line would stand between the records and
        // spoil the reading.
        WriteBytes(history, whole.substr(0, whole.size() - cut));
        ASSERT_TRUE(AppendToHistory(history, Kept({"new"}), false));

        EXPECT_EQ(ReadBytes(history), whole + RecordText(Kept({"new"})));
        const HistoryContents contents = ReadHistory(history);
        EXPECT_TRUE(contents.error.empty()) << contents.error;
        ASSERT_EQ(contents.entries.size(), 2u);
        EXPECT_EQ(contents.entries[0].picturePath, "/home/user/pictures/cat.bmp");
        EXPECT_EQ(contents.entries[1].caption, "new");
    }
}

TEST_F(HistoryFileTest, FailedAppendLeavesTheFileAsItWas) {
    const std::string previous = RecordText(Kept({"old"}));
    WriteBytes(history, previous);
    // 40 lines of 200 characters are 8000 bytes, past the limit of 4096, while the old record fits
    // below it.
    const NoteRecord large = Kept(std::vector<std::string>(40, std::string(200, 'x')));
    {
        const FileSizeLimit diskFull(4096);
        const Status status = AppendToHistory(history, large, false);
        ASSERT_FALSE(status);
        EXPECT_EQ(status.error(), history + " に書き込めません (ファイルが大きすぎます)");
    }
    EXPECT_EQ(ReadBytes(history), previous);
    ASSERT_TRUE(AppendToHistory(history, Kept({"next"}), false));
    EXPECT_EQ(ReadHistory(history).entries.size(), 2u);
}

// Two copies of the program keep notes in one history file.
TEST_F(HistoryFileTest, RecordsOfSeveralWritersNeverInterleave) {
    constexpr int kWriters = 4;
    constexpr int kRecordsEach = 40;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child reports through its exit code, since a check that failed in its own copy of
        // the memory would not reach the parent.
        if (pid == 0) {
            // On a loaded machine a writer may find the lock taken for all of its patience; it
            // then tries again, as the user told so would. Any other failure fails the test.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
            bool ok = true;
            for (int i = 0; i < kRecordsEach && ok; ++i) {
                // Letter and length name the record: writer 1 writes 'b' 200 times in its first,
                // 201 times in its second, and 239 times in its last. A piece of another writer's
                // record would break one or the other.
                const std::string line(std::size_t{200} + static_cast<std::size_t>(i),
                                       static_cast<char>('a' + w));
                Status appended = Status::Ok();
                // Only the lock message leads to another try, and only until the deadline. After
                // any other error the loop ends with appended false, and ok then stops this
                // writer.
                do {
                    appended =
                        AppendToHistory(history, Kept({std::to_string(w), line, line}), false);
                } while (!appended &&
                         appended.error().find(kLockedByAnother) != std::string::npos &&
                         std::chrono::steady_clock::now() < deadline);
                ok = static_cast<bool>(appended);
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const HistoryContents contents = ReadHistory(history);
    EXPECT_EQ(contents.error, "");
    EXPECT_EQ(contents.entries.size(), std::size_t{kWriters * kRecordsEach});
    // seen[w] counts the records of writer w met so far, so its next one must have lines of 200 +
    // seen[w] letters. Writers may alternate, but the records of each have to stand in the order
    // it wrote them.
    std::vector<int> seen(kWriters, 0);
    for (const HistoryEntry& entry : contents.entries) {
        const int w = std::stoi(entry.caption);
        const std::string line(std::size_t{200} + static_cast<std::size_t>(seen[w]++),
                               static_cast<char>('a' + w));
        EXPECT_EQ(entry.text, entry.caption + "\r\n" + line + "\r\n" + line + "\r\n");
    }
}

// Another copy appends its record just before or just after this one's append, which then fails.
TEST_F(HistoryFileTest, AFailedAppendNeverTakesAnotherWritersRecord) {
    struct Case {
        bool fileThere;  // else the failed append is the one that makes the file
        SystemCall otherAppendsBefore;
        SystemCall fails;
        std::vector<std::string> captions;
    };
    // In the first case the other record lands ahead of ours, so ours is last and can be cut off:
    // old, other. In the second it lands behind ours, and cutting would take it along, so ours
    // stays although the append reports failure. A new file follows the same rule and may not be
    // removed either, as it no longer holds our record alone.
    for (const Case& c :
         {Case{true, SystemCall::kWrite, SystemCall::kFsync, {"old", "other"}},
          Case{true, SystemCall::kFsync, SystemCall::kFsync, {"old", "mine", "other"}},
          Case{false, SystemCall::kWrite, SystemCall::kWrite, {"other"}},
          Case{false, SystemCall::kFsync, SystemCall::kFsync, {"mine", "other"}}}) {
        SCOPED_TRACE(c.captions.size());
        std::filesystem::remove(history);
        if (c.fileThere) {
            WriteBytes(history, RecordText(Kept({"old"})));
        }
        SetFaultHookForTests([&](SystemCall call) {
            if (call == c.otherAppendsBefore) {
                const std::string other = RecordText(Kept({"other"}));
                // Plain system calls write the other record, so this neither waits for the
                // append's lock nor calls the hook again. Without O_CREAT the file must exist
                // already, so in the new-file cases the append has to have made it by the time the
                // hook runs.
                const int fd = ::open(history.c_str(), O_WRONLY | O_APPEND);
                EXPECT_EQ(::write(fd, other.data(), other.size()),
                          static_cast<ssize_t>(other.size()));
                ::close(fd);
            }
            return call == c.fails ? EIO : 0;
        });
        const Status status = AppendToHistory(history, Kept({"mine"}), false);
        // The hook refers to c, so it has to be cleared before this round ends.
        SetFaultHookForTests({});
        EXPECT_FALSE(status);
        const HistoryContents contents = ReadHistory(history);
        EXPECT_EQ(contents.error, "");
        std::vector<std::string> captions;
        for (const HistoryEntry& entry : contents.entries) {
            captions.push_back(entry.caption);
        }
        EXPECT_EQ(captions, c.captions);
    }
}

TEST_F(HistoryFileTest, AFailedFlushLeavesTheFileAsItWas) {
    // Both ways in: a new file, and an existing one that the record is appended to.
    const std::string previous = RecordText(Kept({"old"}));
    // The round without a file has to come first. The failed append must remove the file it made,
    // which leaves the folder empty.
    for (const bool exists : {false, true}) {
        SCOPED_TRACE(exists);
        if (exists) {
            WriteBytes(history, previous);
        }
        SetFaultHookForTests([](SystemCall call) { return call == SystemCall::kFsync ? EIO : 0; });
        const Status status = AppendToHistory(history, Kept({"new"}), false);
        SetFaultHookForTests({});
        ASSERT_FALSE(status);
        EXPECT_EQ(status.error(), CannotWriteMessage(history, EIO));
        EXPECT_EQ(folder.Names(),
                  exists ? std::vector<std::string>{"petariko.LOG"} : std::vector<std::string>{});
        EXPECT_EQ(ReadBytes(history), exists ? previous : "");
    }
}

TEST_F(HistoryFileTest, NothingIsKeptAfterADamagedRecordWhereItCouldNotBeChosen) {
    const std::string whole = RecordText(Kept({"old"}));
    const std::string damaged[] = {
        whole + "3\r\nabc\r\n",              // cut in its text: the next record would be its text
        whole + "1\r\nabc\r\n  10  20 200",  // cut in its geometry
        whole + "\r\n",                      // a stray empty line
    };
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        WriteBytes(history, bytes);
        // The backup is switched on and must still keep its old bytes: the refusal has to come
        // before the backup is refreshed.
        WriteBytes(backup, "older backup");
        const Status status = AppendToHistory(history, Kept({"new"}), true);
        ASSERT_FALSE(status);
        // The message goes on with details of the damage, so just its start is compared: rfind
        // with position 0 returns 0 when the text begins with the prefix.
        EXPECT_EQ(
            status.error().rfind(history + " に書き込めません (" + kAfterDamagedRecord + ": '", 0),
            0u)
            << status.error();
        EXPECT_EQ(ReadBytes(history), bytes);
        EXPECT_EQ(ReadBytes(backup), "older backup");
    }
}

// A fifo in the history file's place once blocked the program for good.
// Found by fuzzing: a file of just a byte-order mark reads as empty, and the record kept after
// it must read back rather than follow an empty first line.
TEST_F(HistoryFileTest, AFileOfOnlyAByteOrderMarkTakesTheRecordAsItsFirst) {
    WriteBytes(history, "\xEF\xBB\xBF");
    ASSERT_TRUE(AppendToHistory(history, Kept({"new"}), false));
    const HistoryContents contents = ReadHistory(history);
    EXPECT_TRUE(contents.error.empty()) << contents.error;
    ASSERT_EQ(contents.entries.size(), 1u);
    EXPECT_EQ(contents.entries[0].caption, "new");
}

TEST_F(HistoryFileTest, AHistoryFileThatIsNoRegularFileIsRefusedWithoutWaiting) {
    // A blocking open of a fifo waits for a process at the other end, and here there is none, so
    // it would hang the test. Both switch settings are tried because making the backup is another
    // occasion to open the file.
    ASSERT_EQ(::mkfifo(history.c_str(), 0600), 0);
    for (const bool backupSwitch : {false, true}) {
        SCOPED_TRACE(backupSwitch);
        const Status status = AppendToHistory(history, Kept({"new"}), backupSwitch);
        ASSERT_FALSE(status);
        EXPECT_NE(status.error().find(history), std::string::npos) << status.error();
        EXPECT_EQ(std::filesystem::status(history).type(), std::filesystem::file_type::fifo);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"petariko.LOG"});
    }
    EXPECT_EQ(ReadHistory(history).outcome, LoadOutcome::kCannotOpen);
}

TEST_F(HistoryFileTest, ReadingStopsAtAConversionErrorKeepingTheEntriesBefore) {
    ASSERT_TRUE(AppendToHistory(history, Kept({"first"}), false));
    ASSERT_TRUE(AppendToHistory(history, Kept({"second"}), false));
    WriteBytes(history, ReadBytes(history) + "1\r\nthird\r\n  10  20 2x0  80\r\n" +
                            RecordText(Kept({"fourth"})));

    const HistoryContents contents = ReadHistory(history);
    EXPECT_EQ(contents.error, "' 2x0' は整数ではありません (3 件目のメモ、15 行目)");
    // The fourth record is whole but is not returned, as reading does not look for a new start
    // after an error.
    ASSERT_EQ(contents.entries.size(), 2u);
    EXPECT_EQ(contents.entries[0].caption, "first");
    EXPECT_EQ(contents.entries[1].caption, "second");
}

TEST_F(HistoryFileTest, EachRecordIsDecodedAsItsWriterWroteIt) {
    // An old Shift JIS record ("ﾃｽﾄｱ" is valid UTF-8 on its own), a new UTF-8 one, a hand-mixed
    // one whose lines are decided one by one; the file starts with a byte-order mark.
    const std::string sjis = std::string("2\r\n\xC3\xBD\xC4\xB1\r\n\x83\x81\x83\x82\r\n") +
                             "  10  20 200  80\r\n 8454143       0 10\r\nSystem\r\n       0\r\n";
    const std::string mixed = std::string("2\r\n\x83\x81\x83\x82\r\nペタ\r\n") +
                              "  10  20 200  80\r\n 8454143       0 10\r\nSystem\r\n       0\r\n";
    WriteBytes(history, "\xEF\xBB\xBF" + sjis + RecordText(Kept({"ﾃｽﾄｱ", "ペタリコ"})) + mixed);
    const HistoryContents contents = ReadHistory(history);
    ASSERT_EQ(contents.error, "");
    ASSERT_EQ(contents.entries.size(), 3u);
    // The first line alone would pass as UTF-8, but the second begins with 0x83, which cannot
    // start a UTF-8 character. That settles the whole record as Shift JIS.
    EXPECT_EQ(contents.entries[0].text, "ﾃｽﾄｱ\r\nメモ\r\n");
    EXPECT_EQ(contents.entries[1].text, "ﾃｽﾄｱ\r\nペタリコ\r\n");
    EXPECT_EQ(contents.entries[2].text, "メモ\r\nペタ\r\n");
}

// An empty file counts as read, while a file that is not there gives kMissing.
TEST_F(HistoryFileTest, EmptyFileHasNoEntriesAndNoError) {
    WriteBytes(history, "");
    const HistoryContents contents = ReadHistory(history);
    EXPECT_EQ(contents.outcome, LoadOutcome::kRead);
    EXPECT_TRUE(contents.entries.empty());
    EXPECT_TRUE(contents.error.empty());
}

}  // namespace

namespace {

// Equal records are matched one for one, so how often a record occurs decides and its place does
// not. With ours a, b and the copy a, b, a, a, one a and the b are used up and the two other a
// records are appended.
TEST(HistoryUnionOf, AppendsWhatTheCopyHoldsMoreOftenInItsOrder) {
    const NoteRecord a = SampleRecord({"a"}, 0, 0);
    const NoteRecord b = SampleRecord({"b"}, 0, 0);
    const NoteRecord c = SampleRecord({"c"}, 0, 0);
    using Records = std::vector<NoteRecord>;
    const struct {
        const char* what;
        Records ours;
        Records copy;
        Records append;
    } cases[] = {
        {"the same history", {a, b}, {a, b}, {}},
        {"the copy holds less", {a, b, c}, {b}, {}},
        {"records only the copy has", {a}, {c, a, b}, {c, b}},
        {"a record the copy holds more often", {a, b}, {a, b, a, a}, {a, a}},
        {"another order", {a, b}, {b, a, c}, {c}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const HistoryUnion joined = HistoryUnionOf(k.ours, k.copy, 0);
        EXPECT_FALSE(joined.tooLarge);
        EXPECT_EQ(joined.append, k.append);
    }
}

TEST(HistoryUnionOf, NeverTakesTheFilePastTheReadBound) {
    const NoteRecord a = SampleRecord({"a"}, 0, 0);
    const std::size_t one = RecordText(a).size();
    // The file is taken to hold 10 bytes already, so two records fill a bound of 10 + 2 * one
    // exactly and both are allowed.
    EXPECT_EQ(HistoryUnionOf({}, {a, a}, 10, 10 + 2 * one).append.size(), 2u);
    // With one byte less the result is all or nothing: the first record would still fit, but
    // append stays empty.
    const HistoryUnion over = HistoryUnionOf({}, {a, a}, 10, 10 + 2 * one - 1);
    EXPECT_TRUE(over.tooLarge);
    EXPECT_TRUE(over.append.empty());
}

}  // namespace
