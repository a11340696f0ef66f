// What two men do when they meet: the goal exchange of two friends and the speed-up it earns, and
// the knock-down of a friend an enemy brushes past.
#include "engine/core/Guard.h"
#include "game/level/TacticMap.h"
#include "game/men/FriendMan.h"
#include "game/men/Goal.h"
#include "game/men/tasks/ManWalkTask.h"
#include "game/services/GameSounds.h"

#include <algorithm>
#include <utility>

using namespace Engine;

void cMan::exchangeGoals(cMan* _other, Bool _same_start) {
    guard("void cMan::exchangeGoals(cMan* _other, Bool _same_start)", [&] {
        if (!_other || _other == this) return;
        // Refused: the partner of his last exchange, a countdown still running, road work, a man
        // knocked down.
        if (m_lastPartner.get() == _other || m_exchangeCountdown > 0 || _other->m_exchangeCountdown > 0 ||
            isBuildingRoad() || _other->isBuildingRoad() || m_colliding || _other->m_colliding)
            return;
        // Both must walk; checked before anything changes, so that a man who does not leaves both
        // as they were.
        cManWalkTask* walk1 = getWalkTask();
        if (!walk1) throw "cMan::exchangeGoals(): man1 hasn't walk task";
        cManWalkTask* walk2 = _other->getWalkTask();
        if (!walk2) throw "cMan::exchangeGoals(): man2 hasn't walk task";

        cGoal* goal1 = m_globalGoal;
        cGoal* goal2 = _other->m_globalGoal;
        if (cTacticMap* map = liveMap()) {
            map->trace("cMan::exchangeGoals(): current man = {}", this);
            map->trace("cMan::exchangeGoals(): other man = {}", _other);
            map->trace("cMan::exchangeGoals(): current man gets goal of other man:");
            if (goal2)
                goal2->logGoalInfo(map->getTraceLog());
            else
                map->trace("cMan::exchangeGoals(): goal2 is 0");
            map->trace("cMan::exchangeGoals(): other man gets goal of this man:");
            if (goal1)
                goal1->logGoalInfo(map->getTraceLog());
            else
                map->trace("cMan::exchangeGoals(): goal1 is 0");
        }

        // The capacities as they were: a man left without a goal gets his default back on the
        // way, and a money carrier's raised capacity must go with his goal.
        const Int capacity1 = m_capacity;
        const Int capacity2 = _other->m_capacity;
        // Each goal passes to the other man; neither ends on the way.
        setGlobalGoal(goal2);
        _other->setGlobalGoal(goal1);
        std::swap(m_cargo, _other->m_cargo);
        m_capacity = capacity2;
        _other->m_capacity = capacity1;
        if (!_same_start) std::swap(m_currentPoint, _other->m_currentPoint);

        // Each walk takes the other's route from where the other is on it.
        const cMoveTask::PATH_HOLDER path1 = walk1->getPath();
        const cMoveTask::PATH_HOLDER path2 = walk2->getPath();
        const Int index1 = walk1->getIndex();
        const Int index2 = walk2->getIndex();
        const Int start1 = walk1->getSrcPoint(), end1 = walk1->getDstPoint();
        const Int start2 = walk2->getSrcPoint(), end2 = walk2->getDstPoint();
        walk1->stopObserving();
        walk2->stopObserving();
        const auto take = [_same_start](cManWalkTask* _walk, const cMoveTask::PATH_HOLDER& _path, Int _index,
                              Int _start, Int _end) {
            _walk->setPath(_path);
            _walk->setIndex(_index);
            _walk->calcStartConditions(_start, _end);
            if (_same_start) return;
            // Head-on: he turns on the spot towards the other's end.
            _walk->recalcRoute();
            _walk->setCircling(false);
        };
        take(walk1, path2, index2, start2, end2);
        take(walk2, path1, index1, start1, end1);

        updateView(false);
        _other->updateView(false);
        m_exchangeCountdown = m_exchangeBufferTime;
        _other->m_exchangeCountdown = _other->m_exchangeBufferTime;
        m_lastPartner = _other;
        _other->m_lastPartner = this;
        accelerate();
        _other->accelerate();
    });
}

void cMan::accelerate() {
    guard("void cMan::accelerate()", [&] {
        if (m_globalGoal) {
            m_speedFactor = std::min(m_speedFactor * m_accelerationFactor, m_maxAcceleration);
        } else {
            m_speedFactor = 1.0f;
            m_animationFactor = 1.0f;
        }
    });
}

void cFriendMan::startPushOff(Float _time) {
    guard("void cFriendMan::startPushOff(Float _time)", [&] {
        // Down already, or at work: he stays on his feet.
        if (isColliding() || (getTask() && !isWalking())) return;
        if (cGameSounds* sounds = cGameSounds::instance()) sounds->playImmediately("friend_falls");
        setCollisionVisualState();
        setColliding(true);
        setCollisionTime(_time);
    });
}
