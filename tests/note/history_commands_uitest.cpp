/*
 * Puts notes into a history file through the menu and brings them back through the selection
 * dialog, checking the file's bytes, the resulting notes and the message boxes. Several tests
 * write the history themselves from sample records, which fixes its content without keeping a note
 * first. A restore runs in a fixed order: the handler for the dialog is registered, the menu opens
 * the dialog, the handler picks an entry and presses OK, and the new note is found by comparing
 * the notes before and after.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>

#include "dialogs/log_dialog.h"
#include "note/postit_lock.h"
#include "note/postit_look.h"
#include "note/postit_record.h"
#include "support/menu_driver.h"
#include "support/note_fixture.h"
#include "support/sample_records.h"

namespace {

const QStringList kKeep = {QStringLiteral("はがす"), QStringLiteral("履歴を残す")};
const QStringList kRestore = {QStringLiteral("新しいメモ"), QStringLiteral("履歴から...")};

class HistoryCommands : public NoteFixture {
  protected:
    QByteArray Read(const QString& name) const {
        // A file that can't be opened reads as empty, just like an empty one. A test that needs to
        // know whether it exists has to ask QFile.
        QFile file(FilePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray History() const { return Read(QStringLiteral("petariko.LOG")); }

    TfrmPostit* NoteOtherThan(const QList<TfrmPostit*>& before) const {
        for (TfrmPostit* note : Notes()) {
            if (!before.contains(note)) {
                return note;
            }
        }
        return nullptr;
    }

    // Restores entry k through the note's menu, with the dialog's boxes as they open.
    TfrmPostit* Restore(TfrmPostit* from, int k,
                        const std::function<void(TfrmLog*)>& beforeOk = {}) {
        const QList<TfrmPostit*> before = Notes();
        // Registered before the menu is used, because the dialog is operated while the menu
        // command is still running. It captures by value, so k and beforeOk are copies.
        WhenShown<TfrmLog>([=](TfrmLog* dialog) {
            auto* list = dialog->findChild<QComboBox*>(QStringLiteral("cmbLog_Select"));
            list->setFocus();
            // Home gives a known starting point, so k presses of Down reach entry k, counted from
            // 0 at the top of the list.
            QTest::keyClick(list, Qt::Key_Home);
            for (int i = 0; i < k; ++i) {
                QTest::keyClick(list, Qt::Key_Down);
            }
            if (beforeOk) {
                beforeOk(dialog);
            }
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnLog_OK")),
                              Qt::LeftButton);
        });
        ChooseByMouse(from, kRestore);
        return NoteOtherThan(before);
    }

    static bool NoDialogLeft() {
        // allWidgets includes hidden widgets, so a dialog that was closed but not destroyed is
        // found as well.
        for (QWidget* widget : QApplication::allWidgets()) {
            if (qobject_cast<TfrmLog*>(widget) != nullptr) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(HistoryCommands, AKeptNoteComesBackBesideTheNoteWhoseMenuWasUsed) {
    const QString picture = FilePath(QStringLiteral("pic.bmp"));
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture, "BMP"));

    TfrmPostit* kept = MakeNote(500, 400);
    TfrmPostit* other = MakeNote(100, 100);
    kept->resize(230, 110);
    kept->SetColor(0x00FFC0C0);
    kept->SetText(QStringLiteral("買い物\n牛乳"));
    kept->SetFont(NoteFont{"IPAGothic", 12, 0x0000FF, FontStyle{false, true, false, false}});
    LoadPicture(*kept, picture);
    kept->SetFlags(nfItalic);
    pumPostit_TopClick(*kept);
    pumPostit_EditClick(*kept);  // stuck
    LockNote(*kept, CurrentOptions());
    ChooseByMouse(kept, kKeep);
    ASSERT_EQ(Notes(), QList<TfrmPostit*>{other});
    const QByteArray history = History();
    // A record begins with the number of text lines, here 2, followed by the lines themselves.
    ASSERT_TRUE(history.startsWith("2\r\n買い物\r\n牛乳\r\n"));

    TfrmPostit* restored = Restore(other, 0);
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->isVisible());
    // The place comes from the note whose menu was used, 100 + 10 = 110 both ways, and not from
    // the kept note's (500, 400). The size of 230 x 110 comes from the record.
    EXPECT_EQ(restored->geometry(), QRect(110, 110, 230, 110));
    EXPECT_EQ(restored->Flags(), nfItalic);  // not stuck, locked or on top
    EXPECT_FALSE(restored->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(EditorOf(restored)->isVisibleTo(restored));
    EXPECT_EQ(restored->Color(), 0x00FFC0C0u);
    EXPECT_EQ(restored->Font(), (NoteFont{"IPAGothic", 12, 0x0000FF, FontStyle{false, true}}));
    EXPECT_EQ(restored->Text(), QStringLiteral("買い物\n牛乳"));
    EXPECT_EQ(restored->PicturePath(), picture);
    EXPECT_FALSE(restored->Picture().isNull());
    // Restoring only reads the history. The entry stays in it, which lets the same one be restored
    // again below.
    EXPECT_EQ(History(), history);
    EXPECT_TRUE(NoDialogLeft());

    // Without text and picture the same entry gives an empty note without one.
    TfrmPostit* bare = Restore(other, 0, [](TfrmLog* dialog) {
        // Both boxes start ticked, as the first restore shows by bringing text and picture without
        // a click, so one click switches each off.
        dialog->findChild<QCheckBox*>(QStringLiteral("cbxLog_Text"))->click();
        dialog->findChild<QCheckBox*>(QStringLiteral("cbxLog_Image"))->click();
    });
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->Text(), QString());
    EXPECT_EQ(bare->PicturePath(), QString());
}

TEST_F(HistoryCommands, ARestoredNoteHasItsTextWholeAsTheDataFileWouldGiveIt) {
    // Empty lines at the start and the end are the ones easily lost between a list of lines and
    // one string. The note made through ApplyRecord serves as the yardstick for the restored one.
    const std::vector<std::string> texts[] = {{"abc", ""}, {""}, {"", "one", "", ""}};
    TfrmPostit* from = MakeNote(300, 300);
    for (const auto& lines : texts) {
        WriteFile(QStringLiteral("petariko.LOG"),
                  QByteArray::fromStdString(RecordText(SampleRecord(lines, 0, 0))));
        TfrmPostit* restored = Restore(from, 0);
        ASSERT_NE(restored, nullptr);
        EXPECT_EQ(ToRecord(*restored).lines, lines) << lines.size();
        TfrmPostit* loaded = MakeNote();
        loaded->ApplyRecord(SampleRecord(lines, 0, 0), CurrentOptions());
        EXPECT_EQ(restored->Text(), loaded->Text());
    }
}

TEST_F(HistoryCommands, ARestoredNoteIsKeptOnScreen) {
    WriteFile(QStringLiteral("petariko.LOG"),
              QByteArray::fromStdString(RecordText(SampleRecord({"wide"}, 0, 0, 200, 80))));
    Screen::instance().SetSizeForTests(640, 480);
    // The new note goes 10 pixels right of and below the one used, and is then corrected sideways.
    // From 1000 that gives 1010, pulled back to 640 - 200 = 440. From -260 it gives -250, where a
    // width of 200 ends at -50 and nothing shows, so it goes to 0. From -50 it gives -40, which is
    // partly visible and stays.
    const struct {
        int from;
        int left;
    } cases[] = {{1000, 440}, {-260, 0}, {-50, -40}};
    for (const auto& c : cases) {
        TfrmPostit* from = MakeNote(c.from, 100);
        TfrmPostit* restored = Restore(from, 0);
        ASSERT_NE(restored, nullptr) << c.from;
        EXPECT_EQ(restored->pos(), QPoint(c.left, 110)) << c.from;
    }
}

TEST_F(HistoryCommands, CancelOrClosingMakesNoNote) {
    WriteFile(QStringLiteral("petariko.LOG"),
              QByteArray::fromStdString(RecordText(SampleRecord({"one"}, 0, 0))));
    TfrmPostit* note = MakeNote();
    WhenShown<TfrmLog>([](TfrmLog* dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnLog_Cancel")),
                          Qt::LeftButton);
    });
    ChooseByMouse(note, kRestore);
    WhenShown<TfrmLog>([](TfrmLog* dialog) {
        auto* list = dialog->findChild<QComboBox*>(QStringLiteral("cmbLog_Select"));
        list->setFocus();
        // An entry is selected before Escape, so that closing the dialog is shown to discard a
        // selection already made.
        QTest::keyClick(list, Qt::Key_Home);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    ChooseByMouse(note, kRestore);
    EXPECT_EQ(Notes(), QList<TfrmPostit*>{note});
    EXPECT_TRUE(NoDialogLeft());
}

TEST_F(HistoryCommands, APictureGoneSinceThePreviewIsWarnedAboutAndLeftOut) {
    const QString picture = FilePath(QStringLiteral("pic.bmp"));
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture, "BMP"));
    NoteRecord record = SampleRecord({"with picture"}, 0, 0);
    record.picturePath = picture.toStdString();
    WriteFile(QStringLiteral("petariko.LOG"), QByteArray::fromStdString(RecordText(record)));
    TfrmPostit* note = MakeNote();

    // The file is removed after the entry was selected and before OK is pressed, so only the
    // loading for the new note can fail. The note must still appear, with its text and without the
    // picture.
    TfrmPostit* restored = Restore(note, 0, [&](TfrmLog*) { ASSERT_TRUE(QFile::remove(picture)); });
    ASSERT_NE(restored, nullptr);
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    EXPECT_EQ(dialogs.messageBoxes()[0].text,
              picture + QStringLiteral("をオープンできませんでした"));
    EXPECT_EQ(dialogs.messageBoxes()[0].flags, MB_ICONWARNING);
    EXPECT_EQ(restored->PicturePath(), QString());
    EXPECT_TRUE(restored->isVisible());
    EXPECT_EQ(restored->Text(), QStringLiteral("with picture"));
    EXPECT_TRUE(NoDialogLeft());
}

TEST_F(HistoryCommands, KeepingAppendsInOrderWithTheBackupOfThePreviousHistory) {
    WriteFile(QStringLiteral("petariko.INI"), "[LogFile]\r\nBackUp=1\r\n");
    TfrmPostit* first = MakeNote();
    TfrmPostit* second = MakeNote(300, 300);
    MakeNote(500, 500);
    first->SetText(QStringLiteral("first"));
    second->SetText(QStringLiteral("second"));
    // The expected records are taken now, because keeping a note removes it and the pointer must
    // not be used afterwards.
    const std::string firstRecord = RecordText(ToRecord(*first));
    const std::string secondRecord = RecordText(ToRecord(*second));

    ChooseByMouse(first, kKeep);
    // No history before: nothing to back up.
    EXPECT_FALSE(QFile::exists(FilePath(QStringLiteral("petariko.lbk"))));
    ChooseByMouse(second, kKeep);
    // The second append finds a history holding only the first record. That state goes to the
    // backup, so the backup is one record behind.
    EXPECT_EQ(History().toStdString(), firstRecord + secondRecord);
    EXPECT_EQ(Read(QStringLiteral("petariko.lbk")).toStdString(), firstRecord);
    EXPECT_EQ(Notes().size(), 1);
}

TEST_F(HistoryCommands, AFailedAppendKeepsTheNoteAndSaysWhereAndWhy) {
    const QString path = FilePath(QStringLiteral("missing/folder/petariko.LOG"));
    WriteFile(QStringLiteral("petariko.INI"), "[LogFile]\r\nPath=" + path.toUtf8() + "\r\n");
    TfrmPostit* keep = MakeNote();
    // With a second note present, the count of 2 shows that the failed append took away neither.
    MakeNote(300, 300);
    ChooseByMouse(keep, kKeep);
    EXPECT_EQ(Notes().size(), 2);
    EXPECT_TRUE(keep->isVisible());
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    const QString text = dialogs.messageBoxes()[0].text;
    EXPECT_TRUE(text.contains(path)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ファイルまたはフォルダーがありません")))
        << text.toStdString();
    EXPECT_EQ(dialogs.messageBoxes()[0].caption, QStringLiteral("ペタリコ for Windows"));
}

}  // namespace
