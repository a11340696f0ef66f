// A busy man who walks for a goal that heads for a given point, to see whether a man who goes
// idle offers himself to the busy men's goals (cTacticMap::rearrangeGoals): the walker stands
// nowhere (point -1), so a man on that point of the level's table is nearer to it and is offered
// the goal. The goal refuses every man and keeps whom it was offered to.
#pragma once

#include "game/men/FriendMan.h"
#include "game/men/Goal.h"
#include "game/men/tasks/ManWalkTask.h"
#include "support/TestGoal.h"

#include <memory>
#include <vector>

namespace TestSupport {

class cBusyWalker {
public:
    // His walk: never ending, so that he walks for as many frames as a test runs.
    class cEndlessWalk : public cManWalkTask {
    public:
        using cManWalkTask::cManWalkTask;
        Bool onProcess() override { return false; }
    };

    // A friendly man of the level screen, in its busy set, walking (task type 1).
    explicit cBusyWalker(Int _source) : m_man(new cFriendMan()), m_offeredTo(std::make_shared<std::vector<cMan*>>()) {
        auto* goal = new TestSupport::cTestGoal();
        goal->setSrcPoint(_source);
        std::shared_ptr<std::vector<cMan*>> offered = m_offeredTo;
        goal->setAssignScript([offered](TestSupport::cTestGoal&, cMan* _man) {
            offered->push_back(_man);
            return false;
        });
        m_man->setGlobalGoal(goal);
        auto* walk = new cEndlessWalk(m_man, 0, true);
        walk->setPath({-1, -1});
        m_man->setTask(walk);
    }

    cFriendMan* man() const { return m_man; }
    // The men the goal was offered to, in order.
    const std::vector<cMan*>& offeredTo() const { return *m_offeredTo; }

private:
    cFriendMan* m_man;
    std::shared_ptr<std::vector<cMan*>> m_offeredTo;
};

} // namespace TestSupport
