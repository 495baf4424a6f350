#include "note/postit_window.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

#include "core/captions.h"
#include "note_rules/frame_rings.h"
#include "note_rules/keep_on_screen.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/help_context.h"
#include "platform/main_form.h"
#include "platform/memo_lines.h"
#include "platform/note_looks.h"
#include "platform/note_painter.h"
#include "platform/screen.h"
#include "platform/task_bar.h"
#include "records/history_file.h"

namespace {

constexpr int kFrameWidth = 3;

}  // namespace

TPostitFace::TPostitFace(TfrmPostit* note) : QWidget(note), note_(note) {
    setObjectName(QStringLiteral("pbxPostit"));
    setContextMenuPolicy(Qt::PreventContextMenu);
    setMouseTracking(true);
}

void TPostitFace::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    note_->PaintFace(painter);
}

void TPostitFace::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        note_->PopupMenuAt(event->globalPosition().toPoint());
        return;
    }
    if (note_->MakePutOffEditor()) {
        // The caret goes where the text was clicked.
        QWidget* viewport = note_->memPostit->viewport();
        QMouseEvent press(event->type(), viewport->mapFromGlobal(event->globalPosition()),
                          event->globalPosition(), event->button(), event->buttons(),
                          event->modifiers());
        QApplication::sendEvent(viewport, &press);
        return;
    }
    note_->drag_->FacePress(*event, MoveStyleOf(note_->Options()), note_->Barred(ofMoveLock));
}

void TPostitFace::mouseMoveEvent(QMouseEvent* event) {
    note_->drag_->FaceMove(*event, note_->Barred(ofMoveLock));
}

void TPostitFace::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        return;
    }
    note_->drag_->FaceRelease(note_->Barred(ofMoveLock));
}

void TPostitFace::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        note_->pumPostit_EditClick();
    }
}

TfrmPostit::TfrmPostit(NoteCommands commands)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), commands_(commands) {
    setObjectName(QStringLiteral("frmPostit"));
    SetHelpContext(this, kNoteHelpContext);
    setWindowTitle(QString::fromUtf8(captions::kNote));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Not by a click: a press on the frame of a note in the edit state leaves the editor with the
    // focus, so nothing typed next is lost.
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAutoFillBackground(true);
    setGeometry(74, 432, 192, 52);
    KeepOutOfTaskBar(this);
    // Before the parts exist, so that they are made with them instead of being told one by one.
    SetColor(kDefaultNoteColor);
    SetFont(NoteFont{});

    pbxPostit = new TPostitFace(this);
    drag_.emplace(this, pbxPostit);

    // The editor is made when the note is first shown in the edit state or edited: a stuck
    // note's face needs none, and hundreds of notes start faster and smaller without them.
    NameForScreenReaders();

    menu_ = new NoteMenu(this,
                         {[this](std::string_view item) { return HasCommand(item); },
                          [this](std::string_view item) { RunCommand(item); }},
                         true);
    connect(menu_->menu(), &QMenu::aboutToShow, this, &TfrmPostit::pumPostitPopup);
    // The menu takes the mouse: a drag under way would otherwise end much later, at some move.
    connect(menu_->menu(), &QMenu::aboutToShow, this, &TfrmPostit::CancelDrag);

    FormResize();
    Screen::instance().AddForm(this);
    FormCreate();
}

TfrmPostit::~TfrmPostit() {
    Screen::instance().RemoveForm(this);
}

QPlainTextEdit& TfrmPostit::Editor() {
    if (memPostit != nullptr) {
        return *memPostit;
    }
    memPostit = new QPlainTextEdit(this);
    memPostit->setObjectName(QStringLiteral("memPostit"));
    memPostit->setFrameShape(QFrame::NoFrame);
    memPostit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memPostit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memPostit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memPostit->setContextMenuPolicy(Qt::NoContextMenu);
    memPostit->viewport()->setContextMenuPolicy(Qt::NoContextMenu);
    memPostit->setAcceptDrops(false);
    memPostit->viewport()->setAcceptDrops(false);
    memPostit->installEventFilter(this);
    memPostit->viewport()->installEventFilter(this);
    // The lines a save stores are laid out while the editor takes the text.
    textLines_.LayOutAhead(EditorInput());
    memPostit->setPlainText(text_);
    textLines_.Holds(*memPostit, text_);
    memPostit->setReadOnly(textReadOnly_);
    memPostit->setGeometry(InnerRect());
    // Shown in the edit state only, as the editor of a note made with one is.
    memPostit->setVisible(!IsStuck());
    text_.clear();
    longParagraph_ = false;
    memPostit->setAccessibleName(accessibleName());
    connect(memPostit, &QPlainTextEdit::textChanged, this, [this] {
        NameForScreenReaders();
        emit changed();
    });
    return *memPostit;
}

