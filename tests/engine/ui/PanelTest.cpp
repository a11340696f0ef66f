// Pictures, screen roots, alpha panels and progress bars: the picture's own animation and its show
// effect, the views a back creates, the panel's fades continuing from the level reached and its
// discard, and the bar's cut quad, clamping, side and lid.
#include "engine/ui/AlphaBack.h"
#include "engine/ui/Back.h"
#include "engine/ui/Picture.h"
#include "engine/ui/ProgressFloat.h"

#include "engine/app/Logic.h"
#include "engine/core/Timer.h"
#include "engine/core/XML.h"
#include "engine/ui/Scavenger.h"
#include "platform/headless/Headless.h"
#include "support/MemoryFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Engine;

namespace {

// The memory file lives only until the return, so the document has to take in its text while it is
// constructed.
std::unique_ptr<cXML> parse(const std::string& text) {
    TestSupport::cMemoryFile file(text);
    return std::make_unique<cXML>(&file, "panel.xml");
}

// Frames of a fixed step through the frame driver.
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Headless::reset();
        // The timer exists before the frame driver is made and is released after it in TearDown,
        // so the driver has a clock source for its whole life.
        m_timer = std::make_unique<cTimer>(cTimer::CLOCK_MILLISECONDS);
        m_timer->setMinFps(2);   // steps up to half a second pass unbounded
        m_logic = std::make_unique<cLogic>();
    }
    void TearDown() override {
        // The tests never delete the views they create. This loop hands over whatever is still
        // alive and the scavenger frees it, while timer and driver still exist.
        for (cView* view : cView::getLiveViews()) discard(view, ENGINE_WHERE);
        cScavenger::free();
        m_logic.reset();
        m_timer.reset();
        Platform::Headless::reset();
    }
    void frame(UInt milliseconds) {
        // The clock moves before the frame is processed, so that frame already sees the step:
        // frame(125) animates by 0.125 s at once.
        Platform::Headless::clock().m_now += milliseconds;
        m_logic->process();
    }

    std::unique_ptr<cTimer> m_timer;
    std::unique_ptr<cLogic> m_logic;
};

Int g_shown = 0;
// The effect is installed as a plain function, so its calls are counted in a global that the test
// sets to zero itself.
Bool onShowOnce(cControl*) {
    ++g_shown;
    return true;
}

TEST_F(PanelTest, APictureAdvancesItsAnimationAndRunsItsShowEffectOnceAfterEachShow) {
    auto* screen = new cView(nullptr);
    screen->show();
    screen->enable();
    auto* picture = new cPicture(screen);
    picture->loadXML(parse("<P Visible='1' Enable='1' PlayAnimation='1' anim_loop='0' anim_length='0.2'/>").get());
    picture->setOnShow(&onShowOnce);
    // The count is cleared after loading and before the hide and show, so only calls caused by
    // that show are counted. Two frames later it must be 1, although the show reaches the picture
    // repeatedly.
    g_shown = 0;
    screen->hide();
    screen->show();   // reaches the picture more than once
    frame(50);
    frame(50);
    EXPECT_EQ(g_shown, 1);
    EXPECT_NEAR(picture->getAnimTime(), 0.1f, 1e-5f);
    EXPECT_EQ(picture->getViewType(), 2);
    // Four more steps bring the elapsed time to 0.3 s, beyond the length of 0.2 s. The time read
    // after getSprite must be held at 0.2 instead of wrapping or running on.
    for (Int k = 0; k < 4; ++k) frame(50);
    picture->getSprite();
    EXPECT_FLOAT_EQ(picture->getAnimTime(), 0.2f);   // stops on the end without looping
}

// A picture that counts the animation-ended hook.
class cEnding : public cPicture {
public:
    using cPicture::cPicture;
    void animationEnded() override { ++m_ended; }
    Int m_ended = 0;
};

