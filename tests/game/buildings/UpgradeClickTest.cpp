// The plans and clicks of an upgradable building on a small level: the warehouse's plan per level;
// clicks on an unbuilt warehouse whose first plan is missing (the shop's tip from the third on),
// whose goods or men are missing (tip 7 and the control panel's signal); the upgrade button shown
// between the first level and the last while the next plan is owned; its click orders the step.
#include "engine/core/FileManager.h"
#include "game/buildings/MarketTask.h"
#include "game/buildings/UpgradableBuilding.h"
#include "game/buildings/Upgrade.h"
#include "game/interface/BuyButton.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/Tips.h"
#include "game/interface/TutuorialUpgradeButton.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/Goal.h"
#include "game/services/GameStrings.h"
#include "game/services/TutorialManager.h"
#include "support/InstantCrew.h"
#include "support/TinyLevel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr Int WOOD = sResourceCargo::WOOD;
constexpr Int WAREHOUSE_FIRST_PLAN = 21;

// The plain fixture for click tests: build() lays out and enters the level, and steps() then swaps
// the site's upgrade records, so steps() needs build() first. The helpers look their objects up on
// each call.
class UpgradeClickTest : public TestSupport::cTinyLevel {
protected:
    // start - s (the warehouse, at the level given) - n (a store) on roads; two shops off n, the men
    // given at the start point.
    void build(Int _level, const sResourceCargo& _stock, Int _men = 2) {
        point("start", Vector2(900, 300));
        point("s", Vector2(700, 300));
        point("n", Vector2(500, 300));
        point("k1", Vector2(500, 450));
        point("k2", Vector2(300, 450));
        arc("start", "s");
        arc("s", "n");
        arc("n", "k1");
        arc("k1", "k2");
        startPoint("start");
        // The site gets no stock of its own, so the wood for a step has to come from the store on
        // n. With level 0 the site is unbuilt, with level 1 it already stands.
        store("site", OT_WAREHOUSE, "s", {}, Vector2(0, 0), _level);
        store("near", OT_WAREHOUSE, "n", _stock);
        store("shop1", OT_SHOP, "k1");
        store("shop2", OT_SHOP, "k2");
        enter();
        for (Int k = 0; k < _men; ++k) man("m" + std::to_string(k), "start");
        m_tutorial = startTutorial();
        m_crew = std::make_unique<TestSupport::cInstantCrew>();
    }
    // The cast is dereferenced unchecked, so this works once build() has entered the level.
    cUpgradableBuilding& site() { return *dynamic_cast<cUpgradableBuilding*>(building("site")); }
    // The site's records replaced by three: the first step's keys given, then two more.
    void steps(const std::string& _first) {
        // A reference to the site's own list of raw pointers. The old records are deleted by hand
        // and the list cleared at once, so that no dangling pointer stays in it.
        std::vector<cUpgrade*>& levels = site().getLevels();
        for (cUpgrade* level : levels) delete level;
        levels.clear();
        // Record i holds the price of the step from level i to i + 1: the first is paid at level
        // 0, the second (1 man, 1 wood) at level 1. With three records the last level is 2, so the
        // third needs no price.
        for (const std::string& xml : {"<Upgrade Capacity='40' UpgradeTime='2' " + _first + "/>",
                 std::string("<Upgrade Capacity='60' UpgradeTime='2' MenAmount='1' Wood='1'/>"),
                 std::string("<Upgrade Capacity='80'/>")}) {
            auto* step = new cUpgrade();
            step->loadXML(TestSupport::parseXml(xml).get());
            levels.push_back(step);
        }
        // Both calls come after the swap, so what they take from the level is taken with the new
        // records in place.
        m_map->updateGlobalResources(true);
        rebaseLedger();
    }
    cControlPanel& panel() { return *m_map->getControlPanel(); }
    // The requests for that tip, oldest first.
    std::vector<cTutorialManager::sShowRequest> requests(Int _tip) const {
        // The matches are copied out, so a list fetched before a click does not grow with it;
        // fetch again after each click.
        std::vector<cTutorialManager::sShowRequest> out;
        for (const auto& request : m_tutorial->getShowRequests())
            if (request.tip == _tip) out.push_back(request);
        return out;
    }

    // Null until build() has run. This class does not delete it.
    cTutorialManager* m_tutorial = nullptr;
    std::unique_ptr<TestSupport::cInstantCrew> m_crew;
};

