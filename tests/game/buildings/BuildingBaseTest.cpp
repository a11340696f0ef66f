// The building base on a small level: the prototype's keys (the entrance in degrees, the spacing of
// its waiting men, the attack icon's offset), the looks of its base and shadow pictures, the road
// target and its tooltip records, a road reaching it, and its destruction.
#include "game/buildings/Building.h"

#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "game/level/Observable.h"
#include "game/level/TutuorialPicture.h"
#include "game/level/WayPoint.h"
#include "game/roads/RoadPlan.h"
#include "game/services/GameStrings.h"
#include "support/TinyLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

using namespace Engine;

namespace {

// The base alone, of the shop's kind.
class cPlainBuilding : public cBuilding {
public:
    using cBuilding::cBuilding;
    Int getType() override { return OT_SHOP; }
};

class cCountingListener : public iListener {
public:
    Int getEventType() override { return 0; }
    void onNotify() override { ++m_notified; }
    Int m_notified = 0;
};

// The start point on "s"; a road from it to "a", where the connected warehouse "near" stands on
// "c"; open land from "a" to "w", where the unconnected warehouse "far" stands.
class BuildingBaseTest : public TestSupport::cTinyLevel {
protected:
    void SetUp() override {
        for (const char* name : {"GameStrings.xml", "YesNoStrings.xml"})
            std::filesystem::copy(std::filesystem::path(QUORVIN_DATA_DIR) / name, root() / name);
        cTinyLevel::SetUp();
        m_strings = std::make_unique<cGameStrings>();
        point("s", Vector2(200, 300));
        point("a", Vector2(400, 300));
        point("c", Vector2(400, 450));
        point("w", Vector2(700, 300));
        arc("s", "a");
        arc("a", "c");
        arc("a", "w", ARC_OPEN_LAND);
        startPoint("s", sResourceCargo(500, 0, 50, 50, 0));
        store("near", OT_WAREHOUSE, "c");
        store("far", OT_WAREHOUSE, "w");
        enter();
        ASSERT_TRUE(frame());
    }
    void TearDown() override {
        cTinyLevel::TearDown();
        m_strings.reset();
    }
    // The building as a plain level object of the given prototype, read by the base alone.
    cBuilding* prototyped(const std::string& _prototype) {
        cBuilding* near = building("near");
        near->cBuilding::loadXML(TestSupport::parseXml(_prototype).get());
        return near;
    }
    static sInfoTipData cargoRecord(cBuilding& _building) {
        sInfoTipData record;
        _building.cBuilding::updateInfoTipCargo(record);
        return record;
    }
    static sInfoTipData priceRecord(cBuilding& _building) {
        sInfoTipData record;
        _building.cBuilding::updateInfoTipPrice(record);
        return record;
    }

