/*
 * Turns the application's help requests into pages shown in a single browser window. Attach stores
 * the settings and installs Request as the receiver; Request picks the language, creates and
 * places the window if none is open, and passes the page found by PageOf to ShowPage, which loads
 * it and raises the window. The pointer to the open window is shared state that empties itself
 * when the window is destroyed, so a later request starts with a new one. Buttons and links inside
 * the window move the browser directly, without going through Request.
 */
#include "dialogs/help_window.h"

#include "platform/screen.h"
#include "settings/settings_source.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <vector>

// The pages live in a static library: its resources are registered by name.
static void RegisterHelpPages() {
    // The macro declares a function of the global namespace, so this helper must stay outside the
    // unnamed namespace below.
    Q_INIT_RESOURCE(help);
}

namespace {

// Becomes null by itself when the window is destroyed, so nothing here has to reset it.
QPointer<HelpWindow> current;
// Not owned. While it is null, Request falls back to Japanese.
const SettingsSource* language = nullptr;

QString Language(bool english) {
    return english ? QStringLiteral("en") : QStringLiteral("ja");
}

// The name is a page's file name without extension: English and "120" give qrc:/help/en/120.html.
QUrl Page(bool english, const QString& name) {
    return QUrl(QStringLiteral("qrc:/help/%1/%2.html").arg(Language(english), name));
}

QString Title(bool english) {
    return english ? QStringLiteral("ペタリコ for Windows Help")
                   : QStringLiteral("ペタリコ for Windows ヘルプ");
}

}  // namespace

// Keeps only the address of the settings, so they must outlive the last help request.
void HelpWindow::Attach(const SettingsSource& settings) {
    language = &settings;
    RegisterHelpPages();
    Application::instance().SetOnHelp(&HelpWindow::Request);
}

HelpWindow* HelpWindow::Current() {
    return current.data();
}

QUrl HelpWindow::PageOf(int command, int context, bool english) {
    if (command == HELP_CONTEXT) {
        const QUrl topic = Page(english, QString::number(context));
        // QFile knows resources by a leading colon, not by the qrc scheme, so
        // qrc:/help/en/120.html is looked up as :/help/en/120.html.
        if (QFile::exists(QLatin1Char(':') + topic.path())) {
            return topic;
        }
    }
    return Page(english, QStringLiteral("index"));
}

void HelpWindow::Request(const Application::HelpRequest& request) {
    if (request.command == HELP_QUIT) {
        if (current != nullptr) {
            current->close();
        }
        // Returns even when no window is open, so that a quit request never creates one.
        return;
    }
    if (request.command != HELP_INDEX && request.command != HELP_CONTEXT) {
        return;
    }
    RegisterHelpPages();
    // Read anew at each request, so a changed language also reaches a window that is already open.
    const bool english = language != nullptr && (language->Options() & ofEnglish) != 0;
    if (current == nullptr) {
        // The window asked from: a dialog's help key, or the note whose menu was used.
        const QWidget* from = QApplication::activeModalWidget() != nullptr
                                  ? QApplication::activeModalWidget()
                                  : QApplication::activeWindow();
        current = new HelpWindow;
        // Placed only when new; a window that is already open stays where the user moved it.
        current->PlaceOver(from);
    }
    current->ShowPage(PageOf(request.command, request.data, english), english);
}

