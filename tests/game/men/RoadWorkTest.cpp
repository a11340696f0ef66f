// The road work on a small level, the men's invariants and the goods ledger checked after every
// frame: the straight walk at the segment's building speed with the road growing behind the man, the
// turning walk before it, the sound and the end way point's mark during the straight walk only, the
// finished segment; an arc given up under the builder; ends that coincide or lie too close and a
// speed of 0, none of which raises or leaves work running; the tuning's warning on the speed.
#include "game/men/tasks/ManBuildRoadTask.h"

#include "engine/core/FileManager.h"
#include "engine/sound/Channel.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/ViewHandle.h"
#include "game/level/graph/ObjectType.h"
#include "game/level/graph/PointInfo.h"
#include "game/roads/Road.h"
#include "game/roads/TransRoad.h"
#include "support/LevelFixture.h"
#include "support/TempDir.h"
#include "support/WalkLevel.h"

#include <cmath>
#include <string>

using namespace Engine;

namespace {

constexpr Float kSpeed = 50;

class cRoadWorkLevel : public TestSupport::cWalkLevel {
protected:
    // start - a - e - b by road; a and b 300 apart, each under a warehouse whose waiting ellipse has the
    // half-axes (50, 25), so that the road leaves a's ellipse at (250, 300) and enters b's at
    // (450, 300): 200 units. The arc between them is under construction; c and d stand on one spot.
    // The segment a - b at that speed, its goods delivered; the builder waits at a.
    void build(Float _speed) {
        writePrototype(prototype({{"speed_by_road", "100"}}));
        point("start", Vector2(60, 300));
        point("a", Vector2(200, 300));
        point("b", Vector2(500, 300));
        point("c", Vector2(800, 300));
        point("d", Vector2(800, 300));
        point("e", Vector2(350, 450));
        arc("start", "a");
        arc("a", "e");
        arc("e", "b");
        arc("a", "b", ARC_ROAD_UNDER_CONSTRUCTION);
        arc("c", "d", ARC_ROAD_UNDER_CONSTRUCTION);
        startPoint("start");
        store("wa", OT_WAREHOUSE, "a", {}, Vector2(50, 25));
        store("wb", OT_WAREHOUSE, "b", {}, Vector2(50, 25));
        enterWalking();
        m_segment = segment("a", "b", _speed);
        m_builder = man("builder", "a");
    }
    cTransRoad* segment(const std::string& _p0, const std::string& _p1, Float _speed) {
        auto* made = dynamic_cast<cTransRoad*>(cLevelObject::create(OT_TRANS_ROAD, m_map));
        made->setConnectionPoint(index(_p0), index(_p1));
        made->setBuildingSpeed(_speed);
        made->setUnitState(2);
        return made;
    }
    // The builder placed on a's ellipse at that angle.
    void placeBuilder(Float _angle) { m_builder->setPosition(building("wa")->getEllipsePoint(_angle)); }
    cManBuildRoadTask* work() const { return dynamic_cast<cManBuildRoadTask*>(m_builder->getTask()); }
    Int arcType(const std::string& _from, const std::string& _to) {
        return m_map->getPoints()[static_cast<std::size_t>(index(_from))].getArcType(index(_to));
    }

