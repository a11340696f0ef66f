// The effect documents the game ships, run to their end on 1/60 s frames as their creators make
// them: sparks over a control (its rectangle, its depth + 1) and an award burst with no parent.
// Each leaves the live views as they were, and every view it made drew with its picture.
#include "game/interface/effects/AwardEffect.h"
#include "game/interface/effects/GlowEffect.h"
#include "game/interface/effects/NewControlEffect.h"
#include "support/EffectsFixture.h"

using namespace Engine;

namespace {

class ShippedEffectsTest : public TestSupport::cEffectsFixture {
protected:
    void SetUp() override {
        cEffectsFixture::SetUp();
        begin(1.0f / 60);
    }
    // Frames until the view has gone and the live views are back to the count, at most 10 s.
    Int runOut(const cViewHandle<cView>& _effect, std::size_t _live) {
        for (Int n = 1; n <= 600; ++n) {
            frame();
            if (!_effect.isValid() && liveCount() == _live) return n;
        }
        return -1;
    }
};

TEST_F(ShippedEffectsTest, TheSparksOverAControlRunOutAndLeaveNothing) {
    auto* button = new cControl(nullptr);
    button->setPosition(Vector2(400, 300));
    button->setSize(Vector2(140, 28));
    button->setDeep(21);
    button->show();
    button->enable();
    const std::size_t live = liveCount();
    Rect rect;
    button->getRect(rect);
    auto* fx = new cNewControlEffect(button, rect, button->getDeep() + 1, cNewControlEffect::DOCUMENT);
    fx->show();
    ASSERT_EQ(fx->getEmitters().size(), 8u);
    frames(10);
    std::size_t sparks = 0;
    for (cSprinkleEffect* e : fx->getEmitters()) {
        for (cWaterParticle* spark : e->getParticles()) {
            EXPECT_NE(spark->getTexture(), nullptr);
            EXPECT_EQ(spark->getDeep(), 22);
            EXPECT_TRUE(spark->isVisible());
            ++sparks;
        }
    }
    EXPECT_GT(sparks, 0u);
    const Int frames = runOut(cViewHandle<cView>(fx), live);
    EXPECT_GT(frames, 30);
    EXPECT_LT(frames, 120);
}

TEST_F(ShippedEffectsTest, TheAwardBurstRunsOutAndLeavesNothing) {
    const std::size_t live = liveCount();
    auto* fx = new cAwardEffect(nullptr, Vector2(400, 400));
    ASSERT_EQ(fx->getComets().size(), 3u);
    for (cComet* comet : fx->getComets()) {
        ASSERT_NE(comet, nullptr);
        EXPECT_GT(comet->getFlightTime(), 0);
        ASSERT_NE(comet->getTail(), nullptr);
        EXPECT_EQ(comet->getTail()->getColorTable().size(), 3u);
    }
    frames(30);
    Int glows = 0;
    for (cView* view : cView::getLiveViews()) {
        if (auto* glow = dynamic_cast<cGlowEffect*>(view)) {
            EXPECT_NE(glow->getTexture(), nullptr);
            ++glows;
        }
    }
    EXPECT_GT(glows, 30);
    const Int frames = runOut(cViewHandle<cView>(fx), live);
    EXPECT_GT(frames, 60);
    EXPECT_LT(frames, 200);
}

} // namespace
