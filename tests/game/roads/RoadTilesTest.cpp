// The road's tiles on a small level: a row of copies of its prototype from one end to the other, the
// last cut to what is left and turned so that none is upside down; a width that is not a positive
// number, ends that coincide and the cap; the growing road under a builder; ends at a building's
// arrangement position; a road without two points hidden; a second refresh only recolouring. The
// prototype's keys and the record of the two points.
#include "game/roads/Road.h"

#include "engine/core/BufferReader.h"
#include "engine/core/BufferWriter.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/ViewHandle.h"
#include "game/buildings/Building.h"
#include "game/level/graph/ObjectType.h"
#include "game/roads/RoadEnemy.h"
#include "support/TinyLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// A road that counts how often it was shown.
class cShowCountingRoad : public cRoad {
public:
    using cRoad::cRoad;
    // Lets a test tell a refresh that shows the road from one that finds it shown already.
    Int m_shown = 0;

protected:
    // Counts first and then hands on to cRoad, so the road under test behaves as it would without
    // the counter.
    void showed() override {
        ++m_shown;
        cRoad::showed();
    }
};

// Points a (100, 200), b (200, 200) and c (160, 200) on open land; w (400, 320) under a warehouse whose
// arrangement position lies 20 further down, and v (400, 200) beside it.
class RoadTilesTest : public TestSupport::cTinyLevel {
protected:
    // Points come before the arcs and the store, which name them. A failed first frame is fatal
    // here, so the test body does not run on a level that never started.
    void SetUp() override {
        cTinyLevel::SetUp();
        point("a", Vector2(100, 200));
        point("b", Vector2(200, 200));
        point("c", Vector2(160, 200));
        point("w", Vector2(400, 300));
        point("v", Vector2(400, 200));
        arc("a", "b", ARC_OPEN_LAND);
        arc("w", "v", ARC_OPEN_LAND);
        startPoint("a");
        store("store", OT_WAREHOUSE, "w");
        enter();
        ASSERT_TRUE(frame());
    }
    // A road of the shipped prototype whose tiles are that wide (their bar's maximum the width).
    cRoad* road(Int _type = OT_ROAD, Float _width = 30) {
        // The cast gives null when the type makes something other than a road. EXPECT is used
        // because ASSERT needs a function that returns nothing.
        auto* made = dynamic_cast<cRoad*>(cLevelObject::create(_type, m_map));
        EXPECT_NE(made, nullptr);
        setWidth(made, _width);
        return made;
    }
    // Size and maximum are set together so that one unit of the bar is one unit of length: at
    // width 30 a current value of 10 draws a tile 10 long. The expected cuts rest on this.
    static void setWidth(cRoad* _road, Float _width) {
        cProgressFloat* prototype = _road->getTilePrototype();
        ASSERT_NE(prototype, nullptr);
        prototype->setSize(Vector2(_width, 16));
        prototype->m_maxValue = _width;
        prototype->setColor(DXColor(0.2f, 0.4f, 0.6f, 1));
    }
    // Handles can be asked whether their tile still lives after a frame has deleted it, where
    // plain pointers would dangle.
    static std::vector<cViewHandle<cProgressFloat>> handles(const cRoad& _road) {
        std::vector<cViewHandle<cProgressFloat>> out;
        for (cProgressFloat* tile : _road.getTiles()) out.emplace_back(tile);
        return out;
    }
};

