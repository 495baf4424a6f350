#include "platform/note_looks.h"

#include <sys/stat.h>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>
#include <map>
#include <tuple>

#include "core/file_access.h"

namespace {

// What tells one version of a picture file from another.
using FileStamp = std::tuple<dev_t, ino_t, off_t, long long, long long>;

std::optional<FileStamp> StampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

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
    QFont font(QString::fromStdString(name));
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
    const std::string file = path.toStdString();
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
