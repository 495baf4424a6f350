#include "platform/note_looks.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>
#include <map>

#include "core/file_access.h"
#include "platform/std_strings.h"

namespace {

// Notes that show the same file share one decoded image; an entry no note holds any more is
// dropped at the next look-up.
struct CachedPicture {
    FileStamp stamp;
    QImage image;
};
std::map<std::string, CachedPicture>& PictureCache() {
    static std::map<std::string, CachedPicture> cache;
    return cache;
}

// Read as a regular file within the read bound first: a fifo or a device never blocks.
std::optional<QImage> DecodePicture(const std::string& path) {
    const FileText file = ReadFileText(path);
    if (file.outcome != LoadOutcome::kRead) {
        return std::nullopt;
    }
    QByteArray bytes =
        QByteArray::fromRawData(file.text.data(), static_cast<qsizetype>(file.text.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    QImage picture;
    if (!reader.read(&picture)) {
        return std::nullopt;
    }
    return picture;
}

}  // namespace

QFont NoteQtFont(const std::string& name, int pointSize, FontStyle style) {
    QFont font(FromStd(name));
    font.setPointSize(std::max(1, pointSize));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikeOut);
    return font;
}

std::optional<QImage> ReadPicture(const QString& path) {
    auto& cache = PictureCache();
    std::erase_if(cache, [](const auto& entry) { return entry.second.image.isDetached(); });
    const std::string file = ToStd(path);
    const std::optional<FileStamp> before = StampOf(file);
    if (!before) {
        return std::nullopt;
    }
    if (const auto hit = cache.find(file); hit != cache.end() && hit->second.stamp == *before) {
        return hit->second.image;
    }
    std::optional<QImage> picture = DecodePicture(file);
    // A file that changed while it was read is not kept for others.
    if (picture && StampOf(file) == before) {
        cache[file] = CachedPicture{*before, *picture};
    }
    return picture;
}
