// Level 0 of the sample data in the real game, headless: after its zoom-in the start point's
// caravan sets up three men, drawn as the posed figure, each with his shadow under him, and none
// moving in step with another; its unbuilt wood mill, clicked, is built by them.
#include "game/men/Man.h"

#include "engine/core/Profile.h"
#include "engine/core/Random.h"
#include "engine/graphics/Animation.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/Texture.h"
#include "engine/resource/iResource.h"
#include "engine/ui/Picture.h"
#include "game/buildings/Mill.h"
#include "game/buildings/Upgrade.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/Goal.h"
#include "game/men/FriendMan.h"
#include "game/services/ClickBinding.h"
#include "game/services/TutorialManager.h"
#include "game/shell/Game.h"
#include "game/shell/StrategicMap.h"
#include "support/ShellFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

using namespace Engine;
using Platform::Headless::eGpuCall;

namespace {

class LevelZeroMenTest : public TestSupport::cShellFixture {
protected:
    void SetUp() override {
        cShellFixture::SetUp();
        startShell();
        new cProfile(u"Ann");
        new cGame(nullptr, false);
        ASSERT_TRUE(frames(40, [] { return cStrategicMap::instance() != nullptr; }));
        frame();
    }
    static UInt handleOf(cControl& _control) {
        cTexture* texture = _control.getTexture();
        return texture ? texture->getTexture().handle : 0;
    }
};

TEST_F(LevelZeroMenTest, TheStartPointsMenAreDrawnAsPosedFiguresWithTheirShadowsAtDifferentTimes) {
    seedRandom(11);
    cStrategicMap::instance()->startLevel(0, true);
    frame();
    cTacticMap* map = cTacticMap::instance();
    ASSERT_NE(map, nullptr);
    for (Int k = 0; k < 100000 && map->isNewLevelEffectRunning(); ++k) map->rollIncreaseEffect(0.25f);
    ASSERT_TRUE(frames(2000, [&] { return map->getMen().size() == 3; }));
    // The men lined up behind the first take their places, or walk to the points with room, and
    // wait.
    ASSERT_TRUE(frames(6000, [&] {
        for (const cViewHandle<cMan>& handle : map->getMen())
            if (!handle.isValid() || !handle->isIdle()) return false;
        return true;
    }));

    Platform::Headless::gpu().m_device->m_log.clear();
    frame(17);
    std::set<Float> times;
    UInt skin = 0;
    for (const cViewHandle<cMan>& handle : map->getMen()) {
        cMan* man = handle.get();
        ASSERT_NE(man, nullptr);
        EXPECT_TRUE(man->isVisible());
        EXPECT_TRUE(man->isIdle());
        EXPECT_TRUE(man->getShadow()->isVisible());
        const sUnit& unit = man->getUnit();
        ASSERT_NE(unit.mesh, nullptr);
        EXPECT_EQ(static_cast<iResource*>(unit.mesh)->getName(), "models/man.mesh");
        ASSERT_NE(unit.animation, nullptr);
        EXPECT_EQ(static_cast<iResource*>(unit.animation), man->findVisualState("wait_no_cargo")->getAnimation());
        times.insert(unit.time);
        skin = handleOf(*man);
    }
    EXPECT_EQ(times.size(), 3u);

    // In the frame's draws: the shadows, then the three figures, skinned.
    const UInt shadow = handleOf(*map->getMen().front()->getShadow());
    UInt texture = 0, stride = 0;
    Int figures = 0, shadowsFirst = 0;
    for (const Platform::Headless::sGpuRecord& r : Platform::Headless::gpu().m_device->m_log) {
        if (r.call == eGpuCall::SetTexture && r.a == 0) texture = r.b;
        if (r.call == eGpuCall::StreamSource) stride = r.b;
        if (r.call != eGpuCall::DrawIndexed) continue;
        if (stride == 48 && texture == skin) ++figures;
        if (stride == sizeof(sSpriteVertex) && texture == shadow && figures == 0) ++shadowsFirst;
    }
    EXPECT_EQ(figures, 3);
    EXPECT_GE(shadowsFirst, 1);
}

TEST_F(LevelZeroMenTest, TheUnbuiltWoodMillShowsItsOwnLookAndAQuickClickOnItHasItBuilt) {
    // Its first step needs the plan of the wood mill's level 1, which the player owns.
    profileValues["Product11"] = 1;
    cStrategicMap::instance()->startLevel(0, true);
    frame();
    cTacticMap* map = cTacticMap::instance();
    ASSERT_NE(map, nullptr);
    for (Int k = 0; k < 100000 && map->isNewLevelEffectRunning(); ++k) map->rollIncreaseEffect(0.25f);
    ASSERT_TRUE(frames(2000, [&] { return map->getMen().size() == 3; }));
    ASSERT_TRUE(frames(6000, [&] {
        for (const cViewHandle<cMan>& handle : map->getMen())
            if (!handle.isValid() || !handle->isIdle()) return false;
        return true;
    }));
    auto* mill = dynamic_cast<cMill*>(map->getPointObjects(2, nullptr));
    ASSERT_NE(mill, nullptr);
    EXPECT_EQ(mill->getType(), OT_WOOD_MILL);
    EXPECT_EQ(mill->getUpgradeLevel(), 0);
    // Its first step: 5 wood and 20 money, 2 men, 3 seconds.
    ASSERT_GE(mill->getLevels().size(), 2u);
    cUpgrade& step = *mill->getLevels()[0];
    EXPECT_EQ(step.getPrice(), sResourceCargo(20, 0, 5, 0, 0));
    EXPECT_EQ(step.getMenAmount(), 2);
    EXPECT_EQ(step.getUpgradeTime(), 3.0f);
    const cState* unbuilt = mill->findVisualState("wait_state_upgrade_0");
    const cState* built = mill->findVisualState("wait_state_upgrade_1");
    ASSERT_TRUE(unbuilt && built);
    EXPECT_NE(const_cast<cState*>(unbuilt)->getPicture(), const_cast<cState*>(built)->getPicture());
    // The unbuilt look is what the mill draws, after the view updates of the frames as well.
    frame();
    EXPECT_EQ(mill->getPicture(), const_cast<cState*>(unbuilt)->getPicture());
    ASSERT_TRUE(mill->isPlayerConnected());
    ASSERT_TRUE(mill->isUpgradeAllowed());
    // The click on the mill's roof, as a quick click comes: pressed and released within one frame.
    // Bound clicks run while a tutorial manager lets them.
    ASSERT_TRUE(mill->getOnClick() == &onBoundViewClick);
    std::unique_ptr<cTutorialManager> tutorial;
    if (!cTutorialManager::instance()) tutorial = std::make_unique<cTutorialManager>();
    placeCursor(Vector2(480, 272));
    frame();
    Platform::Headless::input().mouseButton(0, true);
    Platform::Headless::input().mouseButton(0, false);
    frame();
    Int upgrades = 0;
    for (cGoal* goal : map->getGoalsList()->getGoals())
        if (goal->getType() == GT_UPGRADE && goal->getDstPoint() == 2) ++upgrades;
    EXPECT_EQ(upgrades, 2);
    EXPECT_NE(mill->getUnitState(), 0);
    EXPECT_NE(mill->getState(), eButtonState::Pressed);
    // The men bring its goods from the start point and build it: within two minutes it stands at
    // level 1 in its built look.
    placeCursor(Vector2(700, 150));
    ASSERT_TRUE(frames(3000, [&] { return mill->getUpgradeLevel() == 1; }));
    frame();
    EXPECT_EQ(mill->getPicture(), const_cast<cState*>(built)->getPicture());
}

} // namespace
