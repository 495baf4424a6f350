/*
 * Runs the program's start and end around one small window. ShowAtStart leads to FormShow, which
 * starts two timers: the first loads the notes from the event loop, the second hides the splash
 * two seconds later. Closing the window goes the other way, through closeEvent and FormCloseQuery,
 * which saves the notes before endProgram_ is called. The flags loadBegun_, splashOff_ and
 * closing_ keep a later show from loading again, a disabled splash from being mapped at the start,
 * and a second close from saving twice.
 */
#include "app/info_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

#include "app/note_screens.h"
#include "app/note_store.h"
#include "app/program_commands.h"
#include "app/title_artwork.h"
#include "core/captions.h"
#include "core/file_names.h"
#include "core/program_paths.h"
#include "note/postit_window.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/help_context.h"
#include "platform/main_form.h"
#include "platform/screen.h"
#include "platform/std_strings.h"
#include "platform/task_bar.h"
#include "settings/settings_readers.h"

TfrmInfo* frmInfo = nullptr;

namespace {

constexpr int kClientWidth = 186;
constexpr int kClientHeight = 120;
const QColor clSilver(192, 192, 192);
constexpr ColorValue clBlack = RgbColor(0, 0, 0);
constexpr ColorValue clWhite = RgbColor(255, 255, 255);
constexpr ColorValue clGray = RgbColor(128, 128, 128);

}  // namespace

