/*
 * Sends real signals to the test process and checks that ExitSignals calls its callback from the
 * event loop, then puts the former handlers back when it is destroyed. HandlerOf reads the
 * installed handler at each stage, before, during and after the object's life.
 */
#include "app/exit_signals.h"

#include <signal.h>
#include <unistd.h>

#include <QTest>

#include <gtest/gtest.h>

#include "support/modal.h"

namespace {

void (*HandlerOf(int signalNumber))(int) {
    struct sigaction current {};
    ::sigaction(signalNumber, nullptr, &current);
    // With a null new action sigaction changes nothing and just reports the current one.
    return current.sa_handler;
}

class ExitSignalsTest : public ::testing::TestWithParam<int> {};

TEST_P(ExitSignalsTest, ASignalEndsTheProgramOnceAndASecondOneWouldKill) {
    int calls = 0;
    {
        ExitSignals exits([&] { ++calls; });
        ASSERT_TRUE(exits.installed()) << exits.error().toStdString();
        EXPECT_NE(HandlerOf(GetParam()), SIG_DFL);

        ::kill(::getpid(), GetParam());
        EXPECT_EQ(calls, 0);  // not inside the handler, but from the event loop
        EXPECT_TRUE(WaitUntil([&] { return calls == 1; }));
        // The default action is back after the first signal, so a second one would end the process
        // even if the event loop hangs.
        EXPECT_EQ(HandlerOf(GetParam()), SIG_DFL);
    }
    EXPECT_EQ(HandlerOf(GetParam()), SIG_DFL);
    EXPECT_EQ(calls, 1);
}

INSTANTIATE_TEST_SUITE_P(ExitSignals, ExitSignalsTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT));

TEST(ExitSignals, LeavesAnIgnoredSignalIgnoredAndRestoresTheOthers) {
    ::signal(SIGHUP, SIG_IGN);
    {
        ExitSignals exits([] {});
        EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
        EXPECT_NE(HandlerOf(SIGTERM), SIG_DFL);
        // While the first object lives, a second one must not install itself.
        ExitSignals second([] {});
        EXPECT_FALSE(second.installed());
    }
    EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
    EXPECT_EQ(HandlerOf(SIGTERM), SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
}

}  // namespace
