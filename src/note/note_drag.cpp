/*
 * Turns mouse events on a note's frame and face into resizing and moving its window, either live
 * or through an outline applied on release. A press records the start position and calls Begin;
 * moves act only while part_ names the part pressed, so a frame drag and a face drag cannot mix; a
 * release collects the outline's bounds from End. The caller passes barred with each event, so a
 * lock set in mid-drag takes effect at once.
 */
#include "note/note_drag.h"

#include <QMouseEvent>
#include <QWidget>

#include <utility>

#include "note_rules/frame_zones.h"
#include "platform/drag_mouse.h"
#include "platform/frame_cursor.h"

namespace {

bool LeftHeld(const QMouseEvent& event) {
    return event.buttons().testFlag(Qt::LeftButton);
}

bool ShiftHeld(const QMouseEvent& event) {
    return event.modifiers().testFlag(Qt::ShiftModifier);
}

}  // namespace

NoteDrag::NoteDrag(QWidget* window, QWidget* face) : window_(window), face_(face) {}

Rect NoteDrag::Bounds() const {
    return {window_->x(), window_->y(), window_->width(), window_->height()};
}

// Style and Shift are read once, at the press; pressing or letting go of Shift later does not
// change the kind of drag.
void NoteDrag::Begin(Part part, DragStyle style, const QMouseEvent& event) {
    DragOutline::DeleteAll();
    part_ = part;
    outlined_ = UsesOutline(style, ShiftHeld(event));
    if (outlined_) {
        outline_ = new DragOutline(window_, Bounds());
    }
}

// Gives bounds only for an outlined drag of this part. After a live drag the window is already in
// place, so the result is empty and the release changes nothing.
std::optional<Rect> NoteDrag::End(Part part) {
    if (part_ != part) {
        return std::nullopt;
    }
    part_ = Part::kNone;
    if (!std::exchange(outlined_, false) || outline_ == nullptr) {
        return std::nullopt;
    }
    // Copied before the outline is deleted.
    const Rect bounds = outline_->Bounds();
    delete outline_;
    return bounds;
}

void NoteDrag::Cancel() {
    part_ = Part::kNone;
    outlined_ = false;
    delete outline_;
}

// A move with no button down means the release never arrived. Ending the drag here keeps the
// outline from staying on screen; a live drag stays where it had got to.
void NoteDrag::CancelWhenReleaseLost(Part part, const QMouseEvent& event) {
    if (part_ == part && event.buttons() == Qt::NoButton) {
        Cancel();
    }
}

void NoteDrag::FramePress(const QMouseEvent& event, DragStyle style, bool barred) {
    if (barred) {
        return;
    }
    resize_ = BeginResize(MouseIn(window_, event), window_->width(), window_->height());
    Begin(Part::kFrame, style, event);
}

void NoteDrag::FrameMove(const QMouseEvent& event, bool barred) {
    // Runs before the barred check, so a lost release is cleaned up on a locked note too.
    CancelWhenReleaseLost(Part::kFrame, event);
    if (barred) {
        // A sizing cursor from before the lock would promise a resize that cannot happen.
        ShowCursor(window_, Qt::ArrowCursor);
        return;
    }
    const Point mouse = MouseIn(window_, event);
    // Also runs with no button held, so the cursor shows the zone before a drag starts.
    ShowCursor(
        window_,
        ShapeOf(CursorForZone(FrameZone(mouse.x, mouse.y, window_->width(), window_->height()))));
    if (!LeftHeld(event) || part_ != Part::kFrame) {
        return;
    }
    // The window keeps its geometry until FrameRelease; with the outline gone, the drag does
    // nothing more.
    if (outlined_) {
        if (outline_ != nullptr) {
            outline_->MoveTo(ApplyResize(resize_, outline_->Bounds(), mouse, DragFollow::Outline));
        }
        return;
    }
    const Rect bounds = ApplyResize(resize_, Bounds(), mouse, DragFollow::Window);
    window_->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
}

void NoteDrag::FrameRelease(bool barred) {
    // A note locked during the drag keeps its size, but the ring never stays behind.
    const std::optional<Rect> bounds = End(Part::kFrame);
    if (bounds && !barred) {
        window_->setGeometry(bounds->left, bounds->top, bounds->width, bounds->height);
    }
}

void NoteDrag::FacePress(const QMouseEvent& event, DragStyle style, bool barred) {
    if (barred) {
        return;
    }
    // FaceMove measures against face_ as well; mixing it with window_ would shift the move by the
    // face's offset.
    move_ = BeginMove(MouseIn(face_, event));
    Begin(Part::kFace, style, event);
}

void NoteDrag::FaceMove(const QMouseEvent& event, bool barred) {
    // A sizing cursor left over from the frame does not stay over the face.
    ShowCursor(window_, Qt::ArrowCursor);
    CancelWhenReleaseLost(Part::kFace, event);
    if (barred || !LeftHeld(event) || part_ != Part::kFace) {
        return;
    }
    const Point mouse = MouseIn(face_, event);
    if (outlined_) {
        if (outline_ != nullptr) {
            outline_->MoveTo(ApplyMove(move_, outline_->Bounds(), mouse, DragFollow::Outline));
        }
        return;
    }
    const Rect bounds = ApplyMove(move_, Bounds(), mouse, DragFollow::Window);
    window_->move(bounds.left, bounds.top);
}

void NoteDrag::FaceRelease(bool barred) {
    const std::optional<Rect> bounds = End(Part::kFace);
    if (bounds && !barred) {
        window_->move(bounds->left, bounds->top);
    }
}
