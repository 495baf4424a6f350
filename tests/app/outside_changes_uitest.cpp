#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/note_store.h"
#include "app/outside_changes.h"
#include "records/file_copies.h"
#include "support/held_save.h"
#include "support/modal.h"
#include "support/note_fixture.h"
#include "support/notices.h"
#include "support/other_machine.h"
#include "support/sample_records.h"

namespace {

// Within what the user is promised, with room for a loaded machine.
constexpr int kArrivesMs = 2500;
constexpr int kPastTheDebounceMs = NoteStore::kAutosaveDelayMs + 1500;

const NoteRecord kOne = SampleRecord({"one"}, 10, 20);
const NoteRecord kTwo = SampleRecord({"two"}, 400, 20);
const NoteRecord kThree = SampleRecord({"three"}, 10, 300);

NoteRecord Typed(NoteRecord record, const std::string& more) {
    record.lines.back() += more;
    return record;
}

std::vector<std::string> Lines(const TfrmPostit* note) {
    std::vector<std::string> lines;
    for (const QString& line : note->TextLinePlaces().ToList()) {
        lines.push_back(line.toStdString());
    }
    return lines;
}

class OutsideFixture : public NoteFixture {
  protected:
    // What a sync service does when a copy arrives: a new file renamed over the old one.
    void PutInPlace(const std::string& bytes) const {
        // Written in the data file's own folder, since rename works only within one file system.
        // The path then leads to a different file, so a watch tied to the old one would miss later
        // arrivals.
        const std::string incoming = folder.File(".incoming");
        WriteBytes(incoming, bytes);
        ASSERT_EQ(std::rename(incoming.c_str(), dataPath.c_str()), 0);
    }
    void PutInPlace(const std::vector<NoteRecord>& records) const {
        PutInPlace(DataFileText(records));
    }

