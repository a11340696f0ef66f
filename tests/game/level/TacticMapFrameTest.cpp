// The level's frame on a running level of nothing but its graph: the cloud roll (one a frame at
// most, however long the frame), the bird roll, the idle man picked, and which draws each step
// makes; over many seeds the picks and the kinds stay in range, the man picked making his gesture.
#include "game/level/TacticMap.h"

#include "engine/core/FileManager.h"
#include "engine/core/Random.h"
#include "game/level/Bird.h"
#include "game/level/Clouds.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/FriendMan.h"
#include "support/LevelFixture.h"
#include "support/LevelMen.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace Engine;

namespace {

class TacticMapFrameTest : public TestSupport::cLevelFixture {
protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        startHiddenLevel();
        enterBareLevel();
        m_map->getPoints().assign(2, sPointInfo());
        // A man whose prototype has the gesture.
        cFileManager::instance()->replaceFile("GameLogic/FriendMan.xml",
            "<FriendMan><States><State id='i_am_free' anim_length='1.5'/></States></FriendMan>");
    }
    // The tuning with the ambient rolls changed.
    void tune(Float _clouds_period, Float _clouds_possibility, Int _birds_possibility) {
        cTacticMap::sTuning tuning = m_map->getTuning();
        tuning.cloudsPeriod = _clouds_period;
        tuning.cloudsPossibility = _clouds_possibility;
        tuning.birdsPossibility = _birds_possibility;
        m_map->setTuning(tuning);
    }
    cFriendMan* freeMan() {
        auto* man = dynamic_cast<cFriendMan*>(cLevelObject::create(OT_FRIEND_MAN, m_map));
        man->setCurrentPoint(0);
        man->setGlobalGoal(nullptr);
        m_map->getMen().emplace_back(man);
        return man;
    }
    // The generator's next value after seeding, to tell whether a step drew.
    static Int firstDraw(UInt _seed) {
        seedRandom(_seed);
        return randomInt();
    }
};

TEST_F(TacticMapFrameTest, ALongFrameRollsForOneCloudAndEachOfTheNextFramesForOneMore) {
    tune(0.04f, 1, 1);
    m_map->setCloudTimer(0);
    m_map->processClouds(0.4f);
    EXPECT_EQ(cCloudsStorage::storage().size(), 1u);
    for (std::size_t k = 2; k <= 10; ++k) {
        m_map->processClouds(0.001f);
        EXPECT_EQ(cCloudsStorage::storage().size(), k);
    }
    m_map->processClouds(0.001f);
    EXPECT_EQ(cCloudsStorage::storage().size(), 10u);

    // Switched off: the timer still grows, and nothing is drawn.
    m_map->setCloudsEnabled(false);
    const Float timer = m_map->getCloudTimer();
    seedRandom(5);
    m_map->processClouds(1);
    EXPECT_FLOAT_EQ(m_map->getCloudTimer(), timer + 1);
    Int next = randomInt();
    EXPECT_EQ(next, firstDraw(5));

    for (std::size_t k = 1; k <= 5; ++k) {
        m_map->processBirds();
        EXPECT_EQ(cBirdStorage::storage().size(), k);
    }
    m_map->setBirdsEnabled(false);
    seedRandom(5);
    m_map->processBirds();
    next = randomInt();
    EXPECT_EQ(next, firstDraw(5));
    EXPECT_EQ(cBirdStorage::storage().size(), 5u);

    // The level's ambient objects go with their steps: the birds with the level, the clouds with
    // the temporary objects.
    m_map->deleteTemporaryObjects();
    EXPECT_TRUE(cCloudsStorage::storage().empty());
    m_map->clear();
    EXPECT_TRUE(cBirdStorage::storage().empty());
}

TEST_F(TacticMapFrameTest, OverManySeedsTheIdlePickAndTheBirdsKindStayInRange) {
    tune(60, 0.5f, 1);
    // Without a free man the timer restarts and nothing is drawn.
    m_map->setIdleTimer(-1);
    seedRandom(3);
    m_map->processIdleMen(0);
    const Int next = randomInt();
    EXPECT_EQ(next, firstDraw(3));
    EXPECT_EQ(m_map->getIdleTimer(), m_map->getTuning().manIdleTime);

    std::vector<cFriendMan*> men = {freeMan(), freeMan(), freeMan()};
    men[2]->setTask(new TestSupport::cOtherTask());
    // The third is free but busy with a task: when he is picked, nobody plays.
    std::vector<Int> picks(3, 0);
    std::map<Float, Int> kinds;
    for (UInt seed = 1; seed <= 1000; ++seed) {
        const std::size_t expected = static_cast<std::size_t>(firstDraw(seed)) * 3 / 32768;
        // A gesture starts from its beginning and lasts its animation's length.
        for (cFriendMan* man : men) man->setAnimTime(0.5f);
        seedRandom(seed);
        m_map->setIdleTimer(-0.5f);
        m_map->processIdleMen(0.1f);
        for (std::size_t k = 0; k < men.size(); ++k) {
            const Int played = men[k]->getAnimTime() == 0 && men[k]->getIdleAnimationTimeLeft() == 1.5f ? 1 : 0;
            EXPECT_EQ(played, k == expected && k != 2 ? 1 : 0) << seed;
            picks[k] += k == expected ? 1 : 0;
        }
        seedRandom(seed);
        m_map->processBirds();
        const cBird* bird = cBirdStorage::storage().rbegin()->second;
        ++kinds[bird->getSpeed()];
        const Vector2 at = bird->getPosition();
        EXPECT_TRUE(at.x >= 0 && at.x <= 800 && at.y >= 0 && at.y <= 600) << seed;
    }
    // The first draw after a small seed is small: only the range is checked, not the spread.
    EXPECT_EQ(picks[0] + picks[1] + picks[2], 1000);
    for (const auto& [speed, count] : kinds) EXPECT_TRUE(speed == 70 || speed == 90) << speed << " " << count;
}

} // namespace