TEST_F(RoadTilesTest, ARowOfTilesRunsFromTheFirstEndCutAtTheLastAndTurnedSoNoneIsUpsideDown) {
    struct sCase {
        const char* name;
        Vector2 from, to;
        Float width;
        std::size_t tiles;
        Float last; // the part of the last tile drawn
        Float angle;
        UInt side;
    };
    const Float nan = std::numeric_limits<Float>::quiet_NaN();
    const Float inf = std::numeric_limits<Float>::infinity();
    // The count is the length divided by the width, rounded up, and the last tile gets the rest:
    // 100 by 30 gives 4 tiles and 100 - 90 = 10. The diagonal is 84.85281 long, so its third tile
    // keeps 24.85281. An exact 60 gives two full tiles and no empty third. Angles grow
    // anticlockwise, with down at -90. Leftward roads are turned by a further 180, from 180 to 360
    // and from 135 to 315, and take side 0. The capped case would otherwise need about 100000
    // tiles.
    const sCase cases[] = {
        {"100 by 30", {0, 0}, {100, 0}, 30, 4, 10, 0, 1},
        {"exactly 60", {0, 0}, {60, 0}, 30, 2, 30, 0, 1},
        {"shorter than a tile", {0, 0}, {12, 0}, 30, 1, 12, 0, 1},
        {"to the left", {100, 0}, {0, 0}, 30, 4, 10, 360, 0},
        {"down", {0, 0}, {0, 60}, 30, 2, 30, -90, 1},
        {"up and left", {60, 60}, {0, 0}, 30, 3, 24.85281f, 315, 0},
        {"ends below 0.0001 apart", {5, 5}, {5.00005f, 5}, 30, 0, 0, 0, 0},
        {"width 0", {0, 0}, {100, 0}, 0, 0, 0, 0, 0},
        {"negative width", {0, 0}, {100, 0}, -30, 0, 0, 0, 0},
        {"width not a number", {0, 0}, {100, 0}, nan, 0, 0, 0, 0},
        {"infinite width", {0, 0}, {100, 0}, inf, 0, 0, 0, 0},
        {"capped", {0, 0}, {100, 0}, 0.001f, cRoad::MAX_TILES, 0.001f, 0, 1},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cRoad* made = road(OT_ROAD, c.width);
        // The colour passed below has alpha 1, so the 0.5 expected of the tiles can only come from
        // the road.
        made->setAlpha(0.5f);
        const DXColor color(1, 0, 0, 1);
        made->createTiles(c.from, c.to, color, false);
        const std::vector<cProgressFloat*> tiles = made->getTiles();
        ASSERT_EQ(tiles.size(), c.tiles);
        EXPECT_EQ(made->getTilesMade(), c.tiles > 0);
        // The checks below read the last tile, which an empty row does not have.
        if (tiles.empty()) continue;
        const Float length = std::hypot(c.to.x - c.from.x, c.to.y - c.from.y);
        const Vector2 u((c.to.x - c.from.x) / length, (c.to.y - c.from.y) / length);
        // Five tiles are enough to show the spacing, and keep the capped row from repeating the
        // same checks for each of its tiles.
        const std::size_t checked = std::min<std::size_t>(tiles.size(), 5);
        for (std::size_t i = 0; i < checked; ++i) {
            const cProgressFloat& tile = *tiles[i];
            // Tiles are placed by their centres, half a width in: 15, 45, 75 and 105 for the first
            // case. The last centre lies past the end at 100, because a cut tile keeps its full
            // size and just draws less.
            const Float along = c.width * (static_cast<Float>(i) + 0.5f);
            EXPECT_NEAR(tile.getPosition().x, c.from.x + u.x * along, 1e-3f) << i;
            EXPECT_NEAR(tile.getPosition().y, c.from.y + u.y * along, 1e-3f) << i;
            EXPECT_NEAR(tile.getAngle(), c.angle, 1e-3f) << i;
            EXPECT_EQ(tile.getSide(), c.side) << i;
            EXPECT_EQ(tile.getColor().r, 1.0f) << i;
            EXPECT_FLOAT_EQ(tile.getAlpha(), 0.5f) << i;
            EXPECT_TRUE(tile.getVisible()) << i;
            // The last tile is left out because it may be cut; its value is checked after the
            // loop.
            if (i + 1 < tiles.size()) {
                EXPECT_FLOAT_EQ(tile.m_currentValue, c.width) << i;
            }
        }
        EXPECT_NEAR(tiles.back()->m_currentValue, c.last, 1e-3f);
        made->deleteTiles();
        EXPECT_TRUE(made->getTiles().empty());
    }
}

TEST_F(RoadTilesTest, TilesLieInViewCoordinatesAndMoveWithTheScrolledRoad) {
    m_map->setViewOffset(Vector2(10, 20));
    m_map->dragMap(-50);
    // The scroll is read back from the map instead of being taken as 50, and must be above zero or
    // the checks below would not show that it counts.
    const Float scroll = m_map->getScrollOffset();
    ASSERT_GT(scroll, 0.0f);
    cRoad* made = road();
    made->setConnectionPoint(index("a"), index("b"));
    made->updateView(false);
    ASSERT_EQ(made->getTiles().size(), 4u);
    // The first centre is half a tile along from a, at 115. The view offset and the scroll are
    // then taken off x, while y loses only its offset of 20.
    EXPECT_NEAR(made->getTiles()[0]->getPosition().x, 100 + 15 - 10 - scroll, 1e-3f);
    EXPECT_NEAR(made->getTiles()[0]->getPosition().y, 200 - 20, 1e-3f);
    // The map scrolls the road, and the road its tiles.
    m_map->dragMap(-30);
    const Float moved = m_map->getScrollOffset() - scroll;
    ASSERT_GT(moved, 0.0f);
    // No refresh comes between the drag and this check, so the tiles already laid must have moved
    // by themselves.
    EXPECT_NEAR(made->getTiles()[0]->getPosition().x, 100 + 15 - 10 - scroll - moved, 1e-3f);
}

