#pragma once

#include <QWidget>

#include "core/geometry.h"

// The outline that follows the mouse while a window is dragged, in screen coordinates: a
// 2-pixel ring shown over every window by a window of its own that takes neither input nor the
// focus, so nothing underneath changes and nothing is left once it is destroyed.
class DragOutline : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kRingWidth = 2;

    // Shown at once; destroyed at the latest with owner, whose activation it leaves alone.
    DragOutline(QWidget* owner, const Rect& bounds);

    // Every outline on the screen goes: what a press finds is the rest of an earlier drag.
    static void DeleteAll();

    const Rect& Bounds() const { return bounds_; }
    void MoveTo(const Rect& bounds);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    Rect bounds_;
};
