// The level-object factory on the level screen and the sample prototypes: one table over
// every type id (class, prototype, scrolling, hidden and disabled, registry), the refused ids, a road
// leaving its registry, the start point and the counters, no level screen, and a prototype whose
// tooltip fails after the object was made. Then the kinds' stand-ins: targets, stores and bars, the
// way point's arrangement.
#include "game/level/LevelObject.h"

#include "engine/ui/Scavenger.h"
#include "engine/ui/Storage.h"
#include "game/buildings/Bridge.h"
#include "game/buildings/Bunker.h"
#include "game/buildings/EnemyCatapult.h"
#include "game/buildings/FoodMill.h"
#include "game/buildings/Idol.h"
#include "game/buildings/IronMill.h"
#include "game/buildings/PlayerCatapult.h"
#include "game/buildings/Port.h"
#include "game/buildings/Shop.h"
#include "game/buildings/StartPoint.h"
#include "game/buildings/StoneMill.h"
#include "game/buildings/Warehouse.h"
#include "game/buildings/WoodMill.h"
#include "game/interface/Tips.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/WayPoint.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/EnemyMan.h"
#include "game/men/FriendMan.h"
#include "game/roads/DamagedRoad.h"
#include "game/roads/DraggedRoad.h"
#include "game/roads/EnemyBridgeRoad.h"
#include "game/roads/EnemyFence.h"
#include "game/roads/PlayerBridgeRoad.h"
#include "game/roads/PlayerFence.h"
#include "game/roads/RoadEnemy.h"
#include "game/roads/TransRoad.h"
#include "support/Errors.h"
#include "support/LevelFixture.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <regex>

using namespace Engine;
using TestSupport::errorOf;

namespace {

using REGISTRIES = std::array<std::size_t, 9>;

// Sizes of nine registries in a fixed order, which sRow::registry indexes: 0 way points, 1 roads,
// 2 enemy roads, 3 and 4 the fences of the player and the enemy, 5 and 6 their bridge roads, 7
// damaged roads, 8 warehouses. Reordering this list means renumbering the table in rows().
// Comparing whole arrays shows that the expected registry grew and, in the same step, that the
// other eight did not.
REGISTRIES registries() {
    return {cStorage<cWayPoint, 0>::storage().size(), cStorage<cRoad, 0>::storage().size(),
        cStorage<cRoadEnemy, 0>::storage().size(), cStorage<cPlayerFence, 0>::storage().size(),
        cStorage<cEnemyFence, 0>::storage().size(), cStorage<cPlayerBridgeRoad, 0>::storage().size(),
        cStorage<cEnemyBridgeRoad, 0>::storage().size(), cStorage<cDamagedRoad, 0>::storage().size(),
        cStorage<cWarehouse, 0>::storage().size()};
}

// A dynamic_cast to the full instantiation, so a plain cIdol without its cTips wrapper fails the
// check for cTips<cIdol>. An object of a class derived from T would pass as well. Its address is
// what the table stores.
template <class T>
Bool is(cLevelObject* _object) {
    return dynamic_cast<T*>(_object) != nullptr;
}

struct sRow {
    Int type;
    std::function<Bool(cLevelObject*)> isClass;
    // Compared exactly with getSize().x; the widths are small whole numbers, which a Float holds
    // without rounding.
    Float width; // the prototype's size
    Int registry; // the index in registries(), -1 for none
};

// The table is built on the first call and shared afterwards. It has 25 rows: the ids 0 to 26
// without 18 and 21, which the factory refuses. Registry numbers do not follow the type ids: the
// warehouse, type 9, uses index 8, while types 24 to 26 use 5 to 7.
const std::vector<sRow>& rows() {
    static const std::vector<sRow> table = {
        {0, &is<cStorage<cWayPoint, 0>>, 24, 0},
        {1, &is<cStorage<cRoad, 0>>, 64, 1},
        {2, &is<cStorage<cRoadEnemy, 0>>, 64, 2},
        {3, &is<cTips<cStorage<cPlayerFence, 0>>>, 48, 3},
        {4, &is<cTips<cStorage<cEnemyFence, 0>>>, 48, 4},
        {5, &is<cTips<cIdol>>, 40, -1},
        {6, &is<cTips<cPlayerCatapult>>, 48, -1},
        {7, &is<cTips<cEnemyCatapult>>, 48, -1},
        {8, &is<cTips<cStartPoint>>, 48, -1},
        {9, &is<cTips<cStorage<cWarehouse, 0>>>, 56, 8},
        {10, &is<cTips<cIronMill>>, 48, -1},
        {11, &is<cTips<cStoneMill>>, 48, -1},
        {12, &is<cTips<cWoodMill>>, 48, -1},
        {13, &is<cTips<cFoodMill>>, 48, -1},
        {14, &is<cTips<cBridge>>, 64, -1},
        {15, &is<cTips<cBunker>>, 48, -1},
        {16, &is<cTips<cPort>>, 56, -1},
        {17, &is<cTips<cShop>>, 48, -1},
        {19, &is<cFriendMan>, 20, -1},
        {20, &is<cEnemyMan>, 20, -1},
        {22, &is<cTransRoad>, 64, -1},
        {23, &is<cDraggedRoad>, 64, -1},
        {24, &is<cTips<cStorage<cPlayerBridgeRoad, 0>>>, 64, 5},
        {25, &is<cTips<cStorage<cEnemyBridgeRoad, 0>>>, 64, 6},
        {26, &is<cTips<cStorage<cDamagedRoad, 0>>>, 64, 7},
    };
    return table;
}

class LevelObjectFactoryTest : public TestSupport::cLevelFixture {
protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        // Only what a test makes.
        startHiddenLevel();
        enterBareLevel();
    }
    // Looks the view up by address in the level screen's created set. The set is held in a local
    // first, so that begin and end belong to the same vector.
    Bool scrolls(cView* _view) {
        const std::vector<cView*> created = m_map->getCreated();
        return std::find(created.begin(), created.end(), _view) != created.end();
    }
    // The whole trace of what the body throws.
    template <class F>
    static std::string traceOf(F&& _body) {
        // Engine errors are thrown as std::string, whose first line is the message and whose
        // further text names the functions passed through. The other two outcomes become fixed
        // strings, so a missing or foreign exception shows up as a failed comparison in the test
        // instead of ending it.
        try {
            _body();
        } catch (const std::string& e) {
            return e;
        } catch (...) {
            return "<not an engine message>";
        }
        return "<no error>";
    }
};

