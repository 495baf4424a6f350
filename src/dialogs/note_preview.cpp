/*
 * Gives note previews their common base: a widget that hands its resize and mouse events to
 * handlers set at construction, and paint layers that draw through a callback. A layer leaves the
 * mouse to the preview until TakeMouse is called. Handlers are called without a check for empty
 * ones, so each must be set before its event can arrive.
 */
#include "dialogs/note_preview.h"

#include <QPainter>

#include <utility>

#include "note_rules/drag_arithmetic.h"

namespace {

constexpr int kFrameWidth = 3;

}  // namespace

TPreviewPaintBox::TPreviewPaintBox(QWidget* preview, const char* name, Paint paint)
    : QWidget(preview), paint_(std::move(paint)) {
    setObjectName(QString::fromLatin1(name));
    // This also keeps the mouse handlers, empty until TakeMouse, from being called; an empty
    // std::function throws.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TPreviewPaintBox::TakeMouse(Mouse down, Mouse move, Mouse up) {
    down_ = std::move(down);
    move_ = std::move(move);
    up_ = std::move(up);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void TPreviewPaintBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_(painter);
}

void TPreviewPaintBox::mousePressEvent(QMouseEvent* event) {
    down_(event);
}

void TPreviewPaintBox::mouseMoveEvent(QMouseEvent* event) {
    move_(event);
}

void TPreviewPaintBox::mouseReleaseEvent(QMouseEvent* event) {
    up_(event);
}

TNotePreview::TNotePreview(QWidget* panel, const char* name, const QString& accessibleName,
                           Handlers handlers)
    : QWidget(panel), handlers_(std::move(handlers)) {
    setObjectName(QString::fromLatin1(name));
    setAccessibleName(accessibleName);
}

Rect TNotePreview::Bounds() const {
    return {x(), y(), width(), height()};
}

void TNotePreview::SetBounds(const Rect& bounds) {
    setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
}

void TNotePreview::Centre() {
    const QWidget* panel = parentWidget();
    // A child's geometry is relative to its parent, so the panel's width and height alone describe
    // the area.
    SetBounds(CentredInArea(panel->width(), panel->height(), width(), height()));
}

void TNotePreview::RecentreWhenOutside() {
    const QWidget* panel = parentWidget();
    SetBounds(::RecentredWhenOutside(Bounds(), panel->width(), panel->height()));
}

void TNotePreview::PlaceLayers(QWidget* frame, QWidget* face) const {
    frame->setGeometry(rect());
    // The frame takes its width off both sides: a preview of 137 by 105 gets a face of 131 by 99
    // at (3, 3).
    face->setGeometry(kFrameWidth, kFrameWidth, width() - 2 * kFrameWidth,
                      height() - 2 * kFrameWidth);
}

void TNotePreview::resizeEvent(QResizeEvent*) {
    handlers_.resize();
}

void TNotePreview::mousePressEvent(QMouseEvent* event) {
    handlers_.mouseDown(event);
}

void TNotePreview::mouseMoveEvent(QMouseEvent* event) {
    handlers_.mouseMove(event);
}

void TNotePreview::mouseReleaseEvent(QMouseEvent* event) {
    handlers_.mouseUp(event);
}