    const TfrmPostit* NoteWithText(const std::string& text) const {
        for (const TfrmPostit* note : Notes()) {
            if (Lines(note) == std::vector<std::string>{text}) {
                return note;
            }
        }
        return nullptr;
    }
    // The editor of the note showing text, with the keyboard and the caret at the end; null where
    // it does not get the keyboard.
    QPlainTextEdit* TypingIn(const std::string& text) const {
        TfrmPostit* note = const_cast<TfrmPostit*>(NoteWithText(text));
        if (note == nullptr) {
            return nullptr;
        }
        QPlainTextEdit* editor = EditorOf(note);
        note->activateWindow();
        editor->setFocus();
        editor->moveCursor(QTextCursor::End);
        return WaitUntil([&] { return editor->hasFocus(); }) ? editor : nullptr;
    }
    bool Shows(const std::vector<std::string>& texts) const {
        if (Notes().size() != static_cast<qsizetype>(texts.size())) {
            return false;
        }
        for (const std::string& text : texts) {
            if (NoteWithText(text) == nullptr) {
                return false;
            }
        }
        return true;
    }
    // The first lines of the notes in the data file, sorted; none while it does not read cleanly.
    std::vector<std::string> SavedTexts() const {
        std::vector<std::string> texts;
        const DataFileContents contents = ReadDataFile(dataPath);
        if (contents.outcome != LoadOutcome::kRead || contents.damaged()) {
            return {"(unreadable)"};
        }
        for (const NoteRecord& record : contents.records) {
            texts.push_back(record.lines.empty() ? "" : record.lines.front());
        }
        std::sort(texts.begin(), texts.end());
        return texts;
    }
};

TEST_F(OutsideFixture, NotesPutInPlaceByRenameArriveAgainAndAgainAndAtRestNothingIsWritten) {
    WriteData({kOne, kTwo});
    StartAndLoad();
    ASSERT_TRUE(Shows({"one", "two"}));

    OtherMachine b({kOne, kTwo});
    PutInPlace(b.File({kOne, Typed(kTwo, " from B"), kThree}));
    EXPECT_TRUE(WaitUntil([&] { return Shows({"one", "two from B", "three"}); }, kArrivesMs));
    // The watch follows the new file: a second arrival is seen too.
    PutInPlace(b.File({kOne, Typed(kTwo, " from B"), kThree, SampleRecord({"four"}, 600, 300)}));
    EXPECT_TRUE(WaitUntil(
        [&] {
            return Shows({"one", "two from B", "three", "four"});
        },
        kArrivesMs));

    // The notes are what the file holds: nothing is written back.
    const std::optional<FileStamp> stamp = StampOf(dataPath);
    QTest::qWait(kPastTheDebounceMs);
    EXPECT_EQ(StampOf(dataPath), stamp);
    EXPECT_TRUE(dialogs.requests().empty());
}

TEST_F(OutsideFixture, ASaveNeverDropsAChangeThatHadReachedTheFile) {
    WriteData({kOne, kTwo});
    StartAndLoad();
    TfrmPostit* one = const_cast<TfrmPostit*>(NoteWithText("one"));
    ASSERT_NE(one, nullptr);
    EditorOf(one)->moveCursor(QTextCursor::End);
    EditorOf(one)->insertPlainText(" alpha");
    // The other copy's typing lands just before this copy saves, before any watch could tell.
    PutInPlace(OtherMachine({kOne, kTwo}).File({kOne, Typed(kTwo, " beta")}));
    ASSERT_TRUE(info->Store().Save());
    EXPECT_EQ(SavedTexts(), (std::vector<std::string>{"one alpha", "two beta"}));
    EXPECT_TRUE(Shows({"one alpha", "two beta"}));
}

// Others' file arrives while this copy's autosave is under way: the save finds the file changed
// just before its rename, merges it in on the window's thread and writes both.
TEST_F(OutsideFixture, OthersChangeFoundByASaveUnderWayIsMergedNotOverwritten) {
    WriteData({kOne, kTwo});
    StartAndLoad();
    TfrmPostit* one = const_cast<TfrmPostit*>(NoteWithText("one"));
    ASSERT_NE(one, nullptr);
    HeldSave held(SystemCall::kFsync);
    EditorOf(one)->moveCursor(QTextCursor::End);
    EditorOf(one)->insertPlainText(" alpha");
    ASSERT_TRUE(WaitUntil([&] { return held.reached(); }, kArrivesMs));
    PutInPlace(OtherMachine({kOne, kTwo}).File({kOne, Typed(kTwo, " beta"), kThree}));
    held.Release();
    EXPECT_TRUE(WaitUntil(
        [&] {
            return SavedTexts() == std::vector<std::string>{"one alpha", "three", "two beta"};
        },
        kArrivesMs));
    EXPECT_TRUE(WaitUntil([&] { return Shows({"one alpha", "two beta", "three"}); }, kArrivesMs));
    // What this copy wrote is known as its own: nothing more is written.
    ASSERT_TRUE(WaitUntil([&] { return !info->Store().saving(); }, kArrivesMs));
    const std::optional<FileStamp> stamp = StampOf(dataPath);
    QTest::qWait(kPastTheDebounceMs);
    EXPECT_EQ(StampOf(dataPath), stamp);
}

// Another writer that does not take turns puts its file in place in the moment between the
// autosave's look and its swap: the file swapped out is kept and merged, its notes come on the
// screen and into the file, and nothing is lost.
TEST_F(OutsideFixture, AFilePutInPlaceBetweenTheLookAndTheSwapIsMergedNotLost) {
    WriteData({kOne, kTwo});
    StartAndLoad();
    TfrmPostit* one = const_cast<TfrmPostit*>(NoteWithText("one"));
    ASSERT_NE(one, nullptr);
    const std::string theirs =
        OtherMachine({kOne, kTwo}).File({kOne, Typed(kTwo, " beta"), kThree});
    std::atomic<bool> written = false;
    SetFaultHookForTests([&](SystemCall call) {
        if (call == SystemCall::kRename && !written.exchange(true)) {
            PutInPlace(theirs);
        }
        return 0;
    });
    EditorOf(one)->moveCursor(QTextCursor::End);
    EditorOf(one)->insertPlainText(" alpha");
    const bool merged = WaitUntil(
        [&] {
            return SavedTexts() == std::vector<std::string>{"one alpha", "three", "two beta"};
        },
        kArrivesMs + kPastTheDebounceMs);
    SetFaultHookForTests({});
    ASSERT_TRUE(written);
    EXPECT_TRUE(merged) << ::testing::PrintToString(SavedTexts());
    EXPECT_TRUE(Shows({"one alpha", "two beta", "three"}));
    const std::string outside = folder.File("petariko.outside-1.dat");
    EXPECT_TRUE(WaitUntil([&] { return IsRegularFile(outside + ".merged"); }, kArrivesMs));
    EXPECT_EQ(ReadBytes(outside + ".merged"), theirs);
    EXPECT_TRUE(dialogs.requests().empty());
}

TEST_F(OutsideFixture, AChangeOfBothSidesToOneNoteKeepsBothVersions) {
    WriteData({kOne, kTwo});
    StartAndLoad();
    TfrmPostit* two = const_cast<TfrmPostit*>(NoteWithText("two"));
    EditorOf(two)->moveCursor(QTextCursor::End);
    EditorOf(two)->insertPlainText(" mine");
    PutInPlace(OtherMachine({kOne, kTwo}).File({kOne, Typed(kTwo, " theirs")}));
    ASSERT_TRUE(WaitUntil([&] { return Notes().size() == 3; }, kArrivesMs));
    const TfrmPostit* theirs = NoteWithText("two theirs");
    const TfrmPostit* mine = NoteWithText("two mine");
    ASSERT_NE(theirs, nullptr);
    ASSERT_NE(mine, nullptr);
    // The higher version keeps the place, alike on every machine; the other sits beside it.
    const QPoint apart = theirs->pos() - mine->pos();
    EXPECT_TRUE(apart == QPoint(10, 10) || apart == QPoint(-10, -10)) << apart.x();
    EXPECT_TRUE(WaitUntil(
        [&] {
            return SavedTexts() == std::vector<std::string>{"one", "two mine", "two theirs"};
        },
        kArrivesMs + kPastTheDebounceMs));
}

TEST_F(OutsideFixture, TheNoteBeingEditedKeepsCaretSelectionUndoAndText) {
    WriteData({kOne, kTwo});
    StartAndLoad();
    QPlainTextEdit* editor = TypingIn("one");
    ASSERT_NE(editor, nullptr);
    TfrmPostit* one = const_cast<TfrmPostit*>(NoteWithText("one"));
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);

