/*
 * Hands a command-line request to a copy of the program that is already running and turns the
 * outcome into an exit status. The session bus is tried first, then a command socket in each of
 * two folders. An optional status links the steps: a value means the request was dealt with and
 * ends the search, an empty one means no usable answer came and the next way is tried. Standard
 * input is read and the text of a new note checked before anything is sent.
 */
#include "app/command_client.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <cstdio>

#include "core/command_line.h"
#include "core/environment.h"
#include "core/file_access.h"
#include "core/single_instance.h"
#include "core/start_up.h"
#include "platform/std_strings.h"

namespace {

// The first line of the answer is its state, the rest is text: "ok\nabc" prints abc to stdout and
// gives 0, any other first line sends the rest to stderr and gives 1. Without a newline, npos + 1
// wraps to 0 and the whole answer is printed.
std::optional<int> Printed(const std::string& answer) {
    const bool ok = answer.rfind("ok\n", 0) == 0;
    const std::string text = answer.substr(answer.find('\n') + 1);
    std::fputs(text.c_str(), ok ? stdout : stderr);
    if (!ok) {
        std::fputs("\n", stderr);
    }
    return ok ? 0 : 1;
}

std::optional<int> SendOnBus(const RemoteRequest& request, char* program) {
    if (!SessionBusExists()) {
        return std::nullopt;
    }
    // QCoreApplication keeps referring to the count and the array, so both must outlive it.
    int count = 1;
    char* arguments[] = {program, nullptr};
    QCoreApplication core(count, arguments);
    const QString name = QStringLiteral("petariko-command-line");
    std::optional<int> status;
    {
        // The inner block ends this handle before disconnectFromBus drops the named connection.
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        const QString service = QStringLiteral("io.github.petariko");
        if (bus.isConnected() && bus.interface()->isServiceRegistered(service)) {
            // Indexed by the value of RemoteCommand, so the order must match the enum and a new
            // command needs its name here.
            const char* methods[] = {"New", "ShowAll", "List", "ListWindow"};
            QDBusMessage call = QDBusMessage::createMethodCall(
                service, QStringLiteral("/io/github/petariko"),
                QStringLiteral("io.github.petariko.Notes"),
                QString::fromLatin1(methods[static_cast<int>(request.command)]));
            if (request.command == RemoteCommand::New) {
                call << FromStd(request.text);
            }
            // Waits up to 20 seconds; an error reply leaves the status empty, and the caller goes
            // on to the sockets.
            const QDBusMessage reply = bus.call(call, QDBus::Block, 20000);
            if (reply.type() == QDBusMessage::ReplyMessage) {
                if (request.command == RemoteCommand::List && !reply.arguments().isEmpty()) {
                    for (const QString& line : reply.arguments().front().toStringList()) {
                        std::fputs((line.toUtf8() + '\n').constData(), stdout);
                    }
                }
                status = 0;
            }
        }
    }
    QDBusConnection::disconnectFromBus(name);
    return status;
}

}  // namespace

bool SessionBusExists() {
    // The start names the bus before anything asks for one, "disabled:" where none exists.
    const std::string address = Environment("DBUS_SESSION_BUS_ADDRESS");
    return !address.empty() && address != kNoSessionBus;
}

std::string ReadStandardInput() {
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
        // Checked after the append, so the result can exceed the limit by up to one buffer, 65536
        // bytes.
        if (text.size() > kMaxFileBytes) {
            break;
        }
    }
    return text;
}

std::optional<int> SendToRunningProgram(const RemoteRequest& request, const std::string& homeKey,
                                        char* program) {
    if (const std::optional<int> status = SendOnBus(request, program)) {
        return status;
    }
    const std::string name = SingleInstanceGuard::LockFileName(homeKey);
    for (const std::string& folder :
         {Environment("XDG_RUNTIME_DIR"), SingleInstanceGuard::FallbackFolder()}) {
        // An unset variable would otherwise give a path directly under the root.
        if (folder.empty()) {
            continue;
        }
        const std::string socket = CommandSocketPath(folder + "/" + name);
        if (const std::optional<std::string> answer =
                SendToRunningCopy(socket, EncodeRequest(request))) {
            return Printed(*answer);
        }
    }
    return std::nullopt;
}

std::optional<int> HandOverCommandLine(RemoteRequest& request, const std::string& homeKey,
                                       char* program) {
    if (request.fromStandardInput) {
        request.text = ReadStandardInput();
        // The input can be read only once; with the flag cleared, the same request can be sent
        // again with its text.
        request.fromStandardInput = false;
    }
    if (request.command == RemoteCommand::New) {
        if (const std::string refused = NoteTextRefusal(request.text); !refused.empty()) {
            std::fprintf(stderr, "%s\n", refused.c_str());
            return 1;
        }
    }
    if (const std::optional<int> status = SendToRunningProgram(request, homeKey, program)) {
        return status;
    }
    if (!StartsTheProgram(request.command)) {
        std::fprintf(stderr, "%s\n", "ペタリコは起動していません / the program is not running");
        return 1;
    }
    // Empty tells the caller that nothing answered and this command may start the program.
    return std::nullopt;
}

int WaitForStartingCopy(const RemoteRequest& request, const std::string& homeKey, char* program,
                        const char* refusal) {
    // 100 tries with pauses of 100 ms: at least 10 seconds before the refusal is printed.
    for (int tries = 0; tries < 100; ++tries) {
        if (const std::optional<int> status = SendToRunningProgram(request, homeKey, program)) {
            return *status;
        }
        ::usleep(100 * 1000);
    }
    std::fprintf(stderr, "%s\n", refusal);
    return 1;
}
