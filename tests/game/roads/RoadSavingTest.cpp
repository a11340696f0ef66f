// A level with roads and a road under construction saved and restored, over the shipped level 0:
// the roads come back from the saved arcs, the segments under construction do not and their arcs
// are free, the goods set aside for them back in store; saving the restored level, restoring and
// saving it again gives the same bytes.
#include "game/roads/TransRoad.h"

#include "engine/core/Profile.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/Storage.h"
#include "game/buildings/Building.h"
#include "game/level/LevelState.h"
#include "game/level/TacticMap.h"
#include "game/level/graph/PointInfo.h"
#include "game/men/Man.h"
#include "game/roads/Road.h"
#include "game/roads/RoadPlan.h"
#include "game/shell/Game.h"
#include "game/shell/StrategicMap.h"
#include "support/SavedLevelFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

using namespace Engine;
using namespace TestSupport;

namespace {

class RoadSavingTest : public cSavedLevelFixture {
protected:
    void SetUp() override {
        cSavedLevelFixture::SetUp();
        enter();
    }
    // The arcs of that type, each pair once, lower point first.
    std::set<std::pair<Int, Int>> arcsOf(Int _type) {
        std::set<std::pair<Int, Int>> out;
        const cTacticMap::POINT_TABLE& points = m_level->getPoints();
        for (std::size_t a = 0; a < points.size(); ++a)
            for (const auto& [b, arc] : points[a].getArcs())
                if (arc.type == _type) out.insert({std::min(static_cast<Int>(a), b), std::max(static_cast<Int>(a), b)});
        return out;
    }
    // The player roads on the level, by their ends, lower point first.
    static std::set<std::pair<Int, Int>> roads() {
        std::set<std::pair<Int, Int>> out;
        for (cRoad* road : cStorage<cRoad, 0>::snapshot())
            if (!cScavenger::isDiscarded(road))
                out.insert(
                    {std::min(road->getPoint1(), road->getPoint2()), std::max(road->getPoint1(), road->getPoint2())});
        return out;
    }
    static std::size_t liveSegments() {
        std::size_t out = 0;
        for (cTransRoad* road : cTransRoad::snapshot()) out += cScavenger::isDiscarded(road) ? 0 : 1;
        return out;
    }
};

TEST_F(RoadSavingTest, RoadsComeBackFromTheArcsAndARoadUnderConstructionIsGoneWithItsArcsFree) {
    const std::set<std::pair<Int, Int>> levelRoads = roads();
    ASSERT_FALSE(levelRoads.empty());
    EXPECT_EQ(levelRoads, arcsOf(ARC_PLAYER_ROAD));
    // A road of two segments from the catapult place 5 over the warehouse's point 4 to the network,
    // its goods on the way.
    std::unique_ptr<cRoadPlan> plan(m_level->getRoadPlan(5, -1));
    ASSERT_TRUE(plan);
    ASSERT_GE(plan->getSegments().size(), 2u);
    ASSERT_TRUE(plan->canBeBuilt());
    ASSERT_TRUE(plan->createBuildGoals());
    plan.reset();
    EXPECT_GE(arcsOf(ARC_ROAD_UNDER_CONSTRUCTION).size(), 2u);
    Bool carried = false;
    for (Int k = 0; k < 2000 && !carried; ++k) {
        frame();
        for (const auto& handle : m_level->getMen())
            if (cMan* man = handle.get(); man && man->getCargo().getSum(true) > 0) carried = true;
    }
    ASSERT_TRUE(carried) << "no man took the road's goods";
    ASSERT_GE(liveSegments(), 1u);

    const BYTES first = saved();
    ASSERT_GT(first.size(), 100u);
    ASSERT_TRUE(restore());
    EXPECT_EQ(liveSegments(), 0u);
    EXPECT_TRUE(arcsOf(ARC_ROAD_UNDER_CONSTRUCTION).empty());
    EXPECT_EQ(roads(), levelRoads);
    EXPECT_EQ(arcsOf(ARC_PLAYER_ROAD), levelRoads);
    // The goods set aside for the segments' deliveries are back in their stores.
    for (const auto& [serial, building] : m_level->getBuildingSet()) {
        (void)serial;
        EXPECT_EQ(building->getLockedCargo(), sResourceCargo()) << "type " << building->getType();
    }
    // Saved again, the restored level comes back to the same bytes.
    const BYTES second = saved();
    ASSERT_TRUE(restore());
    EXPECT_EQ(saved(), restoredForm(second));
}

} // namespace