    // Others move this note and type into the other one: the move is taken, the editing stays.
    NoteRecord moved = kOne;
    moved.left = 50;
    OtherMachine b({kOne, kTwo});
    PutInPlace(b.File({moved, Typed(kTwo, " theirs")}));
    ASSERT_TRUE(WaitUntil([&] { return NoteWithText("two theirs") != nullptr; }, kArrivesMs));
    EXPECT_EQ(one->x(), 50);
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(editor->textCursor().anchor(), 0);
    EXPECT_EQ(editor->textCursor().position(), 2);

    // The user types; others type into this very note before it is saved: the user keeps their
    // text, caret and undo, and the other version appears beside (whichever of the two keeps
    // the place is decided alike on every machine).
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, "!");
    PutInPlace(b.File({Typed(moved, " theirs"), Typed(kTwo, " theirs")}));
    ASSERT_TRUE(WaitUntil([&] { return Notes().size() == 3; }, kArrivesMs));
    EXPECT_EQ(Lines(one), std::vector<std::string>{"one!"});
    EXPECT_EQ(editor->textCursor().position(), 4);
    EXPECT_TRUE(editor->document()->isUndoAvailable());
    ASSERT_NE(NoteWithText("one theirs"), nullptr);
    const QPoint apart = NoteWithText("one theirs")->pos() - one->pos();
    EXPECT_TRUE(apart == QPoint(10, 10) || apart == QPoint(-10, -10))
        << apart.x() << "," << apart.y();
    // What is saved reads back as the program wrote it: a record changed outside would give
    // every reader a version of its own.
    ASSERT_TRUE(
        WaitUntil([&] { return SavedTexts().size() == 3; }, kArrivesMs + kPastTheDebounceMs));
    const DataFileContents saved = ReadDataFile(dataPath);
    EXPECT_EQ(saved.trailer, TrailerState::kFits);
    EXPECT_TRUE(saved.changedOutside.empty()) << ReadBytes(dataPath);
}

TEST_F(OutsideFixture, ATextMadeFromTheOneBeingTypedInArrivesAroundTheCaret) {
    WriteData({kOne, kTwo});
    StartAndLoad();
    QPlainTextEdit* editor = TypingIn("one");
    ASSERT_NE(editor, nullptr);
    TfrmPostit* one = const_cast<TfrmPostit*>(NoteWithText("one"));
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(1);
    editor->setTextCursor(cursor);

    // Nothing typed here since the note was saved: the other machine's newer text is taken.
    OtherMachine b({kOne, kTwo});
    PutInPlace(b.File({Typed(kOne, " theirs"), kTwo}));
    ASSERT_TRUE(WaitUntil([&] { return Lines(one) == std::vector<std::string>{"one theirs"}; },
                          kArrivesMs));
    EXPECT_EQ(Notes().size(), 2u);
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(editor->textCursor().position(), 1);
}

