// The road plan on a small level, the goods ledger and the level's checks run after every frame, the
// posted goals recorded by the instant crew: which pairs of a path become segments, the plan's price
// and whether the cached stock covers it, and its commit from the network end outwards (one
// transaction per segment, arcs under construction both ways, the deliveries with the amounts
// locked at each provider, one build goal, the chain, only the nearest segment may be built, the
// cost flying off the segment's midpoint); a plan the level cannot give after all (goods taken
// behind the cached stock) reserves and posts nothing, is signalled and raises nothing; a segment
// robbed during the commit ends unbuilt with those beyond it; what the stores lack is counted and
// taken from the men still being loaded.
#include "game/roads/RoadPlan.h"

#include "engine/resource/ResourceManager.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/StartPoint.h"
#include "game/buildings/Warehouse.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/effects/FlyingNumber.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/level/Utils.h"
#include "game/level/graph/ObjectType.h"
#include "game/level/graph/PointInfo.h"
#include "game/men/FriendMan.h"
#include "game/men/Goal.h"
#include "game/men/LoadGoal.h"
#include "game/roads/TransRoad.h"
#include "support/InstantCrew.h"
#include "support/JobPoster.h"
#include "support/LevelChecks.h"
#include "support/TinyLevel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr Int MONEY = sResourceCargo::MONEY;
constexpr Int WOOD = sResourceCargo::WOOD;

class RoadPlanTest : public TestSupport::cTinyLevel {
protected:
    // start - n on a road (the network); n - a - b - c on open land, where roads may be planned.
    // The start point and the store "near" on n hold the goods given; more points and arcs may be
    // described before the level is entered.
    void build(
        const sResourceCargo& _near, const sResourceCargo& _start = {}, const std::function<void()>& _more = {}) {
        point("st", Vector2(100, 300));
        point("n", Vector2(300, 300));
        point("a", Vector2(500, 300));
        point("b", Vector2(700, 300));
        point("c", Vector2(900, 300));
        arc("st", "n");
        arc("n", "a", ARC_OPEN_LAND);
        arc("a", "b", ARC_OPEN_LAND);
        arc("b", "c", ARC_OPEN_LAND);
        if (_more) _more();
        startPoint("st", _start);
        store("near", OT_WAREHOUSE, "n", _near);
        enter();
        m_map->updateGlobalResources(true);
        TestSupport::addLevelChecks(*this);
        m_crew = std::make_unique<TestSupport::cInstantCrew>();
    }
    cTacticMap::PATH_HOLDER path(const std::vector<std::string>& _names) const {
        cTacticMap::PATH_HOLDER out;
        for (const std::string& name : _names) out.push_back(index(name));
        return out;
    }
    std::vector<cTransRoad*> segments(const cRoadPlan& _plan) const {
        std::vector<cTransRoad*> out;
        for (const cViewHandle<cTransRoad>& handle : _plan.getSegments()) out.push_back(handle.get());
        return out;
    }
    Int arcType(const std::string& _a, const std::string& _b) const {
        return m_map->getGraph().getPoint(index(_a)).getArcType(index(_b));
    }
    static std::vector<cFlyingNumber*> flyingNumbers(cView& _parent) {
        std::vector<cFlyingNumber*> out;
        for (const auto& [serial, child] : _parent.getChildren())
            if (auto* number = dynamic_cast<cFlyingNumber*>(child); number && !cScavenger::isDiscarded(number))
                out.push_back(number);
        return out;
    }
    cControlPanel& panel() { return *m_map->getControlPanel(); }

    std::unique_ptr<TestSupport::cInstantCrew> m_crew;
};

// ---- the segments --------------------------------------------------------------------------------

