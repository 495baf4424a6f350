#include "app/exit_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>

#include "core/file_access.h"
#include "core/system_reason.h"
#include "platform/std_strings.h"

namespace {

constexpr std::array<int, 3> kExitSignals = {SIGTERM, SIGHUP, SIGINT};

// The handler may only write to a descriptor; everything else happens on the UI thread.
int pipeEnds[2] = {-1, -1};
struct sigaction previous[kExitSignals.size()];
volatile std::sig_atomic_t arrived = 0;

extern "C" void OnExitSignal(int signalNumber) {
    const int savedErrno = errno;
    if (arrived != 0) {
        // A second signal ends the program, but never in the middle of replacing a file.
        EndProcessBySignal(signalNumber);
        errno = savedErrno;
        return;
    }
    arrived = 1;
    const char byte = static_cast<char>(signalNumber);
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

void ClosePipe() {
    for (int& end : pipeEnds) {
        if (end >= 0) {
            ::close(end);
            end = -1;
        }
    }
}

}  // namespace

bool ExitSignalArrived() {
    return arrived != 0;
}

ExitSignals::ExitSignals(std::function<void()> onExit, QObject* parent)
    : QObject(parent), onExit_(std::move(onExit)) {
    if (qGuiApp != nullptr) {
#if QT_CONFIG(sessionmanager)
        connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this] { onExit_(); });
#endif
        // Whatever else ends the event loop still saves the notes.
        connect(qGuiApp, &QCoreApplication::aboutToQuit, this, [this] { onExit_(); });
    }

    if (pipeEnds[0] >= 0) {
        error_ = QStringLiteral("exit signals are already caught");
        return;
    }
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        error_ = FromStd(SystemReason(errno));
        return;
    }
    struct sigaction action {};
    action.sa_handler = OnExitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kExitSignals.size(); ++i) {
        ::sigaction(kExitSignals[i], &action, &previous[i]);
        // A signal ignored by whoever started us (nohup) stays ignored.
        if (previous[i].sa_handler == SIG_IGN) {
            ::sigaction(kExitSignals[i], &previous[i], nullptr);
        }
    }
    arrived = 0;
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ExitSignals::signalArrived);
    installed_ = true;
}

ExitSignals::~ExitSignals() {
    if (installed_) {
        arrived = 0;
        restoreHandlers();
        delete notifier_;
        ClosePipe();
    }
}

void ExitSignals::restoreHandlers() {
    for (std::size_t i = 0; i < kExitSignals.size(); ++i) {
        ::sigaction(kExitSignals[i], &previous[i], nullptr);
    }
}

void ExitSignals::signalArrived() {
    char bytes[16];
    while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
    }
    notifier_->setEnabled(false);
    onExit_();
}