    cTransRoad* m_segment = nullptr;
    cFriendMan* m_builder = nullptr;
};

// ---- the walk -----------------------------------------------------------------------------------

struct sWalk {
    const char* name;
    // The builder's angle on a's ellipse when he starts: 0 faces the road.
    Float angle;
    Bool turns;
};

class RoadWalkTest : public cRoadWorkLevel, public testing::WithParamInterface<sWalk> {};

TEST_P(RoadWalkTest, TheStraightWalkTakesTheWayAtTheBuildingSpeedWhileTheRoadGrowsBehindTheMan) {
    const sWalk& c = GetParam();
    build(kSpeed);
    const cViewHandle<cTransRoad> segment(m_segment);
    placeBuilder(c.angle);
    m_builder->buildRoad(m_segment);
    cManBuildRoadTask* task = work();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->getType(), cTaskDealer::cTask::TASK_BUILD_ROAD);
    EXPECT_TRUE(m_builder->isBuildingRoad());
    EXPECT_EQ(task->isTurning(), c.turns);
    EXPECT_NEAR(task->getWalkTime(), 4.0f, 1e-4f);
    EXPECT_NEAR(task->getVelocity().x, kSpeed, 1e-3f);
    EXPECT_NEAR(task->getVelocity().y, 0.0f, 1e-3f);
    // He left a's waiting men.
    EXPECT_FALSE(waitsAt(m_builder, "a"));
    // Facing the road already, the straight walk and its sound start at once.
    EXPECT_EQ(task->getSoundChannel() != nullptr, !c.turns);
    EXPECT_EQ(wayPoint("b")->getBuildingRoad(), !c.turns);

    Int straightFrames = 0;
    Float lastFraction = 0;
    Float walked = 0;
    while (cManBuildRoadTask* now = work()) {
        const Bool straight = !now->isTurning();
        EXPECT_EQ(now->getSoundChannel() != nullptr, straight) << "frame " << frameCount();
        EXPECT_EQ(cChannel::getLiveCount(), straight ? 1u : 0u);
        EXPECT_EQ(wayPoint("b")->getBuildingRoad(), straight);
        const Int grown = segment->getBuildProcessCount();
        ASSERT_TRUE(frame());
        if (!straight) {
            // The road grows only in the straight walk.
            EXPECT_EQ(segment->getBuildProcessCount(), grown);
            continue;
        }
        ++straightFrames;
        // The last step finished the segment, which left the level with the frame.
        if (!work()) break;
        walked += step();
        ASSERT_EQ(segment->getBuildProcessCount(), grown + 1);
        // From the road's first end (a's centre) to where he is meant to be: 50 units of the ellipse
        // and what he has walked since, of the road's 300.
        const Float fraction = segment->getBuiltFraction();
        EXPECT_NEAR(fraction, (50 + kSpeed * walked) / 300, 0.01f) << "frame " << frameCount();
        EXPECT_GE(fraction, lastFraction) << "frame " << frameCount();
        lastFraction = fraction;
    }
    EXPECT_NEAR(static_cast<Float>(straightFrames) * step(), 4.0f, step() * 1.01f);
    EXPECT_NEAR(lastFraction, 250.0f / 300, 0.01f);
    // The segment became the road: the arcs are roads, both ends on the network, the segment gone.
    EXPECT_FALSE(segment.isValid());
    EXPECT_EQ(arcType("a", "b"), ARC_PLAYER_ROAD);
    EXPECT_EQ(arcType("b", "a"), ARC_PLAYER_ROAD);
    EXPECT_NE(m_map->findRoadByPoints(index("a"), index("b"), false), nullptr);
    EXPECT_TRUE(m_map->getPoints()[static_cast<std::size_t>(index("b"))].getPlayerConnected());
    // The sound and the mark went with the walk; he is free at b.
    EXPECT_EQ(cChannel::getLiveCount(), 0u);
    EXPECT_FALSE(wayPoint("b")->getBuildingRoad());
    EXPECT_EQ(m_builder->getCurrentPoint(), index("b"));
    EXPECT_TRUE(waitsAt(m_builder, "b"));
    EXPECT_EQ(m_builder->getGlobalGoal(), nullptr);
    EXPECT_FALSE(m_builder->isBuildingRoad());
}

const sWalk kWalks[] = {
    {"FacingTheRoad", 0.0f, false},
    {"ASideAway", 1.5707964f, true},
    {"FacingAway", 3.1415927f, true},
};
INSTANTIATE_TEST_SUITE_P(Starts, RoadWalkTest, testing::ValuesIn(kWalks),
    [](const testing::TestParamInfo<sWalk>& _info) { return std::string(_info.param.name); });

