// The note's picture, as the user chooses it.
#include "note/postit_picture.h"

#include <QVariant>

#include "core/file_access.h"
#include "note/postit_window.h"
#include "note_rules/keep_on_screen.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/note_looks.h"
#include "platform/screen.h"
#include "platform/std_strings.h"

namespace {

constexpr const char* kBitmapFilter = "ﾋﾞｯﾄﾏｯﾌﾟ(*.bmp)|*.bmp";
// The open dialog offers the file last chosen in this note; kept with the note, gone with it.
constexpr const char* kLastPictureChoice = "lastPictureChoice";

// Both menu choices come through here, differing only in sizeToPicture. When the dialog yields no
// file, the note and its remembered choice stay as they were.
void ChoosePicture(TfrmPostit& note, bool sizeToPicture) {
    const auto file = Dialogs().openFile(&note, QString::fromUtf8(kBitmapFilter),
                                         note.property(kLastPictureChoice).toString());
    if (file) {
        // Stored before the load, so a file that fails to open is still offered next time.
        note.setProperty(kLastPictureChoice, *file);
        LoadImageInto(note, *file, sizeToPicture);
    }
}

}  // namespace

void LoadImageInto(TfrmPostit& note, const QString& path, bool sizeToPicture) {
    const std::optional<QImage> picture = ReadPicture(path);
    if (!picture) {
        Application::instance().ShowError(FromStd(CannotOpenMessage(ToStd(path))), &note);
        return;
    }
    note.SetPicture(path, *picture);
    if (sizeToPicture) {
        // The 6 is the note's 3-pixel frame on both sides: a 100 x 80 picture asks for a 106 x 86
        // note, before ShowableSize weighs it against the screen.
        const Rect size = ShowableSize({0, 0, picture->width() + 6, picture->height() + 6},
                                       Screen::instance().Width(), Screen::instance().Height());
        note.resize(size.width, size.height);
    }
}

void pumPostit_Image_JustClick(TfrmPostit& note) {
    ChoosePicture(note, true);
}

void pumPostit_Image_StretchClick(TfrmPostit& note) {
    ChoosePicture(note, false);
}

void pumPostit_Image_DelClick(TfrmPostit& note) {
    // Clearing the path is enough to hide the picture: the face paints one only when path and
    // image are both set. The image itself stays in the note.
    note.SetPicturePath(QString());
}
