// The award conditions a finished level settles: one table over the level's statistics, the times
// and the next level on a small level's bridge, and level 0 as shipped, loaded in time.
#include "game/buildings/Bridge.h"

#include "BridgeFixture.h"
#include "engine/core/Profile.h"
#include "game/level/TacticMap.h"
#include "game/services/AwardManager.h"
#include "game/shell/StrategicMap.h"
#include "support/SavedLevelFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// The statistics in their order: shop deals, port deals, enemy successes, men bought, shops, ports,
// bunkers, men set up, the start point's "MaxAmount".
using STATS = cTacticMap::STATISTICS;
// The records whose condition values the check sets.
constexpr Int kFirstRecord = 8;
constexpr Int kLastRecord = 12;
using RECORDS = std::array<Int, kLastRecord - kFirstRecord + 1>;

struct sAwardRow {
    const char* name;
    STATS stats;
    Float elapsed;
    Int next;
    // What the world map answers to whether every level is open with gold.
    Bool allOpen;
    // "data00" of records 8 to 12 after the check, and whether award 7 was given.
    RECORDS records;
    Bool lastLevelAward;
    // "data00" of records 8 to 12 before the check.
    RECORDS before = {};
};

void PrintTo(const sAwardRow& _row, std::ostream* _out) { *_out << _row.name; }

class BridgeAwardsTest : public TestSupport::cBridgeLevel, public testing::WithParamInterface<sAwardRow> {
protected:
    void SetUp() override {
        cBridgeLevel::SetUp();
        cStrategicMap::resetAllLevelsOpened();
    }
    void TearDown() override {
        cStrategicMap::resetAllLevelsOpened();
        cBridgeLevel::TearDown();
    }
};

// "GoldTime" 120 and "SilverTime" 60.
TEST_P(BridgeAwardsTest, AFinishedLevelSetsTheConditionsItsStatisticsAndTimeMeet) {
    const sAwardRow& c = GetParam();
    TestSupport::sBridgeSpec spec;
    spec.gold = 120;
    spec.silver = 60;
    spec.next = c.next;
    enterWith(spec);
    bridge()->setGoldTime(120);
    bridge()->setSilverTime(60);
    bridge()->setNextLevel(c.next);
    profileValues["CurrentLevel"] = 4;
    cStrategicMap::setAllLevelsOpenedAnswer(c.allOpen);
    tacticMap()->getStatistics() = c.stats;
    cAwardManager& awards = *cAwardManager::instance();
    for (Int record = kFirstRecord; record <= kLastRecord; ++record)
        awards.getAward(record).data00 = c.before[static_cast<std::size_t>(record - kFirstRecord)];
    bridge()->setElapsedTime(c.elapsed);
    bridge()->setLoaded(true);
    bridge()->testAwardConditions();

    RECORDS after{};
    for (Int record = kFirstRecord; record <= kLastRecord; ++record)
        after[static_cast<std::size_t>(record - kFirstRecord)] = awards.getAward(record).data00;
    EXPECT_EQ(after, c.records);
    const std::vector<Int> given = awards.getGivenAwards();
    EXPECT_EQ(given, c.lastLevelAward ? std::vector<Int>{7} : std::vector<Int>{});
    // The world map is asked on the last level only, for gold on every level up to the current one.
    const auto& questions = cStrategicMap::getOpenedQuestions();
    ASSERT_EQ(questions.size(), c.next == -1 ? 1u : 0u);
    if (!questions.empty()) {
        EXPECT_EQ(questions[0].minMark, 2);
        EXPECT_EQ(questions[0].count, 4);
    }
}

