// The scale oscillator on a fixed step of 0.25 s over the controls it is made for: the sine between
// the bounds and the saved size after the duration, a negative period, a second start, no keys, the
// periods that would divide by zero or overflow, and the two process sets.
#include "game/interface/ScaleOscillator.h"

#include "engine/ui/OverlayButton.h"
#include "engine/ui/Picture.h"
#include "game/interface/BuyButton.h"
#include "game/interface/Tips.h"
#include "game/interface/UpgradeButton.h"
#include "support/WidgetFixture.h"

#include <cmath>

using namespace Engine;

namespace {

// With these keys the middle is (60 + 70) / 2 = 65 and the amplitude is the whole distance 70 - 60
// = 10, so the size swings from 55 to 75. At 0.25 s a frame, the two seconds take eight frames.
const std::string kPulse =
    "<O Visible='1' Enable='1' position='200,200' size='30,30' Picture='Textures/solid.png' "
    "osc_scale_min_value='60' osc_scale_max_value='70' osc_scale_period='1' osc_scale_time='2'/>";

template <class T>
class ScaleOscillatorTest : public TestSupport::cWidgetFixture {};

using Controls = ::testing::Types<cPicture, cBuyButton, cUpgradeButton, cOverlayButton, cTips<cBuyButton>,
    cTips<cUpgradeButton>>;
// The tests below run once per control type. Because the fixture is then a dependent base, its
// members need this-> and make needs the template keyword.
TYPED_TEST_SUITE(ScaleOscillatorTest, Controls);

TYPED_TEST(ScaleOscillatorTest, APulseFollowsTheSineForItsDurationThenGivesTheSavedSizeBack) {
    auto* o = this->template make<cScaleOscillator<TypeParam>>(kPulse);
    EXPECT_FLOAT_EQ(o->getOscCenter(), 65);
    EXPECT_FLOAT_EQ(o->getOscAmplitude(), 10);
    o->startOscillator();
    // On frame 8 the elapsed time equals the duration of 2 and the pulse still runs; it ends on
    // the frame that goes past it, the ninth.
    for (Int k = 1; k <= 8; ++k) {
        this->frame();
        const Float t = 0.25f * static_cast<Float>(k);
        // The first frame gives t = 0.25, a quarter of the one second period, where the sine is 1
        // and the size 75.
        const Float expected = 65 + 10 * std::sin(t * 6.2831855f);
        SCOPED_TRACE(t);
        EXPECT_TRUE(o->isOscillating());
        EXPECT_NEAR(o->getSize().x, expected, 1e-3f);
        EXPECT_NEAR(o->getSize().y, expected, 1e-3f);
        EXPECT_NEAR(o->getScale().z, expected, 1e-3f);
    }
    EXPECT_NEAR(o->getSize().x, 65, 1e-3f); // 75, 65, 55, 65, ... ends on the middle at t = 2
    this->frame();
    EXPECT_FALSE(o->isOscillating());
    EXPECT_EQ(o->getSize(), Vector2(30, 30));
    // The 3D scale is not given back.
    EXPECT_NEAR(o->getScale().x, 65, 1e-3f);
}

// After one frame the sine is taken at minus a quarter turn, which gives 65 - 10 = 55 where a
// positive period gives 75.
TYPED_TEST(ScaleOscillatorTest, ANegativePeriodRunsTheSineTheOtherWay) {
    auto* o = this->template make<cScaleOscillator<TypeParam>>(kPulse);
    o->setOscScalePeriod(-1);
    o->startOscillator();
    this->frame();
    EXPECT_NEAR(o->getSize().x, 55, 1e-3f);
}

TYPED_TEST(ScaleOscillatorTest, ASecondStartLastsTheFullDurationAndKeepsTheFirstSavedSize) {
    auto* o = this->template make<cScaleOscillator<TypeParam>>(kPulse);
    o->startOscillator();
    this->frame();
    this->frame();
    // Two frames in, the control is at its pulsing size of 65. Saving the size again here would
    // make 65 the size given back at the end instead of 30.
    o->startOscillator();
    EXPECT_EQ(o->getSavedSize(), Vector2(30, 30));
    // Eight more running frames show that the elapsed time began again at zero; carried over from
    // the first start, it would have ended the pulse on the seventh.
    for (Int k = 1; k <= 8; ++k) {
        this->frame();
        EXPECT_TRUE(o->isOscillating()) << k;
    }
    this->frame();
    EXPECT_FALSE(o->isOscillating());
    EXPECT_EQ(o->getSize(), Vector2(30, 30));
}

} // namespace

// ---- over a picture alone -------------------------------------------------------------------------

class OscillatorEdgeTest : public TestSupport::cWidgetFixture {};

