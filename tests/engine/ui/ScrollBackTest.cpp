// The scrolling background through the frame driver in steps of 100 ms on a screen 800 wide: the
// speed's growth, cap and glide, the edge bands, the clamp at the map's ends, the arrows and the
// moving set of weak handles.
#include "engine/ui/ScrollBack.h"

#include "engine/app/Logic.h"
#include "engine/core/Timer.h"
#include "engine/core/XML.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"
#include "platform/headless/Headless.h"
#include "support/MemoryFile.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;

namespace {

class ScrollBackTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Headless::reset();
        m_timer = std::make_unique<cTimer>(cTimer::CLOCK_MILLISECONDS);
        m_timer->setMinFps(2);
        m_logic = std::make_unique<cLogic>();
        m_back = new cScrollBack(nullptr);
        TestSupport::cMemoryFile file("<Map Visible='1' Enable='1' MapWidth='1000'><Background><P Visible='1' position='100,50'/>"
                                      "</Background><MovePicLeft Visible='1'/><MovePicRight/></Map>");
        cXML xml(&file, "map.xml");
        m_back->loadXML(&xml);
        m_member = new cControl(m_back);
        m_member->setPosition(Vector2(300, 10));
        m_member->show();
        m_back->registerControl(m_member);
        UI::getCursorPosition() = Vector2(400, 300);
    }
    void TearDown() override {
        for (cView* view : cView::getLiveViews()) discard(view, ENGINE_WHERE);
        cScavenger::free();
        m_logic.reset();
        m_timer.reset();
        Platform::Headless::reset();
    }
    void frames(Int _count, Float _x) {
        UI::getCursorPosition().x = _x;
        for (Int k = 0; k < _count; ++k) {
            Platform::Headless::clock().m_now += 100;
            m_logic->process();
        }
    }
    cControl* background() { return static_cast<cControl*>(m_back->getCreated()[0]); }

    std::unique_ptr<cTimer> m_timer;
    std::unique_ptr<cLogic> m_logic;
    cScrollBack* m_back = nullptr;
    cControl* m_member = nullptr;
};

TEST_F(ScrollBackTest, TheSpeedReachesItsCapAfterASecondAndTheMapGlidesForASecondAfterTheBand) {
    frames(10, 798);
    EXPECT_NEAR(m_back->getScrollSpeed(), -100, 1e-3f);
    frames(1, 798);
    EXPECT_NEAR(m_back->getScrollSpeed(), -100, 1e-3f);   // capped
    // The right arrow shows the speed, the left one is hidden.
    EXPECT_TRUE(m_back->getMovePicRight()->isVisible());
    EXPECT_FALSE(m_back->getMovePicLeft()->isVisible());
    EXPECT_NEAR(m_back->getMovePicRight()->getAlpha(), 1.0f, 1e-3f);
    frames(9, 400);
    EXPECT_NEAR(m_back->getScrollSpeed(), -10, 1e-3f);
    frames(1, 400);
    EXPECT_NEAR(m_back->getScrollSpeed(), 0, 1e-3f);
    EXPECT_FALSE(m_back->getMovePicRight()->isVisible());
    // The registered control and the view made from "Background" moved by the same amount.
    const Float moved = 300 - m_member->getPosition().x;
    EXPECT_GT(moved, 100);
    EXPECT_NEAR(m_back->getScrollOffset(), moved, 1e-2f);
    EXPECT_NEAR(background()->getPosition().x, 100 - moved, 1e-2f);
}

TEST_F(ScrollBackTest, TheBandsAreFiveUnitsWideAndTheLeftEndDoesNotScroll) {
    for (Float x : {3.0f, 6.0f, 794.0f}) {
        frames(5, x);
        EXPECT_EQ(m_back->getScrollSpeed(), 0) << x;
        EXPECT_EQ(m_member->getPosition().x, 300) << x;
    }
}

TEST_F(ScrollBackTest, TheLastStepIsShortenedAtTheMapsEnds) {
    frames(40, 799);   // far more than the 200 units to the right end
    EXPECT_FLOAT_EQ(m_back->getScrollOffset(), 200);
    EXPECT_FLOAT_EQ(m_member->getPosition().x, 100);
    EXPECT_FLOAT_EQ(background()->getPosition().x, -100);
    frames(15, 400);   // brake
    frames(40, 1);
    EXPECT_FLOAT_EQ(m_back->getScrollOffset(), 0);
    EXPECT_FLOAT_EQ(m_member->getPosition().x, 300);
    EXPECT_FLOAT_EQ(background()->getPosition().x, 100);
}

TEST_F(ScrollBackTest, AnUnregisteredOrDiscardedMemberIsDropped) {
    auto* other = new cControl(m_back);
    other->setPosition(Vector2(50, 0));
    m_back->registerControl(other);
    m_back->unRegisterControl(m_member);
    discard(other, ENGINE_WHERE);
    cScavenger::free();
    frames(10, 799);
    EXPECT_EQ(m_member->getPosition().x, 300);
    EXPECT_EQ(m_back->getCreated().size(), 1u);   // the background picture alone
    EXPECT_LT(background()->getPosition().x, 100);
}

} // namespace
