// Drawable controls: the rotated hit test and the rectangle, the frame animation's time and its
// cross-fade, children following their parent, loading, records and colours, effects, the
// perimeter point, and the user word.
#include "engine/ui/Control.h"

#include "engine/core/XML.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"
#include "support/MemoryFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

using namespace Engine;

namespace {

// The file is a local and is gone when this returns, so the document has to take what it needs
// from it while it is being constructed.
std::unique_ptr<cXML> element(const std::string& attributes) {
    TestSupport::cMemoryFile file("<Control " + attributes + "/>");
    return std::make_unique<cXML>(&file, "control.xml");
}

// A control whose frame grid and timing a test sets, and which counts the animation-ended hook.
class cAnimated : public cControl {
public:
    explicit cAnimated(cView* parent = nullptr) : cControl(parent) {}
    // Writes the animation fields directly, past the setters, so it has to mark the control
    // changed itself; otherwise the next getSprite could answer with a sprite built for the old
    // grid. The animation time is left as it was.
    void grid(UInt columns, UInt rows, UInt frames, Float length, Bool loop) {
        m_animColumns = columns;
        m_animRows = rows;
        m_framesCount = frames;
        m_animLength = length;
        m_animLoop = loop;
        markChanged();
    }
    void animationEnded() override { ++m_ended; }
    Int m_ended = 0;
};

// Colours hold alpha in the top byte: 0x80FF0000 gives 0x80, which is 128.
UInt alphaOf(UInt color) { return color >> 24; }

TEST(ControlTest, TheRotatedHitTestAndTheRectangle) {
    // The position is the centre: a size of 100 by 50 at (200, 100) spans 150 to 250 across and 75
    // to 125 down.
    cControl c;
    c.setSize(Vector2(100, 50));
    c.setPosition(Vector2(200, 100));
    Rect r;
    c.getRect(r);
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.top, 75);
    EXPECT_EQ(r.right, 250);
    EXPECT_EQ(r.bottom, 125);
    EXPECT_TRUE(c.pointInControl(Vector2(240, 100)));
    // A quarter turn swaps the half extents. (200, 145) lies 45 below the centre, now within 50,
    // while (240, 100) lies 40 to the side, now beyond 25.
    c.setAngle(90);
    EXPECT_TRUE(c.pointInControl(Vector2(200, 145)));
    EXPECT_FALSE(c.pointInControl(Vector2(240, 100)));
    c.getRect(r);   // the angle plays no part
    EXPECT_EQ(r.left, 150);
}

TEST(ControlTest, TheAnimationTimeWrapsWhenLoopingAndStopsWithTheHookWhenNot) {
    struct sCase {
        Float time;
        Bool loop;
        Float expected;
        Int ended;
    };
    // With a length of 1, looping brings 1.25 round to 0.25 and -0.25 round to 0.75. Without
    // looping the time is held at 1 or 0, and the hook runs only for passing the end, not for a
    // time before the start.
    const sCase cases[] = {{1.25f, true, 0.25f, 0}, {1.25f, false, 1.0f, 1}, {-0.25f, true, 0.75f, 0}, {-0.25f, false, 0.0f, 0},
                           {0.5f, true, 0.5f, 0}};
    for (const sCase& k : cases) {
        cAnimated c;
        c.grid(1, 1, 1, 1, k.loop);
        c.setAnimTime(k.time);
        // The sprite itself is not looked at; the time and the hook count are read after the
        // control has had to work out its frame.
        c.getSprite();
        EXPECT_NEAR(c.getAnimTime(), k.expected, 1e-6f) << k.time << " loop " << k.loop;
        EXPECT_EQ(c.m_ended, k.ended) << k.time << " loop " << k.loop;
    }
}

