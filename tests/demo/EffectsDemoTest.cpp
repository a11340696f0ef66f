// The effects panel from the sample data on a screen of its own, as the demo program shows it, with
// no level screen, on 0.25 s frames: every effect document the game ships run to its end from the
// panel's actions (the flying numbers of its price, each timed effect staying where it was made,
// each simple effect made hidden, shown, hidden and gone with its creator, the sparks over their
// button and the award burst with its comets, tails and glows) leaves the live views as they were;
// the tick row and the bar with its slider.
#include "demo/EffectsDemo.h"

#include "game/interface/effects/AwardEffect.h"
#include "game/interface/effects/FlyingNumber.h"
#include "game/interface/effects/NewControlEffect.h"
#include "game/interface/effects/TimedEffect.h"
#include "game/level/TacticMap.h"
#include "support/EffectsFixture.h"

#include <algorithm>

using namespace Engine;

namespace {

class EffectsDemoTest : public TestSupport::cEffectsFixture {
protected:
    void SetUp() override {
        cEffectsFixture::SetUp();
        begin();
        m_screen = new cView(nullptr);
        m_screen->show();
        m_screen->enable();
        m_beforePanel = liveCount();
        m_panel = new cEffectsDemo(m_screen);
    }
    // The flying numbers under the numbers' button.
    std::vector<cFlyingNumber*> numbers() {
        std::vector<cFlyingNumber*> found;
        for (const auto& [serial, view] : m_panel->getNumbersButton()->getChildren()) {
            if (auto* number = dynamic_cast<cFlyingNumber*>(view)) found.push_back(number);
        }
        return found;
    }

    cView* m_screen = nullptr;
    cEffectsDemo* m_panel = nullptr;
    std::size_t m_beforePanel = 0;
};

TEST_F(EffectsDemoTest, ThePricesNumbersFlyOnePerResourceThatIsNotZeroAndGo) {
    EXPECT_EQ(m_panel->getPrice(), sResourceCargo(30, 0, 12, 5, 0));
    const std::size_t live = liveCount();
    m_panel->makePriceNumbers();
    const std::vector<cFlyingNumber*> made = numbers();
    ASSERT_EQ(made.size(), 3u);
    const std::vector<std::u16string> texts{u"-30", u"-12", u"-5"};
    const Float buttonDeep = m_panel->getNumbersButton()->getDeep();
    for (std::size_t k = 0; k < made.size(); ++k) {
        EXPECT_EQ(made[k]->getNumberText()->getText(), texts[k]);
        EXPECT_TRUE(made[k]->getIcon()->isVisible());
        EXPECT_EQ(made[k]->getDeep(), buttonDeep + 1);
        if (k > 0) {
            EXPECT_GT(made[k]->getPosition().x, made[k - 1]->getPosition().x); // side by side
        }
    }
    frames(5); // 1.5 s of flight, the sixth frame ends it
    EXPECT_EQ(numbers().size(), 3u);
    frames(1);
    EXPECT_TRUE(numbers().empty());
    EXPECT_EQ(liveCount(), live);
}

TEST_F(EffectsDemoTest, EachTimedEffectRunsUnregisteredAtThePointAndGoes) {
    ASSERT_EQ(cTacticMap::instance(), nullptr);
    for (Int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const std::size_t live = liveCount();
        m_panel->makeTimedEffect(k);
        std::vector<cTimedEffect*> running;
        for (const auto& [serial, view] : m_panel->getChildren()) {
            if (auto* effect = dynamic_cast<cTimedEffect*>(view)) running.push_back(effect);
        }
        ASSERT_EQ(running.size(), 1u);
        EXPECT_EQ(running[0]->getPosition(), m_panel->getEffectPoint());
        EXPECT_TRUE(running[0]->isVisible());
        EXPECT_EQ(running[0]->getAlpha(), 0); // every shipped timed effect fades in
        EXPECT_NE(running[0]->getTexture(), nullptr);
        frames(2);
        EXPECT_EQ(running[0]->getPosition(), m_panel->getEffectPoint());
        EXPECT_GT(running[0]->getAlpha(), 0);
        frames(8); // the longest runs 1.1 s
        EXPECT_EQ(liveCount(), live);
    }
}

TEST_F(EffectsDemoTest, EachSimpleEffectIsMadeHiddenShownHiddenAndGoesWithItsCreator) {
    for (Int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        cSimpleEffect* effect = m_panel->getSimpleEffect(k);
        ASSERT_NE(effect, nullptr);
        EXPECT_NE(effect->getTexture(), nullptr);
        EXPECT_FALSE(effect->isVisible());
        m_panel->toggleSimpleEffect(k);
        EXPECT_TRUE(effect->isVisible());
        frames(2); // its loop plays
        EXPECT_GT(effect->getAnimTime(), 0);
        m_panel->toggleSimpleEffect(k);
        EXPECT_FALSE(effect->isVisible());
    }
    m_panel->toggleSimpleEffect(0);
    m_panel->makeTimedEffect(0);
    m_panel->makePriceNumbers();
    m_panel->addTick();
    // The panel goes with everything it made still running.
    discard(m_panel, ENGINE_WHERE);
    frames(2);
    EXPECT_EQ(liveCount(), m_beforePanel);
}

TEST_F(EffectsDemoTest, TheTickButtonsGrowAndShrinkTheRowUnderItsPicture) {
    cPicture* base = m_panel->getTickBase();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(m_panel->getTicksParent(), base);
    m_panel->getAddTickButton()->getOnClick()(m_panel->getAddTickButton());
    m_panel->getAddTickButton()->getOnClick()(m_panel->getAddTickButton());
    ASSERT_EQ(m_panel->getTicks().size(), 2u);
    EXPECT_EQ(m_panel->getTicks()[1]->getPosition(), Vector2(base->getPosition().x - 30, base->getPosition().y));
    EXPECT_EQ(m_panel->getTicks()[1]->getParent(), base);
    m_panel->getRemoveTickButton()->getOnClick()(m_panel->getRemoveTickButton());
    frame();
    EXPECT_EQ(m_panel->getTicks().size(), 1u);
    EXPECT_EQ(base->getChildCount(), 1u);
}

TEST_F(EffectsDemoTest, TheSliderSetsTheBarWhoseBackSitsUnderIt) {
    cProgressFloatExt* bar = m_panel->getProgress();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getBack(), nullptr);
    EXPECT_EQ(bar->getBack()->getPosition(), bar->getPosition());
    EXPECT_LT(bar->getBack()->getDeep(), bar->getDeep());
    EXPECT_EQ(bar->m_currentValue, 50);
    m_panel->getSlider()->getOnChange()(m_panel->getSlider(), 80);
    EXPECT_EQ(bar->m_currentValue, 80);
}

