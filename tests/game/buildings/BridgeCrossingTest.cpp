// The loaded caravan crossing the exit bridge and the way on: the award bursts by the mark in the
// frames that reach the quarters of the crossing, none after a frame that passes a due quarter by;
// the caravan gone at the end; a click on the bridge, a piece or the caravan leaving for the next
// level; a crossing without speed; the pause; the plans that forbid leaving; the tutorial's tips.
#include "engine/core/Profile.h"
#include "game/buildings/Bridge.h"
#include "game/buildings/BridgeCaravanFixture.h"
#include "game/buildings/MarketTask.h"
#include "game/level/Utils.h"
#include "game/level/graph/PointInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// The shared ground of these tests: the fixture supplies the level, the prototypes and the clicks,
// and this class adds the shortcut to a caravan that is already moving and the crossing's time as
// the bursts are measured by it.
class BridgeCrossingTest : public TestSupport::cCaravanLevel {
protected:
    // The level with both steps loaded under that mark: the caravan has just set off.
    void loaded(Int _mark) {
        // The order matters: loading the second step is what starts the crossing, so the mark the
        // bursts depend on is set just before it. A failed ASSERT in here leaves only this helper,
        // not the calling test.
        build();
        loadFirstStep();
        markBy(_mark);
        loadSecondStep();
        ASSERT_TRUE(bridge()->isCrossing());
    }
    // The crossing's elapsed time, as the next frame finds it.
    Float elapsed() const { return bridge()->getCrossingTime() - bridge()->getCrossingTimeLeft(); }
};

// ---- the bursts ----------------------------------------------------------------------------------------

struct sBurstCase {
    Int mark;
    Int bursts;
};

class BridgeBurstTest : public BridgeCrossingTest, public ::testing::WithParamInterface<sBurstCase> {};

TEST_P(BridgeBurstTest, TheBurstsOfTheMarkComeInTheFirstFramesThatReachTheQuartersAndTheCaravanGoesAtTheEnd) {
    const sBurstCase& c = GetParam();
    loaded(c.mark);
    const Float time = bridge()->getCrossingTime();
    // Quarters are then more than five frames apart, so no two bursts can be due in the same frame
    // and each can be checked against its own quarter.
    ASSERT_GT(time, 20 * step()) << "a crossing of many frames";
    // At the speed of the prototype, towards the far piece.
    const Vector2 start = bridge()->getCaravan()->getPosition();
    const Vector2 end = bridge()->getTiles().back()->getPosition();
    // The crossing's time is the straight distance over the speed. The start is read before any
    // frame has moved the caravan, otherwise the distance would come out short.
    EXPECT_NEAR(time, std::hypot(end.x - start.x, end.y - start.y) / bridge()->getSpeed(), 1e-4f);

    std::vector<Float> at;
    Int count = 0;
    while (bridge()->isCrossing() && count < 6000) {
        // Read before the frame, because the frame itself moves the time on; afterwards it would
        // be one step later than the time the burst was decided by.
        const Float e = elapsed();
        ASSERT_TRUE(frame());
        ++count;
        // The count is taken once, when the loop starts. Two bursts in one frame would be noted
        // with the same time, and the checks below would then fail for one of them.
        for (Int k = newBursts(); k > 0; --k) at.push_back(e);
    }
    ASSERT_EQ(at.size(), static_cast<std::size_t>(c.bursts));
    for (std::size_t s = 0; s < at.size(); ++s) {
        SCOPED_TRACE(s);
        // The first frame that reached quarter s.
        const Float due = static_cast<Float>(s) * time * 0.25f;
        // A burst may not come before its quarter, and the frame one step earlier must still have
        // been short of it. With a crossing of 8 seconds the three bursts of mark 2 are due at 0,
        // 2 and 4.
        EXPECT_GE(at[s], due - 1e-4f);
        EXPECT_LT(at[s] - step(), due);
    }
    // Across: the caravan is gone with its tooltip, unclickable.
    EXPECT_NEAR(count, std::ceil(time / step()) + 1, 1);
    EXPECT_FALSE(bridge()->getCaravan()->getVisible());
    EXPECT_FALSE(bridge()->getCaravan()->isEnabled());
    EXPECT_FALSE(bridge()->getCaravan()->getUsable());
    // The last frame rarely ends exactly on the far piece, so the caravan may stand up to one and
    // a half frames' travel from it.
    EXPECT_NEAR(bridge()->getCaravan()->getPosition().x, end.x, bridge()->getSpeed() * step() * 1.5f);
    EXPECT_TRUE(frames(3));
    EXPECT_EQ(newBursts(), 0);
}

