/*
 * Draws a sample note in the settings dialog and lets the mouse shape it: a drag on the frame
 * resizes it, a drag on the face moves it. The setters change the stored look, the picture path or
 * the loaded image and then ask for a repaint, and Appearance() joins look and path again for the
 * dialog to store. Painting is split between a lower layer for the frame and an upper one for the
 * face, whose text lines come from a hidden editor.
 */
#include "dialogs/env_preview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>

#include <functional>
#include <utility>

#include "dialogs/dialog_font.h"
#include "dialogs/hidden_editor.h"
#include "note_rules/frame_rings.h"
#include "note_rules/frame_zones.h"
#include "platform/drag_mouse.h"
#include "platform/frame_cursor.h"
#include "platform/memo_lines.h"
#include "platform/note_looks.h"
#include "platform/note_painter.h"
#include "platform/std_strings.h"

TEnvPreview::TEnvPreview(QWidget* area, std::function<bool()> gradient)
    : TNotePreview(area, "pnlEnv_Preview", QStringLiteral("新規作成メモのプレビュー"),
                   {.resize = std::bind_front(&TEnvPreview::pnlEnv_PreviewResize, this),
                    .mouseDown = std::bind_front(&TEnvPreview::pnlEnv_PreviewMouseDown, this),
                    .mouseMove = std::bind_front(&TEnvPreview::pnlEnv_PreviewMouseMove, this),
                    .mouseUp = std::bind_front(&TEnvPreview::pnlEnv_PreviewMouseUp, this)}),
      gradient_(std::move(gradient)) {
    // Move events are needed without a pressed button too, so that the cursor can follow the frame
    // zone under the mouse.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);

    // The lower layer takes no mouse input: the press on the ring reaches the preview itself.
    pbxEnv_Lower = new TPreviewPaintBox(this, "pbxEnv_Lower",
                                        std::bind_front(&TEnvPreview::pbxEnv_LowerPaint, this));
    pbxEnv_Lower->setEnabled(false);
    pbxEnv_Upper = new TPreviewPaintBox(this, "pbxEnv_Upper",
                                        std::bind_front(&TEnvPreview::pbxEnv_UpperPaint, this));
    pbxEnv_Upper->setMouseTracking(true);
    pbxEnv_Upper->TakeMouse(std::bind_front(&TEnvPreview::pbxEnv_UpperMouseDown, this),
                            std::bind_front(&TEnvPreview::pbxEnv_UpperMouseMove, this),
                            std::bind_front(&TEnvPreview::pbxEnv_UpperMouseUp, this));

    memEnv_Memo = HiddenEditor(this, "memEnv_Memo");
    memEnv_Memo->setFont(DialogFont());
    memEnv_Memo->setPlainText(QStringLiteral("ペタリコ for Windows"));
    memEnv_Memo->setFocusPolicy(Qt::NoFocus);

    // Comes last: its repaint and the resize handler use the two layers and the hidden editor,
    // which must exist by then.
    SetAppearance(NewNoteDefaults{});
}

// hint_ replaces the path in appearance_, because SetHint changes hint_ alone.
NewNoteDefaults TEnvPreview::Appearance() const {
    NewNoteDefaults shown = appearance_;
    shown.picturePath = ToStd(hint_);
    return shown;
}

// Leaves picture_ and the hidden editor's font as they are: the caller loads the picture, and
// after construction only SetFont changes the font that breaks the lines.
void TEnvPreview::SetAppearance(const NewNoteDefaults& appearance) {
    appearance_ = appearance;
    hint_ = FromStd(appearance.picturePath);
    setFont(PreviewFont());
    resize(appearance.width, appearance.height);
    Repaint();
}

void TEnvPreview::SetHint(const QString& path) {
    hint_ = path;
    pbxEnv_Upper->update();
}

void TEnvPreview::SetPicture(const QImage& picture) {
    picture_ = picture;
    pbxEnv_Upper->update();
}

void TEnvPreview::SetColor(ColorValue color) {
    appearance_.color = color;
    Repaint();
}

