#include "platform/drag_outline.h"

#include <algorithm>

#include <QApplication>
#include <QPainter>
#include <QRegion>

DragOutline::DragOutline(QWidget* owner, const Rect& bounds)
    // A tool tip's kind of window: over everything, and never activated by any platform.
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput |
                         Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("DragOutline"));
    // Taking the activation would make the dragged note lose it, and with it stick itself.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    MoveTo(bounds);
    show();
}

void DragOutline::DeleteAll() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* outline = qobject_cast<DragOutline*>(window)) {
            delete outline;
        }
    }
}

void DragOutline::MoveTo(const Rect& bounds) {
    bounds_ = bounds;
    setGeometry(bounds.left, bounds.top, std::max(1, bounds.width), std::max(1, bounds.height));
}

void DragOutline::resizeEvent(QResizeEvent*) {
    const QRect outer = rect();
    const QRect inner = outer.adjusted(kRingWidth, kRingWidth, -kRingWidth, -kRingWidth);
    setMask(inner.isValid() ? QRegion(outer).subtracted(QRegion(inner)) : QRegion(outer));
}

void DragOutline::paintEvent(QPaintEvent*) {
    // Black outside and white inside: the ring shows on any background.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
