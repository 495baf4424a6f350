#include "platform/note_looks.h"

#include <QImageReader>

#include <algorithm>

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
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage picture;
    if (!reader.read(&picture)) {
        return std::nullopt;
    }
    return picture;
}
