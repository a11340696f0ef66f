// The enemy's walk on a small level with the men's invariants checked after every frame: a prayer
// kneels him, holds him and stands him up after its time, and a man carried off does not pray; a
// point with a player's fence sends him home although his route goes on, and so does a bridge
// place ahead; at his route's end he decides without the waiting look.
#include "game/men/tasks/EnemyWalkTask.h"

#include "game/level/Utils.h"
#include "game/men/EnemyMan.h"
#include "game/men/Goal.h"
#include "support/TestGoal.h"
#include "support/WalkLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// P1 - P2 - P3 - P4 by road; a player's fence from P2 to Q; from P4 a player's bridge place to B1
// and an enemy's to B2.
class EnemyWalkTaskTest : public TestSupport::cWalkLevel {
protected:
    void SetUp() override {
        cWalkLevel::SetUp();
        point("P1", Vector2(100, 300));
        point("P2", Vector2(400, 300));
        point("P3", Vector2(700, 300));
        point("P4", Vector2(1000, 300));
        point("Q", Vector2(400, 100));
        point("B1", Vector2(1300, 200));
        point("B2", Vector2(1300, 400));
        arc("P1", "P2");
        arc("P2", "P3");
        arc("P3", "P4");
        arc("P2", "Q", ARC_PLAYER_FENCE);
        arc("P4", "B1", ARC_PLAYER_BRIDGE_PLACE);
        arc("P4", "B2", ARC_ENEMY_BRIDGE_PLACE);
        enterWalking();
    }
    // An enemy on the point walking the route (his task stepped by the tests' frames).
    cEnemyMan* enemy(const std::vector<std::string>& _route) {
        auto* made = dynamic_cast<cEnemyMan*>(cLevelObject::create(OT_ENEMY_MAN, m_map));
        EXPECT_NE(made, nullptr);
        m_map->getEnemies().emplace_back(made);
        made->setCurrentPoint(index(_route.front()));
        made->setPosition(wayPoint(_route.front())->getPosition());
        made->show();
        std::vector<Int> path;
        for (const std::string& point : _route) path.push_back(index(point));
        auto* walk = new cEnemyWalkTask(made, 0, true);
        walk->setPath(path);
        made->setTask(walk);
        return made;
    }
    // One frame: his own frame steps his task.
    Bool stepEnemy(cEnemyMan* _man) {
        (void)_man;
        return frame();
    }
    // Until his walk ends: a walk that sends him home without a bunker ends him too.
    Bool walkOn(cEnemyMan* _man) {
        cViewHandle<cEnemyMan> man(_man);
        for (Int k = 0; k < 20000 && man && man->getTask(); ++k)
            if (!stepEnemy(man.get())) return false;
        return !man || !man->getTask();
    }
};

TEST_F(EnemyWalkTaskTest, APrayerKneelsHimHoldsHimAndStandsHimUpAfterItsTimeButNotACapturedMan) {
    cEnemyMan* walker = enemy({"P1", "P2"});
    cManWalkTask* walk = walker->getWalkTask();
    for (Int k = 0; k < 60; ++k) ASSERT_TRUE(stepEnemy(walker));
    ASSERT_EQ(walker->getWalkTask(), walk);
    const Float pitch = walker->getPitch();
    const Vector2 at = walker->getPosition();
    const Float left = walk->getTimeLeft();
    walk->prayIdol(0.5f);
    EXPECT_TRUE(walk->isPraying());
    EXPECT_FLOAT_EQ(walker->getPitch(), pitch + cUtils::PI / 2);
    // Still for the prayer's time, then up again, with the pitch saved (0).
    Int frames = 0;
    while (walk->isPraying() && frames < 600) {
        EXPECT_EQ(walker->getPosition(), at);
        EXPECT_EQ(walk->getTimeLeft(), left);
        ASSERT_TRUE(stepEnemy(walker));
        ++frames;
    }
    EXPECT_EQ(frames, static_cast<Int>(std::ceil(0.5f / step() - 1e-4f)));
    EXPECT_EQ(walker->getPitch(), 0.0f);
    ASSERT_TRUE(stepEnemy(walker));
    EXPECT_NE(walker->getPosition(), at);

    // Carried off with an idol, he does not pray.
    walker->setCaptured(true);
    walk->prayIdol(0.5f);
    EXPECT_FALSE(walk->isPraying());
    EXPECT_EQ(walker->getPitch(), 0.0f);
    walker->setCaptured(false);
    ASSERT_TRUE(walkOn(walker));
}

TEST_F(EnemyWalkTaskTest, APlayersFenceOrABridgePlaceAheadSendsHimHomeAndAtTheEndHeDecidesWithoutTheWaitingLook) {
    struct sCase {
        const char* name;
        std::vector<std::string> route;
        const char* stopsAt;
        Int homes;
    };
    const sCase cases[] = {
        {"a player's fence at the point, the route going on", {"P1", "P2", "P3"}, "P2", 1},
        {"a player's bridge place ahead", {"P3", "P4", "B1"}, "P4", 1},
        {"an enemy's bridge place ahead", {"P3", "P4", "B2"}, "P4", 1},
        {"the route's end", {"P2", "P3"}, "P3", 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cViewHandle<cEnemyMan> walker(enemy(c.route));
        auto* goal = new TestSupport::cTestGoal();
        walker->setGlobalGoal(goal);
        std::string walking;
        for (Int k = 0; k < 20000 && walker && walker->getTask(); ++k) {
            walking = lookOf(*walker.get());
            ASSERT_TRUE(stepEnemy(walker.get()));
        }
        // Sent home without a bunker, he leaves the level with his goal.
        if (c.homes) {
            EXPECT_FALSE(walker);
            continue;
        }
        ASSERT_TRUE(walker);
        EXPECT_EQ(walker->getTask(), nullptr);
        EXPECT_EQ(walker->getCurrentPoint(), index(c.stopsAt));
        // At the end no waiting look: his goal's decision ran (it heads for its source).
        EXPECT_EQ(lookOf(*walker.get()), walking);
        EXPECT_NE(lookOf(*walker.get()), "wait_no_cargo");
        EXPECT_EQ(goal->getSrcCount(), 1);
        walker->destroyMe();
        ASSERT_TRUE(frame());
    }
}

} // namespace
