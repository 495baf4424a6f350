/*
 * Tests the history dialog through its real controls: a test picks an entry from the list, ticks
 * or unticks what to take from it, looks at the preview and reads the outcome with Result. Entries
 * come from a history file in the fixture's folder and unticked parts from the defaults, which
 * some tests set in an INI file; these files are written before the dialog is opened. The dialog
 * is shown without a modal loop, so a test can press its buttons and read Result once it has
 * hidden. Message boxes and help requests are read back from the fixture's recorders.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "dialogs/log_dialog.h"
#include "dialogs/log_preview.h"
#include "note_rules/colour_shades.h"
#include "note_rules/frame_rings.h"
#include "platform/canvas.h"
#include "support/children.h"
#include "support/note_fixture.h"
#include "support/sample_records.h"

namespace {

// A program with a note whose menu opens the dialog, and a history file written as a test asks.
class LogDialog : public NoteFixture {
  protected:
    void SetUp() override {
        NoteFixture::SetUp();
        owner = MakeNote();
    }

    QString LogPath() const { return FilePath(QStringLiteral("petariko.LOG")); }

    // Writes the records one after another as they are saved, then the tail byte for byte, so a
    // test can add an entry that RecordText would not produce, such as Shift JIS text or a broken
    // number. Called with no records it makes an empty file, which the dialog treats differently
    // from no file at all.
    void WriteHistory(const std::vector<NoteRecord>& records, const QByteArray& tail = {}) {
        QByteArray bytes;
        for (const NoteRecord& record : records) {
            bytes += QByteArray::fromStdString(RecordText(record));
        }
        WriteFile(QStringLiteral("petariko.LOG"), bytes + tail);
    }

    std::unique_ptr<TfrmLog> Open() {
        auto dialog = std::make_unique<TfrmLog>(owner, frmInfo->Settings());
        dialog->show();
        return dialog;
    }

    template <class T>
    static T* Child(TfrmLog& dialog, const char* name) {
        // The leading :: is needed because this member hides the shared function of the same name,
        // which takes a pointer.
        return ::Child<T>(&dialog, name);
    }

    // As the user picks from the list with the keyboard: k + 1 steps down from nothing selected.
    static void Select(TfrmLog& dialog, int k) {
        auto* list = Child<QComboBox>(dialog, "cmbLog_Select");
        list->setFocus();
        // Home goes to entry 0 whatever was selected before, then k steps down follow. Entries 0
        // to k - 1 are therefore selected in passing, and anything the dialog does on a selection,
        // such as warning about a picture, happens for them too.
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < k; ++i) {
            QTest::keyClick(list, Qt::Key_Down);
        }
        // An ASSERT inside a helper ends only the helper; the calling test goes on after the
        // failure.
        ASSERT_EQ(list->currentIndex(), k);
    }

    static TLogPreview* Preview(TfrmLog& dialog) {
        return Child<TLogPreview>(dialog, "pnlLog_Preview");
    }

    static void Click(TfrmLog& dialog, const char* box) {
        QTest::mouseClick(Child<QAbstractButton>(dialog, box), Qt::LeftButton);
    }

    // The six boxes for single groups come first and the one for all of them last.
    static std::vector<QCheckBox*> OptionBoxes(TfrmLog& dialog) {
        std::vector<QCheckBox*> boxes;
        for (const char* name : {"cbxLog_Text", "cbxLog_Size", "cbxLog_Color", "cbxLog_FontName",
                                 "cbxLog_FontStyle", "cbxLog_Image", "cbxLog_All"}) {
            boxes.push_back(Child<QCheckBox>(dialog, name));
        }
        return boxes;
    }

    // The note handed to each dialog as its owner; made in SetUp after the base fixture is ready.
    TfrmPostit* owner = nullptr;
};

// An entry whose size, colours and font can be told apart from the defaults. It carries three
// flags that are not about style besides nfItalic, so a test can see which of them survive into
// the result.
NoteRecord Kept(std::vector<std::string> lines, int width = 240, int height = 120) {
    NoteRecord record = SampleRecord(std::move(lines), 30, 40, width, height,
                                     nfStuck | nfLocked | nfOnTop | nfItalic);
    record.color = 0x00C0FFC0;
    record.font.color = 0x000000FF;
    record.font.size = 12;
    record.font.name = "IPAGothic";
    return record;
}

TEST_F(LogDialog, WithoutAHistoryFileOnlyCancelIsUseful) {
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ペタリコ for Windows 履歴選択"));
    EXPECT_EQ(dialog->size(), QSize(463, 246));
    EXPECT_EQ(dialog->font().pixelSize(), 13);
    EXPECT_EQ(Child<QLabel>(*dialog, "pnlLog_Sample")->text(), QStringLiteral("履歴はありません"));
    EXPECT_EQ(Child<QComboBox>(*dialog, "cmbLog_Select")->count(), 0);
    // The boxes are ticked even though they cannot be used, so ticked is the starting state
    // whether or not there is a history.
    for (QCheckBox* box : OptionBoxes(*dialog)) {
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
    }
    EXPECT_FALSE(Child<QPushButton>(*dialog, "btnLog_OK")->isEnabled());
    EXPECT_FALSE(Preview(*dialog)->isVisible());

    QTest::mouseClick(Child<QPushButton>(*dialog, "btnHelp"), Qt::LeftButton);
    ASSERT_EQ(help.requests().size(), 1u);
    EXPECT_EQ(help.requests()[0].command, HELP_CONTEXT);
    EXPECT_EQ(help.requests()[0].data, 120);
    // Asking for help must not close the dialog or count as a choice.
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(Child<QPushButton>(*dialog, "btnLog_Cancel"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->Result().index, -1);
    EXPECT_TRUE(dialogs.messageBoxes().empty());
}

TEST_F(LogDialog, ListsEveryEntryByItsFirstLineThatIsNotEmpty) {
    // The last record was written by an old version in Shift JIS.
    WriteHistory({Kept({"first", "more"}), Kept({"", "  ", "third line"}), Kept({"", ""}), Kept({}),
                  Kept({"after the empty ones"})},
                 "1\r\n\x8c\xc3\x82\xa2\x83\x81\x83\x82\r\n   0   0 200  80\r\n"
                 " 8454143       0 10\r\nSystem\r\n       0\r\n");
    auto dialog = Open();
    auto* list = Child<QComboBox>(*dialog, "cmbLog_Select");
    QStringList captions;
    for (int i = 0; i < list->count(); ++i) {
        captions.append(list->itemText(i));
    }
    // Blanks count as text: the second entry starts with an empty line, so its caption is the line
    // of two spaces and not the third line. An entry of empty lines and one without lines get the
    // same placeholder.
    EXPECT_EQ(captions,
              (QStringList{"first", "  ", "(メモ内容はありません)", "(メモ内容はありません)",
                           "after the empty ones", "古いメモ"}));
    // The list is filled but nothing is chosen for the user, which is why OK stays disabled until
    // a selection is made.
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(Child<QLabel>(*dialog, "pnlLog_Sample")->text(),
              QStringLiteral("履歴は選択されていません"));
    EXPECT_FALSE(Child<QPushButton>(*dialog, "btnLog_OK")->isEnabled());

    // An entry after the empty ones keeps its own text; an empty entry previews no text.
    Select(*dialog, 4);
    auto* work = Child<QPlainTextEdit>(*dialog, "memLog_Work");
    EXPECT_EQ(work->toPlainText(), QStringLiteral("after the empty ones"));
    Select(*dialog, 3);
    EXPECT_EQ(work->toPlainText(), QString());
    Select(*dialog, 1);
    // Only the caption skips the empty first line; the text itself keeps it.
    EXPECT_EQ(work->toPlainText(), QStringLiteral("\n  \nthird line"));
    EXPECT_TRUE(Child<QPushButton>(*dialog, "btnLog_OK")->isEnabled());
    EXPECT_TRUE(Child<QLabel>(*dialog, "pnlLog_Sample")->text().isEmpty());
}

TEST_F(LogDialog, AnEmptyHistoryFileHasNothingToSelect) {
    WriteHistory({});
    auto dialog = Open();
    EXPECT_EQ(Child<QComboBox>(*dialog, "cmbLog_Select")->count(), 0);
    // The message differs from the one for a missing file: here a history exists, but nothing is
    // selected in it.
    EXPECT_EQ(Child<QLabel>(*dialog, "pnlLog_Sample")->text(),
              QStringLiteral("履歴は選択されていません"));
    EXPECT_FALSE(Child<QPushButton>(*dialog, "btnLog_OK")->isEnabled());
}

TEST_F(LogDialog, AConversionErrorLeavesTheEntriesBeforeItSelectable) {
    WriteHistory({Kept({"one"}), Kept({"two"})}, "x\r\nbroken\r\n");
    auto dialog = Open();
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    EXPECT_EQ(dialogs.messageBoxes()[0].text,
              QStringLiteral("'x' は整数ではありません (3 件目のメモ、13 行目)"));
    EXPECT_EQ(dialogs.messageBoxes()[0].flags, MB_ICONERROR);
    EXPECT_EQ(Child<QComboBox>(*dialog, "cmbLog_Select")->count(), 2);
    Select(*dialog, 1);
    EXPECT_EQ(Child<QPlainTextEdit>(*dialog, "memLog_Work")->toPlainText(), QStringLiteral("two"));
}

TEST_F(LogDialog, APreviewLargerThanTheSampleIsCentredAndComesBackWhenDroppedOutside) {
    WriteHistory({Kept({"large"}, 400, 300), Kept({"small"}, 100, 60)});
    auto dialog = Open();
    Select(*dialog, 0);
    QWidget* preview = Preview(*dialog);
    EXPECT_TRUE(preview->isVisible());
    // The numbers fit a sample area of 305 x 161 with halves cut towards zero: (305 - 400) / 2 is
    // -47 and (161 - 300) / 2 is -69. The small entry below lands at 102, 50 by the same sum.
    EXPECT_EQ(preview->geometry(), QRect(-47, -69, 400, 300));
    // The face lies 3 pixels inside the preview on all sides, so 400 x 300 leaves 394 x 294.
    EXPECT_EQ(Child<QWidget>(*dialog, "pbxLog_Upper")->geometry(), QRect(3, 3, 394, 294));
    EXPECT_EQ(Child<QWidget>(*dialog, "memLog_Work")->size(), QSize(400, 300));

    Select(*dialog, 1);
    EXPECT_EQ(preview->geometry(), QRect(102, 50, 100, 60));
    // Partly outside stays where it was dropped; wholly outside comes back to the centre.
    QTest::mousePress(preview, Qt::LeftButton, {}, QPoint(10, 10));
    // Positions are relative to the preview, so this drags it by 150, 80, from 102, 50 to 252,
    // 130. It then follows the pointer, which is why the release is again at 10, 10.
    QTest::mouseMove(preview, QPoint(10 + 150, 10 + 80));
    QTest::mouseRelease(preview, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(preview->geometry(), QRect(252, 130, 100, 60));
    QTest::mousePress(preview, Qt::LeftButton, {}, QPoint(10, 10));
    // Another 53 to the right puts the left edge at 305, exactly the width of the sample, so no
    // column of the preview is left inside.
    QTest::mouseMove(preview, QPoint(10 + 53, 10));
    QTest::mouseRelease(preview, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(preview->geometry(), QRect(102, 50, 100, 60));
    // Only the left button drags.
    QTest::mousePress(preview, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseMove(preview, QPoint(40, 40));
    QTest::mouseRelease(preview, Qt::RightButton, {}, QPoint(40, 40));
    EXPECT_EQ(preview->geometry(), QRect(102, 50, 100, 60));
}

TEST_F(LogDialog, UncheckedSizeShowsTheDefaultSize) {
    WriteHistory({Kept({"large"}, 400, 300)});
    auto dialog = Open();
    Select(*dialog, 0);
    Click(*dialog, "cbxLog_Size");
    // The default size is 200 x 80, centred anew: (305 - 200) / 2 is 52 and (161 - 80) / 2 is 40.
    EXPECT_EQ(Preview(*dialog)->geometry(), QRect(52, 40, 200, 80));
    Click(*dialog, "cbxLog_Size");
    EXPECT_EQ(Preview(*dialog)->geometry(), QRect(-47, -69, 400, 300));
}

TEST_F(LogDialog, UncheckingAllTakesEverythingFromTheDefaults) {
    WriteFile(QStringLiteral("petariko.INI"),
              "[NewMemo]\r\nColor=255\r\nFontName=Serif\r\nFontBold=1\r\nFontSize=14\r\n");
    NoteRecord kept = Kept({"kept text"});
    const QString picture = FilePath(QStringLiteral("pic.bmp"));
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The picture really exists, so an empty path in the result comes from the unticked box and
    // not from a failed load.
    ASSERT_TRUE(image.save(picture, "BMP"));
    kept.picturePath = picture.toStdString();
    WriteHistory({Kept({"zero"}), kept});
    QFile log(LogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Kept to compare at the end: choosing and accepting an entry must leave the history file
    // unchanged to the byte.
    const QByteArray before = log.readAll();
    log.close();

    auto dialog = Open();
    Select(*dialog, 1);
    Click(*dialog, "cbxLog_All");
    for (QCheckBox* box : OptionBoxes(*dialog)) {
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    }
    auto* preview = Preview(*dialog);
    EXPECT_EQ(preview->Attributes().color, 255u);
    EXPECT_EQ(preview->Attributes().font.name, "Serif");
    EXPECT_EQ(preview->Attributes().font.size, 14);
    EXPECT_EQ(preview->size(), QSize(200, 80));
    EXPECT_EQ(Child<QPlainTextEdit>(*dialog, "memLog_Work")->font().family(),
              QStringLiteral("Serif"));

    // One of the six back on does not change the seventh.
    Click(*dialog, "cbxLog_Color");
    EXPECT_EQ(preview->Attributes().color, 0x00C0FFC0u);
    EXPECT_FALSE(Child<QCheckBox>(*dialog, "cbxLog_All")->isChecked());
    // Unticked again, so that OK is pressed with everything coming from the defaults.
    Click(*dialog, "cbxLog_Color");

    QTest::mouseClick(Child<QPushButton>(*dialog, "btnLog_OK"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    const RestoreResult result = dialog->Result();
    EXPECT_EQ(result.index, 1);
    // Bold comes from FontBold=1 in the INI file; the italic, stuck, locked and on-top flags of
    // the entry are all gone.
    EXPECT_EQ(result.attributes.flags, nfBold);
    EXPECT_TRUE(result.attributes.font.style.bold);
    EXPECT_EQ(result.attributes.picturePath, "");
    EXPECT_EQ(result.text, "");
    EXPECT_EQ(result.attributes.color, 255u);

    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), before);
}

// Each box takes its own group: without フォント the name comes from the defaults, the style
// still from the entry, also for an entry chosen after the box was unticked.
TEST_F(LogDialog, UntickingOnlyTheFontTakesTheNameFromTheDefaultsAndTheStyleFromTheEntry) {
    WriteFile(QStringLiteral("petariko.INI"), "[NewMemo]\r\nFontName=Serif\r\n");
    WriteHistory({Kept({"zero"}), Kept({"one"})});
    auto dialog = Open();
    Select(*dialog, 0);
    Click(*dialog, "cbxLog_FontName");
    auto* preview = Preview(*dialog);
    EXPECT_EQ(preview->Attributes().font.name, "Serif");
    EXPECT_TRUE(preview->Attributes().font.style.italic);
    // The second entry is selected while the box is already unticked, so the choice has to be
    // applied to each new entry and not just at the moment of the click.
    Select(*dialog, 1);
    EXPECT_EQ(preview->Attributes().font.name, "Serif");
    EXPECT_TRUE(preview->Attributes().font.style.italic);

    QTest::mouseClick(Child<QPushButton>(*dialog, "btnLog_OK"), Qt::LeftButton);
    const RestoreResult result = dialog->Result();
    EXPECT_EQ(result.index, 1);
    EXPECT_EQ(result.attributes.font.name, "Serif");
    EXPECT_EQ(result.attributes.flags, nfItalic);
}

TEST_F(LogDialog, OkTakesTheEntryWithOnlyItsStyleFlags) {
    WriteHistory({Kept({"one", "two"})});
    auto dialog = Open();
    Select(*dialog, 0);
    QTest::mouseClick(Child<QPushButton>(*dialog, "btnLog_OK"), Qt::LeftButton);
    const RestoreResult result = dialog->Result();
    EXPECT_EQ(result.index, 0);
    // Of the entry's four flags only the italic one is handed on; stuck, locked and on top are
    // left out.
    EXPECT_EQ(result.attributes.flags, nfItalic);
    EXPECT_EQ(result.attributes.width, 240);
    EXPECT_EQ(result.attributes.font.color, 0x000000FFu);
    EXPECT_EQ(result.attributes.font.name, "IPAGothic");
    EXPECT_EQ(result.text, "one\ntwo");
}

TEST_F(LogDialog, APictureThatCannotBeReadWarnsOncePerSource) {
    NoteRecord kept = Kept({"with picture"});
    kept.picturePath = FilePath(QStringLiteral("missing.bmp")).toStdString();
    WriteHistory({kept, Kept({"other"})});
    auto dialog = Open();
    Select(*dialog, 0);
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    const auto box = dialogs.messageBoxes()[0];
    EXPECT_EQ(box.text, FilePath(QStringLiteral("missing.bmp")) +
                            QStringLiteral("がオープンできませんでした"));
    EXPECT_EQ(box.caption, QStringLiteral("ペタリコ for Windows"));
    EXPECT_EQ(box.flags, MB_ICONINFORMATION);
    // A picture that fails to load is also dropped from the attributes, so neither the preview nor
    // the result refers to it.
    EXPECT_EQ(Preview(*dialog)->Attributes().picturePath, "");

    // Coming back to the entry, and switching the picture off and on, each give the dialog a
    // reason to try the file again; the number of messages must stay at one.
    Select(*dialog, 1);
    Select(*dialog, 0);
    Click(*dialog, "cbxLog_Image");
    Click(*dialog, "cbxLog_Image");
    EXPECT_EQ(dialogs.messageBoxes().size(), 1u);
    QTest::mouseClick(Child<QPushButton>(*dialog, "btnLog_OK"), Qt::LeftButton);
    EXPECT_EQ(dialog->Result().attributes.picturePath, "");
}

TEST_F(LogDialog, APicturePathIsLookedUpOnlyWithinItsBound) {
    // Real pictures at paths of the bound and of one character more; a megabyte of path last.
    const auto pathOf = [&](std::size_t length) {
        const std::string start = folder.File("");
        // Fills up with the letter p so that the whole path, folder and the four characters of
        // .bmp included, has exactly the length asked for. The folder's own path must be shorter
        // than that.
        return start + std::string(length - start.size() - 4, 'p') + ".bmp";
    };
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const struct {
        std::string path;
        bool loads;
    } cases[] = {{pathOf(247), true}, {pathOf(248), false}, {std::string(1 << 20, 'x'), false}};
    std::vector<NoteRecord> records;
    for (const auto& c : cases) {
        // Keeps the megabyte-long path from being written to disk. The other two are saved for
        // real, so the path of 248 characters is refused for its length and not because the file
        // is missing.
        if (c.path.size() < 255 + folder.File("").size()) {
            ASSERT_TRUE(image.save(QString::fromStdString(c.path), "BMP")) << c.path.size();
        }
        records.push_back(Kept({"picture"}));
        records.back().picturePath = c.path;
    }
    WriteHistory(records);
    auto dialog = Open();
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].path.size());
        // Messages of the previous round are dropped, so the count below belongs to this
        // selection. On the way to the third entry the second is selected again, but it has
        // already given its warning and adds no other.
        dialogs.clear();
        Select(*dialog, static_cast<int>(k));
        const auto* preview = Preview(*dialog);
        if (cases[k].loads) {
            EXPECT_TRUE(dialogs.messageBoxes().empty());
            EXPECT_EQ(preview->Attributes().picturePath, cases[k].path);
            EXPECT_FALSE(preview->Picture().isNull());
            continue;
        }
        ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
        // The message shows at most 247 characters of the path and then an ellipsis, so even the
        // path of 248 is cut, by one character.
        EXPECT_EQ(dialogs.messageBoxes()[0].text,
                  QString::fromStdString(cases[k].path.substr(0, 247)) +
                      QStringLiteral("…がオープンできませんでした"));
        EXPECT_EQ(preview->Attributes().picturePath, "");
    }
}

TEST_F(LogDialog, CancelAfterAnyChoiceLeavesMinusOne) {
    WriteHistory({Kept({"one"}), Kept({"two"})});
    auto dialog = Open();
    Select(*dialog, 1);
    Click(*dialog, "cbxLog_Text");
    Click(*dialog, "cbxLog_All");
    QTest::mouseClick(Child<QPushButton>(*dialog, "btnLog_Cancel"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    // Compares the whole result with a fresh one, so neither the selected entry nor the unticked
    // boxes may leave a trace after Cancel.
    EXPECT_EQ(dialog->Result(), RestoreResult{});
}

TEST_F(LogDialog, ThePreviewPaintsAStuckFrameAndTheFaceOnlyWithText) {
    SetOptions(CurrentOptions() & ~ofFrameColor);
    NoteRecord kept = Kept({"WWWWWWWW", "WWWWWWWW"}, 120, 80);
    kept.flags = 0;  // an unstuck entry previews as stuck all the same
    // Black text on a light face lets the check below find the text by counting dark pixels.
    kept.font.color = 0;
    WriteHistory({kept});
    auto dialog = Open();
    Select(*dialog, 0);
    QWidget* preview = Preview(*dialog);
    const QImage shown = preview->grab().toImage();
    const DrawnPixels rings = PixelsOf(HistoryPreviewRings(120, 80, 0x00C0FFC0, false), 120, 80);
    for (const auto& [at, colour] : rings) {
        ASSERT_EQ(shown.pixelColor(at.first, at.second), ToQColor(colour))
            << at.first << "," << at.second;
    }
    // Every ring at the amount 64, the bottom-left corner in the lighter shade.
    EXPECT_EQ(shown.pixelColor(2, 77), ToQColor(LighterShade(0x00C0FFC0, 64)));
    EXPECT_EQ(shown.pixelColor(117, 2), ToQColor(DarkerShade(0x00C0FFC0, 64)));

    // Counts only inside the frame, x 3 to 116 and y 3 to 76, so its darker shades cannot be taken
    // for text.
    const auto darkPixels = [&](const QImage& image) {
        int dark = 0;
        for (int y = 3; y < 77; ++y) {
            for (int x = 3; x < 117; ++x) {
                dark += image.pixelColor(x, y).lightness() < 100 ? 1 : 0;
            }
        }
        return dark;
    };
    EXPECT_GT(darkPixels(shown), 20);
    Click(*dialog, "cbxLog_Text");
    // With the text unticked not one dark pixel may remain, which also shows that the ones counted
    // before were the text.
    EXPECT_EQ(darkPixels(preview->grab().toImage()), 0);
}

TEST_F(LogDialog, ThePictureIsStretchedOverTheFace) {
    const QString picture = FilePath(QStringLiteral("pic.bmp"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture, "BMP"));
    NoteRecord kept = Kept({}, 100, 60);
    kept.picturePath = picture.toStdString();
    WriteHistory({kept});
    auto dialog = Open();
    Select(*dialog, 0);
    const QImage shown = Preview(*dialog)->grab().toImage();
    // The two opposite corners of the face, 3, 3 and 100 - 4 = 96, 60 - 4 = 56. A picture of 4 x 4
    // drawn at its own size could not reach both. The pixel at 1, 1 belongs to the frame, which
    // the picture must not cover.
    EXPECT_EQ(shown.pixelColor(3, 3), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(96, 56), QColor(Qt::blue));
    EXPECT_NE(shown.pixelColor(1, 1), QColor(Qt::blue));
}

}  // namespace
