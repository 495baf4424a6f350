#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/exit_signals.h"
#include "app/note_store.h"
#include "core/file_access.h"
#include "note/postit_record.h"
#include "records/line_reader.h"
#include "records/note_record.h"
#include "support/held_save.h"
#include "support/long_texts.h"
#include "support/modal.h"
#include "support/note_fixture.h"
#include "support/notices.h"
#include "support/sample_records.h"

namespace {

using NoteStoreTest = NoteFixture;

// What the program promises: every change is in the data file within about two seconds.
constexpr int kPromisedMs = 2500;
// Long enough for a save that should not happen to have happened.
constexpr int kPastTheDebounceMs = NoteStore::kAutosaveDelayMs + 1500;

// The second record starts left of the screen, but -150 + 240 leaves 90 pixels visible, so the
// load does not move it. Otherwise the test that a load writes nothing could not hold.
const std::vector<NoteRecord> kThreeNotes = {
    SampleRecord({"一枚目", "二行目"}, 10, 20),
    SampleRecord({"stuck"}, -150, 300, 240, 100, nfStuck),
    SampleRecord({"三枚目"}, 600, 400, 150, 60),
};

std::vector<std::string> Lines(const TfrmPostit* note) {
    std::vector<std::string> lines;
    for (const QString& line : note->TextLinePlaces().ToList()) {
        lines.push_back(line.toStdString());
    }
    return lines;
}

// "older" typed into the note is caught by held in its save; "latest" is typed while that save is
// under way.
[[nodiscard]] bool TypeLatestDuringTheSaveOfOlder(TfrmPostit* note, const HeldSave& held) {
    note->SetText(QStringLiteral("older"));
    if (!WaitUntil([&] { return held.reached(); }, kPromisedMs)) {
        return false;
    }
    note->SetText(QStringLiteral("latest"));
    return true;
}

TEST_F(NoteStoreTest, LoadMakesOneShownNotePerRecordAndWritesNothing) {
    WriteData(kThreeNotes);
    const std::string before = ReadBytes(dataPath);
    StartAndLoad();

    const QList<TfrmPostit*> notes = Notes();
    ASSERT_EQ(notes.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const NoteRecord& record = kThreeNotes[static_cast<std::size_t>(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(notes[i]->geometry(),
                  QRect(record.left, record.top, record.width, record.height));
        EXPECT_EQ(Lines(notes[i]), record.lines);
        EXPECT_TRUE(notes[i]->isVisible());
    }
    EXPECT_TRUE(EditorOf(notes[1])->isHidden());
    EXPECT_FALSE(EditorOf(notes[0])->isHidden());
    EXPECT_TRUE(dialogs.requests().empty());

    EXPECT_FALSE(info->Store().autosavePending());
    QTest::qWait(kPastTheDebounceMs);
    EXPECT_EQ(ReadBytes(dataPath), before);
    // The listing also proves that no backup, log or temporary file was made.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"petariko.dat"});
}

// A place that another machine's screens show is the note's: pulling it onto this screen is the
// program's doing, written neither soon nor at the end; a change of the user's keeps it too.
TEST_F(NoteStoreTest, ANotePulledOntoTheScreenKeepsItsPlaceInTheFile) {
    WriteData({SampleRecord({"far left"}, -300, 20)});
    const std::string before = ReadBytes(dataPath);
    StartAndLoad();
    ASSERT_EQ(Notes().size(), 1);
    EXPECT_EQ(Notes().front()->x(), 0);
    EXPECT_FALSE(info->Store().autosavePending());
    ASSERT_TRUE(info->Store().Save());
    EXPECT_EQ(SavedRecords(dataPath).at(0).left, -300);
    Notes().front()->SetText(QStringLiteral("typed"));
    info->close();
    const std::vector<NoteRecord> saved = SavedRecords(dataPath);
    EXPECT_EQ(saved.at(0).left, -300);
    EXPECT_EQ(saved.at(0).lines, std::vector<std::string>{"typed"});
}

TEST_F(NoteStoreTest, AFileWithoutNotesGetsTheFirstNoteMadeAndWritten) {
    WriteData({});
    StartAndLoad();
    ASSERT_EQ(Notes().size(), 1);
    EXPECT_TRUE(info->Store().autosavePending());
    EXPECT_TRUE(WaitUntil([&] { return SavedRecords(dataPath).size() == 1; }, kPromisedMs));
}

TEST_F(NoteStoreTest, AFirstNoteWithAnInvisibleDefaultSizeIsShownAtTheDragMinimum) {
    WriteSettings("[NewMemo]\r\nWidth=0\r\nHeight=-5\r\n");
    StartAndLoad();
    ASSERT_EQ(Notes().size(), 1);
    EXPECT_TRUE(Notes().front()->isVisible());
    // A width of 0 and a height of -5 are both raised to the smallest size a drag allows, 30 x 20.
    EXPECT_EQ(Notes().front()->size(), QSize(30, 20));
}

TEST_F(NoteStoreTest, ABackupSwitchedOnAfterAnAutosaveIsMadeAtTheNextSave) {
    WriteData({SampleRecord({"first"}, 10, 20)});
    StartAndLoad();
    Notes().front()->SetText(QStringLiteral("autosaved"));
    ASSERT_TRUE(info->Store().autosavePending());
    ASSERT_TRUE(
        WaitUntil([&] { return !info->Store().autosavePending() && !info->Store().saving(); },
                  kPastTheDebounceMs));
    const std::string autosaved = ReadBytes(dataPath);
    ASSERT_EQ(SavedRecords(dataPath).at(0).lines, std::vector<std::string>{"autosaved"});

    WriteSettings("[DataFile]\r\nBackUp=1\r\n");
    Notes().front()->SetText(QStringLiteral("changed"));
    info->close();
    EXPECT_EQ(ReadBytes(folder.File("petariko.bak")), autosaved);
    EXPECT_EQ(SavedRecords(dataPath).at(0).lines, std::vector<std::string>{"changed"});
}

// A failed autosave is no answer to anything the user did: it is told by a notice that leaves the
// keyboard in the note, and the keys typed meanwhile reach it.
TEST_F(NoteStoreTest, AFailedAutosaveIsANoticeAndTheKeysGoOnReachingTheNote) {
    WriteData({kThreeNotes[0]});
    StartAndLoad();
    TfrmPostit* note = Notes().front();
    QPlainTextEdit* editor = EditorOf(note);
    note->activateWindow();
    editor->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return editor->hasFocus(); }));
    editor->moveCursor(QTextCursor::End);
    WriteSettings("[DataFile]\r\nPath=" + folder.File("missing") + "/petariko.dat\r\n");

