#include "note/postit_window.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <chrono>

#include <algorithm>
#include <chrono>

#include "core/captions.h"
#include "note/note_drop.h"
#include "note_rules/frame_rings.h"
#include "note_rules/keep_on_screen.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/document_aside.h"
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
constexpr int kSpokenNameLength = 200;

bool HasCommand(NoteCommands commands, std::string_view item) {
    return std::ranges::any_of(commands,
                               [&](const NoteCommand& command) { return command.item == item; });
}

void RunCommand(NoteCommands commands, TfrmPostit& note, std::string_view item) {
    for (const NoteCommand& command : commands) {
        if (command.item == item) {
            command.run(note);
            return;
        }
    }
}

// Where the editor and the face are.
QRect InnerRect(const QWidget& note) {
    return {kFrameWidth, kFrameWidth, note.width() - 2 * kFrameWidth,
            note.height() - 2 * kFrameWidth};
}

void FitInside(const QWidget& note, QWidget* editor, QWidget& face) {
    if (editor != nullptr) {
        editor->setGeometry(InnerRect(note));
    }
    face.setGeometry(InnerRect(note));
}

// What the display lines of a note without its editor depend on, as the editor has them.
DisplayLinesCache::Input EditorInput(const QString& text, const QWidget& note) {
    // The editor's font is the note's, resolved as a child's is; its text option and margin are
    // those of every note's editor.
    static const EditorWrap wrap = [] {
        QPlainTextEdit editor;
        editor.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        return EditorWrap{editor.document()->defaultTextOption(),
                          editor.document()->documentMargin()};
    }();
    return {text, note.font().resolve(QApplication::font("QPlainTextEdit")),
            InnerRect(note).width(), wrap.option, wrap.margin};
}

// The Menu key and Shift+F10, in either state.
bool OpensMenuByKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

bool IsModifierAlone(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_unknown:
            return true;
        default:
            return false;
    }
}

// At the caret while editing (kept inside the editor when it is scrolled out of sight), at the
// top-left corner of a stuck note.
QPoint MenuPlaceByKey(const QWidget& note, const QPlainTextEdit* editor) {
    if (editor == nullptr || !editor->isVisible()) {
        return note.mapToGlobal(QPoint(0, 0));
    }
    const QRect caret = editor->cursorRect();
    const QRect inside = editor->viewport()->rect();
    const QPoint bottomLeft(std::clamp(caret.left(), inside.left(), inside.right()),
                            std::clamp(caret.bottom(), inside.top(), inside.bottom()));
    return editor->viewport()->mapToGlobal(bottomLeft);
}

// A screen reader names a note by its first line that is not empty, as the history lists a kept
// note.
QString SpokenName(const QPlainTextEdit* editor, const QString& text) {
    if (editor != nullptr) {
        for (QTextBlock block = editor->document()->begin(); block.isValid();
             block = block.next()) {
            if (block.length() > 1) {
                // Only the name's characters: a copy of the block would copy a long paragraph
                // at every key.
                QTextCursor name(block);
                name.setPosition(block.position() + std::min(block.length() - 1, kSpokenNameLength),
                                 QTextCursor::KeepAnchor);
                return name.selectedText();
            }
        }
        return QString::fromUtf8(kNoTextCaption);
    }
    // Line by line: a split of a big note's whole text would list every line.
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype end = text.indexOf(u'\n', start);
        const qsizetype length = (end < 0 ? text.size() : end) - start;
        if (length > 0) {
            return QStringView(text)
                .sliced(start, std::min(length, qsizetype(kSpokenNameLength)))
                .toString();
        }
        start += length + 1;
    }
    return QString::fromUtf8(kNoTextCaption);
}

void NameForScreenReaders(QWidget& note, QPlainTextEdit* editor, QWidget& face,
                          const QString& text) {
    const QString name = SpokenName(editor, text);
    if (name != note.accessibleName()) {
        note.setAccessibleName(name);
        if (editor != nullptr) {
            editor->setAccessibleName(name);
        }
        face.setAccessibleName(name);
    }
}

}  // namespace

