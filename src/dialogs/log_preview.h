#pragma once

#include <QImage>

#include <utility>

#include "dialogs/note_preview.h"
#include "note_rules/drag_arithmetic.h"
#include "note_rules/history_choice.h"
#include "platform/memo_lines.h"

class SettingsSource;

class QPainter;
class QPlainTextEdit;

// The history dialog's live preview of the note that would result: a stuck note's frame and
// face, dragged about inside its sample panel.
class TLogPreview : public TNotePreview {
    Q_OBJECT
  public:
    // The settings give the frame its colour.
    TLogPreview(QWidget* sample, const SettingsSource& settings);

    // Assembled group by group by the dialog.
    const NoteAttributes& Attributes() const { return attributes_; }
    // Takes group from source; the caller repaints.
    void ApplyGroup(AttributeGroup group, const NoteAttributes& source);
    void ClearPicturePath() { attributes_.picturePath.clear(); }
    // Loaded from Attributes().picturePath; drawn while that path is not empty.
    const QImage& Picture() const { return picture_; }
    void SetPicture(QImage picture) { picture_ = std::move(picture); }
    // The text shown, as the editor holds it.
    QString Text() const;
    void SetText(const QString& text);

    QFont QtFont() const;
    // The preview's font, also on memLog_Work, after a font group changed.
    void FontChanged();
    void SetTextShown(bool shown);

    void pnlLog_PreviewResize();
    void pnlLog_PreviewMouseDown(QMouseEvent* event);
    void pnlLog_PreviewMouseMove(QMouseEvent* event);
    void pnlLog_PreviewMouseUp(QMouseEvent* event);
    void pbxLog_LowerPaint(QPainter& painter);
    void pbxLog_UpperPaint(QPainter& painter);

  private:
    const SettingsSource& settings_;
    TPreviewPaintBox* pbxLog_Lower;
    TPreviewPaintBox* pbxLog_Upper;
    // Holds the text at the preview's font and full size, so its display lines are the face's.
    // Never shown, it never lays the text out: the face lays out only the lines it paints.
    QPlainTextEdit* memLog_Work;
    NoteAttributes attributes_;
    QImage picture_;
    bool textShown_ = true;
    bool dragging_ = false;
    MoveDrag drag_;
    DisplayLinesCache lines_;
};
