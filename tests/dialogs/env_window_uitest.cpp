/*
 * Checks how the settings dialog turns petariko.INI into control states and back. The usual path
 * is to write a settings file, call Open, work the controls by name, press OK and compare the
 * file's bytes. The file has to be written before Open, since the dialog fills itself during
 * construction. File, font and colour dialogs are answered by the fixture's dialogs object, so an
 * answer is queued before the click that asks for it, and the requests and message boxes it
 * records are checked afterwards.
 */
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <memory>
#include <string>

#include "dialogs/env_preview.h"
#include "dialogs/env_window.h"
#include "platform/canvas.h"
#include "settings/settings_keys.h"
#include "support/children.h"
#include "support/default_settings.h"
#include "support/note_fixture.h"

namespace {

// The settings dialog on a program whose files are in a temporary folder.
class EnvDialog : public NoteFixture {
  protected:
    QString Settings() const { return FilePath(QStringLiteral("petariko.INI")); }
    QString Base() const { return FilePath(QStringLiteral("petariko")); }
    // A file that cannot be opened gives a marker text, so that it differs from an empty one.
    QByteArray SettingsBytes() const {
        QFile file(Settings());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    }
    // The new dialog is built before the old one is destroyed, and it stays hidden until a test
    // calls show. Pointers got from Find belong to the dialog they were taken from and end with
    // it.
    TfrmEnv& Open() {
        dialog = std::make_unique<TfrmEnv>(nullptr, frmInfo->Settings());
        return *dialog;
    }
    template <class T>
    T* Find(const char* name) const {
        return Child<T>(dialog.get(), name);
    }
    TEnvPreview* Preview() const { return Find<TEnvPreview>("pnlEnv_Preview"); }
    bool Ticked(const char* name) const { return Find<QCheckBox>(name)->isChecked(); }
    bool Selected(const char* name) const { return Find<QRadioButton>(name)->isChecked(); }
    // QTest sends the event to the widget itself, so this works before the dialog is shown; a
    // disabled button does not react. QAbstractButton covers push buttons, radio buttons and check
    // boxes alike.
    void Click(const char* name) const {
        QTest::mouseClick(Find<QAbstractButton>(name), Qt::LeftButton);
    }
    void Ok() const { Click("btnEnv_OK"); }

