// The demo program's way to the game kit's screen and back, from the sample data: the demo screen's
// kit button hides and disables it and shows the effects panel beside the widget panel with no level
// screen running; Back hands the kit's screen with everything its panels made to the deferred
// deletion and shows the demo screen again, and the way can be taken once more.
#include "demo/GameKitScreen.h"

#include "demo/DemoScreen.h"
#include "demo/EffectsDemo.h"
#include "demo/WidgetDemo.h"
#include "game/level/TacticMap.h"
#include "support/EffectsFixture.h"

using namespace Engine;

namespace {

class GameKitScreenTest : public TestSupport::cEffectsFixture {
protected:
    void SetUp() override {
        cEffectsFixture::SetUp();
        begin();
        cDemoScreen::open();
        frame();
        m_demoAlone = liveCount();
    }
    static void click(cButton* _button) {
        ASSERT_NE(_button, nullptr);
        _button->getOnClick()(_button);
    }

    std::size_t m_demoAlone = 0;
};

TEST_F(GameKitScreenTest, TheKitButtonShowsBothPanelsAndBackShowsTheDemoScreenAgain) {
    cDemoScreen* demo = cDemoScreen::instance();
    ASSERT_NE(demo, nullptr);
    for (Int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        click(demo->getKitButton());
        cGameKitScreen* kit = cGameKitScreen::instance();
        ASSERT_NE(kit, nullptr);
        EXPECT_FALSE(demo->isVisible());
        EXPECT_FALSE(demo->isEnabled());
        EXPECT_TRUE(kit->isVisible());
        EXPECT_EQ(cTacticMap::instance(), nullptr);
        ASSERT_NE(kit->getEffectsPanel(), nullptr);
        ASSERT_NE(kit->getWidgetPanel(), nullptr);
        EXPECT_EQ(kit->getEffectsPanel()->getParent(), kit);
        EXPECT_EQ(kit->getWidgetPanel()->getParent(), kit);
        EXPECT_TRUE(kit->getEffectsPanel()->isVisible());
        EXPECT_TRUE(kit->getWidgetPanel()->isVisible());
        ASSERT_NE(kit->getBackButton(), nullptr);
        EXPECT_TRUE(kit->getBackButton()->isVisible());
        // A second click while the screen is shown makes no second one.
        click(demo->getKitButton());
        EXPECT_EQ(cGameKitScreen::instance(), kit);

        // Effects still running when Back is pressed go with the screen.
        kit->getEffectsPanel()->makeTimedEffect(0);
        kit->getEffectsPanel()->makePriceNumbers();
        kit->getEffectsPanel()->makeSparks();
        frame();
        click(kit->getBackButton());
        EXPECT_TRUE(demo->isVisible());
        EXPECT_TRUE(demo->isEnabled());
        frame();
        EXPECT_EQ(cGameKitScreen::instance(), nullptr);
        // The tick row's prototype, handed over when the effects panel goes, a frame later.
        frame();
        EXPECT_EQ(liveCount(), m_demoAlone);
    }
}

} // namespace
