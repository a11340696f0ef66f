// The exit bridge's clock and medal flags on a small level stepped by 1/16 s (exact in binary, so the
// elapsed time hits every limit on a frame): the countdown to a limit, the mark dropping there while
// the flag carrier brings the next flag and the clock stands still, his arrival with its sound and
// look, a restored level's flag at once, the mark a finished level gives, the clock's text, and the
// carrier's end with his level.
#include "game/buildings/Bridge.h"

#include "BridgeFixture.h"
#include "engine/core/BufferReader.h"
#include "engine/core/BufferWriter.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/TextLine.h"
#include "engine/ui/ViewHandle.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/men/EnemyMan.h"
#include "game/men/tasks/EnemyBringsFlag.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace Engine;
using TestSupport::sBridgeSpec;

namespace {

constexpr Float kStep = 1.0f / 16.0f;
// Frames enough for any walk of the carrier across the test's screen.
constexpr Int kMostFrames = 20000;

class BridgeClockTest : public TestSupport::cBridgeLevel {
protected:
    void SetUp() override {
        cBridgeLevel::SetUp();
        // The three flags' looks told apart by their lengths, so that a change of look shows.
        const std::filesystem::path path = root() / "GameLogic" / "Bridge.xml";
        std::string text = TestSupport::readFile(path);
        for (const auto& [id, length] : {std::pair{"silver_flag", "2"}, std::pair{"blue_flag", "3"}}) {
            const std::size_t state = text.find(std::string("id='") + id + "'");
            ASSERT_NE(state, std::string::npos) << id;
            const std::string key = "anim_length='";
            const std::size_t at = text.find(key, state);
            ASSERT_LT(at, text.find('>', state)) << id;
            text.replace(at + key.size(), text.find('\'', at + key.size()) - (at + key.size()), length);
        }
        std::ofstream(path, std::ios::trunc) << text;
    }
    // The level with a bridge of those times, its clock set to the elapsed time as a restored
    // level's is, stepped by kStep.
    void enterAt(Float _gold, Float _silver, Float _elapsed) {
        sBridgeSpec spec;
        spec.gold = _gold;
        spec.silver = _silver;
        enterWith(spec);
        ASSERT_TRUE(*bridge()->findVisualState("golden_flag") != *bridge()->findVisualState("silver_flag"));
        ASSERT_TRUE(*bridge()->findVisualState("silver_flag") != *bridge()->findVisualState("blue_flag"));
        setStep(kStep);
        bridge()->setElapsedTime(_elapsed);
        bridge()->setupFlags();
    }
    // Frames until the clock has reached that elapsed time; false when a check failed.
    Bool untilElapsed(Float _elapsed) {
        for (Int k = 0; k < kMostFrames && levelBridge()->getElapsedTime() < _elapsed; ++k)
            if (!frame()) return false;
        return levelBridge()->getElapsedTime() >= _elapsed;
    }
    // The running level's bridge (a level entered again has a new one).
    cBridge* levelBridge() const {
        for (const auto& [serial, building] : tacticMap()->getBuildingSet())
            if (auto* found = dynamic_cast<cBridge*>(building)) return found;
        return nullptr;
    }
    Bool flagLooks(const char* _id) const {
        const cState* state = bridge()->findVisualState(_id);
        EXPECT_NE(state, nullptr) << _id;
        return state && static_cast<const cState&>(*bridge()->getFlag()) == *state;
    }
    cEnemyBringsFlag* carrying() const {
        cEnemyMan* carrier = levelBridge() ? levelBridge()->getFlagCarrier() : nullptr;
        return carrier ? dynamic_cast<cEnemyBringsFlag*>(carrier->getTask()) : nullptr;
    }
    Int walkMode() const { return carrying() ? carrying()->getMode() : 0; }
    WString clockText() const { return bridge()->getClock()->getText(); }
    Float barValue() const { return bridge()->getTimeProgress()->m_currentValue; }
};

// ---- a limit passing -------------------------------------------------------------------------------

struct sLimit {
    const char* name;
    Float silver;
    // The mark from the limit on, the flag the carrier brings, the sound of his arrival, the look then.
    Int mark;
    Int mode;
    const char* sound;
    const char* look;
};

void PrintTo(const sLimit& _limit, std::ostream* _out) { *_out << _limit.name; }

class BridgeLimitTest : public BridgeClockTest, public testing::WithParamInterface<sLimit> {};

// "GoldTime" 120: at 119.5 the clock shows 00:00 (0.5 cut) under the gold flag; at 120 the mark
// drops and the carrier sets off from the far end with the next flag while the flag stays gold and
// the bar and the clock stand still; his arrival sounds, turns the flag and sends him back.
TEST_P(BridgeLimitTest, TheMarkDropsAtTheLimitAndTheFlagTurnsWhenTheCarrierArrives) {
    const sLimit& c = GetParam();
    enterAt(120, c.silver, 118);
    hearOnly({c.sound});
    const std::size_t quiet = playing();
    cEnemyMan* carrier = bridge()->getFlagCarrier();
    ASSERT_NE(carrier, nullptr);
    EXPECT_FALSE(carrier->getVisible());

    ASSERT_TRUE(untilElapsed(119.5f));
    EXPECT_EQ(bridge()->getElapsedTime(), 119.5f);
    EXPECT_EQ(clockText(), u"00:00");
    EXPECT_EQ(bridge()->getMark(false), 2);
    EXPECT_TRUE(flagLooks("golden_flag"));
    EXPECT_EQ(carrying(), nullptr);
    ASSERT_TRUE(untilElapsed(120 - kStep));
    const Float stoodAt = barValue();
    EXPECT_FLOAT_EQ(stoodAt, kStep);

    ASSERT_TRUE(untilElapsed(120));
    EXPECT_EQ(bridge()->getElapsedTime(), 120.0f);
    EXPECT_EQ(bridge()->getMark(false), c.mark);
    EXPECT_EQ(bridge()->getMark(true), 0) << "not loaded";
    ASSERT_NE(carrying(), nullptr);
    EXPECT_EQ(walkMode(), c.mode);
    EXPECT_FALSE(carrying()->getKeepQuiet());
    EXPECT_TRUE(carrier->getVisible());
    const Vector2 farEnd = carrying()->getStart();
    const Vector2& offset = tacticMap()->getViewOffset();
    EXPECT_NEAR(farEnd.x, bridge()->getFarEnd().x - tacticMap()->getScrollOffset() - offset.x, 1e-3f);
    EXPECT_NEAR(farEnd.y, bridge()->getFarEnd().y - offset.y, 1e-3f);
    EXPECT_NEAR(carrying()->getEnd().x, bridge()->getFlag()->getPosition().x, 1e-3f);
    EXPECT_NEAR(carrying()->getEnd().y, bridge()->getPosition().y, 1e-3f);

    Int walked = 0;
    while (walkMode() == c.mode && walked < kMostFrames) {
        EXPECT_TRUE(flagLooks("golden_flag")) << "frame " << walked;
        EXPECT_EQ(barValue(), stoodAt) << "frame " << walked;
        EXPECT_EQ(clockText(), u"00:00") << "frame " << walked;
        EXPECT_EQ(playing(), quiet) << "frame " << walked;
        ASSERT_TRUE(frame());
        ++walked;
    }
    ASSERT_GT(walked, 10) << "he walks to the flag";
    EXPECT_GT(playing(), quiet) << c.sound << " plays on his arrival";
    EXPECT_TRUE(flagLooks(c.look));
    EXPECT_EQ(bridge()->getMark(false), c.mark);
    // He walks back to the far end and is hidden there.
    ASSERT_NE(carrying(), nullptr);
    EXPECT_NEAR(carrying()->getEnd().x, farEnd.x, 1e-3f);
    if (c.mode == cEnemyBringsFlag::SILVER) {
        EXPECT_EQ(walkMode(), cEnemyBringsFlag::GOLDEN);
        // The silver countdown goes on with the time that passed meanwhile: 180 - e.
        ASSERT_TRUE(frame());
        const Float e = bridge()->getElapsedTime();
        EXPECT_FLOAT_EQ(barValue(), 180 - e);
        EXPECT_EQ(clockText(), cBridge::getTime(static_cast<Int>(180 - e)));
        EXPECT_TRUE(bridge()->getClock()->getVisible());
        EXPECT_TRUE(bridge()->getTimeProgress()->getVisible());
    } else {
        EXPECT_EQ(walkMode(), cEnemyBringsFlag::SILVER);
        EXPECT_TRUE(carrying()->getKeepQuiet());
        EXPECT_FALSE(bridge()->getClock()->getVisible());
        EXPECT_FALSE(bridge()->getTimeProgress()->getVisible());
    }
    const std::size_t arrived = playing();
    for (walked = 0; carrying() && walked < kMostFrames; ++walked) ASSERT_TRUE(frame());
    EXPECT_FALSE(carrier->getVisible());
    EXPECT_EQ(playing(), arrived) << "his way back is quiet";
    EXPECT_TRUE(flagLooks(c.look));
    EXPECT_EQ(bridge()->getMark(false), c.mark);
}

const sLimit kLimits[] = {
    {"GoldMissed", 60, 1, cEnemyBringsFlag::SILVER, "gold_missed", "silver_flag"},
    {"NoSilverTime", 0, 3, cEnemyBringsFlag::BLUE, "silver_missed", "blue_flag"},
};
INSTANTIATE_TEST_SUITE_P(Limits, BridgeLimitTest, testing::ValuesIn(kLimits),
    [](const testing::TestParamInfo<sLimit>& _info) { return std::string(_info.param.name); });

// A bridge whose carrier has gone takes its new flag at the limit itself: the look, the sound and the
// silver countdown at once.
TEST_F(BridgeClockTest, WithoutACarrierTheFlagArrivesAtTheLimit) {
    enterAt(120, 60, 119.5f);
    bridge()->getFlagCarrier()->destroyMe();
    ASSERT_TRUE(frames(2));
    ASSERT_EQ(bridge()->getFlagCarrier(), nullptr);
    hearOnly({"gold_missed"});
    const std::size_t quiet = playing();
    ASSERT_TRUE(untilElapsed(120));
    EXPECT_EQ(bridge()->getMark(false), 1);
    EXPECT_TRUE(flagLooks("silver_flag"));
    EXPECT_GT(playing(), quiet);
    ASSERT_TRUE(frame());
    EXPECT_EQ(clockText(), u"00:59");
    EXPECT_FALSE(bridge()->getFlagsSettled());
}

// ---- a restored level, the mark, the text ----------------------------------------------------------

// A level saved at e = 200 with "GoldTime" 120 and "SilverTime" 60 comes back blue at once: mark 3,
// no carrier walking, no sound, the clock hidden, and the flags settled as the clock goes on.
TEST_F(BridgeClockTest, ALevelRestoredPastBothLimitsShowsTheBlueFlagAtOnceWithoutACarrier) {
    enterAt(120, 60, 200);
    std::vector<unsigned char> bytes;
    tacticMap()->deleteTemporaryObjects();
    tacticMap()->writeBinLevel(bytes);
    tacticMap()->clear();
    cScavenger::free();
    hearOnly({"gold_missed", "silver_missed"});
    const std::size_t quiet = playing();
    cBufferReader reader(&bytes);
    tacticMap()->readBinLevel(reader);
    tacticMap()->generateConnectionMap();
    tacticMap()->updateView(false);
    cBridge* restored = nullptr;
    for (const auto& [serial, building] : tacticMap()->getBuildingSet())
        if (auto* b = dynamic_cast<cBridge*>(building)) restored = b;
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->getElapsedTime(), 200.0f);
    EXPECT_EQ(restored->getMark(false), 3);
    EXPECT_TRUE(restored->getFlagsSettled());
    const cState* blue = restored->findVisualState("blue_flag");
    ASSERT_NE(blue, nullptr);
    EXPECT_TRUE(static_cast<const cState&>(*restored->getFlag()) == *blue);
    EXPECT_FALSE(restored->getClock()->getVisible());
    EXPECT_FALSE(restored->getTimeProgress()->getVisible());
    for (Int k = 0; k < 32; ++k) restored->runClock(kStep);
    EXPECT_EQ(restored->getElapsedTime(), 202.0f);
    EXPECT_EQ(restored->getMark(false), 3);
    ASSERT_NE(restored->getFlagCarrier(), nullptr);
    EXPECT_EQ(restored->getFlagCarrier()->getTask(), nullptr);
    EXPECT_FALSE(restored->getFlagCarrier()->getVisible());
    EXPECT_EQ(playing(), quiet);
}

