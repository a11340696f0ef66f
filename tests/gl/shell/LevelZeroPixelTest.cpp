// Level 0 of the shipped level file drawn by the renderer on an offscreen OpenGL context, the map
// dragged 200 to the left so that way points 1 and 5 are both on the screen, checked at its key
// pixels: the deep water above the land, the grass of a land tile's top picture, way point 1
// (joined to the start point by road) in the player's look and way point 5 in the neutral one.
#include "engine/app/Logic.h"
#include "engine/core/Profile.h"
#include "engine/core/Timer.h"
#include "engine/sound/SoundKinds.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"
#include "game/level/TacticMap.h"
#include "gl/GlTestSupport.h"
#include "platform/gl/EglGpu.h"
#include "gl/shell/ShellPixelFixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace Engine;
using namespace TestSupport;

namespace {

::testing::AssertionResult near(UInt a, UInt b, UInt tolerance = 6) { return GlTest::near(a, b, tolerance, false); }

class LevelZeroPixels : public cShellPixelFixture {};

TEST_F(LevelZeroPixels, DeepWaterALandTileAndTheWayPointsInThePlayersAndTheNeutralLook) {
    // The cursor in the middle of the screen, away from the edges that scroll the map.
    UI::getCursorPosition() = Vector2(400, 300);
    profileValues["CurrentLevel"] = 0;
    auto* map = new cTacticMap(nullptr);
    map->initialize(false);
    for (Int i = 0; i < 1000 && map->isZoomingIn(); ++i) map->rollIncreaseEffect(0.25f);
    ASSERT_EQ(map->getPoints().size(), 8u);
    map->dragMap(-200);
    const Platform::sImage out = draw();
    // Deep water above the row of land tiles, between the ripples of its picture.
    EXPECT_TRUE(near(at(out, 300, 130), 0x1A4A8Au));
    // The grass of a top tile: map (600, 470), away from the points and arcs.
    EXPECT_TRUE(near(at(out, 400, 470), 0x5A9A3Au));
    // Way point 1 at map (320, 400), drawn 6 left of and 10 above its point: the player's blue.
    EXPECT_TRUE(near(at(out, 116, 386), 0x2060E0u));
    // Way point 5 at map (900, 380): the neutral grey of a point the player has not reached.
    EXPECT_TRUE(near(at(out, 694, 370), 0xC7C7C7u));
    EXPECT_FALSE(near(at(out, 690, 366), 0x2060E0u, 40));
}

} // namespace
