#pragma once

#include <QString>
#include <QWidget>

#include <functional>

#include "core/geometry.h"

class QPainter;

// A paint layer of a note preview: it paints with its preview's handler and lets the mouse
// through to the preview, unless it is given handlers of its own.
class TPreviewPaintBox : public QWidget {
    Q_OBJECT
  public:
    using Paint = std::function<void(QPainter&)>;
    using Mouse = std::function<void(QMouseEvent*)>;
    TPreviewPaintBox(QWidget* preview, const char* name, Paint paint);

    // From now on the mouse over this layer goes to these handlers, not to the preview.
    void TakeMouse(Mouse down, Mouse move, Mouse up);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    Paint paint_;
    Mouse down_;
    Mouse move_;
    Mouse up_;
};

// What the previews of both dialogs share: a note's frame and face, as two paint layers, moved
// about inside the panel that holds the preview. The preview's own resize and mouse go to the
// handlers it is made with.
class TNotePreview : public QWidget {
    Q_OBJECT
  public:
    Rect Bounds() const;
    // At the preview's size, centred in the panel (halved toward zero), also when larger than it.
    void Centre();

  protected:
    struct Handlers {
        std::function<void()> resize;
        TPreviewPaintBox::Mouse mouseDown;
        TPreviewPaintBox::Mouse mouseMove;
        TPreviewPaintBox::Mouse mouseUp;
    };
    TNotePreview(QWidget* panel, const char* name, const QString& accessibleName,
                 Handlers handlers);

    void SetBounds(const Rect& bounds);
    // Dropped outside the panel, the preview goes back to its centre.
    void RecentreWhenOutside();
    // The frame's layer covers the preview; the face's lies inside the frame.
    void PlaceLayers(QWidget* frame, QWidget* face) const;

    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    Handlers handlers_;
};
