// The damaged road on a small level: when it can be used (one table of arcs and what stands at their
// ends), the repair plan its hover proposes and its tooltip, the click that orders it, the refused
// click with its signal and tip, and the ordered flag that clears once the road is finished or given
// up.
#include "game/roads/DamagedRoad.h"

#include "engine/ui/Storage.h"
#include "game/buildings/Bridge.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/InfoTipData.h"
#include "game/level/Utils.h"
#include "game/level/graph/ObjectType.h"
#include "game/level/graph/PointInfo.h"
#include "game/men/Goal.h"
#include "game/roads/RoadPlan.h"
#include "game/roads/TransRoad.h"
#include "game/services/GameStrings.h"
#include "game/services/TutorialManager.h"
#include "support/InstantCrew.h"
#include "support/TestLevelObject.h"
#include "support/TinyLevel.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// The start point on "home" with its stock; roads from it to "a" and "b", and from "a" to "c",
// put those four on the player's network. The arcs of the table leave from them, and the level's
// bridge stands apart on "exit".
class DamagedRoadTest : public TestSupport::cTinyLevel {
protected:
    void SetUp() override {
        // The game texts the tooltip shows.
        const std::filesystem::path data = QUORVIN_DATA_DIR;
        for (const char* name : {"GameStrings.xml", "YesNoStrings.xml"})
            std::filesystem::copy(data / name, root() / name);
        cTinyLevel::SetUp();
        if (!cTutorialManager::instance()) startTutorial();
        m_strings = std::make_unique<cGameStrings>();
    }
    void TearDown() override {
        m_strings.reset();
        cTinyLevel::TearDown();
    }

    void buildLevel(const sResourceCargo& _stock) {
        point("home", Vector2(100, 300));
        point("a", Vector2(300, 300));
        point("b", Vector2(300, 500));
        point("c", Vector2(500, 300));
        point("far", Vector2(500, 500));
        point("x", Vector2(700, 100));
        point("y", Vector2(900, 100));
        point("f", Vector2(700, 300));
        point("g", Vector2(900, 300));
        point("k", Vector2(700, 500));
        point("e", Vector2(500, 100));
        point("exit", Vector2(1300, 500));
        startPoint("home", _stock);
        buildingElement("bridge", OT_BRIDGE, "exit", "", "<Upgrades><Upgrade/><Upgrade/><Upgrade/></Upgrades>");
        arc("home", "a");
        arc("home", "b");
        arc("a", "c");
        arc("a", "b", ARC_OPEN_LAND);
        arc("b", "far", ARC_OPEN_LAND);
        arc("x", "y", ARC_OPEN_LAND);
        arc("c", "f", ARC_OPEN_LAND);
        arc("f", "g", ARC_ENEMY_FENCE);
        arc("c", "k", ARC_OPEN_LAND);
        arc("a", "e", ARC_ENEMY_ROAD);
        enter();
        tacticMap()->updateGlobalResources(true);
    }

    // The damaged road of the arc, in either order of its ends.
    cDamagedRoad* damaged(const std::string& _a, const std::string& _b) const {
        const Int a = index(_a), b = index(_b);
        for (cDamagedRoad* road : cStorage<cDamagedRoad, 0>::snapshot())
            if ((road->getPoint1() == a && road->getPoint2() == b) ||
                (road->getPoint1() == b && road->getPoint2() == a))
                return road;
        ADD_FAILURE() << "no damaged road between " << _a << " and " << _b;
        return nullptr;
    }
    // The live roads under construction between the two points, in this order.
    static std::vector<cTransRoad*> segments(Int _p0, Int _p1) {
        std::vector<cTransRoad*> out;
        for (cTransRoad* segment : cTransRoad::snapshot())
            if (segment->getPoint1() == _p0 && segment->getPoint2() == _p1) out.push_back(segment);
        return out;
    }
    sPointInfo& pointInfo(const std::string& _point) const {
        return tacticMap()->getPoints()[static_cast<std::size_t>(index(_point))];
    }
    cControlPanel* panel() const { return tacticMap()->getControlPanel(); }

    std::unique_ptr<cGameStrings> m_strings;
};

