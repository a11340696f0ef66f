// The level's goal dispatcher over scripted goals and stand-in men on a small graph, one table of
// cases: which goal goes to which man in which frame, the delay, the held-back goals, the men out
// of reach, the upgrade's priority and its release after a cancel, and who owns each goal.
#include "game/level/TacticMap.h"

#include "engine/ui/Scavenger.h"
#include "game/level/GoalsList.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/FriendMan.h"
#include "game/men/Goal.h"
#include "support/LevelFixture.h"
#include "support/TestGoal.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace Engine;

namespace {

struct sGoalSpec {
    Int src = -1;
    Int dst = -1;
    Int type = GT_DELIVERY;
    Long transaction = -1;
    Bool accept = true; // every man takes it, else none
    Bool heldBack = false; // its filter always holds it back
    Bool upgradeFilter = false; // held back while another upgrade is current
    Bool dependent = false;
    Bool heading = true;
};

class TacticMapDispatchTest : public TestSupport::cLevelFixture {
protected:
    // One running graph-only level: points 0 - 1 - 2 - 3 on a road, 10 apart, and 4 alone.
    void enter() {
        startHiddenLevel();
        m_map->setBirdsEnabled(false);
        m_map->setCloudsEnabled(false);
    }
    void newLevel() {
        enterBareLevel();
        m_map->getPoints().assign(5, sPointInfo());
        for (Int k = 0; k < 5; ++k) m_map->getPoints()[static_cast<std::size_t>(k)].index = k;
        for (Int k = 0; k < 3; ++k) {
            m_map->getGraph().getPoint(k).addArc(k + 1, ARC_PLAYER_ROAD, 10);
            m_map->getGraph().getPoint(k + 1).addArc(k, ARC_PLAYER_ROAD, 10);
        }
        m_map->setDispatching(true);
        m_map->setCurrentTransaction(-1);
        m_map->setDispatchDelay(0);
        m_map->setTasksProcessDelay(0.25f);
        m_men.clear();
        m_goals.clear();
        m_filterCalls = 0;
    }
    cFriendMan* addMan(Int _point) {
        auto* man = dynamic_cast<cFriendMan*>(cLevelObject::create(OT_FRIEND_MAN, m_map));
        EXPECT_NE(man, nullptr);
        man->setCurrentPoint(_point);
        man->setGlobalGoal(nullptr);
        m_map->getMen().emplace_back(man);
        m_men.push_back(man);
        return man;
    }
    TestSupport::cTestGoal* post(const sGoalSpec& _spec) {
        auto* goal = new TestSupport::cTestGoal();
        // A dependent goal keeps its transaction registered while others of it wait, as every
        // goal but the mining and loading ones does.
        goal->setIndependent(!_spec.dependent);
        goal->setSrcPoint(_spec.src);
        goal->setDstPoint(_spec.dst);
        goal->setType(_spec.type);
        goal->setTransaction(_spec.transaction);
        goal->setHeadingForSource(_spec.heading);
        const Bool accept = _spec.accept;
        goal->setAssignScript([accept](cGoal&, cMan*) { return accept; });
        const Bool heldBack = _spec.heldBack, upgrade = _spec.upgradeFilter;
        goal->setFilterScript([this, heldBack, upgrade](cGoal& _goal, Long _current) {
            ++m_filterCalls;
            if (heldBack) return true;
            // As an upgrade goal: held back while another upgrade has priority.
            return upgrade && _current != -1 && _goal.getTransaction() != _current;
        });
        m_map->getGoalsList()->addGoal(goal);
        m_goals.push_back(goal);
        return goal;
    }
    // (frame, goal, man) of every goal a man took, as the frames go.
    void record(Int _frame, std::vector<std::tuple<Int, Int, Int>>& _out) {
        for (std::size_t g = 0; g < m_goals.size(); ++g)
            for (std::size_t m = 0; m < m_men.size(); ++m)
                if (m_men[m]->getGlobalGoal() == m_goals[g] && m_taken.insert(m_goals[g]).second)
                    _out.emplace_back(_frame, static_cast<Int>(g), static_cast<Int>(m));
    }

