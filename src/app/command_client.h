#pragma once

#include <optional>
#include <string>

struct RemoteRequest;

// Hands a request of the command line to the copy running for this files folder (homeKey):
// over the session bus, else through its socket. The exit status once it is done or refused
// (its output printed), nullopt when no copy answers.
std::optional<int> SendToRunningProgram(const RemoteRequest& request, const std::string& homeKey,
                                        char* program);

// Whether a session bus is there to be used: one the environment names. Asking the toolkit for one
// otherwise would start a bus of its own.
bool SessionBusExists();

// The command line's request for the running copy: the standard input read, a text refused with a
// message, handed over. The exit status when it is done or refused; nullopt when no copy runs
// and this start is to do it.
std::optional<int> HandOverCommandLine(RemoteRequest& request, const std::string& homeKey,
                                       char* program);
// For a start that finds the lock held: hands the request over once the starting copy answers,
// or gives up with the refusal after a while.
int WaitForStartingCopy(const RemoteRequest& request, const std::string& homeKey, char* program,
                        const char* refusal);

// The text of --new -, at most one byte over the read bound, so that a larger one is refused.
std::string ReadStandardInput();
