/*
 * Exercises reading, saving and rescuing the note data file on a real temporary folder, comparing
 * bytes, folder listings and exact Japanese messages. Reads are checked for the records that
 * survive damage or a size bound; saves are checked for what remains on disk when they succeed,
 * are refused, or fail at a chosen system call. A process-wide fault hook injects those failures
 * and also lets a test act as a second writer in the middle of a save. The last test covers
 * DataText, the piecewise text that the guarded saves take.
 */
#include "records/data_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/sample_records.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace {

// Tests that check partly read files compare record i with kNotes[i], so file texts must use these
// notes in this order. The first has Japanese text, the second a negative position, and both have
// one text line, which the line numbers expected in the damage cases depend on.
const std::vector<NoteRecord> kNotes = {SampleRecord({"一枚目"}, 10, 20),
                                        SampleRecord({"second"}, -150, 20)};

// GoogleTest builds a new fixture for each test, so files do not carry over between tests. The
// folder must stay declared before the two paths, because their initializers call folder.File and
// members are initialized in order of declaration.
class DataFileTest : public ::testing::Test {
  protected:
    TempFolder folder;
    std::string data = folder.File("petariko.dat");
    std::string backup = folder.File("petariko.bak");
};

// A missing file has its own outcome and an empty error, so a caller can start with no notes
// without showing a failure.
TEST_F(DataFileTest, MissingFileIsAFirstStart) {
    const DataFileContents contents = ReadDataFile(data);
    EXPECT_EQ(contents.outcome, LoadOutcome::kMissing);
    EXPECT_TRUE(contents.records.empty());
    EXPECT_TRUE(contents.error.empty());
}

// "ﾃｽﾄｱ" in Shift JIS is also valid UTF-8 ("ýı"); "メモ" and "ＭＳ ゴシック" are not.
constexpr const char* kSjisKatakana = "\xC3\xBD\xC4\xB1";
// The byte 0x83 cannot begin a UTF-8 character, so this text is what rules out UTF-8 for a file
// that contains it.
constexpr const char* kSjisMemo = "\x83\x81\x83\x82";
constexpr const char* kSjisGothic = "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E";

TEST_F(DataFileTest, AByteOrderMarkAtTheStartIsSkipped) {
    // The three bytes stand directly before the count line. Left in place they would become part
    // of the number and the count would not parse.
    WriteBytes(data, "\xEF\xBB\xBF" + DataFileText(kNotes));
    const DataFileContents contents = ReadDataFile(data);
    EXPECT_EQ(contents.error, "");
    EXPECT_EQ(contents.records, kNotes);
}

TEST_F(DataFileTest, AShiftJisFileIsDecodedAsAWhole) {
    // One record with two text lines, followed by its position and size, colours, font name and
    // flags. Judged alone, the first text line would pass as UTF-8 and come out as "ýı"; the
    // second line and the font name are invalid there, so the encoding has to be decided once for
    // all lines.
    const std::string text = std::string("1\r\n2\r\n") + kSjisKatakana + "\r\n" + kSjisMemo +
                             "\r\n  10  20 200  80\r\n 8454143       0 10\r\n" + kSjisGothic +
                             "\r\n       0\r\n";
    WriteBytes(data, text);
    const DataFileContents contents = ReadDataFile(data);
    ASSERT_EQ(contents.error, "");
    ASSERT_EQ(contents.records.size(), 1u);
    EXPECT_EQ(contents.records[0].lines, (std::vector<std::string>{"ﾃｽﾄｱ", "メモ"}));
    EXPECT_EQ(contents.records[0].font.name, "ＭＳ ゴシック");
}

// A backup is asked for, but there is no previous file to keep, so the folder must hold the data
// file alone. The exact listing also shows that no temporary file is left behind.
TEST_F(DataFileTest, FirstSaveMakesAPrivateFileAndNoBackup) {
    ASSERT_TRUE(SaveDataFile(data, kNotes, true));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"petariko.dat"});
    EXPECT_EQ(PermissionsOf(data), 0600u);
    // The layout on disk is a count line and then the records with nothing between them, each line
    // ending in CR LF.
    EXPECT_EQ(ReadBytes(data), "2\r\n" + RecordText(kNotes[0]) + RecordText(kNotes[1]));

    const DataFileContents contents = ReadDataFile(data);
    EXPECT_EQ(contents.outcome, LoadOutcome::kRead);
    EXPECT_FALSE(contents.damaged());
    EXPECT_EQ(contents.records, kNotes);
}