TEST_F(PanelTest, APictureThatDoesNotLoopStopsOnItsLastFrameAndReportsTheEndAtEachRebuildAfterIt) {
    auto* screen = new cView(nullptr);
    screen->show();
    screen->enable();
    auto* picture = new cEnding(screen);
    picture->loadXML(parse("<P Visible='1' Enable='1' PlayAnimation='1' anim_loop='0' anim_length='0.1' anim_columns='4'"
                           " frames_count='4'/>").get());
    // Half of the 0.1 s length over four frames gives 0.05 / 0.1 * 4 = 2, so frame 2 is current
    // and the end is not yet reported.
    frame(50);
    picture->getSprite();
    EXPECT_EQ(picture->m_ended, 0);
    EXPECT_EQ(picture->getCurrentFrame(), 2u);
    // The first pass reaches 0.15 s, past the end, and each later pass steps on from the end
    // again. The hook therefore counts one more per pass, while the frame stays at 3.
    for (Int k = 1; k <= 3; ++k) {
        frame(k == 1 ? 100 : 50);   // past the end, then on from the end each frame
        picture->getSprite();
        EXPECT_EQ(picture->m_ended, k);
        EXPECT_EQ(picture->getCurrentFrame(), 3u);
        // Column 3 of 4 starts at 3 / 4 = 0.75. This second getSprite in the same frame must not
        // report the end again, or the next pass would find a count too high.
        EXPECT_FLOAT_EQ(picture->getSprite().left, 0.75f);
    }
}

TEST_F(PanelTest, ABackCreatesAPictureForEachElementOfItsBackground) {
    auto* back = new cBack(nullptr);
    // Only the three background elements yield views here; the "BackText" element adds none. The
    // depths 2, 1, 3 are out of order on purpose, to show that the created list follows the
    // document and not the depth.
    back->loadXML(parse("<Screen Visible='1'><Background><A deep='2'/><A deep='1'/><A deep='3'/></Background>"
                        "<BackText><T/></BackText></Screen>")
                      .get());
    const std::vector<cView*> created = back->getCreated();
    ASSERT_EQ(created.size(), 3u);
    EXPECT_EQ(back->getChildCount(), 3u);
    EXPECT_EQ(static_cast<cControl*>(created[0])->getDeep(), 2);
    EXPECT_EQ(static_cast<cControl*>(created[2])->getDeep(), 3);
    EXPECT_TRUE(created[1]->isVisible() == false);   // the element did not say "Visible"
    discardAtOnce(created[1], ENGINE_WHERE);
    frame(50);
    EXPECT_EQ(back->getCreated().size(), 2u);   // a member that died is dropped
}

// An alpha panel that records its shown hook.
class cPanel : public cAlphaBack {
public:
    void onShown() override { ++m_shown; }
    Int m_shown = 0;
};

cPanel* makePanel() {
    auto* panel = new cPanel();
    // A full fade-in takes 0.5 s and a full fade-out 1 s, so the level rises by 0.2 and falls by
    // 0.1 in 100 ms. The level expectations of the fade tests rest on these rates.
    panel->loadXML(parse("<Panel Enable='1' ShowTime='0.5' HideTime='1'><Background><A/><B/></Background></Panel>").get());
    new cView(panel);   // a plain view among the children keeps nothing from fading the controls
    return panel;
}

// The panel's level is read from its first created picture, so the checks also prove that the fade
// reaches the children. The cast needs that first view to be a control.
Float childAlpha(cAlphaBack* panel) { return static_cast<cControl*>(panel->getCreated()[0])->getAlpha(); }

