#pragma once

#include <QFont>

// The font of the program's dialogs: "ＭＳ ゴシック" at 13 pixels, with a Japanese gothic family
// standing in where that one is not installed.
QFont DialogFont();
