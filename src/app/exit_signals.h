#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Whether an exit signal has arrived in this process: what a long piece of work on the
// user-interface thread, which the event loop cannot interrupt, looks at to end early.
bool ExitSignalArrived();

// Turns SIGTERM, SIGHUP and SIGINT, and the end of the desktop session, into a call of onExit on
// the user-interface thread, so that each of them ends the program as the close command does.
// A second signal after the first ends the program at once, as it would without this object, so
// that a program stuck waiting for the user can still be ended; only a file being replaced is
// finished first, so that no temporary file stays. One at a time per process.
class ExitSignals : public QObject {
    Q_OBJECT

  public:
    explicit ExitSignals(std::function<void()> onExit, QObject* parent = nullptr);
    ~ExitSignals() override;
    ExitSignals(const ExitSignals&) = delete;
    ExitSignals& operator=(const ExitSignals&) = delete;

    // False when the signals could not be caught; the reason is in error().
    bool installed() const { return installed_; }
    const QString& error() const { return error_; }

  private:
    void signalArrived();
    void restoreHandlers();

    std::function<void()> onExit_;
    QSocketNotifier* notifier_ = nullptr;
    bool installed_ = false;
    QString error_;
};
