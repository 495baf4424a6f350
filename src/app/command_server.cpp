/*
 * Lets other processes drive the running program through a local socket and, where there is one,
 * the session bus. Serve gathers the bytes of a socket connection until a whole request decodes,
 * then Run does the work on the notes and its answer is written back. New, ShowAll and ListWindow
 * go through the same Run, while List and Show work straight on the sorted notes. A request that
 * came with the program's own start goes through RunOnceLoaded, which holds it back until there
 * are notes.
 */
#include "app/command_server.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusError>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "app/command_client.h"
#include "app/info_window.h"
#include "app/note_tray.h"
#include "core/command_line.h"
#include "dialogs/note_list_window.h"
#include "note/postit_list.h"
#include "note/postit_new.h"
#include "note/postit_window.h"
#include "platform/std_strings.h"

namespace {

constexpr const char* kBusName = "io.github.petariko";
constexpr const char* kBusPath = "/io/github/petariko";

// Whether the process at the other end is the user's own.
bool PeerIsOurs(const QLocalSocket& socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    // The kernel fills in the credentials, so the peer cannot choose its uid; a failed call counts
    // as a stranger.
    return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                        &size) == 0 &&
           peer.uid == ::geteuid();
}

// The notes newest change first, as the list shows them.
QList<TfrmPostit*> NotesNewestFirst() {
    QList<TfrmPostit*> notes = TfrmPostit::AllNotes();
    // Stable, so notes with equal change times keep the order of AllNotes and List and Show number
    // them alike.
    std::stable_sort(notes.begin(), notes.end(), [](const TfrmPostit* a, const TfrmPostit* b) {
        return a->LastChange() > b->LastChange();
    });
    return notes;
}

QStringList ListedLines() {
    QStringList lines;
    for (const TfrmPostit* note : NotesNewestFirst()) {
        lines << NoteListWindow::ListedLineOf(note->Text());
    }
    return lines;
}

}  // namespace

CommandServer::CommandServer(const std::string& socketPath, QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)) {
    if (!socketPath.empty()) {
        // The single-instance lock is ours: a socket left there is a dead copy's.
        QLocalServer::removeServer(FromStd(socketPath));
        // Must be set before listen, which creates the socket with these rights.
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        if (server_->listen(FromStd(socketPath))) {
            ::chmod(socketPath.c_str(), 0600);
            connect(server_, &QLocalServer::newConnection, this, [this] {
                // One signal may stand for several waiting connections, so they are taken until
                // none is left.
                while (QLocalSocket* socket = server_->nextPendingConnection()) {
                    Serve(socket);
                }
            });
        } else {
            std::fprintf(stderr, "%s: %s\n", socketPath.c_str(),
                         server_->errorString().toLocal8Bit().constData());
        }
    }
    if (!SessionBusExists()) {
        return;
    }
    // Remembered so that the destructor does not ask for a session bus where none was used.
    busUsed_ = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        // The object comes before the name, so that a caller who sees the name finds the object
        // already there.
        bus.registerObject(QString::fromLatin1(kBusPath), this,
                           QDBusConnection::ExportScriptableSlots);
        bus.registerService(QString::fromLatin1(kBusName));
    }
}

CommandServer::~CommandServer() {
    if (!busUsed_) {
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        bus.unregisterService(QString::fromLatin1(kBusName));
        bus.unregisterObject(QString::fromLatin1(kBusPath));
    }
}

void CommandServer::Serve(QLocalSocket* socket) {
    // Connected before the peer check, so that a refused socket is freed as well.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!PeerIsOurs(*socket)) {
        socket->abort();
        return;
    }
    // A request may arrive in several pieces. The buffer is shared with the lambda and lives as
    // long as the connection does.
    auto received = std::make_shared<std::string>();
    connect(socket, &QLocalSocket::readyRead, this, [socket, received] {
        const QByteArray bytes = socket->readAll();
        received->append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        bool incomplete = false;
        const std::optional<RemoteRequest> request = DecodeRequest(*received, incomplete);
        // Half a request waits for more bytes; one that can never be read falls through to the
        // error answer.
        if (!request && incomplete) {
            return;
        }
        Answer answer{false, QStringLiteral("the request does not read")};
        if (request) {
            answer = Run(*request);
        }
        socket->write((answer.ok ? QByteArray("ok\n") : QByteArray("error\n")) +
                      answer.text.toUtf8());
        // Closes only after the pending answer has been written, unlike abort.
        socket->disconnectFromServer();
    });
}

CommandServer::Answer CommandServer::Run(const RemoteRequest& request) {
    switch (request.command) {
        case RemoteCommand::New: {
            if (const std::string refused = NoteTextRefusal(request.text); !refused.empty()) {
                return {false, FromStd(refused)};
            }
            // A new note is made from an existing one, so without notes the request is refused,
            // after the text itself has passed.
            const QList<TfrmPostit*> notes = TfrmPostit::AllNotes();
            if (notes.isEmpty()) {
                return {false, QStringLiteral("no note to make a new one beside")};
            }
            TfrmPostit& made = MakeNewNote(*notes.front());
            made.SetText(FromStd(request.text));
            return {};
        }
        case RemoteCommand::ShowAll:
            NoteTray::RaiseAllNotes();
            return {};
        case RemoteCommand::List: {
            QString lines;
            // Each line gets its own line end: two notes a and b give "a\nb\n", and no notes give
            // an empty text that still counts as done.
            for (const QString& line : ListedLines()) {
                lines += line + u'\n';
            }
            return {true, lines};
        }
        case RemoteCommand::ListWindow: {
            const QList<TfrmPostit*> notes = TfrmPostit::AllNotes();
            if (!notes.isEmpty()) {
                pumPostit_ListClick(*notes.front());
            }
            return {};
        }
    }
    return {};
}

// Looks every 20 ms whether the notes are there. The timer belongs to info and goes with it, and
// the request is copied because the caller's may be gone by then.
void CommandServer::RunOnceLoaded(TfrmInfo& info, const RemoteRequest& request) {
    auto* wait = new QTimer(&info);
    QObject::connect(wait, &QTimer::timeout, &info, [wait, &info, request] {
        // LoadBegun turns true before the load itself runs, so the notes are asked for too.
        if (!info.LoadBegun() || TfrmPostit::AllNotes().isEmpty()) {
            return;
        }
        wait->deleteLater();
        Run(request);
    });
    wait->start(20);
}

void CommandServer::New(const QString& text) {
    const Answer answer = Run({RemoteCommand::New, ToStd(text), false});
    // An error reply makes sense only while a bus call is being answered, not when the slot is
    // called from within the program.
    if (!answer.ok && calledFromDBus()) {
        sendErrorReply(QDBusError::InvalidArgs, answer.text);
    }
}

void CommandServer::ShowAll() {
    Run({RemoteCommand::ShowAll, "", false});
}

QStringList CommandServer::List() {
    return ListedLines();
}

// The place is counted in the order at the time of this call; a number outside 0 to size - 1 does
// nothing.
void CommandServer::Show(int id) {
    const QList<TfrmPostit*> notes = NotesNewestFirst();
    if (id >= 0 && id < notes.size()) {
        BringNoteToFront(*notes[id]);
    }
}

void CommandServer::ListWindow() {
    Run({RemoteCommand::ListWindow, "", false});
}
