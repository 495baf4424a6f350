#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QList>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/info_window.h"
#include "core/captions.h"
#include "core/program_paths.h"
#include "note/postit_window.h"
#include "platform/application.h"
#include "platform/screen.h"
#include "records/data_file.h"
#include "records/note_record.h"
#include "support/note_windows.h"
#include "support/sample_records.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

// The program's shell with its files in a temporary folder, on a 1024 x 768 screen, with scripted
// dialogs; the title window is made by Start, after the test has written its files, and ending
// the program is only counted.
class ShellFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        SetProgramFilesBase(folder.File("petariko"));
        Screen::instance().SetSizeForTests(1024, 768);
        Application::instance().Tag = 0;
        Application::instance().clearHelpRequests();
    }

    void TearDown() override {
        DestroyNoteWindows();
        info.reset();
        Screen::instance().SetSizeForTests(0, 0);
    }

    TfrmInfo& Start() {
        info = std::make_unique<TfrmInfo>();
        info->EndProgram = [this] { ++ended; };
        return *info;
    }

    // Started, shown and past the first timer tick: the notes are loaded.
    TfrmInfo& StartAndLoad() {
        TfrmInfo& window = Start();
        window.show();
        window.tmrInfo1Timer();
        return window;
    }

    QList<TfrmPostit*> Notes() const { return NoteWindows(); }

    void WriteSettings(const std::string& text) const {
        WriteBytes(folder.File("petariko.INI"), text);
    }
    void WriteData(const std::vector<NoteRecord>& records) const {
        WriteBytes(dataPath, DataFileText(records));
    }
    std::vector<NoteRecord> SavedRecords(const std::string& path) const {
        const DataFileContents contents = ReadDataFile(path);
        EXPECT_EQ(contents.outcome, DataFileContents::Outcome::kRead) << path;
        EXPECT_EQ(contents.error, "");
        return contents.records;
    }

    TempFolder folder;
    const std::string dataPath = folder.File("petariko.dat");
    ScriptedDialogs dialogs;
    std::unique_ptr<TfrmInfo> info;
    int ended = 0;
};