// The mark by the elapsed time against "GoldTime" 120 and "SilverTime" 60: asked for a finished
// level it is 0 until the caravan is loaded.
TEST_F(BridgeClockTest, TheMarkIsTheFlagsAndAFinishedLevelsOnlyOnceLoaded) {
    struct sRow {
        Float elapsed;
        Int mark;
    };
    const sRow rows[] = {{0, 2}, {119.9f, 2}, {120, 1}, {179.9f, 1}, {180, 3}, {5000, 3}};
    enterWith();
    EXPECT_EQ(bridge()->getMark(true), 0);
    bridge()->setGoldTime(120);
    bridge()->setSilverTime(60);
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.elapsed);
        bridge()->setLoaded(false);
        bridge()->setElapsedTime(row.elapsed);
        bridge()->setupFlags();
        EXPECT_EQ(bridge()->getMark(false), row.mark);
        EXPECT_EQ(bridge()->getMark(true), 0);
        bridge()->setLoaded(true);
        EXPECT_EQ(bridge()->getMark(false), row.mark);
        EXPECT_EQ(bridge()->getMark(true), row.mark);
    }
}

TEST_F(BridgeClockTest, TheTimeIsTheMinutesWithinTheHourAndTheSeconds) {
    struct sRow {
        Int seconds;
        const char16_t* text;
    };
    const sRow rows[] = {{0, u"00:00"}, {59, u"00:59"}, {75, u"01:15"}, {3599, u"59:59"}, {3600, u"00:00"},
        {3675, u"01:15"}, {std::numeric_limits<Int>::max(), u"14:07"}};
    for (const sRow& row : rows) EXPECT_EQ(cBridge::getTime(row.seconds), WString(row.text)) << row.seconds;
}