void TfrmPostit::SetColor(ColorValue color) {
    color_ = color;
    // Set on the window alone: the editor takes it from there, as it takes the font.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(color));
    pal.setColor(QPalette::Base, ToQColor(color));
    setPalette(pal);
    update();
    emit changed();
}

QFont TfrmPostit::QtFont() const {
    return NoteQtFont(font_.name, font_.size, font_.style);
}

void TfrmPostit::SetFont(const NoteFont& font) {
    font_ = font;
    setFont(QtFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Text, ToQColor(font.color));
    setPalette(pal);
    update();
    emit changed();
}

void TfrmPostit::SetFlags(NoteFlags flags) {
    if (flags == flags_) {
        return;
    }
    flags_ = flags;
    emit changed();
}

void TfrmPostit::SetFlag(NoteFlags flag, bool on) {
    SetFlags(on ? (flags_ | flag) : (flags_ & ~flag));
}

QString TfrmPostit::Text() const {
    return memPostit != nullptr ? memPostit->toPlainText() : text_;
}

void TfrmPostit::SetText(const QString& text) {
    if (memPostit != nullptr) {
        memPostit->setPlainText(text);
    } else {
        text_ = EditorPlainText(text);
        longParagraph_ = HoldsLongParagraph(text_);
        NameForScreenReaders();
        emit changed();
    }
    // A stuck note shows the text on its face.
    pbxPostit->update();
}

void TfrmPostit::SetTextReadOnly(bool readOnly) {
    textReadOnly_ = readOnly;
    if (memPostit != nullptr) {
        memPostit->setReadOnly(readOnly);
    }
}

void TfrmPostit::SetPicturePath(const QString& path) {
    if (picturePath_ == path) {
        return;
    }
    picturePath_ = path;
    pbxPostit->update();
    emit changed();
}

void TfrmPostit::SetPicture(const QString& path, const QImage& picture) {
    picture_ = picture;
    SetPicturePath(path);
    // The same path may now hold another picture.
    pbxPostit->update();
}

QList<TfrmPostit*> TfrmPostit::AllNotes() {
    QList<TfrmPostit*> notes;
    for (QWidget* form : Screen::instance().FormsWithCaption(QString::fromUtf8(captions::kNote))) {
        if (auto* note = qobject_cast<TfrmPostit*>(form)) {
            notes.append(note);
        }
    }
    return notes;
}

QStringList TfrmPostit::TextLines() const {
    return TextLinePlaces().ToList();
}

DisplayLinesCache::LinePlaces TfrmPostit::TextLinePlaces() const {
    return memPostit != nullptr ? textLines_.Places(*memPostit) : textLines_.Places(EditorInput());
}

DisplayLinesCache::Input TfrmPostit::EditorInput() const {
    // The editor's font is the note's, resolved as a child's is; its text option and margin are
    // those of every note's editor.
    static const EditorWrap wrap = [] {
        QPlainTextEdit editor;
        editor.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        return EditorWrap{editor.document()->defaultTextOption(),
                          editor.document()->documentMargin()};
    }();
    return {text_, font().resolve(QApplication::font("QPlainTextEdit")), InnerRect().width(),
            wrap.option, wrap.margin};
}

void TfrmPostit::KeepOnScreen() {
    const Rect kept = ::KeepOnScreen({x(), y(), width(), height()}, Screen::instance().Width(),
                                     Screen::instance().Height());
    move(kept.left, kept.top);
}

void TfrmPostit::SetTopmost(bool topmost) {
    SetStaysOnTop(this, topmost);
}

OptionFlags TfrmPostit::Options() const {
    return ProgramOptions();
}

bool TfrmPostit::Barred(OptionFlags lockOption) const {
    return IsLocked() && (Options() & lockOption) != 0;
}

void TfrmPostit::FormCreate() {
    // The menu's items, made later, take their shortcuts only with the shortcut option.
    menu_->SetShortcutsOn((Application::instance().Flags & afShortCut) != 0);
}

