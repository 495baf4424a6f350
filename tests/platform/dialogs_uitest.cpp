/*
 * Checks both implementations behind Dialogs(): ScriptedDialogs, which answers from queues and
 * records what it was asked, and QtDialogs, which shows real dialogs. A scripted object installs
 * itself when built and puts the previous one back when destroyed, so its scopes have to nest. The
 * calls on QtDialogs block until the dialog closes; an action is therefore handed to WhenShown
 * before the call, runs inside the dialog's own loop, and has to close the dialog for the test to
 * go on.
 */
#include "core/captions.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "support/children.h"
#include "support/modal.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Request = ScriptedDialogs::Request;

// The type found by dynamic_cast tells which implementation is current, since the default object
// has no name a test could compare with. The inner scope has to give back the outer object, not
// the default one.
TEST(ScriptedDialogsTest, InstallsItselfAndPutsBackWhatWasThere) {
    ASSERT_NE(dynamic_cast<QtDialogs*>(&Dialogs()), nullptr);
    {
        ScriptedDialogs outer;
        EXPECT_EQ(&Dialogs(), &outer);
        {
            ScriptedDialogs inner;
            EXPECT_EQ(&Dialogs(), &inner);
        }
        EXPECT_EQ(&Dialogs(), &outer);
    }
    EXPECT_NE(dynamic_cast<QtDialogs*>(&Dialogs()), nullptr);

    ScriptedDialogs scripted;
    // Null selects the Qt dialogs instead of leaving none installed.
    SetDialogs(nullptr);
    EXPECT_NE(dynamic_cast<QtDialogs*>(&Dialogs()), nullptr);
    // Installed again, so that the scripted object is the current one when its scope ends, as in
    // the nested scopes above.
    SetDialogs(&scripted);
}

TEST(ScriptedDialogsTest, AnswersInOrderPerKindAndCancelsWhenNoneIsLeft) {
    ScriptedDialogs dialogs;
    QFont courier(QStringLiteral("Courier"));
    dialogs.answerFont(FontChoice{courier, Qt::red});
    // An empty answer stands for a user who cancels. It takes up a place in the queue like a real
    // choice.
    dialogs.answerFont(std::nullopt);
    dialogs.answerColor(QColor(1, 2, 3));
    dialogs.answerOpenFile(QStringLiteral("/pics/a.BMP"));
    dialogs.answerOpenFile(QStringLiteral("/pics/b.bmp"));

    QWidget parent;
    const FontChoice initial{QFont(QStringLiteral("Serif")), Qt::blue};
    const auto first = Dialogs().chooseFont(&parent, initial);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->font.family(), courier.family());
    EXPECT_EQ(first->color, QColor(Qt::red));
    // This call uses up the queued empty answer and the next one finds the queue bare; the caller
    // sees a cancelled dialog both times.
    EXPECT_FALSE(Dialogs().chooseFont(&parent, initial).has_value());
    EXPECT_FALSE(Dialogs().chooseFont(&parent, initial).has_value());

    EXPECT_EQ(Dialogs().chooseColor(nullptr, Qt::white), QColor(1, 2, 3));
    EXPECT_EQ(Dialogs().chooseColor(nullptr, Qt::white), std::nullopt);

    const QString filter = QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟ(*.bmp)|*.bmp");
    EXPECT_EQ(Dialogs().openFile(nullptr, filter, QStringLiteral("/pics/old.bmp")),
              QStringLiteral("/pics/a.BMP"));
    EXPECT_EQ(
        Dialogs().openFile(nullptr, filter, QString(), QStringLiteral("イメージファイルの選択")),
        QStringLiteral("/pics/b.bmp"));
    EXPECT_EQ(Dialogs().openFile(nullptr, filter, QString()), std::nullopt);

    const std::vector<Request>& requests = dialogs.requests();
    // Three font, two colour and three file requests, kept in one list in the order of the calls:
    // fonts at 0 to 2, colours at 3 and 4, files at 5 to 7. Requests that ended in a cancel are
    // recorded too.
    ASSERT_EQ(requests.size(), 8u);
    EXPECT_EQ(requests[0].kind, Request::Font);
    EXPECT_EQ(requests[0].parent, &parent);
    EXPECT_EQ(requests[0].initialFont.font.family(), initial.font.family());
    EXPECT_EQ(requests[0].initialFont.color, QColor(Qt::blue));
    EXPECT_EQ(requests[3].kind, Request::Color);
    EXPECT_EQ(requests[3].initialColor, QColor(Qt::white));
    EXPECT_EQ(requests[5].kind, Request::OpenFile);
    EXPECT_EQ(requests[5].filter, filter);
    EXPECT_EQ(requests[5].initialPath, QStringLiteral("/pics/old.bmp"));
    EXPECT_EQ(requests[6].title, QStringLiteral("イメージファイルの選択"));
    EXPECT_TRUE(dialogs.messageBoxes().empty());
}

