#include <sys/stat.h>

#include <QAction>
#include <QImage>

#include <chrono>
#include <filesystem>
#include <thread>

#include "note/postit_picture.h"
#include "note/postit_record.h"
#include "support/note_fixture.h"

namespace {

using PictureTest = NoteFixture;

// Forty notes showing one large bitmap once took a decoded copy each.
TEST_F(PictureTest, NotesShowingTheSameFileShareOneDecodedImage) {
    QImage red(64, 48, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(FilePath(QStringLiteral("shared.bmp")), "BMP"));
    TfrmPostit* first = MakeNote();
    TfrmPostit* second = MakeNote();
    LoadPicture(*first, FilePath(QStringLiteral("shared.bmp")));
    LoadPicture(*second, FilePath(QStringLiteral("shared.bmp")));
    ASSERT_FALSE(first->Picture().isNull());
    EXPECT_EQ(first->Picture().constBits(), second->Picture().constBits());

    // A file changed on disk is decoded again.
    QImage blue(64, 48, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(blue.save(FilePath(QStringLiteral("shared.bmp")), "BMP"));
    TfrmPostit* third = MakeNote();
    LoadPicture(*third, FilePath(QStringLiteral("shared.bmp")));
    EXPECT_EQ(third->Picture().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(first->Picture().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(dialogs.messageBoxes().empty());
}

// A picture path naming a fifo is refused with the usual warning instead of blocking for good.
TEST_F(PictureTest, APictureThatIsNoRegularFileIsRefused) {
    const std::string fifo = folder.File("picture.bmp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    TfrmPostit* note = MakeNote();
    LoadPicture(*note, QString::fromStdString(fifo));
    const auto boxes = dialogs.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QString::fromStdString(fifo + "をオープンできませんでした"));
    EXPECT_TRUE(note->PicturePath().isEmpty());
}

// A note sized to a picture larger than the screen is kept to the screen.
TEST_F(PictureTest, ANoteSizedToAHugePictureFitsTheScreen) {
    QImage wide(1500, 1000, QImage::Format_RGB32);
    wide.fill(Qt::green);
    ASSERT_TRUE(wide.save(FilePath(QStringLiteral("wide.bmp")), "BMP"));
    TfrmPostit* note = MakeNote(0, 0);
    dialogs.answerOpenFile(FilePath(QStringLiteral("wide.bmp")));
    note->Menu().Item(QStringLiteral("pumPostit_Image_Just"))->trigger();
    EXPECT_EQ(note->PicturePath(), FilePath(QStringLiteral("wide.bmp")));
    EXPECT_EQ(note->size(), QSize(1024, 768));
}

}  // namespace
