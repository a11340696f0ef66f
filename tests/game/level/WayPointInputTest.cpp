// The way point under the player's hand on level 0, with the cursor moved through the input service
// and the frames run: the road plan proposed while hovering and priced at the cursor, built by a
// click (its goals and the stock set aside) or refused (the panel signals, tip 56 from the second
// refusal at a building's point) or given up when the stores cannot cover it after all, the plan
// proposed over a dragged road; where an idol or a catapult may be proposed, the proposals made and
// started; the damage of a way point.
#include "game/level/WayPoint.h"

#include "engine/core/FileManager.h"
#include "engine/core/Profile.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/Storage.h"
#include "engine/ui/UI.h"
#include "game/buildings/Idol.h"
#include "game/buildings/PlayerCatapult.h"
#include "game/buildings/StartPoint.h"
#include "game/buildings/Upgrade.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/UpgradePrice.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/men/Goal.h"
#include "game/roads/DraggedRoad.h"
#include "game/roads/PlayerFence.h"
#include "game/roads/Road.h"
#include "game/roads/RoadEnemy.h"
#include "game/roads/RoadPlan.h"
#include "game/roads/TransRoad.h"
#include "platform/headless/Headless.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace Engine;

namespace {

class WayPointInputTest : public TestSupport::cLevelFixture {
protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        startLevel();
        // The shipped level 0: the start point on 0 (300 money, 20 wood), a road 0-1-2, open land
        // from 1 to 3 (an idol place) and to the warehouse on 4.
        cFileManager::instance()->replaceFile(
            "LevelMap.lvl", TestSupport::readFile(std::filesystem::path(QUORVIN_DATA_DIR) / "LevelMap.lvl"));
        profileValues["CurrentLevel"] = 0;
        enterLevel(false);
        ASSERT_TRUE(Platform::Headless::windows().m_messageBoxes.empty());
        ASSERT_NE(m_map->getGoalsList(), nullptr);
        ASSERT_NE(m_map->getStartPoint(), nullptr);
        m_tutorial = startTutorial();
        frame(50);
    }
    cWayPoint& point(Int _index) { return *m_map->getPoints()[static_cast<std::size_t>(_index)].wayPoint; }
    sPointInfo& info(Int _index) { return m_map->getPoints()[static_cast<std::size_t>(_index)]; }
    cBuilding* building(Int _index) { return dynamic_cast<cBuilding*>(info(_index).building); }
    // The cursor over the object (as the screen shows it), one frame run.
    void hover(cLevelObject& _object) {
        const Vector2 at = _object.getPosition();
        ASSERT_TRUE(_object.pointInRect(at));
        moveTo(at.x, at.y);
    }
    void away() { moveTo(5, 5); }
    // The arc made a road (or whatever type) both ways, the networks counted again.
    void makeArc(Int _a, Int _b, Int _type) {
        info(_a).setArcType(_b, _type);
        info(_b).setArcType(_a, _type);
        m_map->updateView(false);
    }
    std::vector<cGoal*> goals() {
        const cGoalsList::GOALS& list = m_map->getGoalsList()->getGoals();
        return std::vector<cGoal*>(list.begin(), list.end());
    }
    cControlPanel& panel() { return *m_map->getControlPanel(); }

    cTutorialManager* m_tutorial = nullptr;
};