// Mark 2 gives bursts at the start, the first quarter and the half; mark 1 only the one at the
// start; mark 3 none.
INSTANTIATE_TEST_SUITE_P(Marks, BridgeBurstTest,
    ::testing::Values(sBurstCase{2, 3}, sBurstCase{1, 1}, sBurstCase{3, 0}),
    [](const ::testing::TestParamInfo<sBurstCase>& _info) { return "Mark" + std::to_string(_info.param.mark); });

TEST_F(BridgeCrossingTest, AFrameThatPassesADueQuarterByShowsNoLaterBurst) {
    // A short crossing: 240 units at 1250 a second.
    TestSupport::sBridgeProto proto;
    // 240 / 1250 is 0.192 s, a quarter of 0.048 s, short enough for a single long frame to jump
    // over.
    proto.speed = 1250;
    prototype(proto);
    loaded(2);
    const Float quarter = bridge()->getCrossingTime() * 0.25f;
    // This and the next check make the long frame fit. It starts less than one short step before
    // the half, so a length under two quarters keeps it from ending the crossing, and a length
    // above a quarter plus a short step brings it past three quarters.
    ASSERT_GT(quarter, TestSupport::cTinyLevel::LONGEST_STEP * 0.5f);
    ASSERT_LT(quarter, TestSupport::cTinyLevel::LONGEST_STEP - TestSupport::cTinyLevel::SHORTEST_STEP);
    setStep(TestSupport::cTinyLevel::SHORTEST_STEP);
    Int bursts = 0;
    // Short frames up to just before the third quarter is due: two bursts.
    while (elapsed() + step() < 2 * quarter) {
        ASSERT_TRUE(frame());
        bursts += newBursts();
    }
    EXPECT_EQ(bursts, 2);
    // One long frame carries the time past the whole third quarter.
    setStep(TestSupport::cTinyLevel::LONGEST_STEP);
    // This frame still finds the time just before the half, so it shows nothing; the next one
    // finds it beyond three quarters, with the third burst's quarter already over.
    ASSERT_TRUE(frame());
    bursts += newBursts();
    ASSERT_GE(elapsed(), 3 * quarter);
    ASSERT_TRUE(bridge()->isCrossing());
    setStep(TestSupport::cTinyLevel::SHORTEST_STEP);
    for (Int k = 0; k < 200 && bridge()->isCrossing(); ++k) {
        ASSERT_TRUE(frame());
        bursts += newBursts();
    }
    EXPECT_FALSE(bridge()->isCrossing());
    EXPECT_EQ(bursts, 2);
    // The bridge's own count stays at two as well: the missed burst is neither made up for nor
    // counted as shown.
    EXPECT_EQ(bridge()->getAwardEffectsShown(), 2);
}

TEST_F(BridgeCrossingTest, ACaravanWithoutSpeedEndsItsCrossingAtOnceInsteadOfNever) {
    TestSupport::sBridgeProto proto;
    proto.speed = 0;
    prototype(proto);
    loaded(2);
    // Distance over a speed of 0 would be infinite and the crossing would never end. The time is 0
    // instead, yet loaded() has still seen the crossing begin, so the usual end hides the caravan.
    EXPECT_EQ(bridge()->getCrossingTime(), 0.0f);
    EXPECT_EQ(bridge()->getCaravanVelocity().x, 0.0f);
    EXPECT_EQ(bridge()->getCaravanVelocity().y, 0.0f);
    ASSERT_TRUE(frames(2));
    EXPECT_FALSE(bridge()->isCrossing());
    EXPECT_FALSE(bridge()->getCaravan()->getVisible());
    // A division by the zero speed that reached the position would show here as infinity or NaN.
    EXPECT_TRUE(std::isfinite(bridge()->getCaravan()->getPosition().x));
}

// ---- the pause -------------------------------------------------------------------------------------------

TEST_F(BridgeCrossingTest, WhileTheLevelIsPausedNeitherTheClosingNorTheCrossingAdvances) {
    build();
    // The first step is loaded by hand here instead of through loadFirstStep(), so that the pause
    // can fall in the middle of the closing.
    click(bridge());
    ASSERT_GT(carryOutLastJob(), 0);
    ASSERT_TRUE(frames(3));
    pause(true);
    const Float closing = bridge()->getClosingTimeLeft();
    const Float frameAt = bridge()->getCaravan()->getAnimTime();
    ASSERT_TRUE(frames(60));
    // Compared exactly, not nearly: even one frame's advance during the pause has to fail.
    EXPECT_EQ(bridge()->getClosingTimeLeft(), closing);
    EXPECT_EQ(bridge()->getCaravan()->getAnimTime(), frameAt);
    EXPECT_TRUE(bridge()->isClosing());
    pause(false);
    ASSERT_TRUE(untilClosed());

    markBy(2);
    loadSecondStep();
    ASSERT_TRUE(frames(2));
    // Mark 2 has its first burst at the very start. Reading it here also empties the count, so the
    // zero after the pause speaks for the paused frames alone.
    EXPECT_EQ(newBursts(), 1);
    pause(true);
    const Float left = bridge()->getCrossingTimeLeft();
    const Vector2 at = bridge()->getCaravan()->getPosition();
    ASSERT_TRUE(frames(120));
    EXPECT_EQ(bridge()->getCrossingTimeLeft(), left);
    EXPECT_EQ(bridge()->getCaravan()->getPosition().x, at.x);
    EXPECT_EQ(bridge()->getCaravan()->getPosition().y, at.y);
    EXPECT_EQ(newBursts(), 0);
    pause(false);
    ASSERT_TRUE(frame());
    EXPECT_LT(bridge()->getCrossingTimeLeft(), left);
}

