// Roads under construction with the real men on a small level, the goods ledger checked after every
// frame: a road of three segments built one after another from the network outwards; the preview's
// colours; a segment that ends unbuilt (its arc freed under its builder, a direct end while goods
// are carried, a right click before any man took a goal) taking its job and the segments beyond it
// along, or, with a road joining its ends meanwhile, handing its turn on; a segment destroyed under
// its deliveries.
#include "game/roads/TransRoad.h"

#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/ViewHandle.h"
#include "game/level/GoalsList.h"
#include "game/level/graph/ObjectType.h"
#include "game/level/graph/PointInfo.h"
#include "game/men/Goal.h"
#include "game/men/tasks/ManBuildRoadTask.h"
#include "game/roads/Road.h"
#include "game/roads/RoadPlan.h"
#include "support/ManLevel.h"

#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr Int kWood = 2;
constexpr Int kMoney = 0;

class RoadSegmentsTest : public TestSupport::cManLevel {
protected:
    // start - w by road, the warehouse "wh" on w with the goods; x1 - x2 - x3 beyond w on open land,
    // an empty warehouse "far" on x2, not on the network. y and z stand apart, joined to nothing:
    // "far" stands on y too and "wh" on z too, so that a connection through a building shows.
    void build() {
        writePrototype(prototype({{"speed_by_road", "200"}, {"cross_country_speed", "1"}}));
        point("start", Vector2(100, 300));
        point("w", Vector2(300, 300));
        point("x1", Vector2(500, 300));
        point("x2", Vector2(700, 300));
        point("x3", Vector2(900, 300));
        point("y", Vector2(700, 550));
        point("z", Vector2(300, 550));
        arc("start", "w");
        arc("w", "x1", ARC_OPEN_LAND);
        arc("x1", "x2", ARC_OPEN_LAND);
        arc("x2", "x3", ARC_OPEN_LAND);
        startPoint("start");
        store("wh", OT_WAREHOUSE, "w", sResourceCargo(100, 0, 20, 0, 0));
        store("far", OT_WAREHOUSE, "x2");
        enterQuiet();
        building("far")->getUnderPoints().push_back(index("y"));
        building("wh")->getUnderPoints().push_back(index("z"));
        m_map->setTasksProcessDelay(0);
        m_stock = building("wh")->getCargo();
        rebaseLedger();
    }
    // The plan over x3 - x2 - x1 - w at that price a segment, committed; its segments from the far
    // end to the one next to the network.
    std::vector<cViewHandle<cTransRoad>> commit(const sResourceCargo& _price) {
        cRoadPlan plan({index("x3"), index("x2"), index("x1"), index("w")}, _price, 100);
        EXPECT_TRUE(plan.createBuildGoals());
        std::vector<cViewHandle<cTransRoad>> out;
        for (const cViewHandle<cTransRoad>& handle : plan.getSegments()) out.emplace_back(handle.get());
        EXPECT_EQ(out.size(), 3u);
        rebaseLedger();
        return out;
    }
    Bool runUntil(const std::function<Bool()>& _done, Int _frames = 6000) {
        for (Int k = 0; k < _frames; ++k) {
            if (_done()) return true;
            if (!frame()) return false;
        }
        return _done();
    }
    Int arcType(const std::string& _from, const std::string& _to) {
        return m_map->getPoints()[static_cast<std::size_t>(index(_from))].getArcType(index(_to));
    }
    Bool connected(const std::string& _point) {
        return m_map->getPoints()[static_cast<std::size_t>(index(_point))].getPlayerConnected();
    }
    // The segments still on the level.
    static std::size_t liveSegments() {
        std::size_t out = 0;
        for (cTransRoad* road : cTransRoad::snapshot()) out += cScavenger::isDiscarded(road) ? 0 : 1;
        return out;
    }
    // A man holds a goal, or one is listed.
    Bool anyGoal() {
        if (!m_map->getGoalsList()->getGoals().empty()) return true;
        for (const auto& handle : m_map->getMen())
            if (cMan* man = handle.get(); man && man->getGlobalGoal()) return true;
        return false;
    }
    cManBuildRoadTask* buildingTask() {
        for (const auto& handle : m_map->getMen())
            if (cMan* man = handle.get())
                if (auto* task = dynamic_cast<cManBuildRoadTask*>(man->getTask())) return task;
        return nullptr;
    }
    // The arcs of the planned road, both ways, are all of that type.
    void expectArcs(Int _type) {
        const char* const road[] = {"w", "x1", "x2", "x3"};
        for (Int k = 0; k < 3; ++k) {
            EXPECT_EQ(arcType(road[k], road[k + 1]), _type) << road[k] << " - " << road[k + 1];
            EXPECT_EQ(arcType(road[k + 1], road[k]), _type) << road[k + 1] << " - " << road[k];
        }
    }

