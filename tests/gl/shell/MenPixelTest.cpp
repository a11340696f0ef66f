// Two men of the sample prototype on way point 1 of level 0, drawn by the renderer on an offscreen
// OpenGL context: each is the figure in the friend's green skin, standing on his shadow, which
// darkens the ground at his feet (the grass, or a road's tiles where a road runs under him).
#include "engine/core/Profile.h"
#include "engine/ui/UI.h"
#include "game/level/TacticMap.h"
#include "game/men/FriendMan.h"
#include "gl/GlTestSupport.h"
#include "gl/shell/ShellPixelFixture.h"

#include <vector>

using namespace Engine;
using namespace TestSupport;

namespace {

class MenPixels : public cShellPixelFixture {};

TEST_F(MenPixels, TwoMenOnAWayPointAreTheGreenFigureOnTheirShadows) {
    UI::getCursorPosition() = Vector2(400, 300);
    profileValues["CurrentLevel"] = 0;
    auto* map = new cTacticMap(nullptr);
    map->initialize(false);
    for (Int i = 0; i < 1000 && map->isZoomingIn(); ++i) map->rollIncreaseEffect(0.25f);
    ASSERT_EQ(map->getPoints().size(), 8u);
    map->dragMap(-200);
    // The ground as it is drawn before the men stand on it.
    const Platform::sImage ground = draw();
    std::vector<cFriendMan*> men = {map->setUpInitMan(1), map->setUpInitMan(1)};
    const Platform::sImage out = draw();
    // Pixels of the colour within the box around a man's position (x - dx to x + dx, y + top to
    // y + bottom).
    auto count = [&](const Vector2& _at, Int _dx, Int _top, Int _bottom, UInt _colour, UInt _tolerance) {
        Int n = 0;
        for (Int y = static_cast<Int>(_at.y) + _top; y <= static_cast<Int>(_at.y) + _bottom; ++y)
            for (Int x = static_cast<Int>(_at.x) - _dx; x <= static_cast<Int>(_at.x) + _dx; ++x)
                n += GlTest::near(at(out, x, y), _colour, _tolerance, false) ? 1 : 0;
        return n;
    };
    // The first stands on the grass right of the point, the second, lined up behind him, on the
    // point's own picture.
    const Vector2 first = men[0]->getPosition();
    const Vector2 second = men[1]->getPosition();
    ASSERT_GT(first.x - second.x, 20.0f);
    for (const Vector2& pos : {first, second}) {
        // The figure above his feet: the skin's face and its darker frame.
        EXPECT_GE(count(pos, 12, -40, 4, 0x40FF40u, 6), 30) << pos.x;
        EXPECT_GE(count(pos, 12, -40, 4, 0x208020u, 6), 30) << pos.x;
    }
    // The shadow: the ground darkened to 55 % around his feet and not beyond it, the figure drawn
    // over it.
    auto shaded = [&](Int _x, Int _y) {
        const UInt below = at(ground, _x, _y);
        UInt dark = 0;
        for (Int shift = 0; shift < 24; shift += 8)
            dark |= static_cast<UInt>(static_cast<Float>((below >> shift) & 0xFF) * 0.55f + 0.5f) << shift;
        return GlTest::near(at(out, _x, _y), dark, 8, false);
    };
    const Int x = static_cast<Int>(first.x);
    const Int y = static_cast<Int>(first.y);
    Int darkened = 0;
    for (Int row = y; row <= y + 10; ++row)
        for (Int column = x - 16; column <= x + 16; ++column) darkened += shaded(column, row) ? 1 : 0;
    EXPECT_GE(darkened, 150);
    EXPECT_TRUE(shaded(x + 10, y + 4));
    EXPECT_TRUE(GlTest::near(at(out, x + 18, y + 4), at(ground, x + 18, y + 4), 6, false));
    EXPECT_TRUE(GlTest::near(at(out, x, y + 2), 0x40FF40u, 6, false));
}

} // namespace
