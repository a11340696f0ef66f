// A level left while its men carry goods and entered again from its saved state, through the world
// map's way out and through the exit-time save: the goods stand where the goals' cancels put them
// (a delivery's in its provider, a load's in its source), a thief's are booked as taken, goods
// delivered to a road segment under construction are booked as dropped, and the ledger of the
// level's goods balances across the leave. After the re-entry no man carries, holds or waits for
// a goal, no goal is listed and no store has goods locked.
#include "engine/core/FileManager.h"
#include "engine/core/Profile.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/View.h"
#include "game/buildings/Bunker.h"
#include "game/buildings/Mill.h"
#include "game/buildings/UpgradableBuilding.h"
#include "game/buildings/Upgrade.h"
#include "game/level/GoalsList.h"
#include "game/level/LevelState.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/EnemyMan.h"
#include "game/men/Goal.h"
#include "game/men/LoadGoal.h"
#include "game/men/tasks/ManUpgradeTask.h"
#include "game/roads/RoadPlan.h"
#include "game/roads/TransRoad.h"
#include "game/shell/Entry.h"
#include "game/shell/Game.h"
#include "support/ManLevel.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using namespace Engine;
using namespace TestSupport;

namespace {

constexpr Int MONEY = sResourceCargo::MONEY;
constexpr Int WOOD = sResourceCargo::WOOD;
constexpr Int STONE = sResourceCargo::STONE;

using TOTALS = std::array<LongLong, sResourceCargo::COUNT>;

enum class eWayOut { WorldMap, ExitSave };

class LeavingTest;

struct sCase {
    const char* name;
    // Posts the job on the entered level.
    std::function<void(LeavingTest&)> post;
    // The moment to leave.
    std::function<Bool(LeavingTest&)> ready;
    // The store the goods go back to: the building on that point (its store, or the goods delivered
    // to it), and the type of goods.
    const char* point;
    Bool delivered;
    Int type;
    // The friendly men carry goods when the level is left.
    Bool carrying;
    // What the men carry leaves with the enemy (booked as taken), else goes back into the store.
    Bool enemy;
    // Goods delivered to road segments under construction, dropped by design.
    Bool segments;
};

void PrintTo(const sCase& _case, std::ostream* _out) { *_out << _case.name; }

class LeavingTest : public cManLevel, public testing::WithParamInterface<std::tuple<sCase, eWayOut>> {
public:
    using cTinyLevel::frameCount;
    using cTinyLevel::index;
    using cTinyLevel::rebaseLedger;
    cTacticMap* getMap() const { return m_map; }

    // start - w (warehouse) - m (stone mill) - s (a warehouse not built yet) on roads, a shop at k
    // beside the warehouse, a bunker at b across open land beyond the site, and x1 - x2 off the
    // roads beyond the site, where a road may be planned.
    void build() {
        writePrototype(prototype({{"default_capacity", "1"}, {"speed_by_road", "100"}}));
        Engine::cFileManager::instance()->replaceFile("Game.xml", "<Game Visible='1' Enable='1' AbsoluteEnable='1'/>");
        point("start", Vector2(100, 300));
        point("w", Vector2(300, 300));
        point("m", Vector2(500, 300));
        point("s", Vector2(700, 300));
        point("k", Vector2(300, 450));
        point("b", Vector2(1100, 300));
        point("x1", Vector2(700, 150));
        point("x2", Vector2(900, 150));
        arc("start", "w");
        arc("w", "m");
        arc("m", "s");
        arc("w", "k");
        arc("s", "b", ARC_OPEN_LAND);
        arc("s", "x1", ARC_OPEN_LAND);
        arc("x1", "x2", ARC_OPEN_LAND);
        startPoint("start", sResourceCargo(500, 20, 20, 20, 20));
        store("wh", OT_WAREHOUSE, "w", sResourceCargo(100, 0, 10, 5, 0));
        mill("mill", OT_STONE_MILL, "m");
        store("site", OT_WAREHOUSE, "s", {}, Vector2(0, 0), 0);
        store("shop", OT_SHOP, "k");
        enterQuiet();
        building("wh")->setCapacity(50);
        building("mill")->setCapacity(20);
        m_map->setTasksProcessDelay(0);
        rebaseLedger();
        new cGame(nullptr, true);
    }

    cBuilding* at(const char* _point) { return m_map->getPointObjects(index(_point), nullptr); }
    cUpgradableBuilding* site() { return dynamic_cast<cUpgradableBuilding*>(at("s")); }

