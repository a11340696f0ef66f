// Ordering a step of an upgradable building on a small level, the goods ledger checked after every
// frame, the men's work done at once by the instant crew: which goals an order posts over providers
// and stocks, its flying cost, its upgrade goals; an order the level cannot pay after all (goods
// taken behind the cached stock) takes and posts nothing and is signalled; goods delivered before
// the level was left count toward the next order; the crew's carrying out raises the level.
#include "engine/core/BufferReader.h"
#include "engine/core/BufferWriter.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/Idol.h"
#include "game/buildings/PlayerCatapult.h"
#include "game/buildings/UpgradableBuilding.h"
#include "game/buildings/Upgrade.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/effects/FlyingNumber.h"
#include "game/interface/effects/NewControlEffect.h"
#include "game/level/GoalsList.h"
#include "game/level/WayPoint.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/Goal.h"
#include "support/InstantCrew.h"
#include "support/TinyLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr Int MONEY = sResourceCargo::MONEY;
constexpr Int WOOD = sResourceCargo::WOOD;

class UpgradeOrderTest : public TestSupport::cTinyLevel {
protected:
    // start - s (the site, an unbuilt warehouse) - n (near store) - f (far store), on roads; the
    // stores' goods as given, the site's own as given, two men at the start point.
    void build(const sResourceCargo& _near, const sResourceCargo& _far, const sResourceCargo& _own = {}) {
        point("start", Vector2(900, 300));
        point("s", Vector2(700, 300));
        point("n", Vector2(500, 300));
        point("f", Vector2(200, 300));
        // A place for an idol or a catapult, off the site.
        point("p", Vector2(700, 450), 3);
        point("q", Vector2(900, 450), 3);
        arc("start", "s");
        arc("s", "p");
        arc("start", "q");
        arc("s", "n");
        arc("n", "f");
        startPoint("start");
        store("site", OT_WAREHOUSE, "s", _own, Vector2(0, 0), 0);
        store("near", OT_WAREHOUSE, "n", _near);
        store("far", OT_WAREHOUSE, "f", _far);
        enter();
        man("m1", "start");
        man("m2", "start");
        // Whatever plan the kind asks for is owned.
        for (Int plan = 1; plan <= 33; ++plan) m_map->setProduct(plan, 1);
        m_crew = std::make_unique<TestSupport::cInstantCrew>();
    }
    cUpgradableBuilding& site() { return *dynamic_cast<cUpgradableBuilding*>(building("site")); }
    // The site's (or the building's) records replaced: the first step's price and men, two more
    // levels after it.
    void steps(const std::string& _first) { steps(site(), _first); }
    void steps(cUpgradableBuilding& _building, const std::string& _first) {
        std::vector<cUpgrade*>& levels = _building.getLevels();
        for (cUpgrade* level : levels) delete level;
        levels.clear();
        for (const std::string& xml :
             {"<Upgrade Capacity='40' UpgradeTime='2' " + _first + "/>",
              std::string("<Upgrade Capacity='60' UpgradeTime='2' MenAmount='1' Money='1'/>"),
              std::string("<Upgrade Capacity='80'/>")}) {
            auto* step = new cUpgrade();
            step->loadXML(TestSupport::parseXml(xml).get());
            levels.push_back(step);
        }
        m_map->updateGlobalResources(true);
        rebaseLedger();
    }
    cControlPanel& panel() { return *m_map->getControlPanel(); }
    std::vector<cFlyingNumber*> flyingNumbers() {
        std::vector<cFlyingNumber*> out;
        for (const auto& [serial, child] : site().getChildren())
            if (auto* number = dynamic_cast<cFlyingNumber*>(child); number && !cScavenger::isDiscarded(number))
                out.push_back(number);
        return out;
    }

    std::unique_ptr<TestSupport::cInstantCrew> m_crew;
};

struct sOrderCase {
    const char* name;
    sResourceCargo near, far, own;
    const char* price;
    // The delivery goals expected, oldest first: where from, what and how much.
    struct sDelivery {
        const char* from;
        Int type;
        Int index;
    };
    std::vector<sDelivery> deliveries;
    Int stateAfter;
    sResourceCargo lockedNear, lockedFar;
};

