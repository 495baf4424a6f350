// What a note's record holds, taken from the window and applied to it.
#include "note/postit_record.h"

#include <QPlainTextEdit>

#include <memory>

#include "core/captions.h"
#include "core/file_access.h"
#include "note/postit_lock.h"
#include "note/postit_window.h"
#include "note_rules/editor_text.h"
#include "note_rules/keep_on_screen.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/note_looks.h"
#include "platform/screen.h"
#include "platform/std_strings.h"
#include "platform/task_bar.h"
#include "platform/text_in_place.h"

namespace {

// Whether the display lines are these.
bool ShowsLines(const TfrmPostit& note, const std::vector<std::string>& lines) {
    const DisplayLinesCache::LinePlaces shown = note.TextLinePlaces();
    if (shown.size() != qsizetype(lines.size())) {
        return false;
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i] != FromStd(lines[std::size_t(i)])) {
            return false;
        }
    }
    return true;
}

void KeepOnScreen(TfrmPostit& note) {
    const Rect kept = ::KeepOnScreen({note.x(), note.y(), note.width(), note.height()},
                                     Screen::instance().Width(), Screen::instance().Height());
    note.move(kept.left, kept.top);
}

}  // namespace

NoteLook LookOf(const TfrmPostit& note) {
    return NoteLook{note.width(), note.height(), note.Color(), note.Font(),
                    ToStd(note.PicturePath())};
}

NoteRecord ToRecord(const TfrmPostit& note) {
    return note.Draft().ToRecord();
}

NoteRecord TfrmPostit::Fields() const {
    NoteRecord fields;
    static_cast<NoteLook&>(fields) = LookOf(*this);
    fields.left = x();
    fields.top = y();
    fields.flags = flags_;
    return fields;
}

const QString& TfrmPostit::LaidOutText() const {
    return memPostit != nullptr ? textLines_.Text(*memPostit) : text_;
}

RecordDraft TfrmPostit::Draft() const {
    NoteRecord fields = Fields();
    // The places hold the text the lines were laid out from; the draft keeps them alive.
    auto places = std::make_shared<const DisplayLinesCache::LinePlaces>(TextLinePlaces());
    TextPlaces lines;
    lines.text = std::u16string_view(reinterpret_cast<const char16_t*>(places->text().constData()),
                                     std::size_t(places->text().size()));
    lines.lines.reserve(std::size_t(places->size()));
    for (qsizetype i = 0; i < places->size(); ++i) {
        const DisplayLinesCache::Line line = places->at(i);
        lines.lines.push_back({std::size_t(line.start), std::size_t(line.length)});
    }
    lines.keeper = std::move(places);
    return RecordDraft(std::move(fields), std::move(lines));
}

bool TfrmPostit::ApplyRecord(const NoteRecord& record, OptionFlags options) {
    // A record that keeps the text (a note moved or recoloured by another copy) leaves the
    // caret, selection and undo of the editor as they are.
    if (!ShowsLines(*this, record.lines)) {
        // Made straight from the lines: a big note's text joined in UTF-8 first would be there
        // once more.
        std::size_t bytes = record.lines.size();
        for (const std::string& line : record.lines) {
            bytes += line.size();
        }
        QString text;
        text.reserve(qsizetype(bytes));
        AppendEditorTextOf(record.lines, [&text](std::string_view part) { text += FromStd(part); });
        if (memPostit != nullptr && memPostit->hasFocus()) {
            // The text being typed in: the caret stays where the user was typing.
            SetTextInPlace(*memPostit, text);
        } else {
            SetText(text);
        }
    }
    const NoteFlags flags = flags_ | LoadedNoteFlags(record.flags);
    move(record.left, record.top);
    // The picture is read here, so that one missing on this machine opens no box.
    const std::optional<QImage> picture =
        record.picturePath.empty() ? std::nullopt : ReadPicture(FromStd(record.picturePath));
    const QImage none;
    ApplyLook(record, picture ? &*picture : &none);
    SetFlags(flags);
    SetEditorVisible(!IsStuck(*this));
    if ((flags_ & nfOnTop) != 0) {
        SetStaysOnTop(this, true);
    }
    if (IsLocked(*this)) {
        ApplyLockEffects(*this, options);
    }
    return record.picturePath.empty() || picture.has_value();
}

void TfrmPostit::ApplyLook(const NoteLook& look, const QImage* picture) {
    const Rect size = ShownSize({x(), y(), look.width, look.height});
    resize(size.width, size.height);
    SetColor(look.color);
    SetFont(look.font);
    SetFlags(WithStyleFlags(flags_, look.font.style));
    if (picture != nullptr) {
        SetPicture(FromStd(look.picturePath), *picture);
    } else {
        LoadPicture(*this, FromStd(look.picturePath));
    }
    KeepOnScreen(*this);
}

void LoadPicture(TfrmPostit& note, const QString& path) {
    note.SetPicturePath(path);
    if (path.isEmpty()) {
        return;
    }
    const std::optional<QImage> picture = ReadPicture(path);
    if (!picture) {
        Application::instance().MessageBox(FromStd(CannotOpenMessage(ToStd(path))),
                                           QString::fromUtf8(captions::kApplication),
                                           MB_ICONWARNING, &note);
        note.SetPicturePath(QString());
        return;
    }
    note.SetPicture(path, *picture);
}
