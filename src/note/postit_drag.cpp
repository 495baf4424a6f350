// Moving a note by its face and resizing it by its frame, with the window or an outline following
// the mouse.
#include <QMouseEvent>
#include <QPointer>

#include <optional>
#include <utility>

#include "note/postit_window.h"
#include "note_rules/drag_arithmetic.h"
#include "note_rules/frame_zones.h"
#include "platform/drag_outline.h"
#include "platform/frame_cursor.h"

namespace {

// One drag at a time in the whole program: the control that took the press keeps the mouse
// until the release.
struct DragState {
    QPointer<QWidget> control;  // the pressed frame or face; no other control's moves count
    ResizeDrag resize;
    MoveDrag move;
    bool resizeOutline = false;
    bool moveOutline = false;
    QPointer<DragOutline> outline;  // shared by both drags
};

DragState drag;

Rect BoundsOf(const QWidget* window) {
    return {window->x(), window->y(), window->width(), window->height()};
}

// The mouse in the control's coordinates as the control lies now: a window that follows the
// mouse may have moved after the event was made, and the rules count from its new place.
Point MouseIn(const QWidget* control, const QMouseEvent* event) {
    const QPoint mouse = control->mapFromGlobal(event->globalPosition()).toPoint();
    return {mouse.x(), mouse.y()};
}

bool LeftHeld(const QMouseEvent* event) {
    return event->buttons().testFlag(Qt::LeftButton);
}

bool ShiftHeld(const QMouseEvent* event) {
    return event->modifiers().testFlag(Qt::ShiftModifier);
}

// A move with no button held during a drag: the release went elsewhere (a grab taken away), and
// the drag is over without taking effect.
bool ReleaseWasLost(const QWidget* control, const QMouseEvent* event) {
    return drag.control == control && event->buttons() == Qt::NoButton;
}

// Called on every mouse move, so the platform hears only of real changes.
void ShowCursor(QWidget* window, Qt::CursorShape shape) {
    if (window->cursor().shape() != shape) {
        window->setCursor(shape);
    }
}

void StartOutline(QWidget* window) {
    drag.outline = new DragOutline(window, BoundsOf(window));
}

// Whatever ring a press finds on the screen is the rest of an earlier drag and goes.
void DropOutline() {
    delete drag.outline;
}

// The outline's bounds, the outline itself gone from the screen.
std::optional<Rect> TakeOutline() {
    if (drag.outline == nullptr) {
        return std::nullopt;
    }
    const Rect bounds = drag.outline->Bounds();
    DropOutline();
    return bounds;
}

}  // namespace

void TfrmPostit::FormMouseDown(QMouseEvent* event) {
    if (Barred(ofResizeLock)) {
        return;
    }
    DropOutline();
    drag.control = this;
    drag.resize = BeginResize(MouseIn(this, event), width(), height());
    drag.resizeOutline = UsesOutline(ResizeStyleOf(Options()), ShiftHeld(event));
    if (drag.resizeOutline) {
        StartOutline(this);
    }
}

void TfrmPostit::CancelDrag() {
    if (drag.control != this && drag.control != pbxPostit) {
        return;
    }
    drag.control = nullptr;
    drag.resizeOutline = false;
    drag.moveOutline = false;
    DropOutline();
}

void TfrmPostit::FormMouseMove(QMouseEvent* event) {
    if (ReleaseWasLost(this, event)) {
        CancelDrag();
    }
    if (Barred(ofResizeLock)) {
        // A sizing cursor from before the lock would promise a resize that cannot happen.
        ShowCursor(this, Qt::ArrowCursor);
        return;
    }
    const Point mouse = MouseIn(this, event);
    ShowCursor(this, ShapeOf(CursorForZone(FrameZone(mouse.x, mouse.y, width(), height()))));
    if (!LeftHeld(event) || drag.control != this) {
        return;
    }
    if (drag.resizeOutline) {
        if (drag.outline != nullptr) {
            drag.outline->MoveTo(
                ApplyResize(drag.resize, drag.outline->Bounds(), mouse, DragFollow::Outline));
        }
        return;
    }
    const Rect bounds = ApplyResize(drag.resize, BoundsOf(this), mouse, DragFollow::Window);
    setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
}

void TfrmPostit::FormMouseUp(QMouseEvent*) {
    if (drag.control != this) {
        return;
    }
    drag.control = nullptr;
    if (!std::exchange(drag.resizeOutline, false)) {
        return;
    }
    // A note locked during the drag keeps its size, but the ring never stays behind.
    const std::optional<Rect> bounds = TakeOutline();
    if (bounds && !Barred(ofResizeLock)) {
        setGeometry(bounds->left, bounds->top, bounds->width, bounds->height);
    }
}

void TfrmPostit::pbxPostitMouseDown(QMouseEvent* event) {
    if (Barred(ofMoveLock)) {
        return;
    }
    DropOutline();
    drag.control = pbxPostit;
    drag.move = BeginMove(MouseIn(pbxPostit, event));
    drag.moveOutline = UsesOutline(MoveStyleOf(Options()), ShiftHeld(event));
    if (drag.moveOutline) {
        StartOutline(this);
    }
}

void TfrmPostit::pbxPostitMouseMove(QMouseEvent* event) {
    // A sizing cursor left over from the frame does not stay over the face.
    ShowCursor(this, Qt::ArrowCursor);
    if (ReleaseWasLost(pbxPostit, event)) {
        CancelDrag();
    }
    if (Barred(ofMoveLock) || !LeftHeld(event) || drag.control != pbxPostit) {
        return;
    }
    const Point mouse = MouseIn(pbxPostit, event);
    if (drag.moveOutline) {
        if (drag.outline != nullptr) {
            drag.outline->MoveTo(
                ApplyMove(drag.move, drag.outline->Bounds(), mouse, DragFollow::Outline));
        }
        return;
    }
    const Rect bounds = ApplyMove(drag.move, BoundsOf(this), mouse, DragFollow::Window);
    move(bounds.left, bounds.top);
}

void TfrmPostit::pbxPostitMouseUp(QMouseEvent*) {
    if (drag.control != pbxPostit) {
        return;
    }
    drag.control = nullptr;
    if (!std::exchange(drag.moveOutline, false)) {
        return;
    }
    const std::optional<Rect> bounds = TakeOutline();
    if (bounds && !Barred(ofMoveLock)) {
        move(bounds->left, bounds->top);
    }
}
