// The buildings' entries of the level file on the sample prototypes: the points they occupy (a ship
// route, a missing or foreign index), their connections, the upgradable building's level and lowest
// level and the look they name, the start point's keys, its initial states and the level's largest
// number of men, the caravan, the bridges' pieces shown and hidden, the exit bridge's mark, and the
// base and shadow pictures through their looks, hiding and showing.
#include "game/buildings/Bridge.h"

#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/StartPoint.h"
#include "game/buildings/Warehouse.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/TacticMap.h"
#include "game/level/WayPoint.h"
#include "game/level/graph/ObjectType.h"
#include "support/LevelFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// An exit bridge's entry with the three cargo records a bridge needs.
constexpr const char* BRIDGE_ENTRY =
    R"(<B Type="14"><Upgrades><Upgrade Food="5"/><Upgrade Stone="5"/><Upgrade/></Upgrades></B>)";

// A started level on which a test makes buildings from entry strings. A test whose entry names
// points calls makePoints first, because the indices are looked up in the map's table while the
// entry is read.
class BuildingStateTest : public TestSupport::cLevelFixture {
protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        startLevel();
    }
    // The class comes from _type, and the entry is applied to the finished object. A type that
    // does not give a T fails the test but still returns null, so callers assert on the result
    // before using it.
    template <class T>
    T* make(Int _type, const std::string& _entry) {
        auto* object = dynamic_cast<T*>(cLevelObject::create(_type, m_map));
        EXPECT_NE(object, nullptr);
        if (object) object->loadXmlState(TestSupport::parseXml(_entry).get());
        return object;
    }
    // Four points, each with a shown way point; a ship route leaves point 1.
    void makePoints() {
        cTacticMap::POINT_TABLE& points = m_map->getPoints();
        // The whole table is replaced by default records, so a test that calls this in a loop
        // starts each round with no building on a point.
        points.assign(4, sPointInfo());
        for (Int i = 0; i < 4; ++i) {
            points[static_cast<std::size_t>(i)].index = i;
            points[static_cast<std::size_t>(i)].Pos = Vector2(100.0f * static_cast<Float>(i), 300);
            points[static_cast<std::size_t>(i)].wayPoint = dynamic_cast<cWayPoint*>(cLevelObject::create(OT_WAY_POINT, m_map));
            // The way points start visible, so that a hidden one later shows that a building has
            // taken its point.
            points[static_cast<std::size_t>(i)].wayPoint->show();
        }
        // The route is entered from both ends, so point 3 has a ship route too; no entry in these
        // tests puts a building there.
        points[1].addArc(3, ARC_SHIP_ROUTE, 300);
        points[3].addArc(1, ARC_SHIP_ROUTE, 300);
    }
};