class UpgradeOrderTableTest : public UpgradeOrderTest, public ::testing::WithParamInterface<sOrderCase> {};

TEST_P(UpgradeOrderTableTest, TheOrderLocksAtTheProvidersAndPostsOneDeliveryPerLoad) {
    const sOrderCase& c = GetParam();
    build(c.near, c.far, c.own);
    steps(c.price);
    ASSERT_TRUE(site().isUpgradeAllowed());
    site().buildingClicked();
    EXPECT_FALSE(site().isReady());
    const Long job = site().getStepTransaction();
    const std::vector<TestSupport::sPostedGoal> posted = m_crew->postedOf(job, GT_DELIVERY);
    ASSERT_EQ(posted.size(), c.deliveries.size());
    for (std::size_t k = 0; k < posted.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(posted[k].src, index(c.deliveries[k].from));
        EXPECT_EQ(posted[k].dst, index("s"));
        EXPECT_EQ(posted[k].cargoType, c.deliveries[k].type);
        EXPECT_EQ(posted[k].index, c.deliveries[k].index);
    }
    EXPECT_EQ(site().getUnitState(), c.stateAfter);
    EXPECT_EQ(building("near")->getLockedCargo(), c.lockedNear);
    EXPECT_EQ(building("far")->getLockedCargo(), c.lockedFar);
    EXPECT_TRUE(panel().getWrongActions().empty());
    ASSERT_TRUE(frame());

    // The crew brings the goods and works: the level rises, the step ends.
    EXPECT_GT(m_crew->carryOut(job), 0);
    EXPECT_EQ(site().getUpgradeLevel(), 1);
    EXPECT_EQ(site().getUnitState(), 0);
    EXPECT_TRUE(site().isReady());
    EXPECT_EQ(building("near")->getLockedCargo(), sResourceCargo());
    EXPECT_EQ(building("far")->getLockedCargo(), sResourceCargo());
    EXPECT_TRUE(frames(3));
}

INSTANTIATE_TEST_SUITE_P(Orders, UpgradeOrderTableTest,
    ::testing::Values(
        sOrderCase{"MoneyFromTwoProvidersTwoGoalsEachTheAmountLockedThere", sResourceCargo(20, 0, 0, 0, 0),
            sResourceCargo(20, 0, 0, 0, 0), {}, "MenAmount='1' Money='30'",
            {{"n", MONEY, 20}, {"f", MONEY, 10}}, 1, sResourceCargo(20, 0, 0, 0, 0),
            sResourceCargo(10, 0, 0, 0, 0)},
        sOrderCase{"ThreeWoodThreeGoalsOfOneNearestFirst", sResourceCargo(0, 0, 2, 0, 0),
            sResourceCargo(0, 0, 5, 0, 0), {}, "MenAmount='1' Wood='3'",
            {{"n", WOOD, 1}, {"n", WOOD, 1}, {"f", WOOD, 1}}, 1, sResourceCargo(0, 0, 2, 0, 0),
            sResourceCargo(0, 0, 1, 0, 0)},
        sOrderCase{"TheBuildingsOwnStockFirstNothingPostedStraightToWork", sResourceCargo(0, 0, 5, 0, 0),
            sResourceCargo(0, 0, 5, 0, 0), sResourceCargo(0, 0, 3, 0, 0), "MenAmount='1' Wood='3'", {}, 2, {},
            {}}),
    [](const ::testing::TestParamInfo<sOrderCase>& _info) { return std::string(_info.param.name); });