TEST_F(WayPointInputTest, HoveringAConnectedPointProposesNothingAnUnconnectedOneItsPlanPricedAtTheCursor) {
    ASSERT_TRUE(info(1).playerConnected);
    hover(point(1));
    EXPECT_EQ(point(1).getRoadPlan(), nullptr);
    EXPECT_FALSE(point(1).isPriceShown());
    away();

    ASSERT_FALSE(info(3).playerConnected);
    hover(point(3));
    cRoadPlan* plan = point(3).getRoadPlan();
    ASSERT_NE(plan, nullptr);
    // The plan runs from the point to the nearest connected one: one tile, 3 to 1.
    ASSERT_EQ(plan->getSegments().size(), 1u);
    cTransRoad* tile = plan->getSegments()[0].get();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getPoint1(), 3);
    EXPECT_EQ(tile->getPoint2(), 1);
    EXPECT_TRUE(tile->getVisible());
    EXPECT_TRUE(tile->isAllowed());
    EXPECT_EQ(plan->getPrice(), sResourceCargo(10, 0, 2, 0, 0));
    cUpgradePrice& price = *point(3).getRoadPrice();
    EXPECT_TRUE(point(3).isPriceShown());
    EXPECT_TRUE(price.getVisible());
    EXPECT_EQ(price.getPrice(sResourceCargo::MONEY), 10);
    EXPECT_EQ(price.getPrice(sResourceCargo::WOOD), 2);
    EXPECT_GE(price.getAvailable(sResourceCargo::MONEY), 10);
    EXPECT_GE(price.getAvailable(sResourceCargo::WOOD), 2);
    // The price stands by the cursor and follows it while the plan is up.
    const Vector2 before = price.getPosition();
    const Vector2 at = point(3).getPosition();
    moveTo(at.x + 3, at.y + 2);
    ASSERT_NE(point(3).getRoadPlan(), nullptr);
    EXPECT_FLOAT_EQ(price.getPosition().x, before.x + 3);
    EXPECT_FLOAT_EQ(price.getPosition().y, before.y + 2);

    // Leaving withdraws the plan: its tile goes, the price hides.
    away();
    EXPECT_EQ(point(3).getRoadPlan(), nullptr);
    EXPECT_FALSE(price.getVisible());
    frame(50);
    for (cView* view : cView::getLiveViews()) EXPECT_EQ(dynamic_cast<cTransRoad*>(view), nullptr);
}

TEST_F(WayPointInputTest, AClickBuildsTheHoveredPlanItsGoalsUnderOneTransactionAndTheStockSetAside) {
    hover(point(3));
    ASSERT_NE(point(3).getRoadPlan(), nullptr);
    const std::size_t before = goals().size();
    press();
    release();
    EXPECT_EQ(point(3).getRoadPlan(), nullptr);
    EXPECT_FALSE(point(3).getRoadPrice()->getVisible());
    EXPECT_EQ(info(1).getArcType(3), ARC_ROAD_UNDER_CONSTRUCTION);
    EXPECT_EQ(info(3).getArcType(1), ARC_ROAD_UNDER_CONSTRUCTION);

    std::vector<cGoal*> posted = goals();
    ASSERT_EQ(posted.size(), before + 4);
    posted.resize(4); // newest first
    const Long transaction = posted[0]->getTransaction();
    Int money = 0, wood = 0, build = 0;
    for (cGoal* goal : posted) {
        EXPECT_EQ(goal->getTransaction(), transaction);
        EXPECT_EQ(goal->getDstPoint(), 1);
        if (goal->getType() == GT_BUILD_ROAD) {
            ++build;
            continue;
        }
        EXPECT_EQ(goal->getSrcPoint(), 0);
        if (goal->getCargoType() == sResourceCargo::MONEY) money += goal->getIndex();
        if (goal->getCargoType() == sResourceCargo::WOOD) {
            EXPECT_EQ(goal->getIndex(), 2); // the wood locked at that provider
            ++wood;
        }
    }
    EXPECT_EQ(money, 10);
    EXPECT_EQ(wood, 2);
    EXPECT_EQ(build, 1);
    cStartPoint& start = *m_map->getStartPoint();
    EXPECT_EQ(start.getCargo()[sResourceCargo::MONEY], 290);
    EXPECT_EQ(start.getCargo()[sResourceCargo::WOOD], 18);
    EXPECT_EQ(start.getLockedCargo(), sResourceCargo(10, 0, 2, 0, 0));
    EXPECT_EQ(m_map->getGlobalCargo(false)[sResourceCargo::MONEY], 290);
    EXPECT_TRUE(panel().getWrongActions().empty());
    // The tile lives on as the level's road under construction.
    Int underWay = 0;
    for (cView* view : cView::getLiveViews())
        if (auto* road = dynamic_cast<cTransRoad*>(view); road && !cScavenger::isDiscarded(road)) ++underWay;
    EXPECT_EQ(underWay, 1);
}