    std::vector<cFriendMan*> m_men;
    std::vector<TestSupport::cTestGoal*> m_goals;
    std::set<cGoal*> m_taken;
    Int m_filterCalls = 0;
};

using TAKEN = std::vector<std::tuple<Int, Int, Int>>;

struct sRow {
    const char* name;
    std::vector<Int> men; // made in this order, at these points
    std::vector<sGoalSpec> goals; // posted in this order: the first is the oldest
    Int frames; // of 0.1 s
    TAKEN taken; // (frame, goal, man)
    // Run before the frame's dispatch.
    std::function<void(Int)> before = nullptr;
    // Checked after the last frame.
    std::function<void()> check = nullptr;
};

TEST_F(TacticMapDispatchTest, OneGoalAFrameAtMostTheOldestLetThroughToTheNearestManWhoTakesIt) {
    enter();
    const Int live = cGoal::getLiveCount();
    const sGoalSpec any{1, 1};
    const Long up1 = 9001, up2 = 9002;
    const sGoalSpec upgrade1{-1, 3, GT_UPGRADE, up1, true, false, true, true, false};
    const sGoalSpec upgrade2{-1, 2, GT_UPGRADE, up2, true, false, true, true, false};
    const sRow rows[] = {
        {"oldest first, the second after the delay", {0, 1}, {any, any}, 8, {{0, 0, 1}, {4, 1, 0}}},
        {"a goal held back does not block the goals behind it", {0}, {{1, 1, 3, -1, true, true}, any}, 3, {{0, 1, 0}}},
        {"a goal nobody takes ends the attempt and restarts the delay", {0, 1}, {{1, 1, 3, -1, false}, any}, 1, {},
            nullptr,
            [this]() {
                EXPECT_EQ(m_goals[0]->getAssignCount(), 2);
                EXPECT_EQ(m_goals[1]->getAssignCount(), 0);
                EXPECT_FLOAT_EQ(m_map->getDispatchDelay(), 0.25f);
            }},
        {"every goal held back: nothing changes, the next frame tries again", {0},
            {{1, 1, 3, -1, true, true}, {1, 1, 3, -1, true, true}}, 3, {}, nullptr,
            [this]() {
                EXPECT_EQ(m_filterCalls, 6);
                EXPECT_FLOAT_EQ(m_map->getDispatchDelay(), 0);
            }},
        {"no free man: nothing, then a man made goes at once", {}, {any}, 4, {{2, 0, 0}},
            [this](Int frame) {
                if (frame == 2) addMan(3);
                if (frame < 2) {
                    EXPECT_FLOAT_EQ(m_map->getDispatchDelay(), 0);
                }
            }},
        {"an empty list: nothing, then a goal posted goes at once", {0}, {}, 4, {{2, 0, 0}},
            [this, &any](Int frame) {
                if (frame == 2) post(any);
                if (frame < 2) {
                    EXPECT_FLOAT_EQ(m_map->getDispatchDelay(), 0);
                }
            }},
        {"dispatching off counts the delay down; on, the first frame dispatches", {0}, {any}, 5, {{3, 0, 0}},
            [this](Int frame) {
                if (frame == 0) {
                    m_map->setDispatching(false);
                    m_map->setDispatchDelay(0.25f);
                }
                if (frame == 3) m_map->setDispatching(true);
            }},
        {"men out of reach are passed over", {4, 0}, {{3, 3}, {3, 3}}, 5, {{0, 0, 1}}, nullptr,
            [this]() {
                EXPECT_EQ(m_goals[0]->getAssignCount(), 1);
                EXPECT_EQ(m_goals[1]->getAssignCount(), 0);
            }},
        {"the point is the source while the goal heads for it, else the destination", {0, 3, 0},
            {{3, 0, GT_DELIVERY, -1, true, false, false, false, false}, {3, 0}}, 5, {{0, 0, 0}, {4, 1, 1}}},
        {"equal lengths go to the earliest-made free man", {2, 0}, {any}, 1, {{0, 0, 0}}},
        {"an upgrade keeps its transaction current until its last goal leaves", {0, 1, 2},
            {upgrade1, upgrade2, upgrade1}, 9, {{0, 0, 2}, {4, 2, 1}, {8, 1, 0}},
            [this, up1](Int frame) {
                if (frame == 4) {
                    EXPECT_EQ(m_map->getCurrentTransaction(), up1);
                }
            },
            [this]() { EXPECT_EQ(m_map->getCurrentTransaction(), -1); }},
        {"an upgrade whose goals a cancel deleted gives up its priority", {0, 1}, {upgrade1, upgrade2, upgrade1}, 5,
            {{0, 0, 1}, {4, 1, 0}},
            [this, up1](Int frame) {
                if (frame == 1) m_map->getGoalsList()->deleteTransaction(up1);
            }},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.name);
        newLevel();
        m_taken.clear();
        for (Int point : row.men) addMan(point);
        for (const sGoalSpec& spec : row.goals) post(spec);
        TAKEN taken;
        for (Int frame = 0; frame < row.frames; ++frame) {
            if (row.before) row.before(frame);
            m_map->dispatchGoals(0.1f);
            record(frame, taken);
        }
        EXPECT_EQ(taken, row.taken);
        if (row.check) row.check();
        // Each goal has one owner: the list while it waits, the man once he took it.
        for (cGoal* goal : m_goals) {
            Int owners = m_map->getGoalsList()->isListed(goal) ? 1 : 0;
            for (cFriendMan* man : m_men) owners += man->getGlobalGoal() == goal ? 1 : 0;
            EXPECT_LE(owners, 1);
        }
        m_map->clear();
        Engine::cScavenger::free();
        EXPECT_EQ(cGoal::getLiveCount(), live);
    }
}

} // namespace
