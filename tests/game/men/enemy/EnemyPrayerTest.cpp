// An enemy sent to pray at an idol: he takes his place in its unit and prays; his death takes him out
// of the idol's unit, so that the idol no longer counts him.
#include "engine/ui/Scavenger.h"
#include "game/buildings/Idol.h"
#include "game/level/UpgradableUnit.h"
#include "game/men/EnemyMan.h"
#include "game/men/tasks/EnemyPrayTask.h"
#include "support/WalkLevel.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Engine;

namespace {

// A - B by road, an idol on B.
class EnemyPrayerTest : public TestSupport::cWalkLevel {
protected:
    void SetUp() override {
        cWalkLevel::SetUp();
        point("A", Vector2(100, 300));
        point("B", Vector2(500, 300), 2);
        arc("A", "B");
        store("I", OT_IDOL, "B");
        enterWalking();
    }
    Bool counts(cIdol* _idol, cMan* _man) {
        const std::vector<cMan*> men = static_cast<cUpgradableUnit*>(_idol)->getMen();
        return std::find(men.begin(), men.end(), _man) != men.end();
    }
};

TEST_F(EnemyPrayerTest, HePraysInTheIdolsUnitAndHisDeathTakesHimOutOfIt) {
    auto* idol = dynamic_cast<cIdol*>(building("I"));
    ASSERT_NE(idol, nullptr);
    auto* man = dynamic_cast<cEnemyMan*>(cLevelObject::create(OT_ENEMY_MAN, m_map));
    ASSERT_NE(man, nullptr);
    m_map->getEnemies().emplace_back(man);
    man->setCurrentPoint(index("A"));
    man->setPosition(wayPoint("A")->getPosition());
    man->show();
    man->setGoalType(cEnemyMan::PRAY);
    man->setGoalDst(index("B"));
    ASSERT_TRUE(man->createGoal());
    cViewHandle<cEnemyMan> alive(man);
    ASSERT_TRUE(framesUntil(3000, [&] { return alive && dynamic_cast<cEnemyPrayTask*>(alive->getTask()); }));
    EXPECT_TRUE(counts(idol, man));
    man->destroyMe();
    EXPECT_FALSE(counts(idol, man));
    ASSERT_TRUE(frame());
}

} // namespace