// ---- the table ---------------------------------------------------------------------------------------

TEST_F(LevelObjectFactoryTest, EveryIdGivesItsClassReadFromItsPrototypeScrollingHiddenInItsRegistryOnlyMenEnabled) {
    for (const sRow& row : rows()) {
        SCOPED_TRACE(row.type);
        // Taken anew for each row, because the objects of earlier rows stay alive and keep their
        // places in the registries.
        const REGISTRIES before = registries();
        cLevelObject* object = cLevelObject::create(row.type, m_map);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->getType(), row.type);
        // The class is asked for separately from getType(), so a right id on an object of the
        // wrong class is still caught.
        EXPECT_TRUE(row.isClass(object));
        EXPECT_EQ(object->getSize().x, row.width);
        EXPECT_FALSE(object->getVisualStates().empty());
        EXPECT_EQ(object->getParent(), m_map);
        // The dragged road, type 23, is the one kind that stays out of the created set; the other
        // 24 rows must be in it.
        EXPECT_EQ(scrolls(object), row.type != OT_DRAGGED_ROAD);
        EXPECT_FALSE(object->getVisible());
        // The men's prototypes enable them, as nothing else does; every other kind is loaded disabled.
        EXPECT_EQ(object->isEnabled(), row.type == OT_FRIEND_MAN || row.type == OT_ENEMY_MAN);
        REGISTRIES expected = before;
        // For the warehouse, registry 8, expected[8] becomes before[8] + 1. A row with -1 leaves
        // the copy as it was, so the comparison then demands that no registry grew, as for the
        // road under construction and the dragged road, although both are cRoad objects.
        if (row.registry >= 0) ++expected[row.registry];
        EXPECT_EQ(registries(), expected);
    }
}