TEST_F(WayPointInputTest, AnUnaffordablePlanIsRefusedSignalledAndFromTheSecondRefusalAtABuildingTip56) {
    cStartPoint& start = *m_map->getStartPoint();
    start.getCargo()[sResourceCargo::MONEY] = 5;
    m_map->updateGlobalResources(true);
    const std::size_t before = goals().size();

    // A way point of its own: every refusal is signalled, no tip is asked for.
    hover(point(3));
    ASSERT_NE(point(3).getRoadPlan(), nullptr);
    EXPECT_FALSE(point(3).getRoadPlan()->getSegments()[0]->isAllowed());
    for (Int k = 0; k < 2; ++k) {
        press();
        release();
    }
    EXPECT_EQ(goals().size(), before);
    ASSERT_EQ(panel().getWrongActions().size(), 2u);
    EXPECT_EQ(panel().getWrongActions()[0].price, sResourceCargo(10, 0, 2, 0, 0));
    EXPECT_EQ(panel().getWrongActions()[0].men, 1);
    for (const auto& request : m_tutorial->getShowRequests()) EXPECT_NE(request.tip, 56);
    away();

    // The warehouse on 4 is not joined yet: its own click goes to its way point.
    cBuilding* warehouse = building(4);
    ASSERT_NE(warehouse, nullptr);
    ASSERT_FALSE(warehouse->isPlayerConnected());
    auto tip56 = [&] {
        Int asked = 0;
        for (const auto& request : m_tutorial->getShowRequests())
            if (request.tip == 56) {
                ++asked;
                EXPECT_EQ(request.control.get(), &point(4));
                EXPECT_EQ(request.kind, 1);
            }
        return asked;
    };
    hover(*warehouse);
    ASSERT_NE(point(4).getRoadPlan(), nullptr);
    EXPECT_FALSE(point(4).isPriceShown()); // the building's tooltip shows it
    press();
    release();
    EXPECT_EQ(tip56(), 0);
    EXPECT_EQ(panel().getWrongActions().size(), 3u);
    press();
    release();
    EXPECT_EQ(tip56(), 1);
    EXPECT_EQ(panel().getWrongActions().size(), 4u);

    // While a man builds a road there a refusal is not counted, nor signalled.
    point(4).setBuildingRoad(true);
    hover(*warehouse);
    const Int failed = point(4).getFailedPlanClicks();
    point(4).processRoadPlan();
    EXPECT_EQ(point(4).getFailedPlanClicks(), failed);
    EXPECT_EQ(panel().getWrongActions().size(), 4u);
    EXPECT_EQ(goals().size(), before);
    // Leaving the building withdraws its way point's plan.
    away();
    EXPECT_EQ(point(4).getRoadPlan(), nullptr);
}

TEST_F(WayPointInputTest, ATileTheStoresCannotCoverPostsNothingAndGoesThoughTheCountedStockSaidEnough) {
    hover(point(3));
    ASSERT_NE(point(3).getRoadPlan(), nullptr);
    cTransRoad* tile = point(3).getRoadPlan()->getSegments()[0].get();
    // The stock as last counted still covers the plan; the start point no longer holds it.
    m_map->getStartPoint()->getCargo()[sResourceCargo::MONEY] = 5;
    const std::size_t before = goals().size();
    point(3).processRoadPlan();
    EXPECT_EQ(point(3).getRoadPlan(), nullptr);
    EXPECT_EQ(goals().size(), before);
    EXPECT_EQ(info(1).getArcType(3), ARC_OPEN_LAND);
    EXPECT_EQ(m_map->getStartPoint()->getLockedCargo(), sResourceCargo());
    EXPECT_TRUE(cScavenger::isDiscarded(tile));
}

TEST_F(WayPointInputTest, OverADraggedRoadThePlanRunsToItsStartAndLeavingShowsTheRoadAgain) {
    // The way point alone: the map's own handlers, which would end the drag, are not bound.
    m_map->unbindAll();
    auto* road = dynamic_cast<cDraggedRoad*>(cLevelObject::create(OT_DRAGGED_ROAD, m_map));
    ASSERT_NE(road, nullptr);
    road->setConnectionPoint(1);
    road->show();
    m_map->setDraggedRoad(road);

    // Over its own start nothing is proposed.
    hover(point(1));
    EXPECT_EQ(point(1).getRoadPlan(), nullptr);
    EXPECT_TRUE(road->getVisible());

    hover(point(3));
    ASSERT_NE(point(3).getRoadPlan(), nullptr);
    EXPECT_FALSE(road->getVisible());
    ASSERT_EQ(point(3).getRoadPlan()->getSegments().size(), 1u);
    EXPECT_EQ(point(3).getRoadPlan()->getSegments()[0]->getPoint2(), 1);
    EXPECT_TRUE(point(3).isPriceShown());
    // A click while the road is dragged is the map's release to handle: the way point builds nothing.
    const std::size_t before = goals().size();
    press();
    release();
    EXPECT_NE(point(3).getRoadPlan(), nullptr);
    EXPECT_EQ(goals().size(), before);

    away();
    EXPECT_TRUE(road->getVisible());
    EXPECT_EQ(point(3).getRoadPlan(), nullptr);
    // A point that comes under a building drops its plan and shows the road again.
    hover(point(3));
    ASSERT_NE(point(3).getRoadPlan(), nullptr);
    info(3).building = building(4);
    point(3).updateView(false);
    EXPECT_EQ(point(3).getRoadPlan(), nullptr);
    EXPECT_TRUE(road->getVisible());
    info(3).building = nullptr;
    m_map->deleteDraggedRoad();
}

