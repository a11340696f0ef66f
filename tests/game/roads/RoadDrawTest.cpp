// Roads on a small level as the recording device draws them: each tile one sprite of the tile's
// picture, centred on the part of the tile that is drawn, turned by the road's direction and as long
// as that part, the last one cut; the same for the dragged road's tiles.
#include "game/roads/Road.h"

#include "engine/graphics/Texture.h"
#include "game/level/graph/ObjectType.h"
#include "game/roads/DraggedRoad.h"
#include "platform/headless/Headless.h"
#include "support/DrawnSprites.h"
#include "support/TinyLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace Engine;

namespace {

using sSprite = TestSupport::sDrawnSprite;

// a (100, 200), b (200, 200), c (300, 300), d (130, 260) on open land.
class RoadDrawTest : public TestSupport::cTinyLevel {
protected:
    void SetUp() override {
        cTinyLevel::SetUp();
        point("a", Vector2(100, 200));
        point("b", Vector2(200, 200));
        point("c", Vector2(300, 300));
        point("d", Vector2(130, 260));
        arc("a", "b", ARC_OPEN_LAND);
        enter();
        m_map->setBirdsEnabled(false);
        m_map->setCloudsEnabled(false);
        ASSERT_TRUE(frame());
    }
    Platform::Headless::cRecordingDevice& device() { return *Platform::Headless::gpu().m_device; }
    // The sprites of one frame, in drawing order.
    std::vector<sSprite> drawFrame() {
        device().m_log.clear();
        EXPECT_TRUE(frame());
        return TestSupport::drawnSprites(device());
    }
    // Tiles 30 wide and 10 high of a real picture.
    static void setTile(cRoad& _road) {
        cProgressFloat* prototype = _road.getTilePrototype();
        prototype->loadXML(TestSupport::parseXml("<TileTemplate Picture='Textures/card.png' "
                                                 "size='30,10' ProgressMaxValue='30' Side='1'/>")
                               .get());
        ASSERT_NE(prototype->getTexture(), nullptr);
    }
    static UInt handleOf(cControl& _control) {
        cTexture* texture = _control.getTexture();
        return texture ? texture->getTexture().handle : 0;
    }
    static std::vector<sSprite> ofTexture(const std::vector<sSprite>& _sprites, UInt _texture) {
        std::vector<sSprite> out;
        for (const sSprite& sprite : _sprites)
            if (sprite.texture == _texture) out.push_back(sprite);
        return out;
    }
    // The sprites of the row from the first end along u, each centred on the drawn part of its tile
    // and as long as that part, turned by the direction's angle (degrees on the screen); the origin is
    // where the screen puts the view position (0, 0).
    static void expectRow(const std::vector<sSprite>& _sprites, const Vector2& _from, const Vector2& _u, Float _length,
        Float _angle, const Vector2& _origin) {
        const Float width = 30;
        const std::size_t count = static_cast<std::size_t>(std::ceil(_length / width));
        ASSERT_EQ(_sprites.size(), count);
        for (std::size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            const Float start = width * static_cast<Float>(i);
            const Float drawn = std::min(width, _length - start);
            const Float middle = start + drawn / 2;
            EXPECT_NEAR(_sprites[i].centre().x - _origin.x, _from.x + _u.x * middle, 0.01f);
            EXPECT_NEAR(_sprites[i].centre().y - _origin.y, _from.y + _u.y * middle, 0.01f);
            EXPECT_NEAR(_sprites[i].width(), drawn, 0.01f);
            // A tile of a road pointing left is turned by 180°, so that none is drawn upside down.
            const Float upright = _u.x < 0 ? _angle + 180 : _angle;
            const Float turn = std::remainder(_sprites[i].angle() - upright, 360.0f);
            EXPECT_NEAR(turn, 0, 0.01f) << _sprites[i].angle();
        }
    }
};

TEST_F(RoadDrawTest, EachTileIsOneSpriteCentredOnItsDrawnPartTurnedAlongTheRoadTheLastOneCut) {
    struct sCase {
        const char* name;
        const char* p0;
        const char* p1;
        Vector2 from;
        Vector2 to;
    };
    const sCase cases[] = {
        {"to the right", "a", "b", {100, 200}, {200, 200}},
        {"to the left", "b", "a", {200, 200}, {100, 200}},
        {"down to the right", "d", "c", {130, 260}, {300, 300}},
        {"up to the left", "c", "a", {300, 300}, {100, 200}},
    };
    // Where the screen puts view positions: a full tile's sprite centre against its control.
    auto* probe = dynamic_cast<cRoad*>(cLevelObject::create(OT_ROAD, m_map));
    ASSERT_NE(probe, nullptr);
    setTile(*probe);
    probe->setConnectionPoint(index("a"), index("b"));
    probe->updateView(false);
    ASSERT_EQ(probe->getTiles().size(), 4u);
    const UInt texture = handleOf(*probe->getTiles()[0]);
    ASSERT_NE(texture, 0u);
    std::vector<sSprite> sprites = ofTexture(drawFrame(), texture);
    ASSERT_EQ(sprites.size(), 4u);
    const Vector2 origin(sprites[0].centre().x - probe->getTiles()[0]->getPosition().x,
        sprites[0].centre().y - probe->getTiles()[0]->getPosition().y);
    probe->updateView(true);

    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* road = dynamic_cast<cRoad*>(cLevelObject::create(OT_ROAD, m_map));
        ASSERT_NE(road, nullptr);
        setTile(*road);
        road->setConnectionPoint(index(c.p0), index(c.p1));
        road->updateView(false);
        const Vector2 d(c.to.x - c.from.x, c.to.y - c.from.y);
        const Float length = std::hypot(d.x, d.y);
        const Vector2 u(d.x / length, d.y / length);
        const Float angle = std::atan2(u.y, u.x) * 180 / std::numbers::pi_v<Float>;
        expectRow(ofTexture(drawFrame(), texture), c.from, u, length, angle, origin);
        road->updateView(true);
    }

    // The dragged road's tiles likewise, from its start to the cursor.
    auto* dragged = dynamic_cast<cDraggedRoad*>(cLevelObject::create(OT_DRAGGED_ROAD, m_map));
    ASSERT_NE(dragged, nullptr);
    setTile(*dragged);
    dragged->setConnectionPoint(index("a"), -1);
    dragged->setDragEnd(Vector2(170, 270));
    dragged->show();
    dragged->updateView(false);
    const Float length = std::hypot(70.0f, 70.0f);
    expectRow(
        ofTexture(drawFrame(), texture), Vector2(100, 200), Vector2(70 / length, 70 / length), length, 45, origin);
}

} // namespace