TEST_F(UpgradeClickTest, TheWarehouseNeedsPlans21To25ForItsFiveLevels) {
    build(1, {});
    for (Int level = 1; level <= 5; ++level) EXPECT_EQ(site().getUpgradePlanId(level), 20 + level) << level;
    // Levels 0 and 6 lie outside the five plans and give -1, not 20 or 26.
    EXPECT_EQ(site().getUpgradePlanId(0), -1);
    EXPECT_EQ(site().getUpgradePlanId(6), -1);
    EXPECT_EQ(site().getUpgradeTipId(), 60);
    EXPECT_NE(dynamic_cast<cTutuorialUpgradeButton*>(site().getUpgradeButton()), nullptr);
}

TEST_F(UpgradeClickTest, AMissingFirstPlanIsSignalledAndFromTheThirdClickTheFirstShopGetsTip23) {
    // The store's 5 wood and the 2 men more than cover the first step's 3 wood and 1 man, so the
    // missing plan is all that stands in the way.
    build(0, sResourceCargo(0, 0, 5, 0, 0));
    steps("MenAmount='1' Wood='3'");
    m_map->setProduct(WAREHOUSE_FIRST_PLAN, 0);
    ASSERT_FALSE(site().upgradePlanWasBought());
    for (Int click = 1; click <= 4; ++click) {
        SCOPED_TRACE(click);
        cUpgradableBuilding::onBuildClick(&site());
        EXPECT_EQ(site().getWrongClicks(), click);
        const std::vector<cTutorialManager::sShowRequest> asked = requests(cUpgradableBuilding::TIP_MISSING_PLAN);
        // Clicks 1 and 2 ask for nothing, click 3 makes one request and click 4 a second one: each
        // click from the third on adds its own.
        ASSERT_EQ(asked.size(), static_cast<std::size_t>(click >= 3 ? click - 2 : 0));
        if (!asked.empty()) {
            // The set's first shop, whichever was entered first.
            cBuilding* first = nullptr;
            for (const auto& [serial, building] : m_map->getBuildingSet())
                if (building->getType() == cUpgradableBuilding::SHOP_TYPE) {
                    first = building;
                    break;
                }
            EXPECT_EQ(asked.back().control.get(), first);
            EXPECT_EQ(asked.back().kind, 1);
            EXPECT_TRUE(asked.back().inLevel);
        }
    }
    // A missing plan orders no work and leaves the site idle. It also stays apart from the missing
    // goods case, so neither tip 7 nor the panel's signal appears.
    EXPECT_TRUE(m_crew->posted().empty());
    EXPECT_EQ(site().getUnitState(), 0);
    EXPECT_TRUE(panel().getWrongActions().empty());
    EXPECT_TRUE(requests(cUpgradableBuilding::TIP_MISSING_GOODS).empty());
    EXPECT_TRUE(frame());
}

// One row: what the store on n holds and how many men wait at the start point. The name becomes
// part of the test's name, so it must be unique and made of letters, digits or underscores.
struct sLackCase {
    const char* name;
    sResourceCargo stock;
    Int men;
};

class UpgradeLackTest : public UpgradeClickTest, public ::testing::WithParamInterface<sLackCase> {};

TEST_P(UpgradeLackTest, MissingGoodsOrMenOfferTip7AndSignalThePriceAndMen) {
    build(0, GetParam().stock, GetParam().men);
    steps("MenAmount='2' Wood='3'");
    // With the plan owned, the click gets as far as the goods and men.
    m_map->setProduct(WAREHOUSE_FIRST_PLAN, 1);
    ASSERT_FALSE(site().isUpgradeAllowed());
    cUpgradableBuilding::onBuildClick(&site());
    const std::vector<cTutorialManager::sShowRequest> asked = requests(cUpgradableBuilding::TIP_MISSING_GOODS);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].control.get(), &site());
    ASSERT_EQ(panel().getWrongActions().size(), 1u);
    // The signal carries the step's whole price and crew, not the shortfall: with 2 of 3 wood in
    // store it still says 3.
    EXPECT_EQ(panel().getWrongActions()[0].price, sResourceCargo(0, 0, 3, 0, 0));
    EXPECT_EQ(panel().getWrongActions()[0].men, 2);
    // This click does not count towards the wrong clicks that lead to tip 23.
    EXPECT_EQ(site().getWrongClicks(), 0);
    EXPECT_TRUE(requests(cUpgradableBuilding::TIP_MISSING_PLAN).empty());
    EXPECT_TRUE(m_crew->posted().empty());
    // A refused click must not keep wood locked in the store, or other work could not use it.
    EXPECT_EQ(building("near")->getLockedCargo(), sResourceCargo());
    EXPECT_TRUE(site().isReady());
    EXPECT_TRUE(frame());
}

