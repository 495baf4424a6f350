#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the command line asks of the running program (--new, --show-all, --list,
// --list-window), carried to it over the session bus or the program's local socket.
enum class RemoteCommand { New, ShowAll, List, ListWindow };

struct RemoteRequest {
    RemoteCommand command = RemoteCommand::New;
    std::string text;                // the new note's text
    bool fromStandardInput = false;  // --new -: the text is the standard input's
};

// The request of the arguments (the program's name first), or nullopt when they ask for none of
// these; a second word only --new takes. error tells a request that is not well formed.
struct RemoteParse {
    std::optional<RemoteRequest> request;
    std::string error;
};
RemoteParse ParseRemoteCommand(const std::vector<std::string_view>& arguments);

// Why a text cannot be a note's (NUL bytes, not UTF-8, over the read bound), or empty.
std::string NoteTextRefusal(std::string_view text);

// Whether the command, when no copy runs, starts the program to do it.
bool StartsTheProgram(RemoteCommand command);

// The socket's bytes: "<word> <length>\n<text>", and the answer "ok\n<lines>" or
// "error\n<message>".
std::string EncodeRequest(const RemoteRequest& request);
// The request a whole message holds; nullopt while more is to come or when it is not one.
std::optional<RemoteRequest> DecodeRequest(std::string_view bytes, bool& incomplete);

// The socket beside the single-instance lock file, in the same private folder.
std::string CommandSocketPath(const std::string& lockPath);

// Sends a request to the copy listening at socketPath; the answer's bytes, or nullopt when no
// copy listens there.
std::optional<std::string> SendToRunningCopy(const std::string& socketPath,
                                             const std::string& bytes);