// Taking a point and keeping it are separate results. With points 1 and 2, both get the building
// and lose their way point's picture, but the building's own list holds 2 alone, and 2 is then its
// point index.
TEST_F(BuildingStateTest, TheEntryOccupiesItsPointsAndKeepsThoseWithoutAShipRoute) {
    struct sCase {
        const char* points;
        // What getUnderPoints returns, in the entry's order; its first element is the building's
        // own point.
        std::vector<Int> under;
        // The points whose record names the building and whose way point is hidden, those with a
        // ship route included.
        std::vector<Int> occupied;
    };
    const sCase cases[] = {
        {R"(<Point index="0"/><Point index="2"/>)", {0, 2}, {0, 2}},
        // The first has a ship route: the second becomes the building's own point.
        {R"(<Point index="1"/><Point index="2"/>)", {2}, {1, 2}},
        // No index, or one outside the table, names no point: nothing is occupied or written.
        {R"(<Point/><Point index="4"/><Point index="-3"/><Point index="2"/>)", {2}, {2}},
        {R"(<Point/>)", {}, {}},
    };
    for (const sCase& c : cases) {
        makePoints();
        // The position 480,300 lies on none of the four points (x is 0, 100, 200 or 300), so the
        // position checks below can pass only if the entry's own position is kept.
        auto* mill = make<cBuilding>(OT_WOOD_MILL,
            std::string(R"(<B Type="12" Position="480,300" Wood="7"><Points>)") + c.points + "</Points></B>");
        ASSERT_NE(mill, nullptr);
        EXPECT_EQ(mill->getUnderPoints(), c.under) << c.points;
        // A building left without a point answers -1 here and null for its way point below.
        EXPECT_EQ(mill->getUnderPointIndex(), c.under.empty() ? -1 : c.under.front()) << c.points;
        // Index 4 is one past the end and -3 lies before the start; neither may make the table
        // grow.
        ASSERT_EQ(m_map->getPoints().size(), 4u);
        for (Int i = 0; i < 4; ++i) {
            const sPointInfo& point = m_map->getPoints()[static_cast<std::size_t>(i)];
            const Bool occupied = std::find(c.occupied.begin(), c.occupied.end(), i) != c.occupied.end();
            EXPECT_EQ(point.building, occupied ? mill : nullptr) << c.points << " point " << i;
            EXPECT_EQ(point.wayPoint->getVisible(), !occupied) << c.points << " point " << i;
        }
        EXPECT_EQ(mill->getUnderWayPoint(), c.under.empty() ? nullptr : m_map->getPoints()[c.under.front()].wayPoint);
        EXPECT_EQ(mill->getMapPosition(), Vector2(480, 300));
        EXPECT_EQ(mill->getCenter(), Vector2(480, 300));
        EXPECT_EQ(mill->getCargo()[sResourceCargo::WOOD], 7);
        // The mill is given up before the next round replaces the table and the way points it
        // refers to.
        discardAtOnce(mill, ENGINE_WHERE);
    }
}

// The building's flag is the "or" of the flags of its points 0 and 2, taken separately for the
// player and the enemy. In the third case point 0 gives the player's connection and point 2 the
// enemy's, so both are true.
TEST_F(BuildingStateTest, ABuildingIsConnectedWhenAnyOfItsPointsIs) {
    makePoints();
    auto* mill = make<cBuilding>(OT_WOOD_MILL, R"(<B Type="12"><Points><Point index="0"/><Point index="2"/></Points></B>)");
    ASSERT_NE(mill, nullptr);
    struct sCase {
        Bool player0, enemy0, player2, enemy2, player, enemy;
    };
    const sCase cases[] = {
        {false, false, false, false, false, false},
        {false, false, true, false, true, false},
        {true, false, false, true, true, true},
        {false, true, false, false, false, true},
    };
    for (const sCase& c : cases) {
        // Both values are written in each round, false as well as true, since the same mill and
        // points serve all four cases.
        m_map->getPoints()[0].setPlayerConnected(c.player0);
        m_map->getPoints()[0].setEnemyConnected(c.enemy0);
        m_map->getPoints()[2].setPlayerConnected(c.player2);
        m_map->getPoints()[2].setEnemyConnected(c.enemy2);
        // A point the building does not stand on counts for nothing.
        m_map->getPoints()[3].setPlayerConnected(true);
        // The flags were set on the points directly; this call gathers them into the building. The
        // last case expects the player's flag false right after a case that left it true, so the
        // result has to be counted anew and not added to the old one.
        mill->updateConnections();
        EXPECT_EQ(mill->isPlayerConnected(), c.player);
        EXPECT_EQ(mill->isEnemyConnected(), c.enemy);
    }
}