TEST_F(DamagedRoadTest, OneTableOfArcsSaysWhetherTheRoadCanBeUsedAndWhetherAHoverProposesItsRepair) {
    buildLevel(sResourceCargo(100, 0, 20, 0, 0));
    // An enemy catapult and a bunker stand on "k" in turn, as the level's building of the point.
    auto* catapult = new TestSupport::cTestLevelObject(nullptr, OT_ENEMY_CATAPULT);
    auto* bunker = new TestSupport::cTestLevelObject(nullptr, OT_BUNKER);
    struct sCase {
        const char* what;
        const char* p;
        const char* q;
        cLevelObject* onK;
        Bool usable;
        Bool enabled;
        Bool plan;
    };
    const sCase cases[] = {
        {"both ends on the network, the arc free", "a", "b", nullptr, true, true, true},
        {"both ends on the network, a road on the arc", "a", "c", nullptr, false, false, true},
        {"one end on the network", "b", "far", nullptr, true, true, true},
        {"no end on the network", "x", "y", nullptr, false, false, true},
        {"an enemy-fence arc at an end", "c", "f", nullptr, false, false, false},
        {"an enemy catapult on an end", "c", "k", catapult, false, false, false},
        {"a bunker on an end", "c", "k", bunker, false, false, false},
        {"an enemy road on the arc", "a", "e", nullptr, true, false, true},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        pointInfo("k").building = c.onK;
        cDamagedRoad* road = damaged(c.p, c.q);
        ASSERT_NE(road, nullptr);
        road->updateView(false);
        EXPECT_TRUE(road->getVisible());
        EXPECT_EQ(road->isPlayerConnected(), c.usable);
        EXPECT_EQ(road->isEnabled(), c.enabled);
        // Where nothing enemy stands in the way a plan is made, usable or not; it goes with the
        // cursor.
        road->hovered();
        EXPECT_EQ(road->getRepairPlan() != nullptr, c.plan);
        road->unhovered();
        EXPECT_EQ(road->getRepairPlan(), nullptr);
        pointInfo("k").building = nullptr;
    }
    frame();
    EXPECT_TRUE(cTransRoad::registry().empty()) << "a preview segment outlived its plan";
    // Its area runs along the arc, but a cursor on the way point at an end is on the way point only.
    cDamagedRoad* road = damaged("a", "b");
    EXPECT_TRUE(road->pointInRect(Vector2(300, 400)));
    EXPECT_FALSE(road->pointInRect(wayPoint("b")->getPosition()));
    EXPECT_TRUE(dynamic_cast<cButtonPrototype*>(wayPoint("b"))->pointInRect(wayPoint("b")->getPosition()));
    // Never a target: not inside any damage area, and its damage takes nothing away.
    EXPECT_FALSE(road->inDamageArea(Vector2(300, 400), 1000));
    road->damage();
    EXPECT_EQ(damaged("a", "b"), road);
    EXPECT_EQ(pointInfo("a").getArcType(index("b")), ARC_OPEN_LAND);
}

TEST_F(DamagedRoadTest, AHoverProposesOneSegmentFromTheEndOffTheNetworkAndTheTooltipShowsItsPrice) {
    buildLevel(sResourceCargo(100, 0, 20, 0, 0));
    cDamagedRoad* road = damaged("b", "far");
    ASSERT_NE(road, nullptr);
    road->updateView(false);

    // Without a plan: a space, no price, not compared with the stock.
    sInfoTipData cargo, price;
    road->updateInfoTipCargo(cargo);
    road->updateInfoTipPrice(price);
    sInfoTipData blank;
    blank.text = u" ";
    EXPECT_EQ(cargo, blank);
    EXPECT_EQ(price, blank);

    road->hovered();
    ASSERT_NE(road->getRepairPlan(), nullptr);
    const std::vector<cTransRoad*> shown = segments(index("far"), index("b"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0]->getVisible());
    EXPECT_TRUE(shown[0]->isAllowed());
    const sResourceCargo& cost = tacticMap()->getRoadCost();
    EXPECT_EQ(road->getRepairPlan()->getPrice(), cost);
    road->updateInfoTipPrice(price);
    EXPECT_EQ(price.amounts, (std::array<Int, 5>{cost[0], cost[1], cost[2], cost[3], cost[4]}));
    EXPECT_EQ(price.men, 0);
    EXPECT_TRUE(price.useLevelStock);
    EXPECT_EQ(price.text, cGameStrings::text("build"));
    EXPECT_FALSE(price.text.empty());
    // The level's refresh keeps the plan and its affordability.
    road->updateView(false);
    EXPECT_EQ(segments(index("far"), index("b")).size(), 1u);

    road->unhovered();
    EXPECT_EQ(road->getRepairPlan(), nullptr);
    frame();
    EXPECT_TRUE(cTransRoad::registry().empty());
    sInfoTipData after;
    road->updateInfoTipPrice(after);
    EXPECT_EQ(after, blank);
}