// The debug clock shows the elapsed whole seconds; its text changes once a second, and a frame
// within a second formats nothing.
TEST_F(BridgeClockTest, TheDebugClockShowsTheElapsedSecondsAndChangesOnceASecond) {
    enterAt(600, 300, 0);
    cTextLine* debug = bridge()->getDbgClock();
    ASSERT_NE(debug, nullptr);
    std::vector<WString> shown;
    for (Int k = 0; k < 16 * 3; ++k) {
        ASSERT_TRUE(frame());
        if (shown.empty() || shown.back() != debug->getText()) shown.push_back(debug->getText());
    }
    EXPECT_EQ(bridge()->getElapsedTime(), 3.0f);
    EXPECT_EQ(shown, (std::vector<WString>{u"00:00", u"00:01", u"00:02", u"00:03"}));
    EXPECT_EQ(clockText(), u"09:57");
    // Within the fourth second: neither clock is set again.
    bridge()->runClock(kStep);
    std::size_t made = 0;
    {
        TestSupport::cAllocationCounter counter;
        for (Int k = 0; k < 8; ++k) bridge()->runClock(kStep);
        made = counter.count();
    }
    EXPECT_EQ(made, 0u);
}

// While the game menu holds the level the clock stands still, and goes on when it is closed.
TEST_F(BridgeClockTest, WhileTheLevelIsHeldTheClockStandsStill) {
    enterAt(120, 60, 100);
    ASSERT_TRUE(frames(16));
    EXPECT_EQ(bridge()->getElapsedTime(), 101.0f);
    const WString clock = clockText();
    const Float bar = barValue();
    tacticMap()->showGameMenu();
    ASSERT_TRUE(tacticMap()->isPaused());
    ASSERT_TRUE(frames(16 * 30));
    EXPECT_EQ(bridge()->getElapsedTime(), 101.0f);
    EXPECT_EQ(clockText(), clock);
    EXPECT_EQ(barValue(), bar);
    EXPECT_EQ(bridge()->getMark(false), 2);
    pause(false);
    tacticMap()->enable();
    ASSERT_FALSE(tacticMap()->isPaused());
    ASSERT_TRUE(frames(16));
    EXPECT_EQ(bridge()->getElapsedTime(), 102.0f);
}