TEST(ControlTest, ACrossFadeWeighsTheFrameAndTheNextAndTheLastFrameWithoutLoopingPairsWithItself) {
    cAnimated c;
    c.grid(4, 1, 4, 1, true);
    c.setDoubleAnimRender(true);
    // Over four frames 0.3 stands at 1.2, so frame 1 is shown a fifth of the way to frame 2. The
    // second sprite is expected at twice that fraction, 0.4, while the first still has full
    // weight.
    c.setAnimTime(0.3f);
    const iGraphics::sSprite& first = c.getSprite();
    EXPECT_EQ(c.getCurrentFrame(), 1u);
    EXPECT_EQ(alphaOf(first.corners[0].color), 255u);                                  // weight 1
    EXPECT_EQ(alphaOf(c.getSecondSprite().corners[0].color), static_cast<UInt>(0.4f * 255 + 0.5f));   // weight 0.4
    EXPECT_FLOAT_EQ(first.left, 0.25f);
    EXPECT_FLOAT_EQ(c.getSecondSprite().left, 0.5f);   // frame 2

    c.grid(4, 1, 4, 1, false);
    // 0.9 of four frames is 3.6, the last frame, which has no successor unless the animation
    // loops.
    c.setAnimTime(0.9f);
    c.getSprite();
    EXPECT_EQ(c.getCurrentFrame(), 3u);
    EXPECT_FLOAT_EQ(c.getSecondSprite().left, 0.75f);   // frame 3 again
    c.grid(4, 1, 4, 1, true);
    c.getSprite();
    EXPECT_FLOAT_EQ(c.getSecondSprite().left, 0.0f);    // looping: frame 0
}

TEST(ControlTest, SpritesTakeTheFrameCellMirroringRotationAndTheRootAlpha) {
    cView screen(nullptr);
    screen.show();
    auto* c = new cAnimated(&screen);
    c->grid(2, 2, 4, 1, true);
    // In a 2 by 2 grid frame 3 is the right column of the lower row, so both texture ranges are
    // 0.5 to 1. Mirroring in x swaps left and right but leaves top and bottom alone.
    c->setAnimFrame(3);
    c->setInverceX(true);
    c->setSize(Vector2(20, 10));
    c->setPosition(Vector2(100, 50));
    c->setColor(DXColor(1, 0, 0, 0.5f));
    const iGraphics::sSprite& s = c->getSprite();
    EXPECT_FLOAT_EQ(s.left, 1.0f);
    EXPECT_FLOAT_EQ(s.right, 0.5f);
    EXPECT_FLOAT_EQ(s.top, 0.5f);
    EXPECT_FLOAT_EQ(s.bottom, 1.0f);
    EXPECT_FLOAT_EQ(s.corners[0].x, 90);
    EXPECT_FLOAT_EQ(s.corners[3].y, 55);
    // An alpha of 0.5 is 127.5 of 255 and rounds up to 0x80; the screen is fully shown and takes
    // nothing off it.
    EXPECT_EQ(s.corners[0].color, 0x80FF0000u);
    // The screen's fade alpha reaches the control through the notification of a fade step.
    screen.hide();
    EXPECT_EQ(c->getSprite().corners[0].color, 0x80FF0000u);   // nothing told it yet
    c->markChanged();
    EXPECT_EQ(c->getSprite().corners[0].color, 0x00FF0000u);
    // The corner's offset becomes (-5, 10), so the top left corner ends at the lower left: with y
    // pointing down, a positive angle turns anticlockwise.
    c->setAngle(90);
    EXPECT_NEAR(c->getSprite().corners[0].x, 95, 1e-4f);   // (−10, −5) turned by 90 degrees
    EXPECT_NEAR(c->getSprite().corners[0].y, 60, 1e-4f);
}

