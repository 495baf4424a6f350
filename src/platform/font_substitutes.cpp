#include "platform/font_substitutes.h"

#include <QFont>
#include <QStringList>

#include "note_rules/font_families.h"

void InstallFontSubstitutes() {
    for (const FontStandIn& standIn : FontStandIns()) {
        QStringList families;
        for (const std::string& family : standIn.families) {
            families << QString::fromStdString(family);
        }
        QFont::insertSubstitutions(QString::fromStdString(standIn.storedName), families);
    }
}
