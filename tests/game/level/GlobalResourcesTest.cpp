// The level's global resources on a small level written here: paying a price from the stores
// nearest first and then from the loading men, or taking nothing when what a path reaches cannot
// cover it; buying a man (paid, made at the start point, counted, heard) and the purchases that
// change nothing but the panel, among them a store the stock counts but no path reaches; the
// panel's refresh; the right click's clearing of orders; the products and the plans on sale.
#include "game/level/TacticMap.h"

#include "engine/core/Profile.h"
#include "engine/ui/Storage.h"
#include "game/buildings/MarketTask.h"
#include "game/buildings/StartPoint.h"
#include "game/buildings/Warehouse.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/GoalsList.h"
#include "game/men/FriendMan.h"
#include "game/men/Goal.h"
#include "game/men/LoadGoal.h"
#include "platform/headless/Headless.h"
#include "support/BusyWalker.h"
#include "support/LevelFixture.h"
#include "support/TestGoal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Engine;

namespace {

// Point 0 holds the start point; roads lead on to warehouses on 1 (200 away) and 2 (400 away);
// a warehouse on 3 lies beyond open land, one on 4 at the end of a road but touched by an enemy
// fence to 5.
const char* const kLevel = R"(
<Level Size="1600,600">
  <Points>
    <Point Pos="100,300"/><Point Pos="300,300"/><Point Pos="500,300"/><Point Pos="700,300"/>
    <Point Pos="100,500"/><Point Pos="300,500"/>
  </Points>
  <Arcs>
    <Arc p1="0" p2="1" Type="1"/><Arc p1="1" p2="2" Type="1"/><Arc p1="2" p2="3" Type="0"/>
    <Arc p1="0" p2="4" Type="1"/><Arc p1="4" p2="5" Type="4"/>
  </Arcs>
  <Buildings>
    <StartPoint Type="8" Position="100,300" Capacity="100" PrevLevel="-1" MenAmount="1" MaxAmount="8">
      <Points><Point index="0"/></Points>
      <ManCost Money="50" Food="5"/>
    </StartPoint>
    <Warehouse Type="9" Position="300,300" Level="1"><Points><Point index="1"/></Points></Warehouse>
    <Warehouse Type="9" Position="500,300" Level="1"><Points><Point index="2"/></Points></Warehouse>
    <Warehouse Type="9" Position="700,300" Level="1"><Points><Point index="3"/></Points></Warehouse>
    <Warehouse Type="9" Position="100,500" Level="1"><Points><Point index="4"/></Points></Warehouse>
  </Buildings>
</Level>)";

class GlobalResourcesTest : public TestSupport::cLevelFixture {
protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        startLevel();
        writeLevels(kLevel);
        profileValues["CurrentLevel"] = 0;
        enterLevel(false);
        ASSERT_TRUE(Platform::Headless::windows().m_messageBoxes.empty());
        ASSERT_NE(m_map->getStartPoint(), nullptr);
        // The caravan drives in and brings the level's man.
        for (Int k = 0; k < 2000 && m_map->getStartPoint()->getMenBorn() == 0; ++k) frame(50);
        for (Int point = 1; point <= 4; ++point) {
            m_stores[static_cast<std::size_t>(point)] =
                dynamic_cast<cBuilding*>(m_map->getPoints()[static_cast<std::size_t>(point)].building);
            ASSERT_NE(m_stores[static_cast<std::size_t>(point)], nullptr) << point;
        }
        m_stores[0] = m_map->getStartPoint();
        // The store on 4 is joined to the player's network, but no path that avoids enemy fences
        // reaches it.
        ASSERT_TRUE(m_map->getPoints()[4].playerConnected);
        ASSERT_FALSE(m_map->getPoints()[3].playerConnected);
        ASSERT_EQ(m_map->getMen().size(), 1u);
    }
    cBuilding& store(Int _point) { return *m_stores[static_cast<std::size_t>(_point)]; }
    // Every store's goods set, the stock counted again.
    void stock(const std::vector<sResourceCargo>& _goods) {
        for (std::size_t k = 0; k < m_stores.size(); ++k) m_stores[k]->getCargo() = _goods.at(k);
        m_map->updateGlobalResources(true);
    }
    std::vector<sResourceCargo> goods() {
        std::vector<sResourceCargo> out;
        for (cBuilding* building : m_stores) out.push_back(building->getCargo());
        return out;
    }
    // A busy man whose load goal carries its goods to the store: he is being loaded.
    cFriendMan* loadingMan(Int _wood) {
        auto* man = dynamic_cast<cFriendMan*>(cLevelObject::create(cFriendMan::TYPE, m_map));
        auto* goal = new cLoadGoal(1, 0, 2);
        goal->setHeadingForSource(false);
        man->setGlobalGoal(goal);
        man->getCargo()[2] = _wood;
        return man;
    }
    // The panel in a state no refresh leaves it in.
    void scramblePanel() {
        cControlPanel* panel = m_map->getControlPanel();
        panel->setCanBuyMan(!m_map->canBuyMan());
        panel->setMaxMen(-5);
        panel->setManCost(sResourceCargo(1, 1, 1, 1, 1));
        panel->getGoBackButton()->show();
    }
    void expectPanelRefreshed(Bool _can_buy) {
        cControlPanel* panel = m_map->getControlPanel();
        EXPECT_EQ(panel->getCanBuyMan(), _can_buy);
        EXPECT_EQ(panel->getMaxMen(), m_map->getStartPoint()->getMaxAmount());
        EXPECT_EQ(panel->getManCost(), sResourceCargo(50, 5, 0, 0, 0));
        EXPECT_FALSE(panel->getGoBackButton()->getVisible());
    }

    std::vector<cBuilding*> m_stores = std::vector<cBuilding*>(5, nullptr);
};

