/*
 * Builds a font from families tried in order, sized in pixels so that screen DPI leaves it alone.
 */
#include "dialogs/dialog_font.h"

#include <QStringList>

QFont DialogFont() {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAexGothic")});
    font.setPixelSize(13);
    return font;
}
