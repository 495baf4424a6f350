/*
 * Sends a drag-enter event and, if that is accepted, a drop event to a note and checks what
 * becomes of its text, its picture and the message boxes. Set-up gives the note a known text, so a
 * refused drop shows as that text left in place. The file helpers create the input in the
 * fixture's folder and return its path for DropFiles, which hands it on as URLs to DropData. The
 * boxes add up in the shared dialogs object, so the loops over failing files clear it before each
 * drop.
 */
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include "note/postit_lock.h"
#include "note/postit_record.h"
#include "support/note_fixture.h"

namespace {

// The editor's capacity for a dropped text file, in the file's bytes.
constexpr int kCapacity = 64 * 1024;

class Drop : public NoteFixture {
  protected:
    void SetUp() override {
        NoteFixture::SetUp();
        note = MakeNote();
        note->SetText(QStringLiteral("old text"));
    }

    QString Bitmap(const QString& name, int width = 4, int height = 3) const {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The format is named explicitly, so the extension in the file name, whatever its case,
        // has no say in what gets written.
        EXPECT_TRUE(picture.save(FilePath(name), "BMP"));
        return FilePath(name);
    }
    QString Text(const QString& name, const QByteArray& bytes) const {
        WriteFile(name, bytes);
        return FilePath(name);
    }
    QString Folder(const QString& name) const {
        EXPECT_TRUE(QDir(FolderPath()).mkpath(name));
        return FilePath(name);
    }

    // Drops as the file manager does: the drag enters the note, then is dropped on it.
    bool DropFiles(const QStringList& paths, Qt::DropAction proposed = Qt::CopyAction) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls << QUrl::fromLocalFile(path);
        }
        data.setUrls(urls);
        return DropData(data, proposed);
    }
    // Shift makes the source propose a move, as a file manager does.
    bool DropData(const QMimeData& data, Qt::DropAction proposed = Qt::CopyAction) {
        const QPoint at(40, 20);
        const Qt::DropActions possible = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        // The event constructors take no proposed action. Qt works it out from the possible
        // actions and the modifiers, so a move can only be proposed by way of Shift, and the check
        // below confirms that it was.
        const Qt::KeyboardModifiers keys =
            proposed == Qt::MoveAction ? Qt::ShiftModifier : Qt::NoModifier;
        QDragEnterEvent enter(at, possible, &data, Qt::LeftButton, keys);
        EXPECT_EQ(enter.proposedAction(), proposed);
        QApplication::sendEvent(note, &enter);
        if (!enter.isAccepted()) {
            // As in a real drag, a refused enter is not followed by a drop. lastDropAction then
            // keeps the value of the drop before.
            return false;
        }
        QDropEvent drop(QPointF(at), possible, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(note, &drop);
        lastDropAction = drop.dropAction();
        return drop.isAccepted();
    }

    QString Text() const { return note->Text(); }
    std::vector<ScriptedDialogs::Request> Boxes() const { return dialogs.messageBoxes(); }
    void ExpectOneWarning(const char* text) const {
        const auto boxes = Boxes();
        // A failed assertion here leaves only this helper, not the calling test. It keeps the
        // index below from reading an empty vector.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QString::fromUtf8(text));
        EXPECT_EQ(boxes[0].caption, QStringLiteral("ペタリコ for Windows"));
        EXPECT_EQ(boxes[0].flags, MB_ICONWARNING);
    }

    TfrmPostit* note = nullptr;
    Qt::DropAction lastDropAction = Qt::IgnoreAction;
};