// A missing Level or MinLevel reads as 0. The look's name ends in the current level and not in the
// lowest: level 3 with lowest level 2 names wait_state_upgrade_3.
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
    // Angle is written in degrees and kept in radians, so 90 becomes 1.5707963. The cost of a man
    // is an element of its own, apart from the Money and Food attributes that fill the start
    // point's cargo.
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

    // Cleared first, so that the 8 found below must come from the calls that follow.
    m_map->getStatistics()[cStartPoint::MAX_MEN_STATISTIC] = 0;
    // Shown on purpose: the building is expected hidden at the end, which proves something only if
    // it was visible before.
    start->show();
    start->setInitState();
    start->setInitState();
    EXPECT_EQ(start->getInitCount(), 2);
    // Two calls still give 8, the entry's MaxAmount, and not 16: the statistic is not a running
    // sum.
    EXPECT_EQ(m_map->getStatistics()[cStartPoint::MAX_MEN_STATISTIC], 8);
    EXPECT_FALSE(start->getVisible());

    // Reading the entry again starts the count anew; absent keys keep their values.
    start->loadXmlState(TestSupport::parseXml(R"(<B Type="8" MenAmount="5"/>)").get());
    EXPECT_EQ(start->getInitCount(), 0);
    EXPECT_EQ(start->getMenAmount(), 5);
    EXPECT_EQ(start->getMaxAmount(), 8);
    EXPECT_NEAR(start->getBridgeAngle(), 1.5707963f, 1e-6f);
}

TEST_F(BuildingStateTest, TheCaravanShowsAndHidesAndTheBridgesShow) {
    auto* start = make<cStartPoint>(OT_START_POINT, R"(<B Type="8"/>)");
    auto* bridge = make<cBridge>(OT_BRIDGE, BRIDGE_ENTRY);
    ASSERT_NE(start, nullptr);
    ASSERT_NE(bridge, nullptr);
    ASSERT_NE(start->getCaravan(), nullptr);
    EXPECT_EQ(start->getMenBorn(), 0);
    start->startCaravan();
    EXPECT_TRUE(start->getCaravan()->getVisible());
    EXPECT_TRUE(start->getCaravan()->isEnabled());
    start->hideCaravan();
    // The second call finds the caravan already hidden and must leave it hidden and disabled.
    start->hideCaravan();
    EXPECT_FALSE(start->getCaravan()->getVisible());
    EXPECT_FALSE(start->getCaravan()->isEnabled());
    start->setInitState();
    // Without this check the loop over the pieces would pass on an empty list.
    ASSERT_FALSE(start->getTiles().empty());
    start->showBridge(true);
    for (const auto& tile : start->getTiles()) EXPECT_TRUE(tile.get() && tile->getVisible());
    // The pieces are looked at after the bridge has been stretched; at least two are required, so
    // that the loops below have something to test.
    bridge->stretchBridge();
    ASSERT_GE(bridge->getTiles().size(), 2u);
    // Shown first, then hidden, so that the second round has visible pieces to hide.
    for (Bool show : {true, false}) {
        bridge->showBridge(show);
        for (const auto& tile : bridge->getTiles()) EXPECT_TRUE(tile.get() && tile->getVisible() == show) << show;
    }
}

