// The dragged road on a small level: hidden when made, its start at a building's arrangement
// position or the point's, its free end at the cursor with the scroll added, a row of translucent
// tiles in the prototype's colour laid anew at every refresh (the last cut, turned to the left, none
// on the start), and none of one move's tiles left alive after the frame that followed the next.
#include "game/roads/DraggedRoad.h"

#include "engine/ui/ViewHandle.h"
#include "game/buildings/Building.h"
#include "game/level/graph/ObjectType.h"
#include "support/TinyLevel.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

// a (100, 200) on open land; w (400, 300) under a warehouse whose arrangement position lies 20 lower.
class DraggedRoadTest : public TestSupport::cTinyLevel {
protected:
    void SetUp() override {
        cTinyLevel::SetUp();
        point("a", Vector2(100, 200));
        point("w", Vector2(400, 300));
        arc("a", "w", ARC_OPEN_LAND);
        startPoint("a");
        store("store", OT_WAREHOUSE, "w");
        enter();
        building("store")->setMapPosition(Vector2(400, 320));
        ASSERT_TRUE(frame());
        m_road = dynamic_cast<cDraggedRoad*>(cLevelObject::create(OT_DRAGGED_ROAD, m_map));
        ASSERT_NE(m_road, nullptr);
        cProgressFloat* prototype = m_road->getTilePrototype();
        prototype->setSize(Vector2(30, 16));
        prototype->m_maxValue = 30;
        prototype->setColor(DXColor(0.2f, 0.4f, 0.6f, 1));
    }
    std::vector<cViewHandle<cProgressFloat>> tiles() const {
        std::vector<cViewHandle<cProgressFloat>> out;
        for (cProgressFloat* tile : m_road->getTiles()) out.emplace_back(tile);
        return out;
    }
    cDraggedRoad* m_road = nullptr;
};

TEST_F(DraggedRoadTest, ItsTranslucentTilesRunFromItsStartToTheCursorCutAtTheLastAndTurnedToTheLeft) {
    EXPECT_FALSE(m_road->getVisible());
    // "alfa_param" of the shipped road.
    EXPECT_FLOAT_EQ(m_road->getAlpha(), 0.6f);
    m_road->setConnectionPoint(index("a"), index("w"));
    EXPECT_EQ(m_road->getStartPoint(), index("a"));
    EXPECT_EQ(m_road->getStart(), Vector2(100, 200));
    m_road->show();
    struct sCase {
        const char* name;
        Vector2 cursor;
        std::size_t tiles;
        Float last;
        Float angle;
        UInt side;
        Float dx; // the direction of the row
    };
    const sCase cases[] = {
        {"95 to the right", {195, 200}, 4, 5, 0, 1, 1},
        {"95 to the left", {5, 200}, 4, 5, 360, 0, -1},
        {"on the start", {100, 200}, 0, 0, 0, 0, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_road->setDragEnd(c.cursor);
        m_road->updateView(false);
        const std::vector<cProgressFloat*> laid = m_road->getTiles();
        ASSERT_EQ(laid.size(), c.tiles);
        for (std::size_t i = 0; i < laid.size(); ++i) {
            EXPECT_NEAR(laid[i]->getPosition().x, 100 + c.dx * (15 + 30 * static_cast<Float>(i)), 1e-3f) << i;
            EXPECT_NEAR(laid[i]->getPosition().y, 200, 1e-3f) << i;
            EXPECT_NEAR(laid[i]->getAngle(), c.angle, 1e-3f) << i;
            EXPECT_EQ(laid[i]->getSide(), c.side) << i;
            EXPECT_FLOAT_EQ(laid[i]->getAlpha(), 0.6f) << i;
            EXPECT_EQ(laid[i]->getColor().r, 0.2f) << i;
            EXPECT_TRUE(laid[i]->isVisible()) << i;
            EXPECT_FLOAT_EQ(laid[i]->m_currentValue, i + 1 < laid.size() ? 30.0f : c.last) << i;
        }
    }
    // Hidden when asked, or without a start.
    m_road->updateView(true);
    EXPECT_FALSE(m_road->getVisible());
}

TEST_F(DraggedRoadTest, ItsStartLiesAtABuildingsArrangementPositionAndItsEndTakesTheScroll) {
    m_road->setConnectionPoint(index("w"), -1);
    EXPECT_EQ(m_road->getStart(), Vector2(400, 320));
    m_map->dragMap(-60);
    const Float scroll = m_map->getScrollOffset();
    ASSERT_GT(scroll, 0.0f);
    m_road->setDragEnd(Vector2(400 - scroll, 200));
    EXPECT_EQ(m_road->getDragEnd(), Vector2(400, 200));
    m_road->show();
    m_road->updateView(false);
    const std::vector<cProgressFloat*> laid = m_road->getTiles();
    ASSERT_EQ(laid.size(), 4u);
    // In view coordinates: the scroll off x; upwards.
    EXPECT_NEAR(laid[0]->getPosition().x, 400 - scroll, 1e-3f);
    EXPECT_NEAR(laid[0]->getPosition().y, 305, 1e-3f);
    EXPECT_NEAR(laid[0]->getAngle(), 90, 1e-3f);
    EXPECT_FLOAT_EQ(laid[3]->m_currentValue, 30.0f);
}

TEST_F(DraggedRoadTest, EveryMoveLaysAllTilesAnewAndNoneOfTheLastMoveOutlivesTheFrame) {
    m_road->setConnectionPoint(index("a"), -1);
    m_road->show();
    std::vector<cViewHandle<cProgressFloat>> before;
    for (Int move = 0; move < 5; ++move) {
        SCOPED_TRACE(move);
        m_road->setDragEnd(Vector2(160 + 25 * static_cast<Float>(move), 260));
        m_road->updateView(false);
        const std::vector<cViewHandle<cProgressFloat>> now = tiles();
        ASSERT_FALSE(now.empty());
        for (const auto& tile : now)
            for (const auto& old : before) EXPECT_FALSE(tile == old);
        ASSERT_TRUE(frame());
        for (const auto& old : before) EXPECT_FALSE(old.isValid());
        for (const auto& tile : now) EXPECT_TRUE(tile.isValid());
        before = now;
    }
    // Taken away with the road, as the map does when the button is released.
    m_road->deleteTiles();
    EXPECT_TRUE(m_road->getTiles().empty());
    ASSERT_TRUE(frame());
    for (const auto& old : before) EXPECT_FALSE(old.isValid());
}

} // namespace