    std::unique_ptr<TfrmEnv> dialog;
};

// The boxes added below a page's last group are wholly on the page with room to its edge and
// to the group, and cover no other control; the designed controls keep their places.
TEST_F(EnvDialog, BoxesBelowTheLastGroupsHaveRoomOnTheirPages) {
    TfrmEnv& env = Open();
    env.show();
    // aboveDesigned is the place the group must still have, in the coordinates of its page.
    struct Strip {
        int page;
        QCheckBox* box;
        QGroupBox* above;
        QRect aboveDesigned;
    };
    const Strip strips[] = {
        {2, Find<QCheckBox>("cbxEnv_TrayIcon"), Find<QGroupBox>("gbxEnv_StyleResize"),
         QRect(12, 180, 389, 81)},
        {2, Find<QCheckBox>("cbxEnv_AllWorkspaces"), Find<QGroupBox>("gbxEnv_StyleResize"),
         QRect(12, 180, 389, 81)},
        {3, Find<QCheckBox>("cbxEnv_AutoStart"), Find<QGroupBox>("gbxEnv_Lock"),
         QRect(12, 172, 389, 101)},
    };
    constexpr int kRoom = 2;
    for (const Strip& s : strips) {
        SCOPED_TRACE(s.box->text().toStdString());
        Find<QTabWidget>("tnbEnv")->setCurrentIndex(s.page);
        QWidget* page = Find<QTabWidget>("tnbEnv")->currentWidget();
        // geometry is relative to the parent, so the comparisons below hold only for a box
        // directly on the page.
        ASSERT_EQ(s.box->parentWidget(), page);
        const QRect box = s.box->geometry();
        EXPECT_EQ(s.above->geometry(), s.aboveDesigned);
        EXPECT_TRUE(page->rect().adjusted(kRoom, kRoom, -kRoom, -kRoom).contains(box))
            << box.bottom() << " on a page of height " << page->height();
        // QRect's bottom is the last row inside, hence the - 1. The group at 180 with height 81
        // ends at row 260, so a box may start at row 263 at the earliest: 263 - 260 - 1 = 2.
        EXPECT_GE(box.top() - s.above->geometry().bottom() - 1, kRoom);
        // findChildren goes down through nested widgets too, so each one is mapped to page
        // coordinates first. The box itself and its children are left out, as they would overlap
        // it by nature.
        for (const QWidget* other : page->findChildren<QWidget*>()) {
            if (other != s.box && other->parentWidget() != s.box) {
                const QRect where(other->mapTo(page, QPoint(0, 0)), other->size());
                EXPECT_FALSE(where.intersects(box)) << other->objectName().toStdString();
            }
        }
    }
    EXPECT_EQ(Find<QCheckBox>("cbxEnv_AutoStart")->text(), QStringLiteral("ログイン時に起動する"));
    EXPECT_EQ(Find<QTabWidget>("tnbEnv")->geometry(), QRect(8, 8, 421, 313));
    EXPECT_EQ(env.size(), QSize(439, 358));
}

TEST_F(EnvDialog, WithoutASettingsFileShowsEveryDefault) {
    // The test writes no settings file, so what the controls show comes from built-in defaults.
    TfrmEnv& env = Open();
    EXPECT_EQ(env.windowTitle(), QStringLiteral("ペタリコ for Windows 環境設定"));
    EXPECT_EQ(env.size(), QSize(439, 358));
    EXPECT_FALSE(env.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(env.windowFlags().testFlag(Qt::WindowSystemMenuHint));
    const QTabWidget* pages = Find<QTabWidget>("tnbEnv");
    ASSERT_EQ(pages->count(), 4);
    EXPECT_EQ(pages->currentIndex(), 0);
    const char* const titles[] = {"ファイル", "新規メモ", "操作", "動作"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pages->tabText(i), QString::fromUtf8(titles[i]));
    }
    EXPECT_EQ(Find<QPushButton>("btnEnv_OK")->text(), QStringLiteral("ＯＫ"));
    EXPECT_EQ(Find<QPushButton>("btnEnv_Cancel")->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    EXPECT_EQ(Find<QPushButton>("btnEnv_Help")->text(), QStringLiteral("ヘルプ"));
    EXPECT_EQ(Find<QPushButton>("btnEnv_OK")->geometry(), QRect(192, 324, 73, 25));

    for (const char* name : {"rbtnEnv_DatDefault", "rbtnEnv_LogDefault", "rbtnEnv_MemoDefault",
                             "rbtnEnv_StyleMoveFill", "rbtnEnv_StyleResizeFill"}) {
        EXPECT_TRUE(Selected(name)) << name;
    }
    struct Path {
        const char *edit, *browse, *ext;
    };
    // The two default paths share a base name but not the case of their extension: .dat and .LOG.
    // On a case-sensitive file system .log would be another file.
    for (const Path& p :
         {Path{"edtEnv_Dat", "btnEnv_Dat", ".dat"}, Path{"edtEnv_Log", "btnEnv_Log", ".LOG"}}) {
        const QLineEdit* edit = Find<QLineEdit>(p.edit);
        EXPECT_EQ(edit->text(), Base() + QString::fromLatin1(p.ext));
        EXPECT_FALSE(edit->isEnabled());
        // The edits are disabled here, so their colours are read from the Disabled group of the
        // palette.
        EXPECT_EQ(edit->palette().color(QPalette::Disabled, QPalette::Base), QColor(192, 192, 192));
        EXPECT_EQ(edit->palette().color(QPalette::Disabled, QPalette::Text), QColor(128, 128, 128));
        EXPECT_FALSE(Find<QPushButton>(p.browse)->isEnabled());
    }
    for (const char* name : {"cbxEnv_StyleDropText", "cbxEnv_StyleDropImage", "cbxEnv_StyleColor",
                             "cbxEnv_Set_Splash", "cbxEnv_LockDrag", "cbxEnv_LockResize"}) {
        EXPECT_TRUE(Ticked(name)) << name;
    }
    for (const char* name :
         {"cbxEnv_DatBackUp", "cbxEnv_LogBackUp", "cbxEnv_AutoDisp", "cbxEnv_JtoE",
          "cbxEnv_ShortCut", "cbxEnv_LockEdit", "cbxEnv_LockDelete", "cbxEnv_LockFont",
          "cbxEnv_LockColor", "cbxEnv_LockImage", "cbxEnv_LockBring"}) {
        EXPECT_FALSE(Ticked(name)) << name;
    }
    // In default mode the appearance cannot be edited, so its buttons and panel are off.
    for (const char* name : {"btnEnv_MemoColor", "btnEnv_MemoFont", "btnEnv_MemoImage"}) {
        EXPECT_FALSE(Find<QPushButton>(name)->isEnabled()) << name;
    }
    EXPECT_FALSE(Find<QWidget>("pnlEnv_Memo")->isEnabled());
    const NewNoteDefaults shown = Preview()->Appearance();
    EXPECT_EQ(shown, NewNoteDefaults{});
    // Centred in an area of 279 x 173: (279 - 200) / 2 = 39 and (173 - 80) / 2 = 46.
    EXPECT_EQ(Preview()->geometry(), QRect(39, 46, 200, 80));
    EXPECT_TRUE(dialogs.requests().empty());
}

TEST_F(EnvDialog, AStoredCustomPathOpensInCustomModeAndIsWrittenAsTyped) {
    // BackUp=2 ticks the box and comes back as 1. The empty log path counts as a stored value, not
    // as a missing one.
    WriteSettings(
        "[DataFile]\r\nDefault=0\r\nPath=/srv/notes/mine.dat\r\nBackUp=2\r\n"
        "[LogFile]\r\nDefault=0\r\nPath=\r\n");
    Open();
    EXPECT_TRUE(Selected("rbtnEnv_DatCustom"));
    const QLineEdit* dat = Find<QLineEdit>("edtEnv_Dat");
    EXPECT_EQ(dat->text(), QStringLiteral("/srv/notes/mine.dat"));
    EXPECT_TRUE(dat->isEnabled());
    EXPECT_EQ(dat->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_TRUE(Find<QPushButton>("btnEnv_Dat")->isEnabled());
    EXPECT_TRUE(Ticked("cbxEnv_DatBackUp"));
    // An emptied custom path stays empty, not the default.
    EXPECT_TRUE(Selected("rbtnEnv_LogCustom"));
    EXPECT_EQ(Find<QLineEdit>("edtEnv_Log")->text(), QString());

    Ok();
    const QByteArray written = SettingsBytes();
    // The keys are compared as one run of bytes, so their order and the CRLF endings count too.
    EXPECT_TRUE(written.contains("[DataFile]\r\nDefault=0\r\nPath=/srv/notes/mine.dat\r\nBackUp=1"))
        << written.constData();
    EXPECT_TRUE(written.contains("[LogFile]\r\nDefault=0\r\nPath=\r\nBackUp=0"))
        << written.constData();
}

// The buttons stand for 1 to 3 in the order fill, frame, boss. Move=5 matches none of them, and
// with none selected OK writes 3; the valid Resize=2 next to it passes through unchanged.
TEST_F(EnvDialog, AMoveStyleOutsideOneToThreeSelectsNoneAndIsWrittenAsThree) {
    WriteSettings("[Style]\r\nMove=5\r\nResize=2\r\n");
    Open();
    for (const char* name :
         {"rbtnEnv_StyleMoveFill", "rbtnEnv_StyleMoveFrame", "rbtnEnv_StyleMoveBoss"}) {
        EXPECT_FALSE(Selected(name)) << name;
    }
    EXPECT_TRUE(Selected("rbtnEnv_StyleResizeFrame"));
    Ok();
    EXPECT_TRUE(SettingsBytes().contains("Move=3\r\nResize=2\r\n")) << SettingsBytes().constData();
}

// Each of the move and resize styles is read from its own buttons, whatever the other one is.
TEST_F(EnvDialog, EveryPairOfMoveAndResizeStylesIsWrittenByOk) {
    const char* move[] = {"rbtnEnv_StyleMoveFill", "rbtnEnv_StyleMoveFrame",
                          "rbtnEnv_StyleMoveBoss"};
    const char* resize[] = {"rbtnEnv_StyleResizeFill", "rbtnEnv_StyleResizeFrame",
                            "rbtnEnv_StyleResizeBoss"};
    for (int m = 0; m < 3; ++m) {
        for (int r = 0; r < 3; ++r) {
            SCOPED_TRACE(std::to_string(m + 1) + " " + std::to_string(r + 1));
            // Each round after the first opens on the file the last one wrote, so the new choice
            // must replace the old. Radio buttons under one parent exclude each other: if the two
            // sets shared a parent, the resize choice would clear the move choice.
            Open();
            Find<QRadioButton>(move[m])->setChecked(true);
            Find<QRadioButton>(resize[r])->setChecked(true);
            Ok();
            const std::string expected =
                "Move=" + std::to_string(m + 1) + "\r\nResize=" + std::to_string(r + 1) + "\r\n";
            EXPECT_TRUE(SettingsBytes().contains(expected.c_str())) << SettingsBytes().constData();
        }
    }
}

TEST_F(EnvDialog, OkWithEveryControlAtItsDefaultWritesExactlyTheDefaultFile) {
    Open();
    Ok();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Compared whole, so an extra key, a missing one or another order fails.
    EXPECT_EQ(SettingsBytes(), QByteArray(kDefaultSettingsFile));
}

// A switch of the settings table is one check box: the key's value fills it, OK writes what it
// says. Every check box but the login start belongs to a row.
TEST_F(EnvDialog, EverySwitchIsOneCheckBoxFilledFromItsKeyAndWrittenByOk) {
    QStringList tableBoxes;
    for (const SettingsRow& row : DialogSettings()) {
        // Rows without a control have no check box to try.
        if (row.control.empty()) {
            continue;
        }
        SCOPED_TRACE(std::string(row.name));
        // The file holds the opposite of the default: a row with default 1 gets =0 and must show
        // an empty box, one with default 0 gets =1 and must show a tick. Turning the box back then
        // has to give the default file, which also shows that no other key was changed.
        const bool flipped = row.byDefault == 0;
        WriteSettings("[" + std::string(row.section) + "]\r\n" + std::string(row.name) +
                      (flipped ? "=1\r\n" : "=0\r\n"));
        Open();
        QCheckBox* box = dialog->SwitchBox(row);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->isChecked(), flipped);
        box->setChecked(!flipped);
        Ok();
        EXPECT_EQ(SettingsBytes(), QByteArray(kDefaultSettingsFile));
        tableBoxes.append(box->objectName());
    }
    // The other direction: a box whose name the loop did not collect has no row in the table.
    Open();
    for (const QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
        if (box->objectName() != QStringLiteral("cbxEnv_AutoStart")) {
            EXPECT_TRUE(tableBoxes.contains(box->objectName())) << box->objectName().toStdString();
        }
    }
}

TEST_F(EnvDialog, DefaultModeRemovesStoredPathsAndAppearanceAndKeepsForeignSections) {
    // The stored paths, size, colour and font must go. What is expected afterwards is [Mine] with
    // a blank line, followed by the default file; [Memo] is dropped along with the sections that
    // are written anew.
    WriteSettings(
        "[DataFile]\r\nDefault=0\r\nPath=/a/b.dat\r\n"
        "[LogFile]\r\nDefault=0\r\nPath=/a/b.LOG\r\n"
        "[NewMemo]\r\nDefault=0\r\nWidth=300\r\nHeight=90\r\nColor=255\r\n"
        "FontName=Serif\r\n"
        "[Memo]\r\nOld=1\r\n[Mine]\r\nKeep=yes\r\n");
    Open();
    EXPECT_TRUE(Selected("rbtnEnv_MemoCustom"));
    // 300 x 90 shows that the stored appearance was in use before the clicks below discard it.
    EXPECT_EQ(Preview()->size(), QSize(300, 90));
    Click("rbtnEnv_DatDefault");
    Click("rbtnEnv_LogDefault");
    Click("rbtnEnv_MemoDefault");
    EXPECT_EQ(Find<QLineEdit>("edtEnv_Dat")->text(), Base() + QStringLiteral(".dat"));
    EXPECT_FALSE(Find<QLineEdit>("edtEnv_Dat")->isEnabled());
    EXPECT_EQ(Preview()->Appearance(), NewNoteDefaults{});
    Ok();
    EXPECT_EQ(SettingsBytes(), QByteArray("[Mine]\r\nKeep=yes\r\n\r\n") + kDefaultSettingsFile);
}

TEST_F(EnvDialog, CustomModeShowsTheStoredAppearanceAgainAfterDefaultMode) {
    WriteSettings("[NewMemo]\r\nDefault=1\r\nWidth=150\r\nHeight=60\r\nColor=255\r\n");
    Open();
    // Default mode still shows what is stored.
    EXPECT_EQ(Preview()->Color(), 255u);
    Click("rbtnEnv_MemoCustom");
    EXPECT_TRUE(Find<QWidget>("pnlEnv_Memo")->isEnabled());
    // This blue is not stored yet. Default mode replaces it by the default colour, and custom mode
    // then goes back to the stored 255, not to the blue.
    dialogs.answerColor(QColor(0, 0, 255));
    Click("btnEnv_MemoColor");
    EXPECT_EQ(Preview()->Color(), RgbColor(0, 0, 255));
    Click("rbtnEnv_MemoDefault");
    EXPECT_EQ(Preview()->Color(), kDefaultNoteColor);
    Click("rbtnEnv_MemoCustom");
    EXPECT_EQ(Preview()->Color(), 255u);
    // The stored size is centred again: (279 - 150) / 2 = 64 and (173 - 60) / 2 = 56.
    EXPECT_EQ(Preview()->geometry(), QRect(64, 56, 150, 60));
}

TEST_F(EnvDialog, FontAndColourButtonsSetTheAppearanceThatOkStores) {
    WriteSettings("[NewMemo]\r\nDefault=0\r\n");
    TfrmEnv& env = Open();
    QFont chosen(QStringLiteral("Serif"));
    chosen.setPointSize(14);
    chosen.setBold(true);
    chosen.setUnderline(true);
    dialogs.answerFont(FontChoice{chosen, QColor(255, 0, 0)});
    Click("btnEnv_MemoFont");
    ASSERT_EQ(dialogs.requests().size(), 1u);
    // The font dialog starts from the preview's current font, and the colour dialog further down
    // from its current colour; each is still the default when it is asked for.
    EXPECT_EQ(dialogs.requests()[0].initialFont.font.family(), QStringLiteral("System"));
    EXPECT_EQ(dialogs.requests()[0].initialFont.font.pointSize(), 10);
    // The sample text is broken in the chosen font from now on.
    EXPECT_EQ(Find<QPlainTextEdit>("memEnv_Memo")->font().family(), QStringLiteral("Serif"));
    dialogs.answerColor(QColor(0, 255, 0));
    Click("btnEnv_MemoColor");
    EXPECT_EQ(dialogs.requests()[1].initialColor, QColor(255, 255, 128));
    Ok();
    // Colours are stored as numbers with red in the lowest byte: green is 255 * 256 = 65280 and
    // red is 255. The size was not touched and is written as 200 x 80.
    EXPECT_TRUE(
        SettingsBytes().contains("[NewMemo]\r\nDefault=0\r\nWidth=200\r\nHeight=80\r\n"
                                 "Color=65280\r\nFontName=Serif\r\nFontSize=14\r\n"
                                 "FontColor=255\r\nFontBold=1\r\nFontItalic=0\r\n"
                                 "FontUnderline=1\r\nFontStrikeout=0\r\n\r\n"))
        << SettingsBytes().constData();
    EXPECT_EQ(env.result(), QDialog::Accepted);
}

TEST_F(EnvDialog, CancelAndEscapeWriteNothing) {
    // A comment line and bare LF endings: OK writes CRLF, so even a rewrite with the same values
    // would change these bytes.
    const char stored[] = "; mine\n[Style]\nMove=2\n[Lock]\nEditLock=1\n";
    // Both ways out follow the same edits, which would show in the file if anything were saved.
    for (const bool escape : {false, true}) {
        WriteSettings(stored);
        Open();
        Click("rbtnEnv_DatCustom");
        Find<QLineEdit>("edtEnv_Dat")->setText(QStringLiteral("/elsewhere.dat"));
        Click("cbxEnv_LockEdit");
        Click("rbtnEnv_MemoCustom");
        if (escape) {
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
        } else {
            Click("btnEnv_Cancel");
        }
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(SettingsBytes(), QByteArray(stored)) << (escape ? "escape" : "cancel");
    }
}

TEST_F(EnvDialog, ReturnInAnEditPressesNothing) {
    Open();
    dialog->show();
    Click("rbtnEnv_DatCustom");
    // QDialog passes Return from a line edit on to its default button, which would close the
    // dialog or start an action in the middle of typing. The absent settings file shows that OK
    // did not run, and the loop below that no button is the default.
    QTest::keyClick(Find<QLineEdit>("edtEnv_Dat"), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(SettingsBytes(), QByteArray("<no file>"));
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
    }
}

TEST_F(EnvDialog, AFailedWriteNamesTheFileAndKeepsTheDialogAsTheUserLeftIt) {
    // A folder where the settings file should be: nothing can replace it.
    ASSERT_TRUE(QDir().mkdir(Settings()));
    Open();
    dialog->show();
    Click("rbtnEnv_DatCustom");
    Find<QLineEdit>("edtEnv_Dat")->setText(QStringLiteral("/typed/by/me.dat"));
    Click("cbxEnv_ShortCut");
    // OK cannot write here. The message box names the file, and the dialog stays open with the
    // typed path, the tick and the choice, so the user can try again without entering them anew.
    Ok();
    const auto boxes = dialogs.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(Settings() + QStringLiteral(" に書き込めません (")))
        << boxes[0].text.toStdString();
    // MB_ICONMASK picks the icon bits out of the flags, so the buttons of the box do not matter
    // here.
    EXPECT_EQ(boxes[0].flags & MB_ICONMASK, MB_ICONERROR);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Find<QLineEdit>("edtEnv_Dat")->text(), QStringLiteral("/typed/by/me.dat"));
    EXPECT_TRUE(Ticked("cbxEnv_ShortCut"));
    EXPECT_TRUE(Selected("rbtnEnv_DatCustom"));
}

