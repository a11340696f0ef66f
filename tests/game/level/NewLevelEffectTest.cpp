// The zoom record of one view: the miniature of factor s at the node, steps adding up to T ending on
// the view's own values, restoreValues, the easings' ends, a child left to its own record, a view
// that died, and tuning values of 0 that leave every value finite.
#include "game/level/NewLevelEffect.h"

#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "support/WidgetFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

// Each test puts a picture at a known offset from the screen's centre, hands it to a
// cNewLevelEffect and reads the picture's own position, size, scale and alpha back after each
// call. The order is setEffectBegin or setEffectEnd, then increase with time steps, then
// restoreValues before the next direction starts, since the effect writes straight into the view.
// The easings are also called directly, as plain functions of time, begin value, change and
// duration.
class NewLevelEffectTest : public TestSupport::cWidgetFixture {
protected:
    // A picture of that size whose centre lies at that offset from the screen's centre.
    cPicture* pictureAt(Float _dx, Float _dy, Vector2 _size, cView* _parent = nullptr) {
        auto* picture = new cPicture(_parent);
        picture->setPosition(Vector2(centre().x + _dx, centre().y + _dy));
        picture->setSize(_size);
        picture->show();
        return picture;
    }
    // The zoom scales offsets from this point, so expected positions are derived from it. The cast
    // comes before the division to keep the half of an odd size: 801 gives 400.5.
    static Vector2 centre() {
        return Vector2(static_cast<Float>(iGraphics::instance()->getWidth()) / 2,
            static_cast<Float>(iGraphics::instance()->getHeight()) / 2);
    }
};