TEST_F(OutsideFixture, DamagedFilesPutInPlaceAreKeptAsideToldOnceAndTheNotesWrittenAgain) {
    WriteData({kOne});
    StartAndLoad();
    PutInPlace(std::string("3\r\n1\r\ncut sh"));
    const std::string kept = dataPath + ".damaged-1";
    ASSERT_TRUE(WaitUntil([&] { return IsRegularFile(kept); },
                          kArrivesMs + OutsideChanges::kDamagedSettleMs));
    struct stat st {};
    ASSERT_EQ(::stat(kept.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadBytes(kept), "3\r\n1\r\ncut sh");
    EXPECT_TRUE(WaitUntil([&] { return SavedTexts() == std::vector<std::string>{"one"}; },
                          kArrivesMs + kPastTheDebounceMs));
    const std::vector<QString> notices = TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].contains(QString::fromStdString(kept)));
    QTest::qWait(kPastTheDebounceMs);
    EXPECT_TRUE(ShownNotices().empty());
    EXPECT_TRUE(dialogs.requests().empty());
    EXPECT_TRUE(Shows({"one"}));

    // The writer damages the file again: kept too, but no news.
    PutInPlace(std::string("2\r\n1\r\nalso cut"));
    EXPECT_TRUE(WaitUntil([&] { return IsRegularFile(dataPath + ".damaged-2"); },
                          kArrivesMs + OutsideChanges::kDamagedSettleMs));
    EXPECT_TRUE(WaitUntil([&] { return SavedTexts() == std::vector<std::string>{"one"}; },
                          kArrivesMs + kPastTheDebounceMs));
    EXPECT_TRUE(ShownNotices().empty());

    // After a file that reads cleanly, a damaged one is news again.
    PutInPlace(OtherMachine({kOne}).File({kOne, kTwo}));
    ASSERT_TRUE(WaitUntil([&] { return Shows({"one", "two"}); }, kArrivesMs));
    PutInPlace(std::string("2\r\n1\r\ncut again"));
    EXPECT_TRUE(WaitUntil(
        [&] {
            return ShownNotices().size() == 1u &&
                   ShownNotices()[0]->Text().contains(
                       QString::fromStdString(dataPath + ".damaged-3"));
        },
        kArrivesMs + OutsideChanges::kDamagedSettleMs));
}

TEST_F(OutsideFixture, AConflictCopyIsMergedThenRenamedAsideWithOneNotice) {
    WriteData({kOne, kTwo});
    StartAndLoad();
    const std::string copy = folder.File("petariko.sync-conflict-20261220-101010-ABCDEFG.dat");
    WriteBytes(copy, DataFileText({kOne, Typed(kTwo, " elsewhere"), kThree}));
    ASSERT_TRUE(WaitUntil([&] { return IsRegularFile(copy + ".merged"); }, kArrivesMs));
    EXPECT_FALSE(IsRegularFile(copy));
    EXPECT_TRUE(Shows({"one", "two", "two elsewhere", "three"}));
    EXPECT_TRUE(WaitUntil(
        [&] {
            return SavedTexts() == std::vector<std::string>{"one", "three", "two", "two elsewhere"};
        },
        kArrivesMs + kPastTheDebounceMs));
    EXPECT_TRUE(dialogs.requests().empty());
    const std::vector<QString> notices = TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].startsWith(QStringLiteral("同期サービスが残した競合コピー")));
    EXPECT_TRUE(notices[0].contains(QString::fromStdString(copy + ".merged")));
}

// The other machine moved a note that this one shows pulled onto its screen, where the move
// changes nothing on the screen: the file still gets the new place, not the one it held.
TEST_F(OutsideFixture, APlaceTakenFromAConflictCopyIsWrittenEvenWhereTheScreenShowsNoMove) {
    const NoteRecord far = SampleRecord({"far left"}, -300, 20);
    WriteData({far, kTwo});
    StartAndLoad();
    NoteRecord moved = far;
    moved.left = -200;
    const std::string copy = folder.File("petariko.sync-conflict-20261220-101010-ABCDEFG.dat");
    WriteBytes(copy, OtherMachine({far, kTwo}).File({moved, kTwo}));
    ASSERT_TRUE(WaitUntil([&] { return IsRegularFile(copy + ".merged"); },
                          kArrivesMs + kPastTheDebounceMs));
    const DataFileContents saved = ReadDataFile(dataPath);
    ASSERT_EQ(saved.records.size(), 2u);
    EXPECT_EQ(saved.records[0].left, -200);
}