    QString typed = editor->toPlainText() + "ab";
    QTest::keyClicks(editor, "ab");
    // Typing on while the autosave fails and its notice appears.
    bool told = false;
    for (int i = 0; i < 40 && !told; ++i) {
        QTest::keyClick(editor, Qt::Key_X);
        typed += 'x';
        told = WaitUntil([] { return !ShownNotices().empty(); }, 100);
    }
    ASSERT_TRUE(told);
    QTest::keyClicks(editor, "cd");
    typed += "cd";
    EXPECT_TRUE(dialogs.requests().empty());
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(editor->toPlainText(), typed);

    const std::vector<NoticeWindow*> shown = ShownNotices();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0]->isActiveWindow());
    EXPECT_TRUE(shown[0]->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(shown[0]->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(shown[0]->Text().contains(QString::fromStdString(folder.File("missing"))));

    // What the user asks for is answered by a box: the save command, then the exit save's
    // question.
    EXPECT_FALSE(info->Store().Save());
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    EXPECT_EQ(dialogs.messageBoxes()[0].flags, MB_ICONERROR);
    info->close();
    EXPECT_EQ(dialogs.requests().back().kind, ScriptedDialogs::Request::RetryQuestion);
    EXPECT_EQ(ended, 1);
}

TEST_F(NoteStoreTest, DamagedRecordKeepsTheNotesBeforeItAndTheFileAside) {
    // The count promises three records. The second one is broken at its left value, so the sound
    // third one is not loaded either.
    std::string text = "3\r\n";
    AppendNoteRecord(text, kThreeNotes[0]);
    text += "1\r\nbad\r\n  1x  20 200  80\r\n 8454143       0 10\r\nSystem\r\n       0\r\n";
    AppendNoteRecord(text, kThreeNotes[2]);
    WriteBytes(dataPath, text);
    StartAndLoad();

    ASSERT_EQ(Notes().size(), 1);
    EXPECT_EQ(Lines(Notes().front()), kThreeNotes[0].lines);
    const std::string kept = dataPath + ".damaged-1";
    EXPECT_EQ(ReadBytes(kept), text);
    const auto boxes = dialogs.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("ペタリコ for Windows"));
    EXPECT_EQ(boxes[0].flags, MB_ICONERROR);
    // The message quotes the field with its padding, just as it was cut from the line.
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("'  1x' は整数ではありません")))
        << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.contains(QString::fromStdString(kept)));
    EXPECT_EQ(ended, 0);

    // The next save replaces the damaged file with the notes on the screen.
    info->close();
    EXPECT_EQ(SavedRecords(dataPath).size(), 1u);
    // The copy keeps all the bytes of the damaged file, including the third record, which the save
    // has dropped from the data file.
    EXPECT_EQ(ReadBytes(kept), text);
}

