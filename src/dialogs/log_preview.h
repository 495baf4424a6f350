#pragma once

#include <QImage>
#include <QWidget>

#include <utility>

#include "note_rules/drag_arithmetic.h"
#include "note_rules/history_choice.h"
#include "platform/memo_lines.h"

class SettingsSource;

class QPainter;
class QPlainTextEdit;

// A paint box of the preview: it takes no mouse input, so the preview gets it.
class TLogPaintBox : public QWidget {
    Q_OBJECT
  public:
    TLogPaintBox(QWidget* preview, const char* name, void (*paint)(QWidget*, QPainter&));

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void (*paint_)(QWidget*, QPainter&);
};

// The history dialog's live preview of the note that would result: a stuck note's frame and
// face, dragged about inside its sample panel.
class TLogPreview : public QWidget {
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
    // Centred in the sample panel at the preview's size, halved toward zero.
    void PlaceCentred();

    void pnlLog_PreviewResize();
    void pnlLog_PreviewMouseDown(QMouseEvent* event);
    void pnlLog_PreviewMouseMove(QMouseEvent* event);
    void pnlLog_PreviewMouseUp(QMouseEvent* event);
    void pbxLog_LowerPaint(QPainter& painter);
    void pbxLog_UpperPaint(QPainter& painter);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    Rect Bounds() const;
    void SetBounds(const Rect& bounds);

    const SettingsSource& settings_;
    TLogPaintBox* pbxLog_Lower;
    TLogPaintBox* pbxLog_Upper;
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