void TEnvPreview::SetFont(const QFont& font, ColorValue color) {
    appearance_.font.name = ToStd(font.family());
    // A font chosen by pixels has no point size: the size shown stays.
    if (font.pointSize() > 0) {
        appearance_.font.size = font.pointSize();
    }
    appearance_.font.color = color;
    appearance_.font.style =
        FontStyle{font.bold(), font.italic(), font.underline(), font.strikeOut()};
    setFont(PreviewFont());
    memEnv_Memo->setFont(font);
    Repaint();
}

QFont TEnvPreview::PreviewFont() const {
    return NoteQtFont(appearance_.font.name, appearance_.font.size, appearance_.font.style);
}

void TEnvPreview::Repaint() {
    pbxEnv_Lower->update();
    pbxEnv_Upper->update();
}

void TEnvPreview::ClearDrag() {
    dragging_ = false;
    resize_ = ResizeDrag{};
    move_ = MoveDrag{};
}

// The layers are placed first because the editor takes its size from the upper one, and the
// editor's width decides where the sample text wraps.
void TEnvPreview::pnlEnv_PreviewResize() {
    PlaceLayers(pbxEnv_Lower, pbxEnv_Upper);
    Repaint();
    memEnv_Memo->resize(pbxEnv_Upper->size());
}

void TEnvPreview::pnlEnv_PreviewMouseDown(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const Point press = MouseIn(this, *event);
    dragging_ = true;
    resize_ = BeginResize(press, width(), height());
}

void TEnvPreview::pnlEnv_PreviewMouseMove(QMouseEvent* event) {
    const Point mouse = MouseIn(this, *event);
    // Set before the drag test, so the cursor answers to the zone under the mouse even when
    // nothing is being dragged.
    ShowCursor(this, ShapeOf(CursorForZone(FrameZone(mouse.x, mouse.y, width(), height()))));
    if (!dragging_) {
        return;
    }
    const Rect before = Bounds();
    const Rect after = ApplyResize(resize_, before, mouse, DragFollow::Window);
    SetBounds(after);
    // Only a side the user dragged takes the widget's size: a stored size beyond what a widget
    // can take is written back as stored.
    if (after.width != before.width) {
        // Dragging the right side from 109 to 120 stores width 120 and leaves the stored height
        // alone.
        appearance_.width = after.width;
    }
    if (after.height != before.height) {
        appearance_.height = after.height;
    }
    Repaint();
}

void TEnvPreview::pnlEnv_PreviewMouseUp(QMouseEvent*) {
    dragging_ = false;
}

void TEnvPreview::pbxEnv_UpperMouseDown(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        move_ = BeginMove(MouseIn(pbxEnv_Upper, *event));
    }
}

// Needs no flag of its own: the held left button marks the drag. Only the position changes, so
// appearance_ is not touched.
void TEnvPreview::pbxEnv_UpperMouseMove(QMouseEvent* event) {
    ShowCursor(this, Qt::ArrowCursor);
    if (event->buttons().testFlag(Qt::LeftButton)) {
        SetBounds(ApplyMove(move_, Bounds(), MouseIn(pbxEnv_Upper, *event), DragFollow::Window));
    }
}

void TEnvPreview::pbxEnv_UpperMouseUp(QMouseEvent*) {
    RecentreWhenOutside();
}

void TEnvPreview::pbxEnv_LowerPaint(QPainter& painter) {
    // The gradient choice is asked at each paint, so a changed check box shows at the next
    // repaint; an empty gradient_ counts as no gradient.
    PaintNoteFrame(
        painter, QRect(0, 0, width(), height()), appearance_.color,
        SettingsPreviewRings(width(), height(), appearance_.color, gradient_ && gradient_()));
}

void TEnvPreview::pbxEnv_UpperPaint(QPainter& painter) {
    // Both tests are needed: the image outlives a cleared path, and a path whose file could not be
    // read comes with a null image.
    const bool pictured = !hint_.isEmpty() && !picture_.isNull();
    PaintNoteFace(painter, pbxEnv_Upper->rect(),
                  {appearance_.color, pictured ? &picture_ : nullptr, PreviewFont(),
                   appearance_.font.color, DisplayLines(*memEnv_Memo)});
}