TEST_F(WayPointInputTest, TheDraggedRoadRunsFromItsStartToTheCursorAsTheScrolledMapShowsIt) {
    auto* road = dynamic_cast<cDraggedRoad*>(cLevelObject::create(OT_DRAGGED_ROAD, m_map));
    ASSERT_NE(road, nullptr);
    EXPECT_FALSE(road->getVisible());
    EXPECT_FLOAT_EQ(road->getAlpha(), 0.6f);
    road->setConnectionPoint(1, 7);
    EXPECT_EQ(road->getStartPoint(), 1);
    EXPECT_EQ(road->getStart(), info(1).Pos);
    m_map->dragMap(-100);
    const Float scroll = m_map->getScrollOffset();
    ASSERT_GT(scroll, 0);
    road->setDragEnd(Vector2(520 - scroll, 400));
    EXPECT_EQ(road->getDragEnd(), Vector2(520, 400));
    cProgressFloat* tile = road->getTilePrototype();
    tile->setSize(Vector2(40, 16));
    tile->m_maxValue = 40;
    road->updateView(false);
    // From (320, 400) to (520, 400) on the map: five tiles 40 long, the first centred at 340 less
    // the scroll.
    ASSERT_EQ(road->getTiles().size(), 5u);
    EXPECT_FLOAT_EQ(road->getTiles()[0]->getPosition().x, 340 - scroll);
    EXPECT_FLOAT_EQ(road->getTiles()[0]->getPosition().y, 400);
    EXPECT_FLOAT_EQ(road->getTiles()[0]->getAngle(), 0);
    // On its start it draws nothing.
    road->setDragEnd(Vector2(220, 400));
    road->updateView(false);
    EXPECT_TRUE(road->getTiles().empty());
    road->show();
    road->updateView(true);
    EXPECT_FALSE(road->getVisible());
}

// An idol or catapult place on 3 joined to the network.
TEST_F(WayPointInputTest, WhereAnIdolOrACatapultMayBeProposed) {
    makeArc(1, 3, ARC_PLAYER_ROAD);
    ASSERT_TRUE(info(3).playerConnected);
    cWayPoint& place = point(3);
    struct sRow {
        const char* what;
        Bool idolOption, catapultOption;
        Int arcType; // an arc from 3 to 5 of this type, -1 none
        Int standing; // 0 nothing, 5 an idol, 6 a catapult proposed, 9 a warehouse on the point
        Int standingLevel;
        Bool connected;
        Bool idol, catapult;
    };
    const sRow rows[] = {
        {"both options, a free point", true, true, -1, 0, 0, true, true, true},
        {"no option", false, false, -1, 0, 0, true, false, false},
        {"the idol option only", true, false, -1, 0, 0, true, true, false},
        {"not connected", true, true, -1, 0, 0, false, false, false},
        {"player gates", true, true, ARC_PLAYER_FENCE, 0, 0, true, false, false},
        {"enemy gates", true, true, ARC_ENEMY_FENCE_PLACE, 0, 0, true, false, false},
        {"a player bridge end", true, true, ARC_PLAYER_BRIDGE_PLACE, 0, 0, true, false, false},
        {"an enemy bridge end", true, true, ARC_ENEMY_BRIDGE_ROAD, 0, 0, true, false, false},
        {"a proposed catapult", true, true, -1, OT_PLAYER_CATAPULT, 0, true, true, false},
        {"a built catapult", true, true, -1, OT_PLAYER_CATAPULT, 1, true, false, false},
        {"a proposed idol", true, true, -1, OT_IDOL, 0, true, false, true},
        {"a built idol", true, true, -1, OT_IDOL, 2, true, false, false},
        {"a warehouse on the point", true, true, -1, OT_WAREHOUSE, 0, true, false, false},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.what);
        place.setIdolAllowed(row.idolOption);
        place.setCatapultAllowed(row.catapultOption);
        if (row.arcType >= 0) {
            info(3).addArc(5, row.arcType, 10);
            // A fence place counts only in pairs.
            if (row.arcType == ARC_ENEMY_FENCE_PLACE) info(3).addArc(6, row.arcType, 10);
        }
        place.updateVisualState();
        place.setConnections(row.connected, false);
        cLevelObject* standing = nullptr;
        if (row.standing == OT_WAREHOUSE) {
            auto* warehouse = dynamic_cast<cBuilding*>(cLevelObject::create(OT_WAREHOUSE, m_map));
            warehouse->getUnderPoints().assign(1, 3);
            warehouse->initUnderWayPoint(3);
            standing = warehouse;
        } else if (row.standing != 0) {
            if (row.standing == OT_IDOL) {
                place.proposeIdol();
            } else {
                place.proposeCatapult();
            }
            standing = row.standing == OT_IDOL ? place.getIdol() : place.getCatapult();
            ASSERT_NE(standing, nullptr);
            dynamic_cast<cUpgradableUnit*>(standing)->setUpgradeLevel(row.standingLevel);
        }
        EXPECT_EQ(place.isIdolAllowed(), row.idol);
        EXPECT_EQ(place.isCatapultAllowed(), row.catapult);

        place.setIdol(nullptr);
        place.setCatapult(nullptr);
        if (standing) {
            standing->hide();
            discard(standing, ENGINE_WHERE);
            cScavenger::free();
        }
        EXPECT_EQ(info(3).building, nullptr);
        info(3).setArcType(5, ARC_OPEN_LAND);
        info(3).setArcType(6, ARC_OPEN_LAND);
        place.updateConnections();
    }
}

