#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QList>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/data_file.h"
#include "app/info_window.h"
#include "app/note_record.h"
#include "app/temp_folder.h"
#include "note/postit_window.h"
#include "platform/application.h"
#include "platform/captions.h"
#include "platform/program_paths.h"
#include "platform/screen.h"
#include "platform/scripted_dialogs.h"

inline NoteRecord TestRecord(std::vector<std::string> lines, int left, int top, int width = 200,
                             int height = 80, std::uint32_t flags = 0) {
    NoteRecord record;
    record.lines = std::move(lines);
    record.left = left;
    record.top = top;
    record.width = width;
    record.height = height;
    record.color = kDefaultNoteColor;
    record.fontSize = 10;
    record.fontName = "System";
    record.flags = flags;
    return record;
}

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
        for (QWidget* form : Screen::instance().forms()) {
            if (auto* note = qobject_cast<TfrmPostit*>(form)) {
                delete note;
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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

    QList<TfrmPostit*> Notes() const {
        QList<TfrmPostit*> notes;
        for (QWidget* form :
             Screen::instance().FormsWithCaption(QString::fromUtf8(captions::kNote))) {
            notes.append(qobject_cast<TfrmPostit*>(form));
        }
        return notes;
    }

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
