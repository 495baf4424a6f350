/*
 * Opens the settings dialog and checks that its login box stands for a desktop entry on disk.
 * SetUp points XDG_CONFIG_HOME at a temporary folder and sets the program's path, both of which
 * belong to the whole process, so TearDown puts them back. The tests tick the box, call the
 * dialog's OK or Cancel handler, and then look at the entry, the settings file and a newly built
 * dialog.
 */
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "core/autostart.h"
#include "core/program_paths.h"
#include "dialogs/env_window.h"
#include "support/children.h"
#include "support/note_fixture.h"

namespace {

// The login box of the settings dialog, with the desktop's configuration folder in a temporary
// folder of its own.
class EnvAutostart : public NoteFixture {
  protected:
    void SetUp() override {
        NoteFixture::SetUp();
        // getenv gives null for an unset variable; the optional keeps that apart from one set to
        // an empty string. The value is copied because setenv may invalidate the pointer.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
            savedConfig = old;
        }
        ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        savedExecutable = ProgramExecutable();
        SetProgramExecutable("/opt/notes/petariko");
    }
    // Undoes SetUp in reverse order, so the dialog is gone before the environment and the note
    // fixture change under it.
    void TearDown() override {
        dialog.reset();
        if (savedConfig) {
            ::setenv("XDG_CONFIG_HOME", savedConfig->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        SetProgramExecutable(savedExecutable);
        NoteFixture::TearDown();
    }
    TfrmEnv& Open() {
        dialog = std::make_unique<TfrmEnv>(nullptr, frmInfo->Settings());
        return *dialog;
    }
    // The login box of the dialog opened last, or of a fresh one.
    QCheckBox* LoginBox() const { return Child<QCheckBox>(dialog.get(), "cbxEnv_AutoStart"); }
    QCheckBox* OpenLoginBox() {
        Open();
        return LoginBox();
    }
    std::string Entry() const { return config.File("autostart/petariko.desktop"); }

    TempFolder config;
    std::optional<std::string> savedConfig;
    std::string savedExecutable;
    std::unique_ptr<TfrmEnv> dialog;
};

TEST_F(EnvAutostart, OkWritesOrRemovesTheEntryAndTheBoxShowsWhetherItExists) {
    EXPECT_FALSE(OpenLoginBox()->isChecked());
    LoginBox()->setChecked(true);
    dialog->btnEnv_CancelClick();
    EXPECT_FALSE(AutostartEntryExists(Entry()));  // Cancel writes nothing

    OpenLoginBox()->setChecked(true);
    dialog->btnEnv_OKClick();
    ASSERT_TRUE(AutostartEntryExists(Entry()));
    EXPECT_EQ(ReadBytes(Entry()), AutostartEntryText("/opt/notes/petariko"));
    // The entry's existence is the stored choice; the settings file holds no key for it.
    EXPECT_EQ(ReadBytes(folder.File("petariko.INI")).find("AutoStart"), std::string::npos);

    // A new dialog has to find the entry on disk, since the old box and its state are gone.
    EXPECT_TRUE(OpenLoginBox()->isChecked());
    LoginBox()->setChecked(false);
    dialog->btnEnv_OKClick();
    EXPECT_FALSE(AutostartEntryExists(Entry()));
    EXPECT_FALSE(OpenLoginBox()->isChecked());
}

TEST_F(EnvAutostart, AnEntryThatCannotBeWrittenIsToldAndTheDialogStaysOpen) {
    // A plain file already has the folder's name, so autostart/petariko.desktop cannot be created
    // below it.
    WriteBytes(config.File("autostart"), "a file where the folder should be");
    TfrmEnv& env = Open();
    env.show();
    LoginBox()->setChecked(true);
    env.btnEnv_OKClick();
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    const QString text = dialogs.messageBoxes()[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("autostart"))) << text.toStdString();
    // Which of the two was done: the settings are written, the login start is not.
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("設定は ") + FilePath(QStringLiteral("petariko.INI")) +
        QStringLiteral(" に保存しましたが、ログイン時に起動する設定を作れませんでした: ")))
        << text.toStdString();
    EXPECT_TRUE(QFile::exists(FilePath(QStringLiteral("petariko.INI"))));
    EXPECT_TRUE(env.isVisible());
}

}  // namespace
