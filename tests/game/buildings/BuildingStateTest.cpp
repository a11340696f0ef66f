// The buildings' entries of the level file on the sample prototypes: the upgradable building's level
// and lowest level and the look they name, the start point's keys, its initial states and the
// level's largest number of men, the caravan and bridge recordings, the exit bridge's mark, and the
// base and shadow pictures through hiding and showing.
#include "game/buildings/Bridge.h"

#include "engine/ui/Picture.h"
#include "game/buildings/StartPoint.h"
#include "game/buildings/Warehouse.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/TacticMap.h"
#include "game/level/graph/ObjectType.h"
#include "support/LevelFixture.h"

#include <cmath>

using namespace Engine;

namespace {

class BuildingStateTest : public TestSupport::cLevelFixture {
protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        startLevel();
    }
    template <class T>
    T* make(Int _type, const std::string& _entry) {
        auto* object = dynamic_cast<T*>(cLevelObject::create(_type, m_map));
        EXPECT_NE(object, nullptr);
        if (object) object->loadXmlState(TestSupport::parseXml(_entry).get());
        return object;
    }
};

TEST_F(BuildingStateTest, TheUpgradableBuildingReadsItsLevelAndLowestLevelAndNamesItsLook) {
    struct sCase {
        const char* entry;
        Int level;
        Int minLevel;
        const char* look;
    };
    const sCase cases[] = {
        {R"(<B Type="9"/>)", 0, 0, "wait_state_upgrade_0"},
        {R"(<B Type="9" Level="1"/>)", 1, 0, "wait_state_upgrade_1"},
        {R"(<B Type="9" Level="3" MinLevel="2"/>)", 3, 2, "wait_state_upgrade_3"},
    };
    for (const sCase& c : cases) {
        auto* warehouse = make<cWarehouse>(OT_WAREHOUSE, c.entry);
        ASSERT_NE(warehouse, nullptr);
        EXPECT_EQ(warehouse->getUpgradeLevel(), c.level) << c.entry;
        EXPECT_EQ(warehouse->getMinLevel(), c.minLevel) << c.entry;
        EXPECT_EQ(warehouse->getVisualStateName(), c.look) << c.entry;
    }
}

TEST_F(BuildingStateTest, TheStartPointReadsItsKeysAndGivesTheLevelItsLargestNumberOfMen) {
    auto* start = make<cStartPoint>(OT_START_POINT,
        R"(<B Type="8" Position="160,420" Capacity="100" PrevLevel="-1" MenAmount="3" MaxAmount="8" Angle="90"
              Money="300" Food="10" Wood="20" Stone="10"><ManCost Money="50" Food="5"/></B>)");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getCapacity(), 100);
    EXPECT_EQ(start->getPrevLevel(), -1);
    EXPECT_EQ(start->getMenAmount(), 3);
    EXPECT_EQ(start->getMaxAmount(), 8);
    EXPECT_NEAR(start->getBridgeAngle(), 1.5707963f, 1e-6f);
    EXPECT_EQ(start->getManCost(), sResourceCargo(50, 5, 0, 0, 0));
    EXPECT_EQ(start->getCargo(), sResourceCargo(300, 10, 20, 10, 0));
    EXPECT_EQ(start->getMapPosition(), Vector2(160, 420));
    EXPECT_EQ(start->getInitCount(), 0);

    m_map->getStatistics()[cStartPoint::MAX_MEN_STATISTIC] = 0;
    start->show();
    start->setInitState();
    start->setInitState();
    EXPECT_EQ(start->getInitCount(), 2);
    EXPECT_EQ(m_map->getStatistics()[cStartPoint::MAX_MEN_STATISTIC], 8);
    EXPECT_FALSE(start->getVisible());

    // Reading the entry again starts the count anew; absent keys keep their values.
    start->loadXmlState(TestSupport::parseXml(R"(<B Type="8" MenAmount="5"/>)").get());
    EXPECT_EQ(start->getInitCount(), 0);
    EXPECT_EQ(start->getMenAmount(), 5);
    EXPECT_EQ(start->getMaxAmount(), 8);
    EXPECT_NEAR(start->getBridgeAngle(), 1.5707963f, 1e-6f);
}

TEST_F(BuildingStateTest, TheCaravanAndTheBridgesAreRecorded) {
    auto* start = make<cStartPoint>(OT_START_POINT, R"(<B Type="8"/>)");
    auto* bridge = make<cBridge>(OT_BRIDGE, R"(<B Type="14"/>)");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(start->getMenBorn(), 0);
    start->startCaravan();
    start->hideCaravan();
    start->hideCaravan();
    EXPECT_EQ(start->getStartCaravanCount(), 1);
    EXPECT_EQ(start->getHideCaravanCount(), 2);
    start->showBridge(true);
    bridge->showBridge(true);
    bridge->showBridge(false);
    EXPECT_EQ(start->getShowBridgeCount(), 1);
    EXPECT_TRUE(start->getBridgeShown());
    EXPECT_EQ(bridge->getShowBridgeCount(), 2);
    EXPECT_FALSE(bridge->getBridgeShown());
}

TEST_F(BuildingStateTest, TheBridgeMarkIsZeroForAnUnfinishedLevelWhenAskedForAFinishedOne) {
    struct sCase {
        Int mark;
        Bool loaded;
        Bool onlyIfFinished;
        Int answer;
    };
    const sCase cases[] = {
        {0, false, true, 0}, {0, false, false, 0}, {2, false, true, 0},
        {2, false, false, 2}, {2, true, true, 2}, {3, true, false, 3},
    };
    auto* bridge = make<cBridge>(OT_BRIDGE, R"(<B Type="14"/>)");
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->getMark(true), 0);
    for (const sCase& c : cases) {
        bridge->setMark(c.mark);
        bridge->setLoaded(c.loaded);
        EXPECT_EQ(bridge->getMark(c.onlyIfFinished), c.answer) << c.mark << c.loaded << c.onlyIfFinished;
    }
}

TEST_F(BuildingStateTest, TheBasePicturesHideWithTheBuildingAndComeBackAtTheirDepths) {
    auto* warehouse = make<cWarehouse>(OT_WAREHOUSE, R"(<B Type="9"/>)");
    ASSERT_NE(warehouse, nullptr);
    cPicture* base = warehouse->getBasePicture();
    cPicture* shadow = warehouse->getShadowPicture();
    ASSERT_NE(base, nullptr);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(base->getParent(), warehouse);
    EXPECT_FALSE(base->getVisible());
    EXPECT_FALSE(warehouse->isEnabled());
    // The pictures keep the depths the prototype gave them, relative to the building's.
    const Float baseOffset = base->getDeep() - warehouse->getDeep();
    base->setDeep(base->getDeep() + 7);

    warehouse->updateView(false);
    EXPECT_TRUE(warehouse->getVisible());
    EXPECT_TRUE(warehouse->isEnabled());
    EXPECT_TRUE(base->getVisible());
    EXPECT_TRUE(shadow->getVisible());
    EXPECT_EQ(base->getDeep() - warehouse->getDeep(), baseOffset);

    warehouse->updateView(true);
    EXPECT_FALSE(warehouse->getVisible());
    EXPECT_FALSE(base->getVisible());
    EXPECT_FALSE(shadow->getVisible());
}

} // namespace