TEST_F(RoadPlanTest, OnlyPairsThatNoRoadFenceOrPlayerBridgeRoadJoinBecomeSegments) {
    // Along p0 .. p7, one arc of each kind; the level makes the roads, fences and bridge roads on
    // them as it loads.
    const Int kinds[] = {ARC_OPEN_LAND, ARC_PLAYER_ROAD, ARC_ENEMY_ROAD, ARC_PLAYER_FENCE_PLACE, ARC_ENEMY_FENCE,
        ARC_PLAYER_BRIDGE_PLACE, ARC_OPEN_LAND};
    for (Int k = 0; k < 8; ++k) point("p" + std::to_string(k), Vector2(100.0f + 120.0f * static_cast<Float>(k), 300));
    for (Int k = 0; k < 7; ++k) arc("p" + std::to_string(k), "p" + std::to_string(k + 1), kinds[k]);
    startPoint("p0");
    enter();
    const sResourceCargo price(2, 0, 3, 0, 0);
    cRoadPlan plan(path({"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7"}), price, 1.5f);

    const std::vector<cTransRoad*> made = segments(plan);
    ASSERT_EQ(made.size(), 2u);
    const std::pair<Int, Int> ends[] = {{index("p0"), index("p1")}, {index("p6"), index("p7")}};
    for (std::size_t k = 0; k < made.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(made[k], nullptr);
        EXPECT_EQ(std::make_pair(made[k]->getPoint1(), made[k]->getPoint2()), ends[k]);
        EXPECT_FLOAT_EQ(made[k]->getLength(), 120.0f);
        EXPECT_FLOAT_EQ(made[k]->getBuildingSpeed(), 1.5f);
        EXPECT_EQ(*made[k]->getNeededCargo(), price);
        EXPECT_EQ(made[k]->getParent(), m_map);
    }
    EXPECT_FALSE(plan.isCommitted());
    EXPECT_EQ(plan.getPrice(), price * 2);

    // The preview: drawn unaffordable and shown; hiding destroys the segments.
    plan.setAllowed(false);
    plan.show();
    for (cTransRoad* segment : made) {
        EXPECT_FALSE(segment->isAllowed());
        EXPECT_TRUE(segment->getVisible());
        EXPECT_TRUE(segment->isEnabled());
    }
    plan.hide();
    EXPECT_TRUE(plan.getSegments().empty());
    EXPECT_EQ(plan.getPrice(), sResourceCargo());
    ASSERT_TRUE(frame());
    EXPECT_TRUE(cTransRoad::registry().empty());
    // A path of one point proposes nothing.
    EXPECT_TRUE(cRoadPlan(path({"p3"}), price, 1).getSegments().empty());
}

TEST_F(RoadPlanTest, APathAlreadyJoinedHasNoSegmentsCostsNothingAndItsCommitPostsNothing) {
    build(sResourceCargo(0, 0, 5, 0, 0));
    cRoadPlan plan(path({"n", "st"}), sResourceCargo(5, 0, 2, 0, 1), 50);
    EXPECT_TRUE(plan.getSegments().empty());
    EXPECT_EQ(plan.getPrice(), sResourceCargo());
    EXPECT_TRUE(plan.canBeBuilt());
    EXPECT_FALSE(plan.createBuildGoals());
    EXPECT_FALSE(plan.isCommitted());
    EXPECT_TRUE(m_crew->posted().empty());
    EXPECT_TRUE(panel().getWrongActions().empty());
    EXPECT_TRUE(frames(2));
}

TEST_F(RoadPlanTest, ThePriceIsTheSegmentsTimesTheirPriceAndTheCachedStockMustCoverEveryAmount) {
    build({});
    cRoadPlan plan(path({"c", "b", "a", "n"}), sResourceCargo(5, 0, 2, 0, 1), 50);
    ASSERT_EQ(plan.getSegments().size(), 3u);
    EXPECT_EQ(plan.getPrice(), sResourceCargo(15, 0, 6, 0, 3));
    struct sCase {
        sResourceCargo stock;
        Bool built;
    };
    for (const sCase& c : {sCase{sResourceCargo(15, 0, 6, 0, 3), true},
             sCase{sResourceCargo(14, 99, 99, 99, 99), false}, sCase{sResourceCargo(99, 99, 5, 99, 99), false},
             sCase{sResourceCargo(99, 99, 99, 99, 2), false}, sCase{sResourceCargo(99, 0, 99, 0, 99), true}}) {
        m_map->setGlobalCargo(c.stock);
        EXPECT_EQ(plan.canBeBuilt(), c.built)
            << c.stock[MONEY] << "/" << c.stock[WOOD] << "/" << c.stock[sResourceCargo::IRON];
    }
    plan.hide();
    EXPECT_TRUE(frames(2));
}