TEST_F(LevelObjectFactoryTest, MenStandUnderTheLevelScreenWhateverTheParent) {
    // A parent other than the level screen. The men must ignore it and hang under m_map, while the
    // idol, as the counter-example, keeps the parent it was given.
    auto* other = make<cPicture>("<P Visible='1'/>", m_map);
    EXPECT_EQ(cLevelObject::create(OT_FRIEND_MAN, other)->getParent(), m_map);
    EXPECT_EQ(cLevelObject::create(OT_ENEMY_MAN, other)->getParent(), m_map);
    EXPECT_EQ(cLevelObject::create(OT_IDOL, other)->getParent(), other);
}

TEST_F(LevelObjectFactoryTest, TheWarehouseAndTheStartPointTakeTheirTooltipPanelsFromTheirPrototypes) {
    auto* warehouse = dynamic_cast<cTips<cStorage<cWarehouse, 0>>*>(cLevelObject::create(OT_WAREHOUSE, m_map));
    auto* start = dynamic_cast<cTips<cStartPoint>*>(cLevelObject::create(OT_START_POINT, m_map));
    auto* idol = dynamic_cast<cTips<cIdol>*>(cLevelObject::create(OT_IDOL, m_map));
    // Stops the test if one cast failed, since the three pointers are dereferenced below.
    ASSERT_TRUE(warehouse && start && idol);
    for (auto* panel : {warehouse->getTipImage(), start->getTipImage()}) {
        ASSERT_NE(panel, nullptr);
        // Both prototypes ask for a panel of 160 by 100. The idol's panel, compared at the end of
        // the test, has another size, which shows that 160 by 100 is not simply what every tooltip
        // gets.
        EXPECT_EQ(panel->getSize(), Vector2(160, 100));
    }
    EXPECT_EQ(warehouse->getWaitTime(), 0.5f);
    EXPECT_EQ(warehouse->getCargoList()->getItemCount(), 6);
    EXPECT_NE(idol->getTipImage()->getSize(), Vector2(160, 100));
}

TEST_F(LevelObjectFactoryTest, IdsThatNameNoKindThrowBeforeAnythingIsMade) {
    // One bunker is counted beforehand, so the statistics are not all zero. A refused id that
    // wrongly reset them would otherwise go unnoticed in the comparison below.
    cLevelObject::create(OT_BUNKER, m_map);
    // 18 and 21 are gaps inside the range of ids, 27 lies just past the last one and -1 just below
    // the first.
    for (Int type : {18, 21, 27, -1}) {
        SCOPED_TRACE(type);
        const REGISTRIES before = registries();
        // Together with the registries and the statistics these two counts cover the traces an
        // object leaves: its place in the scrolling set and its entry among the live views. They
        // are compared right after the throw, with no frame in between, so an object made and then
        // discarded would be noticed.
        const std::size_t scrolling = m_map->getCreated().size(), live = cView::getLiveViews().size();
        const auto statistics = m_map->getStatistics();
        const std::string trace = traceOf([&] { cLevelObject::create(type, m_map); });
        // Cuts the trace at its first line break, leaving the bare message. Without a line break
        // find gives npos and substr returns the whole text.
        EXPECT_EQ(trace.substr(0, trace.find('\n')), "undefined object type");
        EXPECT_NE(trace.find("cLevelObject::create"), std::string::npos) << trace;
        EXPECT_EQ(registries(), before);
        EXPECT_EQ(m_map->getCreated().size(), scrolling);
        EXPECT_EQ(cView::getLiveViews().size(), live);
        EXPECT_EQ(m_map->getStatistics(), statistics);
    }
}

TEST_F(LevelObjectFactoryTest, RoadsUnderConstructionAndDraggedRoadsReadTheRoadsPrototypeAndHaveNoPoints) {
    for (Int type : {OT_ROAD, OT_TRANS_ROAD, OT_DRAGGED_ROAD}) {
        // One cast to cRoad serves the three types, since the road under construction and the
        // dragged road are roads too. The type must still come back as the one asked for, not as
        // OT_ROAD.
        auto* road = dynamic_cast<cRoad*>(cLevelObject::create(type, m_map));
        ASSERT_NE(road, nullptr);
        EXPECT_EQ(road->getType(), type);
        // -1 stands for no way point at this end; a road from the factory is not yet joined to
        // anything. The way point below uses -1 in the same way for its index.
        EXPECT_EQ(road->getPoint1(), -1);
        EXPECT_EQ(road->getPoint2(), -1);
        EXPECT_NE(road->findVisualState("normal"), nullptr);
    }
    auto* point = dynamic_cast<cWayPoint*>(cLevelObject::create(OT_WAY_POINT, m_map));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->getIndex(), -1);
}

