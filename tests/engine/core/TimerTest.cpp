// The frame clock on the headless fake clock: bounded steps, the short-frame wait, the counter's
// wrap, reset, the frame rate and the two tuning values.
#include "engine/core/Timer.h"

#include "engine/core/String.h"
#include "platform/headless/Headless.h"

#include <gtest/gtest.h>

#include <map>

using namespace Engine;
namespace Headless = Platform::Headless;

namespace {

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { Headless::reset(); }
    Headless::cClock& clock() { return Headless::clock(); }
};

// A constants reader over a small table, recording what was asked.
struct sConstants {
    std::map<String, String> values;   // "section/key" → text
    std::vector<String> asked;
    cTimer::fReadConstant reader() {
        return [this](const String& section, const String& key, Float& value) {
            asked.push_back(section + "/" + key);
            auto it = values.find(section + "/" + key);
            if (it == values.end()) return false;
            if (!it->second.empty()) value = std::stof(it->second);
            return true;
        };
    }
};

} // namespace

TEST_F(TimerTest, beforeTheFirstFrameTheStepIsTheInitialOne) {
    cTimer timer(cTimer::CLOCK_MILLISECONDS);
    EXPECT_EQ(cTimer::instance(), &timer);
    EXPECT_FLOAT_EQ(timer.getFrameTime(), 0.004f);
    EXPECT_FLOAT_EQ(timer.getTime(), 0.0f);
    EXPECT_FLOAT_EQ(timer.getMinFps(), 15.0f);
}

struct sStepCase {
    const char* name;
    UInt start;        // counter at construction
    UInt gap;          // milliseconds the counter moves before the step
    Float frameTime;   // expected step
    Float time;        // expected total time
    std::vector<UInt> sleeps;
};

class TimerStep : public TimerTest, public ::testing::WithParamInterface<sStepCase> {};

TEST_P(TimerStep, oneStep) {
    const sStepCase& c = GetParam();
    clock().m_now = c.start;
    cTimer timer(cTimer::CLOCK_MILLISECONDS);
    clock().m_now = c.start + c.gap;
    timer.process();
    EXPECT_FLOAT_EQ(timer.getFrameTime(), c.frameTime);
    EXPECT_FLOAT_EQ(timer.getSmoothedFrameTime(), c.frameTime);
    EXPECT_FLOAT_EQ(timer.getRealFrameTime(), c.frameTime);
    EXPECT_FLOAT_EQ(timer.getTime(), c.time);
    EXPECT_EQ(clock().m_sleeps, c.sleeps);
}

INSTANTIATE_TEST_SUITE_P(Clock, TimerStep, ::testing::Values(
    sStepCase {"ordinaryFrame", 1000, 16, 0.016f, 0.016f, {}},
    // A long pause advances the game by at most 1 / MinFps, the clock's total by all of it.
    sStepCase {"twoSecondGapIsBounded", 1000, 2000, 1.0f / 15, 2.0f, {}},
    // No millisecond passed: one 1 ms sleep, then the clock is read again.
    sStepCase {"sameMillisecondSleepsOnce", 5000, 0, 0.001f, 0.001f, {1}},
    // 0xFFFFFFF0 + 32 wraps to 0x10: still a 32 ms step.
    sStepCase {"counterWrap", 0xFFFFFFF0u, 32, 0.032f, 0.032f, {}}),
    [](const ::testing::TestParamInfo<sStepCase>& p) { return std::string(p.param.name); });

TEST_F(TimerTest, stepsFollowTheCounterFrameAfterFrame) {
    cTimer timer(cTimer::CLOCK_MILLISECONDS);
    clock().m_now += 20;
    timer.process();
    timer.process();   // same millisecond again: the one sleep makes it 1 ms
    clock().m_now += 3000;
    timer.process();
    EXPECT_FLOAT_EQ(timer.getFrameTime(), 1.0f / 15);
    EXPECT_FLOAT_EQ(timer.getTime(), 3.021f);
    EXPECT_EQ(clock().m_sleeps, std::vector<UInt> {1});
}

TEST_F(TimerTest, resetMakesThisStepAndTheNextZero) {
    cTimer timer(cTimer::CLOCK_MILLISECONDS);
    clock().m_now += 30;
    timer.reset();
    EXPECT_FLOAT_EQ(timer.getFrameTime(), 0.0f);
    clock().m_now += 30;
    timer.process();
    EXPECT_FLOAT_EQ(timer.getFrameTime(), 0.0f);
    clock().m_now += 30;
    timer.process();
    EXPECT_FLOAT_EQ(timer.getFrameTime(), 0.03f);
    // The steps still count towards the total.
    EXPECT_FLOAT_EQ(timer.getTime(), 0.09f);
}