// The duration defaults to zero, so the first step of 0.25 s is already past it and ends the
// pulse.
TEST_F(OscillatorEdgeTest, WithoutKeysTheSavedSizeIsBackAfterOneFrame) {
    auto* o = make<cScaleOscillator<cPicture>>("<O Visible='1' Enable='1' size='30,30'/>");
    EXPECT_EQ(o->getOscCenter(), 0);
    EXPECT_EQ(o->getOscAmplitude(), 0);
    EXPECT_EQ(o->getOscScaleTime(), 0);
    o->startOscillator();
    frame();
    EXPECT_FALSE(o->isOscillating());
    EXPECT_EQ(o->getSize(), Vector2(30, 30));
}

// Without bounds the middle and amplitude are both 0, so the pulse itself sets size 0. The second
// frame reaches 0.5 exactly and still runs; the third ends it.
TEST_F(OscillatorEdgeTest, OnlyPeriodAndTimeGivenThePulseShowsSizeZeroThenTheSavedSize) {
    auto* o = make<cScaleOscillator<cPicture>>(
        "<O Visible='1' Enable='1' size='30,30' osc_scale_period='1' osc_scale_time='0.5'/>");
    o->startOscillator();
    frame();
    EXPECT_EQ(o->getSize(), Vector2(0, 0));
    frame();
    frame();
    EXPECT_EQ(o->getSize(), Vector2(30, 30));
    EXPECT_FALSE(o->isOscillating());
}

// A zero period would divide by zero in the sine's argument. The size is held instead, while the
// time still counts up to the duration.
TEST_F(OscillatorEdgeTest, PeriodZeroKeepsTheSavedSizeAndEndsAfterTheDuration) {
    auto* o = make<cScaleOscillator<cPicture>>("<O Visible='1' Enable='1' size='30,30' osc_scale_min_value='60' "
                                               "osc_scale_max_value='70' osc_scale_time='2'/>");
    EXPECT_EQ(o->getOscScalePeriod(), 0);
    o->startOscillator();
    for (Int k = 1; k <= 8; ++k) {
        frame();
        EXPECT_TRUE(o->isOscillating()) << k;
        EXPECT_EQ(o->getSize(), Vector2(30, 30)) << k;
        EXPECT_TRUE(std::isfinite(o->getScale().x));
    }
    EXPECT_FLOAT_EQ(o->getOscElapsed(), 2);
    frame();
    EXPECT_FALSE(o->isOscillating());
    EXPECT_EQ(o->getSize(), Vector2(30, 30));
}

TEST_F(OscillatorEdgeTest, APeriodSoSmallThatTheSineOverflowsDrawsOnlyFiniteValues) {
    auto* o = make<cScaleOscillator<cPicture>>(kPulse);
    // Dividing even 0.25 by this period exceeds the largest Float, and the sine of infinity is not
    // a number.
    o->setOscScalePeriod(1e-44f);
    o->startOscillator();
    // The ninth frame is included so that the drawing is also checked on the frame that ends the
    // pulse.
    for (Int k = 1; k <= 9; ++k) {
        frame();
        const std::vector<sSpriteVertex> vertices = drawnVertices();
        // One sprite is four vertices. Asserting the count keeps the loop below from passing on a
        // frame that drew nothing.
        ASSERT_EQ(vertices.size(), 4u) << k;
        for (const sSpriteVertex& v : vertices) {
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << k;
            EXPECT_TRUE(std::isfinite(v.u) && std::isfinite(v.v)) << k;
        }
        EXPECT_EQ(o->getSize(), Vector2(30, 30));
    }
    EXPECT_FALSE(o->isOscillating());
}

namespace {

// Derived from an instance: its own process counts its calls.
class cCountingPulse : public cScaleOscillator<cPicture> {
public:
    using cScaleOscillator<cPicture>::cScaleOscillator;
    // Calling the base process keeps the pulse advancing; without it, only the counter would
    // change on this path.
    void process() override {
        ++m_calls;
        cScaleOscillator<cPicture>::process();
    }
    Int m_calls = 0;
};

} // namespace

// Being in both sets gives two steps of 0.25 s per frame, so the elapsed time grows by 0.5, yet
// only one of them goes through the derived process. Work added in an override is therefore not
// doubled.
TEST_F(OscillatorEdgeTest, InBothProcessSetsADerivedClassRunsItsProcessOnceWhileThePulseStepsTwice) {
    auto* o = make<cCountingPulse>(kPulse);
    o->absoluteEnable();
    ASSERT_TRUE(UI::getProcess().count(o->getSerial()));
    ASSERT_TRUE(UI::getAbsoluteProcess().count(o->getSerial()));
    o->startOscillator();
    frame();
    EXPECT_EQ(o->m_calls, 1);
    EXPECT_FLOAT_EQ(o->getOscElapsed(), 0.5f);
    frame();
    EXPECT_EQ(o->m_calls, 2);
    EXPECT_FLOAT_EQ(o->getOscElapsed(), 1.0f);
}
