#pragma once

#include <QPointer>

#include <optional>

#include "note_rules/drag_arithmetic.h"
#include "platform/drag_outline.h"
#include "settings/option_flags.h"

class QMouseEvent;
class QWidget;

// A note's mouse drags: resizing by the frame (the window's own area) and moving by the face,
// with the window or an outline following the mouse, and the sizing cursor of the frame zone
// under it. The control that took the press keeps the mouse until the release. The note says at
// every step whether a lock bars the drag, since a lock may come or go while it is under way.
class NoteDrag {
  public:
    NoteDrag(QWidget* window, QWidget* face);

    void FramePress(const QMouseEvent& event, DragStyle style, bool barred);
    void FrameMove(const QMouseEvent& event, bool barred);
    void FrameRelease(bool barred);
    void FacePress(const QMouseEvent& event, DragStyle style, bool barred);
    void FaceMove(const QMouseEvent& event, bool barred);
    void FaceRelease(bool barred);
    // Ends the drag without applying it: the menu took the mouse, or the release went elsewhere.
    // No outline stays, and the window stays as it was.
    void Cancel();

  private:
    enum class Part { kNone, kFrame, kFace };

    void Begin(Part part, DragStyle style, const QMouseEvent& event);
    // Ends the drag of part; the outline's bounds when it was an outline drag, the outline gone.
    std::optional<Rect> End(Part part);
    // A move with no button held during a drag: the release went elsewhere (a grab taken away),
    // and the drag is over without taking effect.
    void CancelWhenReleaseLost(Part part, const QMouseEvent& event);
    Rect Bounds() const;

    QWidget* window_;
    QWidget* face_;
    Part part_ = Part::kNone;  // the pressed control; no other control's moves count
    ResizeDrag resize_;
    MoveDrag move_;
    bool outlined_ = false;  // the outline follows the mouse, and the window only at the release
    QPointer<DragOutline> outline_;
};
