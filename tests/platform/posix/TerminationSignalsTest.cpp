// Termination signals as close requests: each of the three only sets the request, a second signal
// ends the process as the signal does by default, an inherited "ignore" is kept, and SIGPIPE does
// nothing. Each case runs in a
// child process, since the handlers and the count of signals belong to the whole process.
#include "platform/posix/TerminationSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

using namespace Platform;

namespace {

// Exits 0 when the signal left the process running with exactly one request to take.
void oneSignalInFreshProcess(int signal) {
    watchTerminationSignals();
    watchTerminationSignals(); // a second installation changes nothing
    const bool none = !takeTerminationRequest();
    std::raise(signal);
    const bool one = takeTerminationRequest();
    const bool taken = !takeTerminationRequest();
    std::exit(none && one && taken ? 0 : 1);
}

void twoSignalsInFreshProcess() {
    watchTerminationSignals();
    std::raise(SIGTERM);
    std::raise(SIGINT);
    std::exit(0); // not reached: the second signal ends the process
}

void ignoredSignalInFreshProcess() {
    std::signal(SIGHUP, SIG_IGN);
    watchTerminationSignals();
    std::raise(SIGHUP);
    std::exit(takeTerminationRequest() ? 1 : 0);
}

void brokenPipeInFreshProcess() {
    watchTerminationSignals();
    std::raise(SIGPIPE);
    std::exit(takeTerminationRequest() ? 1 : 0);
}

} // namespace

TEST(TerminationSignals, eachSignalOnlyAsksToCloseAndASecondEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        EXPECT_EXIT(oneSignalInFreshProcess(signal), ::testing::ExitedWithCode(0), "");
    }
    EXPECT_EXIT(twoSignalsInFreshProcess(), ::testing::KilledBySignal(SIGINT), "");
    EXPECT_EXIT(brokenPipeInFreshProcess(), ::testing::ExitedWithCode(0), "");
}

TEST(TerminationSignals, aSignalTheProcessWasStartedIgnoringStaysIgnored) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ignoredSignalInFreshProcess(), ::testing::ExitedWithCode(0), "");
}