TInfoImage::TInfoImage(QWidget* parent, QImage picture)
    : QWidget(parent), picture_(std::move(picture)) {
    setObjectName(QStringLiteral("imgInfo"));
    setEnabled(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TInfoImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Drawn as it is even though the control is disabled: no greyed-out picture.
    painter.drawImage((width() - picture_.width()) / 2, (height() - picture_.height()) / 2,
                      picture_);
}

TfrmInfo::TfrmInfo()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      endProgram_([] { QCoreApplication::exit(0); }) {
    frmInfo = this;
    // These callbacks read settings_ when they are called, not now; it is set further down, so
    // none of them may run before then.
    SetMainForm({[this] { ShowVersion(); }, [this] { close(); },
                 [this] { LockEveryNote(settings_->Options()); }, [] { UnlockEveryNote(); }, this});
    setObjectName(QStringLiteral("frmInfo"));
    SetHelpContext(this, kInfoHelpContext);
    setWindowTitle(QString::fromUtf8(captions::kApplication));
    KeepOutOfTaskBar(this);
    setFixedSize(kClientWidth, kClientHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, clSilver);
    setPalette(pal);
    setAutoFillBackground(true);

    imgInfo = new TInfoImage(this, TitleArtwork());
    imgInfo->setGeometry(rect());

    tmrInfo1 = new QTimer(this);
    tmrInfo1->setObjectName(QStringLiteral("tmrInfo1"));
    tmrInfo1->setSingleShot(true);
    // Short, but still a trip through the event loop: the load runs after the show has returned,
    // not inside it.
    tmrInfo1->setInterval(1);
    connect(tmrInfo1, &QTimer::timeout, this, &TfrmInfo::tmrInfo1Timer);

    tmrInfo2 = new QTimer(this);
    tmrInfo2->setObjectName(QStringLiteral("tmrInfo2"));
    tmrInfo2->setSingleShot(true);
    tmrInfo2->setInterval(2000);
    connect(tmrInfo2, &QTimer::timeout, this, &TfrmInfo::tmrInfo2Timer);
    connect(&Screen::instance(), &Screen::monitorsChanged, this, [] { BringNotesOntoScreens(); });

    // The settings come first, since the store is built on them and FormCreate reads them.
    settings_ = new ProgramSettings(this);
    store_ = new NoteStore(*settings_, this);
    Screen::instance().AddForm(this);
    FormCreate();
}

TfrmInfo::~TfrmInfo() {
    ClearMainForm(this);
    // The deactivation callback holds this window's pointer, so it is dropped together with the
    // global, but not if another window has taken the global over.
    if (frmInfo == this) {
        frmInfo = nullptr;
        Application::instance().SetOnDeactivate(nullptr);
    }
}

void TfrmInfo::FormCreate() {
    const std::string& base = ProgramFilesBase();
    if (!SplashEnabled(settings_->File())) {
        splashOff_ = true;
        // Parks the window just past the right edge: on a screen 1920 wide, x becomes 1921.
        move(Screen::instance().Width() + 1, y());
    }
    Application& app = Application::instance();
    app.SetHelpFile(FromStd(ChangeFileExt(base, ".HLP")));
    app.SetOnDeactivate([this] { AppDeactivate(); });
}

void TfrmInfo::SetEndProgram(std::function<void()> endProgram) {
    endProgram_ = std::move(endProgram);
}

void TfrmInfo::ShowAtStart() {
    if (splashOff_) {
        // No show event comes for a window that is not shown, so the timers are started by hand.
        FormShow();
        return;
    }
    show();
}

void TfrmInfo::FormShow() {
    // Later shows, such as the version command, must neither load the notes again nor hide the
    // window after two seconds.
    if (!loadBegun_) {
        tmrInfo1->start();
        tmrInfo2->start();
    }
    if (splashOff_) {
        return;
    }
    CentreOnScreen();
}

void TfrmInfo::CentreOnScreen() {
    const Screen& screen = Screen::instance();
    // On a 1920 by 1080 screen the 186 by 120 window lands at 960 - 93 = 867 and 540 - 60 = 480.
    setGeometry(screen.Width() / 2 - width() / 2, screen.Height() / 2 - height() / 2, width(),
                height());
}

void TfrmInfo::tmrInfo1Timer() {
    // Set before the load, so that a show of this window while Load is running does not start the
    // timers again.
    loadBegun_ = true;
    tmrInfo1->stop();
    // The point handed over lies 10 pixels below the window: with its top at 480 and a height of
    // 120, y is 610. When Load returns false, the close still goes through the exit save.
    if (!store_->Load(Point{x(), y() + height() + 10})) {
        close();
        return;
    }
    BringNotesOntoScreens();
    // Every widget shown posts a repaint of itself; taken now, before the X server's exposures
    // are read, it joins each note's first paint instead of repainting every note once more.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    GiveKeyboardToTopNote();
}

void TfrmInfo::tmrInfo2Timer() {
    tmrInfo2->stop();
    // Asked before hide, which takes the keyboard away from this window.
    const bool hadKeyboard = QApplication::activeWindow() == this;
    hide();
    if (hadKeyboard) {
        GiveKeyboardToTopNote();
    }
}

void TfrmInfo::GiveKeyboardToTopNote() {
    // A window manager gives the keyboard to the splash, or to no window, at the start; the
    // user's next keys belong to the note on top, unless another window of ours has them.
    const QWidget* active = QApplication::activeWindow();
    if (active != nullptr && active != this) {
        return;
    }
    const QList<TfrmPostit*> notes = TfrmPostit::AllNotes();
    if (!notes.isEmpty()) {
        notes.front()->activateWindow();
    }
}

// Draws a raised edge from the outside in: black at the right and bottom, white at the left and
// top, gray one pixel further in, then a white face. The lines follow the window's size, and the
// picture, a child widget, is painted over them afterwards.
void TfrmInfo::FormPaint(QPainter& painter) {
    const int w = width();
    const int h = height();
    Canvas canvas(painter);
    canvas.SetPenColor(clBlack);
    canvas.MoveTo(w - 1, 1);
    canvas.LineTo(w - 1, h - 1);
    canvas.LineTo(0, h - 1);
    canvas.SetPenColor(clWhite);
    canvas.MoveTo(1, h - 1);
    canvas.LineTo(1, 1);
    canvas.LineTo(w - 1, 1);
    canvas.SetPenColor(clGray);
    canvas.MoveTo(w - 2, 2);
    canvas.LineTo(w - 2, h - 2);
    canvas.LineTo(2, h - 2);
    canvas.SetBrushColor(clWhite);
    canvas.SetPenColor(clWhite);
    canvas.Rectangle(3, 3, w - 3, h - 3);
}

void TfrmInfo::FormClick() {
    hide();
}

// The answer is true whatever the save did, so the close goes on; the save has to be finished by
// the time this returns.
bool TfrmInfo::FormCloseQuery() {
    store_->SaveAtExit();
    Application::instance().HelpCommand(HELP_QUIT, 0);
    return true;
}

void TfrmInfo::AppDeactivate() {
    // Without afAutoDisp in the flags, losing the focus leaves the notes as they are.
    if ((settings_->Flags() & afAutoDisp) == 0) {
        return;
    }
    for (TfrmPostit* note : TfrmPostit::AllNotes()) {
        note->Stick();
    }
}

void TfrmInfo::ShowVersion() {
    // FormShow does not centre when the splash is off, and the window is then still parked off the
    // screen, so it is done here.
    CentreOnScreen();
    show();
    raise();
}

void TfrmInfo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    FormPaint(painter);
}

void TfrmInfo::showEvent(QShowEvent* event) {
    // The window system's own shows (a restore) are not the program showing the window.
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TfrmInfo::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void TfrmInfo::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs the left button both pressed and released inside the window; dragging out
    // before the release cancels it.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click) {
        FormClick();
    }
}

void TfrmInfo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier) != 0) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmInfo::closeEvent(QCloseEvent* event) {
    // A second request while the exit save waits for the user changes nothing.
    if (closing_) {
        event->ignore();
        return;
    }
    // Set before the save, which may let events through while it waits for the user, and left set
    // once the close is accepted.
    closing_ = true;
    if (!FormCloseQuery()) {
        closing_ = false;
        event->ignore();
        return;
    }
    event->accept();
    // Comes last, when the notes are saved and the close is accepted.
    endProgram_();
}