// Mode 0640 differs from the 0600 a new file gets, so the check fails if a save that replaces the
// file forgets to carry the old mode over.
TEST_F(DataFileTest, SaveKeepsThePermissionsOfAnExistingFile) {
    WriteBytes(data, "0\r\n");
    ::chmod(data.c_str(), 0640);
    ASSERT_TRUE(SaveDataFile(data, kNotes, false));
    EXPECT_EQ(PermissionsOf(data), 0640u);
    EXPECT_EQ(ReadDataFile(data).records, kNotes);
}

TEST_F(DataFileTest, BackupHoldsThePreviousFileByteForByte) {
    // Bare LF line ends, Shift JIS text and no final line end: writing the parsed records out
    // again would change all three. Only a backup taken from the file's own bytes can match.
    const std::string previous =
        "1\n\x83\x81\x83\x82\n  10  20 200  80\n 8454143       0 10\nS\n       0";
    WriteBytes(data, previous);
    WriteBytes(backup, "old backup");
    ASSERT_TRUE(SaveDataFile(data, kNotes, true));
    EXPECT_EQ(ReadBytes(backup), previous);
    EXPECT_EQ(ReadDataFile(data).records, kNotes);

    // Switched off: the backup is left as it is.
    ASSERT_TRUE(SaveDataFile(data, {kNotes[0]}, false));
    // The file replaced by this second save held both notes. The backup still holds the text from
    // before the first save, so a save without a backup neither refreshes nor deletes it.
    EXPECT_EQ(ReadBytes(backup), previous);
    EXPECT_EQ(ReadDataFile(data).records.size(), 1u);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"petariko.bak", "petariko.dat"}));
}

// The backup of petariko.dat is petariko.bak, the extension being replaced. For notes.bak that
// rule gives the data file's own name, so clearing the way for a backup must not delete the file
// being saved.
TEST_F(DataFileTest, DataFileNamedLikeItsBackupIsNotRemoved) {
    const std::string named = folder.File("notes.bak");
    WriteBytes(named, "0\r\n");
    ASSERT_TRUE(SaveDataFile(named, kNotes, true));
    EXPECT_EQ(ReadDataFile(named).records, kNotes);
}

// Renaming a new file over the link's own path would replace the link and leave the real file
// stale, so the save has to write to the target. The backup, however, appears beside the link and
// not in the target's folder.
TEST_F(DataFileTest, SymbolicLinkIsFollowedAndKept) {
    std::filesystem::create_directory(folder.File("real"));
    const std::string real = folder.File("real/notes.dat");
    WriteBytes(real, "0\r\n");
    std::filesystem::create_symlink(real, data);
    ASSERT_TRUE(SaveDataFile(data, kNotes, true));
    EXPECT_TRUE(std::filesystem::is_symlink(data));
    EXPECT_EQ(ReadDataFile(real).records, kNotes);
    EXPECT_EQ(ReadBytes(backup), "0\r\n");
}

TEST_F(DataFileTest, FailedSaveNamesTheFileAndLeavesThePreviousOne) {
    const std::string previous = DataFileText({kNotes[0]});
    WriteBytes(data, previous);
    // 200 notes of 200 characters make more than 40000 bytes, well past the 4096 allowed below, so
    // the write fails partway through and not at the start.
    std::vector<NoteRecord> many(200, SampleRecord({std::string(200, 'x')}, 0, 20));
    {
        const FileSizeLimit diskFull(4096);
        const Status status = SaveDataFile(data, many, true);
        ASSERT_FALSE(status);
        EXPECT_EQ(status.error(), data + " に書き込めません (ファイルが大きすぎます)");
    }
    EXPECT_EQ(ReadBytes(data), previous);
    // A backup was requested, yet none is listed: a save that fails while writing leaves neither a
    // backup nor a partial temporary file.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"petariko.dat"});

    // Here the parent folder does not exist. The message must name the path the caller gave, not
    // that of a temporary file.
    const std::string nowhere = folder.File("missing/petariko.dat");
    const Status status = SaveDataFile(nowhere, kNotes, false);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), nowhere + " に書き込めません (ファイルまたはフォルダーがありません)");
}