TEST_F(Drop, ABmpExtensionInAnyCaseMakesAPictureAnythingElseText) {
    struct Case {
        const char* name;
        bool picture;
    };
    // A folder whose name ends in .BMP holds one of the text files, so searching the whole path
    // for the extension, instead of the file name alone, would fail the last case.
    Folder(QStringLiteral("PICS.BMP"));
    for (const Case c : {Case{"PHOTO.BMP", true}, Case{"photo.Bmp", true}, Case{"readme", false},
                         Case{"list.txt", false}, Case{"PICS.BMP/README", false}}) {
        SCOPED_TRACE(c.name);
        // Both are reset for each case, so the result of the previous drop can't pass for that of
        // this one.
        note->SetPicturePath(QString());
        note->SetText(QStringLiteral("old text"));
        const QString name = QString::fromUtf8(c.name);
        // The text ends in a line break but arrives as plain \"dropped\": the break ends the line
        // and adds no empty one.
        const QString path = c.picture ? Bitmap(name) : Text(name, "dropped\r\n");
        EXPECT_TRUE(DropFiles({path}));
        if (c.picture) {
            EXPECT_EQ(note->PicturePath(), path);
            EXPECT_EQ(note->Picture().size(), QSize(4, 3));
            EXPECT_EQ(Text(), QStringLiteral("old text"));
            EXPECT_EQ(ToRecord(*note).picturePath, path.toStdString());
        } else {
            EXPECT_EQ(Text(), QStringLiteral("dropped"));
            EXPECT_EQ(note->PicturePath(), QString());
        }
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Drop, ATextFileArrivesWholeLineByLine) {
    const QByteArray longLine(300, 'x');
    DropFiles({Text(QStringLiteral("long.txt"), "first\r\n" + longLine + "\nlast")});
    EXPECT_EQ(Text(),
              QStringLiteral("first\n") + QString::fromLatin1(longLine) + QStringLiteral("\nlast"));

    // Shift JIS from Japanese Windows, next to a UTF-8 line.
    DropFiles({Text(QStringLiteral("sjis.txt"),
                    "\x83\x79\x83\x5E\x83\x8A\x83\x52\r\n"
                    "メモ\r\n")});
    EXPECT_EQ(Text(), QStringLiteral("ペタリコ\nメモ"));

    // Exactly 64 * 1024 = 65536 bytes still fit. The next test drops one byte more and expects a
    // refusal.
    const QByteArray full(kCapacity, 'f');
    DropFiles({Text(QStringLiteral("full.txt"), full)});
    EXPECT_EQ(Text(), QString::fromLatin1(full));

    // An empty file is a valid drop that clears the text. It must not be taken for a failed read.
    DropFiles({Text(QStringLiteral("empty.txt"), "")});
    EXPECT_EQ(Text(), QString());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Drop, WhatCannotBeReadWhollyLeavesTheTextAndSaysSo) {
    const QString cases[] = {
        Folder(QStringLiteral("folder")),
        FilePath(QStringLiteral("missing.txt")),
        Text(QStringLiteral("huge.txt"), QByteArray(kCapacity + 1, 'a')),
    };
    for (const QString& path : cases) {
        SCOPED_TRACE(path.toStdString());
        dialogs.clear();
        DropFiles({path});
        EXPECT_EQ(Text(), QStringLiteral("old text"));
        ExpectOneWarning("ファイルをオープンできませんでした");
    }
}

TEST_F(Drop, TwoFilesAreRefusedWithAWarningUnlessBothDropsAreOff) {
    const QStringList two{Text(QStringLiteral("a.txt"), "a"), Bitmap(QStringLiteral("b.bmp"))};
    // The count is checked before the kind of file: with only text drops on, the text file of the
    // pair isn't picked out, and both are refused with the warning. The warning stays away only
    // when neither kind may be dropped.
    const std::pair<OptionFlags, bool> cases[] = {
        {ofDropTextFile | ofDropImageFile, true},
        {ofDropTextFile, true},
        {ofDropImageFile, true},
        {0, false},
    };
    for (const auto& [drops, warned] : cases) {
        SCOPED_TRACE(drops);
        dialogs.clear();
        SetOptions((0x7503 & ~(ofDropTextFile | ofDropImageFile)) | drops);
        DropFiles(two);
        EXPECT_EQ(Text(), QStringLiteral("old text"));
        EXPECT_EQ(note->PicturePath(), QString());
        if (warned) {
            ExpectOneWarning("ファイルが２つ以上選択されてます");
        } else {
            EXPECT_TRUE(Boxes().empty());
        }
    }
}

TEST_F(Drop, OptionsAndLocksRefuseSilently) {
    const QString text = Text(QStringLiteral("t.txt"), "new");
    const QString picture = Bitmap(QStringLiteral("p.bmp"));

    SetOptions(0x7503 & ~(ofDropTextFile | ofDropImageFile));
    DropFiles({text});
    DropFiles({picture});
    EXPECT_EQ(Text(), QStringLiteral("old text"));
    EXPECT_EQ(note->PicturePath(), QString());

    // Locked under the edit lock only: the text is refused, the picture taken.
    SetOptions(0x7503 | ofEditLock);
    LockNote(*note, CurrentOptions());
    DropFiles({text});
    DropFiles({picture});
    EXPECT_EQ(Text(), QStringLiteral("old text"));
    EXPECT_EQ(note->PicturePath(), picture);

    // With the image lock added, the picture is refused as well. The path is emptied first, since
    // the picture taken above would hide whether this drop had any effect.
    SetOptions(CurrentOptions() | ofImageLock);
    note->SetPicturePath(QString());
    DropFiles({picture});
    EXPECT_EQ(note->PicturePath(), QString());
    EXPECT_TRUE(Boxes().empty());

    // Unlocked, the lock options do not matter.
    UnlockNote(*note);
    DropFiles({text});
    DropFiles({picture});
    EXPECT_EQ(Text(), QStringLiteral("new"));
    EXPECT_EQ(note->PicturePath(), picture);
}

TEST_F(Drop, ABitmapThatDoesNotLoadShowsTheErrorAndChangesNothing) {
    const QString good = Bitmap(QStringLiteral("good.bmp"), 5, 7);
    // A good picture is loaded first so that a failed load has something to destroy. Its path and
    // its size of 5 x 7 must both survive.
    DropFiles({good});
    ASSERT_EQ(note->PicturePath(), good);

    const QString cases[] = {
        Text(QStringLiteral("broken.bmp"), "this is no bitmap"),
        Folder(QStringLiteral("ALBUM.BMP")),
        FilePath(QStringLiteral("gone.bmp")),
    };
    for (const QString& path : cases) {
        SCOPED_TRACE(path.toStdString());
        dialogs.clear();
        DropFiles({path});
        EXPECT_EQ(note->PicturePath(), good);
        EXPECT_EQ(note->Picture().size(), QSize(5, 7));
        const auto boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        // Unlike an unreadable text file, a bad bitmap gives an error box that names the file,
        // under the application's title.
        EXPECT_TRUE(boxes[0].text.contains(path));
        EXPECT_EQ(boxes[0].caption, Application::instance().Title());
        EXPECT_EQ(boxes[0].flags, MB_ICONERROR);
    }
}

TEST_F(Drop, OnlyLocalFilesAreTakenAndNeverAsAMove) {
    const QString path = Text(QStringLiteral("moved.txt"), "copied");
    EXPECT_TRUE(DropFiles({path}, Qt::MoveAction));
    EXPECT_EQ(lastDropAction, Qt::CopyAction);  // the source keeps its file
    EXPECT_EQ(Text(), QStringLiteral("copied"));
    EXPECT_TRUE(QFile::exists(path));

    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.org/a.txt"))});
    EXPECT_FALSE(DropData(remote));
    QMimeData mixed;
    // One remote address spoils the whole drop: the local file next to it isn't taken on its own,
    // and no box appears.
    mixed.setUrls({QUrl::fromLocalFile(path), QUrl(QStringLiteral("https://example.org/a.txt"))});
    EXPECT_FALSE(DropData(mixed));
    QMimeData plain;
    plain.setText(QStringLiteral("just text"));
    EXPECT_FALSE(DropData(plain));
    EXPECT_EQ(Text(), QStringLiteral("copied"));
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