TEST_F(EnvDialog, BrowseButtonsStartInTheEditsFolderAndKeepAMatchingExtension) {
    const QString folderPath = FolderPath();
    WriteSettings("[DataFile]\r\nDefault=0\r\n[LogFile]\r\nDefault=0\r\nPath=/no/such/x.LOG\r\n");
    Open();
    // The start folder is taken from the edit's text at the time of the click, not from the stored
    // path.
    Find<QLineEdit>("edtEnv_Dat")->setText(folderPath + QStringLiteral("/cur.dat"));
    struct Case {
        const char* answer;
        const char* expected;
    };
    // A matching extension is kept as it is; a different one is replaced, so notes.txt becomes
    // notes.DAT.
    for (const Case& c : {Case{"/home/u/old.dat", "/home/u/old.dat"},
                          Case{"/home/u/notes.txt", "/home/u/notes.DAT"}}) {
        dialogs.answerOpenFile(QString::fromUtf8(c.answer));
        Click("btnEnv_Dat");
        EXPECT_EQ(Find<QLineEdit>("edtEnv_Dat")->text(), QString::fromUtf8(c.expected));
    }
    // No answer stands for a cancelled file dialog: the edit keeps its text.
    dialogs.answerOpenFile(std::nullopt);
    Click("btnEnv_Dat");
    EXPECT_EQ(Find<QLineEdit>("edtEnv_Dat")->text(), QStringLiteral("/home/u/notes.DAT"));
    // A name without an extension gets one in lower case: kept becomes kept.log.
    dialogs.answerOpenFile(QStringLiteral("/home/u/kept"));
    Click("btnEnv_Log");
    EXPECT_EQ(Find<QLineEdit>("edtEnv_Log")->text(), QStringLiteral("/home/u/kept.log"));

    const auto& asked = dialogs.requests();
    // Three clicks on the data button, the cancelled one included, come before the one on the log
    // button, so the log request is at index 3.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].title, QStringLiteral("データファイルの選択"));
    EXPECT_EQ(asked[0].filter, QStringLiteral("データファイル(*.dat)|*.dat"));
    EXPECT_EQ(asked[0].initialPath, folderPath);
    EXPECT_EQ(asked[0].defaultSuffix, QStringLiteral("dat"));  // a new file may be named
    EXPECT_EQ(asked[3].defaultSuffix, QStringLiteral("log"));
    // A folder that is not there gives no start folder.
    EXPECT_EQ(asked[3].title, QStringLiteral("履歴ファイルの選択"));
    EXPECT_EQ(asked[3].filter, QStringLiteral("履歴ファイル(*.log)|*.log"));
    EXPECT_EQ(asked[3].initialPath, QString());
}