TEST_F(LevelObjectFactoryTest, ARoadMadeAndDeletedLeavesItsRegistryAsItWas) {
    using cRoads = cStorage<cRoad, 0>;
    // The contents are kept, not just the size, so the last comparison would also notice a wrong
    // entry removed in place of the new one.
    const auto before = cRoads::snapshot();
    cLevelObject* road = cLevelObject::create(OT_ROAD, m_map);
    EXPECT_EQ(cRoads::storage().size(), before.size() + 1);
    // Discarding only hands the road to the deferred deletion; cScavenger::free() then deletes it.
    // The registry is read after both steps, when the road's destructor has run.
    discard(road, ENGINE_WHERE);
    cScavenger::free();
    EXPECT_EQ(cRoads::snapshot(), before);
}

TEST_F(LevelObjectFactoryTest, TheStartPointIsRememberedAndBunkersPortsAndShopsCountedFromZeroAtEachEntry) {
    EXPECT_EQ(m_map->getStartPoint(), nullptr);
    EXPECT_EQ(m_map->getStatistics(), cTacticMap::STATISTICS());
    cLevelObject* start = cLevelObject::create(OT_START_POINT, m_map);
    // The warehouse is made as a kind that none of the counters follows; it must leave the result
    // unchanged.
    for (Int type : {OT_BUNKER, OT_BUNKER, OT_PORT, OT_SHOP, OT_SHOP, OT_SHOP, OT_WAREHOUSE}) cLevelObject::create(type, m_map);
    EXPECT_EQ(m_map->getStartPoint(), start);
    // Three shops, one port and two bunkers land at the indices 4, 5 and 6. The whole array is
    // compared, so a count written to a wrong place fails too.
    EXPECT_EQ(m_map->getStatistics(), (cTacticMap::STATISTICS{0, 0, 0, 0, 3, 1, 2, 0, 0}));
    // Clearing the level forgets the start point, which would otherwise point at an object of the
    // level just left. The counters are checked after the next entry, where they must be back at
    // zero.
    m_map->clear();
    EXPECT_EQ(m_map->getStartPoint(), nullptr);
    enterLevel(false);
    EXPECT_EQ(m_map->getStatistics(), cTacticMap::STATISTICS());
    cLevelObject::create(OT_PORT, m_map);
    // A single port gives 1, not 2: the port made before the clearing no longer counts.
    EXPECT_EQ(m_map->getStatistics()[cTacticMap::STAT_PORTS], 1);
}

TEST_F(LevelObjectFactoryTest, WithoutALevelScreenItThrowsItsMessageAndMakesNothing) {
    // The level screen has to be really gone, not just waiting for deletion, before the factory is
    // asked; hence the free. The fixture's pointer is then emptied because it would point at a
    // deleted view.
    discard(m_map, ENGINE_WHERE);
    cScavenger::free();
    m_map = nullptr;
    // Read after the screen's deletion, so that the numbers compared below hold what is left
    // without it.
    const REGISTRIES before = registries();
    const std::size_t live = cView::getLiveViews().size();
    const std::string trace = traceOf([&] { cLevelObject::create(OT_WAREHOUSE, nullptr); });
    EXPECT_EQ(trace.substr(0, trace.find('\n')), "A level object needs the level screen, and there is none.");
    EXPECT_NE(trace.find("cLevelObject::create"), std::string::npos) << trace;
    EXPECT_EQ(registries(), before);
    EXPECT_EQ(cView::getLiveViews().size(), live);
}