TEST(ScriptedDialogsTest, RecordsMessageBoxesAndTellsWhileTheCallerWaits) {
    ScriptedDialogs dialogs;
    int seen = 0;
    // The hook runs after the request is recorded and before an answer is looked up. An answer
    // queued from inside it thus serves the very request that is being reported: the colour call
    // below starts with an empty queue and still returns (9, 9, 9).
    dialogs.setOnRequest([&](const Request& request) {
        ++seen;
        if (request.kind == Request::Color) {
            dialogs.answerColor(QColor(9, 9, 9));  // answered from inside, as a user would
        }
    });
    Dialogs().messageBox(nullptr, QStringLiteral("一つ目"), QStringLiteral("題"), MB_ICONWARNING);
    EXPECT_EQ(Dialogs().chooseColor(nullptr, Qt::black), QColor(9, 9, 9));
    Dialogs().messageBox(nullptr, QStringLiteral("二つ目"), QStringLiteral("題"), MB_ICONERROR);
    // A message box, a colour dialog and another message box: the hook hears of boxes as well,
    // although they take no answer.
    EXPECT_EQ(seen, 3);

    const std::vector<Request> boxes = dialogs.messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("一つ目"));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("題"));
    EXPECT_EQ(boxes[0].flags, MB_ICONWARNING);
    EXPECT_EQ(boxes[1].flags, MB_ICONERROR);

    dialogs.answerFont(FontChoice{});
    // Clearing drops the queued answers along with the record. The font queued just before is
    // gone, so the next font call is cancelled.
    dialogs.clear();
    EXPECT_TRUE(dialogs.requests().empty());
    EXPECT_FALSE(Dialogs().chooseFont(nullptr, FontChoice{}).has_value());
}

