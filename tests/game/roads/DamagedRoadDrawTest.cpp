// A damaged road of the sample prototype on a small level, as the recording device draws it: its own
// picture one sprite stretched along its arc, as long as the arc and as high as a tile, over the
// row of its remains' tiles; the cursor resting on it gives the same sprite its hover picture.
#include "game/roads/DamagedRoad.h"

#include "engine/graphics/Texture.h"
#include "engine/ui/ProgressFloat.h"
#include "engine/ui/Storage.h"
#include "platform/headless/Headless.h"
#include "support/DrawnSprites.h"
#include "support/TinyLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Engine;

namespace {

using sSprite = TestSupport::sDrawnSprite;

// The start point on "home" joined by a road to "a"; from "a" a free arc to "b", off the network.
class DamagedRoadDrawTest : public TestSupport::cTinyLevel {
protected:
    void SetUp() override {
        cTinyLevel::SetUp();
        point("home", Vector2(100, 300));
        point("a", Vector2(300, 300));
        point("b", Vector2(600, 420));
        startPoint("home");
        arc("home", "a");
        arc("a", "b", ARC_OPEN_LAND);
        enter();
        m_map->setBirdsEnabled(false);
        m_map->setCloudsEnabled(false);
        ASSERT_TRUE(frame());
        for (cDamagedRoad* road : cStorage<cDamagedRoad, 0>::snapshot())
            if (road->getPoint1() + road->getPoint2() == index("a") + index("b")) m_road = road;
        ASSERT_NE(m_road, nullptr);
    }
    Platform::Headless::cRecordingDevice& device() { return *Platform::Headless::gpu().m_device; }
    // The sprites of one frame, in drawing order.
    std::vector<sSprite> drawFrame() {
        device().m_log.clear();
        EXPECT_TRUE(frame());
        return TestSupport::drawnSprites(device());
    }
    static UInt handleOf(cControl& _control) {
        cTexture* texture = _control.getTexture();
        return texture ? texture->getTexture().handle : 0;
    }
    static std::vector<std::size_t> ofTexture(const std::vector<sSprite>& _sprites, UInt _texture) {
        std::vector<std::size_t> out;
        for (std::size_t k = 0; k < _sprites.size(); ++k)
            if (_sprites[k].texture == _texture) out.push_back(k);
        return out;
    }
    // The tiles of the row between "a" and "b" (the road from "home" has its own damaged road).
    std::vector<std::size_t> rowTiles(const std::vector<sSprite>& _sprites) const {
        std::vector<std::size_t> out;
        for (std::size_t k : ofTexture(_sprites, handleOf(*m_road->getTilePrototype())))
            if (_sprites[k].centre().x > 300 - m_map->getScrollOffset()) out.push_back(k);
        return out;
    }
    // Its picture (and the hover tint over it, of the same picture): centred between the ends (the
    // device's half-pixel aside), as long as the arc along it, as high as a tile; drawn after every
    // tile of its row.
    void expectAlongTheArc(const std::vector<sSprite>& _sprites, UInt _texture) {
        const std::vector<std::size_t> own = ofTexture(_sprites, _texture);
        ASSERT_FALSE(own.empty());
        const Vector2 a = m_map->getPoints()[static_cast<std::size_t>(index("a"))].Pos;
        const Vector2 b = m_map->getPoints()[static_cast<std::size_t>(index("b"))].Pos;
        const Float length = sSprite::distance(a, b);
        const Vector2 mid((a.x + b.x) / 2 - m_map->getScrollOffset(), (a.y + b.y) / 2);
        for (std::size_t k : own) {
            const sSprite& sprite = _sprites[k];
            EXPECT_NEAR(sprite.centre().x, mid.x, 0.51f);
            EXPECT_NEAR(sprite.centre().y, mid.y, 0.51f);
            EXPECT_NEAR(sprite.width(), length, 0.01f);
            EXPECT_NEAR(sprite.height(), m_road->getTilePrototype()->getSize().y, 0.01f);
            // Its long edge runs along the arc, either way round.
            const Vector2 edge(sprite.corners[1].x - sprite.corners[0].x, sprite.corners[1].y - sprite.corners[0].y);
            EXPECT_NEAR(std::abs(edge.x * (b.x - a.x) + edge.y * (b.y - a.y)), length * length, 1.0f);
            for (std::size_t tile : rowTiles(_sprites)) EXPECT_LT(tile, k);
        }
    }

    cDamagedRoad* m_road = nullptr;
};

TEST_F(DamagedRoadDrawTest, ItsPictureIsStretchedAlongItsArcOverItsTilesAndHoveredTakesTheHoverPicture) {
    ASSERT_TRUE(m_road->isPlayerConnected());
    cProgressFloat* prototype = m_road->getTilePrototype();
    ASSERT_NE(prototype, nullptr);
    const std::vector<sSprite> sprites = drawFrame();
    // The remains: a row of tiles as long as the arc (about 323 units: 11 tiles of 32).
    EXPECT_EQ(rowTiles(sprites).size(), 11u);
    const UInt normal = handleOf(*m_road);
    ASSERT_NE(normal, 0u);
    expectAlongTheArc(sprites, normal);

    // Resting on its middle: the same sprite, its hover picture.
    const Vector2 at(450 - m_map->getScrollOffset(), 360);
    ASSERT_TRUE(m_road->pointInRect(at));
    moveTo(at.x, at.y);
    ASSERT_TRUE(frame());
    const UInt hover = handleOf(*m_road);
    EXPECT_NE(hover, normal);
    expectAlongTheArc(drawFrame(), hover);
}

} // namespace