// A data file that yields no note. The reported field says whether a box is expected: a count of 0
// is a valid file and raises none, while a broken record or count line does.
struct NoNoteCase {
    const char* name;
    const char* text;
    bool reported;
};

class NoNoteFile : public NoteFixture, public ::testing::WithParamInterface<NoNoteCase> {};

TEST_P(NoNoteFile, StartsWithOneNewNoteAsAFirstStartDoes) {
    WriteBytes(dataPath, GetParam().text);
    StartAndLoad();
    ASSERT_EQ(Notes().size(), 1);
    // This is the place of a first start: the window's top of 324, its height of 120 and a gap of
    // 10 make 454.
    EXPECT_EQ(Notes().front()->geometry(), QRect(419, 324 + 130, 200, 80));
    EXPECT_EQ(dialogs.messageBoxes().size(), GetParam().reported ? 1u : 0u);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(info->Store().autosavePending());
}

INSTANTIATE_TEST_SUITE_P(NoteStore, NoNoteFile,
                         ::testing::Values(NoNoteCase{"count 0", "0\r\n", false},
                                           NoNoteCase{"first record", "2\r\nx\r\n", true},
                                           NoNoteCase{"count line", "zwei\r\n", true}),
                         [](const auto& param) {
                             // Test names may hold only letters, digits and underscores, so "first
                             // record" becomes "first_record".
                             std::string name = param.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_F(NoteStoreTest, ADataFileThatCannotBeReadIsReportedAndNeverReplaced) {
    // A directory at the data path cannot be read as a file, not even by root, so the test does
    // not depend on who runs it.
    std::filesystem::create_directory(dataPath);
    StartAndLoad();

    // No new note is made here, unlike for a damaged file, because a later save of it would take
    // the place of data that could not be read.
    EXPECT_TRUE(Notes().isEmpty());
    const auto boxes = dialogs.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].flags, MB_ICONERROR);
    EXPECT_TRUE(boxes[0].text.contains(QString::fromStdString(dataPath)));
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(std::filesystem::is_directory(dataPath));
    // Save refuses after a failed load, so an empty list of notes cannot replace what is at the
    // path.
    EXPECT_FALSE(info->Store().Save());
}

// A fifo or a device in place of the data file neither blocks the start nor gets replaced.
TEST_F(NoteStoreTest, ADataFileThatIsNoRegularFileIsReportedAndLeftAlone) {
    // Opening a fifo to read normally waits for a writer, and there is none here. That
    // StartAndLoad returns at all is therefore part of the test.
    ASSERT_EQ(::mkfifo(dataPath.c_str(), 0600), 0);
    StartAndLoad();
    EXPECT_TRUE(Notes().isEmpty());
    const auto boxes = dialogs.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(QString::fromStdString(dataPath + " を読み込めません")))
        << boxes[0].text.toStdString();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(info->Store().Save());
    EXPECT_EQ(std::filesystem::status(dataPath).type(), std::filesystem::file_type::fifo);
}

TEST_F(NoteStoreTest, RecordsAfterTheCountedOnesAreKeptAside) {
    // The count line says 1 but three records follow, so two of them would be lost at the next
    // save without the copy.
    const std::string text = "1\r\n" + RecordText(kThreeNotes[0]) + RecordText(kThreeNotes[1]) +
                             RecordText(kThreeNotes[2]);
    WriteBytes(dataPath, text);
    StartAndLoad();
    ASSERT_EQ(Notes().size(), 1);
    const auto boxes = dialogs.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(QString::fromStdString(dataPath + ".damaged-1")));
    info->close();
    EXPECT_EQ(ReadBytes(dataPath + ".damaged-1"), text);
    EXPECT_EQ(SavedRecords(dataPath).size(), 1u);
}

TEST_F(NoteStoreTest, ADamagedDataFileBehindALinkNamesTheFileTheSaveReplaces) {
    const std::string real = folder.File("real.dat");
    // The count of 2 with one good record and a broken one makes the load report damage.
    WriteBytes(real, "2\r\n" + RecordText(kThreeNotes[0]) + "x\r\n");
    std::filesystem::create_symlink(real, dataPath);
    StartAndLoad();
    const auto boxes = dialogs.messageBoxes();
    // The box has to name real.dat, the target of the link, because that is the file whose
    // contents the next save replaces.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(QString::fromStdString(real + " が書き換えられます")))
        << boxes[0].text.toStdString();
}

