// The level's checks find a fault in the frame it happens and name the seed, the frame, the check
// and the objects: one wood added to a store behind the ledger's back, one goal held by two men, a
// goal left listed after its man took it. Put right, the next frame passes. The re-entry checks
// pass a level written and built again from its state, and name what a re-entry got wrong.
#include "support/LevelChecks.h"

#include "engine/core/BufferReader.h"
#include "engine/ui/Scavenger.h"
#include "game/level/graph/ObjectType.h"
#include "support/TestGoal.h"
#include "support/WalkLevel.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr UInt kSeed = 4242;

class LevelChecksTest : public TestSupport::cWalkLevel {
protected:
    void SetUp() override {
        cWalkLevel::SetUp();
        point("S", Vector2(100, 300));
        point("a", Vector2(300, 300));
        point("w", Vector2(500, 300));
        arc("S", "a");
        arc("a", "w");
        startPoint("S");
        store("w", OT_WAREHOUSE, "w", sResourceCargo(0, 0, 10, 0, 0));
        enterWalking();
        m_first = man("first", "a");
        m_second = man("second", "a");
        updateRooms();
        rebaseLedger();
        TestSupport::addLevelChecks(*this);
        seed(kSeed);
    }

    // One frame with its failures caught: whether it passed, and every message.
    std::pair<Bool, std::string> caughtFrame() {
        ::testing::TestPartResultArray results;
        Bool passed = false;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            passed = frame();
        }
        std::string messages;
        for (int i = 0; i < results.size(); ++i) messages += std::string(results.GetTestPartResult(i).message()) + "\n";
        return {passed, messages};
    }

    cFriendMan* m_first = nullptr;
    cFriendMan* m_second = nullptr;
};

TEST_F(LevelChecksTest, AFaultIsCaughtInItsFrameAndTheMessageNamesTheSeedTheFrameAndTheObjects) {
    ASSERT_TRUE(frames(30));
    TestSupport::cTestGoal* goal = nullptr;
    const std::string first = "man #" + std::to_string(m_first->getSerial());
    const std::string second = "man #" + std::to_string(m_second->getSerial());
    struct sCase {
        const char* name;
        std::function<void()> fault;
        std::function<void()> mend;
        std::vector<std::string> named; // besides the seed and the frame
    };
    const std::vector<sCase> cases{
        {"a wood behind the ledger's back", [&] { building("w")->getCargo()[sResourceCargo::WOOD] += 1; },
            [&] { building("w")->getCargo()[sResourceCargo::WOOD] -= 1; },
            {"ledger: wood: expected", "store 'w' 10 -> 11"}},
        {"one goal in two men",
            [&] {
                goal = new TestSupport::cTestGoal();
                m_first->setGlobalGoal(goal);
                m_second->setGlobalGoal(goal);
            },
            [&] {
                m_first->setGlobalGoal(nullptr);
                m_second->setGlobalGoal(nullptr);
            },
            {"goals: the goal of type 0", "held by 2 men", first, second}},
        {"a goal listed after its man took it",
            [&] {
                goal = new TestSupport::cTestGoal();
                m_map->getGoalsList()->addGoal(goal);
                m_first->setGlobalGoal(goal);
            },
            [&] {
                m_map->getGoalsList()->removeGoal(goal);
                m_first->setGlobalGoal(nullptr);
            },
            {"goals: the goal of type 0", "is listed 1 times, held by 1 men", first}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.fault();
        const auto [passed, messages] = caughtFrame();
        EXPECT_FALSE(passed);
        EXPECT_NE(
            messages.find("seed " + std::to_string(kSeed) + ", after frame " + std::to_string(frameCount()) + ":"),
            std::string::npos)
            << messages;
        for (const std::string& named : c.named) EXPECT_NE(messages.find(named), std::string::npos) << messages;
        c.mend();
        const auto [mended, after] = caughtFrame();
        EXPECT_TRUE(mended) << after;
    }
}

// The level written as a leave writes it, cleared, and built again from those bytes: the men stand
// where they stood, free and empty-handed, the goods are where they were, and the frame checks go
// on. A man left holding goods and a store holding one more are told.
TEST_F(LevelChecksTest, AReEntryIsCheckedAgainstTheLevelItLeft) {
    ASSERT_TRUE(frames(30));
    const auto leaveAndEnter = [&](TestSupport::sLeaveRecord& _record) {
        _record = TestSupport::recordLeave(*this);
        m_map->deleteTemporaryObjects();
        std::vector<unsigned char> bytes;
        m_map->writeBinLevel(bytes);
        TestSupport::recordSaved(_record, *this);
        m_map->clear();
        Engine::cScavenger::free();
        Engine::cBufferReader reader(&bytes);
        m_map->readBinLevel(reader);
        m_map->generateConnectionMap();
    };
    TestSupport::sLeaveRecord record;
    leaveAndEnter(record);
    EXPECT_EQ(record.menPoints, (std::vector<Int>{index("a"), index("a")}));
    EXPECT_EQ(TestSupport::checkReentry(*this, record), "");
    // The checks registered before the leave go on over the level built again.
    rebaseLedger();
    EXPECT_TRUE(frames(30));

    cMan* restored = m_map->getMen().front().get();
    ASSERT_NE(restored, nullptr);
    restored->getCargo()[sResourceCargo::FOOD] = 1;
    cBuilding* store = nullptr;
    for (const auto& [serial, building] : m_map->getBuildingSet())
        if (building->getType() == OT_WAREHOUSE) store = building;
    ASSERT_NE(store, nullptr);
    store->getCargo()[sResourceCargo::WOOD] += 1;
    const std::string message = TestSupport::checkReentry(*this, record);
    EXPECT_NE(message.find("friendly man #" + std::to_string(restored->getSerial()) + " at point " +
                  std::to_string(index("a")) + " carries goods"),
        std::string::npos)
        << message;
    EXPECT_NE(message.find("wood: the level holds 11, it held 10"), std::string::npos) << message;
    EXPECT_NE(message.find("food: the level holds 1, it held 0"), std::string::npos) << message;
}

} // namespace