    sResourceCargo m_stock;
};

// ---- built ----------------------------------------------------------------------------------------

TEST_F(RoadSegmentsTest, ARoadOfThreeSegmentsIsBuiltOneAfterAnotherFromTheNetworkOutwards) {
    build();
    man("carrier", "w");
    man("builder", "start");
    const std::vector<cViewHandle<cTransRoad>> segments = commit(sResourceCargo(0, 0, 1, 0, 0));
    ASSERT_EQ(segments.size(), 3u);
    // Each segment, once finished, is a road and has handed its turn on; the one beyond it waited.
    const char* const ends[3][2] = {{"x3", "x2"}, {"x2", "x1"}, {"x1", "w"}};
    std::vector<Int> builtOrder;
    addCheck("built outwards", [&] {
        std::string out;
        for (Int k = 2; k >= 0; --k) {
            const Bool built = m_map->isRoadBetween(index(ends[k][0]), index(ends[k][1]), true);
            const Bool recorded = std::find(builtOrder.begin(), builtOrder.end(), k) != builtOrder.end();
            if (built && !recorded) {
                builtOrder.push_back(k);
                if (segments[static_cast<std::size_t>(k)].get()) out += "a built segment stayed; ";
                if (k > 0) {
                    cTransRoad* next = segments[static_cast<std::size_t>(k - 1)].get();
                    if (!next || !next->mayBuild() || next->getPreviousSegment())
                        out += "the next segment did not get its turn; ";
                }
            }
            if (!built && k > 0 && !std::count(builtOrder.begin(), builtOrder.end(), k)) {
                cTransRoad* further = segments[static_cast<std::size_t>(k - 1)].get();
                if (further && further->mayBuild()) out += "a segment's turn came early; ";
            }
        }
        return out;
    });
    ASSERT_TRUE(runUntil([&] { return builtOrder.size() == 3 && !anyGoal(); }));
    EXPECT_EQ(builtOrder, (std::vector<Int>{2, 1, 0}));
    ASSERT_TRUE(frames(2));
    EXPECT_EQ(liveSegments(), 0u);
    expectArcs(ARC_PLAYER_ROAD);
    for (const auto& end : ends) EXPECT_NE(m_map->findRoadByPoints(index(end[0]), index(end[1]), false), nullptr);
    for (const char* point : {"x1", "x2", "x3"}) EXPECT_TRUE(connected(point)) << point;
    EXPECT_TRUE(building("far")->isPlayerConnected());
    // The wood was used up, one a segment.
    EXPECT_EQ(building("wh")->getCargo()[kWood], m_stock[kWood] - 3);
    EXPECT_EQ(building("wh")->getLockedCargo()[kWood], 0);
    EXPECT_EQ(m_map->getConsumedGoods()[kWood], 3);
}