QRect TfrmPostit::InnerRect() const {
    return {kFrameWidth, kFrameWidth, width() - 2 * kFrameWidth, height() - 2 * kFrameWidth};
}

void TfrmPostit::FormResize() {
    if (memPostit != nullptr) {
        memPostit->setGeometry(InnerRect());
    }
    pbxPostit->setGeometry(InnerRect());
    update();
}

void TfrmPostit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintNoteFrame(
        painter, rect(), color_,
        NoteFrameRings(width(), height(), color_, IsStuck(), (Options() & ofFrameColor) != 0));
}

void TfrmPostit::PaintFace(QPainter& painter) {
    if (memPostit != nullptr && memPostit->isVisible()) {
        return;  // the editor covers the face
    }
    const bool pictured = !picturePath_.isEmpty() && !picture_.isNull();
    const QFont font = QtFont();
    // Only the lines that fit are laid out: the text may hold megabytes.
    const int shown = LinesShownOnFace(pbxPostit->height(), font, pbxPostit);
    const QStringList lines = memPostit != nullptr ? textLines_.FirstLines(*memPostit, shown)
                                                   : textLines_.FirstLines(EditorInput(), shown);
    if (EditorPutOff()) {
        const DisplayLinesCache::Input editor = EditorInput();
        PaintNoteFaceAsEditor(painter, pbxPostit->rect(),
                              {color_, nullptr, editor.font, font_.color, lines}, editor.option,
                              editor.margin);
        return;
    }
    PaintNoteFace(painter, pbxPostit->rect(),
                  {color_, pictured ? &picture_ : nullptr, font, font_.color, lines});
}

void TfrmPostit::resizeEvent(QResizeEvent*) {
    FormResize();
    emit changed();
}

void TfrmPostit::moveEvent(QMoveEvent*) {
    emit changed();
}

void TfrmPostit::showEvent(QShowEvent*) {
    // A note made in the edit state gets its editor as it is first shown.
    if (memPostit == nullptr && !IsStuck() && !longParagraph_) {
        Editor().setVisible(true);
    }
    FormResize();
}

bool TfrmPostit::EditorPutOff() const {
    return memPostit == nullptr && !IsStuck();
}

bool TfrmPostit::MakePutOffEditor() {
    if (!EditorPutOff()) {
        return false;
    }
    Editor().setVisible(true);
    activateWindow();
    memPostit->setFocus();
    return true;
}

bool TfrmPostit::IsEditorVisible() const {
    return memPostit != nullptr ? memPostit->isVisibleTo(this) : !IsStuck();
}

void TfrmPostit::SetEditorVisible(bool visible) {
    if (visible && memPostit == nullptr && longParagraph_) {
        pbxPostit->update();  // painted as the editor shows the text, until it is made
    } else if (visible) {
        Editor().setVisible(true);
    } else if (memPostit != nullptr) {
        memPostit->setVisible(false);
    }
    SetFlag(nfStuck, !visible);
    if (!visible) {
        if ((memPostit != nullptr && QApplication::focusWidget() == memPostit) ||
            isActiveWindow()) {
            setFocus();
        }
    }
}

void TfrmPostit::pumPostit_EditClick() {
    if (Barred(ofEditLock)) {
        return;
    }
    if (!IsStuck()) {
        SetEditorVisible(false);
    } else {
        SetEditorVisible(true);
        // The menu may have been opened on a note that is not the active one: what is typed next
        // goes into this editor.
        activateWindow();
        Editor().setFocus();
    }
    repaint();
}

void TfrmPostit::FormDeactivate() {
    if ((Application::instance().Flags & afAutoDisp) != 0) {
        Stick();
    }
}

void TfrmPostit::Stick() {
    SetEditorVisible(false);
    update();
}

void TfrmPostit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        // Another window took the mouse along with the activation.
        CancelDrag();
        // Another window of the program took the activation; losing it to another program is
        // the application's deactivation.
        QWidget* active = QApplication::activeWindow();
        if (active != nullptr && active != this) {
            FormDeactivate();
        }
    }
    QWidget::changeEvent(event);
}

bool TfrmPostit::FormKeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier) != 0) {
        CloseMainForm();
        return true;
    }
    if (OpensMenuByKey(*event)) {
        PopupMenuByKey();
        return true;
    }
    return menu_->RunShortcut(*event);
}