TEST_F(DataFileTest, FailedSaveNamesTheFileAndTheReason) {
    // A folder that is a link to itself cannot be entered even by root.
    const std::string loop = folder.File("loop");
    // The link's target is its own path, so resolving it ends in ELOOP whatever the user's rights
    // are. The test can therefore run as root too.
    ASSERT_EQ(::symlink(loop.c_str(), loop.c_str()), 0);
    const std::string inside = loop + "/petariko.dat";
    const Status status = SaveDataFile(inside, kNotes, true);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error(), inside + " に書き込めません (シンボリックリンクの段数が多すぎます)");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"loop"});
}

TEST_F(DataFileTest, FileThatCannotBeReadIsToldApartFromAMissingOne) {
    // Linux allows a folder to be opened for reading and fails only when bytes are read from it.
    // kCannotOpen therefore has to cover this case as well as a refused open.
    std::filesystem::create_directory(data);
    DataFileContents contents = ReadDataFile(data);
    EXPECT_EQ(contents.outcome, LoadOutcome::kCannotOpen);
    EXPECT_EQ(contents.error, data + " を読み込めません (フォルダーです)");

    // No read permission, which the superuser would pass: read by a user who has given it up.
    const std::string locked = folder.File("locked.dat");
    WriteBytes(locked, "0\r\n");
    ::chmod(locked.c_str(), 0);
    ::chmod(folder.path().c_str(), 0700);
    const std::string answer = AnswerWithoutPrivileges([&] {
        contents = ReadDataFile(locked);
        // Both results travel back as one string, so a read that unexpectedly succeeds shows up as
        // "not refused" and not as an empty message.
        return contents.outcome == LoadOutcome::kCannotOpen ? contents.error : "not refused";
    });
    EXPECT_EQ(answer, locked + " を読み込めません (アクセスが許可されていません)");
}

TEST_F(DataFileTest, DamagedFileKeepsTheRecordsBeforeTheFailure) {
    // The field records tells how many leading entries of kNotes must survive, and error is the
    // full expected message; an empty error means the file counts as undamaged.
    struct Case {
        const char* what;
        std::string text;
        std::size_t records;
        std::string error;
    };
    const Case cases[] = {
        {"count beyond the records", "3\r\n" + RecordText(kNotes[0]) + RecordText(kNotes[1]), 2,
         "'' は整数ではありません (3 件目のメモ、14 行目)"},
        {"huge count", "2000000000\r\n" + RecordText(kNotes[0]), 1,
         "'' は整数ではありません (2 件目のメモ、8 行目)"},
        {"damaged second record",
         "3\r\n" + RecordText(kNotes[0]) + "1\r\nx\r\n  10  2x 200  80\r\n" + RecordText(kNotes[1]),
         1, "'  2x' は整数ではありません (2 件目のメモ、10 行目)"},
        {"damaged count", "two\r\n" + RecordText(kNotes[0]), 0,
         "'two' は整数ではありません (件数行、1 行目)"},
        {"empty file", "", 0, "'' は整数ではありません (件数行、1 行目)"},
        {"damaged colour line of the first record",
         "1\r\n1\r\nx\r\n  10  20 200  80\r\n 845414x       0 10\r\nSystem\r\n       0\r\n", 0,
         "' 845414x' は整数ではありません (1 件目のメモ、5 行目)"},
        {"damaged flags line after two text lines",
         "1\r\n2\r\nx\r\ny\r\n  10  20 200  80\r\n 8454143       0 10\r\nSystem\r\n     x0\r\n", 0,
         "'     x0' は整数ではありません (1 件目のメモ、8 行目)"},
        {"count of zero", "0\r\n", 0, ""},
        {"blank lines after the last record", "1\r\n" + RecordText(kNotes[0]) + "\r\n\n", 1, ""},
        // Records the count does not cover would be lost by the next save.
        {"records after the counted ones",
         "1\r\n" + RecordText(kNotes[0]) + RecordText(kNotes[1]) + RecordText(kNotes[0]), 1,
         ExtraDataMessage(1)},
        {"count of zero before a record", "0\r\n" + RecordText(kNotes[0]), 0, ExtraDataMessage(0)},
        {"a stray line at the end", "1\r\n" + RecordText(kNotes[0]) + "x", 1, ExtraDataMessage(1)},
    };
    for (const Case& c : cases) {
        WriteBytes(data, c.text);
        const DataFileContents contents = ReadDataFile(data);
        EXPECT_EQ(contents.outcome, LoadOutcome::kRead) << c.what;
        ASSERT_EQ(contents.records.size(), c.records) << c.what;
        for (std::size_t i = 0; i < c.records; ++i) {
            EXPECT_EQ(contents.records[i], kNotes[i]) << c.what;
        }
        EXPECT_EQ(contents.error, c.error) << c.what;
        // The flag damaged() must agree with the message, also for extra data after the counted
        // records, where each counted record was read without trouble.
        EXPECT_EQ(contents.damaged(), !c.error.empty()) << c.what;
    }
}