TEST_F(EnvDialog, APictureIsLoadedFromTheChosenFileAndAFailureKeepsItsPath) {
    WriteSettings("[NewMemo]\r\nDefault=0\r\n");
    Open();
    // A small real bitmap, so that the first choice loads and the failing one after it has a
    // picture to drop.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(FilePath(QStringLiteral("a.bmp")), "BMP"));

    dialogs.answerOpenFile(FilePath(QStringLiteral("a.bmp")));
    Click("btnEnv_MemoImage");
    ASSERT_FALSE(dialogs.requests().empty());
    EXPECT_EQ(dialogs.requests()[0].title, QStringLiteral("イメージファイルの選択"));
    EXPECT_EQ(dialogs.requests()[0].filter, QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟ(*.bmp)|*.bmp"));
    EXPECT_EQ(dialogs.requests()[0].initialPath, QString());
    EXPECT_EQ(Preview()->Hint(), FilePath(QStringLiteral("a.bmp")));
    EXPECT_EQ(Preview()->Picture().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(dialogs.messageBoxes().empty());

    // A text file named .bmp: the preview drops the red picture, as new notes get none.
    WriteFile(QStringLiteral("text.bmp"), "not a picture\n");
    dialogs.answerOpenFile(FilePath(QStringLiteral("text.bmp")));
    Click("btnEnv_MemoImage");
    EXPECT_EQ(Preview()->Hint(), FilePath(QStringLiteral("text.bmp")));
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    EXPECT_TRUE(dialogs.messageBoxes()[0].text.contains(QStringLiteral("text.bmp")));
    EXPECT_TRUE(Preview()->Picture().isNull());
    // Read near the bottom middle of the face, where the red picture would still show if it had
    // been kept; the note colour has to be there instead.
    const QImage face = Child<QWidget>(Preview(), "pbxEnv_Upper")->grab().toImage();
    EXPECT_EQ(face.pixelColor(face.width() / 2, face.height() - 2), ToQColor(Preview()->Color()));
    // The chosen path is stored although its picture did not load.
    Ok();
    EXPECT_TRUE(SettingsBytes().contains(
        ("ImagePath=" + FilePath(QStringLiteral("text.bmp"))).toUtf8() + "\r\n"));
}

TEST_F(EnvDialog, AStoredPictureThatCannotLoadIsToldOnceAndEverythingElseIsFilled) {
    // These values all differ from the defaults: width 120 instead of 200, and one key each from
    // [Style], [Lock] and [Menu]. If the failed picture ended the filling early, some of them
    // would still show a default.
    WriteSettings(
        "[NewMemo]\r\nDefault=0\r\nWidth=120\r\nImagePath=/gone/pic.bmp\r\n"
        "[Style]\r\nMove=2\r\n[Lock]\r\nBringLock=1\r\n[Menu]\r\nShortCut=1\r\n");
    Open();
    const auto boxes = dialogs.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("/gone/pic.bmp")));
    EXPECT_EQ(Preview()->width(), 120);
    EXPECT_TRUE(Selected("rbtnEnv_StyleMoveFrame"));
    EXPECT_TRUE(Ticked("cbxEnv_LockBring"));
    EXPECT_TRUE(Ticked("cbxEnv_ShortCut"));
    // The path of the missing picture is written back, so the setting survives until the file is
    // there again.
    Ok();
    EXPECT_TRUE(SettingsBytes().contains("ImagePath=/gone/pic.bmp\r\n"));
    EXPECT_TRUE(SettingsBytes().contains("Move=2\r\n"));
}