TEST_F(GlobalResourcesTest, APriceIsTakenFromTheNearestStoresFirstAndThenFromTheLoadingMen) {
    stock({{}, {0, 0, 2, 0, 0}, {0, 0, 5, 0, 0}, {0, 0, 10, 0, 0}, {0, 0, 10, 0, 0}});
    EXPECT_TRUE(m_map->consumeGlobalResources(sResourceCargo(0, 0, 3, 0, 0), 0));
    EXPECT_EQ(store(1).getCargo()[2], 0);
    EXPECT_EQ(store(2).getCargo()[2], 4);
    EXPECT_EQ(store(3).getCargo()[2], 10);
    EXPECT_EQ(store(4).getCargo()[2], 10);
    // The stock is counted again and shown: the stores joined to the player's network.
    EXPECT_EQ(m_map->getControlPanel()->getStock()[2], 14);

    // 4 in the store on 2 and 3 with the loading men cover 7: the store gives first.
    cFriendMan* first = loadingMan(1);
    cFriendMan* second = loadingMan(2);
    EXPECT_TRUE(m_map->consumeGlobalResources(sResourceCargo(0, 0, 6, 0, 0), 0));
    EXPECT_EQ(store(2).getCargo()[2], 0);
    EXPECT_EQ(first->getCargo()[2], 0);
    EXPECT_EQ(second->getCargo()[2], 1);
}

TEST_F(GlobalResourcesTest, APriceThatTheReachableStoresCannotCoverTakesNothing) {
    // 7 wood where a path leads, 20 more that the stock counts or that lie beyond open land.
    stock({{}, {0, 0, 2, 0, 0}, {0, 0, 5, 0, 0}, {0, 0, 10, 0, 0}, {0, 0, 10, 0, 0}});
    // The carrier stands at the start point, where a busy man's goal would be his to take over.
    cFriendMan* carrier = loadingMan(0);
    carrier->setCurrentPoint(0);
    const TestSupport::cBusyWalker busy(0);
    const auto before = goods();
    for (const sResourceCargo& price : {sResourceCargo(0, 0, 8, 0, 0), sResourceCargo(1, 0, 3, 0, 0)}) {
        SCOPED_TRACE(price[0]);
        EXPECT_FALSE(m_map->consumeGlobalResources(price, 0));
        EXPECT_EQ(goods(), before);
        EXPECT_EQ(carrier->getCargo(), sResourceCargo());
        EXPECT_NE(carrier->getGlobalGoal(), nullptr);
    }
    // With the man's one wood the price is covered; emptied, he goes to wait, free of his goal and
    // offered the busy men's goals.
    carrier->getCargo()[2] = 1;
    EXPECT_TRUE(m_map->consumeGlobalResources(sResourceCargo(0, 0, 8, 0, 0), 0));
    EXPECT_EQ(store(1).getCargo()[2] + store(2).getCargo()[2] + carrier->getCargo()[2], 0);
    EXPECT_EQ(carrier->getGlobalGoal(), nullptr);
    EXPECT_TRUE(m_map->getFreeMen().count(carrier->getSerial()));
    EXPECT_EQ(busy.offeredTo(), std::vector<cMan*>{carrier});
}