// ---- the commit ----------------------------------------------------------------------------------

TEST_F(RoadPlanTest, ThreeSegmentsAreCommittedFromTheNetworkEndEachUnderItsOwnTransactionAndChained) {
    build(sResourceCargo(0, 0, 10, 0, 0));
    cRoadPlan plan(path({"c", "b", "a", "n"}), sResourceCargo(0, 0, 1, 0, 0), 50);
    const std::vector<cTransRoad*> made = segments(plan);
    ASSERT_EQ(made.size(), 3u);
    const Long before = cGoalsList::newTransaction();
    EXPECT_EQ(TestSupport::cJobPoster::orderSegments(plan), (std::vector<cTransRoad*>{made[0], made[1], made[2]}));
    EXPECT_TRUE(plan.isCommitted());

    // In order of processing: the segment next to the network first, its wood, then its builder.
    const std::vector<TestSupport::sPostedGoal>& posted = m_crew->posted();
    ASSERT_EQ(posted.size(), 6u);
    cTransRoad* order[] = {made[2], made[1], made[0]};
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const cTransRoad& segment = *order[k];
        const TestSupport::sPostedGoal& wood = posted[2 * k];
        const TestSupport::sPostedGoal& builder = posted[2 * k + 1];
        EXPECT_EQ(wood.transaction, before + 1 + static_cast<Long>(k));
        EXPECT_EQ(builder.transaction, wood.transaction);
        EXPECT_EQ(wood.type, GT_ROAD_DELIVERY);
        EXPECT_EQ(wood.src, index("n"));
        EXPECT_EQ(wood.dst, segment.getPoint2());
        EXPECT_EQ(wood.cargoType, WOOD);
        EXPECT_EQ(wood.index, 1);
        EXPECT_EQ(wood.owner, &segment);
        EXPECT_EQ(builder.type, GT_BUILD_ROAD);
        EXPECT_EQ(builder.dst, segment.getPoint2());
        EXPECT_EQ(builder.owner, &segment);
        EXPECT_EQ(segment.getUnitState(), 1);
        EXPECT_EQ(flyingNumbers(*order[k]).size(), 1u);
    }
    // Arcs under construction both ways; only the nearest may be built; each leads to the next out.
    for (const auto& [a, b] : {std::pair{"n", "a"}, std::pair{"a", "b"}, std::pair{"b", "c"}}) {
        EXPECT_EQ(arcType(a, b), ARC_ROAD_UNDER_CONSTRUCTION) << a << b;
        EXPECT_EQ(arcType(b, a), ARC_ROAD_UNDER_CONSTRUCTION) << b << a;
    }
    EXPECT_TRUE(made[2]->mayBuild());
    EXPECT_FALSE(made[1]->mayBuild());
    EXPECT_FALSE(made[0]->mayBuild());
    EXPECT_EQ(made[2]->getNextSegment(), made[1]);
    EXPECT_EQ(made[1]->getNextSegment(), made[0]);
    EXPECT_EQ(made[0]->getNextSegment(), nullptr);
    EXPECT_EQ(made[2]->getPreviousSegment(), nullptr);
    EXPECT_EQ(made[1]->getPreviousSegment(), made[2]);
    EXPECT_EQ(made[0]->getPreviousSegment(), made[1]);
    EXPECT_EQ(building("near")->getLockedCargo(), sResourceCargo(0, 0, 3, 0, 0));
    EXPECT_EQ(building("near")->getCargo()[WOOD], 7);
    // The stock was counted again.
    EXPECT_EQ(m_map->getGlobalCargo(false)[WOOD], 7);
    EXPECT_TRUE(panel().getWrongActions().empty());
    EXPECT_TRUE(frames(3));
}

