// Two friends meeting on a small level, the men's invariants and the goods ledger checked after
// every frame: the exchanges refused (one table), a man without a goal taking the other's goal and
// load, the speed-up of successive exchanges, two men circling one start, and the knock-down.
#include "game/men/Man.h"

#include "game/men/FriendMan.h"
#include "game/men/Goal.h"
#include "game/men/tasks/ManWalkTask.h"
#include "support/Errors.h"
#include "support/TestGoal.h"
#include "support/WalkLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace Engine;
using TestSupport::cTestGoal;

namespace {

constexpr Int WOOD = sResourceCargo::WOOD;

class cTypedTask : public cTaskDealer::cTask {
public:
    explicit cTypedTask(Int _type) { m_type = _type; }
    Bool onProcess() override { return false; }
};

// A and B 600 apart by road, C and D off B on either side of it; a warehouse at B. The level
// itself never starts an exchange here (no pass-by ring): the tests call them.
class ManMeetingTest : public TestSupport::cWalkLevel {
protected:
    void SetUp() override {
        cWalkLevel::SetUp();
        writePrototype(prototype({{"speed_by_road", "100"}, {"default_capacity", "2"}}));
        point("A", Vector2(100, 300));
        point("B", Vector2(700, 300));
        point("C", Vector2(700, 100));
        point("D", Vector2(700, 500));
        arc("A", "B");
        arc("B", "C");
        arc("B", "D");
        store("wh", OT_WAREHOUSE, "B", {}, Vector2(40, 20));
        enterWalking();
        m_map->setPassbyDistance(0);
    }
    // Two men walking A - B head-on, each past the circling at his start.
    void headOn() {
        m_one = man("one", "A");
        m_two = man("two", "B");
        updateRooms();
        ASSERT_TRUE(m_one->walkTo(index("B"), false));
        ASSERT_TRUE(m_two->walkTo(index("A"), false));
        ASSERT_TRUE(framesUntil(600, [&] {
            return !m_one->getWalkTask()->isCircling() && !m_two->getWalkTask()->isCircling() &&
                m_one->getPosition().x > 200;
        }));
    }
    // Everything of a man an exchange may change.
    struct sState {
        cGoal* goal;
        sResourceCargo cargo;
        Int capacity, point;
        Float speed, animation, countdown;
        cMan* partner;
        Vector2 position;
        const cTaskDealer::cTask* task;
        cMoveTask::PATH_HOLDER path;
        Int index, src, dst;
        Bool circling;
        Float timeLeft;

        Bool operator==(const sState&) const = default;
    };
    static sState state(cMan& _man) {
        cManWalkTask* walk = _man.getWalkTask();
        return sState{_man.getGlobalGoal(), _man.getCargo(), _man.getCapacity(), _man.getCurrentPoint(),
            _man.getSpeedFactor(), _man.getAnimationFactor(), _man.getExchangeCountdown(), _man.getLastPartner(),
            _man.getPosition(), _man.getTask(), walk ? walk->getPath() : cMoveTask::PATH_HOLDER(),
            walk ? walk->getIndex() : -1, walk ? walk->getSrcPoint() : -1, walk ? walk->getDstPoint() : -1,
            walk && walk->isCircling(), walk ? walk->getTimeLeft() : 0.0f};
    }

