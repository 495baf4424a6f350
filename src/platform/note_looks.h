#pragma once

#include <QFont>
#include <QImage>
#include <QString>

#include <optional>
#include <string>

#include "records/note_flags.h"

// What a note and the history dialog's preview of one are drawn with.

// The font of a note's record: sizes the record may hold but a font cannot take are shown at the
// smallest size.
QFont NoteQtFont(const std::string& name, int pointSize, FontStyle style);

// A note's picture, judged by its content: a bitmap named otherwise, or another picture named
// .bmp, still loads. nullopt when it does not load. Only a regular file within the read bound is
// read, and every holder of the same unchanged file shares one decoded image.
std::optional<QImage> ReadPicture(const QString& path);
