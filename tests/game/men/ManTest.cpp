// The man as the level ends him: his destruction drops his task, hides him and hands him to the
// deferred deletion once, also when it is asked twice; his path check has his walk find its route
// again.
#include "game/men/Man.h"

#include "engine/ui/Scavenger.h"
#include "game/level/TacticMap.h"
#include "game/level/graph/ObjectType.h"
#include "game/level/graph/PointInfo.h"
#include "game/men/tasks/ManWalkTask.h"
#include "support/LevelFixture.h"

#include <utility>

using namespace Engine;

namespace {

class cFlagTask : public cTaskDealer::cTask {
public:
    explicit cFlagTask(Bool& _deleted) : m_deleted(_deleted) {}
    ~cFlagTask() override { m_deleted = true; }

private:
    Bool& m_deleted;
};

class ManTest : public TestSupport::cLevelFixture {
protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        startLevel();
    }
};

TEST_F(ManTest, DestroyingAManDropsHisTaskHidesHimAndDiscardsHimOnce) {
    for (Int type : {OT_FRIEND_MAN, OT_ENEMY_MAN}) {
        auto* man = dynamic_cast<cMan*>(cLevelObject::create(type, m_map));
        ASSERT_NE(man, nullptr);
        Bool deleted = false;
        man->setTask(new cFlagTask(deleted));
        man->show();
        man->destroyMe();
        EXPECT_TRUE(deleted) << type;
        EXPECT_EQ(man->getTask(), nullptr) << type;
        EXPECT_FALSE(man->getVisible()) << type;
        EXPECT_TRUE(cScavenger::isDiscarded(man)) << type;
        // A second destruction in the same frame hands him over no second time.
        man->destroyMe();
        cScavenger::free();
        EXPECT_FALSE(cView::isValid(man)) << type;
    }
}

// A walking man's path check has his walk find his route again: a fence across the route that
// leaves its next point as it was replaces the route silently. A man who does not walk has none.
TEST_F(ManTest, APathCheckFindsAWalkingMansRouteAgain) {
    // Points 0 - 1 - 2 on a road and 1 - 3 - 2 round about.
    m_map->getPoints().assign(4, sPointInfo());
    for (Int k = 0; k < 4; ++k) m_map->getPoints()[static_cast<std::size_t>(k)].index = k;
    const auto road = [&](Int _a, Int _b, Int _type) {
        for (const auto& [from, to] : {std::pair{_a, _b}, std::pair{_b, _a}}) {
            sPointInfo& point = m_map->getPoints()[static_cast<std::size_t>(from)];
            if (point.getArc(to))
                point.setArcType(to, _type);
            else
                point.addArc(to, _type, 10);
        }
    };
    road(0, 1, ARC_PLAYER_ROAD);
    road(1, 2, ARC_PLAYER_ROAD);
    road(1, 3, ARC_PLAYER_ROAD);
    road(3, 2, ARC_PLAYER_ROAD);
    auto* man = dynamic_cast<cMan*>(cLevelObject::create(OT_FRIEND_MAN, m_map));
    ASSERT_NE(man, nullptr);
    man->setCurrentPoint(0);
    man->checkCurrentPath();
    EXPECT_EQ(man->getTask(), nullptr);

    auto* walk = new cManWalkTask(man, 0, false);
    walk->setPath({0, 1, 2});
    man->setTask(walk);
    road(1, 2, ARC_PLAYER_FENCE);
    man->checkCurrentPath();
    ASSERT_EQ(man->getTask(), walk);
    EXPECT_EQ(walk->getPath(), (cMoveTask::PATH_HOLDER{0, 1, 3, 2}));
    EXPECT_EQ(walk->getIndex(), 0);
    EXPECT_EQ(walk->getSrcPoint(), 0);
    EXPECT_EQ(walk->getDstPoint(), 1);
}

} // namespace