TEST_F(LevelObjectFactoryTest, APrototypeThatFailsAfterTheObjectWasMadeLeavesNothingBehindAfterTheFrame) {
    const std::filesystem::path path = root() / "GameLogic" / "Warehouse.xml";
    const std::string text = TestSupport::readFile(path);
    // The first price item's icon is taken out.
    const std::string broken = std::regex_replace(text, std::regex("<Icon [^>]*/>"), "", std::regex_constants::format_first_only);
    // Makes sure the pattern matched. With an unchanged file the warehouse would load normally and
    // the test would fail further down for a misleading reason.
    ASSERT_NE(broken, text);
    // The stream is a temporary that ends with this statement, so the file is flushed and closed
    // before the factory reads it.
    std::ofstream(path, std::ios::binary) << broken;
    // One frame runs before the counts are taken, just as one runs before they are compared again,
    // so both readings come after a frame's deferred deletions.
    frame(16);
    const REGISTRIES before = registries();
    const std::size_t scrolling = m_map->getCreated().size(), live = cView::getLiveViews().size();
    const std::string trace = traceOf([&] { cLevelObject::create(OT_WAREHOUSE, m_map); });
    EXPECT_EQ(trace.substr(0, trace.find('\n')), "Can't find Icon");
    // The message comes from the tooltip's loading, yet the trace must also name the factory, so a
    // reader of the error can tell which call was under way.
    EXPECT_NE(trace.find("cLevelObject::create"), std::string::npos) << trace;
    // Out of the scrolling set at once, so that no walk of the map meets it.
    EXPECT_EQ(m_map->getCreated().size(), scrolling);
    // The half-made warehouse is still waiting for its deletion until this frame has passed. That
    // is why the registries and the live views are compared after it and not next to the check of
    // the scrolling set above.
    frame(16);
    EXPECT_EQ(registries(), before);
    EXPECT_EQ(m_map->getCreated().size(), scrolling);
    EXPECT_EQ(cView::getLiveViews().size(), live);
}

// ---- the kinds -----------------------------------------------------------------------------------------

TEST_F(LevelObjectFactoryTest, BuildingsAndWayPointsAreTargetsAtTheirPlainPositionAndInNoDamageArea) {
    for (Int type : {OT_WAY_POINT, OT_START_POINT, OT_WAREHOUSE, OT_BUNKER, OT_IRON_MILL}) {
        SCOPED_TRACE(type);
        cLevelObject* object = cLevelObject::create(type, m_map);
        object->setPosition(Vector2(300, 200));
        auto* target = dynamic_cast<aTarget*>(object);
        ASSERT_NE(target, nullptr);
        for (Float radius : {0.0f, 50.0f}) {
            // The answer is the object's own position, whatever point and radius are given. It is
            // also not lifted by the height offset: a way point has an offset of 6, yet its y
            // stays 200 and does not become 194.
            EXPECT_EQ(target->getHitPoint(Vector2(10, 20), radius, false), Vector2(300, 200));
            EXPECT_EQ(target->getTargetPosition(false), Vector2(300, 200));
            // Asked at the object's very position with a reach of 1000, so distance cannot be the
            // reason for the refusal.
            EXPECT_FALSE(target->inDamageArea(Vector2(300, 200), 1000));
        }
        // Of the five kinds tried here the bunker alone counts as an enemy target.
        EXPECT_EQ(target->isEnemyTarget(), type == OT_BUNKER);
    }
}

TEST_F(LevelObjectFactoryTest, AnUpgradableBuildingsStockAndItsUnitsGoodsAreSeparateStoresAndItsBarIsItsChild) {
    auto* warehouse = dynamic_cast<cWarehouse*>(cLevelObject::create(OT_WAREHOUSE, m_map));
    ASSERT_NE(warehouse, nullptr);
    // The building is a cargo store itself, through its base class, while getDelivered() hands out
    // a second store for its unit's goods. Code that takes a cCargoStorage must therefore be given
    // the right one of the two.
    cCargoStorage& stock = *warehouse;
    cCargoStorage& delivered = warehouse->getDelivered();
    EXPECT_NE(&stock, &delivered);
    stock.setCapacity(10);
    // Both stores get room for ten, so the zero read below cannot come from a delivery store that
    // was merely full.
    delivered.setCapacity(10);
    stock.addResourceItems(sResourceCargo::WOOD, 4);
    EXPECT_EQ(delivered.getCargo().amounts[sResourceCargo::WOOD], 0);
    ASSERT_NE(warehouse->getProgress(), nullptr);
    EXPECT_EQ(warehouse->getProgress()->getParent(), warehouse);
    // As wide as the warehouse itself, whose prototype width in the table is 56.
    EXPECT_EQ(warehouse->getProgress()->getSize(), Vector2(56, 4));
    for (Int type : {OT_IDOL, OT_PLAYER_FENCE, OT_ENEMY_BRIDGE_ROAD, OT_TRANS_ROAD}) {
        auto* unit = dynamic_cast<cUpgradableUnit*>(cLevelObject::create(type, m_map));
        ASSERT_NE(unit, nullptr);
        ASSERT_NE(unit->getProgress(), nullptr);
        // The unit is no cView as far as cUpgradableUnit tells, so the cast goes across to the
        // view side of the same object before it is compared with the bar's parent.
        EXPECT_EQ(unit->getProgress()->getParent(), dynamic_cast<cView*>(unit));
    }
}