    cFriendMan* m_one = nullptr;
    cFriendMan* m_two = nullptr;
};

TEST_F(ManMeetingTest, ARefusedExchangeLeavesBothMenExactlyAsTheyWere) {
    struct sCase {
        const char* name;
        std::function<void(cMan&, cMan&)> prepare;
        const char* error; // the text raised, none for a quiet refusal
    };
    const sCase cases[] = {
        {"his countdown runs", [](cMan& _one, cMan&) { _one.setExchangeCountdown(0.1f); }, nullptr},
        {"the other's countdown runs", [](cMan&, cMan& _two) { _two.setExchangeCountdown(0.1f); }, nullptr},
        {"his last partner", [](cMan& _one, cMan& _two) { _one.setLastPartner(&_two); }, nullptr},
        {"a road builder", [](cMan&, cMan& _two) { _two.setTask(new cTypedTask(cFriendMan::BUILD_ROAD_TASK)); },
            nullptr},
        {"a colliding man", [](cMan&, cMan& _two) { _two.setColliding(true); }, nullptr},
        {"he has no walk", [](cMan& _one, cMan&) { _one.setTask(new cTypedTask(2)); },
            "cMan::exchangeGoals(): man1 hasn't walk task"},
        {"the other has no walk", [](cMan&, cMan& _two) { _two.setTask(nullptr); },
            "cMan::exchangeGoals(): man2 hasn't walk task"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        headOn();
        auto* goal = new cTestGoal();
        m_two->setGlobalGoal(goal);
        m_two->getCargo()[WOOD] = 2;
        m_two->setCapacity(5);
        rebaseLedger();
        c.prepare(*m_one, *m_two);
        const sState one = state(*m_one), two = state(*m_two);
        const std::string error = TestSupport::errorOf([&] { m_one->exchangeGoals(m_two, false); });
        EXPECT_EQ(error, c.error ? c.error : "<no error>");
        EXPECT_TRUE(state(*m_one) == one);
        EXPECT_TRUE(state(*m_two) == two);
        EXPECT_EQ(goal->getMan(), m_two);
        // The next row on a level without them.
        m_two->getCargo() = sResourceCargo();
        rebaseLedger();
        m_one->destroyMe();
        m_two->destroyMe();
        ASSERT_TRUE(frame());
    }
}

TEST_F(ManMeetingTest, AManWithoutAGoalTakesTheOthersGoalLoadAndRouteAndTurnsBackOnTheSpot) {
    headOn();
    auto* goal = new cTestGoal();
    m_two->setGlobalGoal(goal);
    m_two->getCargo()[WOOD] = 2;
    m_two->setCapacity(5);
    rebaseLedger();
    const cMoveTask::PATH_HOLDER twosPath = m_two->getWalkTask()->getPath();
    const Vector2 at = m_one->getPosition();
    TestSupport::cRecordingLog trace;
    m_map->setTraceLog(&trace);
    m_one->exchangeGoals(m_two, false);
    m_map->setTraceLog(nullptr);
    // The trace names both men, the goal he gets and that the other gets none.
    const auto line = [&](const std::string& _text) {
        return std::find(trace.lines.begin(), trace.lines.end(), _text) - trace.lines.begin();
    };
    const auto lines = static_cast<std::ptrdiff_t>(trace.lines.size());
    EXPECT_LT(line("cMan::exchangeGoals(): current man gets goal of other man:"),
        line("cMan::exchangeGoals(): other man gets goal of this man:"));
    EXPECT_LT(
        line("cMan::exchangeGoals(): other man gets goal of this man:"), line("cMan::exchangeGoals(): goal1 is 0"));
    EXPECT_LT(line("cMan::exchangeGoals(): goal1 is 0"), lines);
    EXPECT_EQ(line("cMan::exchangeGoals(): goal2 is 0"), lines);

    EXPECT_EQ(m_one->getGlobalGoal(), goal);
    EXPECT_EQ(goal->getMan(), m_one);
    EXPECT_EQ(m_two->getGlobalGoal(), nullptr);
    EXPECT_EQ(m_one->getCargo()[WOOD], 2);
    EXPECT_EQ(m_two->getCargo(), sResourceCargo());
    EXPECT_EQ(m_one->getCapacity(), 5);
    EXPECT_EQ(m_two->getCapacity(), 2);
    EXPECT_FLOAT_EQ(m_one->getSpeedFactor(), 2.0f);
    EXPECT_FLOAT_EQ(m_two->getSpeedFactor(), 1.0f);
    EXPECT_EQ(m_map->getBusyMen().count(m_one->getSerial()), 1u);
    EXPECT_EQ(m_map->getFreeMen().count(m_two->getSerial()), 1u);
    EXPECT_TRUE(m_map->getGoalGraveyard().empty());
    // Their points and edges are swapped: he now walks B - A, on the other's route, from where he
    // stands.
    EXPECT_EQ(m_one->getCurrentPoint(), index("B"));
    EXPECT_EQ(m_two->getCurrentPoint(), index("A"));
    EXPECT_EQ(m_one->getWalkTask()->getPath(), twosPath);
    EXPECT_EQ(m_one->getWalkTask()->getSrcPoint(), index("B"));
    EXPECT_EQ(m_one->getWalkTask()->getDstPoint(), index("A"));
    EXPECT_FALSE(m_one->getWalkTask()->isCircling());
    EXPECT_EQ(m_one->getPosition(), at);
    EXPECT_EQ(m_one->getLastPartner(), m_two);
    EXPECT_EQ(m_two->getLastPartner(), m_one);
    EXPECT_FLOAT_EQ(m_one->getExchangeCountdown(), m_one->getExchangeBufferTime());
    // At once refused again, by the countdown and then by the partner.
    m_one->exchangeGoals(m_two, false);
    EXPECT_EQ(m_one->getGlobalGoal(), goal);
    ASSERT_TRUE(frames(60));
    EXPECT_LE(m_one->getExchangeCountdown(), 0.0f);
    m_two->exchangeGoals(m_one, false);
    EXPECT_EQ(m_one->getGlobalGoal(), goal);

    // He walks back to A with the goal, the other on to B, which he was heading for.
    ASSERT_TRUE(frames(1));
    EXPECT_LT(m_one->getPosition().x, at.x);
    ASSERT_TRUE(framesUntil(1200, [&] { return goal->getSrcCount() > 0; }));
    EXPECT_EQ(m_one->getCurrentPoint(), index("A"));
    ASSERT_TRUE(framesUntil(1200, [&] { return m_two->getWalkTask() == nullptr; }));
    EXPECT_EQ(m_two->getCurrentPoint(), index("B"));
}

TEST_F(ManMeetingTest, SuccessiveExchangesDoubleTheSpeedFactorUpToTheMaximum) {
    headOn();
    m_one->setGlobalGoal(new cTestGoal());
    m_two->setGlobalGoal(new cTestGoal());
    ASSERT_FLOAT_EQ(m_one->getAccelerationFactor(), 2.0f);
    ASSERT_FLOAT_EQ(m_one->getMaxAcceleration(), 10.0f);
    std::vector<Float> one, two;
    for (Int k = 0; k < 5; ++k) {
        m_one->setExchangeCountdown(0);
        m_two->setExchangeCountdown(0);
        m_one->setLastPartner(nullptr);
        m_two->setLastPartner(nullptr);
        m_one->exchangeGoals(m_two, k % 2 == 0);
        one.push_back(m_one->getSpeedFactor());
        two.push_back(m_two->getSpeedFactor());
    }
    const std::vector<Float> expected{2, 4, 8, 10, 10};
    EXPECT_EQ(one, expected);
    EXPECT_EQ(two, expected);
    // Going idle ends the speed-up.
    m_one->setGlobalGoal(nullptr);
    m_one->accelerate();
    EXPECT_FLOAT_EQ(m_one->getSpeedFactor(), 1.0f);
    EXPECT_FLOAT_EQ(m_one->getAnimationFactor(), 1.0f);
}

TEST_F(ManMeetingTest, TwoMenCirclingOneStartKeepTheirPointsAndEachGoesOnTowardsTheOthersEnd) {
    m_one = man("one", "B");
    m_two = man("two", "B");
    updateRooms();
    ASSERT_TRUE(m_one->walkTo(index("C"), false));
    ASSERT_TRUE(m_two->walkTo(index("D"), false));
    ASSERT_TRUE(frame());
    ASSERT_TRUE(m_one->getWalkTask()->isCircling());
    ASSERT_TRUE(m_two->getWalkTask()->isCircling());
    m_one->exchangeGoals(m_two, true);
    EXPECT_EQ(m_one->getCurrentPoint(), index("B"));
    EXPECT_EQ(m_two->getCurrentPoint(), index("B"));
    EXPECT_EQ(m_one->getWalkTask()->getDstPoint(), index("D"));
    EXPECT_EQ(m_two->getWalkTask()->getDstPoint(), index("C"));
    EXPECT_EQ(m_one->getLastPartner(), m_two);
    ASSERT_TRUE(framesUntil(1200, [&] { return !m_one->getWalkTask() && !m_two->getWalkTask(); }));
    EXPECT_EQ(m_one->getCurrentPoint(), index("D"));
    EXPECT_EQ(m_two->getCurrentPoint(), index("C"));
}

TEST_F(ManMeetingTest, AKnockDownPlaysItsSoundOnceKeepsTheFirstTimeAndSparesAWorkingMan) {
    headOn();
    const std::size_t sounds = playing();
    m_one->startPushOff(0.5f);
    EXPECT_TRUE(m_one->isColliding());
    EXPECT_EQ(lookOf(*m_one), "collision");
    EXPECT_EQ(playing(), sounds + 1);
    const Vector2 at = m_one->getPosition();
    ASSERT_TRUE(frames(6));
    const Float left = m_one->getCollisionTime();
    EXPECT_LT(left, 0.5f);
    // Hit again while down: nothing new.
    m_one->startPushOff(3.0f);
    EXPECT_FLOAT_EQ(m_one->getCollisionTime(), left);
    EXPECT_EQ(playing(), sounds + 1);
    // Down he does not move; up again he walks on in his walking look.
    EXPECT_EQ(m_one->getPosition(), at);
    ASSERT_TRUE(framesUntil(120, [&] { return !m_one->isColliding(); }));
    EXPECT_EQ(m_one->getPosition(), at);
    EXPECT_EQ(lookOf(*m_one), "walk_no_cargo");
    ASSERT_TRUE(frames(2));
    EXPECT_GT(m_one->getPosition().x, at.x);
    // At work he stays on his feet.
    m_two->setTask(new cTypedTask(cFriendMan::BUILD_ROAD_TASK));
    m_two->startPushOff(0.5f);
    EXPECT_FALSE(m_two->isColliding());
    EXPECT_EQ(playing(), sounds + 1);
    m_two->setTask(nullptr);
}

} // namespace
