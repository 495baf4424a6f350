// What a note's record holds, taken from the window and applied to it.
#include "core/captions.h"
#include "core/file_access.h"
#include "note/postit_window.h"
#include "note_rules/keep_on_screen.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/note_looks.h"
#include "platform/screen.h"
#include "platform/std_strings.h"
#include "settings/settings_values.h"

namespace {}  // namespace

NoteRecord TfrmPostit::ToRecord() const {
    NoteRecord record;
    for (const QString& line : TextLines()) {
        record.lines.push_back(ToStd(line));
    }
    record.left = x();
    record.top = y();
    record.width = width();
    record.height = height();
    record.color = color_;
    record.fontColor = font_.color;
    record.fontSize = font_.size;
    record.fontName = font_.name;
    record.flags = flags_;
    record.picturePath = ToStd(PicturePath());
    return record;
}

void TfrmPostit::ApplyRecord(const NoteRecord& record, OptionFlags options) {
    QStringList lines;
    for (const std::string& line : record.lines) {
        lines.append(FromStd(line));
    }
    QString text = lines.join(QLatin1Char('\n'));
    // The editor counts a last empty line only when a line end follows it.
    if (!lines.isEmpty() && lines.constLast().isEmpty()) {
        text += QLatin1Char('\n');
    }
    SetText(text);
    const Rect size = ShowableSize({record.left, record.top, record.width, record.height},
                                   Screen::instance().Width(), Screen::instance().Height());
    setGeometry(size.left, size.top, size.width, size.height);
    SetColor(record.color);
    const NoteFlags flags = flags_ | LoadedNoteFlags(record.flags);
    SetFlags(flags);
    SetFont(NoteFont{record.fontName, record.fontSize, record.fontColor, LoadedFontStyle(flags)});
    LoadPicture(FromStd(record.picturePath));
    SetEditorVisible(!IsStuck());
    if ((flags_ & nfOnTop) != 0) {
        SetTopmost(true);
    }
    KeepOnScreen();
    if (IsLocked()) {
        ApplyLockEffects(options);
    }
}

void TfrmPostit::ApplyNewNoteDefaults(const NewNoteDefaults& defaults) {
    const Rect size = ShowableSize({0, 0, defaults.width, defaults.height},
                                   Screen::instance().Width(), Screen::instance().Height());
    resize(size.width, size.height);
    SetColor(defaults.color);
    SetFont(NoteFont{defaults.fontName, defaults.fontSize, defaults.fontColor, defaults.fontStyle});
    SetFlags(WithStyleFlags(flags_, defaults.fontStyle));
    LoadPicture(FromStd(defaults.imagePath));
    KeepOnScreen();
}

void TfrmPostit::LoadPicture(const QString& path) {
    SetPicturePath(path);
    if (path.isEmpty()) {
        return;
    }
    const std::optional<QImage> picture = ReadPicture(path);
    if (!picture) {
        Application::instance().MessageBox(FromStd(CannotOpenMessage(ToStd(path))),
                                           QString::fromUtf8(captions::kApplication),
                                           MB_ICONWARNING, this);
        SetPicturePath(QString());
        return;
    }
    SetPicture(path, *picture);
}