TEST_F(OutsideFixture, AConflictCopyOfTheHistoryIsUnitedWithItThenRemoved) {
    WriteData({kOne});
    std::string ours;
    AppendNoteRecord(ours, kTwo);
    WriteBytes(folder.File("petariko.LOG"), ours);
    StartAndLoad();
    std::string theirs = ours;
    AppendNoteRecord(theirs, kThree);
    const std::string copy = folder.File("petariko.sync-conflict-20261220-101010-ABCDEFG.LOG");
    WriteBytes(copy, theirs);
    ASSERT_TRUE(WaitUntil([&] { return !IsRegularFile(copy); }, kArrivesMs));
    EXPECT_EQ(ReadBytes(folder.File("petariko.LOG")), theirs);
    EXPECT_TRUE(Shows({"one"}));
    EXPECT_TRUE(dialogs.requests().empty());
}

// A merge nobody asked for must not take the keyboard from the note being typed in. The copy
// holds only a note already shown and not typed in, so the notice is the one window that appears.
TEST_F(OutsideFixture, AConflictCopyArrivingWhileTypingLeavesTheKeyboardInTheNote) {
    WriteData({kOne, kTwo});
    StartAndLoad();
    QPlainTextEdit* editor = TypingIn("one");
    ASSERT_NE(editor, nullptr);
    QString typed = editor->toPlainText();

    const std::string copy = folder.File("petariko.sync-conflict-20261221-090000-ABCDEFG.dat");
    WriteBytes(copy, DataFileText({kTwo}));
    for (int i = 0; i < 100 && !IsRegularFile(copy + ".merged"); ++i) {
        QTest::keyClick(editor, Qt::Key_X);
        typed += 'x';
        WaitUntil([&] { return IsRegularFile(copy + ".merged"); }, 50);
    }
    ASSERT_TRUE(IsRegularFile(copy + ".merged"));
    QTest::keyClicks(editor, "ok");
    typed += "ok";

    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(editor->toPlainText(), typed);
    EXPECT_EQ(Notes().size(), 2);
    EXPECT_EQ(ShownNotices().size(), 1u);
    EXPECT_TRUE(dialogs.requests().empty());
}

}  // namespace