class RoadWorkTest : public cRoadWorkLevel {};

TEST_F(RoadWorkTest, AnArcGivenUpMidWalkEndsTheWorkInTheNextFrameWithTheSegmentUnbuilt) {
    build(kSpeed);
    const cViewHandle<cTransRoad> segment(m_segment);
    placeBuilder(0);
    m_builder->buildRoad(m_segment);
    ASSERT_TRUE(frames(60));
    ASSERT_NE(work(), nullptr);
    EXPECT_GT(m_segment->getBuiltFraction(), 0.2f);
    // The segment's arc is freed under him.
    m_map->getPoints()[static_cast<std::size_t>(index("a"))].setArcType(index("b"), ARC_OPEN_LAND);
    m_map->getPoints()[static_cast<std::size_t>(index("b"))].setArcType(index("a"), ARC_OPEN_LAND);
    ASSERT_TRUE(frame());
    EXPECT_EQ(work(), nullptr);
    EXPECT_FALSE(segment.isValid());
    EXPECT_EQ(arcType("a", "b"), ARC_OPEN_LAND);
    EXPECT_EQ(arcType("b", "a"), ARC_OPEN_LAND);
    EXPECT_EQ(m_map->findRoadByPoints(index("a"), index("b"), false), nullptr);
    EXPECT_FALSE(wayPoint("b")->getBuildingRoad());
    EXPECT_EQ(m_builder->getCurrentPoint(), index("b"));
    EXPECT_TRUE(waitsAt(m_builder, "b"));
    ASSERT_TRUE(frames(30));
}

TEST_F(RoadWorkTest, ASegmentGoneMidWalkEndsTheWorkWithoutTouchingIt) {
    build(kSpeed);
    const cViewHandle<cTransRoad> segment(m_segment);
    placeBuilder(0);
    m_builder->buildRoad(m_segment);
    ASSERT_TRUE(frames(30));
    m_segment->destroyMe();
    ASSERT_TRUE(frames(2));
    EXPECT_EQ(work(), nullptr);
    EXPECT_FALSE(segment.isValid());
    EXPECT_EQ(m_map->findRoadByPoints(index("a"), index("b"), false), nullptr);
    EXPECT_EQ(m_builder->getCurrentPoint(), index("b"));
    EXPECT_FALSE(wayPoint("b")->getBuildingRoad());
}

TEST_F(RoadWorkTest, TheSegmentsOfAPlanFollowTheirBuildersEnds) {
    build(kSpeed);
    // a - b is built between b - c, to be built after it, and an earlier one that was ended.
    cTransRoad* next = segment("b", "c", kSpeed);
    cTransRoad* earlier = segment("start", "a", kSpeed);
    m_segment->setNextSegment(next);
    next->setPreviousSegment(m_segment);
    earlier->setNextSegment(m_segment);
    m_segment->setPreviousSegment(earlier);
    EXPECT_FALSE(next->mayBuild());
    placeBuilder(0);
    m_builder->buildRoad(m_segment);
    ASSERT_TRUE(framesUntil(400, [&] { return !work(); }));
    // Its turn has come, and the one before it is built and gone.
    EXPECT_TRUE(next->mayBuild());
    EXPECT_EQ(next->getPreviousSegment(), nullptr);
    EXPECT_EQ(earlier->getNextSegment(), nullptr);
    // The next one given up without its builder: its arcs are free again, and it leaves the level.
    next->setUnitState(1);
    const cViewHandle<cTransRoad> handle(next);
    next->finishUpgrade();
    EXPECT_EQ(next->getUnitState(), 0);
    EXPECT_EQ(arcType("b", "c"), ARC_OPEN_LAND);
    EXPECT_EQ(arcType("a", "b"), ARC_PLAYER_ROAD);
    ASSERT_TRUE(frame());
    EXPECT_FALSE(handle.isValid());
}

// ---- work that cannot be walked -----------------------------------------------------------------