// The number 1 is taken, so the copy gets 2 and the earlier one is not overwritten. The copy must
// then be independent of the data file: the save that follows replaces the data but leaves the
// copy's bytes alone.
TEST_F(DataFileTest, DamagedFileIsKeptUnderANewNameThatTheNextSaveLeavesAlone) {
    const std::string damaged = "2\r\n" + RecordText(kNotes[0]) + "garbage\r\n";
    WriteBytes(data, damaged);
    WriteBytes(data + ".damaged-1", "earlier");

    const Result<std::string> kept = KeepDamagedFile(data);
    ASSERT_TRUE(kept.ok()) << kept.error();
    EXPECT_EQ(*kept, data + ".damaged-2");
    ASSERT_TRUE(SaveDataFile(data, kNotes, false));
    EXPECT_EQ(ReadBytes(*kept), damaged);
    EXPECT_EQ(ReadBytes(data + ".damaged-1"), "earlier");

    // With no file to keep, the result is an error and not a path to an empty copy.
    const Result<std::string> missing = KeepDamagedFile(folder.File("none.dat"));
    EXPECT_FALSE(missing.ok());
}

// A writer that damages the file again and again: a few copies of distinct contents stay, the
// oldest going first, and a content kept already is not kept twice.
TEST_F(DataFileTest, DamagedCopiesAreFewAndDistinct) {
    // Numbers keep rising even though old copies are deleted, so a new copy does not reuse the
    // name of a removed one. After 40 rounds the five newest, 36 to 40, remain.
    for (int i = 1; i <= 40; ++i) {
        WriteBytes(data, "2\r\ngarbage " + std::to_string(i));
        const Result<std::string> kept = KeepDamagedFile(data);
        ASSERT_TRUE(kept.ok()) << kept.error();
        EXPECT_EQ(*kept, data + ".damaged-" + std::to_string(i));
    }
    std::vector<std::string> expected = {"petariko.dat"};
    for (int i = 36; i <= 40; ++i) {
        expected.push_back("petariko.dat.damaged-" + std::to_string(i));
        EXPECT_EQ(ReadBytes(data + ".damaged-" + std::to_string(i)),
                  "2\r\ngarbage " + std::to_string(i));
    }
    EXPECT_EQ(folder.Names(), expected);

    // These bytes are already held by copy 38, so that path is returned and the folder does not
    // change.
    WriteBytes(data, "2\r\ngarbage 38");
    const Result<std::string> again = KeepDamagedFile(data);
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_EQ(*again, data + ".damaged-38");
    EXPECT_EQ(folder.Names(), expected);
    // Copies of one content made by an older version: the oldest of them stays.
    WriteBytes(data + ".damaged-41", "2\r\ngarbage 37");
    // Copy 41 now repeats the content of 37, and the new content takes the next number, 42. Of the
    // pair the older, 37, stays and 41 goes. That leaves six distinct contents, 36 to 40 and 42,
    // so the oldest, 36, is dropped to get back to five.
    WriteBytes(data, "2\r\nnew");
    ASSERT_TRUE(KeepDamagedFile(data).ok());
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"petariko.dat", "petariko.dat.damaged-37",
                                        "petariko.dat.damaged-38", "petariko.dat.damaged-39",
                                        "petariko.dat.damaged-40", "petariko.dat.damaged-42"}));
}

