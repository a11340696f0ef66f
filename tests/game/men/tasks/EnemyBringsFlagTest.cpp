// An enemy carrying a medal flag across the level exit on a small level, the men's invariants
// checked after every frame: each mode's end (a golden flag's carrier hidden, a silver flag told to
// the bridge or its carrier hidden when he keeps quiet, a blue flag told to the bridge, which sounds
// the limit missed); the leg is a fixed straight line from start to end, walked at his speed on the
// spot.
#include "game/men/tasks/EnemyBringsFlag.h"

#include "EnemyTaskLevel.h"
#include "engine/ui/ViewHandle.h"
#include "game/buildings/Bridge.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/EnemyMan.h"
#include "game/services/GameSounds.h"
#include "support/Errors.h"

#include <cmath>
#include <string>
#include <vector>

using namespace Engine;

namespace {

class cFlagLevel : public TestSupport::cEnemyTaskLevel {
protected:
    void SetUp() override {
        cWalkLevel::SetUp();
        point("start", Vector2(60, 300));
        point("p", Vector2(300, 300));
        arc("start", "p");
        point("home", Vector2(60, 600));
        arc("start", "home");
        startPoint("start");
        enterWalking();
        bunkerOn("home", Vector2(60, 600));
        m_bridge = dynamic_cast<cBridge*>(cLevelObject::create(OT_BRIDGE, m_map));
        ASSERT_NE(m_bridge, nullptr);
    }
    cEnemyMan* carrier() {
        cEnemyMan* made = enemyOn("p");
        return made;
    }
    static cEnemyBringsFlag* carrying(cEnemyMan* _man) { return dynamic_cast<cEnemyBringsFlag*>(_man->getTask()); }
    // Only the sounds of these ids play from now on: a test counts the channels started.
    void hearOnly(const std::vector<std::string>& _ids) {
        std::string entries;
        for (const std::string& id : _ids) entries += "<Sound id='" + id + "' path='Sounds/click.wav'/>";
        cGameSounds::instance()->loadXML(
            TestSupport::parseXml("<GameSounds><Sounds>" + entries + "</Sounds></GameSounds>").get());
        m_sounds->getMixer().stopAll();
    }

    cBridge* m_bridge = nullptr;
};

struct sFlag {
    const char* name;
    Int mode;
    Bool keepQuiet;
    // At the end: he is hidden; the sound of the bridge told of his flag (none: the bridge is not
    // told).
    Bool hidden;
    const char* announced;
};

class EnemyBringsFlagTest : public cFlagLevel, public testing::WithParamInterface<sFlag> {};

TEST_P(EnemyBringsFlagTest, HeWalksAStraightLegFromStartToEndAndHisFlagIsDeliveredByItsMode) {
    const sFlag& c = GetParam();
    cEnemyMan* man = carrier();
    // The bridge told of a silver flag sounds the gold time missed, of a blue one the silver time.
    if (c.announced)
        hearOnly({c.announced});
    else
        hearOnly({"gold_missed", "silver_missed"});
    const std::size_t quiet = playing();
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
    EXPECT_EQ(playing() > quiet, c.announced != nullptr);
}

const sFlag kFlags[] = {
    {"SilverKeepingQuiet", cEnemyBringsFlag::SILVER, true, true, nullptr},
    {"Silver", cEnemyBringsFlag::SILVER, false, false, "gold_missed"},
    {"Golden", cEnemyBringsFlag::GOLDEN, false, true, nullptr},
    {"Blue", cEnemyBringsFlag::BLUE, false, false, "silver_missed"},
};
INSTANTIATE_TEST_SUITE_P(Modes, EnemyBringsFlagTest, testing::ValuesIn(kFlags),
    [](const testing::TestParamInfo<sFlag>& _info) { return std::string(_info.param.name); });

class EnemyBringsFlagErrorTest : public cFlagLevel {};

TEST_F(EnemyBringsFlagErrorTest, AFlagWithoutALookRaisesAndTellsTheBridgeNothing) {
    cEnemyMan* man = carrier();
    hearOnly({"gold_missed", "silver_missed"});
    const std::size_t quiet = playing();
    const std::string error = TestSupport::errorOf(
        [&] { man->setTask(new cEnemyBringsFlag(m_bridge, man, Vector2(400, 200), Vector2(700, 600), 5, false)); });
    EXPECT_NE(error.find("Visual state for enemy flag is undefined!"), std::string::npos) << error;
    EXPECT_EQ(playing(), quiet);
}

} // namespace
