// An enemy man cutting a player road on a small level, the men's invariants checked after every
// frame: the walk from the source to the destination at his destroying speed with the road cut back
// to the part ahead of him, the sound during the walk only, the road deleted at the end with its arcs
// free, the attack mark gone once and he at the destination; a road deleted meanwhile is not cut again;
// ends that coincide or stand on one spot, and speeds that are no speed, end without raising.
#include "game/men/tasks/EnemyDestroyRoad.h"

#include "engine/sound/Channel.h"
#include "game/buildings/Bunker.h"
#include "game/level/graph/ObjectType.h"
#include "game/level/graph/PointInfo.h"
#include "game/men/EnemyMan.h"
#include "game/roads/Road.h"
#include "support/LevelFixture.h"
#include "support/TempDir.h"
#include "support/WalkLevel.h"

#include <cmath>
#include <string>

using namespace Engine;

namespace {

constexpr Float kSpeed = 50;

class cDestroyRoadLevel : public TestSupport::cWalkLevel {
protected:
    // start - a - b - e by road, a and b 300 apart; c and d stand on one spot joined by a road.
    void SetUp() override {
        cWalkLevel::SetUp();
        point("start", Vector2(60, 300));
        point("a", Vector2(200, 300));
        point("b", Vector2(500, 300));
        point("c", Vector2(800, 300));
        point("d", Vector2(800, 300));
        point("e", Vector2(500, 500));
        point("home", Vector2(60, 600));
        arc("start", "home");
        arc("start", "a");
        arc("a", "b");
        arc("b", "e");
        arc("c", "d");
        startPoint("start");
        enterWalking();
    }
    // An enemy on the point, on its ellipse facing the road, cutting the road from p0 to p1.
    cEnemyMan* enemy(const std::string& _p0, const std::string& _p1, Float _speed) {
        auto* made = dynamic_cast<cEnemyMan*>(cLevelObject::create(OT_ENEMY_MAN, m_map));
        EXPECT_NE(made, nullptr);
        m_map->getEnemies().emplace_back(made);
        made->setCurrentPoint(index(_p0));
        made->setPosition(wayPoint(_p0)->getPosition());
        made->setDestroyRoadSpeed(_speed);
        made->show();
        auto* task = new cEnemyDestroyRoad(made);
        task->setPoints(index(_p0), index(_p1));
        made->setTask(task);
        return made;
    }
    static cEnemyDestroyRoad* work(cEnemyMan* _man) { return dynamic_cast<cEnemyDestroyRoad*>(_man->getTask()); }
    // His task is stepped, then the frame.
    Bool stepEnemy(cEnemyMan* _man) {
        if (_man->getTask()) _man->cTaskDealer::process();
        return frame();
    }
    Int arcType(const std::string& _from, const std::string& _to) {
        return m_map->getPoints()[static_cast<std::size_t>(index(_from))].getArcType(index(_to));
    }
    cRoad* road(const std::string& _p0, const std::string& _p1) {
        return m_map->findRoadByPoints(index(_p0), index(_p1), false);
    }
    static Float distance(const Vector2& _a, const Vector2& _b) { return std::hypot(_a.x - _b.x, _a.y - _b.y); }
};

class EnemyDestroyRoadTest : public cDestroyRoadLevel {};

TEST_F(EnemyDestroyRoadTest, TheRoadShrinksBehindHimOverHisWalkAndIsDeletedWhenHeArrives) {
    cRoad* cut = road("a", "b");
    ASSERT_NE(cut, nullptr);
    const Vector2 from = cRoad::getRoadPointPos(index("a"));
    const Float length = cut->getLength() > 0 ? cut->getLength() : cut->calcRoadLength();
    ASSERT_GT(length, 0);
    // His bunker stands on the point "home".
    auto* bunker = dynamic_cast<cBunker*>(cLevelObject::create(OT_BUNKER, m_map));
    ASSERT_NE(bunker, nullptr);
    bunker->loadXmlState(TestSupport::parseXml(
        "<B Position=\"60,600\"><Points><Point index=\"" + std::to_string(index("home")) + "\"/></Points></B>")
                             .get());
    updateRooms();
    cEnemyMan* man = enemy("a", "b", kSpeed);
    man->setBunker(bunker);
    cEnemyDestroyRoad* task = work(man);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->getType(), cTaskDealer::cTask::TASK_ENEMY_DESTROY_ROAD);
    EXPECT_TRUE(man->isDestroyingRoad());
    EXPECT_FALSE(man->canPushOff());
    // The way between the ellipses at his speed.
    const Float walkTime = task->getWalkTime();
    EXPECT_GT(walkTime, 0);
    EXPECT_NEAR(std::hypot(task->getVelocity().x, task->getVelocity().y), kSpeed, 1e-3f);
    // He walks round the point until he faces the road, which stands whole and silent meanwhile.
    while (work(man) && task->isTurning()) {
        EXPECT_EQ(task->getSoundChannel(), nullptr);
        ASSERT_TRUE(stepEnemy(man));
    }
    ASSERT_EQ(work(man), task);
    EXPECT_EQ(cut->getBuildProcessCount(), 0);
    EXPECT_NE(task->getSoundChannel(), nullptr);

