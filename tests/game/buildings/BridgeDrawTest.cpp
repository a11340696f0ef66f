// The exit bridge as the recording device draws it: the gates on the bridge's ellipse point, the
// copied tiles one projected tile length apart and the far piece just after them out to beyond the
// screen's right edge, the base beneath them as long as the bridge and at their angle, and the loaded
// caravan moving along them while it crosses.
#include "game/buildings/BridgeFixture.h"

#include "engine/graphics/Texture.h"
#include "platform/headless/Headless.h"
#include "support/DrawnSprites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Engine;
using namespace TestSupport;

namespace {

class BridgeDrawTest : public cBridgeLevel {
protected:
    Platform::Headless::cRecordingDevice& device() { return *Platform::Headless::gpu().m_device; }
    std::vector<sDrawnSprite> drawFrame() {
        device().m_log.clear();
        EXPECT_TRUE(frame());
        return drawnSprites(device());
    }
    static UInt handleOf(cControl* _control) {
        cTexture* texture = _control ? _control->getTexture() : nullptr;
        return texture ? texture->getTexture().handle : 0;
    }
    static std::vector<sDrawnSprite> ofTexture(const std::vector<sDrawnSprite>& _sprites, UInt _texture) {
        std::vector<sDrawnSprite> out;
        for (const sDrawnSprite& sprite : _sprites)
            if (sprite.texture == _texture) out.push_back(sprite);
        return out;
    }
    // Two angles in degrees that draw the same line.
    static Float lineTurn(Float _a, Float _b) { return std::remainder(_a - _b, 180.0f); }
};

// The bridge points right from (500, 300); gates and tiles of 40, a far piece of 60, no margin.
TEST_F(BridgeDrawTest, ThePiecesRunFromTheEllipsePointBeyondTheScreenEdgeAndTheCaravanCrossesAlongThem) {
    sBridgeSpec spec;
    spec.at = Vector2(500, 300);
    enterWith(spec);
    cBridge* b = bridge();
    // Loaded, the caravan sets out.
    b->setUpgradeLevel(cBridge::LEVEL_LOADED);
    b->setLoaded(true);
    b->updateVisualState();
    b->startCaravan();
    b->updateView(false);
    const UInt pieceTexture = handleOf(b->getGates());
    const UInt baseTexture = handleOf(b->getBridgeBase());
    const UInt caravanTexture = handleOf(b->getCaravan());
    ASSERT_NE(pieceTexture, 0u);
    ASSERT_NE(baseTexture, 0u);
    ASSERT_NE(caravanTexture, 0u);
    ASSERT_NE(pieceTexture, baseTexture);
    ASSERT_NE(pieceTexture, caravanTexture);
    ASSERT_NE(baseTexture, caravanTexture);

    const std::vector<sDrawnSprite> sprites = drawFrame();
    const std::vector<sDrawnSprite> pieces = ofTexture(sprites, pieceTexture);
    ASSERT_EQ(pieces.size(), b->getTiles().size());
    ASSERT_GE(pieces.size(), 4u);
    std::vector<sDrawnSprite> row = pieces;
    std::sort(row.begin(), row.end(), [](const auto& _a, const auto& _b) { return _a.centre().x < _b.centre().x; });
    // Where the screen puts view positions: the gates' sprite against their control.
    const Vector2 origin(
        row[0].centre().x - b->getGates()->getPosition().x, row[0].centre().y - b->getGates()->getPosition().y);
    const Vector2 p = b->getEllipsePoint(b->getBridgeAngle());
    EXPECT_NEAR(row[0].centre().x - origin.x, p.x, 0.01f);
    EXPECT_NEAR(row[0].width(), 40, 0.01f);
    for (std::size_t k = 1; k + 1 < row.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(row[k].centre().x - origin.x, p.x + 40 * static_cast<Float>(k), 0.01f);
        EXPECT_NEAR(row[k].centre().y - origin.y, p.y, 0.01f);
        EXPECT_NEAR(row[k].width(), 40, 0.01f);
        EXPECT_NEAR(lineTurn(row[k].angle(), row[0].angle()), 0, 0.01f);
    }
    // The last tile's centre is on the screen, the next would not be; the far piece after it
    // crosses the edge.
    const sDrawnSprite& lastTile = row[row.size() - 2];
    EXPECT_LT(lastTile.centre().x - origin.x, 800.0f);
    EXPECT_GE(lastTile.centre().x - origin.x + 40, 800.0f);
    const sDrawnSprite& far = row.back();
    EXPECT_NEAR(far.width(), 60, 0.01f);
    EXPECT_NEAR(far.centre().x - origin.x, lastTile.centre().x - origin.x + 50, 0.01f);
    EXPECT_LT(far.centre().x - origin.x - 30, 800.0f);
    EXPECT_GT(far.centre().x - origin.x + 30, 800.0f);
    EXPECT_NEAR(lineTurn(far.angle(), row[0].angle()), 0, 0.01f);

    // The base: beneath the pieces from the ellipse point to the far end, at their angle.
    const std::vector<sDrawnSprite> bases = ofTexture(sprites, baseTexture);
    ASSERT_EQ(bases.size(), 1u);
    const Float farEnd = far.centre().x - origin.x;
    EXPECT_NEAR(bases[0].width(), farEnd - p.x, 0.01f);
    EXPECT_NEAR(bases[0].centre().x - origin.x, (p.x + farEnd) / 2, 0.01f);
    EXPECT_NEAR(bases[0].centre().y - origin.y, p.y, 0.01f);
    EXPECT_NEAR(lineTurn(bases[0].angle(), row[0].angle()), 0, 0.01f);

    // The caravan drives from the bridge along the pieces to the far piece, 100 a second.
    std::vector<sDrawnSprite> caravan = ofTexture(sprites, caravanTexture);
    ASSERT_EQ(caravan.size(), 1u);
    const Float perFrame = 100 * DEFAULT_STEP;
    const Vector2 from(caravan[0].centre().x - origin.x, caravan[0].centre().y - origin.y);
    EXPECT_NEAR(from.x, b->getPosition().x + perFrame, 0.05f);
    EXPECT_NEAR(from.y, p.y, 0.01f);
    Float x = from.x;
    for (Int second = 1; second <= 3 && b->isCrossing(); ++second) {
        for (Int k = 0; k < 59; ++k) ASSERT_TRUE(frame());
        caravan = ofTexture(drawFrame(), caravanTexture);
        if (!b->isCrossing()) break;
        ASSERT_EQ(caravan.size(), 1u) << second;
        const Vector2 at(caravan[0].centre().x - origin.x, caravan[0].centre().y - origin.y);
        EXPECT_NEAR(at.x, from.x + perFrame * static_cast<Float>(60 * second), 0.1f) << second;
        EXPECT_NEAR(at.y, p.y, 0.01f) << second;
        EXPECT_GT(at.x, x);
        EXPECT_LE(at.x, farEnd + 1);
        x = at.x;
    }
    // At the end the caravan is gone.
    for (Int k = 0; k < 600 && b->isCrossing(); ++k) ASSERT_TRUE(frame());
    EXPECT_FALSE(b->isCrossing());
    EXPECT_TRUE(ofTexture(drawFrame(), caravanTexture).empty());
}

} // namespace
