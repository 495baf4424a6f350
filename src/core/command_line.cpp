/*
 * Turns command-line words into a request, writes and reads that request as socket bytes, and
 * sends such bytes to a running copy. Parsing, encoding and decoding share the kOptions table, so
 * both ends spell a command alike. DecodeRequest can be called again on the bytes gathered so far
 * for as long as it sets incomplete.
 */
#include "core/command_line.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "core/file_access.h"
#include "core/text_encoding.h"

namespace {

struct RemoteOption {
    std::string_view option;
    std::string_view word;  // on the socket
    RemoteCommand command;
    bool takesText;
};

// Every RemoteCommand needs a row, since EncodeRequest dereferences what OptionOf finds.
constexpr RemoteOption kOptions[] = {
    {"--new", "new", RemoteCommand::New, true},
    {"--show-all", "show-all", RemoteCommand::ShowAll, false},
    {"--list", "list", RemoteCommand::List, false},
    {"--list-window", "list-window", RemoteCommand::ListWindow, false},
};

const RemoteOption* OptionOf(RemoteCommand command) {
    for (const RemoteOption& option : kOptions) {
        if (option.command == command) {
            return &option;
        }
    }
    return nullptr;
}

}  // namespace

RemoteParse ParseRemoteCommand(const std::vector<std::string_view>& arguments) {
    if (arguments.size() < 2) {
        return {};
    }
    for (const RemoteOption& option : kOptions) {
        if (arguments[1] != option.option) {
            continue;
        }
        // The count includes the program's name and the option: "--new a b" makes 4 words, over 3,
        // and the error quotes "b".
        const std::size_t words = option.takesText ? 3 : 2;
        if (arguments.size() > words) {
            return {std::nullopt, std::string(option.option) + " takes " +
                                      (option.takesText ? "one text" : "no word") + ": '" +
                                      std::string(arguments[words]) + "'"};
        }
        RemoteRequest request{option.command, "", false};
        if (option.takesText && arguments.size() == 3) {
            // A lone "-" leaves the text empty. EncodeRequest does not send this flag, so the text
            // has to be filled in before encoding.
            request.fromStandardInput = arguments[2] == "-";
            if (!request.fromStandardInput) {
                request.text = arguments[2];
            }
        }
        return {request, ""};
    }
    return {};
}

std::string NoteTextRefusal(std::string_view text) {
    if (text.size() > kMaxFileBytes) {
        return "テキストが大きすぎます (256 MB まで) / the text is over 256 MB";
    }
    if (text.find('\0') != std::string_view::npos || !IsValidUtf8(text)) {
        return "テキストではありません (NUL 文字か UTF-8 でないバイトがあります) / not a text "
               "(NUL bytes or invalid UTF-8)";
    }
    return "";
}

bool StartsTheProgram(RemoteCommand command) {
    return command != RemoteCommand::List;
}

// New with the text "abc" gives "new 3\nabc". The length counts bytes, so the text may hold
// newlines of its own.
std::string EncodeRequest(const RemoteRequest& request) {
    return std::string(OptionOf(request.command)->word) + " " +
           std::to_string(request.text.size()) + "\n" + request.text;
}

std::optional<RemoteRequest> DecodeRequest(std::string_view bytes, bool& incomplete) {
    incomplete = false;
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
        // Without its newline a header may still grow up to 63 bytes; from 64 on it is refused
        // instead of waited for.
        incomplete = bytes.size() < 64;
        return std::nullopt;
    }
    const std::string_view header = bytes.substr(0, end);
    const std::size_t blank = header.find(' ');
    if (blank == std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t length = 0;
    const std::string_view digits = header.substr(blank + 1);
    const auto [at, fault] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
    // The number must fill the rest of the header: "3x", an empty number and one too large for
    // size_t all fail. The bound is checked before any text is waited for.
    if (fault != std::errc() || at != digits.data() + digits.size() || length > kMaxFileBytes) {
        return std::nullopt;
    }
    const std::string_view word = header.substr(0, blank);
    for (const RemoteOption& option : kOptions) {
        if (option.word != word || (!option.takesText && length != 0)) {
            continue;
        }
        const std::string_view text = bytes.substr(end + 1);
        if (text.size() < length) {
            incomplete = true;
            return std::nullopt;
        }
        // Bytes past the announced length refuse the whole message: "new 3\nabcd" is no request.
        if (text.size() > length) {
            return std::nullopt;
        }
        return RemoteRequest{option.command, std::string(text), false};
    }
    return std::nullopt;
}

std::string CommandSocketPath(const std::string& lockPath) {
    const std::string suffix = ".lock";
    // "a.lock" becomes "a.sock"; any other name, a bare ".lock" included, gets ".sock" appended.
    if (lockPath.size() > suffix.size() &&
        lockPath.compare(lockPath.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return lockPath.substr(0, lockPath.size() - suffix.size()) + ".sock";
    }
    return lockPath + ".sock";
}

std::optional<std::string> SendToRunningCopy(const std::string& socketPath,
                                             const std::string& bytes) {
    sockaddr_un address{};
    // The path needs room for its closing NUL, so one that fills sun_path is refused rather than
    // cut short.
    if (socketPath.empty() || socketPath.size() >= sizeof address.sun_path) {
        return std::nullopt;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return std::nullopt;
    }
    // A copy that does not answer within this time is not taken for one that runs.
    const timeval wait{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    for (std::size_t sent = 0; sent < bytes.size();) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error here, where SIGPIPE would by default end the process.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ::close(fd);
            return std::nullopt;
        }
        sent += static_cast<std::size_t>(n);
    }
    std::string answer;
    char buffer[65536];
    // The answer ends when the other side closes the connection. This side stays open meanwhile,
    // so the receiver has to find the request's end by its length. A receive timeout drops even an
    // answer that has partly come.
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (answer.empty()) {
        return std::nullopt;
    }
    return answer;
}