TEST_F(NoteStoreTest, TheStartRemovesWhatInterruptedSavesLeftAndTellsOfUnreadableSettings) {
    WriteData({kThreeNotes[0]});
    // One leftover for each kind of file the program writes: data, settings, log and backup. A
    // file without such an ending, like notes.txt below, must survive the clean-up.
    for (const char* leftover : {"petariko.dat.tmp-a1B2c3", "petariko.INI.tmp-zzzzzz",
                                 "petariko.LOG.tmp-000000", "petariko.bak.tmp-XyZ123"}) {
        WriteBytes(folder.File(leftover), "half");
    }
    WriteBytes(folder.File("notes.txt"), "mine");
    // A settings file that cannot be read, even by the superuser.
    std::filesystem::create_directory(folder.File("petariko.INI"));
    StartAndLoad();

    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"notes.txt", "petariko.INI", "petariko.dat"}));
    ASSERT_EQ(Notes().size(), 1);
    const auto boxes = dialogs.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(
        QString::fromStdString(folder.File("petariko.INI") + " を読み込めません")))
        << boxes[0].text.toStdString();
    Notes().front()->SetText(QStringLiteral("変更"));
    // The save succeeds although the settings cannot be read, so the note is written to the usual
    // data path.
    ASSERT_TRUE(info->Store().Save());
    EXPECT_EQ(dialogs.messageBoxes().size(), 1u);  // told once
}

TEST_F(NoteStoreTest, AFullDiskIsToldOnceAndTheDataFileStaysAsItWas) {
    WriteData({kThreeNotes[0]});
    StartAndLoad();
    TfrmPostit* note = Notes().front();
    int n = 0;
    for (const SystemCall failing : {SystemCall::kWrite, SystemCall::kFsync, SystemCall::kRename}) {
        SCOPED_TRACE(static_cast<int>(failing));
        const std::string before = ReadBytes(dataPath);
        SetFaultHookForTests([&](SystemCall call) { return call == failing ? ENOSPC : 0; });
        note->SetText(QString::number(++n));
        ASSERT_TRUE(WaitUntil([&] { return !ShownNotices().empty(); }, 3000));
        const std::vector<QString> notices = TakeNotices();
        note->SetText(QString::number(++n));
        QTest::qWait(kPastTheDebounceMs);
        SetFaultHookForTests({});

        ASSERT_EQ(notices.size(), 1u);
        EXPECT_TRUE(notices[0].contains(QStringLiteral("ディスクに空きがありません")));
        EXPECT_TRUE(ShownNotices().empty());  // told once
        EXPECT_TRUE(dialogs.requests().empty());
        EXPECT_EQ(ReadBytes(dataPath), before);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"petariko.dat"});
        ASSERT_TRUE(info->Store().Save());
        EXPECT_EQ(SavedRecords(dataPath).at(0).lines, std::vector<std::string>{std::to_string(n)});
    }
}

TEST_F(NoteStoreTest, AfterAFailedSaveItTriesAgainUntilTheChangesAreWrittenToldOnce) {
    WriteData({kThreeNotes[0]});
    StartAndLoad();
    std::atomic<int> writes = 0;
    SetFaultHookForTests([&](SystemCall call) {
        writes += call == SystemCall::kWrite ? 1 : 0;
        return call == SystemCall::kWrite ? ENOSPC : 0;
    });
    Notes().front()->SetText(QStringLiteral("typed on a full disk"));
    ASSERT_TRUE(
        WaitUntil([&] { return writes == 1 && !ShownNotices().empty(); }, kPastTheDebounceMs));
    EXPECT_EQ(TakeNotices().size(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return writes == 2; }, NoteStore::kRetryDelayMs + 1500));
    SetFaultHookForTests({});
    // Room again: the next try writes the change without another key.
    EXPECT_TRUE(WaitUntil(
        [&] { return ReadBytes(dataPath).find("typed on a full disk") != std::string::npos; },
        NoteStore::kRetryDelayMs + 1500));
    EXPECT_TRUE(ShownNotices().empty());  // the retry failing the same way is not told again
    EXPECT_TRUE(dialogs.requests().empty());
}