TPostitFace::TPostitFace(TfrmPostit* note) : QWidget(note), note_(note) {
    setObjectName(QStringLiteral("pbxPostit"));
    setContextMenuPolicy(Qt::PreventContextMenu);
    setMouseTracking(true);
}

void TPostitFace::paintEvent(QPaintEvent*) {
    const TfrmPostit& note = *note_;
    if (note.memPostit != nullptr && note.memPostit->isVisible()) {
        return;  // the editor covers the face
    }
    QPainter painter(this);
    const bool pictured = !note.picturePath_.isEmpty() && !note.picture_.isNull();
    const QFont font = NoteQtFont(note.font_.name, note.font_.size, note.font_.style);
    // Only the lines that fit are laid out: the text may hold megabytes.
    const int shown = LinesShownOnFace(note.pbxPostit->height(), font, note.pbxPostit);
    const QStringList lines =
        note.memPostit != nullptr
            ? note.textLines_.FirstLines(*note.memPostit, shown)
            : note.textLines_.FirstLines(EditorInput(note.text_, note), shown);
    if (note.memPostit == nullptr && !IsStuck(note)) {
        const DisplayLinesCache::Input editor = EditorInput(note.text_, note);
        PaintNoteFaceAsEditor(painter, note.pbxPostit->rect(),
                              {note.color_, nullptr, editor.font, note.font_.color, lines},
                              editor.option, editor.margin);
        return;
    }
    PaintNoteFace(
        painter, note.pbxPostit->rect(),
        {note.color_, pictured ? &note.picture_ : nullptr, font, note.font_.color, lines});
}

void TPostitFace::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        note_->menu_->PopupAt(event->globalPosition().toPoint());
        return;
    }
    if (note_->PassToPutOffEditor(*event)) {
        return;
    }
    note_->drag_->FacePress(*event, MoveStyleOf(note_->Options()), Barred(*note_, ofMoveLock));
}

void TPostitFace::mouseMoveEvent(QMouseEvent* event) {
    note_->drag_->FaceMove(*event, Barred(*note_, ofMoveLock));
}

void TPostitFace::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        return;
    }
    note_->drag_->FaceRelease(Barred(*note_, ofMoveLock));
}

void TPostitFace::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        RunCommand(note_->commands_, *note_, "pumPostit_Edit");
    }
}