TEST(ControlTest, AChildMovesWithItsParentByTheParentsOffsetOnlyAndShiftsItsDepth) {
    cControl parent;
    auto* child = new cControl(&parent);
    parent.setPosition(Vector2(10, 10));
    child->setPosition(Vector2(50, 60));
    // The parent moves by (5, -5), which takes the child from (50, 60) to (55, 55). The depth
    // below works the same way: 2 to 5 adds 3 to the child's 3.
    parent.setPosition(Vector2(15, 5));
    EXPECT_EQ(child->getPosition(), Vector2(55, 55));
    parent.setDeep(2);
    child->setDeep(3);
    parent.setDeep(5);
    EXPECT_EQ(child->getDeep(), 6);
}

TEST(ControlTest, LoadingWithoutDeepGivesDepthZeroAndReSortsTheDrawSet) {
    cControl a, b;
    a.setDeep(5);
    a.show();
    b.setDeep(1);
    b.show();
    std::vector<cControl*> order;
    // The callbacks capture nothing, so they reach the local vector through a static, which needs
    // no capture.
    static std::vector<cControl*>* s_order = nullptr;
    s_order = &order;
    UI::forEachVisible([](cControl* c) { s_order->push_back(c); });
    // The smaller depth comes first. The match is exact, so no control from another test may still
    // be visible here.
    EXPECT_EQ(order, (std::vector<cControl*> {&b, &a}));
    // With no depth among the attributes, a drops from 5 to 0 and must now come before b at 1. The
    // yaw is given in degrees and read back in radians.
    a.loadXML(element("Visible=\"1\" position=\"3,4\" color=\"FF8000\" alpha=\"0.25\" RenderType=\"0x20\" yaw=\"90\"").get());
    EXPECT_EQ(a.getDeep(), 0);
    EXPECT_EQ(a.getPosition(), Vector2(3, 4));
    EXPECT_EQ(a.getColor(), DXColor(255 * DXColor::kByteScale, 128 * DXColor::kByteScale, 0, 0.25f));
    EXPECT_EQ(a.getRenderType(), 0x20u);
    EXPECT_NEAR(a.getYaw(), 1.5707964f, 1e-6f);
    EXPECT_TRUE(a.isChanged());
    order.clear();
    UI::forEachVisible([](cControl* c) { s_order->push_back(c); });
    EXPECT_EQ(order, (std::vector<cControl*> {&a, &b}));
    // Equal depths draw in creation order.
    b.setDeep(0);
    order.clear();
    UI::forEachVisible([](cControl* c) { s_order->push_back(c); });
    EXPECT_EQ(order, (std::vector<cControl*> {&a, &b}));
    // The vector ends with this test, and the static would otherwise keep pointing at it.
    s_order = nullptr;
}

Int g_effectCalls = 0;
Bool thirdCallEnds(cControl*) { return ++g_effectCalls == 3; }

TEST(ControlTest, AnEffectThatAnswersTrueAtItsThirdCallRunsThreeTimes) {
    cControl c;
    c.addEffect(nullptr);
    c.addEffect(&thirdCallEnds);
    // Six runs are three more than the effect needs, which shows that it is not called again once
    // it has answered true. The final count of zero also means that the null effect leaves no
    // entry behind.
    for (Int k = 0; k < 6; ++k) c.runEffects();
    EXPECT_EQ(g_effectCalls, 3);
    EXPECT_EQ(c.getEffectCount(), 0u);
}

TEST(ControlTest, ThePerimeterPointAndItsDegenerateCases) {
    const Rect r {0, 0, 10, 5};
    struct sCase {
        Rect rect;
        Float distance;
        Vector2 expected;
    };
    // The perimeter is 30, walked from the top left corner along the top first. 12 is the whole
    // top and 2 down the right side; 20 is top and right side, then 5 back along the bottom; 32
    // wraps to 2. Infinity, NaN and a rectangle without a positive perimeter give the top left
    // corner. The huge distance's expected value goes through the same float rounding as its
    // argument.
    const sCase cases[] = {
        {r, 12, {10, 2}},
        {r, 32, {2, 0}},
        {r, 30, {0, 0}},
        {r, 20, {5, 5}},
        {r, 3e9f + 2, {std::fmod(3e9f + 2, 30.0f), 0}},   // answered at once
        {r, INFINITY, {0, 0}},
        {r, NAN, {0, 0}},
        {{4, 4, 4, 4}, 7, {4, 4}},     // no perimeter
        {{4, 4, 2, 2}, 7, {4, 4}},     // negative size
    };
    for (const sCase& k : cases) {
        const Vector2 p = rectPerimeterPoint(k.rect, k.distance);
        EXPECT_NEAR(p.x, k.expected.x, 1e-3f) << k.distance;
        EXPECT_NEAR(p.y, k.expected.y, 1e-3f) << k.distance;
    }
}

