// Writes the program icon as PNG files into the icon theme layout under the folder given:
// SIZExSIZE/apps/petariko.png for every size a desktop asks for.
#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

#include "app/title_artwork.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        const QString file = folder + QStringLiteral("/petariko.png");
        if (!QDir().mkpath(folder) || !IconImage(size).save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", file.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