TEST_F(LevelObjectFactoryTest, TheWayPointReadsItsRadiusAndHeightAndHasNoCentreWithoutAPoint) {
    auto* point = dynamic_cast<cWayPoint*>(cLevelObject::create(OT_WAY_POINT, m_map));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->getEllipseA(), 30.0f);
    EXPECT_EQ(point->getHeightOffset(), 6.0f);
    // The way point's index is still -1, so there is no graph point to take a centre from, and the
    // result is the zero vector.
    EXPECT_EQ(point->getCenter(), Vector2(0, 0));
}

// ---- a row of every kind ----------------------------------------------------------------------------

// One object of every kind but the dragged road, along the top of a level's map and beyond the first
// screen, made through the factory as a level makes them: its type id, its point on the map and
// whether it is joined to the player's network (the others show their disabled pictures). The men
// join the level's men lists, so that leaving the level takes them too.
struct sRowObject {
    Int type;
    Vector2 position;
    Bool connected;
};

// There are 24 entries: the ids 0 to 26 without 18, 21 and 23. Twelve are marked connected, the
// way point among them. From the road at x 830 on, the objects stand 52 apart, ending at 1558. A
// changed flag or entry also changes the counts that the tests below expect.
const std::vector<sRowObject>& rowLayout() {
    static const std::vector<sRowObject> layout = {
        {0, {30, 36}, true}, {8, {90, 36}, true}, {9, {150, 36}, true}, {19, {160, 52}, true},
        {5, {210, 36}, false}, {15, {270, 36}, false}, {6, {330, 36}, true}, {10, {500, 36}, false},
        {13, {550, 36}, true}, {1, {830, 36}, true}, {2, {882, 36}, false}, {3, {934, 36}, true},
        {4, {986, 36}, false}, {7, {1038, 36}, false}, {11, {1090, 36}, true}, {12, {1142, 36}, false},
        {14, {1194, 36}, true}, {16, {1246, 36}, false}, {17, {1298, 36}, true}, {20, {1350, 36}, false},
        {22, {1402, 36}, true}, {24, {1454, 36}, false}, {25, {1506, 36}, false}, {26, {1558, 36}, false},
    };
    return layout;
}

// The fixture starts the hidden level but leaves entering it to the test, since one of the tests
// enters more than once.
class LevelRowTest : public TestSupport::cLevelFixture {
protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        startHiddenLevel();
    }
    void layOutRow() {
        // Drops the handles of an earlier round, so that rowObjects() speaks of the latest row
        // alone.
        m_row.clear();
        for (const sRowObject& entry : rowLayout()) {
            cLevelObject* object = cLevelObject::create(entry.type, m_map);
            m_row.emplace_back(object);
            object->setPosition(entry.position);
            // The connection is set before updateView(), which picks the look and the visibility
            // from it. In the reverse order an object would keep the look of its former state
            // until the next update.
            object->setConnections(entry.connected, !entry.connected);
            object->updateView(false);
            // The factory leaves every kind but the men disabled, so the row has to enable its
            // objects itself.
            object->enable();
            if (entry.type == OT_FRIEND_MAN) m_map->getMen().emplace_back(dynamic_cast<cMan*>(object));
            if (entry.type == OT_ENEMY_MAN) m_map->getEnemies().emplace_back(dynamic_cast<cMan*>(object));
        }
    }
    // The row's objects that are alive and not handed to the deferred deletion.
    std::vector<cLevelObject*> rowObjects() const {
        std::vector<cLevelObject*> out;
        // A handle gives null once its object is deleted, but an object waiting for deletion is
        // still reachable through it. The second condition filters those out, which lets a test
        // check right after clear() that the row is gone.
        for (const cViewHandle<cLevelObject>& handle : m_row)
            if (cLevelObject* object = handle.get(); object && !cScavenger::isDiscarded(object)) out.push_back(object);
        return out;
    }
    // Handles rather than plain pointers, because the objects are deleted by the level while this
    // list still refers to them.
    std::vector<cViewHandle<cLevelObject>> m_row;
};