// ---- the carrier's end -----------------------------------------------------------------------------

// The carrier on his way with the silver flag when his bridge goes: cleared with the level, or the
// bridge deleted alone. He goes with it, the next level runs without him, and nothing reaches the
// old bridge.
TEST_F(BridgeClockTest, ACarrierOnHisWayGoesWithHisBridge) {
    enterAt(120, 60, 119.5f);
    for (const Bool withLevel : {true, false}) {
        SCOPED_TRACE(withLevel ? "the level cleared" : "the bridge deleted");
        cBridge* old = levelBridge();
        ASSERT_NE(old, nullptr);
        old->setGoldTime(120);
        old->setSilverTime(60);
        old->setElapsedTime(119.5f);
        old->setupFlags();
        ASSERT_TRUE(untilElapsed(121));
        ASSERT_EQ(walkMode(), cEnemyBringsFlag::SILVER);
        const cViewHandle<cEnemyMan> carrier(old->getFlagCarrier());
        hearOnly({"gold_missed"});
        const std::size_t quiet = playing();
        if (withLevel) {
            tacticMap()->clear();
        } else {
            tacticMap()->removeBuilding(old);
            old->hide();
            discard(old, ENGINE_WHERE);
        }
        rebaseLedger();
        // Cleared with the level he goes with the frame; with a bridge deleted at the frame's end, by
        // the next.
        ASSERT_TRUE(frame());
        if (withLevel) EXPECT_EQ(carrier.get(), nullptr);
        else EXPECT_TRUE(carrier.get() && cScavenger::isDiscarded(carrier.get()));
        ASSERT_TRUE(frame());
        EXPECT_EQ(carrier.get(), nullptr);
        if (withLevel) {
            enterLevel(false);
            setStep(kStep);
            rebaseLedger();
        }
        ASSERT_TRUE(frames(16 * 20));
        EXPECT_EQ(playing(), quiet);
    }
}

} // namespace
