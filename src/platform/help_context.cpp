/*
 * Keeps a help number as a dynamic property on a control and looks it up later. For a menu, the
 * data of the highlighted action and then of the menu's own action come first. After that the
 * search climbs from the widget through its parents to the nearest positive number; 0 means none
 * was found.
 */
#include "platform/help_context.h"

#include <QAction>
#include <QMenu>
#include <QVariant>
#include <QWidget>

namespace {

const char* const kProperty = "HelpContext";

int ActionContext(const QAction* action) {
    return action != nullptr ? action->data().toInt() : 0;
}

}  // namespace

void SetHelpContext(QObject* control, int context) {
    control->setProperty(kProperty, context);
}

int HelpContextOf(const QWidget* widget) {
    if (const auto* menu = qobject_cast<const QMenu*>(widget)) {
        if (const int context = ActionContext(menu->activeAction()); context > 0) {
            return context;
        }
        if (const int context = ActionContext(menu->menuAction()); context > 0) {
            return context;
        }
    }
    for (; widget != nullptr; widget = widget->parentWidget()) {
        const QVariant context = widget->property(kProperty);
        if (context.isValid() && context.toInt() > 0) {
            return context.toInt();
        }
    }
    return 0;
}
