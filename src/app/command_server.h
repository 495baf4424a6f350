#pragma once

#include <QDBusContext>
#include <QObject>
#include <QStringList>

#include <string>

class QLocalServer;
class TfrmInfo;
class QLocalSocket;
struct RemoteRequest;

// The running program's answer to the command line: the session bus's io.github.petariko (at
// /io/github/petariko, interface io.github.petariko.Notes) where a session bus exists, and a
// local socket beside the single-instance lock, 0600 in the private runtime folder, that only
// the user's own processes may use.
class CommandServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.petariko.Notes")

  public:
    explicit CommandServer(const std::string& socketPath, QObject* parent = nullptr);
    ~CommandServer() override;

    // What a request asks, done now; the lines --list prints, or why it was refused.
    struct Answer {
        bool ok = true;
        QString text;
    };
    static Answer Run(const RemoteRequest& request);
    // A request that started the program, run once the notes are loaded.
    static void RunOnceLoaded(TfrmInfo& info, const RemoteRequest& request);

  public slots:
    // A note with that text, beside the note used last; an error reply for a text refused.
    Q_SCRIPTABLE void New(const QString& text);
    Q_SCRIPTABLE void ShowAll();
    // The notes' first lines, newest change first.
    Q_SCRIPTABLE QStringList List();
    // Brings the note at that place of List's answer to the front.
    Q_SCRIPTABLE void Show(int id);
    Q_SCRIPTABLE void ListWindow();

  private:
    void Serve(QLocalSocket* socket);

    QLocalServer* server_;
    bool busUsed_ = false;
};