TEST_F(PanelTest, APanelFadesInByQuartersAndCallsItsShownHookAtTheFourthStep) {
    cPanel* panel = makePanel();
    panel->alphaShow();
    EXPECT_TRUE(panel->isVisible());
    const Float expected[] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (Int k = 0; k < 4; ++k) {
        // Each step is 125 / 500 = 0.25 of the fade. The hook must stay silent at 0.75 and run
        // exactly at the step that reaches 1.
        frame(125);
        EXPECT_NEAR(childAlpha(panel), expected[k], 1e-5f) << "step " << k + 1;
        EXPECT_EQ(panel->m_shown, k == 3 ? 1 : 0) << "step " << k + 1;
    }
    EXPECT_EQ(panel->getPhase(), 3);
}

TEST_F(PanelTest, AFadeTurnedAroundContinuesFromTheLevelReached) {
    cPanel* panel = makePanel();
    panel->alphaShow();
    frame(125);
    frame(125);
    // 300 ms of 500 ms give the level 0.6. Hiding then starts from there: 100 ms lead to 0.5 and
    // 200 ms more to 0.3, without a jump to full opacity first.
    frame(50);   // level 0.6
    EXPECT_NEAR(childAlpha(panel), 0.6f, 1e-5f);
    panel->alphaHide();
    frame(100);
    EXPECT_NEAR(childAlpha(panel), 0.5f, 1e-5f);   // over 0.6 s from 0.6
    frame(200);
    EXPECT_NEAR(childAlpha(panel), 0.3f, 1e-5f);
    panel->alphaShow();
    frame(50);
    EXPECT_NEAR(childAlpha(panel), 0.4f, 1e-5f);   // back in from 0.3
    // From 0.4 another 400 ms would add 0.8, so the level has to stop at 1.
    frame(200);
    frame(200);
    EXPECT_NEAR(childAlpha(panel), 1.0f, 1e-5f);
    panel->alphaHide();
    // The 1.1 s go one step beyond the full fade-out. Phase 3 is expected here as well as after a
    // finished fade-in, so it does not tell the two directions apart.
    for (Int k = 0; k < 11; ++k) frame(100);
    EXPECT_FALSE(panel->getVisible());   // hidden at the end of the fade-out
    EXPECT_EQ(panel->getPhase(), 3);
}

TEST_F(PanelTest, AlphaDiscardFadesOutAndDeletesThePanelAfterTheFrame) {
    cPanel* panel = makePanel();
    panel->alphaShow();
    for (Int k = 0; k < 4; ++k) frame(125);
    panel->alphaDiscard();
    // Seven steps are 0.875 s of the 1 s fade-out, so the panel must still be alive; the eighth
    // completes it.
    for (Int k = 0; k < 7; ++k) frame(125);
    EXPECT_TRUE(cView::isValid(panel));
    frame(125);
    // The panel is gone by now, so the pointer may only be passed to isValid and must not be
    // dereferenced.
    EXPECT_FALSE(cView::isValid(panel));
}

TEST_F(PanelTest, ZeroFadeTimesEndAtTheNextStep) {
    cPanel* panel = makePanel();
    // With a time of 0 a level computed as elapsed over duration would divide by zero, hence the
    // exact comparison with 1 and the check for NaN below.
    panel->setShowTime(0);
    panel->setHideTime(0);
    panel->alphaShow();
    frame(50);
    EXPECT_EQ(panel->m_shown, 1);
    EXPECT_EQ(childAlpha(panel), 1.0f);
    // Three turns without a frame between them: the last call decides, so the next step ends
    // hidden.
    panel->alphaHide();
    panel->alphaShow();
    panel->alphaHide();
    frame(50);
    EXPECT_FALSE(panel->getVisible());
    EXPECT_FALSE(std::isnan(childAlpha(panel)));
}

// ---- progress bars -----------------------------------------------------------------------------

cProgressFloat* makeBar(const std::string& attributes) {
    // The position is the centre: 50 plus and minus 50 gives x from 0 to 100, and 10 plus and
    // minus 10 gives y from 0 to 20. The corner values in the bar tests are measured in these
    // coordinates.
    auto* bar = new cProgressFloat(nullptr);
    bar->loadXML(parse("<Bar size='100,20' position='50,10' " + attributes + "><Lid size='4,4'/></Bar>").get());
    return bar;
}