const sAwardRow kAwardRows[] = {
    // shop deals, port deals, enemy successes, men bought, shops, ports, bunkers, men set up, MaxAmount
    {"NothingOnTheLevel", {0, 0, 0, 0, 0, 0, 0, 0, 0}, 100, 1, true, {0, 0, 0, 0, 0}, false},
    {"NoShopDealWithAShop", {0, 0, 0, 0, 1, 0, 0, 0, 0}, 100, 1, false, {0, 1, 0, 0, 0}, false},
    {"AShopDeal", {1, 0, 0, 0, 2, 0, 0, 0, 0}, 100, 1, false, {0, 0, 0, 0, 0}, false},
    {"NoPortDealWithAPort", {0, 0, 0, 0, 0, 1, 0, 0, 0}, 100, 1, false, {0, 0, 1, 0, 0}, false},
    {"APortDeal", {0, 2, 0, 0, 0, 1, 0, 0, 0}, 100, 1, false, {0, 0, 0, 0, 0}, false},
    {"NoManBoughtWithinBothTimes", {0, 0, 0, 0, 0, 0, 0, 3, 8}, 180, 1, false, {0, 0, 0, 1, 0}, false},
    {"NoManBoughtButPastBothTimes", {0, 0, 0, 0, 0, 0, 0, 3, 8}, 180.5f, 1, false, {0, 0, 0, 0, 0}, false},
    {"AManBought", {0, 0, 0, 1, 0, 0, 0, 4, 8}, 100, 1, false, {0, 0, 0, 0, 0}, false},
    {"AsManyMenAsTheStartPointAllows", {0, 0, 0, 0, 0, 0, 0, 8, 8}, 100, 1, false, {0, 0, 0, 0, 0}, false},
    {"NoEnemySuccessWithABunker", {0, 0, 0, 0, 0, 0, 1, 0, 0}, 100, 1, false, {0, 0, 0, 0, 1}, false},
    {"AnEnemySuccess", {0, 0, 3, 0, 0, 0, 1, 0, 0}, 100, 1, false, {0, 0, 0, 0, 0}, false},
    {"ATheftIsNoShopDeal", {0, 0, 1, 0, 1, 0, 1, 0, 0}, 100, 1, false, {0, 1, 0, 0, 0}, false},
    {"AShopDealIsNoEnemySuccess", {1, 0, 0, 0, 1, 0, 1, 0, 0}, 100, 1, false, {0, 0, 0, 0, 1}, false},
    {"AllOfThem", {0, 0, 0, 0, 1, 1, 1, 2, 8}, 150, 1, true, {0, 1, 1, 1, 1}, false},
    {"LastLevelGoldWithEveryLevelOpen", {0, 0, 0, 0, 0, 0, 0, 0, 0}, 120, -1, true, {1, 0, 0, 0, 0}, true},
    {"LastLevelSilver", {0, 0, 0, 0, 0, 0, 0, 0, 0}, 120.5f, -1, true, {0, 0, 0, 0, 0}, true},
    {"LastLevelBlue", {0, 0, 0, 0, 0, 0, 0, 0, 0}, 500, -1, true, {0, 0, 0, 0, 0}, true},
    {"LastLevelGoldWithALevelClosed", {0, 0, 0, 0, 0, 0, 0, 0, 0}, 100, -1, false, {0, 0, 0, 0, 0}, true},
    // The bridge never clears a condition.
    {"MetConditionsStay", {1, 1, 1, 1, 1, 1, 1, 8, 8}, 500, 1, true, {1, 1, 1, 1, 1}, false, {1, 1, 1, 1, 1}},
};
INSTANTIATE_TEST_SUITE_P(Rows, BridgeAwardsTest, testing::ValuesIn(kAwardRows),
    [](const testing::TestParamInfo<sAwardRow>& _info) { return std::string(_info.param.name); });

// ---- level 0 as shipped ------------------------------------------------------------------------------

class ShippedLevelAwardsTest : public TestSupport::cSavedLevelFixture {
protected:
    void SetUp() override {
        cSavedLevelFixture::SetUp();
        if (!cAwardManager::instance()) new cAwardManager();
        cAwardManager::instance()->reset();
        cStrategicMap::resetAllLevelsOpened();
        cStrategicMap::setAllLevelsOpenedAnswer(true);
    }
    void TearDown() override {
        cStrategicMap::resetAllLevelsOpened();
        cSavedLevelFixture::TearDown();
    }
};

// Level 0 leads on to level 1, sets up 3 of its "MaxAmount" 8 men and has no shop, port or
// bunker: loaded within its times with no man bought, it meets record 11 alone, and never 8.
TEST_F(ShippedLevelAwardsTest, LevelZeroLoadedInTimeWithNoManBoughtMeetsTheMenRecordAlone) {
    enter();
    cBridge* bridge = m_level->getBridgeBuilding();
    ASSERT_NE(bridge, nullptr);
    ASSERT_EQ(bridge->getNextLevel(), 1);
    ASSERT_EQ(m_level->getStatistics()[cTacticMap::STAT_MEN_CREATED], 3);
    ASSERT_EQ(m_level->getStatistics()[cTacticMap::STAT_MAX_MEN], 8);
    cAwardManager* awards = cAwardManager::instance();
    ASSERT_NE(awards, nullptr);
    for (Int record = kFirstRecord; record <= kLastRecord; ++record) ASSERT_EQ(awards->getAward(record).data00, 0);
    ASSERT_LE(bridge->getElapsedTime(), bridge->getGoldTime() + bridge->getSilverTime());
    // Both loading steps done.
    bridge->upgrade();
    bridge->upgrade();
    ASSERT_TRUE(bridge->isLoaded());
    RECORDS after{};
    for (Int record = kFirstRecord; record <= kLastRecord; ++record)
        after[static_cast<std::size_t>(record - kFirstRecord)] = awards->getAward(record).data00;
    EXPECT_EQ(after, (RECORDS{0, 0, 0, 1, 0}));
    EXPECT_TRUE(awards->getGivenAwards().empty());
    EXPECT_TRUE(cStrategicMap::getOpenedQuestions().empty());
}

} // namespace