TEST_F(UpgradeOrderTest, ThePriceFliesOffTheBuildingFannedOutAndTheMenAreCalledUnderTheOrdersTransaction) {
    build(sResourceCargo(10, 0, 5, 0, 0), {});
    steps("MenAmount='2' Money='10' Wood='5'");
    site().buildingClicked();
    const Long job = site().getStepTransaction();
    ASSERT_NE(job, -1);

    const std::vector<cFlyingNumber*> numbers = flyingNumbers();
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers[0]->getNumberText()->getText(), u"-10");
    EXPECT_EQ(numbers[1]->getNumberText()->getText(), u"-5");
    // The document's offset is the same for both: only the fan differs, +1 then -50.
    const Float x = site().getPosition().x;
    EXPECT_FLOAT_EQ((numbers[0]->getPosition().x - x) - (numbers[1]->getPosition().x - x), 51.0f);

    const std::vector<TestSupport::sPostedGoal> men = m_crew->postedOf(job, GT_UPGRADE);
    ASSERT_EQ(men.size(), 2u);
    for (const TestSupport::sPostedGoal& goal : men) {
        EXPECT_EQ(goal.dst, index("s"));
        EXPECT_EQ(goal.src, -1);
        EXPECT_EQ(goal.index, 0);
        EXPECT_EQ(goal.cargoType, -1);
        EXPECT_EQ(goal.owner, nullptr);
    }
    EXPECT_TRUE(site().getUpgradeTick()->getVisible());
    EXPECT_TRUE(frame());
    // One money load, five wood loads, two men.
    EXPECT_EQ(m_crew->carryOut(job), 8);
    EXPECT_EQ(site().getUpgradeLevel(), 1);
    EXPECT_FALSE(site().getUpgradeTick()->getVisible());
    EXPECT_TRUE(frames(2));
}

TEST_F(UpgradeOrderTest, GoodsTakenBehindTheCachedStockRefuseTheOrderWithoutTakingOrPostingAnything) {
    build(sResourceCargo(0, 0, 2, 0, 0), sResourceCargo(0, 0, 2, 0, 0));
    steps("MenAmount='1' Wood='3'");
    ASSERT_TRUE(site().isUpgradeAllowed());
    // A theft the cached stock has not seen yet.
    building("far")->removeResourceItems(WOOD, 2);
    m_map->bookTakenGoods(WOOD, 2);
    ASSERT_TRUE(site().isUpgradeAllowed());
    const std::size_t listed = m_map->getGoalsList()->getGoals().size();

    EXPECT_NO_THROW(site().buildingClicked());
    EXPECT_TRUE(m_crew->posted().empty());
    EXPECT_EQ(m_map->getGoalsList()->getGoals().size(), listed);
    EXPECT_EQ(building("near")->getLockedCargo(), sResourceCargo());
    EXPECT_EQ(building("near")->getCargo()[WOOD], 2);
    EXPECT_EQ(site().getUnitState(), 0);
    EXPECT_TRUE(site().isReady());
    EXPECT_EQ(site().getDelivered().getCargo(), sResourceCargo());
    EXPECT_TRUE(flyingNumbers().empty());
    ASSERT_EQ(panel().getWrongActions().size(), 1u);
    EXPECT_EQ(panel().getWrongActions()[0].price, sResourceCargo(0, 0, 3, 0, 0));
    EXPECT_EQ(panel().getWrongActions()[0].men, 1);
    EXPECT_TRUE(frames(2));
}

TEST_F(UpgradeOrderTest, GoodsDeliveredBeforeTheLevelWasLeftCountOnceTowardTheNextOrder) {
    build(sResourceCargo(0, 0, 5, 0, 0), {});
    steps("MenAmount='1' Wood='3'");
    // Two of the step's three wood were delivered and saved with the level; the restored unit has
    // them again and is idle.
    site().updateUpgradeCargoCapacity();
    site().addUpgradeResources(WOOD, 2);
    building("near")->removeResourceItems(WOOD, 2);
    std::vector<unsigned char> saved;
    cBufferWriter writer(&saved);
    site().cUpgradableUnit::saveBinState(writer);
    site().getDelivered().clearCargo();
    site().getDelivered().setCapacity(0);
    cBufferReader reader(&saved);
    site().cUpgradableUnit::loadBinState(reader);
    m_map->updateGlobalResources(true);
    // Clearing above booked the two as dropped; the load brought them back.
    rebaseLedger();
    ASSERT_EQ(site().getDelivered().getCargo()[WOOD], 2);

    site().buildingClicked();
    const Long job = site().getStepTransaction();
    const std::vector<TestSupport::sPostedGoal> posted = m_crew->postedOf(job, GT_DELIVERY);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].index, 1);
    EXPECT_EQ(building("near")->getLockedCargo(), sResourceCargo(0, 0, 1, 0, 0));
    EXPECT_EQ(building("near")->getCargo()[WOOD], 2);
    EXPECT_EQ(site().getDelivered().getCargo()[WOOD], 2);
    EXPECT_EQ(site().getUnitState(), 1);
    EXPECT_TRUE(frame());

    m_crew->carryOut(job);
    EXPECT_EQ(site().getUpgradeLevel(), 1);
    EXPECT_EQ(building("near")->getCargo()[WOOD], 2);
    EXPECT_TRUE(frames(2));
}