// Each row lacks one thing against the step's 3 wood and 2 men: the first is one wood short with
// enough men, the second one man short with enough wood.
INSTANTIATE_TEST_SUITE_P(Lacks, UpgradeLackTest,
    ::testing::Values(sLackCase{"Goods", sResourceCargo(0, 0, 2, 0, 0), 2},
        sLackCase{"Men", sResourceCargo(0, 0, 5, 0, 0), 1}),
    [](const ::testing::TestParamInfo<sLackCase>& _info) { return std::string(_info.param.name); });

TEST_F(UpgradeClickTest, TheUpgradeButtonShowsFromTheFirstLevelWithItsPlanOwnedAndHidesAtTheLast) {
    build(1, sResourceCargo(0, 0, 5, 0, 0));
    steps("MenAmount='1' Wood='3'");
    // The site stands at level 1, so the plan that counts is that of level 2, id 22.
    m_map->setProduct(WAREHOUSE_FIRST_PLAN + 1, 0);
    site().updateView(false);
    EXPECT_FALSE(site().getUpgradeButton()->getVisible());

    m_map->setProduct(WAREHOUSE_FIRST_PLAN + 1, 1);
    site().updateView(false);
    cTips<cBuyButton>* button = site().getUpgradeButton();
    // The step from level 1 costs the second record's 1 wood and 1 man, which are there. The 3
    // wood given to steps() belong to the step already behind the site.
    EXPECT_TRUE(button->getVisible());
    EXPECT_TRUE(button->getBuyable());
    EXPECT_TRUE(site().isUpgradeAvailable());
    EXPECT_TRUE(frame());

    // Its click orders the step; the crew carries it out: at the last level it hides.
    cUpgradableBuilding::onUpgradeClick(button);
    EXPECT_FALSE(site().isReady());
    // Read after the click, since the goals posted for the step are looked up by this number.
    const Long job = site().getStepTransaction();
    ASSERT_FALSE(m_crew->postedOf(job, GT_DELIVERY).empty());
    // While the step runs the button cannot be bought again, though the site has not changed level
    // yet.
    EXPECT_FALSE(button->getBuyable());
    EXPECT_TRUE(m_tutorial->isDone(60));
    m_crew->carryOut(job);
    EXPECT_EQ(site().getUpgradeLevel(), 2);
    EXPECT_FALSE(button->getVisible());
    EXPECT_FALSE(site().isUpgradeAvailable());
    EXPECT_TRUE(frames(2));
}

// A kind whose levels need the plans 40 + level and that fills no button records of its own.
class cPlanSite : public cUpgradableBuilding {
public:
    using cUpgradableBuilding::cUpgradableBuilding;
    Int getType() override { return 99; }
    // No range check here: level 1 gives 41 and level 2 gives 42, the ids used in the two tests
    // below.
    Int getUpgradePlanId(Int _level) override { return 40 + _level; }
};

