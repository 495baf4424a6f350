#include "platform/font_substitutes.h"

#include <QFont>
#include <QStringList>

#include "note_rules/font_families.h"
#include "platform/std_strings.h"

void InstallFontSubstitutes() {
    for (const FontStandIn& standIn : FontStandIns()) {
        QStringList families;
        for (const std::string& family : standIn.families) {
            families << FromStd(family);
        }
        // Qt adds these after the name's existing substitutes, skipping duplicates.
        QFont::insertSubstitutions(FromStd(standIn.storedName), families);
    }
}