TEST_F(RoadTilesTest, ARefreshLaysTheTilesOnceAndThenOnlyRecoloursThem) {
    cRoad* made = road();
    made->setConnectionPoint(index("a"), index("b"));
    // Setting the two points lays nothing yet; the first refresh does.
    ASSERT_FALSE(made->getTilesMade());
    made->updateView(false);
    EXPECT_TRUE(made->getVisible());
    EXPECT_FLOAT_EQ(made->cControl::getAlpha(), 1.0f);
    const std::vector<cViewHandle<cProgressFloat>> first = handles(*made);
    ASSERT_EQ(first.size(), 4u);
    // The colour is the one setWidth gave the prototype, so a refresh takes it from there.
    EXPECT_EQ(first[0]->getColor(), DXColor(0.2f, 0.4f, 0.6f, 1));
    EXPECT_FLOAT_EQ(first[3]->m_currentValue, 10.0f);

    made->getTilePrototype()->setColor(DXColor(0, 1, 0, 1));
    made->updateView(false);
    // The frame carries out deferred deletions, so a row that had been replaced would now show up
    // as invalid handles.
    ASSERT_TRUE(frame());
    const std::vector<cViewHandle<cProgressFloat>> second = handles(*made);
    EXPECT_EQ(second, first);
    for (const auto& tile : second) {
        ASSERT_TRUE(tile.isValid());
        EXPECT_EQ(tile->getColor(), DXColor(0, 1, 0, 1));
    }
    // Hidden, it keeps its tiles for the next refresh.
    made->updateView(true);
    EXPECT_FALSE(made->getVisible());
    EXPECT_EQ(handles(*made), first);
}

TEST_F(RoadTilesTest, ARefreshShowsTheRoadOnlyWhenItIsHidden) {
    // Made directly, since the level's factory would not give the counting type; the test
    // therefore discards it itself.
    auto* made = new cShowCountingRoad(m_map);
    setWidth(made, 30);
    // Hidden first, so that the first refresh has something to show and the second has not.
    made->hide();
    made->setConnectionPoint(index("a"), index("b"));
    made->updateView(false);
    made->updateView(false);
    EXPECT_EQ(made->m_shown, 1);
    EXPECT_TRUE(made->getVisible());
    made->updateView(true);
    made->updateView(false);
    // Only the refresh after the hiding one adds to the count, which goes from 1 to 2.
    EXPECT_EQ(made->m_shown, 2);
    EXPECT_EQ(made->getTiles().size(), 4u);
    discard(made, ENGINE_WHERE);
}

TEST_F(RoadTilesTest, ARoadWithoutTwoDistinctPointsOfTheLevelIsHiddenAndLaysNoTile) {
    // Either end missing, the same point twice, and an index past the points of this small level.
    const std::pair<Int, Int> ends[] = {{-1, 0}, {0, -1}, {1, 1}, {0, 99}};
    for (const auto& [p0, p1] : ends) {
        SCOPED_TRACE(testing::Message() << p0 << "," << p1);
        cRoad* made = road();
        made->setConnectionPoint(p0, p1);
        // Shown beforehand, so that being hidden afterwards is the work of the refresh.
        made->show();
        made->updateView(false);
        EXPECT_FALSE(made->getVisible());
        EXPECT_TRUE(made->getTiles().empty());
    }
}

