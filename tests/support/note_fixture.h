#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QSize>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/info_window.h"
#include "core/program_paths.h"
#include "note/postit_menu.h"
#include "note/postit_window.h"
#include "platform/application.h"
#include "platform/screen.h"
#include "records/data_file.h"
#include "records/note_record.h"
#include "support/help_recorder.h"
#include "support/note_parts.h"
#include "support/note_windows.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

// The title window's option and application words, and new ones as a settings command leaves
// them: every note follows.
inline OptionFlags CurrentOptions() {
    return frmInfo->Settings().Options();
}
inline AppFlags CurrentAppFlags() {
    return frmInfo->Settings().Flags();
}
inline void SetOptions(OptionFlags options) {
    frmInfo->Settings().SetWords(options, CurrentAppFlags());
}
inline void SetAppFlags(AppFlags flags) {
    frmInfo->Settings().SetWords(CurrentOptions(), flags);
}

// The program with its files in a temporary folder, on a 1024 x 768 screen, with scripted
// dialogs, a recorder of help requests and a title window with the default settings (options
// 0x7503, the tray icon on); ending the program is only counted. Tests that must write their files
// before the title window reads them call Start() again. Every note made during a test is destroyed
// after it.
class NoteFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        SetProgramFilesBase(folder.File("petariko"));
        Screen::instance().SetSizeForTests(1024, 768);
        Start();
    }

    void TearDown() override {
        DestroyNoteWindows();
        info.reset();
        Screen::instance().SetSizeForTests(0, 0);
    }

    // A fresh title window, which reads the settings file as it is now.
    TfrmInfo& Start() {
        info.reset();
        info = std::make_unique<TfrmInfo>();
        info->SetEndProgram([this] { ++ended; });
        return *info;
    }

    // Started, shown and past the first timer tick: the notes are loaded.
    TfrmInfo& StartAndLoad() {
        TfrmInfo& window = Start();
        window.show();
        window.tmrInfo1Timer();
        return window;
    }

    TfrmPostit* MakeNote(int left = 100, int top = 100) {
        auto* note = new TfrmPostit(NoteMenuCommands(), frmInfo->Settings());
        note->move(left, top);
        note->show();
        return note;
    }

    QList<TfrmPostit*> Notes() const { return TfrmPostit::AllNotes(); }

    // The size of the one note that a first start (no data file) makes with these settings.
    QSize FirstStartNoteSize(const std::string& settings) {
        DestroyNoteWindows();
        std::filesystem::remove(dataPath);
        WriteSettings(settings);
        StartAndLoad();
        EXPECT_EQ(Notes().size(), 1);
        return Notes().size() == 1 ? Notes().front()->size() : QSize();
    }

    QString FolderPath() const { return QString::fromStdString(folder.path()); }
    QString FilePath(const QString& name) const {
        return QString::fromStdString(folder.File(name.toStdString()));
    }
    void WriteFile(const QString& name, const QByteArray& bytes) const {
        WriteBytes(folder.File(name.toStdString()), bytes.toStdString());
    }
    void WriteSettings(const std::string& text) const {
        WriteBytes(folder.File("petariko.INI"), text);
    }
    void WriteData(const std::vector<NoteRecord>& records) const {
        WriteBytes(dataPath, DataFileText(records));
    }
    std::vector<NoteRecord> SavedRecords(const std::string& path) const {
        const DataFileContents contents = ReadDataFile(path);
        EXPECT_EQ(contents.outcome, LoadOutcome::kRead) << path;
        EXPECT_EQ(contents.error, "");
        return contents.records;
    }

    TempFolder folder;
    const std::string dataPath = folder.File("petariko.dat");
    ScriptedDialogs dialogs;
    HelpRecorder help;
    std::unique_ptr<TfrmInfo> info;
    int ended = 0;
};