struct sProviderCase {
    const char* name;
    sResourceCargo near, start, price;
    struct sDelivery {
        const char* from;
        Int type;
        Int index;
    };
    std::vector<sDelivery> deliveries;
    sResourceCargo lockedNear, lockedStart;
};

void PrintTo(const sProviderCase& _case, std::ostream* _out) { *_out << _case.name; }

class RoadPlanProviderTest : public RoadPlanTest, public ::testing::WithParamInterface<sProviderCase> {};

TEST_P(RoadPlanProviderTest, EachDeliveryCarriesTheAmountLockedAtItsProviderAsItsIndex) {
    const sProviderCase& c = GetParam();
    build(c.near, c.start);
    cRoadPlan plan(path({"a", "n"}), c.price, 50);
    ASSERT_TRUE(plan.canBeBuilt());
    ASSERT_TRUE(plan.createBuildGoals());
    std::vector<TestSupport::sPostedGoal> deliveries;
    for (const TestSupport::sPostedGoal& goal : m_crew->posted())
        if (goal.type == GT_ROAD_DELIVERY) deliveries.push_back(goal);
    ASSERT_EQ(deliveries.size(), c.deliveries.size());
    for (std::size_t k = 0; k < deliveries.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(deliveries[k].src, index(c.deliveries[k].from));
        EXPECT_EQ(deliveries[k].dst, index("n"));
        EXPECT_EQ(deliveries[k].cargoType, c.deliveries[k].type);
        EXPECT_EQ(deliveries[k].index, c.deliveries[k].index);
    }
    EXPECT_EQ(building("near")->getLockedCargo(), c.lockedNear);
    EXPECT_EQ(m_map->getStartPoint()->getLockedCargo(), c.lockedStart);
    EXPECT_TRUE(frames(3));
}

INSTANTIATE_TEST_SUITE_P(Providers, RoadPlanProviderTest,
    ::testing::Values(
        sProviderCase{"MoneyFromTwoProvidersTwoGoalsEachWithTheMoneyLockedThere", sResourceCargo(20, 0, 0, 0, 0),
            sResourceCargo(20, 0, 0, 0, 0), sResourceCargo(30, 0, 0, 0, 0), {{"n", MONEY, 20}, {"st", MONEY, 10}},
            sResourceCargo(20, 0, 0, 0, 0), sResourceCargo(10, 0, 0, 0, 0)},
        sProviderCase{"TenWoodFromOneProviderTenGoalsOfIndexTen", sResourceCargo(0, 0, 12, 0, 0), {},
            sResourceCargo(0, 0, 10, 0, 0), std::vector<sProviderCase::sDelivery>(10, {"n", WOOD, 10}),
            sResourceCargo(0, 0, 10, 0, 0), {}},
        sProviderCase{"WhatTheNearestLacksComesFromTheNextOne", sResourceCargo(0, 0, 1, 0, 0),
            sResourceCargo(0, 0, 5, 0, 0), sResourceCargo(0, 0, 2, 0, 0), {{"n", WOOD, 1}, {"st", WOOD, 1}},
            sResourceCargo(0, 0, 1, 0, 0), sResourceCargo(0, 0, 1, 0, 0)}),
    [](const ::testing::TestParamInfo<sProviderCase>& _info) { return std::string(_info.param.name); });

TEST_F(RoadPlanTest, ASegmentsCostFliesOffItsMidpointFannedOutInTheOrderOfTheResourceTypes) {
    build(sResourceCargo(10, 0, 10, 0, 10));
    cRoadPlan plan(path({"a", "n"}), sResourceCargo(3, 0, 2, 0, 1), 50);
    ASSERT_TRUE(plan.createBuildGoals());
    cTransRoad& segment = *plan.getSegments()[0].get();
    const std::vector<cFlyingNumber*> numbers = flyingNumbers(segment);
    ASSERT_EQ(numbers.size(), 3u);
    // Where a number made at (0, 0) stands: the document's offset, the same for all.
    auto* probe = new cFlyingNumber(m_map, Vector2(0, 0), -1, MONEY, false);
    const Vector2 offset = probe->getPosition();
    discard(probe, ENGINE_WHERE);
    const Vector2 midpoint(400, 300);
    const Float expected[] = {1, -50, 51};
    const char16_t* texts[] = {u"-3", u"-2", u"-1"};
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(numbers[k]->getPosition().x - offset.x - midpoint.x, expected[k]);
        EXPECT_FLOAT_EQ(numbers[k]->getPosition().y - offset.y, midpoint.y);
        EXPECT_EQ(numbers[k]->getNumberText()->getText(), texts[k]);
    }
    EXPECT_TRUE(frames(2));
}