TEST_F(WayPointInputTest, AProposedIdolStandsOnThePointAndStartingItOrdersItsStepAndDropsTheCatapult) {
    makeArc(1, 3, ARC_PLAYER_ROAD);
    cWayPoint& place = point(3);
    place.setCatapultAllowed(true);
    place.proposeIdol();
    auto* idol = dynamic_cast<cIdol*>(place.getIdol());
    ASSERT_NE(idol, nullptr);
    EXPECT_EQ(idol->getUnderPointIndex(), 3);
    EXPECT_EQ(info(3).building, idol);
    EXPECT_TRUE(idol->getVisible());
    EXPECT_EQ(idol->getPosition(), place.getPosition());
    EXPECT_FALSE(place.getVisible());
    // A second proposal of the same kind makes nothing.
    place.proposeIdol();
    EXPECT_EQ(place.getIdol(), idol);
    place.proposeCatapult();
    auto* catapult = dynamic_cast<cPlayerCatapult*>(place.getCatapult());
    ASSERT_NE(catapult, nullptr);
    // Its reach comes from its prototype; its damage area spans it around the way point.
    EXPECT_FLOAT_EQ(catapult->getDamageRadius(), 150);
    ASSERT_NE(catapult->getDamageArea(), nullptr);
    EXPECT_FALSE(catapult->getDamageArea()->getVisible());
    catapult->showDamageArea();
    EXPECT_TRUE(catapult->getDamageArea()->getVisible());
    EXPECT_EQ(catapult->getDamageArea()->getSize(), Vector2(300, 300));
    EXPECT_EQ(catapult->getDamageArea()->getPosition(), place.getPosition());
    EXPECT_EQ(m_map->getAimedCatapult(), catapult);
    catapult->hideDamageArea();
    EXPECT_FALSE(catapult->getDamageArea()->getVisible());

    // A step of 20 money and 3 wood to level 1.
    for (Int k = 0; k < 2; ++k) idol->getLevels().push_back(new cUpgrade());
    idol->getLevels()[0]->getPrice() = sResourceCargo(20, 0, 3, 0, 0);
    ASSERT_TRUE(idol->isUpgradeAllowed());
    const std::size_t before = goals().size();
    place.startIdolBuilding();
    EXPECT_EQ(place.getCatapult(), nullptr);
    EXPECT_TRUE(cScavenger::isDiscarded(catapult) || !cView::isValid(catapult));
    EXPECT_EQ(info(3).building, idol);
    EXPECT_EQ(idol->getUnitState(), 1);
    EXPECT_EQ(goals().size(), before + 4); // one money goal, three wood goals
    for (cGoal* goal : goals()) {
        if (goal->getType() != GT_DELIVERY) continue;
        EXPECT_EQ(goal->getSrcPoint(), 0);
        EXPECT_EQ(goal->getDstPoint(), 3);
    }
    EXPECT_EQ(m_map->getStartPoint()->getLockedCargo(), sResourceCargo(20, 0, 3, 0, 0));
    EXPECT_FALSE(place.getVisible());
    EXPECT_FALSE(place.isPriceShown());
    // Started, it is no proposal to withdraw, nor to start again.
    EXPECT_FALSE(place.deleteIdol(false, false));
    EXPECT_EQ(place.getIdol(), idol);
    place.startIdolBuilding();
    EXPECT_EQ(goals().size(), before + 4);
}