TEST_F(EffectsDemoTest, TheSparksOverTheirButtonRunOutAndLeaveNothing) {
    cButton* button = m_panel->getSparksButton();
    ASSERT_NE(button, nullptr);
    const std::size_t live = liveCount();
    button->getOnClick()(button);
    cNewControlEffect* sparks = nullptr;
    for (const auto& [serial, view] : button->getChildren()) {
        if (auto* made = dynamic_cast<cNewControlEffect*>(view)) sparks = made;
    }
    ASSERT_NE(sparks, nullptr);
    Rect rect;
    button->getRect(rect);
    EXPECT_EQ(sparks->getRect(), rect);
    EXPECT_TRUE(sparks->isVisible());
    ASSERT_FALSE(sparks->getEmitters().empty());
    EXPECT_EQ(sparks->getEmitters()[0]->getDeep(), button->getDeep() + 1);
    frames(12); // 0.3 s of sparks living up to 0.6 s
    EXPECT_EQ(liveCount(), live);
}

TEST_F(EffectsDemoTest, TheAwardBurstRunsAtItsPointWithoutAParentAndLeavesNothing) {
    cButton* button = m_panel->getAwardButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(m_panel->getAwardPoint(), Vector2(300, 236));
    const std::size_t live = liveCount();
    button->getOnClick()(button);
    cAwardEffect* burst = nullptr;
    for (cView* view : cView::getLiveViews()) {
        if (auto* made = dynamic_cast<cAwardEffect*>(view)) burst = made;
    }
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getParent(), nullptr);
    EXPECT_EQ(burst->getStartPosition(), m_panel->getAwardPoint());
    EXPECT_EQ(burst->getComets().size(), 3u);
    frames(4);
    EXPECT_GT(liveCount(), live + 10); // comets, tails, their particles and glows
    frames(8); // the burst lasts 1.6 s, the last glows 0.35 s more
    EXPECT_EQ(liveCount(), live);
}

} // namespace