TfrmPostit::TfrmPostit(NoteCommands commands, SettingsSource& settings)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      commands_(commands),
      settings_(settings) {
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

    drop_ = new NoteDrop(this);

    // The editor is made when the note is first shown in the edit state or edited: a stuck
    // note's face needs none, and hundreds of notes start faster and smaller without them.
    NameForScreenReaders(*this, memPostit, *pbxPostit, text_);

    menu_ = new NoteMenu(this,
                         {[this](std::string_view item) { return HasCommand(commands_, item); },
                          [this](std::string_view item) { RunCommand(commands_, *this, item); }},
                         true);
    // pumPostitPopup: the items as the note and the options are now.
    connect(menu_, &NoteMenu::aboutToShow, this, [this] {
        menu_->PrepareToShow(flags_, Options(), static_cast<int>(AllNotes().size()));
    });
    // The menu takes the mouse: a drag under way would otherwise end much later, at some move.
    connect(menu_, &NoteMenu::aboutToShow, this, [this] { drag_->Cancel(); });

    connect(this, &TfrmPostit::changed, this,
            [this] { lastChange_ = std::chrono::steady_clock::now().time_since_epoch().count(); });

    FitInside(*this, memPostit, *pbxPostit);
    Screen::instance().AddForm(this);
    // FormCreate: the menu's items, made later, take their shortcuts only with the shortcut
    // option.
    menu_->SetShortcutsOn((settings_.Flags() & afShortCut) != 0);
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
    // Its viewport covers it whole and paints every pixel: the face and the note's middle under
    // it are not painted.
    memPostit->setAttribute(Qt::WA_OpaquePaintEvent);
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
    const DisplayLinesCache::Input input = EditorInput(text_, *this);
    textLines_.LayOutAhead(input);
    if (std::unique_ptr<QTextDocument> madeAside =
            documentAside_ ? documentAside_->Take(text_) : nullptr) {
        // Owned by the editor, as its own document is.
        madeAside->setParent(memPostit);
        if (madeAside->defaultFont() != input.font) {
            madeAside->setDefaultFont(input.font);
        }
        memPostit->setDocument(madeAside.release());
    } else {
        memPostit->setPlainText(text_);
    }
    documentAside_.reset();
    textLines_.Holds(*memPostit, text_);
    memPostit->setReadOnly(textReadOnly_);
    memPostit->setGeometry(InnerRect(*this));
    // Shown in the edit state only, as the editor of a note made with one is.
    memPostit->setVisible(!IsStuck(*this));
    text_.clear();
    putOffEditor_ = false;
    costlyEditor_ = false;
    memPostit->setAccessibleName(accessibleName());
    connect(memPostit, &QPlainTextEdit::textChanged, this, [this] {
        NameForScreenReaders(*this, memPostit, *pbxPostit, text_);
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

void TfrmPostit::SetFont(const NoteFont& font) {
    font_ = font;
    setFont(NoteQtFont(font.name, font.size, font.style));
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

QString TfrmPostit::Text() const {
    return memPostit != nullptr ? memPostit->toPlainText() : text_;
}

void TfrmPostit::SetText(const QString& text) {
    if (memPostit != nullptr) {
        memPostit->setPlainText(text);
    } else {
        text_ = EditorPlainText(text);
        // Hundreds of notes start faster and smaller without their editors, which the user
        // uses one at a time.
        putOffEditor_ = true;
        costlyEditor_ = EditorIsCostly(text_);
        NameForScreenReaders(*this, memPostit, *pbxPostit, text_);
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

bool Barred(const TfrmPostit& note, OptionFlags lockOption) {
    return IsLocked(note) && (note.Options() & lockOption) != 0;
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

DisplayLinesCache::LinePlaces TfrmPostit::TextLinePlaces() const {
    return memPostit != nullptr ? textLines_.Places(*memPostit)
                                : textLines_.Places(EditorInput(text_, *this));
}

void TfrmPostit::LayOutLinesAhead() {
    if (memPostit == nullptr) {
        textLines_.LayOutAhead(EditorInput(text_, *this));
    }
}

void TfrmPostit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintNoteFrame(
        painter, rect(), color_,
        NoteFrameRings(width(), height(), color_, IsStuck(*this), (Options() & ofFrameColor) != 0));
}

void TfrmPostit::resizeEvent(QResizeEvent*) {
    // FormResize.
    FitInside(*this, memPostit, *pbxPostit);
    update();
    emit changed();
}

void TfrmPostit::moveEvent(QMoveEvent*) {
    emit changed();
}

void TfrmPostit::showEvent(QShowEvent*) {
    // A note made in the edit state gets its editor as it is first shown.
    if (memPostit == nullptr && !IsStuck(*this) && !putOffEditor_) {
        Editor().setVisible(true);
    }
    FitInside(*this, memPostit, *pbxPostit);
    update();
}

bool TfrmPostit::PassToPutOffEditor(const QEvent& input) {
    if (memPostit != nullptr || IsStuck(*this)) {
        return false;
    }
    if (MakePutOffEditor()) {
        activateWindow();
        DeliverToEditor(input);
        return true;
    }
    inputWaiting_.emplace_back(input.clone());
    if (!documentAside_) {
        documentAside_ = std::make_unique<DocumentMadeAside>(EditorInput(text_, *this), this,
                                                            [this] { TakeDocumentMadeAside(); });
    }
    return true;
}

bool TfrmPostit::MakePutOffEditor() {
    if (memPostit != nullptr || IsStuck(*this) || !putOffEditor_ || costlyEditor_) {
        return false;
    }
    Editor().setVisible(true);
    memPostit->setFocus();
    return true;
}

void TfrmPostit::DeliverToEditor(const QEvent& input) {
    if (input.type() == QEvent::MouseButtonPress) {
        // The caret goes where the text was clicked.
        const auto& click = static_cast<const QMouseEvent&>(input);
        QWidget* viewport = memPostit->viewport();
        QMouseEvent press(click.type(), viewport->mapFromGlobal(click.globalPosition()),
                          click.globalPosition(), click.button(), click.buttons(),
                          click.modifiers());
        QApplication::sendEvent(viewport, &press);
    } else {
        std::unique_ptr<QEvent> sent(input.clone());
        QApplication::sendEvent(memPostit, sent.get());
    }
}

void TfrmPostit::TakeDocumentMadeAside() {
    std::vector<std::unique_ptr<QEvent>> waiting = std::exchange(inputWaiting_, {});
    if (IsStuck(*this)) {
        // Stuck meanwhile: the input was for the editor that is not shown.
        documentAside_.reset();
        return;
    }
    const bool made = memPostit == nullptr;
    Editor().setVisible(true);
    if (made) {
        activateWindow();
        memPostit->setFocus();
    }
    for (const std::unique_ptr<QEvent>& input : waiting) {
        DeliverToEditor(*input);
    }
}

void TfrmPostit::SetEditorVisible(bool visible) {
    if (visible && memPostit == nullptr && putOffEditor_) {
        pbxPostit->update();  // painted as the editor shows the text, until it is made
    } else if (visible) {
        Editor().setVisible(true);
    } else if (memPostit != nullptr) {
        memPostit->setVisible(false);
    }
    SetFlags(visible ? (flags_ & ~nfStuck) : (flags_ | nfStuck));
    if (!visible) {
        if ((memPostit != nullptr && QApplication::focusWidget() == memPostit) ||
            isActiveWindow()) {
            setFocus();
        }
    }
}

void TfrmPostit::Stick() {
    SetEditorVisible(false);
    update();
}

void TfrmPostit::enterEvent(QEnterEvent* event) {
    // Made as the pointer comes, so that its press is the editor's from the start (a drag
    // selects) rather than the face's.
    MakePutOffEditor();
    QWidget::enterEvent(event);
}

void TfrmPostit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // Activated from the keyboard or by the program: the caret is there at once.
        MakePutOffEditor();
    } else if (event->type() == QEvent::ActivationChange) {
        // Another window took the mouse along with the activation.
        drag_->Cancel();
        // Another window of the program took the activation; losing it to another program is
        // the application's deactivation.
        QWidget* active = QApplication::activeWindow();
        // FormDeactivate.
        if (active != nullptr && active != this && (settings_.Flags() & afAutoDisp) != 0) {
            Stick();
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
        menu_->PopupByKey(MenuPlaceByKey(*this, memPostit));
        return true;
    }
    return menu_->RunShortcut(*event);
}

void TfrmPostit::keyPressEvent(QKeyEvent* event) {
    if (FormKeyDown(event)) {
        return;
    }
    // Every key but a modifier alone is the editor's: an arrow moves its caret, a paste pastes.
    if (!IsModifierAlone(*event) && PassToPutOffEditor(*event)) {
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
        menu_->PopupAt(event->globalPosition().toPoint());
        return;
    }
    drag_->FramePress(*event, ResizeStyleOf(Options()), Barred(*this, ofResizeLock));
}

void TfrmPostit::mouseMoveEvent(QMouseEvent* event) {
    drag_->FrameMove(*event, Barred(*this, ofResizeLock));
}

void TfrmPostit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        return;
    }
    drag_->FrameRelease(Barred(*this, ofResizeLock));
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
            menu_->PopupAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            RunCommand(commands_, *this, "pumPostit_Edit");
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