TEST_F(RoadPlanTest, GoodsTakenBehindTheCachedStockCommitNothingAndAreSignalledWithoutRaising) {
    build(sResourceCargo(0, 0, 2, 0, 0), sResourceCargo(0, 0, 1, 0, 0));
    cRoadPlan plan(path({"c", "b", "a", "n"}), sResourceCargo(0, 0, 1, 0, 0), 50);
    ASSERT_TRUE(plan.canBeBuilt());
    // A theft the cached stock has not seen yet.
    building("near")->removeResourceItems(WOOD, 1);
    m_map->bookTakenGoods(WOOD, 1);
    ASSERT_TRUE(plan.canBeBuilt());

    Bool committed = true;
    EXPECT_NO_THROW(committed = plan.createBuildGoals());
    EXPECT_FALSE(committed);
    EXPECT_FALSE(plan.isCommitted());
    EXPECT_TRUE(m_crew->posted().empty());
    EXPECT_EQ(building("near")->getLockedCargo(), sResourceCargo());
    EXPECT_EQ(m_map->getStartPoint()->getLockedCargo(), sResourceCargo());
    EXPECT_EQ(building("near")->getCargo()[WOOD], 1);
    for (const auto& [a, b] : {std::pair{"n", "a"}, std::pair{"a", "b"}, std::pair{"b", "c"}}) {
        EXPECT_EQ(arcType(a, b), ARC_OPEN_LAND) << a << b;
        EXPECT_EQ(arcType(b, a), ARC_OPEN_LAND) << b << a;
    }
    ASSERT_EQ(panel().getWrongActions().size(), 1u);
    EXPECT_EQ(panel().getWrongActions()[0].price, sResourceCargo(0, 0, 3, 0, 0));
    // The owner deletes the plan now: its segments went with the refusal.
    EXPECT_TRUE(plan.getSegments().empty());
    ASSERT_TRUE(frame());
    EXPECT_TRUE(cTransRoad::registry().empty());
    // The stock was counted again.
    EXPECT_EQ(m_map->getGlobalCargo(false)[WOOD], 2);
    EXPECT_TRUE(frames(2));
}

TEST_F(RoadPlanTest, WhatTheStoresLackIsCountedAndTakenFromAManStillBeingLoaded) {
    build(sResourceCargo(0, 0, 1, 0, 0));
    // A man on his way back from a loading with two wood.
    cFriendMan* loader = man("loader", "st");
    auto* load = new cLoadGoal(index("st"), index("n"), WOOD);
    load->setHeadingForSource(false);
    loader->setGlobalGoal(load);
    m_map->setBusyMan(loader);
    loader->getCargo()[WOOD] = 2;
    m_map->updateGlobalResources(true);
    rebaseLedger();
    cRoadPlan plan(path({"c", "b", "a", "n"}), sResourceCargo(0, 0, 1, 0, 0), 50);
    const std::vector<cTransRoad*> made = segments(plan);
    ASSERT_EQ(made.size(), 3u);

    EXPECT_TRUE(plan.createBuildGoals());
    EXPECT_TRUE(panel().getWrongActions().empty());
    // The nearest from the store; the next one handed over by the man out of his two; his last one
    // he brings to the farthest himself.
    EXPECT_EQ(building("near")->getLockedCargo(), sResourceCargo(0, 0, 1, 0, 0));
    EXPECT_EQ(made[1]->getDelivered().getCargo()[WOOD], 1);
    EXPECT_EQ(loader->getCargo()[WOOD], 1);
    cGoal* delivery = loader->getGlobalGoal();
    ASSERT_NE(delivery, nullptr);
    EXPECT_EQ(delivery->getType(), GT_ROAD_DELIVERY);
    EXPECT_EQ(delivery->getDstPoint(), made[0]->getPoint2());
    EXPECT_EQ(delivery->getOwner(), made[0]);
    EXPECT_EQ(delivery->getTransaction(), made[0]->getTransaction());
    for (cTransRoad* segment : made) EXPECT_EQ(segment->getUnitState(), 1);
    EXPECT_TRUE(frames(3));
}