TEST_F(GlobalResourcesTest, ABoughtManIsPaidMadeAtTheStartPointCountedAndHeard) {
    stock({{80, 5, 0, 0, 0}, {0, 10, 0, 0, 0}, {}, {}, {}});
    ASSERT_TRUE(m_map->canBuyMan());
    const Int created = m_map->getStatistics()[cTacticMap::STAT_MEN_CREATED];
    const std::size_t sounds = playing();
    scramblePanel();
    m_map->buyMan();
    ASSERT_EQ(m_map->getMen().size(), 2u);
    EXPECT_EQ(m_map->getMen().back()->getCurrentPoint(), 0);
    EXPECT_EQ(store(0).getCargo(), sResourceCargo(30, 0, 0, 0, 0));
    EXPECT_EQ(store(1).getCargo(), sResourceCargo(0, 10, 0, 0, 0));
    EXPECT_EQ(m_map->getStatistics()[cTacticMap::STAT_MEN_BOUGHT], 1);
    EXPECT_EQ(m_map->getStatistics()[cTacticMap::STAT_MEN_CREATED], created + 1);
    EXPECT_EQ(playing(), sounds + 1);
    // 30 money are left: a second man cannot be bought.
    expectPanelRefreshed(false);
    EXPECT_EQ(m_map->getControlPanel()->getMen(), 2);
    EXPECT_EQ(m_map->getControlPanel()->getStock(), sResourceCargo(30, 10, 0, 0, 0));
}

struct sRefusedPurchase {
    const char* what;
    std::vector<sResourceCargo> goods;
    Int maxAmount;
    Bool cacheAllows;
};

TEST_F(GlobalResourcesTest, APurchaseTheLevelCannotMakeChangesOnlyThePanel) {
    const sRefusedPurchase rows[] = {
        // 30 and 30 in the stock, but the warehouse on 4 cannot pay: the men and stores stay.
        {"a store that no path reaches", {{30, 5, 0, 0, 0}, {}, {}, {}, {30, 0, 0, 0, 0}}, 8, true},
        {"the limit reached", {{500, 50, 0, 0, 0}, {}, {}, {}, {}}, 1, false},
        {"the price not covered", {{49, 50, 0, 0, 0}, {}, {}, {}, {}}, 8, false},
    };
    for (const sRefusedPurchase& row : rows) {
        SCOPED_TRACE(row.what);
        m_map->getStartPoint()->setMaxAmount(row.maxAmount);
        stock(row.goods);
        EXPECT_EQ(m_map->canBuyMan(), row.cacheAllows);
        const auto statistics = m_map->getStatistics();
        const std::size_t sounds = playing();
        scramblePanel();
        m_map->buyMan();
        EXPECT_EQ(goods(), row.goods);
        EXPECT_EQ(m_map->getMen().size(), 1u);
        EXPECT_EQ(m_map->getStatistics(), statistics);
        EXPECT_EQ(playing(), sounds);
        expectPanelRefreshed(row.cacheAllows);
    }
    // Only the graph loaded: not even the panel.
    m_map->setGraphOnly(true);
    scramblePanel();
    m_map->buyMan();
    EXPECT_EQ(m_map->getControlPanel()->getMaxMen(), -5);
    m_map->setGraphOnly(false);
}

TEST_F(GlobalResourcesTest, ThePanelShowsTheStockTheMenThePriceAndThePlansOwned) {
    stock({{300, 10, 0, 0, 0}, {0, 0, 7, 0, 0}, {}, {0, 0, 0, 9, 0}, {}});
    cControlPanel* panel = m_map->getControlPanel();
    EXPECT_EQ(panel->getStock(), sResourceCargo(300, 10, 7, 0, 0));
    EXPECT_EQ(panel->getStockText(), u"Money 300  Food 10  Wood 7  Stone 0  Iron 0");
    EXPECT_EQ(panel->getMenText(), u"1/8");
    expectPanelRefreshed(true);
    for (Int owned : {0, 1}) {
        m_map->setProduct(26, owned);
        m_map->setProduct(31, 1 - owned);
        m_map->updateControlPanel();
        EXPECT_EQ(panel->getIdolAllowed(), owned == 1);
        EXPECT_EQ(panel->getCatapultAllowed(), owned == 0);
    }
}