// The exit save on a full disk: the notes also go to a rescue file in the cache folder, named in
// the question; 再試行 saves once there is room (and the rescue file goes), 終了 ends and keeps it.
TEST_F(NoteStoreTest, AFailedExitSaveWritesARescueFileAndOffersToTryAgain) {
    const std::string cache = folder.File("cache");
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    for (const bool retry : {true, false}) {
        SCOPED_TRACE(retry);
        std::filesystem::remove_all(cache);
        WriteData({kThreeNotes[0]});
        const std::string before = ReadBytes(dataPath);
        StartAndLoad();
        Notes().front()->SetText(QStringLiteral("last words"));
        dialogs.clear();
        if (retry) {
            dialogs.answerRetry(true);
        }
        int writes = 0;
        SetFaultHookForTests([&](SystemCall call) {
            return call == SystemCall::kWrite && ++writes == 1 ? ENOSPC : 0;
        });
        info->Store().SaveAtExit();
        SetFaultHookForTests({});

        const auto questions = dialogs.requests();
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].kind, ScriptedDialogs::Request::RetryQuestion);
        EXPECT_TRUE(questions[0].text.contains(QStringLiteral("ディスクに空きがありません")));
        std::vector<std::filesystem::path> rescued;
        if (std::filesystem::exists(cache + "/petariko")) {
            for (const auto& entry : std::filesystem::directory_iterator(cache + "/petariko")) {
                rescued.push_back(entry.path());
            }
        }
        if (retry) {
            EXPECT_TRUE(rescued.empty());
            EXPECT_NE(ReadBytes(dataPath).find("last words"), std::string::npos);
        } else {
            ASSERT_EQ(rescued.size(), 1u);
            EXPECT_TRUE(questions[0].text.contains(QString::fromStdString(rescued[0].string())));
            EXPECT_NE(ReadBytes(rescued[0].string()).find("last words"), std::string::npos);
            EXPECT_EQ(ReadBytes(dataPath), before);
        }
        DestroyNoteWindows();
    }
    ::unsetenv("XDG_CACHE_HOME");
}

// A size field never makes a window larger than a record holds; smaller ones stay as read.
TEST_F(NoteStoreTest, SizesFromFilesAndSettingsAreKeptToWhatARecordHolds) {
    WriteData({SampleRecord({"wide"}, 10, 20, 2000, 900), SampleRecord({"none"}, 10, 20, 0, -1)});
    StartAndLoad();
    ASSERT_EQ(Notes().size(), 2);
    EXPECT_EQ(Notes()[0]->geometry(), QRect(10, 20, 2000, 900));
    EXPECT_EQ(Notes()[1]->geometry(), QRect(10, 20, 30, 20));
    info->close();
    const std::vector<NoteRecord> saved = SavedRecords(dataPath);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].width, 2000);
    EXPECT_EQ(saved[0].height, 900);

    EXPECT_EQ(FirstStartNoteSize("[NewMemo]\r\nWidth=2147483647\r\nHeight=50\r\n"),
              QSize(9999, 50));
}