// A warehouse robbed of two of its wood the first time goods are taken from it once armed: a
// theft between the commit's count and its taking.
class cRobbedWarehouse : public cWarehouse {
public:
    using cWarehouse::cWarehouse;
    Int removeResourceItems(Int _type, Int _amount) override {
        if (m_armed && _type == WOOD) {
            m_armed = false;
            const Int stolen = cWarehouse::removeResourceItems(_type, 2);
            cTacticMap::instance()->bookTakenGoods(_type, stolen);
        }
        return cWarehouse::removeResourceItems(_type, _amount);
    }
    void arm() { m_armed = true; }

private:
    Bool m_armed = false;
};

TEST_F(RoadPlanTest, ASegmentRobbedOfItsGoodsDuringTheCommitEndsUnbuiltWithThoseBeyondItAndTheNearerOnesStay) {
    build({}, {}, [this] {
        point("r", Vector2(300, 450));
        arc("r", "n");
    });
    // The only wood of the level, in the robbed warehouse on r, made as the level makes its buildings.
    auto* robbed = new cRobbedWarehouse(m_map);
    m_map->registerControl(robbed);
    iXML* prototype = cResourceManager::instance()->getXML("GameLogic/Warehouse.xml");
    robbed->loadXML(prototype);
    prototype->release();
    robbed->loadXmlState(TestSupport::parseXml("<Building Type='" + std::to_string(OT_WAREHOUSE) +
        "' Position='300,450' Level='1' Wood='3'><Points><Point index='" + std::to_string(index("r")) +
        "'/></Points></Building>")
                             .get());
    robbed->setInitState();
    robbed->updateConnections();
    m_map->updateGlobalResources(true);
    rebaseLedger();
    ASSERT_TRUE(robbed->isPlayerConnected());
    cRoadPlan plan(path({"c", "b", "a", "n"}), sResourceCargo(0, 0, 1, 0, 0), 50);
    const std::vector<cTransRoad*> made = segments(plan);
    ASSERT_EQ(made.size(), 3u);
    ASSERT_TRUE(plan.canBeBuilt());
    robbed->arm();

    EXPECT_TRUE(plan.createBuildGoals());
    // The nearest segment keeps its wood and its builder.
    const Long kept = made[2]->getTransaction();
    EXPECT_EQ(m_crew->postedOf(kept).size(), 2u);
    EXPECT_TRUE(made[2]->mayBuild());
    EXPECT_EQ(made[2]->getNextSegment(), nullptr);
    EXPECT_EQ(arcType("n", "a"), ARC_ROAD_UNDER_CONSTRUCTION);
    EXPECT_EQ(robbed->getLockedCargo(), sResourceCargo(0, 0, 1, 0, 0));
    EXPECT_EQ(robbed->getCargo()[WOOD], 0);
    // The one that fell short and the one beyond it are gone, their arcs free, nothing of theirs
    // listed.
    for (const auto& [a, b] : {std::pair{"a", "b"}, std::pair{"b", "c"}}) {
        EXPECT_EQ(arcType(a, b), ARC_OPEN_LAND) << a << b;
        EXPECT_EQ(arcType(b, a), ARC_OPEN_LAND) << b << a;
    }
    for (cGoal* goal : m_map->getGoalsList()->getGoals()) EXPECT_EQ(goal->getTransaction(), kept);
    ASSERT_TRUE(frame());
    EXPECT_EQ(cTransRoad::registry().size(), 1u);
    EXPECT_TRUE(frames(2));
}

} // namespace