TEST(NameFiltersTest, PatternsMatchFileNamesOfEitherCase) {
    // A filter comes as label and pattern parted by a bar. The label stays as it is, and the
    // letters of the pattern turn into two-case sets, so *.bmp becomes *.[bB][mM][pP].
    EXPECT_EQ(NameFiltersOf(QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟ(*.bmp)|*.bmp")),
              QStringList{QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟ(*.bmp) (*.[bB][mM][pP])")});
    // Two pairs in one string give two filters. Within a pair the semicolon between patterns
    // becomes a blank, and a character without case, such as the 1 of *.t1, stays bare.
    EXPECT_EQ(NameFiltersOf(QStringLiteral("データファイル(*.dat)|*.dat|すべて|*.dat;*.t1")),
              (QStringList{QStringLiteral("データファイル(*.dat) (*.[dD][aA][tT])"),
                           QStringLiteral("すべて (*.[dD][aA][tT] *.[tT]1)")}));
    EXPECT_TRUE(NameFiltersOf(QString()).isEmpty());

    // Matched as a case-sensitive file system does, the patterns still take every spelling.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The first three names differ only in case and have to match. The others must not: d.txt has
    // another suffix, ebmp lacks the dot, and f.bmp.txt merely contains the pattern.
    for (const char* name : {"a.bmp", "B.BMP", "c.Bmp", "d.txt", "ebmp", "f.bmp.txt"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString nameFilter = NameFiltersOf(QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟ(*.bmp)|*.bmp")).constFirst();
    // The label has parentheses of its own, so the expression is tied to the end of the string:
    // from "…(*.bmp) (*.[bB][mM][pP])" it takes the second group, not the first.
    const QRegularExpression details(QStringLiteral("\\(([^()]*)\\)$"));
    const QStringList patterns =
        details.match(nameFilter).captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QStringList matched =
        QDir(folder.path()).entryList(patterns, QDir::Files | QDir::CaseSensitive, QDir::Name);
    // The name order is case-sensitive, which puts the capital B before the small a.
    EXPECT_EQ(matched, (QStringList{"B.BMP", "a.bmp", "c.Bmp"}));
}

// Runs act on the first visible top-level widget of type T once it is up, while the caller
// sits in that dialog's own loop; gives up (and closes what is open) after 30 seconds, which only a
// stalled run reaches.
TEST(QtDialogsTest, MessageBoxShowsTheIconOfItsFlagsAndOnlyOk) {
    struct Case {
        unsigned flags;
        QMessageBox::Icon icon;
    };
    // MB_OK carries no icon flag, so that box has to come up without an icon.
    for (const Case& c :
         {Case{MB_ICONERROR, QMessageBox::Critical}, Case{MB_ICONWARNING, QMessageBox::Warning},
          Case{MB_ICONINFORMATION, QMessageBox::Information}, Case{MB_OK, QMessageBox::NoIcon}}) {
        SCOPED_TRACE(c.flags);
        // The expectations sit in the action. Without this flag the test would also pass if no box
        // had come up and none of them had run.
        bool checked = false;
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            EXPECT_EQ(box->icon(), c.icon);
            EXPECT_EQ(box->text(), QStringLiteral("ペタリコは２つ以上起動できません"));
            EXPECT_EQ(box->windowTitle(), QString::fromUtf8(captions::kApplication));
            EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
            checked = true;
            // Ends the box's loop and lets the messageBox call below return.
            box->button(QMessageBox::Ok)->click();
        });
        QtDialogs().messageBox(nullptr, QStringLiteral("ペタリコは２つ以上起動できません"),
                               QString::fromUtf8(captions::kApplication), c.flags);
        EXPECT_TRUE(checked);
    }
}

TEST(QtDialogsTest, FontDialogOffersTheFontAndColourAndReturnsThemOnOk) {
    QFont initialFont(QStringLiteral("DejaVu Sans"), 12);
    initialFont.setItalic(true);
    const FontChoice initial{initialFont, QColor(0, 128, 0)};
    // The controls are looked up by object name, so renaming one in the dialog breaks these tests.
    // Nothing is changed before OK is clicked: the values checked after the call are the initial
    // ones, carried through the controls and back.
    WhenShown<QDialog>([&](QDialog* dialog) {
        EXPECT_EQ(Child<QComboBox>(dialog, "cmbFont_Name")->currentText(),
                  QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(Child<QSpinBox>(dialog, "edtFont_Size")->value(), 12);
        EXPECT_TRUE(Child<QCheckBox>(dialog, "cbxFont_Italic")->isChecked());
        EXPECT_FALSE(Child<QCheckBox>(dialog, "cbxFont_Bold")->isChecked());
        EXPECT_NE(Child<QPushButton>(dialog, "btnFont_Color"), nullptr);
        Child<QPushButton>(dialog, "btnFont_OK")->click();
    });
    const auto chosen = QtDialogs().chooseFont(nullptr, initial);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->font.family(), initial.font.family());
    EXPECT_EQ(chosen->font.pointSize(), 12);
    EXPECT_TRUE(chosen->font.italic());
    EXPECT_EQ(chosen->color, initial.color);

    // A rejected dialog gives an empty result, not the initial font, so a caller can tell a cancel
    // from an unchanged choice.
    WhenShown<QDialog>([](QDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(QtDialogs().chooseFont(nullptr, initial).has_value());
}

TEST(QtDialogsTest, EscapeCancelsTheFontDialogAndReturnAcceptsIt) {
    const FontChoice initial{QFont(QStringLiteral("DejaVu Sans"), 12), Qt::black};
    // From the control that has the focus, as the keyboard sends them.
    for (const char* focused : {"cmbFont_Name", "edtFont_Size", "cbxFont_Bold"}) {
        SCOPED_TRACE(focused);
        // Builds the action for one key. The returned lambda copies both values, because it runs
        // later, inside the dialog's loop, when the call to press is long over.
        const auto press = [focused](Qt::Key key) {
            return [focused, key](QDialog* dialog) {
                QWidget* control = Child<QWidget>(dialog, focused);
                control->setFocus();
                // The key goes to the widget that really holds the focus after setFocus. If the
                // application has no focus widget, for instance because its window is not active,
                // the control gets the key directly.
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : control,
                                key);
            };
        };
        WhenShown<QDialog>(press(Qt::Key_Escape));
        EXPECT_FALSE(QtDialogs().chooseFont(nullptr, initial).has_value());
        WhenShown<QDialog>(press(Qt::Key_Return));
        EXPECT_TRUE(QtDialogs().chooseFont(nullptr, initial).has_value());
    }
}

TEST(QtDialogsTest, EveryFamilyTakesEveryStyleAndAnUntouchedNameStays) {
    // The names are stored ones and need not be installed families. What comes back has to be the
    // name passed in, not the family the font system would draw it with, or a mere click on OK
    // would change a note's font.
    for (const char* family : {"System", "Sans Serif", "IPAGothic", "DejaVu Sans"}) {
        SCOPED_TRACE(family);
        WhenShown<QDialog>([](QDialog* dialog) {
            for (const char* style :
                 {"cbxFont_Bold", "cbxFont_Italic", "cbxFont_Underline", "cbxFont_StrikeOut"}) {
                auto* box = Child<QCheckBox>(dialog, style);
                // A style box must stay usable even where the family has no face of that style.
                EXPECT_TRUE(box->isEnabled()) << style;
                box->setChecked(true);
            }
            Child<QPushButton>(dialog, "btnFont_OK")->click();
        });
        const auto chosen =
            QtDialogs().chooseFont(nullptr, FontChoice{QFont(QString::fromLatin1(family), 10), {}});
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->font.family(), QString::fromLatin1(family));
        EXPECT_TRUE(chosen->font.bold());
        EXPECT_TRUE(chosen->font.italic());
        EXPECT_TRUE(chosen->font.underline());
        EXPECT_TRUE(chosen->font.strikeOut());
    }

    // Another family chosen is taken.
    WhenShown<QDialog>([](QDialog* dialog) {
        Child<QComboBox>(dialog, "cmbFont_Name")->setCurrentText(QStringLiteral("DejaVu Sans"));
        Child<QPushButton>(dialog, "btnFont_OK")->click();
    });
    // The counterpart of the loop above: keeping an untouched name must not stop a newly picked
    // one from replacing it.
    const auto other =
        QtDialogs().chooseFont(nullptr, FontChoice{QFont(QStringLiteral("System")), {}});
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->font.family(), QStringLiteral("DejaVu Sans"));
}

TEST(QtDialogsTest, ColourDialogStartsAtTheColourAndReturnsTheChoice) {
    WhenShown<QColorDialog>([](QColorDialog* dialog) {
        // Read before the colour is changed, so it shows that the dialog opened at the colour
        // passed in.
        EXPECT_EQ(dialog->currentColor(), QColor(255, 255, 128));
        dialog->setCurrentColor(QColor(10, 20, 30));
        dialog->accept();
    });
    EXPECT_EQ(QtDialogs().chooseColor(nullptr, QColor(255, 255, 128)), QColor(10, 20, 30));

    WhenShown<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(QtDialogs().chooseColor(nullptr, Qt::red), std::nullopt);
}

TEST(QtDialogsTest, OpenDialogStartsAtTheGivenFileAndKeepsTheChosenSpelling) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"Photo.BMP", "other.bmp"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString filter = QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟ(*.bmp)|*.bmp");

    // The path passed in names a file, so the dialog has to open in that file's folder. Both
    // folders are compared in canonical form, since the temporary folder may be reached through a
    // symbolic link.
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("イメージファイルの選択"));
        EXPECT_EQ(dialog->nameFilters(), NameFiltersOf(filter));
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
        // Past the file dialog's own accept, whose check of the file depends on how far its
        // folder listing has got on a loaded machine.
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    });
    const auto offered = QtDialogs().openFile(nullptr, filter, folder.filePath("Photo.BMP"),
                                              QStringLiteral("イメージファイルの選択"));
    ASSERT_TRUE(offered.has_value());
    // Accepted without a touch, the dialog returns the offered file with its capital suffix,
    // although the filter pattern is written in small letters.
    EXPECT_EQ(QFileInfo(*offered).fileName(), QStringLiteral("Photo.BMP"));

    WhenShown<QFileDialog>([](QFileDialog* dialog) {
        // Typed as a user types it.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // A failed ASSERT leaves only this action, not the test. The dialog then stays open until
        // WhenShown gives up on it.
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("other.bmp"));
        // The dialog is closed only if it has taken the typed name as its one selected file;
        // otherwise it stays open and the test fails later.
        if (dialog->selectedFiles().size() == 1 &&
            dialog->selectedFiles().constFirst().endsWith(QStringLiteral("/other.bmp"))) {
            static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
        }
    });
    // Here the start path is the folder itself, so no file is offered and the result can come only
    // from the typed name.
    const auto chosen = QtDialogs().openFile(nullptr, filter, folder.path());
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(QFileInfo(*chosen).canonicalFilePath(),
              QFileInfo(folder.filePath("other.bmp")).canonicalFilePath());

    WhenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(QtDialogs().openFile(nullptr, filter, folder.path()), std::nullopt);
}

TEST(QtDialogsTest, AFileThatMayBeNewIsTakenAsTypedWithTheDefaultSuffix) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    WhenShown<QFileDialog>([](QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("fresh"));
        // QFileDialog declares accept as protected, hence the call through QDialog. It is virtual
        // and still runs the file dialog's own accept, unlike the tests above, which go straight
        // to done.
        static_cast<QDialog*>(dialog)->accept();
    });
    const auto chosen = QtDialogs().chooseFile(
        nullptr, QStringLiteral("データファイル(*.dat)|*.dat"), folder.path(),
        QStringLiteral("データファイルの選択"), QStringLiteral("dat"));
    ASSERT_TRUE(chosen.has_value());
    // No such file exists in the folder. The typed "fresh" is taken all the same and gets the
    // suffix passed as the last argument.
    EXPECT_EQ(QFileInfo(*chosen).fileName(), QStringLiteral("fresh.dat"));
    // A file that does not exist has an empty canonical path, so its folder is compared instead of
    // the file itself.
    EXPECT_EQ(QFileInfo(QFileInfo(*chosen).path()).canonicalFilePath(),
              QDir(folder.path()).canonicalPath());
}

}  // namespace