namespace {

// Only the notes count: a focus change or a save of the same notes writes nothing, however
// the file's bytes would come out.
TEST_F(OutsideFixture, AFocusChangeAloneWritesNothing) {
    WriteData({kOne, kTwo});
    StartAndLoad();
    ASSERT_TRUE(info->Store().Save());
    const std::optional<FileStamp> stamp = StampOf(dataPath);
    Notes().back()->activateWindow();
    Notes().back()->raise();
    QTest::qWait(kPastTheDebounceMs);
    EXPECT_EQ(StampOf(dataPath), stamp);
}

TEST_F(OutsideFixture, ADataFileDeletedWhileRunningIsWrittenAgainWithTheNotesOnTheScreen) {
    WriteData({kOne, kTwo});
    StartAndLoad();
    ASSERT_EQ(std::remove(dataPath.c_str()), 0);
    EXPECT_TRUE(WaitUntil(
        [&] {
            return SavedTexts() == std::vector<std::string>{"one", "two"};
        },
        kArrivesMs + kPastTheDebounceMs));
}

// The other side peels every note: one window stays, and the file is written with it.
TEST_F(OutsideFixture, AFileEmptiedElsewhereLeavesANoteWindow) {
    WriteData({kOne});
    StartAndLoad();
    PutInPlace(std::string("0\r\n"));
    QTest::qWait(kArrivesMs);
    EXPECT_EQ(Notes().size(), 1);
}

// A writer that stops inside the trailer and finishes a moment later: nothing is merged from
// the cut, nothing kept aside as damaged.
TEST_F(OutsideFixture, AFileCutInsideItsTrailerIsWaitedFor) {
    WriteData({kOne, kTwo});
    StartAndLoad();
    OtherMachine b({kOne, kTwo});
    const std::string whole = b.File({kOne, Typed(kTwo, " later")});
    PutInPlace(whole.substr(0, whole.find("end ")));
    QTest::qWait(OutsideChanges::kDamagedSettleMs / 2);
    WriteBytes(dataPath, whole);
    EXPECT_TRUE(WaitUntil(
        [&] {
            return Shows({"one", "two later"});
        },
        kArrivesMs + OutsideChanges::kDamagedSettleMs));
    QTest::qWait(OutsideChanges::kDamagedSettleMs + 500);
    EXPECT_FALSE(IsRegularFile(dataPath + ".damaged-1"));
    EXPECT_TRUE(Shows({"one", "two later"}));
}

// One change of another machine carried by several conflict copies is one change: no note
// doubled; a copy that does not read whole is left alone; the copies are put aside once the
// data file holds what they held.
TEST_F(OutsideFixture, ConflictCopiesOfOneChangeGiveOneNoteAndADamagedCopyIsLeftAlone) {
    WriteData({kOne, kTwo});
    StartAndLoad();
    OtherMachine b({kOne, kTwo});
    const std::string copyText = b.File({kOne, Typed(kTwo, " elsewhere")});
    const std::string first = folder.File("petariko.sync-conflict-20261220-101010-ABCDEFG.dat");
    const std::string second = folder.File("petariko.sync-conflict-20261220-101012-ABCDEFG.dat");
    const std::string cut = folder.File("petariko.sync-conflict-20261220-101014-ABCDEFG.dat");
    WriteBytes(first, copyText);
    WriteBytes(second, copyText);
    WriteBytes(cut, "3\r\n1\r\ncut");
    ASSERT_TRUE(WaitUntil([&] { return !IsRegularFile(first) && !IsRegularFile(second); },
                          kArrivesMs + kPastTheDebounceMs));
    EXPECT_TRUE(Shows({"one", "two elsewhere"}));
    EXPECT_EQ(SavedTexts(), (std::vector<std::string>{"one", "two elsewhere"}));
    EXPECT_TRUE(IsRegularFile(cut));
    EXPECT_FALSE(IsRegularFile(cut + ".merged"));
    // The same content is kept aside once.
    EXPECT_NE(IsRegularFile(first + ".merged"), IsRegularFile(second + ".merged"));
    EXPECT_TRUE(dialogs.requests().empty());
}

}  // namespace

