#include "dialogs/env_preview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>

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

namespace {

constexpr int kFaceInset = 3;

}  // namespace

TEnvPaintBox::TEnvPaintBox(TEnvPreview* preview, const char* name, Paint paint)
    : QWidget(preview), preview_(preview), paint_(paint) {
    setObjectName(QString::fromLatin1(name));
    setMouseTracking(true);
}

void TEnvPaintBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    (preview_->*paint_)(painter);
}

void TEnvPaintBox::mousePressEvent(QMouseEvent* event) {
    preview_->pbxEnv_UpperMouseDown(event);
}

void TEnvPaintBox::mouseMoveEvent(QMouseEvent* event) {
    preview_->pbxEnv_UpperMouseMove(event);
}

void TEnvPaintBox::mouseReleaseEvent(QMouseEvent* event) {
    preview_->pbxEnv_UpperMouseUp(event);
}

TEnvPreview::TEnvPreview(QWidget* area, std::function<bool()> gradient)
    : QWidget(area), gradient_(std::move(gradient)) {
    setObjectName(QStringLiteral("pnlEnv_Preview"));
    setAccessibleName(QStringLiteral("新規作成メモのプレビュー"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);

    // The lower layer takes no mouse input: the press on the ring reaches the preview itself.
    pbxEnv_Lower = new TEnvPaintBox(this, "pbxEnv_Lower", &TEnvPreview::pbxEnv_LowerPaint);
    pbxEnv_Lower->setEnabled(false);
    pbxEnv_Lower->setAttribute(Qt::WA_TransparentForMouseEvents);
    pbxEnv_Upper = new TEnvPaintBox(this, "pbxEnv_Upper", &TEnvPreview::pbxEnv_UpperPaint);

    memEnv_Memo = HiddenEditor(this, "memEnv_Memo");
    memEnv_Memo->setFont(DialogFont());
    memEnv_Memo->setPlainText(QStringLiteral("ペタリコ for Windows"));
    memEnv_Memo->setFocusPolicy(Qt::NoFocus);

    SetAppearance(NewNoteDefaults{});
}

NewNoteDefaults TEnvPreview::Appearance() const {
    NewNoteDefaults shown = appearance_;
    shown.picturePath = ToStd(hint_);
    return shown;
}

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

void TEnvPreview::Centre() {
    const QWidget* area = parentWidget();
    SetBounds(CentredInArea(area->width(), area->height(), width(), height()));
}

Rect TEnvPreview::Bounds() const {
    return {x(), y(), width(), height()};
}

void TEnvPreview::SetBounds(const Rect& bounds) {
    setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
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

void TEnvPreview::resizeEvent(QResizeEvent*) {
    pnlEnv_PreviewResize();
}

void TEnvPreview::pnlEnv_PreviewResize() {
    pbxEnv_Lower->setGeometry(0, 0, width(), height());
    pbxEnv_Upper->setGeometry(kFaceInset, kFaceInset, width() - 2 * kFaceInset,
                              height() - 2 * kFaceInset);
    Repaint();
    memEnv_Memo->resize(pbxEnv_Upper->size());
}

void TEnvPreview::mousePressEvent(QMouseEvent* event) {
    pnlEnv_PreviewMouseDown(event);
}

void TEnvPreview::mouseMoveEvent(QMouseEvent* event) {
    pnlEnv_PreviewMouseMove(event);
}

void TEnvPreview::mouseReleaseEvent(QMouseEvent* event) {
    pnlEnv_PreviewMouseUp(event);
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

void TEnvPreview::pbxEnv_UpperMouseMove(QMouseEvent* event) {
    ShowCursor(this, Qt::ArrowCursor);
    if (event->buttons().testFlag(Qt::LeftButton)) {
        SetBounds(ApplyMove(move_, Bounds(), MouseIn(pbxEnv_Upper, *event), DragFollow::Window));
    }
}

void TEnvPreview::pbxEnv_UpperMouseUp(QMouseEvent*) {
    const QWidget* area = parentWidget();
    SetBounds(RecentredWhenOutside(Bounds(), area->width(), area->height()));
}

void TEnvPreview::pbxEnv_LowerPaint(QPainter& painter) {
    PaintNoteFrame(
        painter, QRect(0, 0, width(), height()), appearance_.color,
        SettingsPreviewRings(width(), height(), appearance_.color, gradient_ && gradient_()));
}

void TEnvPreview::pbxEnv_UpperPaint(QPainter& painter) {
    const bool pictured = !hint_.isEmpty() && !picture_.isNull();
    PaintNoteFace(painter, pbxEnv_Upper->rect(),
                  {appearance_.color, pictured ? &picture_ : nullptr, PreviewFont(),
                   appearance_.font.color, DisplayLines(*memEnv_Memo)});
}