// Builds its unit record on request, with or without a mesh.
class cUnitControl : public cControl {
public:
    using cControl::cControl;
    // Rebuilds the record on each call and returns the same member, so a later call overwrites
    // what an earlier reference shows.
    const iGraphics::sUnit& unit() {
        makeUnit(m_unit);
        return m_unit;
    }
};

TEST(ControlTest, TheUnitsWorldTransformFlipsScalesTurnsAndPlacesAndItsMaterialTakesTheRootAlpha) {
    cView screen(nullptr);
    screen.show();
    auto* c = new cUnitControl(&screen);
    c->setScale(Vector3(2, 3, 4));
    c->setPosition(Vector2(10, 20));
    c->setDeep(5);
    c->setColor(DXColor(1, 0.5f, 0.25f, 0.8f));
    c->setLightingEnable(true);
    c->setLightTable(2);
    c->setPower(7);
    // The scale sits on the diagonal with y and z negated, and the position and depth fill the
    // last row. All sixteen entries are compared, so those not set here are checked against a
    // default Matrix.
    Matrix expected;
    expected(0, 0) = 2;
    expected(1, 1) = -3;
    expected(2, 2) = -4;
    expected(3, 0) = 10;
    expected(3, 1) = 20;
    expected(3, 2) = 5;
    const iGraphics::sUnit& u = c->unit();
    for (Int r = 0; r < 4; ++r) {
        for (Int k = 0; k < 4; ++k) EXPECT_NEAR(u.transform(r, k), expected(r, k), 1e-6f) << r << ", " << k;
    }
    EXPECT_TRUE(u.lighting);
    EXPECT_EQ(u.lightTable, 2);
    EXPECT_FLOAT_EQ(u.material.diffuse.a, 0.8f);
    EXPECT_FLOAT_EQ(u.material.power, 7);
    // A yaw of 90 degrees turns the model's x axis (flipped, scaled by 2) onto its z axis.
    c->setYaw(std::numbers::pi_v<Float> / 2);
    const iGraphics::sUnit& turned = c->unit();
    // Only the axis and the length are checked, so the sign is dropped.
    EXPECT_NEAR(std::abs(turned.transform(0, 2)), 2, 1e-5f);
    EXPECT_NEAR(turned.transform(0, 0), 0, 1e-5f);
    // No markChanged is needed here, unlike with getSprite, because unit() builds the record anew
    // and picks up the hidden screen's alpha of 0.
    screen.hide();
    EXPECT_FLOAT_EQ(c->unit().material.diffuse.a, 0);
}

TEST(ControlTest, TheUserWordHoldsAPointerAndIsCopied) {
    cControl c;
    EXPECT_EQ(c.getUserData(), 0u);
    static int object = 0;
    // The pointer is stored as an integer wide enough to hold it, so casting it back from the copy
    // must give the same address.
    c.setUserData(reinterpret_cast<std::uintptr_t>(&object));
    c.setDeep(3);
    cControl copy(c);
    EXPECT_EQ(reinterpret_cast<int*>(copy.getUserData()), &object);
    EXPECT_EQ(copy.getDeep(), 3);
    EXPECT_FLOAT_EQ(copy.cView::getAlpha(), 0.0f);   // the copy's view alpha until it is shown
}

} // namespace
