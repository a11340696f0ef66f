// The headless backend behaves as the engine expects of any backend.
#include "platform/headless/Headless.h"
#include "platform/posix/PosixSingleInstance.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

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