    Int walked = 0;
    Float last = 2;
    while (work(man)) {
        EXPECT_EQ(cChannel::getLiveCount(), 1u) << "frame " << frameCount();
        const Int cuts = cut->getBuildProcessCount();
        ASSERT_TRUE(stepEnemy(man));
        ++walked;
        if (!work(man)) break;
        ASSERT_EQ(cut->getBuildProcessCount(), cuts + 1);
        // What is left reaches from the far end back to where he is.
        const Float fraction = cut->getBuiltFraction();
        EXPECT_NEAR(fraction, 1 - distance(man->getPosition(), from) / length, 0.01f) << "frame " << frameCount();
        EXPECT_LT(fraction, last) << "frame " << frameCount();
        last = fraction;
    }
    EXPECT_NEAR(static_cast<Float>(walked) * step(), walkTime, step() * 1.01f);
    // The road is gone, both ways; the sound went with the walk; he stands at the destination.
    EXPECT_EQ(road("a", "b"), nullptr);
    EXPECT_EQ(arcType("a", "b"), ARC_OPEN_LAND);
    EXPECT_EQ(arcType("b", "a"), ARC_OPEN_LAND);
    EXPECT_EQ(cChannel::getLiveCount(), 0u);
    EXPECT_EQ(man->getCurrentPoint(), index("b"));
    EXPECT_FALSE(man->isDestroyingRoad());
    // His target's attack mark went, once.
    EXPECT_EQ(bunker->getAttackIconCalls(), 1);
    EXPECT_FALSE(bunker->getLastAttackIconShow());
    // The rest of the network stands.
    EXPECT_NE(road("start", "a"), nullptr);
    EXPECT_NE(road("b", "e"), nullptr);
    ASSERT_TRUE(frames(30));
}

TEST_F(EnemyDestroyRoadTest, ARoadDeletedMeanwhileIsNotCutAgainAndHeStillEndsAtTheDestination) {
    cEnemyMan* man = enemy("a", "b", kSpeed);
    while (work(man) && work(man)->isTurning()) ASSERT_TRUE(stepEnemy(man));
    for (Int k = 0; k < 30; ++k) ASSERT_TRUE(stepEnemy(man));
    ASSERT_NE(work(man), nullptr);
    m_map->deleteRoad(index("a"), index("b"), false, true);
    ASSERT_EQ(road("a", "b"), nullptr);
    for (Int k = 0; k < 3 && work(man); ++k) ASSERT_TRUE(stepEnemy(man));
    EXPECT_EQ(work(man), nullptr);
    EXPECT_EQ(arcType("a", "b"), ARC_OPEN_LAND);
    EXPECT_EQ(man->getCurrentPoint(), index("b"));
    EXPECT_EQ(cChannel::getLiveCount(), 0u);
    EXPECT_NE(road("start", "a"), nullptr);
    ASSERT_TRUE(frames(30));
}

// ---- work that cannot be walked -----------------------------------------------------------------

struct sNoWalk {
    const char* name;
    const char* p0;
    const char* p1;
    Float speed;
    // The line the log "error" gets, "" for none.
    const char* logged;
};

class EnemyDestroyRoadNoWalkTest : public cDestroyRoadLevel, public testing::WithParamInterface<sNoWalk> {};

TEST_P(EnemyDestroyRoadNoWalkTest, EndsWithinAFrameWithoutRaisingTheRoadBetweenTheEndsDeleted) {
    const sNoWalk& c = GetParam();
    TestSupport::cTempDir logs(true);
    cEnemyMan* man = nullptr;
    EXPECT_NO_THROW(man = enemy(c.p0, c.p1, c.speed));
    ASSERT_NE(man, nullptr);
    // Ends he cannot walk between leave no turning walk either; a speed that is none cuts the road
    // in the first frame of the straight walk.
    while (work(man) && work(man)->isTurning()) ASSERT_TRUE(stepEnemy(man));
    EXPECT_NO_THROW(stepEnemy(man));
    EXPECT_EQ(work(man), nullptr);
    EXPECT_EQ(road(c.p0, c.p1), nullptr);
    EXPECT_EQ(man->getCurrentPoint(), index(c.p1));
    EXPECT_EQ(cChannel::getLiveCount(), 0u);
    EXPECT_NE(road("start", "a"), nullptr);
    const std::string log = TestSupport::readFile(logs.path() / "error.log");
    if (*c.logged)
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    else
        EXPECT_TRUE(log.empty()) << log;
    ASSERT_TRUE(frames(30));
}

const sNoWalk kNoWalks[] = {
    {"TheSamePoint", "a", "a", kSpeed, cManBuildRoadTask::SAME_POINT},
    {"EndsOnOneSpot", "c", "d", kSpeed, cManBuildRoadTask::TOO_CLOSE},
    {"SpeedZero", "a", "b", 0.0f, ""},
    {"SpeedNegative", "a", "b", -5.0f, ""},
    {"SpeedNotANumber", "a", "b", std::nanf(""), ""},
    {"SpeedInfinite", "a", "b", INFINITY, ""},
};
INSTANTIATE_TEST_SUITE_P(Cases, EnemyDestroyRoadNoWalkTest, testing::ValuesIn(kNoWalks),
    [](const testing::TestParamInfo<sNoWalk>& _info) { return std::string(_info.param.name); });

} // namespace