TEST_F(RoadTilesTest, AGrowingRoadReachesTheFractionFromItsFirstEndOpaqueAndNothingAtZero) {
    cRoad* made = road();
    made->setConnectionPoint(index("a"), index("b"));
    // A faint road makes the opaque tiles expected after building a real change.
    made->setAlpha(0.3f);
    made->updateView(false);
    const std::vector<cViewHandle<cProgressFloat>> whole = handles(*made);
    ASSERT_EQ(whole.size(), 4u);

    // Half of 100 is 50: one full tile of 30 and one cut to 20. The centres stay at 115 and 145,
    // as in the whole row.
    made->buildProcess(0.5f);
    std::vector<cProgressFloat*> tiles = made->getTiles();
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_NEAR(tiles[0]->getPosition().x, 115, 1e-3f);
    EXPECT_NEAR(tiles[1]->getPosition().x, 145, 1e-3f);
    EXPECT_FLOAT_EQ(tiles[1]->m_currentValue, 20.0f);
    for (cProgressFloat* tile : tiles) EXPECT_FLOAT_EQ(tile->getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(made->cControl::getAlpha(), 1.0f);
    // The whole row went with the frame; the next refresh keeps what is built.
    ASSERT_TRUE(frame());
    for (const auto& tile : whole) EXPECT_FALSE(tile.isValid());
    // The points are still those of the whole road, yet the refresh must not lay its four tiles
    // again over the two built so far.
    made->updateView(false);
    EXPECT_EQ(made->getTiles().size(), 2u);

    // Not clamped: beyond the far end.
    made->buildProcess(1.5f);
    // One and a half times 100 is 150, which is five full tiles.
    EXPECT_EQ(made->getTiles().size(), 5u);
    made->buildProcess(0.0f);
    EXPECT_TRUE(made->getTiles().empty());
    // Each call counts, the one at zero included.
    EXPECT_EQ(made->getBuildProcessCount(), 3);
}

TEST_F(RoadTilesTest, AnEndUnderABuildingLiesAtItsArrangementPosition) {
    cBuilding* warehouse = building("store");
    ASSERT_NE(warehouse, nullptr);
    warehouse->setMapPosition(Vector2(400, 320));
    ASSERT_EQ(warehouse->getCenter(), Vector2(400, 320));
    // The point itself was entered at y 300, so 320 has to come from the building. The point v has
    // no building and keeps its own position.
    EXPECT_EQ(cRoad::getRoadPointPos(index("w")), Vector2(400, 320));
    EXPECT_EQ(cRoad::getRoadPointPos(index("v")), Vector2(400, 200));
    // An index outside the level gives the origin instead of an error.
    EXPECT_EQ(cRoad::getRoadPointPos(99), Vector2(0, 0));

    cRoad* made = road();
    made->setConnectionPoint(index("w"), index("v"));
    // Measured between the resolved ends, 320 - 200 = 120; the point's own y would give 100.
    EXPECT_FLOAT_EQ(made->getLength(), 120.0f);
    made->updateView(false);
    const std::vector<cProgressFloat*> tiles = made->getTiles();
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_NEAR(tiles[0]->getPosition().x, 400, 1e-3f);
    // The road runs upwards from 320, so the first centre is 15 less, and 120 divides into four
    // full tiles with no cut.
    EXPECT_NEAR(tiles[0]->getPosition().y, 305, 1e-3f);
    EXPECT_NEAR(tiles[0]->getAngle(), 90, 1e-3f);
    EXPECT_FLOAT_EQ(tiles[3]->m_currentValue, 30.0f);
}

TEST_F(RoadTilesTest, ThePrototypeReadsItsTileAndTheAttackIconOffsetAndTheRecordHoldsBothPoints) {
    auto* made = new cRoad(m_map);
    made->loadXML(TestSupport::parseXml("<Road attack_icon_offset='3,-24'><TileTemplate size='40,12' "
                                        "ProgressMaxValue='40' Side='1' color='FF102030'/></Road>")
                      .get());
    cProgressFloat* prototype = made->getTilePrototype();
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->getSize(), Vector2(40, 12));
    EXPECT_FLOAT_EQ(prototype->m_maxValue, 40.0f);
    EXPECT_EQ(prototype->getSide(), 1u);
    // The prototype is only a pattern for the copies, so it is not drawn itself.
    EXPECT_FALSE(prototype->getVisible());
    EXPECT_EQ(made->getRoadColor(), prototype->getColor());
    EXPECT_EQ(made->getAttackIconOffset(), Vector2(3, -24));

    made->setConnectionPoint(index("a"), index("b"));
    std::vector<unsigned char> bytes;
    cBufferWriter writer(&bytes);
    made->saveBinState(writer);
    // One byte is enough for an index on so small a level, which leaves the upper three bytes of
    // each number zero.
    const unsigned char a = static_cast<unsigned char>(index("a"));
    const unsigned char b = static_cast<unsigned char>(index("b"));
    // The record is two 32-bit numbers, first point then second, lowest byte first. A change of
    // order or width would break reading records already written.
    EXPECT_EQ(bytes, (std::vector<unsigned char>{a, 0, 0, 0, b, 0, 0, 0}));
    auto* copy = new cRoad(m_map);
    cBufferReader reader(&bytes);
    copy->loadBinState(reader);
    EXPECT_EQ(copy->getPoint1(), index("a"));
    EXPECT_EQ(copy->getPoint2(), index("b"));
    discard(copy, ENGINE_WHERE);
    discard(made, ENGINE_WHERE);
}

} // namespace