// ---- the way on ------------------------------------------------------------------------------------------

enum class eTarget { Bridge, Gates, Tile, Caravan };

// The names are indexed by the enum's value, so a new target needs its name at the same place.
// They also end the tests' names, where only letters, digits and underscores are allowed.
std::string targetName(eTarget _target) {
    static const char* const NAMES[] = {"Bridge", "Gates", "Tile", "Caravan"};
    return NAMES[static_cast<int>(_target)];
}

class BridgeGoTest : public BridgeCrossingTest, public ::testing::WithParamInterface<eTarget> {};

TEST_P(BridgeGoTest, AClickOnTheLoadedBridgeAPieceOrTheCaravanLeavesWithTheSecondStepsGoods) {
    loaded(2);
    // The caravan is clicked while it crosses; the rest once it has gone.
    if (GetParam() != eTarget::Caravan) {
        for (Int k = 0; k < 6000 && bridge()->isCrossing(); ++k) ASSERT_TRUE(frame());
    }
    cView* target = nullptr;
    switch (GetParam()) {
        case eTarget::Bridge: target = bridge(); break;
        case eTarget::Gates: target = bridge()->getGates(); break;
        case eTarget::Tile:
            // With at least three pieces, index 1 is neither the first nor the far one at the
            // back.
            ASSERT_GT(bridge()->getTiles().size(), 2u) << "a copied tile";
            target = bridge()->getTiles()[1].get();
            break;
        case eTarget::Caravan: target = bridge()->getCaravan(); break;
    }
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->isEnabled());
    // Checked before the click, so that the completed level below can only be the click's doing.
    ASSERT_FALSE(tacticMap()->getLevelCompleted());
    click(target);
    EXPECT_TRUE(tacticMap()->getLevelCompleted());
    EXPECT_EQ(tacticMap()->getNextLevel(), 1);
    EXPECT_EQ(tacticMap()->getToMove(), TestSupport::bridgeCargo(10, 0, 1, 0, 0));
    EXPECT_TRUE(tacticMap()->isZoomingOut());
}

INSTANTIATE_TEST_SUITE_P(Targets, BridgeGoTest,
    ::testing::Values(eTarget::Bridge, eTarget::Gates, eTarget::Tile, eTarget::Caravan),
    [](const ::testing::TestParamInfo<eTarget>& _info) { return targetName(_info.param); });

TEST_F(BridgeCrossingTest, APieceClickedBeforeTheCaravanIsLoadedLeavesNothing) {
    build();
    loadFirstStep();
    // Enabled by hand so that the click is not simply lost on a disabled view; it is the caravan
    // not being loaded that has to stop the leaving.
    bridge()->getGates()->enable();
    click(bridge()->getGates());
    EXPECT_FALSE(tacticMap()->getLevelCompleted());
    EXPECT_FALSE(tacticMap()->isZoomingOut());
}

TEST_F(BridgeCrossingTest, LeavingWithPlansStillInTheShopThrowsItsMessage) {
    build();
    cMarketTask plan;
    plan.setProductId(21);
    // The map holds a plain pointer to a local object, so the entry has to be erased before the
    // test returns. The checks in between are non-fatal for that reason: an ASSERT would skip the
    // erasing.
    tacticMap()->getPlanMap()[21] = &plan;
    try {
        bridge()->goNextLevel();
        ADD_FAILURE() << "no throw";
    } catch (const String& error) {
        EXPECT_NE(error.find("cBridge::goNextLevel() - there are upgrade plans in shop"), String::npos) << error;
    }
    tacticMap()->getPlanMap().erase(21);
    EXPECT_FALSE(tacticMap()->getLevelCompleted());
    EXPECT_FALSE(tacticMap()->isZoomingOut());
}

// ---- the tutorial ----------------------------------------------------------------------------------------

struct sAsksCase {
    const char* name;
    Bool joined;
    std::vector<Int> tips;
};