// A save takes again only the records of notes that changed: every kind of change must count.
TEST_F(NoteStoreTest, EveryKindOfChangeReachesTheNextSave) {
    WriteData({kThreeNotes[0], kThreeNotes[2]});
    StartAndLoad();
    TfrmPostit* note = Notes().front();
    const QString other = QString::fromStdString(ToRecord(*Notes().back()).lines.at(0));
    ASSERT_TRUE(info->Store().Save());
    struct Change {
        const char* what;
        std::function<void()> make;
        std::function<bool(const NoteRecord&)> saved;
    };
    const Change changes[] = {
        {"text", [&] { note->SetText(QStringLiteral("新しい")); },
         [](const NoteRecord& r) { return r.lines == std::vector<std::string>{"新しい"}; }},
        {"place", [&] { note->move(33, 44); },
         [](const NoteRecord& r) { return r.left == 33 && r.top == 44; }},
        {"size, which wraps the text again",
         [&] {
             note->SetText(QStringLiteral("word word word word word word"));
             ASSERT_TRUE(info->Store().Save());
             note->resize(40, 80);
         },
         [](const NoteRecord& r) { return r.width == 40 && r.lines.size() > 1; }},
        {"colour", [&] { note->SetColor(255); },
         [](const NoteRecord& r) { return r.color == 255; }},
        {"font",
         [&] {
             note->SetFont(NoteFont{"Serif", 14, 0, {}});
         },
         [](const NoteRecord& r) { return r.font.name == "Serif" && r.font.size == 14; }},
        {"flags", [&] { note->SetFlags(nfOnTop); },
         [](const NoteRecord& r) { return r.flags == nfOnTop; }},
        {"picture path", [&] { note->SetPicturePath(QStringLiteral("/gone.bmp")); },
         [](const NoteRecord& r) { return r.picturePath == "/gone.bmp"; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        ASSERT_TRUE(info->Store().Save());
        const std::vector<NoteRecord> saved = SavedRecords(dataPath);
        ASSERT_EQ(saved.size(), 2u);
        const auto mine = std::find_if(saved.begin(), saved.end(), [&](const NoteRecord& r) {
            return r.lines.empty() || r.lines[0] != other.toStdString();
        });
        ASSERT_NE(mine, saved.end());
        EXPECT_TRUE(change.saved(*mine));
    }
    // A settings file changed on disk is read again: the next save goes to its data path.
    const std::string moved = folder.File("moved.dat");
    WriteSettings("[DataFile]\r\nPath=" + moved + "\r\n");
    ASSERT_TRUE(info->Store().Save());
    EXPECT_EQ(SavedRecords(moved).size(), 2u);
}

// A loaded note's lines are read back from the text the file gave it rather than kept twice: a
// note changed in all but its text, and the notes beside one peeled off, are written with the
// lines they came with (a line over a stored line's bytes split as every save splits it).
TEST_F(NoteStoreTest, NotesChangedInAllButTheirTextAreWrittenWithTheLinesTheyCameWith) {
    const std::string kana = [] {
        std::string text;
        for (int i = 0; i < 100; ++i) {
            text += "あ";
        }
        return text;
    }();
    const std::vector<NoteRecord> records = {
        SampleRecord({"first line", "", "日本語\r", "last"}, 10, 10, 200, 80, nfStuck),
        SampleRecord({kana, "after"}, 300, 10, 200, 80, nfStuck),
        SampleRecord({"peeled"}, 600, 10, 200, 80, nfStuck),
    };
    WriteData(records);
    StartAndLoad();
    const auto stored = [](const NoteRecord& record) {
        std::string text;
        AppendNoteRecord(text, record);
        LineReader reader(text);
        return ReadNoteRecord(reader)->lines;
    };
    const std::vector<std::vector<std::string>> came = {stored(records[0]), stored(records[1])};
    ASSERT_EQ(came[1].size(), 3u);  // the 300-byte line stored as two
    for (TfrmPostit* note : Notes()) {
        if (note->x() == 600) {
            note->Peel();
        } else {
            note->move(note->x() + 5, 200);
            note->SetColor(255);
            note->SetFlags(note->Flags() | nfOnTop);
        }
    }
    for (int save = 0; save < 2; ++save) {
        ASSERT_TRUE(info->Store().Save());
        const std::vector<NoteRecord> saved = SavedRecords(dataPath);
        ASSERT_EQ(saved.size(), 2u);
        for (const NoteRecord& record : saved) {
            EXPECT_EQ(record.top, 200);
            EXPECT_EQ(record.color, 255u);
            EXPECT_EQ(record.lines, came[record.left > 300 ? 1 : 0]);
        }
    }
}

TEST_F(NoteStoreTest, NothingIsWrittenBeforeTheLoadHasRun) {
    WriteData(kThreeNotes);
    const std::string before = ReadBytes(dataPath);
    TfrmInfo& window = Start();
    new TfrmPostit(NoteMenuCommands(), frmInfo->Settings());
    EXPECT_FALSE(window.Store().autosavePending());
    window.close();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(ReadBytes(dataPath), before);
}

TEST_F(NoteStoreTest, SavesInFormListOrderAndMakesTheBackupOnceFromTheStartUpFile) {
    WriteSettings("[DataFile]\r\nBackUp=1\r\n");
    WriteData(kThreeNotes);
    const std::string atStartUp = ReadBytes(dataPath);
    StartAndLoad();
    const QList<TfrmPostit*> notes = Notes();
    // Moving the third note to the front changes the form list, so the records are expected in the
    // order third, first, second.
    Screen::instance().MoveToFront(notes[2]);

    notes[0]->SetText(QStringLiteral("変更"));
    ASSERT_TRUE(info->Store().Save());
    EXPECT_EQ(ReadBytes(folder.File("petariko.bak")), atStartUp);

    notes[1]->move(30, 40);
    info->close();
    // The second save must not renew the backup, or it would hold the state after the first save
    // and the start-up file would be gone.
    EXPECT_EQ(ReadBytes(folder.File("petariko.bak")), atStartUp);
    const std::vector<NoteRecord> saved = SavedRecords(dataPath);
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0].lines, kThreeNotes[2].lines);
    EXPECT_EQ(saved[1].lines, std::vector<std::string>{"変更"});
    EXPECT_EQ(saved[2].left, 30);
    // Moving the stuck note has changed its place but must not clear its flag.
    EXPECT_EQ(saved[2].flags, nfStuck);
}

