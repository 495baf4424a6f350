/*
 * Checks how ExitSignals takes over the ending signals, calls back from the event loop and puts
 * the former handlers back when it is destroyed. The tests send real signals to their own process,
 * so each one relies on the handlers being in place before the kill. The case that is meant to die
 * runs in a child process, and the parent then inspects the files it left.
 */
#include "app/exit_signals.h"

#include <signal.h>
#include <unistd.h>

#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/file_access.h"
#include "support/modal.h"
#include "support/temp_folder.h"

namespace {

// Passing no new action makes sigaction report the current handler without changing it.
void (*HandlerOf(int signalNumber))(int) {
    struct sigaction current {};
    ::sigaction(signalNumber, nullptr, &current);
    return current.sa_handler;
}

class ExitSignalsTest : public ::testing::TestWithParam<int> {};

TEST_P(ExitSignalsTest, ASignalEndsTheProgramOnceAndKeepsItsHandlerUntilTheEnd) {
    int calls = 0;
    {
        ExitSignals exits([&] { ++calls; });
        ASSERT_TRUE(exits.installed()) << exits.error().toStdString();
        EXPECT_NE(HandlerOf(GetParam()), SIG_DFL);

        ::kill(::getpid(), GetParam());
        EXPECT_EQ(calls, 0);  // not inside the handler, but from the event loop
        EXPECT_TRUE(WaitUntil([&] { return calls == 1; }));
        EXPECT_NE(HandlerOf(GetParam()), SIG_DFL);  // a second signal must not cut a save short
    }
    EXPECT_EQ(HandlerOf(GetParam()), SIG_DFL);
    // Still one after the object is gone, so destroying it doesn't call back again.
    EXPECT_EQ(calls, 1);
}

INSTANTIATE_TEST_SUITE_P(ExitSignals, ExitSignalsTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT));

// A program started with SIGHUP ignored, as nohup does, must go on ignoring it.
TEST(ExitSignals, LeavesAnIgnoredSignalIgnoredAndRestoresTheOthers) {
    ::signal(SIGHUP, SIG_IGN);
    {
        ExitSignals exits([] {});
        EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
        EXPECT_NE(HandlerOf(SIGTERM), SIG_DFL);
        // Only one object can be installed at a time. The second is destroyed first, and the
        // checks after the block see the state from before both.
        ExitSignals second([] {});
        EXPECT_FALSE(second.installed());
    }
    EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
    EXPECT_EQ(HandlerOf(SIGTERM), SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
}

// The second signal ends the program, but only once the file it was replacing is whole and
// its temporary file gone.
TEST(ExitSignals, ASecondSignalDuringAReplacementEndsTheProgramAfterIt) {
    TempFolder folder;
    const std::string path = folder.File("petariko.dat");
    const std::string content(1 << 20, 'x');
    // The statement runs in a child process, so neither the signal nor the fault hook touches the
    // test program itself.
    EXPECT_EXIT(
        {
            int calls = 0;
            ExitSignals exits([&] { ++calls; });
            ::kill(::getpid(), SIGTERM);
            if (!WaitUntil([&] { return calls == 1; })) {
                // Exit codes 3, 4 and 5 all fail the expected death by SIGTERM, and each tells how
                // far the child came.
                std::_Exit(3);
            }
            SetFaultHookForTests([](SystemCall call) {
                // Sends the second signal in the middle of the replacement, at a write; the 0
                // returned lets the call go ahead.
                if (call == SystemCall::kWrite) {
                    ::kill(::getpid(), SIGTERM);
                }
                return 0;
            });
            const bool replaced = static_cast<bool>(ReplaceFile(path, content));
            std::_Exit(replaced ? 4 : 5);  // the end should have come as the replacement ended
        },
        ::testing::KilledBySignal(SIGTERM), "");
    // With an error code, file_size doesn't throw for a missing file but returns a huge value, so
    // the comparison fails with the reason.
    std::error_code missing;
    EXPECT_EQ(std::filesystem::file_size(path, missing), content.size()) << missing.message();
    // A leftover temporary file would show up here under another name; an empty folder would pass,
    // but the size check above rules that out.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().filename(), "petariko.dat");
    }
}

}  // namespace