TEST_F(UpgradeOrderTest, AProposedIdolOrdersItsStepAsABuildingDoesAndACatapultTheLevelCannotPayIsRefused) {
    build(sResourceCargo(0, 0, 5, 0, 0), {});
    cWayPoint& place = *wayPoint("p");
    place.setIdolAllowed(true);
    place.setCatapultAllowed(true);
    place.proposeIdol();
    auto* idol = dynamic_cast<cIdol*>(place.getIdol());
    ASSERT_NE(idol, nullptr);
    steps(*idol, "MenAmount='1' Wood='3'");
    place.startIdolBuilding();
    const Long job = idol->getStepTransaction();
    ASSERT_NE(job, -1);
    EXPECT_EQ(m_crew->postedOf(job, GT_DELIVERY).size(), 3u);
    ASSERT_EQ(m_crew->postedOf(job, GT_UPGRADE).size(), 1u);
    EXPECT_EQ(m_crew->postedOf(job, GT_UPGRADE)[0].dst, index("p"));
    EXPECT_EQ(idol->getUnitState(), 1);
    EXPECT_TRUE(frame());
    EXPECT_EQ(m_crew->carryOut(job), 4);
    EXPECT_EQ(idol->getUpgradeLevel(), 1);
    EXPECT_TRUE(frame());

    // A catapult proposed at another place: the two wood left cannot pay its five.
    m_crew->forget();
    cWayPoint& second = *wayPoint("q");
    second.setCatapultAllowed(true);
    second.proposeCatapult();
    auto* catapult = dynamic_cast<cPlayerCatapult*>(second.getCatapult());
    ASSERT_NE(catapult, nullptr);
    steps(*catapult, "MenAmount='1' Wood='5'");
    EXPECT_NO_THROW(second.startCatapultBuilding());
    EXPECT_TRUE(m_crew->posted().empty());
    EXPECT_EQ(catapult->getUnitState(), 0);
    EXPECT_EQ(building("near")->getLockedCargo(), sResourceCargo());
    ASSERT_FALSE(panel().getWrongActions().empty());
    EXPECT_EQ(panel().getWrongActions().back().price, sResourceCargo(0, 0, 5, 0, 0));
    EXPECT_TRUE(frames(2));
}

TEST_F(UpgradeOrderTest, ASiteThatBecomesAvailableSparklesOnceAndNotAgainWhileItStaysSo) {
    build(sResourceCargo(0, 0, 2, 0, 0), {});
    steps("MenAmount='1' Wood='3'");
    const auto sparkles = [&] {
        Int count = 0;
        for (const auto& [serial, child] : site().getChildren())
            if (dynamic_cast<cNewControlEffect*>(child) && !cScavenger::isDiscarded(child)) ++count;
        return count;
    };
    site().updateView(false);
    EXPECT_FALSE(site().isUpgradeAvailable());
    EXPECT_EQ(sparkles(), 0);
    building("far")->addResourceItems(WOOD, 1);
    m_map->bookGainedGoods(WOOD, 1);
    m_map->updateGlobalResources(true);
    site().updateView(false);
    EXPECT_TRUE(site().isUpgradeAvailable());
    EXPECT_EQ(sparkles(), 1);
    site().updateView(false);
    EXPECT_EQ(sparkles(), 1);
    EXPECT_TRUE(frame());
}

} // namespace
