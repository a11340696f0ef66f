// The level's checks find a fault in the frame it happens and name the seed, the frame, the check
// and the objects: one wood added to a store behind the ledger's back, one goal held by two men, a
// goal left listed after its man took it. Put right, the next frame passes.
#include "support/LevelChecks.h"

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

} // namespace