struct sNoWalk {
    const char* name;
    const char* p0;
    const char* p1;
    Float speed;
    // The line the log "error" gets, "" for none; whether the segment ends built.
    const char* logged;
    Bool built;
};

class RoadNoWalkTest : public cRoadWorkLevel, public testing::WithParamInterface<sNoWalk> {};

TEST_P(RoadNoWalkTest, EndsWithoutRaisingAndLeavesNoWorkRunning) {
    const sNoWalk& c = GetParam();
    build(kSpeed);
    TestSupport::cTempDir logs(true);
    cTransRoad* road = std::string(c.p0) == "a" && std::string(c.p1) == "b" ? m_segment : segment(c.p0, c.p1, c.speed);
    road->setBuildingSpeed(c.speed);
    const cViewHandle<cTransRoad> handle(road);
    cFriendMan* builder = std::string(c.p0) == "a" ? m_builder : man("other", c.p0);
    if (builder == m_builder) placeBuilder(0);
    EXPECT_NO_THROW(builder->buildRoad(road));
    // Given up at once, or walked in one frame.
    ASSERT_TRUE(frames(2));
    EXPECT_FALSE(builder->isBuildingRoad());
    EXPECT_EQ(dynamic_cast<cManBuildRoadTask*>(builder->getTask()), nullptr);
    EXPECT_FALSE(handle.isValid());
    EXPECT_EQ(m_map->findRoadByPoints(index(c.p0), index(c.p1), false) != nullptr, c.built);
    EXPECT_EQ(builder->getCurrentPoint(), index(c.p1));
    EXPECT_EQ(builder->getGlobalGoal(), nullptr);
    const std::string log = TestSupport::readFile(logs.path() / "error.log");
    if (*c.logged)
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    else
        EXPECT_TRUE(log.empty()) << log;
    ASSERT_TRUE(frames(30));
}

const sNoWalk kNoWalks[] = {
    {"TheSamePoint", "a", "a", kSpeed, cManBuildRoadTask::SAME_POINT, false},
    {"EndsOnOneSpot", "c", "d", kSpeed, cManBuildRoadTask::TOO_CLOSE, false},
    {"SpeedZero", "a", "b", 0.0f, "", true},
    {"SpeedNotANumber", "a", "b", std::nanf(""), "", true},
};
INSTANTIATE_TEST_SUITE_P(Cases, RoadNoWalkTest, testing::ValuesIn(kNoWalks),
    [](const testing::TestParamInfo<sNoWalk>& _info) { return std::string(_info.param.name); });

// ---- the tuning ---------------------------------------------------------------------------------

struct sTuning {
    const char* name;
    const char* attribute;
    Bool warned;
};

class RoadSpeedTuningTest : public TestSupport::cLevelFixture, public testing::WithParamInterface<sTuning> {};

TEST_P(RoadSpeedTuningTest, ATuningWithoutASpeedAboveZeroIsWarnedOfWhenTheLevelScreenReadsIt) {
    const sTuning& c = GetParam();
    TestSupport::cTempDir logs(true);
    Engine::cFileManager::instance()->replaceFile(cTacticMap::DOCUMENT, std::string("<TacticMap") + c.attribute + "/>");
    startHiddenLevel();
    const std::string log = TestSupport::readFile(logs.path() / "error.log");
    EXPECT_EQ(log.find("\"road_building_speed\"") != std::string::npos, c.warned) << log;
}

const sTuning kTunings[] = {
    {"Forty", " road_building_speed=\"40\"", false},
    {"Zero", " road_building_speed=\"0\"", true},
    {"Negative", " road_building_speed=\"-5\"", true},
    {"Absent", "", true},
};
INSTANTIATE_TEST_SUITE_P(Speeds, RoadSpeedTuningTest, testing::ValuesIn(kTunings),
    [](const testing::TestParamInfo<sTuning>& _info) { return std::string(_info.param.name); });

} // namespace