TEST_F(EnvDialog, ThePageSetsTheHelpTopicOfTheButtons) {
    Open();
    dialog->show();
    auto* pages = Find<QTabWidget>("tnbEnv");
    for (int page = 0; page < 4; ++page) {
        pages->setCurrentIndex(page);
        // Cleared in each round, so that the single request counted below comes from this click.
        help.clear();
        Click("btnEnv_Help");
        ASSERT_EQ(help.requests().size(), 1u);
        EXPECT_EQ(help.requests()[0].command, HELP_CONTEXT);
        // The topics run 110, 120, 130, 140 from the first page to the fourth, and the buttons
        // below the pages carry the topic of the page in front.
        EXPECT_EQ(help.requests()[0].data, 110 + 10 * page);
        EXPECT_EQ(Find<QPushButton>("btnEnv_OK")->property("HelpContext").toInt(), 110 + 10 * page);
    }
    // F1 on a control asks for its own page's topic.
    help.clear();
    // The loop left the fourth page in front, which holds this box, so it is visible and can take
    // the focus.
    auto* lockBox = Find<QCheckBox>("cbxEnv_LockEdit");
    lockBox->setFocus();
    QTest::keyClick(lockBox, Qt::Key_F1);
    ASSERT_EQ(help.requests().size(), 1u);
    EXPECT_EQ(help.requests()[0].data, 140);
}