TEST_F(NoteStoreTest, AutosaveWritesAChangeAfterTheDebounceAndThenRests) {
    WriteData({kThreeNotes[0]});
    StartAndLoad();
    TfrmPostit* note = Notes().front();

    note->SetText(QStringLiteral("すぐ保存"));
    EXPECT_TRUE(info->Store().autosavePending());
    // Right after the change the file still holds the old text, which shows that the write is
    // delayed and not done inside SetText.
    EXPECT_EQ(SavedRecords(dataPath).at(0).lines, kThreeNotes[0].lines);
    EXPECT_TRUE(WaitUntil(
        [&] { return SavedRecords(dataPath).at(0).lines == std::vector<std::string>{"すぐ保存"}; },
        kPromisedMs));
    EXPECT_FALSE(info->Store().autosavePending());

    // The next change is written too, not taken for the one before.
    note->SetText(QStringLiteral("また保存"));
    EXPECT_TRUE(WaitUntil(
        [&] { return SavedRecords(dataPath).at(0).lines == std::vector<std::string>{"また保存"}; },
        kPromisedMs));

    // A change that ends where it began writes nothing.
    const auto written = std::filesystem::last_write_time(dataPath);
    note->move(note->x() + 5, note->y());
    note->move(note->x() - 5, note->y());
    // The first move alone has started the delay. The save then finds the note equal to what is on
    // disk, so the file's time must not change.
    EXPECT_TRUE(info->Store().autosavePending());
    QTest::qWait(kPastTheDebounceMs);
    EXPECT_EQ(std::filesystem::last_write_time(dataPath), written);
}

// A save under way holds an older text: what is typed meanwhile follows it to the file, also
// when its own wait ran out before the save ended.
TEST_F(NoteStoreTest, WhatIsTypedWhileASaveIsUnderWayReachesTheFile) {
    WriteData({kThreeNotes[0]});
    StartAndLoad();
    HeldSave held(SystemCall::kFsync);
    ASSERT_TRUE(TypeLatestDuringTheSaveOfOlder(Notes().front(), held));
    ASSERT_TRUE(WaitUntil([&] { return !info->Store().autosavePending(); }, kPastTheDebounceMs));
    EXPECT_TRUE(info->Store().saving());
    EXPECT_EQ(SavedRecords(dataPath).at(0).lines, kThreeNotes[0].lines);

    held.Release();
    EXPECT_TRUE(WaitUntil(
        [&] { return SavedRecords(dataPath).at(0).lines == std::vector<std::string>{"latest"}; },
        kPromisedMs));
}

// The save under way is held just before its rename when the program ends: the exit save waits
// for it, then writes what the notes hold now, and nothing is written after.
TEST_F(NoteStoreTest, TheExitSaveWaitsForTheSaveUnderWayAndWritesTheLatestText) {
    WriteData({kThreeNotes[0]});
    StartAndLoad();
    HeldSave held(SystemCall::kRename);
    ASSERT_TRUE(TypeLatestDuringTheSaveOfOlder(Notes().front(), held));
    // Released while the exit save waits (or just before it begins: the outcome is the same).
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        held.Release();
    });
    info->close();
    releaser.join();

    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(info->Store().saving());
    EXPECT_EQ(SavedRecords(dataPath).at(0).lines, std::vector<std::string>{"latest"});
    const std::optional<FileStamp> stamp = StampOf(dataPath);
    QTest::qWait(kPastTheDebounceMs);
    EXPECT_EQ(StampOf(dataPath), stamp);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"petariko.dat"});
}

// "Every change reaches the data file within about two seconds", also while the user keeps
// typing: a key every half second, and the file never lags more than two seconds behind.
TEST_F(NoteStoreTest, SteadyTypingIsSavedWithinTwoSeconds) {
    WriteData({kThreeNotes[0]});
    StartAndLoad();
    TfrmPostit* note = Notes().front();
    constexpr int kKeyEveryMs = 500;
    constexpr int kWithinMs = 2000;
    QString typed;
    // Twelve keys at 500 ms each make six seconds of typing. A delay that started afresh with each
    // key would write nothing in all that time.
    for (int key = 0; key < 12; ++key) {
        typed += QChar(u'a' + key);
        note->SetText(typed);
        QTest::qWait(kKeyEveryMs);
        const std::vector<NoteRecord> saved = SavedRecords(dataPath);
        ASSERT_EQ(saved.size(), 1u);
        const std::string onDisk = saved[0].lines.empty() ? "" : saved[0].lines[0];
        // The keys typed at least two seconds ago are on disk.
        const int mustHave = key + 1 - kWithinMs / kKeyEveryMs;
        // After key index 5 the number is 5 + 1 - 4 = 2, so the file must begin with "ab". In the
        // first four rounds it is 0 or less and there is nothing to check. The file may hold more
        // than is demanded.
        if (mustHave > 0) {
            EXPECT_TRUE(onDisk.starts_with(typed.left(mustHave).toStdString()))
                << "after key " << key << " the file holds \"" << onDisk << "\"";
        }
    }
}

