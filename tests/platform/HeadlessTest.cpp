// The headless backend behaves as the engine expects of any backend.
#include "platform/headless/Headless.h"
#include "platform/posix/PosixSingleInstance.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace Platform;

TEST(HeadlessWindows, quitComesAfterTheEventsQueuedBeforeIt) {
    Headless::reset();
    Headless::windows().push(eEventType::Activate);
    windows().postQuit();
    Headless::windows().push(eEventType::Deactivate);
    std::vector<eEventType> seen;
    sEvent e;
    while (windows().pollEvent(e)) seen.push_back(e.type);
    EXPECT_EQ(seen, (std::vector<eEventType> {eEventType::Activate, eEventType::Deactivate, eEventType::Quit}));
}

TEST(HeadlessWindows, replacedServicesComeBackOnReset) {
    Headless::reset();
    Headless::cClock other;
    other.m_now = 1234;
    services().clock = &other;
    EXPECT_EQ(Platform::clock().milliseconds(), 1234u);
    Headless::reset();
    EXPECT_EQ(Platform::clock().milliseconds(), 0u);
    Platform::clock().sleep(5);
    EXPECT_EQ(Platform::clock().milliseconds(), 5u);
}

TEST(PosixSingleInstance, aSecondClaimAsksTheFirstToShowItself) {
    TestSupport::cTempDir dir;
    Headless::reset();
    Headless::paths().m_runtime = dir.str();
    cPosixSingleInstance first(paths());
    cPosixSingleInstance second(paths());
    ASSERT_TRUE(first.claim("quorvin_game"));
    EXPECT_FALSE(first.takeShowRequest());
    EXPECT_FALSE(second.claim("quorvin_game"));
    EXPECT_TRUE(first.takeShowRequest());
    EXPECT_FALSE(first.takeShowRequest());
    first.release();
    EXPECT_TRUE(second.claim("quorvin_game"));
    Headless::reset();
}

// At its end the process removes the temporary directory it made for itself, not the parent of a
// per-user directory that a program put in its place: here a folder of a directory of the test's
// own process, which holds a file that must stay. The exit runs in a fresh process (a death test
// that runs the program again), which finds that directory by its parent's id.
TEST(HeadlessPathsDeathTest, theExitRemovesOnlyTheDirectoryTheProcessMade) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto directoryOf = [](long _process) {
        return std::filesystem::temp_directory_path() / ("quorvin-exit-test-" + std::to_string(_process));
    };
    const std::filesystem::path mine = directoryOf(static_cast<long>(getpid()));
    std::filesystem::create_directories(mine);
    std::ofstream(mine / "keep") << "kept";
    EXPECT_EXIT(
        {
            std::filesystem::remove_all(mine);   // the one this run of the test made
            Headless::reset();
            Headless::paths().m_userDataHome = (directoryOf(static_cast<long>(getppid())) / "data").string();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(std::filesystem::exists(mine / "keep"));
    std::filesystem::remove_all(mine);
}
