#pragma once

#include <QImage>
#include <QString>

#include <functional>

#include "core/color_value.h"
#include "dialogs/note_preview.h"
#include "note_rules/drag_arithmetic.h"
#include "settings/settings_values.h"

class QPainter;
class QPlainTextEdit;

// The new-note preview of the settings dialog (pnlEnv_Preview): a live copy of a new note inside
// the preview area, resized by its frame and moved by its face. Its size, colour, font and
// picture are what the dialog stores as the new-note appearance.
class TEnvPreview : public TNotePreview {
    Q_OBJECT
  public:
    // gradient says, at each paint, whether the frame is drawn with the gradient.
    TEnvPreview(QWidget* area, std::function<bool()> gradient);

    // The picture path; empty for none.
    const QString& Hint() const { return hint_; }
    void SetHint(const QString& path);
    // Held even when the path has been cleared; drawn while there is a path.
    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);

    // The appearance shown, with the size as stored or as dragged since; the picture is the
    // path alone.
    NewNoteDefaults Appearance() const;
    // Takes size, colours, font and path at once; the picture itself is loaded by the caller.
    void SetAppearance(const NewNoteDefaults& appearance);
    ColorValue Color() const { return appearance_.color; }
    void SetColor(ColorValue color);
    // The font and its colour; the sample text is broken in this font from now on.
    void SetFont(const QFont& font, ColorValue color);
    QFont PreviewFont() const;

    // Handlers, by the system's names.
    void pnlEnv_PreviewResize();
    void pnlEnv_PreviewMouseDown(QMouseEvent* event);
    void pnlEnv_PreviewMouseMove(QMouseEvent* event);
    void pnlEnv_PreviewMouseUp(QMouseEvent* event);
    void pbxEnv_UpperMouseDown(QMouseEvent* event);
    void pbxEnv_UpperMouseMove(QMouseEvent* event);
    void pbxEnv_UpperMouseUp(QMouseEvent* event);
    void pbxEnv_LowerPaint(QPainter& painter);
    void pbxEnv_UpperPaint(QPainter& painter);

    // Forgets any drag, as a fresh dialog has none.
    void ClearDrag();

  private:
    void Repaint();

    TPreviewPaintBox* pbxEnv_Lower;  // background and frame; lets the mouse through to the preview
    TPreviewPaintBox* pbxEnv_Upper;  // the face, 3 pixels inside the frame
    QPlainTextEdit* memEnv_Memo;     // hidden; breaks the sample text into lines
    QString hint_;
    QImage picture_;
    std::function<bool()> gradient_;
    NewNoteDefaults appearance_;  // the size too, as stored or dragged
    bool dragging_ = false;
    ResizeDrag resize_;
    MoveDrag move_;
};