TEST_F(DataFileTest, TheDamagedCopyIsTheUsersAloneAndTheFileKeepsItsMode) {
    // The three modes are readable by others, private, and read-only even for the owner. The last
    // shows that keeping a copy needs no write permission on the data file.
    for (const auto mode : {std::filesystem::perms(0644), std::filesystem::perms(0600),
                            std::filesystem::perms(0400)}) {
        WriteBytes(data, "2\r\ngarbage");
        std::filesystem::permissions(data, mode);
        const Result<std::string> kept = KeepDamagedFile(data);
        ASSERT_TRUE(kept.ok()) << kept.error();
        EXPECT_EQ(ReadBytes(*kept), "2\r\ngarbage");
        EXPECT_EQ(std::filesystem::status(data).permissions(), mode);
        const auto keptMode = std::filesystem::status(*kept).permissions();
        // The mask 077 selects the group and other bits. The copy may have none of them, even when
        // the data file itself is 0644.
        EXPECT_EQ(keptMode & std::filesystem::perms(077), std::filesystem::perms::none)
            << std::oct << int(mode);
        // The content is the same in each round, so a copy left here would be returned again and
        // its mode would say nothing about the next one. Write permission is put back because the
        // 0400 round would stop an ordinary user from rewriting the file.
        std::filesystem::remove(*kept);
        std::filesystem::permissions(data, std::filesystem::perms(0600));
    }
}

// A full disk at each system call of the safe save, the backup link included.
TEST_F(DataFileTest, AFailingSystemCallLeavesThePreviousFileByteForByte) {
    const std::string previous = DataFileText({kNotes[0]});
    for (const SystemCall failing :
         {SystemCall::kWrite, SystemCall::kFsync, SystemCall::kLink, SystemCall::kRename}) {
        SCOPED_TRACE(static_cast<int>(failing));
        WriteBytes(data, previous);
        // A round may leave a backup behind; without this removal the next round could mistake it
        // for its own.
        std::filesystem::remove(backup);
        // The hook is asked at each system call: a non-zero answer makes that call fail with this
        // errno, while 0 lets it proceed.
        SetFaultHookForTests([&](SystemCall call) { return call == failing ? ENOSPC : 0; });
        const Status status = SaveDataFile(data, kNotes, true);
        // The hook is cleared before the first assertion, because a failing ASSERT leaves the test
        // at once and would leave the hook set for later tests.
        SetFaultHookForTests({});

        ASSERT_FALSE(status);
        EXPECT_NE(status.error().find("ディスクに空きがありません"), std::string::npos)
            << status.error();
        EXPECT_EQ(ReadBytes(data), previous);
        // No temporary stays; a backup made before the rename failed holds the same file.
        std::vector<std::string> names = folder.Names();
        // The listing is in name order, so a backup, if there is one, comes before petariko.dat.
        if (names.front() == "petariko.bak") {
            EXPECT_EQ(ReadBytes(backup), previous);
            names.erase(names.begin());
        }
        EXPECT_EQ(names, std::vector<std::string>{"petariko.dat"});
    }
    // With the hook gone the same save succeeds, and its backup equals the original text, so the
    // four failures changed nothing that a later save depends on.
    ASSERT_TRUE(SaveDataFile(data, kNotes, true));
    EXPECT_EQ(ReadBytes(backup), previous);
}

// Tries the exchange on two throwaway files, since RENAME_EXCHANGE needs both names to exist and
// some file systems do not support it. Both files are removed again so that they do not appear in
// later folder listings.
bool FolderSwapsNames(const TempFolder& folder) {
    WriteBytes(folder.File("a"), "a");
    WriteBytes(folder.File("b"), "b");
    const bool swapped = ::renameat2(AT_FDCWD, folder.File("a").c_str(), AT_FDCWD,
                                     folder.File("b").c_str(), RENAME_EXCHANGE) == 0;
    std::filesystem::remove(folder.File("a"));
    std::filesystem::remove(folder.File("b"));
    return swapped;
}