TEST_F(EnvDialog, EachLockKeySetAloneTicksOnlyItsOwnBox) {
    const struct {
        const char* key;
        const char* box;
        bool byDefault;
    } locks[] = {
        {"MoveLock", "cbxEnv_LockDrag", true},    {"ResizeLock", "cbxEnv_LockResize", true},
        {"EditLock", "cbxEnv_LockEdit", false},   {"DeleteLock", "cbxEnv_LockDelete", false},
        {"FontLock", "cbxEnv_LockFont", false},   {"ColorLock", "cbxEnv_LockColor", false},
        {"ImageLock", "cbxEnv_LockImage", false}, {"BringLock", "cbxEnv_LockBring", false},
    };
    for (const auto& set : locks) {
        SCOPED_TRACE(set.key);
        // The key gets the opposite of its default: MoveLock, ticked by default, is written as 0,
        // and EditLock, not ticked, as 1.
        WriteSettings(std::string("[Lock]\r\n") + set.key + "=" + (set.byDefault ? "0" : "1") +
                      "\r\n");
        Open();
        for (const auto& lock : locks) {
            // Comparing addresses tells whether both loops are at the same row. That box must be
            // flipped and the other seven must keep their defaults, so a key wired to a wrong box
            // fails twice.
            EXPECT_EQ(Ticked(lock.box), &lock == &set ? !lock.byDefault : lock.byDefault)
                << lock.box;
        }
    }
}