void TfrmPostit::keyPressEvent(QKeyEvent* event) {
    if (FormKeyDown(event)) {
        return;
    }
    if (!event->text().isEmpty() && MakePutOffEditor()) {
        QApplication::sendEvent(memPostit, event);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmPostit::closeEvent(QCloseEvent* event) {
    if (!peeling_) {
        // The window manager's close request ends the program as Alt+F4 does, with every note
        // saved, instead of throwing this note away.
        event->ignore();
        if (event->spontaneous()) {
            CloseMainForm();
        }
        return;
    }
    event->accept();
    deleteLater();
}

void TfrmPostit::Peel() {
    peeling_ = true;
    // Out of the form list at once, so no save in between stores the peeled note.
    Screen::instance().RemoveForm(this);
    close();
}

void TfrmPostit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        PopupMenuAt(event->globalPosition().toPoint());
        return;
    }
    drag_->FramePress(*event, ResizeStyleOf(Options()), Barred(ofResizeLock));
}

void TfrmPostit::mouseMoveEvent(QMouseEvent* event) {
    drag_->FrameMove(*event, Barred(ofResizeLock));
}

void TfrmPostit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        return;
    }
    drag_->FrameRelease(Barred(ofResizeLock));
}

void TfrmPostit::CancelDrag() {
    drag_->Cancel();
}

void TfrmPostit::PopupMenuAt(const QPoint& globalPos) {
    menu_->PopupAt(globalPos);
}

bool TfrmPostit::OpensMenuByKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

void TfrmPostit::PopupMenuByKey() {
    // At the caret while editing (kept inside the editor when it is scrolled out of sight), at
    // the top-left corner of a stuck note.
    QPoint at = mapToGlobal(QPoint(0, 0));
    if (memPostit != nullptr && memPostit->isVisible()) {
        const QRect caret = memPostit->cursorRect();
        const QRect inside = memPostit->viewport()->rect();
        const QPoint bottomLeft(std::clamp(caret.left(), inside.left(), inside.right()),
                                std::clamp(caret.bottom(), inside.top(), inside.bottom()));
        at = memPostit->viewport()->mapToGlobal(bottomLeft);
    }
    menu_->PopupByKey(at);
}

void TfrmPostit::NameForScreenReaders() {
    // The first line that is not empty, as the history lists a kept note.
    QString name = QString::fromUtf8(kNoTextCaption);
    if (memPostit != nullptr) {
        for (QTextBlock block = memPostit->document()->begin(); block.isValid();
             block = block.next()) {
            if (block.length() > 1) {
                name = block.text().left(kSpokenNameLength);
                break;
            }
        }
    } else {
        // Line by line: a split of a big note's whole text would list every line.
        for (qsizetype start = 0; start < text_.size();) {
            const qsizetype end = text_.indexOf(u'\n', start);
            const qsizetype length = (end < 0 ? text_.size() : end) - start;
            if (length > 0) {
                name = QStringView(text_)
                           .sliced(start, std::min(length, qsizetype(kSpokenNameLength)))
                           .toString();
                break;
            }
            start += length + 1;
        }
    }
    if (name != accessibleName()) {
        setAccessibleName(name);
        if (memPostit != nullptr) {
            memPostit->setAccessibleName(name);
        }
        pbxPostit->setAccessibleName(name);
    }
}

void TfrmPostit::pumPostitPopup() {
    menu_->PrepareToShow(flags_, Options(), static_cast<int>(AllNotes().size()));
}

bool TfrmPostit::HasCommand(std::string_view item) const {
    return std::ranges::any_of(commands_,
                               [&](const NoteCommand& command) { return command.item == item; });
}

void TfrmPostit::RunCommand(std::string_view item) {
    for (const NoteCommand& command : commands_) {
        if (command.item == item) {
            (this->*command.run)();
            return;
        }
    }
}

bool TfrmPostit::eventFilter(QObject* watched, QEvent* event) {
    if (memPostit == nullptr) {
        return QWidget::eventFilter(watched, event);
    }
    if (watched == memPostit && event->type() == QEvent::KeyPress) {
        return FormKeyDown(static_cast<QKeyEvent*>(event));
    }
    if (watched == memPostit->viewport()) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            PopupMenuAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            pumPostit_EditClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