TEST_F(NoteStoreTest, EachSaveReadsTheDataPathAfreshAndReportsAFailedWrite) {
    WriteData({kThreeNotes[0]});
    StartAndLoad();
    const std::string before = ReadBytes(dataPath);

    const std::string moved = folder.File("moved.dat");
    WriteSettings("[DataFile]\r\nPath=" + moved + "\r\n");
    ASSERT_TRUE(info->Store().Save());
    EXPECT_EQ(SavedRecords(moved).size(), 1u);
    EXPECT_EQ(ReadBytes(dataPath), before);

    // A parent that is a regular file fails even for root.
    const std::string unwritable = folder.File("moved.dat") + "/petariko.dat";
    WriteSettings("[DataFile]\r\nPath=" + unwritable + "\r\n");
    std::vector<QString> notices;
    const auto told = [&] {
        for (const QString& text : TakeNotices()) {
            notices.push_back(text);
        }
        return notices.size();
    };
    Notes().front()->SetText(QStringLiteral("書けない"));
    EXPECT_TRUE(WaitUntil([&] { return told() == 1u; }, kPromisedMs));
    Notes().front()->SetText(QStringLiteral("まだ書けない"));
    QTest::qWait(kPastTheDebounceMs);
    EXPECT_EQ(told(), 1u);  // told once, not at every change

    // Once a save has succeeded, the same failure coming back is news again.
    WriteSettings("[DataFile]\r\nPath=" + moved + "\r\n");
    Notes().front()->SetText(QStringLiteral("書ける"));
    EXPECT_TRUE(WaitUntil(
        [&] { return SavedRecords(moved).at(0).lines == std::vector<std::string>{"書ける"}; },
        kPromisedMs));
    WriteSettings("[DataFile]\r\nPath=" + unwritable + "\r\n");
    Notes().front()->SetText(QStringLiteral("また書けない"));
    EXPECT_TRUE(WaitUntil([&] { return told() == 2u; }, kPromisedMs));
    for (const QString& text : notices) {
        EXPECT_TRUE(text.contains(QString::fromStdString(unwritable))) << text.toStdString();
    }
    EXPECT_TRUE(dialogs.requests().empty());

    info->close();
    // The exit save always tells, and asks whether to try again.
    ASSERT_EQ(dialogs.requests().back().kind, ScriptedDialogs::Request::RetryQuestion);
    EXPECT_TRUE(dialogs.requests().back().text.contains(QString::fromStdString(unwritable)));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(SavedRecords(moved).at(0).lines, std::vector<std::string>{"書ける"});
}

}  // namespace

// The event loop cannot interrupt the load: the signal is looked at while the notes are made and
// laid out, and the run ends without writing a file that is as it was read.
TEST_F(NoteStoreTest, AnExitSignalDuringALongLoadEndsItWithoutWriting) {
    int exits = 0;
    ExitSignals exitSignals([&] { ++exits; });
    ASSERT_TRUE(exitSignals.installed());
    // Long enough to read and make that the signal comes while it goes on (or before it starts,
    // which ends it the same way).
    std::vector<NoteRecord> records = kThreeNotes;
    const std::string run = LongText(LongTextKind::LatinRun, 4 << 20).toStdString();
    for (int i = 0; i < 24; ++i) {
        records.insert(records.begin() + 1, SampleRecord({run}, 50, 50, 186, 100, nfStuck));
    }
    WriteData(records);
    const std::string before = ReadBytes(dataPath);

    std::thread signaller([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::kill(::getpid(), SIGTERM);
    });
    StartAndLoad();
    signaller.join();

    EXPECT_FALSE(info->Store().loaded());
    EXPECT_TRUE(WaitUntil([&] { return exits == 1; }));
    QTest::qWait(kPastTheDebounceMs);
    EXPECT_EQ(ReadBytes(dataPath), before);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"petariko.dat"});
}