TEST_F(RoadSegmentsTest, AFinishedSegmentJoinsTheBuildingOnItsFirstEndAndOnlyThePointOfItsSecond) {
    build();
    // The connection map is made again with the level's next refresh, from the roads: what the
    // build itself marks is looked at before it.
    cRoadPlan plan({index("x2"), index("x1"), index("w")}, sResourceCargo(), 100);
    ASSERT_EQ(plan.getSegments().size(), 2u);
    cTransRoad* farEnd = plan.getSegments()[0].get();
    cTransRoad* nearEnd = plan.getSegments()[1].get();
    ASSERT_FALSE(connected("y") || connected("z"));
    // "far" stands on x2 and y, the first end of (x2, x1): both its points are joined.
    farEnd->buildSolid();
    EXPECT_TRUE(connected("x2"));
    EXPECT_TRUE(connected("y"));
    EXPECT_TRUE(connected("x1"));
    // "wh" stands on w and z, the second end of (x1, w): only w is marked.
    nearEnd->buildSolid();
    EXPECT_FALSE(connected("z"));
    EXPECT_EQ(arcType("x1", "w"), ARC_PLAYER_ROAD);
    EXPECT_EQ(arcType("w", "x1"), ARC_PLAYER_ROAD);
    EXPECT_NE(m_map->findRoadByPoints(index("x2"), index("x1"), false), nullptr);
    plan.hide();
}

// ---- the preview's colours ---------------------------------------------------------------------------

TEST_F(RoadSegmentsTest, AnUnaffordablePreviewIsDrawnInTheDisabledColourAndOnceCommittedInTheTileColour) {
    build();
    Float alpha = -1;
    fromString(alpha, (*TestSupport::parseXml(TestSupport::readFile(root() / "GameLogic/Road.xml")))[u"alfa_param"]);
    ASSERT_GT(alpha, 0.0f);
    // An affordable preview shows the tile colour.
    cRoadPlan shown({index("x2"), index("x1")}, sResourceCargo(0, 0, 1, 0, 0), 100);
    ASSERT_EQ(shown.getSegments().size(), 1u);
    shown.setAllowed(true);
    const DXColor tile = shown.getSegments()[0]->getRoadColor();
    EXPECT_FLOAT_EQ(tile.a, alpha);
    shown.hide();

    cRoadPlan plan({index("x3"), index("x2"), index("x1"), index("w")}, sResourceCargo(0, 0, 1, 0, 0), 100);
    plan.setAllowed(false);
    std::vector<cTransRoad*> segments;
    for (const cViewHandle<cTransRoad>& handle : plan.getSegments()) segments.push_back(handle.get());
    ASSERT_EQ(segments.size(), 3u);
    const DXColor disabled = segments[0]->getDisabledColor();
    ASSERT_FALSE(disabled.r == tile.r && disabled.g == tile.g && disabled.b == tile.b)
        << "the sample's disabled colour is the tile colour";
    for (cTransRoad* segment : segments) {
        const DXColor color = segment->getRoadColor();
        EXPECT_EQ(DXColor(color.r, color.g, color.b, 0), DXColor(disabled.r, disabled.g, disabled.b, 0));
        EXPECT_FLOAT_EQ(color.a, alpha);
    }
    // Committed, still marked unaffordable: under construction, it is drawn in the tile colour.
    ASSERT_TRUE(plan.createBuildGoals());
    for (cTransRoad* segment : segments) {
        ASSERT_FALSE(cScavenger::isDiscarded(segment));
        EXPECT_FALSE(segment->isAllowed());
        EXPECT_EQ(segment->getRoadColor(), tile);
    }
}

// ---- ended unbuilt -----------------------------------------------------------------------------------

struct sUnbuilt {
    const char* name;
    // The arc under the first segment's builder is freed; else the first segment is ended while a
    // man carries its goods.
    Bool arcFreed;
};

class UnbuiltRoadTest : public RoadSegmentsTest, public testing::WithParamInterface<sUnbuilt> {};

