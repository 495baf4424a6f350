#include "note/note_drop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <optional>
#include <string>
#include <vector>

#include "core/captions.h"
#include "core/file_access.h"
#include "note/postit_picture.h"
#include "note/postit_window.h"
#include "note_rules/drop_choice.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/std_strings.h"
#include "records/line_reader.h"

namespace {

// The editor's capacity for a dropped text file: 64 KiB of the file's bytes, thousands of lines,
// far more than a note shows. The whole text is laid out again after every change, for the face
// and for the save that follows, so a bigger text would make typing in the note slow; such a file
// is refused whole, never cut.
constexpr std::size_t kDroppedTextCapacity = 64 * 1024;

// The local files a drag carries; none when it carries anything that is not a local file.
QStringList LocalFiles(const QMimeData* data) {
    QStringList paths;
    if (data == nullptr || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) {
            return {};
        }
        paths.append(url.toLocalFile());
    }
    return paths;
}

// The note only reads the file: a source offered a move must never delete it.
bool AcceptAsCopy(QDropEvent* event) {
    if (LocalFiles(event->mimeData()).isEmpty() ||
        !event->possibleActions().testFlag(Qt::CopyAction)) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

// The whole text of the file, lines ending in LF or CR LF, each line UTF-8 or Shift JIS; nothing
// when it cannot be read or does not fit. Folders, pipes and devices are no text files, and a
// file swapped for a pipe after a look at it must not block either: one non-blocking open.
std::optional<QString> ReadTextFile(const QString& path) {
    const FileText file = ReadFileText(ToStd(path), kDroppedTextCapacity);
    if (file.outcome != LoadOutcome::kRead) {
        return std::nullopt;
    }
    const std::string& bytes = file.text;
    LineReader reader(bytes);
    QStringList lines;
    while (!reader.AtEnd()) {
        lines.append(FromStd(reader.ReadLine()));
    }
    return lines.join(QLatin1Char('\n'));
}

void Warn(const char* text, QWidget* parent) {
    Application::instance().MessageBox(
        QString::fromUtf8(text), QString::fromUtf8(captions::kApplication), MB_ICONWARNING, parent);
}

}  // namespace

NoteDrop::NoteDrop(TfrmPostit* note) : QObject(note), note_(note) {
    note->installEventFilter(this);
}

bool NoteDrop::eventFilter(QObject* watched, QEvent* event) {
    if (watched != note_) {
        return false;
    }
    if (event->type() == QEvent::DragEnter) {
        AcceptAsCopy(static_cast<QDragEnterEvent*>(event));
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (AcceptAsCopy(drop)) {
            WMDropFiles(LocalFiles(drop->mimeData()));
        }
        return true;
    }
    return false;
}

void NoteDrop::WMDropFiles(const QStringList& paths) {
    std::vector<std::string> names;
    for (const QString& path : paths) {
        names.push_back(ToStd(path));
    }
    switch (ChooseDrop(names, note_->Options(), note_->Flags())) {
        case DropAction::kPicture:
            PictureDrop(paths.front());
            break;
        case DropAction::kText:
            TextDrop(paths.front());
            break;
        case DropAction::kTooMany:
            Warn("ファイルが２つ以上選択されてます", note_);
            break;
        case DropAction::kNothing:
            break;
    }
}

void NoteDrop::PictureDrop(const QString& path) {
    // Folders, pipes and devices are no pictures.
    if (!IsRegularFile(ToStd(path))) {
        Application::instance().ShowError(FromStd(CannotOpenMessage(ToStd(path))), note_);
        return;
    }
    LoadImageInto(*note_, path, false);
}

void NoteDrop::TextDrop(const QString& path) {
    // The old text stays until the whole file has been read.
    const std::optional<QString> text = ReadTextFile(path);
    if (!text) {
        Warn("ファイルをオープンできませんでした", note_);
        return;
    }
    note_->SetText(*text);
}
