// A row of level objects on the level screen drawn by the renderer on an offscreen OpenGL context,
// checked at its key pixels: the player's man, lower on the map, drawn over the warehouse; the
// warehouse drawn its "HeightOffset" above its point; the idol, not joined to the player's network,
// in its grey disabled picture.
#include "engine/app/Logic.h"
#include "engine/core/Timer.h"
#include "engine/sound/SoundKinds.h"
#include "engine/ui/Scavenger.h"
#include "game/level/LevelObject.h"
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

::testing::AssertionResult near(UInt a, UInt b, UInt tolerance = 6) {
    return GlTest::near(a, b, tolerance, false);
}

class LevelRowPixels : public cShellPixelFixture {};

TEST_F(LevelRowPixels, TheLowerObjectIsDrawnOverTheHigherFieldObjectsStandAboveTheirPointsAndUnconnectedOnesAreGrey) {
    auto* map = new cTacticMap(nullptr);
    map->show();
    map->enable();
    struct sObject {
        Int type;
        Vector2 position;
        Bool connected;
    };
    for (const sObject& entry : {sObject{8, {90, 36}, true}, sObject{9, {150, 36}, true}, sObject{19, {160, 52}, true},
             sObject{5, {210, 36}, false}}) {
        cLevelObject* object = cLevelObject::create(entry.type, map);
        object->setPosition(entry.position);
        object->setConnections(entry.connected, !entry.connected);
        object->updateView(false);
        object->enable();
        // A man's refresh leaves him as he is; the level shows him when it sets him up.
        if (entry.type == 19) object->show();
    }
    const Platform::sImage out = draw();
    // The warehouse stands at (150, 36), 12 high, 56 × 48: drawn from y 0 to 48.
    EXPECT_TRUE(near(at(out, 135, 44), 0xE08000u));
    EXPECT_FALSE(near(at(out, 135, 54), 0xE08000u, 20));
    // The player's man at (160, 52), 10 high, lower on the map: his figure, in the friend's green
    // skin, over the warehouse.
    EXPECT_TRUE(near(at(out, 160, 40), 0x40FF40u));
    // The idol at (210, 36), not connected: its grey disabled picture.
    EXPECT_TRUE(near(at(out, 202, 46), 0x808080u));
    // The start point at (90, 36), connected: its own colour.
    EXPECT_TRUE(near(at(out, 80, 30), 0x00E0E0u));
}

} // namespace