TEST_F(DamagedRoadTest, AnAffordableClickOrdersTheRepairOnceAndTheOrderEndsWhenTheRoadIsFinishedOrGivenUp) {
    buildLevel(sResourceCargo(100, 0, 20, 0, 0));
    TestSupport::cInstantCrew crew;
    cDamagedRoad* road = damaged("b", "far");
    ASSERT_NE(road, nullptr);
    const Int b = index("b"), far = index("far");
    const sResourceCargo& cost = tacticMap()->getRoadCost();

    for (const Bool built : {true, false}) {
        SCOPED_TRACE(built ? "finished" : "given up");
        crew.forget();
        road->updateView(false);
        road->hovered();
        road->clicked();
        EXPECT_TRUE(road->isOrdered());
        EXPECT_EQ(road->getRepairPlan(), nullptr);
        // Its one segment is under construction, from the far end to the network; the road is out
        // of use meanwhile.
        const std::vector<cTransRoad*> ordered = segments(far, b);
        ASSERT_EQ(ordered.size(), 1u);
        EXPECT_TRUE(cUtils::isRoadInProgress(far, b));
        EXPECT_FALSE(road->isEnabled());
        // A money goal and a goal per unit of wood to the network end, and the builder's.
        const std::vector<TestSupport::sPostedGoal> goals = crew.posted();
        ASSERT_FALSE(goals.empty());
        const Long transaction = goals.front().transaction;
        EXPECT_EQ(crew.postedOf(transaction, GT_ROAD_DELIVERY).size(), static_cast<std::size_t>(1 + cost[2]));
        EXPECT_EQ(crew.postedOf(transaction, GT_BUILD_ROAD).size(), 1u);
        for (const TestSupport::sPostedGoal& goal : goals) EXPECT_EQ(goal.dst, b);

        // A second click posts nothing and orders nothing more.
        crew.forget();
        road->clicked();
        EXPECT_TRUE(crew.posted().empty());
        EXPECT_EQ(segments(far, b).size(), 1u);
        EXPECT_TRUE(panel()->getWrongActions().empty());
        road->unhovered();

        if (built) ordered[0]->buildSolid();
        ordered[0]->finishUpgrade();
        frame();
        road->updateView(false);
        EXPECT_FALSE(road->isOrdered());
        EXPECT_FALSE(cUtils::isRoadInProgress(far, b));
        EXPECT_EQ(road->isEnabled(), !built);
        if (built) {
            EXPECT_EQ(pointInfo("far").getArcType(b), ARC_PLAYER_ROAD);
            tacticMap()->deleteRoad(far, b, false, true);
            frame();
            road->updateView(false);
            EXPECT_TRUE(road->isEnabled()) << "the damaged road stays when its road is lost";
        }
        tacticMap()->clearTasks();
        frame();
    }
}

TEST_F(DamagedRoadTest, APoorClickSignalsOneSegmentsPriceOffersTheTipAtTheBridgeAndKeepsThePlanUntilUnhover) {
    buildLevel(sResourceCargo(100, 0, 1, 0, 0));
    TestSupport::cInstantCrew crew;
    cDamagedRoad* road = damaged("b", "far");
    ASSERT_NE(road, nullptr);
    road->updateView(false);
    cTutorialManager* tutorial = cTutorialManager::instance();
    tutorial->clearShowRequests();

    // The press on the map turned its drag mode on, and the click comes before the release; then a
    // click that came after the release, in the same frame.
    for (const Bool dragging : {true, false}) {
        SCOPED_TRACE(dragging ? "while the map is dragged" : "after the release");
        tacticMap()->setDragMode(dragging);
        const std::size_t signals = panel()->getWrongActions().size();
        road->hovered();
        ASSERT_NE(road->getRepairPlan(), nullptr);
        EXPECT_FALSE(segments(index("far"), index("b")).front()->isAllowed());
        road->clicked();
        ASSERT_EQ(panel()->getWrongActions().size(), signals + 1);
        EXPECT_EQ(panel()->getWrongActions().back().price, tacticMap()->getRoadCost());
        EXPECT_EQ(panel()->getWrongActions().back().men, 1);
        const std::vector<cTutorialManager::sShowRequest>& requests = tutorial->getShowRequests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().tip, cDamagedRoad::REPAIR_REFUSED_TIP);
        EXPECT_EQ(requests.back().kind, 1);
        EXPECT_EQ(requests.back().control.get(), static_cast<cView*>(tacticMap()->getBridgeBuilding()));
        EXPECT_NE(tacticMap()->getBridgeBuilding(), nullptr);
        EXPECT_TRUE(requests.back().inLevel);
        EXPECT_EQ(requests.back().offset, Vector2(0, 0));
        EXPECT_EQ(tacticMap()->isMapDrag(), dragging);
        // Nothing ordered, nothing posted, the plan kept until the cursor leaves.
        EXPECT_FALSE(road->isOrdered());
        EXPECT_TRUE(crew.posted().empty());
        EXPECT_FALSE(cUtils::isRoadInProgress(index("far"), index("b")));
        EXPECT_NE(road->getRepairPlan(), nullptr);
        road->unhovered();
        EXPECT_EQ(road->getRepairPlan(), nullptr);
    }
    tacticMap()->setDragMode(false);
}

} // namespace