// The answers are 2 for gold, 1 for silver, 3 for blue and 0 for no mark, so a larger number is
// not a better mark. With limits of 120 and 60 seconds, 0 gives 2, 130 lies between 120 and 180
// and gives 1, and 200 gives 3.
TEST_F(BuildingStateTest, TheBridgeMarkIsZeroForAnUnfinishedLevelWhenAskedForAFinishedOne) {
    // The mark comes from the clock: gold within 120 s, silver within 60 s more, blue after.
    struct sCase {
        Float elapsed;
        // Stands for a finished level: when it is false and the caller asks for finished levels
        // only, the answer is 0 whatever the time.
        Bool loaded;
        Bool onlyIfFinished;
        Int answer;
    };
    const sCase cases[] = {
        {0, false, true, 0},
        {0, false, false, 2},
        {130, false, false, 1},
        {130, true, true, 1},
        {0, true, true, 2},
        {200, true, false, 3},
    };
    auto* bridge = make<cBridge>(OT_BRIDGE, BRIDGE_ENTRY);
    ASSERT_NE(bridge, nullptr);
    // Before the flags have been set up there is no mark, whichever way it is asked for.
    EXPECT_EQ(bridge->getMark(true), 0);
    EXPECT_EQ(bridge->getMark(false), 0);
    for (const sCase& c : cases) {
        bridge->setGoldTime(120);
        bridge->setSilverTime(60);
        bridge->setElapsedTime(c.elapsed);
        // Comes after the three times are set, because the mark is worked out from them. One
        // bridge serves all cases, so each round has to replace the mark of the round before.
        bridge->setupFlags();
        bridge->setLoaded(c.loaded);
        EXPECT_EQ(bridge->getMark(c.onlyIfFinished), c.answer) << c.elapsed << c.loaded << c.onlyIfFinished;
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
    // Moves the base off its depth by 7, so that the equal offset checked after showing proves
    // that updateView put it back.
    base->setDeep(base->getDeep() + 7);

    // The argument means hide: false shows and enables the building together with its pictures,
    // true hides them.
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

// Three names are involved: the building takes the look of its level, the base picture takes
// common_base, and the shadow takes the look's name with "_base" added. They are applied only if
// the building has the look of its level.
TEST_F(BuildingStateTest, TheInitialStateAppliesTheLookOfTheLevelAndThePicturesLooksOfItsName) {
    const std::string plain = "Textures/Level/Objects/warehouse.png";
    const std::string grey = "Textures/Level/Objects/warehouse_disabled.png";
    auto* warehouse = make<cWarehouse>(OT_WAREHOUSE, R"(<B Type="9"/>)");
    ASSERT_NE(warehouse, nullptr);
    warehouse->loadXML(TestSupport::parseXml("<Warehouse size='56,48' Picture='" + plain + "'><States>"
                                             "<State id='wait_state_upgrade_0' Picture='" + grey + "'/>"
                                             "<State id='common_base' Picture='" + grey + "'/>"
                                             "<State id='wait_state_upgrade_1_base' Picture='" + grey + "'/>"
                                             "</States></Warehouse>").get());
    cState greyLook = *warehouse->findVisualState("common_base");
    // The checks below compare resource pointers, and this one pointer stands for the grey picture
    // of all three states, which relies on the same path giving the same resource.
    const iResource* greyPicture = greyLook.getPicture();
    ASSERT_NE(greyPicture, nullptr);
    const iResource* plainPicture = warehouse->getPicture();
    ASSERT_NE(plainPicture, greyPicture);

    // The pictures as the shipped prototype left them.
    const iResource* basePicture = warehouse->getBasePicture()->getPicture();
    const iResource* shadowPicture = warehouse->getShadowPicture()->getPicture();
    // If a picture were grey from the start, the later checks could not tell a change from none.
    ASSERT_NE(basePicture, greyPicture);
    ASSERT_NE(shadowPicture, greyPicture);

    // Level 1 has no look: nothing changes, though its "_base" state exists.
    warehouse->setUpgradeLevel(1);
    warehouse->setInitState();
    EXPECT_EQ(warehouse->getPicture(), plainPicture);
    EXPECT_EQ(warehouse->getBasePicture()->getPicture(), basePicture);
    EXPECT_EQ(warehouse->getShadowPicture()->getPicture(), shadowPicture);

    // Level 0: its look, the common base; no state of the shadow for it.
    warehouse->setUpgradeLevel(0);
    warehouse->setInitState();
    // The initial state hides the building, yet its looks are set all the same.
    EXPECT_FALSE(warehouse->getVisible());
    EXPECT_EQ(warehouse->getPicture(), greyPicture);
    EXPECT_EQ(warehouse->getBasePicture()->getPicture(), greyPicture);
    EXPECT_EQ(warehouse->getShadowPicture()->getPicture(), shadowPicture);

    // Called by name, this does not need the building to have that look: wait_state_upgrade_1 is
    // still missing, but wait_state_upgrade_1_base exists and reaches the shadow.
    warehouse->setBackgroundVisualState("wait_state_upgrade_1");
    EXPECT_EQ(warehouse->getShadowPicture()->getPicture(), greyPicture);
}

} // namespace