TEST_F(PanelTest, ABarCutFromTheRightCoversItsValueAndCarriesItsLidOnTheEdge) {
    cProgressFloat* bar = makeBar("Side='1' ProgressMaxValue='100' ProgressCurrentValue='25'");
    const iGraphics::sSprite& s = bar->getSprite();
    EXPECT_FLOAT_EQ(s.corners[0].x, 0);
    EXPECT_FLOAT_EQ(s.corners[1].x, 25);
    EXPECT_FLOAT_EQ(s.corners[3].x, 25);
    EXPECT_FLOAT_EQ(s.left, 0);
    // The texture is cut at the same quarter as the quad, 25 / 100, so the image is cropped and
    // not squeezed.
    EXPECT_FLOAT_EQ(s.right, 0.25f);
    ASSERT_NE(bar->getLid(), nullptr);
    // The lid sits on the cut edge at x 25 and keeps the bar's middle height of 10.
    EXPECT_EQ(bar->getLid()->getPosition(), Vector2(25, 10));
}

TEST_F(PanelTest, BarValuesAreClampedAndAbsentSideAndOddSidesAndAZeroMaximumAreHandled) {
    struct sCase {
        const char* attributes;
        Float current;       // after the rebuild
        Float left, right;   // x of corner 0 and corner 1
        Float top;           // y of corner 0
    };
    // Cases without "ProgressMaxValue" rely on a default maximum of 100, which is why 150 becomes
    // 100. An empty bar without "Side" has both edges at x 100. With a maximum of 0 the value 10
    // is clamped to 0, and the bar must come out empty although 0 / 0 has no ratio.
    const sCase cases[] = {
        {"ProgressCurrentValue='150'", 100, 0, 100, 0},      // no "Side": the left edge moves
        {"ProgressCurrentValue='-5'", 0, 100, 100, 0},
        {"Side='2' ProgressCurrentValue='0'", 0, 0, 100, 20},   // zero height at the bottom edge
        {"Side='7' ProgressCurrentValue='10'", 10, 0, 100, 0},  // the whole quad
        {"ProgressMaxValue='0' ProgressCurrentValue='10'", 0, 100, 100, 0},
    };
    for (const sCase& k : cases) {
        cProgressFloat* bar = makeBar(k.attributes);
        // The sprite is fetched before m_currentValue is read, because the table gives the value
        // as it stands after the rebuild.
        const iGraphics::sSprite& s = bar->getSprite();
        EXPECT_EQ(bar->m_currentValue, k.current) << k.attributes;
        EXPECT_FLOAT_EQ(s.corners[0].x, k.left) << k.attributes;
        EXPECT_FLOAT_EQ(s.corners[1].x, k.right) << k.attributes;
        EXPECT_FLOAT_EQ(s.corners[0].y, k.top) << k.attributes;
        // The comparisons above cover two corners only; this loop catches a NaN in the others too.
        for (const auto& corner : s.corners) EXPECT_FALSE(std::isnan(corner.x) || std::isnan(corner.y)) << k.attributes;
        EXPECT_FALSE(std::isnan(s.left)) << k.attributes;
    }
}

TEST_F(PanelTest, ACopiedBarHasALidOfItsOwn) {
    cProgressFloat* bar = makeBar("Side='1' ProgressCurrentValue='50'");
    auto* copy = new cProgressFloat(*bar);
    copy->setParent(nullptr);
    ASSERT_NE(copy->getLid(), nullptr);
    // With a shared lid, each bar would place the same view at its own cut edge.
    EXPECT_NE(copy->getLid(), bar->getLid());
    EXPECT_EQ(copy->getLid()->getParent(), copy);
    // A count of 2 would mean that the copy's lid was attached to the source bar.
    EXPECT_EQ(bar->getChildCount(), 1u);
}

} // namespace
