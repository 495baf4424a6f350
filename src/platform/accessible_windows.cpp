#include "platform/accessible_windows.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

QAccessibleInterface* WindowInterface(const QString& key, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // Asked by the object's own class name first; its toolkit base classes keep theirs.
    if (widget == nullptr || !widget->isWindow() ||
        widget->metaObject()->superClass() != &QWidget::staticMetaObject ||
        key != QLatin1String(widget->metaObject()->className())) {
        return nullptr;
    }
    return new QAccessibleWidget(widget, QAccessible::Window);
}

}  // namespace

void PresentWindowsToScreenReaders() {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(WindowInterface);
        installed = true;
    }
}