namespace {

// Writers that do what no sync service should, while the program runs.

std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& start) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(start)) {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

// A data file over the read bound put in place is kept aside as damaged and told once; the
// notes on the screen are written again, never merged from its first part.
TEST_F(OutsideFixture, AFileOverTheReadBoundPutInPlaceIsKeptAsideNotTakenIn) {
    WriteData({kOne});
    StartAndLoad();
    const std::string incoming = folder.File(".incoming");
    WriteBytes(incoming, OtherMachine({kOne}).File({kOne, kTwo}));
    ASSERT_EQ(::truncate(incoming.c_str(), off_t(kMaxFileBytes + (4 << 20))), 0);
    ASSERT_EQ(std::rename(incoming.c_str(), dataPath.c_str()), 0);
    const std::string kept = dataPath + ".damaged-1";
    ASSERT_TRUE(WaitUntil([&] { return IsRegularFile(kept); },
                          kArrivesMs + OutsideChanges::kDamagedSettleMs));
    EXPECT_GT(std::filesystem::file_size(kept), kMaxFileBytes);
    EXPECT_TRUE(WaitUntil([&] { return SavedTexts() == std::vector<std::string>{"one"}; },
                          kArrivesMs + kPastTheDebounceMs));
    EXPECT_TRUE(Shows({"one"}));
    EXPECT_EQ(TakeNotices().size(), 1u);
    EXPECT_TRUE(dialogs.requests().empty());
}

// A copy whose name cannot take ".merged" is merged once, not at every save.
TEST_F(OutsideFixture, AConflictCopyThatCannotBePutAsideIsMergedOnce) {
    WriteData({kOne, kTwo});
    StartAndLoad();
    std::string name = "petariko.sync-conflict-20261220-101010-";
    name += std::string(255 - name.size() - 4, 'A') + ".dat";
    ASSERT_EQ(name.size(), 255u);
    const std::string copy = folder.File(name);
    WriteBytes(copy, OtherMachine({kOne, kTwo}).File({kOne, kTwo, kThree}));
    ASSERT_TRUE(
        WaitUntil([&] { return SavedTexts().size() == 3; }, kArrivesMs + kPastTheDebounceMs));
    // Two saves more: the copy is not merged again, and no further notice comes.
    QPlainTextEdit* editor = EditorOf(const_cast<TfrmPostit*>(NoteWithText("one")));
    editor->moveCursor(QTextCursor::End);
    for (const char* key : {"a", "b"}) {
        QTest::keyClicks(editor, key);
        ASSERT_TRUE(WaitUntil(
            [&] {
                return ReadBytes(dataPath).find(editor->toPlainText().toStdString()) !=
                       std::string::npos;
            },
            kArrivesMs + kPastTheDebounceMs));
    }
    EXPECT_EQ(Notes().size(), 3);
    EXPECT_LE(TakeNotices().size(), 1u);
    EXPECT_TRUE(dialogs.requests().empty());
}

// Two thousand copies of one change: one note more, taken a few at a time while the window
// answers, no more than a few kept aside, at most one notice.
TEST_F(OutsideFixture, ThousandsOfConflictCopiesGiveOneNoteAndAFewKeptAside) {
    WriteData({kOne, kTwo});
    StartAndLoad();
    const std::string copyText = OtherMachine({kOne, kTwo}).File({kOne, kTwo, kThree});
    for (int i = 0; i < 2000; ++i) {
        WriteBytes(
            folder.File("petariko.sync-conflict-20261220-101010-A" + std::to_string(i) + ".dat"),
            copyText);
    }
    ASSERT_TRUE(WaitUntil(
        [&] {
            return FilesStartingWith(folder.path(), "petariko.sync-conflict").size() <=
                   kMaxKeptCopies;
        },
        30'000));
    EXPECT_TRUE(Shows({"one", "two", "three"}));
    EXPECT_EQ(SavedTexts(), (std::vector<std::string>{"one", "three", "two"}));
    EXPECT_LE(TakeNotices().size(), 1u);
    EXPECT_TRUE(dialogs.requests().empty());
}

// Another program swaps the file every 10 ms (a valid one, garbage, one cut short, an empty
// one) while the user types: every key stays in the note, no box, a few damaged copies at most.
TEST_F(OutsideFixture, AWriterSwappingFilesWhileTheUserTypesTakesNoKey) {
    WriteData({kOne, kTwo});
    StartAndLoad();
    QPlainTextEdit* editor = TypingIn("one");
    ASSERT_NE(editor, nullptr);

    OtherMachine b({kOne, kTwo});
    const std::string valid = b.File({kOne, Typed(kTwo, " B")});
    const std::vector<std::string> files = {valid, "garbage\r\n\x01\x02", valid.substr(0, 20), ""};
    std::atomic<bool> stop = false;
    std::thread writer([&] {
        for (std::size_t i = 0; !stop; ++i) {
            const std::string incoming = folder.File(".swap");
            WriteBytes(incoming, files[i % files.size()]);
            std::rename(incoming.c_str(), dataPath.c_str());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    QString typed = editor->toPlainText();
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(editor, Qt::Key_X);
        typed += 'x';
        QTest::qWait(20);
    }
    stop = true;
    writer.join();
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(editor->toPlainText(), typed);
    // Once the writer stops, the file ends with what was typed.
    WriteBytes(folder.File(".swap"), valid);
    ASSERT_EQ(std::rename(folder.File(".swap").c_str(), dataPath.c_str()), 0);
    EXPECT_TRUE(WaitUntil(
        [&] {
            // Its lines may be wrapped to the note's width.
            std::string bytes = ReadBytes(dataPath);
            std::erase(bytes, '\r');
            std::erase(bytes, '\n');
            return bytes.find(typed.toStdString()) != std::string::npos;
        },
        kArrivesMs + kPastTheDebounceMs + OutsideChanges::kDamagedSettleMs))
        << ReadBytes(dataPath);
    EXPECT_EQ(editor->toPlainText(), typed);
    EXPECT_LE(FilesStartingWith(folder.path(), "petariko.dat.damaged").size(), kMaxKeptCopies);
    EXPECT_LE(ShownNotices().size(), 2u);
    EXPECT_TRUE(dialogs.requests().empty());
}

}  // namespace
