/*
 * Draws a sample note on two stacked layers and lets the user drag it about inside its panel. The
 * text sits in a hidden editor that has the preview's font and size; the upper layer's paint asks
 * a line cache for the lines that fit and passes them on with the colour and picture. ApplyGroup,
 * SetText and SetTextShown request no repaint themselves, and a changed font group needs
 * FontChanged as well, or the editor keeps breaking lines by the old font.
 */
#include "dialogs/log_preview.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <functional>

#include "dialogs/hidden_editor.h"
#include "note_rules/frame_rings.h"
#include "platform/note_looks.h"
#include "platform/note_painter.h"
#include "settings/option_flags.h"
#include "settings/settings_source.h"

namespace {

// The layout of a document that is never shown: the toolkit's own would lay out a whole
// paragraph, megabytes of it, each time the text is set, for lines nobody sees.
class UnshownLayout : public QPlainTextDocumentLayout {
  public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;
    // An empty rectangle for each paragraph: the base class would break the paragraph into lines
    // to measure it.
    QRectF blockBoundingRect(const QTextBlock&) const override { return {}; }

  protected:
    // Skips the base class's measuring of changed blocks after an edit.
    void documentChanged(int, int, int) override {}
};

Point PositionOf(const QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    return {p.x(), p.y()};
}

}  // namespace

TLogPreview::TLogPreview(QWidget* sample, const SettingsSource& settings)
    : TNotePreview(sample, "pnlLog_Preview", QStringLiteral("履歴のプレビュー"),
                   {.resize = std::bind_front(&TLogPreview::pnlLog_PreviewResize, this),
                    .mouseDown = std::bind_front(&TLogPreview::pnlLog_PreviewMouseDown, this),
                    .mouseMove = std::bind_front(&TLogPreview::pnlLog_PreviewMouseMove, this),
                    .mouseUp = std::bind_front(&TLogPreview::pnlLog_PreviewMouseUp, this)}),
      settings_(settings) {
    setGeometry(160, 28, 137, 105);
    hide();

    memLog_Work = HiddenEditor(this, "memLog_Work");
    auto* text = new QTextDocument(memLog_Work);
    // The layout goes in before setDocument, because QPlainTextEdit refuses a document whose
    // layout is not a QPlainTextDocumentLayout.
    text->setDocumentLayout(new UnshownLayout(text));
    memLog_Work->setDocument(text);

    pbxLog_Lower = new TPreviewPaintBox(this, "pbxLog_Lower",
                                        std::bind_front(&TLogPreview::pbxLog_LowerPaint, this));
    pbxLog_Upper = new TPreviewPaintBox(this, "pbxLog_Upper",
                                        std::bind_front(&TLogPreview::pbxLog_UpperPaint, this));
    // A hidden widget gets its resize event only when it is shown, so the layers and the editor
    // are placed by hand, once all three exist.
    pnlLog_PreviewResize();
}

QFont TLogPreview::QtFont() const {
    return NoteQtFont(attributes_.font.name, attributes_.font.size, attributes_.font.style);
}

void TLogPreview::ApplyGroup(AttributeGroup group, const NoteAttributes& source) {
    ::ApplyGroup(attributes_, group, source);
}

QString TLogPreview::Text() const {
    return memLog_Work->toPlainText();
}

void TLogPreview::SetText(const QString& text) {
    memLog_Work->setPlainText(text);
}

void TLogPreview::FontChanged() {
    setFont(QtFont());
    memLog_Work->setFont(font());
}

void TLogPreview::SetTextShown(bool shown) {
    textShown_ = shown;
}

void TLogPreview::pnlLog_PreviewResize() {
    PlaceLayers(pbxLog_Lower, pbxLog_Upper);
    // The full size, not the face's: the text is broken at the preview's width.
    memLog_Work->resize(size());
}

void TLogPreview::pnlLog_PreviewMouseDown(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    drag_ = BeginMove(PositionOf(event));
    dragging_ = true;
}

void TLogPreview::pnlLog_PreviewMouseMove(QMouseEvent* event) {
    if (dragging_) {
        // The mouse position is relative to the preview, whose origin shifts with each step, so
        // the current bounds are passed in every time.
        SetBounds(ApplyMove(drag_, Bounds(), PositionOf(event), DragFollow::Window));
    }
}

void TLogPreview::pnlLog_PreviewMouseUp(QMouseEvent*) {
    // A release without a drag, as after a right press, must not recentre the preview.
    if (!dragging_) {
        return;
    }
    dragging_ = false;
    RecentreWhenOutside();
}

void TLogPreview::pbxLog_LowerPaint(QPainter& painter) {
    PaintNoteFrame(painter, rect(), attributes_.color,
                   HistoryPreviewRings(width(), height(), attributes_.color,
                                       (settings_.Options() & ofFrameColor) != 0));
}

void TLogPreview::pbxLog_UpperPaint(QPainter& painter) {
    // ClearPicturePath leaves the loaded image in picture_, so the path decides whether it is
    // drawn; a path without a loaded image gives a plain face.
    const bool pictured = !attributes_.picturePath.empty() && !picture_.isNull();
    const QFont font = QtFont();
    QStringList lines;
    if (textShown_) {
        // Only the lines that fit are laid out: an entry may hold megabytes.
        lines = lines_.FirstLines(*memLog_Work,
                                  LinesShownOnFace(pbxLog_Upper->height(), font, pbxLog_Upper));
    }
    PaintNoteFace(
        painter, pbxLog_Upper->rect(),
        {attributes_.color, pictured ? &picture_ : nullptr, font, attributes_.font.color, lines});
}