    // A step of one man bringing two wood, which takes him long enough to be found at work.
    void orderSite() {
        auto* step = new cUpgrade();
        step->loadXML(parseXml("<Upgrade UpgradeNumber='1' MenAmount='1' Wood='2' UpgradeTime='30'/>").get());
        site()->getLevels().push_back(step);
        ASSERT_TRUE(site()->createUpgradeGoals());
    }
    void orderRoad() {
        m_plan = std::make_unique<cRoadPlan>(
            std::vector<Int>{index("x2"), index("x1"), index("s")}, sResourceCargo(0, 0, 1, 0, 0), 50);
        ASSERT_TRUE(m_plan->createBuildGoals());
    }
    void sendThief() {
        auto* bunker = dynamic_cast<cBunker*>(cLevelObject::create(OT_BUNKER, m_map));
        ASSERT_NE(bunker, nullptr);
        bunker->loadXmlState(
            parseXml("<Bunker Position='1100,300'><Points><Point index='" + std::to_string(index("b")) +
                "'/></Points><Tasks><Task id='steal' goal_type='2' task_parameter='3' "
                "goal_dst='" +
                std::to_string(index("w")) + "' start_time='100000'/></Tasks></Bunker>")
                .get());
        bunker->updateView(false);
        m_map->generateConnectionMap();
        rebaseLedger();
        bunker->activateTask(bunker->getTask("steal"));
    }

    // The friendly men holding a goal of that type.
    std::vector<cMan*> holding(Int _type) {
        std::vector<cMan*> out;
        for (const cViewHandle<cMan>& handle : m_map->getMen())
            if (cMan* man = handle.get(); man && man->getGlobalGoal() && man->getGlobalGoal()->getType() == _type)
                out.push_back(man);
        return out;
    }
    Int carried(const cTacticMap::MEN_LIST& _men, Int _type) {
        Int out = 0;
        for (const cViewHandle<cMan>& handle : _men)
            if (cMan* man = handle.get()) out += man->getCargo()[_type];
        return out;
    }

    TOTALS book(const cTacticMap::GOODS_BOOK& (cTacticMap::*_book)() const) const {
        TOTALS out{};
        for (std::size_t type = 0; type < out.size(); ++type) out[type] = (m_map->*_book)()[type];
        return out;
    }

    // The level cleared and its views deleted, until nothing more goes.
    void freeViews() {
        std::size_t live = 0;
        do {
            live = cView::getLiveViews().size();
            cScavenger::free();
        } while (cView::getLiveViews().size() < live);
    }
    // The level left by the way out, then entered again from the state that wrote.
    void leaveAndReenter(eWayOut _way) {
        if (_way == eWayOut::WorldMap) {
            m_map->showStrategicMap();
            finishZoom();
            ASSERT_TRUE(m_map->getNotRunning());
        } else {
            new cProfile(u"Ann");
            profileValues["CurrentLevel"] = 0;
            cGame::instance()->setNoSave(false);
            exitTimeSave();
            cGame::instance()->setNoSave(true);
            m_map->clear();
        }
        m_droppedAtLeave = book(&cTacticMap::getDroppedGoods);
        m_takenAtLeave = book(&cTacticMap::getTakenGoods);
        freeViews();
        ASSERT_NE(cGame::instance()->getLevelState(0), nullptr);
        profileValues["CurrentLevel"] = 0;
        enterLevel(false);
        ASSERT_FALSE(m_map->getNotRunning());
    }

