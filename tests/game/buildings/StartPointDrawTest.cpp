// The start point's go-back bridge as the recording device draws it: the back button on the start
// point's ellipse point, the copied tiles one projected tile length apart out to beyond the screen's
// left edge, the base under them as long as the bridge and at their angle, and the caravan starting
// on the last tile and moving along the base to the start point.
#include "game/buildings/StartPoint.h"

#include "StartPointFixture.h"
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

class StartPointDrawTest : public cStartPointLevel {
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

// The bridge points left from the start point at (240, 300); tiles of 40, a margin of 30.
TEST_F(StartPointDrawTest, TheBridgeRunsFromTheStartPointBeyondTheScreenEdgeAndTheCaravanDrivesAlongIt) {
    sProto proto;
    proto.margin = 30;
    proto.tileWidth = 40;
    proto.backWidth = 30;
    prototype(proto);
    enterWith(Vector2(240, 300), 180);
    cStartPoint* s = start();
    const UInt pieceTexture = handleOf(s->getBackButton());
    const UInt baseTexture = handleOf(s->getBridgeBase());
    const UInt caravanTexture = handleOf(s->getCaravan());
    ASSERT_NE(pieceTexture, 0u);
    ASSERT_NE(baseTexture, 0u);
    ASSERT_NE(caravanTexture, 0u);
    ASSERT_NE(pieceTexture, baseTexture);
    ASSERT_NE(baseTexture, caravanTexture);

    const std::vector<sDrawnSprite> sprites = drawFrame();
    const std::vector<sDrawnSprite> pieces = ofTexture(sprites, pieceTexture);
    ASSERT_EQ(pieces.size(), s->getTiles().size());
    ASSERT_GE(pieces.size(), 3u);
    // Where the screen puts view positions: the back button's sprite against its control.
    const Vector2 origin(pieces[0].centre().x - s->getBackButton()->getPosition().x,
        pieces[0].centre().y - s->getBackButton()->getPosition().y);
    const Vector2 p = s->getEllipsePoint(s->getBridgeAngle());
    const Float lt = tileLength();
    const Float lb = 30;
    EXPECT_NEAR(lt, 40, 1e-3f);

    // Sorted from the start point outwards, leftwards on the screen.
    std::vector<sDrawnSprite> row = pieces;
    std::sort(row.begin(), row.end(), [](const auto& _a, const auto& _b) { return _a.centre().x > _b.centre().x; });
    EXPECT_NEAR(row[0].centre().x - origin.x, p.x, 0.01f);
    EXPECT_NEAR(row[0].width(), lb, 0.01f);
    for (std::size_t k = 1; k < row.size(); ++k) {
        SCOPED_TRACE(k);
        const Float along = (lb + lt) / 2 + lt * static_cast<Float>(k - 1);
        EXPECT_NEAR(row[k].centre().x - origin.x, p.x - along, 0.01f);
        EXPECT_NEAR(row[k].centre().y - origin.y, p.y, 0.01f);
        EXPECT_NEAR(row[k].width(), lt, 0.01f);
        EXPECT_NEAR(lineTurn(row[k].angle(), row[0].angle()), 0, 0.01f);
    }
    // The last tile's centre is still within the margin, its outer end beyond the screen's edge.
    const sDrawnSprite& last = row.back();
    EXPECT_GE(last.centre().x - origin.x, -30.0f);
    EXPECT_LT(last.centre().x - origin.x - lt / 2, 0.0f);

    // The base: from the start point to the last tile's centre, at the tiles' angle.
    const std::vector<sDrawnSprite> bases = ofTexture(sprites, baseTexture);
    ASSERT_EQ(bases.size(), 1u);
    const Float far = last.centre().x - origin.x;
    EXPECT_NEAR(bases[0].width(), p.x - far, 0.01f);
    EXPECT_NEAR(bases[0].centre().x - origin.x, (p.x + far) / 2, 0.01f);
    EXPECT_NEAR(bases[0].centre().y - origin.y, p.y, 0.01f);
    EXPECT_NEAR(lineTurn(bases[0].angle(), row[0].angle()), 0, 0.01f);

    // The caravan sets out on the last tile and moves along the base towards the start point.
    std::vector<sDrawnSprite> caravan = ofTexture(sprites, caravanTexture);
    ASSERT_EQ(caravan.size(), 1u);
    // The frame drawn has moved it once already, at 50 a second.
    const Float perFrame = 50 * DEFAULT_STEP;
    const Vector2 from(caravan[0].centre().x - origin.x, caravan[0].centre().y - origin.y);
    EXPECT_NEAR(from.x, far + perFrame, 0.01f);
    EXPECT_NEAR(from.y, p.y, 0.01f);
    Float x = from.x;
    for (Int second = 1; second <= 4 && s->isArriving(); ++second) {
        for (Int k = 0; k < 59; ++k) ASSERT_TRUE(frame());
        caravan = ofTexture(drawFrame(), caravanTexture);
        if (!s->isArriving()) break;
        ASSERT_EQ(caravan.size(), 1u) << second;
        const Vector2 at(caravan[0].centre().x - origin.x, caravan[0].centre().y - origin.y);
        EXPECT_NEAR(at.x, far + perFrame * static_cast<Float>(1 + 60 * second), 0.05f) << second;
        EXPECT_NEAR(at.y, p.y, 0.01f) << second;
        EXPECT_GT(at.x, x);
        EXPECT_LE(at.x, p.x + 1);
        x = at.x;
    }
    ASSERT_TRUE(untilBorn(300));
    EXPECT_TRUE(ofTexture(drawFrame(), caravanTexture).empty());
}

} // namespace