// Another writer that does not take turns acts in the moment between the save's look and its
// swap: what it wrote is kept beside the data file, never lost; the file the look saw, or one
// with the bytes the program knew, goes.
TEST_F(DataFileTest, AFileWrittenBetweenTheLookAndTheSwapIsKeptAsAnOutsideCopy) {
    if (!FolderSwapsNames(folder)) {
        GTEST_SKIP() << "the file system cannot swap names";
    }
    const std::string known = DataFileText({kNotes[0]});
    const std::string theirs = DataFileText({kNotes[1]});
    const std::string outside = folder.File("petariko.outside-1.dat");
    struct Case {
        const char* name;
        std::function<void(const std::string& data, const std::string& theirs)> act;
        bool kept;
    };
    // The other writer's file is prepared in the same folder, because rename works only within one
    // file system.
    const std::string incoming = folder.File(".incoming");
    // Two cases put foreign bytes at the path, once as a new file and once within the existing
    // one, and both must be kept. In the last case the file is a different one but its bytes are
    // the known ones, so nothing would be lost by dropping it.
    const Case cases[] = {
        {"renamed over",
         [&](const std::string& at, const std::string& bytes) {
             WriteBytes(incoming, bytes);
             ASSERT_EQ(std::rename(incoming.c_str(), at.c_str()), 0);
         },
         true},
        {"written in place",
         [](const std::string& at, const std::string& bytes) { WriteBytes(at, bytes); }, true},
        {"nothing", [](const std::string&, const std::string&) {}, false},
        {"the known bytes renamed over",
         [&](const std::string& at, const std::string&) {
             WriteBytes(incoming, known);
             ASSERT_EQ(std::rename(incoming.c_str(), at.c_str()), 0);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(data, known);
        // The action runs when the save announces its rename, after it has looked at the file.
        // Returning 0 then lets the real call go ahead on the changed folder.
        SetFaultHookForTests([&](SystemCall call) {
            if (call == SystemCall::kRename) {
                c.act(data, theirs);
            }
            return 0;
        });
        const GuardedSave saved = SaveDataFileTextIfAsKnown(
            data, DataText(DataFileText(kNotes)), false, [] { return true; },
            [&](std::string_view bytes) { return bytes == known; });
        SetFaultHookForTests({});
        ASSERT_TRUE(saved.status) << saved.status.error();
        EXPECT_EQ(ReadBytes(data), DataFileText(kNotes));
        // The returned stamp must describe the file just written, not the one it displaced, or the
        // caller would take its own save for an outside change.
        EXPECT_EQ(saved.stamp, StampOf(data));
        if (c.kept) {
            EXPECT_EQ(saved.keptOutside, outside);
            EXPECT_EQ(ReadBytes(outside), theirs);
            EXPECT_EQ(folder.Names(),
                      (std::vector<std::string>{"petariko.dat", "petariko.outside-1.dat"}));
            // Removing the copy frees the number 1, so each round can expect the same outside
            // name.
            std::filesystem::remove(outside);
        } else {
            EXPECT_EQ(saved.keptOutside, "");
            EXPECT_EQ(folder.Names(), std::vector<std::string>{"petariko.dat"});
        }
    }
}

}  // namespace

// A bound where the first two of three notes fit whole and the third is cut, at every byte of
// the third note: never a note made from part of a record.
TEST_F(DataFileTest, AFileOverTheBoundGivesTheNotesWhollyBeforeIt) {
    const std::vector<NoteRecord> three = {kNotes[0], kNotes[1],
                                           SampleRecord({"三枚目", "with a picture"}, 5, 5)};
    // The trailer after the records: a cut through it leaves nothing after the last record that
    // shows it whole, so that record is left out as one cut short would be.
    const std::string text = DataFileText(three, NoteIdentities{std::vector<NoteState>(3), {}});
    WriteBytes(data, text);
    // The counts 1, 2 and 3 are one digit each, so these sizes are also the offsets in the
    // three-note text at which the first and second records end. With ten or more notes that would
    // no longer hold.
    const std::size_t oneNote = DataFileText({kNotes[0]}).size();
    const std::size_t twoNotes = DataFileText({kNotes[0], kNotes[1]}).size();
    // Makes sure a trailer was really written; otherwise the loop would not reach any cut behind
    // the third record.
    ASSERT_GT(text.size(), DataFileText(three).size());
    for (std::size_t bound = oneNote; bound < text.size(); ++bound) {
        SCOPED_TRACE(bound);
        const DataFileContents contents = ReadDataFile(data, bound);
        EXPECT_TRUE(contents.damaged());
        // From oneNote up to twoNotes - 1 only the first note is whole. From twoNotes on it is
        // two, and it stays two even for cuts inside the trailer.
        const std::size_t before = bound < twoNotes ? 1 : 2;
        EXPECT_EQ(contents.records,
                  std::vector<NoteRecord>(kNotes.begin(), kNotes.begin() + before));
        EXPECT_EQ(contents.error, TooLargeDataFileMessage(data, bound, before));
    }
    // The bound is inclusive: a file of exactly that many bytes is read in full.
    EXPECT_EQ(ReadDataFile(data, text.size()).records, three);
}

TEST_F(DataFileTest, ASaveOverTheBoundIsRefusedAndThePreviousFileStays) {
    ASSERT_TRUE(SaveDataFile(data, kNotes, false));
    const std::string before = ReadBytes(data);
    const std::string big = DataFileText({SampleRecord({std::string(3000, 'x')}, 1, 1)});
    // One byte less than the text needs, so the refusal comes from the bound and not from the
    // disk. The save to the exact size further down shows the limit from the other side.
    const Status status = SaveDataFileText(data, big, false, big.size() - 1);
    ASSERT_FALSE(status);
    EXPECT_NE(status.error().find(data), std::string::npos);
    EXPECT_NE(status.error().find("大きすぎます"), std::string::npos);
    EXPECT_EQ(ReadBytes(data), before);
    // At the bound itself it is written, and read back whole.
    ASSERT_TRUE(SaveDataFileText(data, big, false, big.size()));
    EXPECT_EQ(ReadDataFile(data, big.size()).error, "");
}

// The store's saves: a text of 257 MB made of one shared piece of 1 MB takes no memory of its
// own, and the guarded save refuses it as the plain one does.
TEST_F(DataFileTest, AGuardedSaveOverTheBoundIsRefusedToo) {
    ASSERT_TRUE(SaveDataFile(data, kNotes, false));
    const std::string before = ReadBytes(data);
    DataText big;
    const auto megabyte = std::make_shared<const std::string>(std::size_t{1} << 20, 'x');
    // The shift turns the bound into whole megabytes, and the <= adds one piece more, so the text
    // passes the bound by a megabyte. The guarded save is given no bound of its own here, so the
    // text has to exceed kMaxFileBytes itself.
    for (std::size_t i = 0; i <= kMaxFileBytes >> 20; ++i) {
        big.Append(megabyte);
    }
    const GuardedSave saved = SaveDataFileTextIfAsKnown(data, big, false, [] { return true; });
    ASSERT_FALSE(saved.status);
    EXPECT_NE(saved.status.error().find("大きすぎます"), std::string::npos);
    EXPECT_EQ(ReadBytes(data), before);
}

TEST(DataText, IsEqualByItsBytesWhereverItsPiecesBegin) {
    const auto shared = std::make_shared<const std::string>("shared");
    const auto text = [](std::initializer_list<const char*> pieces) {
        DataText made;
        for (const char* piece : pieces) {
            made.Append(std::string(piece));
        }
        return made;
    };
    // Both texts hold the very same piece object at offset 2, but after differently split
    // beginnings: "ab" in one, "a" and "b" in the other.
    DataText withShared = text({"ab"});
    withShared.Append(shared);
    DataText sameShared = text({"a", "b"});
    sameShared.Append(shared);
    struct Case {
        DataText a;
        DataText b;
        bool equal;
    };
    // Equality must not depend on where pieces end or on empty pieces. The unequal cases differ in
    // the last byte, at a piece border ("abc" against "ab" and "x"), and in length alone, where
    // one text is the beginning of the other.
    const Case cases[] = {
        {text({"abc", "def"}), text({"abcdef"}), true},
        {text({"a", "", "bcd", "ef"}), text({"abc", "de", "f"}), true},
        {withShared, sameShared, true},
        {withShared, text({"ab", "shared"}), true},
        {text({"abc", "def"}), text({"abc", "deg"}), false},
        {text({"abc", "def"}), text({"ab", "xdef"}), false},
        {text({"abc"}), text({"abc", "d"}), false},
        {DataText{}, text({""}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.Joined() + " / " + c.b.Joined());
        // The comparison is made in both directions, as the two sides are split differently, and
        // the joined strings confirm that the expected value in the table is itself right.
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
        EXPECT_EQ(c.a.Joined() == c.b.Joined(), c.equal);
    }
    EXPECT_EQ(DataFileTextPieces(kNotes).Joined(), DataFileText(kNotes));
}