    std::unique_ptr<cGameStrings> m_strings;
};

TEST_F(BuildingBaseTest, ThePrototypeGivesTheEntranceInDegreesTheSpacingAndTheAttackIconsOffset) {
    struct sCase {
        const char* keys;
        Float angle;
        Float spacing;
        Vector2 icon;
    };
    // Without a key the entrance and the spacing keep what they had; the icon's offset is where the
    // shared prototype puts the icon.
    const Vector2 iconAt(-1e6f, -1e6f);
    const sCase cases[] = {
        {R"(entrance_angle="90" arrangement_delta="0.5" attack_icon_offset="4,-30")", 1.5707963f, 0.5f, {4, -30}},
        {R"(entrance_angle="-45")", -0.7853981f, 0.5f, iconAt},
        {R"(entrance_angle="0" arrangement_delta="0.25" attack_icon_offset="0;0")", 0, 0.25f, {0, 0}},
    };
    cBuilding* near = building("near");
    for (const sCase& c : cases) {
        prototyped(std::string("<B size='56,48' ") + c.keys + "/>");
        EXPECT_NEAR(near->getEntranceAngle(), c.angle, 1e-6f) << c.keys;
        EXPECT_FLOAT_EQ(near->getSpacing(), c.spacing) << c.keys;
        EXPECT_EQ(near->getAttackIconOffset(), c.icon == iconAt ? near->getAttackIcon()->getPosition() : c.icon)
            << c.keys;
        // The level's refresh shows it again.
        EXPECT_FALSE(near->isEnabled()) << c.keys;
        EXPECT_FALSE(near->getBasePicture()->getVisible()) << c.keys;
    }
    near->setBuildingState(3);
    EXPECT_EQ(near->getBuildingState(), 3);

    // A building whose prototype gives none faces 0 and keeps the spacing of 12.
    auto* plain = new cPlainBuilding(tacticMap());
    plain->cBuilding::loadXML(TestSupport::parseXml("<B size='10,10'/>").get());
    EXPECT_EQ(plain->getEntranceAngle(), 0.0f);
    EXPECT_EQ(plain->getSpacing(), 12.0f);
    EXPECT_EQ(plain->getBuildingState(), 0);
    discardAtOnce(plain, ENGINE_WHERE);
}

TEST_F(BuildingBaseTest, TheCommonBaseGoesToTheBasePictureAndTheStatesOwnBaseToTheShadow) {
    const std::string grey = "Textures/Level/Objects/warehouse_disabled.png";
    const std::string plain = "Textures/Level/Objects/warehouse.png";
    struct sCase {
        const char* states;
        Bool base;
        Bool shadow;
    };
    const sCase cases[] = {
        {"<State id='common_base' Picture='GREY'/>", true, false},
        {"<State id='init_state_base' Picture='GREY'/>", false, true},
        {"<State id='common_base' Picture='GREY'/><State id='init_state_base' Picture='GREY'/>", true, true},
        {"<State id='other_base' Picture='GREY'/>", false, false},
    };
    for (const sCase& c : cases) {
        std::string states = c.states;
        for (std::size_t at; (at = states.find("GREY")) != std::string::npos;) states.replace(at, 4, grey);
        cBuilding* near = prototyped("<B size='56,48' Picture='" + plain + "'><Base Picture='" + plain +
            "'/><Shadow Picture='" + plain + "'/><States>" + states + "</States></B>");
        const iResource* plainPicture = near->getBasePicture()->getPicture();
        ASSERT_NE(plainPicture, nullptr);
        near->setBackgroundVisualState("init_state");
        EXPECT_EQ(near->getBasePicture()->getPicture() != plainPicture, c.base) << c.states;
        EXPECT_EQ(near->getShadowPicture()->getPicture() != plainPicture, c.shadow) << c.states;
        // The building's own look is not touched.
        EXPECT_EQ(near->getPicture(), plainPicture) << c.states;
    }
}

TEST_F(BuildingBaseTest, HoveringAnUnconnectedBuildingPutsThePlansPriceAndRoadIntoItsTooltip) {
    cBuilding* far = building("far");
    cBuilding* near = building("near");
    ASSERT_FALSE(far->isPlayerConnected());
    ASSERT_TRUE(near->isPlayerConnected());
    const sInfoTipData empty;

    // Nothing proposed: both records say nothing.
    EXPECT_EQ(cargoRecord(*far), empty);
    EXPECT_EQ(priceRecord(*far), empty);

    far->hovered();
    cRoadPlan* plan = wayPoint("w")->getRoadPlan();
    ASSERT_NE(plan, nullptr);
    // The tooltip shows the price, not the way point's own label.
    EXPECT_FALSE(wayPoint("w")->isPriceShown());
    const sResourceCargo price = plan->getPrice();
    ASSERT_GT(price.getSum(true), 0);
    sInfoTipData expected;
    for (Int type = 0; type < sResourceCargo::COUNT; ++type) expected.amounts[type] = price[type];
    expected.useLevelStock = true;
    expected.text = m_strings->getString("road");
    EXPECT_EQ(expected.text, u"Road");
    EXPECT_EQ(priceRecord(*far), expected);
    // The base shows no cargo, whatever it holds.
    far->getCargo()[sResourceCargo::WOOD] = 3;
    EXPECT_EQ(cargoRecord(*far), empty);
    far->getCargo()[sResourceCargo::WOOD] = 0;
    // A record handed over full comes back with only the price's fields.
    sInfoTipData full;
    full.amounts = {9, 9, 9, 9, 9};
    full.men = 4;
    full.text = u"x";
    far->cBuilding::updateInfoTipPrice(full);
    EXPECT_EQ(full.amounts, expected.amounts);
    EXPECT_EQ(full.men, 0);
    EXPECT_EQ(full.text, u"Road");

    far->unhovered();
    EXPECT_EQ(wayPoint("w")->getRoadPlan(), nullptr);
    EXPECT_EQ(priceRecord(*far), empty);
    far->cBuilding::updateInfoTipPrice(full);
    EXPECT_EQ(full.amounts, empty.amounts);
    EXPECT_TRUE(full.text.empty());

    // A connected building proposes nothing on a hover.
    near->hovered();
    EXPECT_EQ(wayPoint("c")->getRoadPlan(), nullptr);
    EXPECT_EQ(priceRecord(*near), empty);
    near->unhovered();
    ASSERT_TRUE(frame());
}

TEST_F(BuildingBaseTest, ARoadReachingTheBuildingJoinsEveryPointItStandsOn) {
    cBuilding* far = building("far");
    far->getUnderPoints().push_back(index("a"));
    tacticMap()->getPoints()[static_cast<std::size_t>(index("w"))].setPlayerConnected(false);
    far->connect();
    for (Int point : {index("w"), index("a")})
        EXPECT_TRUE(tacticMap()->getPoints()[static_cast<std::size_t>(point)].getPlayerConnected()) << point;
    far->updateConnections();
    EXPECT_TRUE(far->isPlayerConnected());
    far->getUnderPoints().pop_back();
}

TEST_F(BuildingBaseTest, ADestroyedBuildingTellsItsListenersLeavesTheLevelAndFreesItsPoints) {
    cBuilding* far = building("far");
    const Int w = index("w");
    cCountingListener listener;
    far->addListener(&listener);
    const cViewHandle<cBuilding> handle(far);
    ASSERT_FALSE(wayPoint("w")->getVisible());
    ASSERT_EQ(tacticMap()->getPoints()[static_cast<std::size_t>(w)].building, far);
    const auto created = [&] {
        const std::vector<cView*> views = tacticMap()->getCreated();
        return std::count(views.begin(), views.end(), static_cast<cView*>(far));
    };
    ASSERT_EQ(created(), 1);
    // What it held leaves with it, booked as dropped.
    far->getCargo()[sResourceCargo::STONE] = 4;
    rebaseLedger();

    far->destroyMe();
    EXPECT_EQ(listener.m_notified, 1);
    EXPECT_FALSE(far->getVisible());
    EXPECT_FALSE(far->isEnabled());
    EXPECT_EQ(created(), 0);
    for (const auto& [serial, building] : tacticMap()->getBuildingSet()) EXPECT_NE(building, far);
    EXPECT_EQ(tacticMap()->getPoints()[static_cast<std::size_t>(w)].building, nullptr);
    EXPECT_TRUE(wayPoint("w")->getVisible());
    EXPECT_EQ(tacticMap()->getDroppedGoods()[sResourceCargo::STONE], 4);
    // A second blow in the same frame changes nothing.
    far->destroyMe();
    EXPECT_EQ(listener.m_notified, 1);

    ASSERT_TRUE(frame());
    EXPECT_FALSE(handle.isValid());
    // The level goes on without it: its point hovered and the level refreshed.
    wayPoint("w")->hovered();
    wayPoint("w")->unhovered();
    tacticMap()->updateView(false);
    EXPECT_TRUE(frames(5));
}

} // namespace