TEST_F(GlobalResourcesTest, ARightClickKeepsTheOrdersBegunAndDropsTheRest) {
    cGoalsList& list = *m_map->getGoalsList();
    const Long begun = cGoalsList::newTransaction(), waiting = cGoalsList::newTransaction();
    auto goal = [&](Long _transaction) {
        auto* made = new TestSupport::cTestGoal();
        made->setTransaction(_transaction);
        list.addGoal(made);
        return made;
    };
    // One goal of the begun order went to a man; the other still waits.
    cGoal* handedOut = goal(begun);
    cGoal* kept = goal(begun);
    goal(waiting);
    goal(waiting);
    list.removeGoal(handedOut);
    list.manageTransation(handedOut);
    cFriendMan* busy = m_map->getMen().front().get() ? dynamic_cast<cFriendMan*>(m_map->getMen().front().get()) : nullptr;
    ASSERT_NE(busy, nullptr);
    busy->setGlobalGoal(handedOut);
    const Int live = cGoal::getLiveCount();
    m_map->getControlPanel()->setGlobalResources(sResourceCargo(9, 9, 9, 9, 9), 0, 0);

    m_map->clearTasks();
    EXPECT_EQ(list.getGoals(), (cGoalsList::GOALS{kept}));
    // The dropped goals are freed once the frame is over.
    cTacticMap::afterFrame();
    EXPECT_EQ(cGoal::getLiveCount(), live - 2);
    EXPECT_FALSE(kept->isCancelled());
    // The busy man's independent goal is cancelled; the stock is counted again.
    EXPECT_TRUE(handedOut->isCancelled());
    EXPECT_EQ(m_map->getControlPanel()->getStock(), m_map->getGlobalCargo(false));
}

TEST_F(GlobalResourcesTest, ProductsAreProfileCountsAndAPlanAddedLeavesTheSale) {
    profileValues.erase("Product40");
    const std::size_t values = profileValues.size();
    EXPECT_EQ(m_map->getProduct(-1), 0);
    EXPECT_EQ(profileValues.size(), values);
    EXPECT_EQ(m_map->getProduct(40), 0);
    ASSERT_EQ(profileValues.count("Product40"), 1u);
    EXPECT_EQ(profileValues["Product40"], 0);

    // The market's tasks in their order: the undone plans go on sale (a later task of one id
    // replacing the earlier) and their counts become 0; done tasks and other products stay.
    std::vector<std::unique_ptr<cMarketTask>> tasks;
    auto task = [&](Int _product, Bool _done) {
        tasks.push_back(std::make_unique<cMarketTask>());
        tasks.back()->setProductId(_product);
        tasks.back()->setCompleted(_done);
        return tasks.back().get();
    };
    m_map->setProduct(5, 3);
    m_map->setProduct(7, 2);
    m_map->setProduct(34, 4);
    cMarketTask* later = nullptr;
    const std::map<String, cMarketTask*> schedule = {{"a", task(5, false)}, {"b", task(7, true)},
        {"c", later = task(5, false)}, {"d", task(26, false)}, {"e", task(34, false)}, {"f", task(0, false)}};
    m_map->saveUpgrades(schedule);
    EXPECT_EQ(m_map->getProduct(5), 0);
    EXPECT_EQ(m_map->getProduct(7), 2);
    EXPECT_EQ(m_map->getProduct(34), 4);
    EXPECT_EQ(m_map->getPlanMap(), (cTacticMap::PLAN_MAP{{5, later}, {26, schedule.at("d")}}));

    m_map->addProduct(26, 1);
    m_map->addProduct(26, 2);
    EXPECT_EQ(m_map->getProduct(26), 3);
    EXPECT_EQ(m_map->getPlanMap(), (cTacticMap::PLAN_MAP{{5, later}}));
    // The plans on sale go with the level.
    m_map->clear();
    EXPECT_TRUE(m_map->getPlanMap().empty());
}

} // namespace
