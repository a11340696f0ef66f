// An enemy carrying a medal flag across the level exit on a small level, the men's invariants
// checked after every frame: each mode's end (a golden flag's carrier hidden, a silver flag told to
// the bridge or its carrier hidden when he keeps quiet, a blue flag told to the bridge); the leg is a
// fixed straight line from start to end, walked at his speed on the spot.
#include "game/men/tasks/EnemyBringsFlag.h"

#include "engine/ui/ViewHandle.h"
#include "game/buildings/Bridge.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/EnemyMan.h"
#include "support/Errors.h"
#include "support/WalkLevel.h"

#include <cmath>
#include <string>

using namespace Engine;

namespace {

class cFlagLevel : public TestSupport::cWalkLevel {
protected:
    void SetUp() override {
        cWalkLevel::SetUp();
        point("start", Vector2(60, 300));
        point("p", Vector2(300, 300));
        arc("start", "p");
        startPoint("start");
        enterWalking();
        m_bridge = dynamic_cast<cBridge*>(cLevelObject::create(OT_BRIDGE, m_map));
        ASSERT_NE(m_bridge, nullptr);
    }
    cEnemyMan* carrier() {
        auto* made = dynamic_cast<cEnemyMan*>(cLevelObject::create(OT_ENEMY_MAN, m_map));
        EXPECT_NE(made, nullptr);
        m_map->getEnemies().emplace_back(made);
        made->setCurrentPoint(index("p"));
        made->setPosition(wayPoint("p")->getPosition());
        made->show();
        return made;
    }
    static cEnemyBringsFlag* carrying(cEnemyMan* _man) { return dynamic_cast<cEnemyBringsFlag*>(_man->getTask()); }
    // His task is stepped, then the frame.
    Bool stepEnemy(cEnemyMan* _man) {
        if (_man->getTask()) _man->cTaskDealer::process();
        return frame();
    }

    cBridge* m_bridge = nullptr;
};

struct sFlag {
    const char* name;
    Int mode;
    Bool keepQuiet;
    // At the end: he is hidden; the bridge was told of a silver, a blue flag.
    Bool hidden;
    Int silver;
    Int blue;
};

class EnemyBringsFlagTest : public cFlagLevel, public testing::WithParamInterface<sFlag> {};

TEST_P(EnemyBringsFlagTest, HeWalksAStraightLegFromStartToEndAndHisFlagIsDeliveredByItsMode) {
    const sFlag& c = GetParam();
    cEnemyMan* man = carrier();
    const Vector2 from(400, 200);
    const Vector2 to(700, 600);
    man->setTask(new cEnemyBringsFlag(m_bridge, man, from, to, c.mode, c.keepQuiet));
    cEnemyBringsFlag* task = carrying(man);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(man->getPosition().x, from.x);
    EXPECT_EQ(man->getPosition().y, from.y);
    const Float speed = static_cast<iMovable*>(man)->getMovingSpeed(0, 0);
    ASSERT_GT(speed, 0);
    EXPECT_NEAR(task->getTotalTime(), 500 / speed, 1e-3f);
    const Vector2 direction(0.6f, 0.8f);
    Float along = 0;
    Int walked = 0;
    while (carrying(man) && walked < 100000) {
        ASSERT_TRUE(stepEnemy(man));
        ++walked;
        const Vector2 at = man->getPosition();
        const Vector2 d(at.x - from.x, at.y - from.y);
        // On the line from start to end, never turning off it, always further along it.
        EXPECT_NEAR(d.x * direction.y - d.y * direction.x, 0.0f, 0.05f) << "frame " << frameCount();
        const Float now = d.x * direction.x + d.y * direction.y;
        EXPECT_GE(now, along - 1e-3f) << "frame " << frameCount();
        along = now;
    }
    EXPECT_NEAR(along, 500.0f, speed * step() * 1.01f);
    EXPECT_EQ(!man->getVisible(), c.hidden);
    EXPECT_EQ(m_bridge->getSilverFlagBrought(), c.silver);
    EXPECT_EQ(m_bridge->getBlueFlagBrought(), c.blue);
}

const sFlag kFlags[] = {
    {"SilverKeepingQuiet", cEnemyBringsFlag::SILVER, true, true, 0, 0},
    {"Silver", cEnemyBringsFlag::SILVER, false, false, 1, 0},
    {"Golden", cEnemyBringsFlag::GOLDEN, false, true, 0, 0},
    {"Blue", cEnemyBringsFlag::BLUE, false, false, 0, 1},
};
INSTANTIATE_TEST_SUITE_P(Modes, EnemyBringsFlagTest, testing::ValuesIn(kFlags),
    [](const testing::TestParamInfo<sFlag>& _info) { return std::string(_info.param.name); });

class EnemyBringsFlagErrorTest : public cFlagLevel {};

TEST_F(EnemyBringsFlagErrorTest, AFlagWithoutALookRaisesAndTellsTheBridgeNothing) {
    GTEST_SKIP()
        << "the enemy man's flag look, which raises for a flag it has no look for, is not built on this branch yet";
    cEnemyMan* man = carrier();
    const std::string error = TestSupport::errorOf(
        [&] { man->setTask(new cEnemyBringsFlag(m_bridge, man, Vector2(400, 200), Vector2(700, 600), 5, false)); });
    EXPECT_NE(error.find("Visual state for enemy flag is undefined!"), std::string::npos) << error;
    EXPECT_EQ(m_bridge->getSilverFlagBrought(), 0);
    EXPECT_EQ(m_bridge->getBlueFlagBrought(), 0);
}

} // namespace