HelpWindow::HelpWindow() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("frmHelp"));
    setAttribute(Qt::WA_DeleteOnClose);
    brwHelp = new QTextBrowser(this);
    brwHelp->setObjectName(QStringLiteral("brwHelp"));
    btnHelp_Contents = new QPushButton(this);
    btnHelp_Contents->setObjectName(QStringLiteral("btnHelp_Contents"));
    btnHelp_Back = new QPushButton(this);
    btnHelp_Back->setObjectName(QStringLiteral("btnHelp_Back"));
    btnHelp_Forward = new QPushButton(this);
    btnHelp_Forward->setObjectName(QStringLiteral("btnHelp_Forward"));
    // The browser has no history yet. The two availability signals connected below switch these
    // buttons from here on.
    btnHelp_Back->setEnabled(false);
    btnHelp_Forward->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp_Contents);
    buttons->addWidget(btnHelp_Back);
    buttons->addWidget(btnHelp_Forward);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(brwHelp);

    // The language comes from the page on show, not from the settings: from /help/en/120.html the
    // button leads to the English index.
    connect(btnHelp_Contents, &QPushButton::clicked, this, [this] {
        brwHelp->setSource(Page(brwHelp->source().path().startsWith(QLatin1String("/help/en/")),
                                QStringLiteral("index")));
    });
    connect(btnHelp_Back, &QPushButton::clicked, brwHelp, &QTextBrowser::backward);
    connect(btnHelp_Forward, &QPushButton::clicked, brwHelp, &QTextBrowser::forward);
    connect(brwHelp, &QTextBrowser::backwardAvailable, btnHelp_Back, &QPushButton::setEnabled);
    connect(brwHelp, &QTextBrowser::forwardAvailable, btnHelp_Forward, &QPushButton::setEnabled);
    // Only links between the pages are followed: the help is the program's own.
    brwHelp->setOpenLinks(false);
    // With link opening off the browser only reports a click, so this handler has to load the page
    // itself. A relative link is resolved against the current page: index.html on a Japanese page
    // becomes qrc:/help/ja/index.html.
    connect(brwHelp, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        const QUrl target = brwHelp->source().resolved(link);
        if (target.scheme() == QLatin1String("qrc")) {
            brwHelp->setSource(target);
        }
    });
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        connect(new QShortcut(key, this), &QShortcut::activated, this, &QWidget::close);
    }
    // PlaceOver centres the window by this size, so it must be set before the constructor ends.
    resize(560, 480);
}

void HelpWindow::PlaceOver(const QWidget* from) {
    // Asked from the tray, or by F1 while no window of the program has the keyboard: in the
    // middle of the monitor under the pointer.
    const QPoint middle = from != nullptr ? from->frameGeometry().center() : QCursor::pos();
    QRect placed(QPoint(0, 0), size());
    placed.moveCenter(middle);
    // On the monitor that shows that middle, else on the primary one.
    const std::vector<Rect> monitors = Screen::instance().Monitors();
    if (monitors.empty()) {
        move(placed.topLeft());
        return;
    }
    // Starts as the first monitor, which remains the choice if none contains the middle.
    QRect room(monitors.front().left, monitors.front().top, monitors.front().width,
               monitors.front().height);
    for (const Rect& monitor : monitors) {
        const QRect area(monitor.left, monitor.top, monitor.width, monitor.height);
        if (area.contains(middle)) {
            room = area;
            break;
        }
    }
    // The pointer only selected the monitor; the window goes to that monitor's centre, not to the
    // pointer.
    if (from == nullptr) {
        placed.moveCenter(room.center());
    }
    // QRect's right edge is left + width - 1, hence the + 1: on a monitor from 0 to 1919 a window
    // 560 wide may start at 1360 at most. For a window wider than the monitor, max keeps the upper
    // bound from falling below the lower one, as clamp requires, and the left edge stays visible.
    placed.moveLeft(std::clamp(placed.left(), room.left(),
                               std::max(room.left(), room.right() - placed.width() + 1)));
    placed.moveTop(std::clamp(placed.top(), room.top(),
                              std::max(room.top(), room.bottom() - placed.height() + 1)));
    move(placed.topLeft());
}

void HelpWindow::ShowPage(const QUrl& page, bool english) {
    setWindowTitle(Title(english));
    btnHelp_Contents->setText(english ? QStringLiteral("Contents") : QStringLiteral("目次"));
    btnHelp_Back->setText(english ? QStringLiteral("Back") : QStringLiteral("戻る"));
    btnHelp_Forward->setText(english ? QStringLiteral("Forward") : QStringLiteral("進む"));
    // A repeated request for the page on show does not load it again, so the reader keeps the
    // place.
    if (brwHelp->source() != page) {
        brwHelp->setSource(page);
    }
    RaiseOverModalDialog();
}

void HelpWindow::RaiseOverModalDialog() {
    // Asked from a modal dialog, the help window must still take clicks and scrolling: it
    // becomes that dialog's transient window until the next request.
    QWidget* modal = QApplication::activeModalWidget();
    // Forces the native window into being; before that windowHandle() returns null on a window
    // never shown.
    winId();
    if (QWindow* window = windowHandle()) {
        // Null when no dialog is modal, which also undoes the tie made by an earlier request.
        window->setTransientParent(modal != nullptr && modal != this ? modal->windowHandle()
                                                                     : nullptr);
    }
    showNormal();
    raise();
    activateWindow();
}