TEST_P(UnbuiltRoadTest, ASegmentEndedUnbuiltEndsTheSegmentsBeyondItAndEveryGoodGoesBackToItsStore) {
    const sUnbuilt& c = GetParam();
    build();
    man("carrier", "w");
    man("second", "w");
    man("builder", "start");
    // Money (one goal) and two wood a segment.
    const std::vector<cViewHandle<cTransRoad>> segments = commit(sResourceCargo(5, 0, 2, 0, 0));
    ASSERT_EQ(segments.size(), 3u);
    cTransRoad* first = segments[2].get();
    ASSERT_TRUE(first && first->mayBuild());
    EXPECT_EQ(building("wh")->getLockedCargo()[kWood], 6);
    // What reached the segment before its end is used up with it.
    sResourceCargo lost;
    if (c.arcFreed) {
        ASSERT_TRUE(runUntil([&] { return buildingTask() && !buildingTask()->isTurning(); }));
        lost = first->getDelivered().getCargo();
        EXPECT_EQ(lost, sResourceCargo(5, 0, 2, 0, 0));
        m_map->getPoints()[static_cast<std::size_t>(index("x1"))].setArcType(index("w"), ARC_OPEN_LAND);
        m_map->getPoints()[static_cast<std::size_t>(index("w"))].setArcType(index("x1"), ARC_OPEN_LAND);
    } else {
        ASSERT_TRUE(runUntil([&] {
            for (const auto& handle : m_map->getMen())
                if (cMan* man = handle.get(); man && man->getCargo()[kWood] > 0) return true;
            return false;
        }));
        lost = first->getDelivered().getCargo();
        EXPECT_LT(lost[kWood], 2);
        first->endUnbuilt();
        // A second end, and the unit's own end, do nothing more.
        first->endUnbuilt();
        first->finishUpgrade();
    }
    ASSERT_TRUE(runUntil([&] { return liveSegments() == 0 && !anyGoal(); }, 600));
    ASSERT_TRUE(frames(2));
    for (const cViewHandle<cTransRoad>& segment : segments) EXPECT_FALSE(segment.isValid());
    expectArcs(ARC_OPEN_LAND);
    EXPECT_EQ(m_map->findRoadByPoints(index("x1"), index("w"), false), nullptr);
    EXPECT_FALSE(connected("x1"));
    for (const auto& handle : m_map->getMen())
        if (cMan* man = handle.get()) {
            EXPECT_EQ(man->getCargo(), sResourceCargo()) << "a man still carries goods";
        }
    // Nothing stays set aside; only what had reached the segment went with it.
    EXPECT_EQ(building("wh")->getLockedCargo(), sResourceCargo());
    for (const Int type : {kMoney, kWood}) {
        EXPECT_EQ(building("wh")->getCargo()[type], m_stock[type] - lost[type]) << "type " << type;
        EXPECT_EQ(m_map->getDroppedGoods()[static_cast<std::size_t>(type)], lost[type]) << "type " << type;
    }
}

const sUnbuilt kUnbuilt[] = {
    {"TheArcFreedUnderTheFirstBuilder", true},
    {"EndedWhileGoodsAreCarried", false},
};
INSTANTIATE_TEST_SUITE_P(Ends, UnbuiltRoadTest, testing::ValuesIn(kUnbuilt),
    [](const testing::TestParamInfo<sUnbuilt>& _info) { return std::string(_info.param.name); });