class BridgeAsksTest : public BridgeCrossingTest, public ::testing::WithParamInterface<sAsksCase> {};

TEST_P(BridgeAsksTest, EveryFrameTheBridgeAsksItsTipsInOrderAtTheGatesThenAtItself) {
    const sAsksCase& c = GetParam();
    // Without build() the bridge stays cut off and its caravan unusable, which takes tip 5 out of
    // the expected list.
    if (c.joined)
        build();
    else
        enterWith(smallSteps());
    bridge()->updateView(false);
    ASSERT_EQ(bridge()->getCaravan()->getUsable(), c.joined);
    for (Int k = 0; k < 2; ++k) {
        // Cleared before each of the two frames, so the full list must come again in the second
        // one and not just once.
        tutorial().clearShowRequests();
        ASSERT_TRUE(frame());
        std::vector<Int> tips;
        for (const cTutorialManager::sShowRequest& request : tutorial().getShowRequests()) {
            const cView* control = request.control.get();
            if (control != bridge() && control != bridge()->getGates()) continue;
            tips.push_back(request.tip);
            SCOPED_TRACE(request.tip);
            EXPECT_TRUE(request.inLevel);
            EXPECT_EQ(request.flag, 0);
            ASSERT_TRUE(request.hasOffset);
            // Tips 0 to 2 point at the middle of the bridge: with the gates at x 100 and the far
            // piece at 340 the offset is 220. The later ones sit on the bridge itself without an
            // offset.
            if (request.tip <= 2) {
                const Vector2& a = bridge()->getGates()->getPosition();
                const Vector2& b = bridge()->getFarPiece()->getPosition();
                EXPECT_EQ(control, bridge()->getGates());
                EXPECT_EQ(request.kind, 1);
                EXPECT_FLOAT_EQ(request.offset.x, (a.x + b.x) * 0.5f);
                EXPECT_FLOAT_EQ(request.offset.y, (a.y + b.y) * 0.5f);
            } else {
                EXPECT_EQ(control, bridge());
                EXPECT_EQ(request.kind, 2);
                EXPECT_EQ(request.offset.x, 0.0f);
                EXPECT_EQ(request.offset.y, 0.0f);
            }
        }
        EXPECT_EQ(tips, c.tips);
    }
    // The level held: nothing is asked.
    pause(true);
    tutorial().clearShowRequests();
    ASSERT_TRUE(frame());
    for (const cTutorialManager::sShowRequest& request : tutorial().getShowRequests())
        EXPECT_NE(request.control.get(), bridge());
}

INSTANTIATE_TEST_SUITE_P(Asks, BridgeAsksTest,
    ::testing::Values(
        sAsksCase{"AReadyCaravan", true, {0, 1, 2, 4, 5, 6}}, sAsksCase{"ACutOffBridge", false, {0, 1, 2, 4, 6}}),
    [](const ::testing::TestParamInfo<sAsksCase>& _info) { return std::string(_info.param.name); });

TEST_F(BridgeCrossingTest, ACutOffBridgeThatABombBroughtBackToLevelZeroOffersTip19OnTheSecondClickOnly) {
    build();
    loadFirstStep();
    bridge()->plantBomb(bridge()->getPosition(), 0.05f);
    for (Int k = 0; k < 60 && bridge()->getUpgradeLevel() != 0; ++k) ASSERT_TRUE(frame());
    ASSERT_EQ(bridge()->getUpgradeLevel(), 0);
    // The road to it is gone.
    cUtils::findPoint(index("B"))->setPlayerConnected(false);
    // Changing the road point alone is not enough for this test; the bridge is told to work out
    // its connection again, and the check below makes sure it did.
    bridge()->updateConnections();
    ASSERT_FALSE(bridge()->isPlayerConnected());
    // Drops what the frames up to here have asked. No frame runs between the clicks, so whatever
    // is found next comes from the clicks themselves.
    tutorial().clearShowRequests();

    click(bridge());
    EXPECT_EQ(bridge()->getUnconnectedClicks(), 1);
    EXPECT_TRUE(requestsOf(19).empty());
    click(bridge());
    EXPECT_EQ(bridge()->getUnconnectedClicks(), 2);
    const std::vector<cTutorialManager::sShowRequest> asked = requestsOf(19);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].control.get(), bridge());
    EXPECT_EQ(asked[0].kind, 1);
    EXPECT_EQ(asked[0].offset.x, 0.0f);
    // Not the build order's tip.
    EXPECT_TRUE(requestsOf(31).empty());
    // Neither click may have started a job on the cut-off bridge.
    EXPECT_EQ(bridge()->getUnitState(), 0);
    EXPECT_TRUE(frame());
}

} // namespace