TEST_F(UpgradeClickTest, TheButtonOfAPlanAMarketSellsShowsTheMarketsPrice) {
    build(1, sResourceCargo(0, 0, 5, 0, 0));
    cFileManager::instance()->replaceFile(
        "GameStrings.xml", "<GameStrings><Strings><s id='buy_plan' value='Buy the plan'/></Strings></GameStrings>");
    cFileManager::instance()->replaceFile("YesNoStrings.xml", "<YesNoStrings><Strings/></YesNoStrings>");
    // Made after both files are replaced, and kept alive to the end of the test because the
    // tooltip text is looked up without this object being passed on.
    const auto strings = std::make_unique<cGameStrings>();
    auto* site = new cPlanSite(m_map);
    site->loadXML(TestSupport::parseXml("<Site/>").get());
    site->loadXmlState(TestSupport::parseXml("<Building Position='700,150' Level='1'/>").get());
    // The site at level 1 sits between the first and last of three records. Its step costs 1 man
    // and 1 wood, which differs from the market's price below, so the two cannot be mixed up.
    for (const char* xml : {"<Upgrade/>", "<Upgrade MenAmount='1' Wood='1'/>", "<Upgrade/>"}) {
        auto* step = new cUpgrade();
        step->loadXML(TestSupport::parseXml(xml).get());
        site->getLevels().push_back(step);
    }
    m_map->setProduct(42, 1);
    cMarketTask task;
    task.setProductId(42);
    task.setNeededResources(sResourceCargo(7, 0, 0, 2, 0));
    // The plan map now points to a local object, so this entry must not be used once the test body
    // ends.
    m_map->getPlanMap()[42] = &task;
    site->updateView(false);
    ASSERT_TRUE(site->getUpgradeButton()->getVisible());
    sInfoTipData cargo, price;
    site->getUpgradeButton()->updateInfoTipCargo(cargo);
    site->getUpgradeButton()->updateInfoTipPrice(price);
    EXPECT_EQ(cargo.text, u"Buy the plan");
    // The amounts are the market task's 7 and 2, not the record's 1 wood, and the men stay 0
    // although the record asks for one.
    EXPECT_EQ(price.amounts, (std::array<Int, 5>{7, 0, 0, 2, 0}));
    EXPECT_EQ(price.men, 0);
    EXPECT_TRUE(price.useLevelStock);
    EXPECT_GT(task.getSrcCargoReads(), 0);
    m_map->removeUpgrade(42);
}

TEST_F(UpgradeClickTest, AnUnbuiltSitesTooltipShowsItsPriceOnceThePlanIsOwnedElseThePlanAMarketSells) {
    build(1, sResourceCargo(0, 0, 5, 0, 0));
    cFileManager::instance()->replaceFile(
        "GameStrings.xml", "<GameStrings><Strings><s id='buy_plan' value='Buy the plan'/></Strings></GameStrings>");
    cFileManager::instance()->replaceFile("YesNoStrings.xml", "<YesNoStrings><Strings/></YesNoStrings>");
    const auto strings = std::make_unique<cGameStrings>();
    auto* site = new cPlanSite(m_map);
    site->loadXML(TestSupport::parseXml("<Site tooltip_plan_price_offset='12'/>").get());
    // No level is given, so the site starts at level 0, and the plan it needs next is 41.
    site->loadXmlState(TestSupport::parseXml("<Building Position='700,150'/>").get());
    for (const char* xml : {"<Upgrade MenAmount='2' Wood='3'/>", "<Upgrade/>"}) {
        auto* step = new cUpgrade();
        step->loadXML(TestSupport::parseXml(xml).get());
        site->getLevels().push_back(step);
    }
    site->setConnections(true, false);
    cMarketTask task;
    task.setProductId(41);
    m_map->getPlanMap()[41] = &task;

    m_map->setProduct(41, 1);
    sInfoTipData cargo, price;
    site->updateInfoTipCargo(cargo);
    site->updateInfoTipPrice(price);
    EXPECT_TRUE(cargo.text.empty());
    EXPECT_EQ(price.amounts, (std::array<Int, 5>{0, 0, 3, 0, 0}));
    EXPECT_EQ(price.men, 2);
    EXPECT_TRUE(price.useLevelStock);
    // The offset from the site's XML comes back as the x of the price's base.
    EXPECT_FLOAT_EQ(price.base.x, 12.0f);
    EXPECT_FALSE(price.showExt);
    EXPECT_TRUE(price.text.empty());

    m_map->setProduct(41, 0);
    // Both structs are filled a second time, so they are cleared first; otherwise the 3 wood and 2
    // men of the owned case could linger and blur the checks.
    cargo.clear();
    price.clear();
    site->updateInfoTipCargo(cargo);
    site->updateInfoTipPrice(price);
    EXPECT_EQ(cargo.text, u"Buy the plan");
    EXPECT_EQ(price.extValues, std::vector<Int>{1});
    EXPECT_TRUE(price.showExt);
    // Without the plan the step's own price is withheld: the amounts stay zero and the extra value
    // is shown in their place.
    EXPECT_EQ(price.amounts, (std::array<Int, 5>{}));

    // While a step runs the price is cleared.
    site->setUnitState(1);
    price.clear();
    site->updateInfoTipPrice(price);
    EXPECT_EQ(price, sInfoTipData());
    site->setUnitState(0);
    m_map->removeUpgrade(41);
}


} // namespace