TEST_F(NewLevelEffectTest, TheMiniatureStandsAtTheNodeAndStepsAddingUpToTEndOnTheViewsOwnValues) {
    cPicture* view = pictureAt(200, 0, Vector2(100, 40));
    view->setScale(Vector3(2, 2, 2));
    const Vector2 own = view->getPosition();
    const Vector2 node(300, 200);
    cNewLevelEffect effect(view);
    effect.setEffectBegin(2, node, 0.25f, 0.3f, cNewLevelEffect::EASE_LINEAR);
    // The offset from the screen's centre shrinks by s and is laid off from the node: 200 * 0.25 =
    // 50 to the right, 0 vertically. Size and scale shrink by the same s, 100 x 40 to 25 x 10 and
    // 2 to 0.5.
    EXPECT_FLOAT_EQ(view->getPosition().x, node.x + 50);
    EXPECT_FLOAT_EQ(view->getPosition().y, node.y);
    EXPECT_EQ(view->getSize(), Vector2(25, 10));
    EXPECT_EQ(view->getScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_NEAR(view->getAlpha(), 0.25f / 0.6f, 1e-6f);

    // Eight steps of T / 8: on its own values, fully opaque.
    for (int k = 0; k < 8; ++k) effect.increase(0.25f);
    // Eight steps of 0.25 add up to exactly 2 in binary floats, so the tolerance only covers
    // rounding in the interpolated values.
    EXPECT_NEAR(view->getPosition().x, own.x, 1e-3f);
    EXPECT_NEAR(view->getPosition().y, own.y, 1e-3f);
    EXPECT_NEAR(view->getSize().x, 100, 1e-3f);
    EXPECT_NEAR(view->getSize().y, 40, 1e-3f);
    EXPECT_NEAR(view->getScale().z, 2, 1e-4f);
    EXPECT_EQ(view->getAlpha(), 1);

    // Steps that overshoot: restoreValues puts everything back exactly.
    effect.increase(0.7f);
    // Time past T is not clamped: the view runs on beyond its own position, so a caller whose last
    // step overshoots must finish with restoreValues.
    EXPECT_NE(view->getPosition(), own);
    effect.restoreValues();
    EXPECT_EQ(view->getPosition(), own);
    EXPECT_EQ(view->getSize(), Vector2(100, 40));
    EXPECT_EQ(view->getScale(), Vector3(2, 2, 2));
    EXPECT_EQ(view->getAlpha(), 1);

    // Backwards: from its own values into the miniature, the alpha falling from 1 by f.
    effect.setEffectEnd(2, node, 0.25f, 0.3f, cNewLevelEffect::EASE_LINEAR);
    EXPECT_EQ(view->getAlpha(), 1);
    for (int k = 0; k < 4; ++k) effect.increase(0.5f);
    EXPECT_NEAR(view->getPosition().x, node.x + 50, 1e-3f);
    EXPECT_NEAR(view->getSize().x, 25, 1e-3f);
    EXPECT_NEAR(view->getAlpha(), 0.7f, 1e-6f);
}

TEST_F(NewLevelEffectTest, TheEasingsEndsAndTheConstantKindKeepTheBeginValue) {
    // Exact equality matters here: the usual curve 1 - 2^(-10t/d) stops 1/1024 short of its end,
    // which would leave a view slightly off.
    EXPECT_EQ(cNewLevelEffect::easeExpoOut(0.6f, 0.2f, 0.7f, 0.6f), 0.2f + 0.7f);
    EXPECT_EQ(cNewLevelEffect::easeExpoIn(0, 0.2f, 0.7f, 0.6f), 0.2f);
    EXPECT_NEAR(cNewLevelEffect::easeExpoIn(0.6f, 0, 1, 0.6f), 1, 1e-6f);
    // The third argument is the change, not the end value: 1 + (-0.5) * 0.3 / 0.6 = 0.75.
    EXPECT_NEAR(cNewLevelEffect::easeLinear(0.3f, 1, -0.5f, 0.6f), 0.75f, 1e-6f);
    // A duration of 0 gives the end value; the constant its begin value.
    EXPECT_EQ(cNewLevelEffect::easeLinear(0.3f, 1, -0.5f, 0), 0.5f);
    EXPECT_EQ(cNewLevelEffect::easeExpoIn(0.3f, 1, -0.5f, 0), 0.5f);
    EXPECT_EQ(cNewLevelEffect::easeConstant(0.3f, 1, -0.5f, 0), 1);
    // A kind number of 7 yields the linear easing rather than a null pointer.
    EXPECT_EQ(cNewLevelEffect::getEasing(7), &cNewLevelEffect::easeLinear);

    cPicture* view = pictureAt(-100, 50, Vector2(60, 60));
    cNewLevelEffect effect(view);
    effect.setEffectBegin(2, Vector2(100, 100), 0.3f, 0.3f, cNewLevelEffect::EASE_CONSTANT);
    effect.increase(1);
    // Halfway through T the alpha is still its begin value, 0 when zooming in and 1 when zooming
    // out.
    EXPECT_EQ(view->getAlpha(), 0);
    effect.restoreValues();
    effect.setEffectEnd(2, Vector2(100, 100), 0.3f, 0.3f, cNewLevelEffect::EASE_CONSTANT);
    effect.increase(1);
    EXPECT_EQ(view->getAlpha(), 1);
}

TEST_F(NewLevelEffectTest, AChildMovesOnlyByItsOwnRecordAndAViewThatDiedIsLeftAlone) {
    cPicture* parent = pictureAt(100, 0, Vector2(80, 80));
    cPicture* child = pictureAt(120, 10, Vector2(10, 10), parent);
    const Vector2 childAt = child->getPosition();
    cNewLevelEffect effect(parent);
    effect.setEffectBegin(2, Vector2(50, 50), 0.25f, 0.3f, 0);
    effect.increase(0.5f);
    // Zooming a parent does not write to its children, so a child that should zoom along needs an
    // effect of its own.
    EXPECT_EQ(child->getPosition(), childAt);
    EXPECT_EQ(child->getSize(), Vector2(10, 10));

    cPicture* gone = pictureAt(0, 0, Vector2(10, 10));
    cNewLevelEffect late(gone);
    late.setEffectBegin(2, Vector2(50, 50), 0.25f, 0.3f, 0);
    discard(gone, ENGINE_WHERE);
    frame();
    // The effect notices the view's death by itself, without being told. The three calls after
    // this have nothing to compare; they pass by returning normally with no view.
    EXPECT_EQ(late.getView(), nullptr);
    late.increase(0.5f);
    late.setEffectEnd(2, Vector2(50, 50), 0.25f, 0.3f, 0);
    late.restoreValues();
}

TEST_F(NewLevelEffectTest, ATimeOrFactorOfZeroLeavesEveryValueFinite) {
    struct sCase {
        Float time, factor;
    };
    // A zero in either value makes the product T * f zero, and the negative time covers a duration
    // below zero, which a test for equality with 0 alone would miss.
    for (const sCase c : {sCase{0, 0.3f}, sCase{2, 0}, sCase{0, 0}, sCase{-1, 0.3f}}) {
        SCOPED_TRACE(testing::Message() << c.time << " " << c.factor);
        cPicture* view = pictureAt(150, -40, Vector2(64, 32));
        cNewLevelEffect effect(view);
        // The lambda reads the view afresh at each call, so one check serves after every step. A
        // NaN fails isfinite, and the alpha must also stay within 0 to 1.
        const auto finite = [&] {
            const Vector2& at = view->getPosition();
            const Vector2& size = view->getSize();
            const Vector3& scale = view->getScale();
            return std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(size.x) && std::isfinite(size.y) &&
                std::isfinite(scale.x) && std::isfinite(view->getAlpha()) && view->getAlpha() >= 0 &&
                view->getAlpha() <= 1;
        };
        effect.setEffectBegin(c.time, Vector2(10, 10), 0.25f, c.factor, 0);
        EXPECT_TRUE(finite());
        effect.increase(1.0f / 60);
        EXPECT_TRUE(finite());
        // The view's own values must be back before setEffectEnd, which starts from them.
        effect.restoreValues();
        effect.setEffectEnd(c.time, Vector2(10, 10), 0.25f, c.factor, 0);
        effect.increase(1.0f / 60);
        EXPECT_TRUE(finite());
        // The sprite's corners are checked as well, since they are separate values from the
        // position and size tested above.
        const iGraphics::sSprite& sprite = view->getSprite();
        for (const auto& corner : sprite.corners) EXPECT_TRUE(std::isfinite(corner.x) && std::isfinite(corner.y));
        discard(view, ENGINE_WHERE);
    }
}

} // namespace
