#pragma once

#include <optional>
#include <string>

struct RemoteRequest;

// Hands a request of the command line to the copy running for this files folder (homeKey):
// over the session bus, else through its socket. The exit status once it is done or refused
// (its output printed), nullopt when no copy answers.
std::optional<int> SendToRunningProgram(const RemoteRequest& request, const std::string& homeKey,
                                        char* program);

// The text of --new -, at most one byte over the read bound, so that a larger one is refused.
std::string ReadStandardInput();