    std::unique_ptr<cRoadPlan> m_plan;
    TOTALS m_droppedAtLeave{};
    TOTALS m_takenAtLeave{};
};

const sCase kCases[] = {
    {"DeliveryBeforePickup", [](LeavingTest& t) { t.orderSite(); },
        [](LeavingTest& t) {
            const auto men = t.holding(GT_DELIVERY);
            return !men.empty() && men[0]->getGlobalGoal()->isHeadingForSource() && t.frameCount() > 20;
        },
        "w", false, WOOD, false, false, false},
    {"DeliveryAfterPickup", [](LeavingTest& t) { t.orderSite(); },
        [](LeavingTest& t) {
            const auto men = t.holding(GT_DELIVERY);
            return !men.empty() && men[0]->getCargo()[WOOD] > 0;
        },
        "w", false, WOOD, true, false, false},
    {"MillLoadAfterPickup",
        [](LeavingTest& t) {
            auto* mill = dynamic_cast<cMill*>(t.at("m"));
            ASSERT_NE(mill, nullptr);
            mill->addResourceItems(STONE, 2);
            t.rebaseLedger();
            ASSERT_TRUE(mill->createUnloadGoals());
        },
        [](LeavingTest& t) {
            const auto men = t.holding(GT_LOAD);
            return !men.empty() && men[0]->getCargo()[STONE] > 0;
        },
        "m", false, STONE, true, false, false},
    {"MarketLoadAfterPickup",
        [](LeavingTest& t) {
            t.at("k")->putBackResourceItems(WOOD, 1);
            t.rebaseLedger();
            t.getMap()->getGoalsList()->addGoal(new cLoadGoal(t.index("k"), -1, WOOD));
        },
        [](LeavingTest& t) {
            const auto men = t.holding(GT_LOAD);
            return !men.empty() && men[0]->getCargo()[WOOD] > 0;
        },
        "k", false, WOOD, true, false, false},
    {"BuilderAtWork", [](LeavingTest& t) { t.orderSite(); },
        [](LeavingTest& t) {
            for (cMan* man : t.holding(GT_UPGRADE))
                if (dynamic_cast<cManUpgradeTask*>(man->getTask())) return true;
            return false;
        },
        "s", true, WOOD, false, false, false},
    {"ThiefOnHisWayHome", [](LeavingTest& t) { t.sendThief(); },
        [](LeavingTest& t) { return t.carried(t.getMap()->getEnemies(), MONEY) > 0; }, "w", false, MONEY, false, true,
        false},
    {"RoadSegmentSupplied", [](LeavingTest& t) { t.orderRoad(); },
        [](LeavingTest& t) {
            for (cTransRoad* road : cTransRoad::snapshot())
                if (road->getDelivered().getCargo()[WOOD] > 0) return true;
            return false;
        },
        "w", false, WOOD, false, false, true},
};

TEST_P(LeavingTest, TheMensGoodsStandWhereTheirGoalsCancelPutsThemAndTheLedgerBalances) {
    const auto& [c, way] = GetParam();
    build();
    for (const char* name : {"a", "b"}) man(name, "start");
    c.post(*this);
    ASSERT_FALSE(HasFatalFailure());
    Int k = 0;
    for (; k < 6000 && !c.ready(*this); ++k) ASSERT_TRUE(frame());
    ASSERT_LT(k, 6000) << "the moment to leave never came";

    // Before the leave: what the store has of the type, what the men carry, the segments' goods.
    cBuilding* store = at(c.point);
    ASSERT_NE(store, nullptr);
    auto* unit = dynamic_cast<cUpgradableUnit*>(store);
    const Int before = c.delivered ? unit->getDelivered().getCargo()[c.type]
                                   : store->getCargo()[c.type] + store->getLockedCargo()[c.type];
    const Int friendly = carried(m_map->getMen(), c.type);
    const Int enemy = carried(m_map->getEnemies(), c.type);
    Int onSegments = 0;
    for (cTransRoad* road : cTransRoad::snapshot()) onSegments += road->getDelivered().getCargo()[c.type];
    EXPECT_EQ(onSegments > 0, c.segments);
    std::vector<Int> points;
    for (const cViewHandle<cMan>& handle : m_map->getMen())
        if (cMan* man = handle.get()) points.push_back(man->getCurrentPoint());
    const TOTALS held = heldGoods();
    const TOTALS dropped = book(&cTacticMap::getDroppedGoods);
    const TOTALS taken = book(&cTacticMap::getTakenGoods);

    leaveAndReenter(way);

    // The goods where the cancel put them, or booked as taken; the segments' goods booked as dropped
    // at the leave, and nothing else.
    store = at(c.point);
    ASSERT_NE(store, nullptr);
    unit = dynamic_cast<cUpgradableUnit*>(store);
    const Int after = c.delivered ? unit->getDelivered().getCargo()[c.type] : store->getCargo()[c.type];
    EXPECT_EQ(after, before + (c.enemy ? 0 : friendly));
    EXPECT_EQ(m_takenAtLeave[c.type] - taken[c.type], enemy);
    EXPECT_EQ(m_droppedAtLeave[c.type] - dropped[c.type], onSegments);
    EXPECT_EQ(friendly > 0, c.carrying);
    EXPECT_EQ(enemy > 0, c.enemy);
    const TOTALS now = heldGoods();
    for (std::size_t type = 0; type < now.size(); ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(
            held[type], now[type] + (m_droppedAtLeave[type] - dropped[type]) + (m_takenAtLeave[type] - taken[type]));
    }

    // Every man free and empty-handed at the point he was saved at; no goal, no locked goods.
    std::vector<Int> pointsAfter;
    for (const cViewHandle<cMan>& handle : m_map->getMen()) {
        cMan* man = handle.get();
        ASSERT_NE(man, nullptr);
        pointsAfter.push_back(man->getCurrentPoint());
        EXPECT_EQ(man->getGlobalGoal(), nullptr);
        EXPECT_EQ(man->getCargo(), sResourceCargo());
        EXPECT_EQ(m_map->getBusyMen().count(man->getSerial()), 0u);
        EXPECT_EQ(m_map->getFreeMen().count(man->getSerial()), 1u);
    }
    std::sort(points.begin(), points.end());
    std::sort(pointsAfter.begin(), pointsAfter.end());
    EXPECT_EQ(pointsAfter, points);
    EXPECT_TRUE(m_map->getEnemies().empty());
    EXPECT_TRUE(m_map->getGoalsList()->getGoals().empty());
    for (const auto& [serial, building] : m_map->getBuildingSet())
        EXPECT_EQ(building->getLockedCargo(), sResourceCargo()) << "store at point " << building->getUnderPointIndex();

    // The level runs on from there, its ledger holding.
    rebaseLedger();
    EXPECT_TRUE(frames(120));
}

INSTANTIATE_TEST_SUITE_P(Leaving, LeavingTest,
    testing::Combine(testing::ValuesIn(kCases), testing::Values(eWayOut::WorldMap, eWayOut::ExitSave)),
    [](const testing::TestParamInfo<std::tuple<sCase, eWayOut>>& _info) {
        return std::string(std::get<0>(_info.param).name) +
            (std::get<1>(_info.param) == eWayOut::WorldMap ? "ThroughTheWorldMap" : "ThroughTheExitSave");
    });

} // namespace
