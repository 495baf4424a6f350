#pragma once

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "app/info_window.h"
#include "core/captions.h"
#include "core/program_paths.h"
#include "note/postit_window.h"
#include "platform/application.h"
#include "platform/screen.h"
#include "support/note_windows.h"
#include "support/scripted_dialogs.h"

// A program with its files in a temporary folder, a title window holding the options, scripted
// dialogs and a screen of known size; every note made during a test is destroyed after it.
class NoteFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        SetProgramFilesBase((folder.path() + QStringLiteral("/petariko")).toStdString());
        Screen::instance().SetSizeForTests(1024, 768);
        Application::instance().Tag = 0;
        Application::instance().clearHelpRequests();
        info = std::make_unique<TfrmInfo>();
        frmInfo = info.get();
        frmInfo->Tag = 0x7503;
    }

    void TearDown() override {
        DestroyNoteWindows();
        frmInfo = nullptr;
        info.reset();
        Screen::instance().SetSizeForTests(0, 0);
    }

    TfrmPostit* MakeNote(int left = 100, int top = 100) {
        auto* note = new TfrmPostit();
        note->move(left, top);
        note->show();
        return note;
    }

    QList<TfrmPostit*> Notes() const { return NoteWindows(); }

    QString FilePath(const QString& name) const { return folder.filePath(name); }

    void WriteFile(const QString& name, const QByteArray& bytes) const {
        QFile file(FilePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<TfrmInfo> info;
};