TEST_F(LevelRowTest, OneObjectOfEveryKindButTheDraggedRoadHalfOfThemConnected) {
    enterBareLevel();
    layOutRow();
    const std::vector<cLevelObject*> row = rowObjects();
    ASSERT_EQ(row.size(), 24u);
    std::vector<Int> types;
    Int connected = 0;
    Float right = 0;
    for (cLevelObject* object : row) {
        types.push_back(object->getType());
        right = std::max(right, object->getPosition().x);
        // A way point without a point of the level's graph is neither connected nor shown.
        if (object->getType() == OT_WAY_POINT) {
            EXPECT_FALSE(object->isPlayerConnected());
            EXPECT_FALSE(object->getVisible());
            // Leaves the way point out of the count, so the twelve entries marked connected give
            // the 11 expected below.
            continue;
        }
        connected += object->isPlayerConnected() ? 1 : 0;
        // The road-like objects stretch between two way points, which the row gives them not.
        const Int type = object->getType();
        const Bool roadLike = type == OT_ROAD || type == OT_ENEMY_ROAD || type == OT_DAMAGED_ROAD ||
                              type == OT_TRANS_ROAD || type == OT_PLAYER_FENCE || type == OT_ENEMY_FENCE ||
                              type == OT_PLAYER_BRIDGE_ROAD || type == OT_ENEMY_BRIDGE_ROAD;
        // A man's refresh leaves him shown or hidden as he is (the level shows him when it sets
        // him up, a mill hides him while he works inside).
        const Bool man = type == OT_FRIEND_MAN || type == OT_ENEMY_MAN;
        // For most kinds the view update decides the visibility. Roads, fences and bridge roads
        // without end points stay hidden, and the men keep the hidden state the factory gave them.
        EXPECT_EQ(object->getVisible(), !roadLike && !man) << type;
        EXPECT_TRUE(object->isEnabled());
    }
    std::sort(types.begin(), types.end());
    std::vector<Int> expected;
    // Built in ascending order, which is why the collected types are sorted first. The comparison
    // finds a missing kind and a doubled one alike.
    for (Int type = 0; type <= OT_LAST; ++type)
        if (type != 18 && type != OT_MILL && type != OT_DRAGGED_ROAD) expected.push_back(type);
    EXPECT_EQ(types, expected);
    EXPECT_EQ(connected, 11);
    EXPECT_GT(right, 800.0f);
    EXPECT_NE(m_map->getStartPoint(), nullptr);
    EXPECT_EQ(m_map->getStatistics()[cTacticMap::STAT_BUNKERS], 1);
}

// Leaving takes every object of the row, the road under construction too; entering again and
// laying the row out again leaves the same views alive.
TEST_F(LevelRowTest, LeavingWithClearAndEnteringAgainLeavesTheSameViewsAliveAsTheFirstTime) {
    enterBareLevel();
    layOutRow();
    frame(16);
    // The reference is taken after one frame on the first row, the same moment at which each later
    // round is measured.
    const std::size_t live = cView::getLiveViews().size();
    const REGISTRIES registered = registries();
    for (Int round = 0; round < 2; ++round) {
        m_map->clear();
        // Checked before any frame has run: clear() must have deleted or discarded the whole row
        // at once.
        EXPECT_TRUE(rowObjects().empty());
        frame(16);
        frame(16);
        EXPECT_EQ(m_map->getStartPoint(), nullptr);
        // Round 0 enters with false and round 1 with true, so both ways of entering are held to
        // the same number of views.
        enterLevel(round == 1);
        layOutRow();
        frame(16);
        EXPECT_EQ(rowObjects().size(), 24u);
        EXPECT_EQ(cView::getLiveViews().size(), live);
        EXPECT_EQ(registries(), registered);
    }
}

} // namespace
