// The tiny level that the tests of men, goals, buildings and roads build in a line or two: what it
// builds through the level screen's loader, its fixed frame step and seeded generator, its pause,
// and the goods ledger that holds on an untouched level and names what changed when it does not.
#include "support/TinyLevel.h"

#include "engine/core/Random.h"
#include "engine/core/Timer.h"
#include "engine/ui/Storage.h"
#include "game/roads/PlayerFence.h"
#include "game/roads/Road.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

class TinyLevelTest : public TestSupport::cTinyLevel {
protected:
    // Five points on a line: a road from the start point, open land to the warehouse, a fence place
    // beyond it and open land to the last point.
    void fivePoints() {
        point("A", Vector2(100, 300));
        point("B", Vector2(200, 300));
        point("C", Vector2(300, 340));
        point("D", Vector2(400, 300));
        point("E", Vector2(500, 300));
        arc("A", "B");
        arc("B", "C", ARC_OPEN_LAND);
        arc("C", "D", ARC_PLAYER_FENCE_PLACE, sResourceCargo(0, 0, 4, 2, 0));
        arc("D", "E", ARC_OPEN_LAND);
        startPoint("A", sResourceCargo(300, 10, 20, 0, 0));
        store("wh", OT_WAREHOUSE, "C", sResourceCargo(0, 5, 12, 3, 0), Vector2(40, 20));
        enter();
    }
};

// Sums the frame time that the process pass sees.
class cFrameProbe : public cView {
public:
    cFrameProbe() {
        show();
        enable();
    }
    void process() override {
        total += static_cast<Double>(cTimer::instance()->getFrameTime());
        steps.push_back(cTimer::instance()->getFrameTime());
    }
    Double total = 0;
    std::vector<Float> steps;
};

TEST_F(TinyLevelTest, aFivePointLevelIsBuiltByTheLevelScreenWithWhatWasAskedFor) {
    fivePoints();
    cLevelGraph& graph = m_map->getGraph();
    ASSERT_EQ(m_map->getPoints().size(), 5u);
    EXPECT_EQ(graph.getPoint(index("A")).getArcType(index("B")), ARC_PLAYER_ROAD);
    EXPECT_FLOAT_EQ(graph.getPoint(index("B")).getArc(index("C"))->length, std::hypot(100.0f, 40.0f));
    EXPECT_EQ(graph.getPoint(index("D")).getArcType(index("C")), ARC_PLAYER_FENCE_PLACE);

    for (const char* free : {"B", "D", "E"}) EXPECT_NE(wayPoint(free), nullptr) << free;
    ASSERT_EQ((cStorage<cRoad, 0>::snapshot().size()), 1u);
    std::vector<cPlayerFence*> fences = cStorage<cPlayerFence, 0>::snapshot();
    ASSERT_EQ(fences.size(), 1u);
    EXPECT_EQ(fences[0]->getNeededResources(sResourceCargo::WOOD), 4);

    cBuilding* warehouse = building("wh");
    ASSERT_NE(warehouse, nullptr);
    EXPECT_EQ(warehouse->getType(), OT_WAREHOUSE);
    EXPECT_EQ(warehouse->getUnderPointIndex(), index("C"));
    EXPECT_EQ(warehouse->getCargo()[sResourceCargo::WOOD], 12);
    EXPECT_FLOAT_EQ(warehouse->getEllipseA(), 40.0f);
    EXPECT_EQ(building("start")->getType(), OT_START_POINT);
    EXPECT_EQ(building("start")->getCargo()[sResourceCargo::MONEY], 300);
    // The start point brings no men unless asked.
    EXPECT_TRUE(m_map->getMen().empty());

    cFriendMan* bob = man("bob", "B");
    EXPECT_EQ(bob->getCurrentPoint(), index("B"));
    EXPECT_EQ(man("bob"), bob);
    EXPECT_TRUE(frames(10));
}

TEST_F(TinyLevelTest, everyFrameLastsTheStepAskedFor) {
    fivePoints();
    auto* probe = new cFrameProbe();
    for (const Float step : {1.0f / 200.0f, 1.0f / 60.0f, 1.0f / 15.0f}) {
        SCOPED_TRACE(step);
        probe->total = 0;
        probe->steps.clear();
        setStep(step);
        ASSERT_TRUE(frames(37));
        EXPECT_EQ(probe->steps, std::vector<Float>(37, step));
        EXPECT_DOUBLE_EQ(probe->total, 37.0 * step);
    }
}

TEST_F(TinyLevelTest, oneSeedDrawsTheSameNumbersAndAnotherOthers) {
    // Each run enters the level afresh from its file.
    Bool described = false;
    const auto draws = [&](UInt _seed) {
        if (described) {
            m_map->clear();
            cScavenger::free();
        }
        seed(_seed);
        if (!described) fivePoints();
        else enterLevel(false);
        described = true;
        rebaseLedger();
        frames(20);
        std::vector<Int> out;
        for (Int k = 0; k < 8; ++k) out.push_back(randomInt());
        return out;
    };
    const std::vector<Int> first = draws(7);
    EXPECT_EQ(draws(7), first);
    EXPECT_NE(draws(8), first);
}

TEST_F(TinyLevelTest, theLevelStandsStillWhileTheFixtureHoldsIt) {
    fivePoints();
    EXPECT_FALSE(m_map->isPaused());
    pause(true);
    EXPECT_TRUE(m_map->isPaused());
    EXPECT_TRUE(frames(3));
    pause(false);
    EXPECT_FALSE(m_map->isPaused());
}

TEST_F(TinyLevelTest, theLedgerHoldsOnAnUntouchedLevelAndNamesWhatChangedBehindItsBack) {
    fivePoints();
    man("bob", "B");
    EXPECT_TRUE(frames(30));
    EXPECT_TRUE(runChecks().empty());

    building("wh")->getCargo()[sResourceCargo::WOOD] += 1;
    const std::vector<std::string> failures = runChecks();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], "ledger: wood: expected 32, found 33; changed: store 'wh' 12 -> 13; ");

    // Goods that go by design are booked: the ledger holds over a payment.
    building("wh")->getCargo()[sResourceCargo::WOOD] -= 1;
    ASSERT_TRUE(m_map->consumeGlobalResources(sResourceCargo(50, 5, 0, 0, 0), index("A")));
    EXPECT_TRUE(runChecks().empty());
    EXPECT_EQ(m_map->getConsumedGoods()[sResourceCargo::MONEY], 50);

    // A man who carries goods off the books is named.
    man("bob")->getCargo()[sResourceCargo::IRON] = 2;
    const std::vector<std::string> carried = runChecks();
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_EQ(carried[0], "ledger: iron: expected 0, found 2; changed: man 'bob' 0 -> 2; ");
}

} // namespace