TEST_F(RoadSegmentsTest, ASegmentWhoseEndsARoadJoinedMeanwhileEndsUnbuiltAndTheRoadGoesOnBeyondIt) {
    build();
    man("carrier", "w");
    man("builder", "start");
    const std::vector<cViewHandle<cTransRoad>> segments = commit(sResourceCargo(0, 0, 1, 0, 0));
    ASSERT_EQ(segments.size(), 3u);
    // The first segment's builder is on his way when a road joins its ends.
    ASSERT_TRUE(runUntil([&] {
        for (const auto& handle : m_map->getMen())
            if (cMan* man = handle.get();
                man && man->getGlobalGoal() && man->getGlobalGoal()->getType() == GT_BUILD_ROAD)
                return true;
        return false;
    }));
    ASSERT_EQ(buildingTask(), nullptr);
    auto* road = dynamic_cast<cRoad*>(cLevelObject::create(OT_ROAD, m_map));
    ASSERT_NE(road, nullptr);
    road->setConnectionPoint(index("x1"), index("w"));
    m_map->getPoints()[static_cast<std::size_t>(index("x1"))].setArcType(index("w"), ARC_PLAYER_ROAD);
    m_map->getPoints()[static_cast<std::size_t>(index("w"))].setArcType(index("x1"), ARC_PLAYER_ROAD);
    ASSERT_TRUE(runUntil([&] { return !segments[2].isValid(); }));
    // It ended unbuilt, its road left standing; the next one's turn came.
    EXPECT_EQ(arcType("x1", "w"), ARC_PLAYER_ROAD);
    ASSERT_TRUE(segments[1].isValid());
    EXPECT_TRUE(segments[1]->mayBuild());
    ASSERT_TRUE(runUntil([&] { return liveSegments() == 0 && !anyGoal(); }));
    ASSERT_TRUE(frames(2));
    expectArcs(ARC_PLAYER_ROAD);
    // Two segments used their wood; the first one's wood went with it.
    EXPECT_EQ(building("wh")->getCargo()[kWood], m_stock[kWood] - 3);
    EXPECT_EQ(m_map->getConsumedGoods()[kWood], 2);
    EXPECT_EQ(m_map->getDroppedGoods()[kWood], 1);
}

TEST_F(RoadSegmentsTest, ARightClickBeforeAnyManTookAGoalLeavesNoSegmentNoArcUnderConstructionAndNothingLocked) {
    build();
    man("carrier", "w");
    man("builder", "start");
    const std::vector<cViewHandle<cTransRoad>> segments = commit(sResourceCargo(5, 0, 2, 0, 0));
    ASSERT_EQ(segments.size(), 3u);
    expectArcs(ARC_ROAD_UNDER_CONSTRUCTION);
    cTacticMap::rightClick(m_map);
    ASSERT_TRUE(frames(2));
    EXPECT_EQ(liveSegments(), 0u);
    EXPECT_FALSE(anyGoal());
    expectArcs(ARC_OPEN_LAND);
    EXPECT_EQ(building("wh")->getLockedCargo(), sResourceCargo());
    EXPECT_EQ(building("wh")->getCargo(), m_stock);
    // The men stay idle.
    ASSERT_TRUE(frames(30));
    EXPECT_FALSE(anyGoal());
}

TEST_F(RoadSegmentsTest, ASegmentDestroyedUnderThreeDeliveriesLeavesNoneOfThemPointingAtIt) {
    build();
    for (const char* name : {"a", "b", "c"}) man(name, "start");
    cRoadPlan plan({index("x1"), index("w")}, sResourceCargo(0, 0, 3, 0, 0), 100);
    ASSERT_TRUE(plan.createBuildGoals());
    ASSERT_EQ(plan.getSegments().size(), 1u);
    cTransRoad* segment = plan.getSegments()[0].get();
    ASSERT_NE(segment, nullptr);
    const auto heldDeliveries = [&] {
        std::vector<cGoal*> out;
        for (const auto& handle : m_map->getMen())
            if (cMan* man = handle.get();
                man && man->getGlobalGoal() && man->getGlobalGoal()->getType() == GT_ROAD_DELIVERY)
                out.push_back(man->getGlobalGoal());
        return out;
    };
    ASSERT_TRUE(runUntil([&] { return heldDeliveries().size() == 3; }));
    const std::vector<cGoal*> deliveries = heldDeliveries();
    for (cGoal* goal : deliveries) ASSERT_EQ(goal->getOwner(), segment);
    segment->destroyMe();
    for (cGoal* goal : deliveries) EXPECT_EQ(goal->getOwner(), nullptr);
    EXPECT_TRUE(segment->getOwnedGoals().empty());
    // The men finish their walks with the segment deleted after the frame.
    ASSERT_TRUE(runUntil([&] { return heldDeliveries().empty(); }));
    ASSERT_TRUE(frames(3));
    EXPECT_EQ(liveSegments(), 0u);
    for (const auto& handle : m_map->getMen())
        if (cMan* man = handle.get()) {
            EXPECT_EQ(man->getCargo(), sResourceCargo());
        }
}

} // namespace
