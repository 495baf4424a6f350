#pragma once

#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>

// The pictures the program draws for itself: the title picture of the title window and the
// program icon, a note with its pin.
inline constexpr QSize kTitleArtworkSize{174, 109};

// "Version 1.0.0", from the build's project version.
QString VersionText();

// The program's name and version on a note, 174 x 109 pixels.
QImage TitleArtwork();

// The program icon, a note with its pin, at size x size pixels with a transparent surround.
QImage IconImage(int size);
QIcon ProgramIcon();