TEST_F(WayPointInputTest, ProposalsThatComeAndGoLeaveNoPointNamingAGoneBuilding) {
    makeArc(1, 3, ARC_PLAYER_ROAD);
    makeArc(4, 5, ARC_OPEN_LAND);
    cWayPoint& place = point(3);
    place.setCatapultAllowed(true);
    for (Int round = 0; round < 100; ++round) {
        place.proposeIdol();
        place.proposeCatapult();
        ASSERT_NE(place.getIdol(), nullptr);
        ASSERT_NE(place.getCatapult(), nullptr);
        if (round % 2) {
            place.deleteIdol(false, false);
            place.deleteCatapult(false, false);
        } else {
            place.deleteCatapult(false, false);
            place.deleteIdol(false, false);
        }
        if (round % 10 == 0) frame(20);
    }
    frame(20);
    EXPECT_EQ(info(3).building, nullptr);
    EXPECT_TRUE(place.getVisible());
    for (const sPointInfo& record : m_map->getPoints()) {
        if (record.building) {
            EXPECT_TRUE(cView::isValid(record.building));
        }
    }
}

TEST_F(WayPointInputTest, ADamagedWayPointDamagesWhatStandsAtItAndLosesEveryPlayerRoadButNotTheEnemys) {
    // Roads at 3 in both orientations (the larger index first and the smaller first), an enemy
    // road to 5, a player fence to 4.
    auto road = [&](Int _type, Int _a, Int _b) {
        auto* made = dynamic_cast<cRoad*>(cLevelObject::create(_type, m_map));
        made->setConnectionPoint(_a, _b);
        info(_a).addArc(_b, _type == OT_ROAD ? ARC_PLAYER_ROAD : ARC_ENEMY_ROAD, 10);
        info(_b).addArc(_a, _type == OT_ROAD ? ARC_PLAYER_ROAD : ARC_ENEMY_ROAD, 10);
        return made;
    };
    road(OT_ROAD, 3, 1);
    road(OT_ROAD, 2, 3);
    cRoad* enemy = road(OT_ENEMY_ROAD, 5, 3);
    auto* fence = dynamic_cast<cPlayerFence*>(cLevelObject::create(OT_PLAYER_FENCE, m_map));
    ASSERT_NE(fence, nullptr);
    fence->setPoints(3, 4);
    info(3).addArc(4, ARC_PLAYER_FENCE, 10);
    info(4).addArc(3, ARC_PLAYER_FENCE, 10);
    m_map->updateView(false);
    ASSERT_TRUE(m_map->isRoadBetween(3, -1, true));
    ASSERT_TRUE(m_map->isRoadBetween(-1, 3, true));
    // An upgradable building stands on the point.
    auto* idol = dynamic_cast<cBuilding*>(cLevelObject::create(OT_IDOL, m_map));
    ASSERT_NE(idol, nullptr);
    idol->getUnderPoints().assign(1, 3);
    idol->initUnderWayPoint(3);

    point(3).damage();
    EXPECT_FALSE(m_map->isRoadBetween(3, -1, true));
    EXPECT_FALSE(m_map->isRoadBetween(-1, 3, true));
    EXPECT_TRUE(m_map->isRoadBetween(5, 3, false));
    EXPECT_TRUE(cView::isValid(enemy));
    const std::vector<aTarget*>& damaged = m_map->getDamagedTargets();
    for (aTarget* target :
        {static_cast<aTarget*>(&point(3)), static_cast<aTarget*>(fence), static_cast<aTarget*>(idol)})
        EXPECT_NE(std::find(damaged.begin(), damaged.end(), target), damaged.end());
}

} // namespace