TEST_F(TimerTest, theTimeScaleScalesTheStepButNotTheRealStep) {
    cTimer timer(cTimer::CLOCK_MILLISECONDS);
    timer.setTimeScale(0.5f);
    clock().m_now += 40;
    timer.process();
    EXPECT_FLOAT_EQ(timer.getFrameTime(), 0.02f);
    EXPECT_FLOAT_EQ(timer.getRealFrameTime(), 0.04f);
    // The bound applies before the scale.
    clock().m_now += 1000;
    timer.process();
    EXPECT_FLOAT_EQ(timer.getFrameTime(), 0.5f / 15);
}

TEST_F(TimerTest, theFrameRateChangesOnlyEveryTenFrames) {
    cTimer timer(cTimer::CLOCK_MILLISECONDS);
    for (int frame = 1; frame <= 9; ++frame) {
        clock().m_now += 20;
        timer.process();
        EXPECT_EQ(timer.getFps(), 0.0f) << "frame " << frame;
    }
    // The tenth frame averages the group counted so far: nine 20 ms steps over ten frames.
    clock().m_now += 20;
    timer.process();
    EXPECT_FLOAT_EQ(timer.getFps(), 1.0f / (0.18f / 10));
    for (int frame = 11; frame <= 19; ++frame) {
        clock().m_now += 10;
        timer.process();
        EXPECT_FLOAT_EQ(timer.getFps(), 1.0f / (0.18f / 10)) << "frame " << frame;
    }
    // Frames 10 to 19: one 20 ms step and nine 10 ms steps.
    clock().m_now += 10;
    timer.process();
    EXPECT_FLOAT_EQ(timer.getFps(), 1.0f / (0.11f / 10));
}

TEST_F(TimerTest, minFpsAndMaxFpsComeFromSectionTime) {
    sConstants constants;
    constants.values = {{"Time/MinFps", "30"}, {"Time/MaxFps", "0.5"}};
    cTimer timer(cTimer::CLOCK_MILLISECONDS, constants.reader());
    EXPECT_EQ(constants.asked, (std::vector<String> {"Time/MinFps", "Time/MaxFps"}));
    EXPECT_FLOAT_EQ(timer.getMinFps(), 30.0f);
    clock().m_now += 500;
    timer.process();
    EXPECT_FLOAT_EQ(timer.getFrameTime(), 1.0f / 30);
    // MaxFps 0.5 puts the minimum frame time at 2, compared with the milliseconds passed: a 1 ms
    // difference now waits too.
    clock().m_now += 1;
    timer.process();
    EXPECT_EQ(clock().m_sleeps, std::vector<UInt> {1});
    EXPECT_FLOAT_EQ(timer.getFrameTime(), 0.002f);
}

TEST_F(TimerTest, emptyOrMissingConstantsKeepTheDefaults) {
    sConstants constants;
    constants.values = {{"Time/MinFps", ""}};
    cTimer timer(cTimer::CLOCK_MILLISECONDS, constants.reader());
    EXPECT_FLOAT_EQ(timer.getMinFps(), 15.0f);
    timer.process();   // no millisecond passed: MaxFps 200 still waits once
    EXPECT_EQ(clock().m_sleeps, std::vector<UInt> {1});
    clock().m_now += 2000;
    timer.process();
    EXPECT_FLOAT_EQ(timer.getFrameTime(), 1.0f / 15);
}

TEST_F(TimerTest, setMinFpsMovesTheBound) {
    cTimer timer(cTimer::CLOCK_MILLISECONDS);
    timer.setMinFps(50);
    EXPECT_FLOAT_EQ(timer.getMinFps(), 50.0f);
    clock().m_now += 100;
    timer.process();
    EXPECT_FLOAT_EQ(timer.getFrameTime(), 0.02f);
}

TEST_F(TimerTest, anUnknownClockModeFailsWithTheTrace) {
    try {
        cTimer timer(1);
        FAIL() << "mode 1 was accepted";
    } catch (const cString& e) {
        EXPECT_EQ(e, "Unknown clock mode.\ncTimer::cTimer(Int clockMode, const fReadConstant &readConstant)");
    }
    EXPECT_EQ(cTimer::instance(), nullptr);
}
