/*
 * Converts global mouse positions through a control's present placement, rounded to whole pixels,
 * and sets cursor shapes only when they differ.
 */
#include "platform/drag_mouse.h"

#include <QMouseEvent>
#include <QWidget>

Point MouseIn(const QWidget* control, const QMouseEvent& event) {
    const QPoint mouse = control->mapFromGlobal(event.globalPosition()).toPoint();
    return {mouse.x(), mouse.y()};
}

void ShowCursor(QWidget* widget, Qt::CursorShape shape) {
    if (widget->cursor().shape() != shape) {
        widget->setCursor(shape);
    }
}