TEST_F(EnvDialog, APictureThatFailsWhileFillingIsToldOverTheNote) {
    WriteSettings("[NewMemo]\r\nDefault=0\r\nImagePath=/gone/pic.bmp\r\n");
    TfrmPostit* note = MakeNote();
    // The note is the parent, and the dialog is still hidden while it fills itself, so the message
    // box goes over the note.
    dialog = std::make_unique<TfrmEnv>(note, frmInfo->Settings());
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    EXPECT_EQ(dialogs.messageBoxes()[0].parent, note);
    // Once the dialog is up, a box about a picture goes over the dialog.
    dialog->show();
    dialogs.answerOpenFile(QStringLiteral("/gone/other.bmp"));
    Click("btnEnv_MemoImage");
    ASSERT_EQ(dialogs.messageBoxes().size(), 2u);
    EXPECT_EQ(dialogs.messageBoxes()[1].parent, dialog.get());
    dialog.reset();  // before its note, which would destroy it too
}

TEST_F(EnvDialog, ABrowsedNameWithoutExtensionIsTheDataFileNotTheProgram) {
    // The program's folder: the program itself and its data file in lower case.
    WriteFile(QStringLiteral("petariko"), "program");
    WriteFile(QStringLiteral("petariko.dat"), "1\r\n");
    WriteSettings("[DataFile]\r\nDefault=0\r\n");
    Open();
    // The extensionless petariko exists, but it is the program, so the name is completed to
    // petariko.dat. No file is called petariko.DAT, yet petariko.dat differs from it in case alone
    // and is taken. For fresh there is no file in either case, so fresh.DAT stays as typed.
    const struct {
        const char* answer;
        const char* expected;
    } cases[] = {
        {"petariko", "petariko.dat"},
        {"petariko.DAT", "petariko.dat"},  // differs only in the extension's case: that file
        {"fresh", "fresh.dat"},
        {"fresh.DAT", "fresh.DAT"},
    };
    for (const auto& c : cases) {
        dialogs.answerOpenFile(FilePath(QString::fromUtf8(c.answer)));
        Click("btnEnv_Dat");
        EXPECT_EQ(Find<QLineEdit>("edtEnv_Dat")->text(), FilePath(QString::fromUtf8(c.expected)))
            << c.answer;
    }
}

}  // namespace
