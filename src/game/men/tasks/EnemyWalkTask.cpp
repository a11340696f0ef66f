// The enemy's walk along one edge of his route: the prayer, the gates and the way home.
#include "game/men/tasks/EnemyWalkTask.h"

#include "engine/core/Guard.h"
#include "engine/sound/Channel.h"
#include "game/level/TacticMap.h"
#include "game/level/Utils.h"
#include "game/level/WayPoint.h"
#include "game/level/graph/PointInfo.h"
#include "game/men/EnemyMan.h"

using namespace Engine;

cEnemyWalkTask::cEnemyWalkTask(cMan* _man, Int _index, Bool _is_src) : cManWalkTask(_man, _index, _is_src) {
    // Set after the base constructor has run, so this type replaces the one the friend's walk
    // gives itself.
    m_type = TASK_ENEMY_WALK;
}

void cEnemyWalkTask::onStart() { cManWalkTask::onStart(); }

Bool cEnemyWalkTask::onProcess() {
    return guard("Bool cEnemyWalkTask::onProcess()", [&]() -> Bool {
        // The base step is left out during a prayer, so whatever it advances waits and the walk
        // goes on from the same state afterwards.
        if (!m_praying) return cManWalkTask::onProcess();
        if (m_prayerTimeLeft > 0) m_prayerTimeLeft -= frameTime();
        // A prayer of 0.05 with frames of 0.02 runs 0.03, 0.01, -0.01 and ends in the third step.
        // That step still returns false, so walking resumes in the next one; a time of 0 or less
        // ends in the first step.
        if (m_prayerTimeLeft <= 0) {
            m_praying = false;
            if (m_man) m_man->setPitch(m_savedPitch);
        }
        return false;
    });
}

void cEnemyWalkTask::returnToBunker() {
    if (auto* enemy = dynamic_cast<cEnemyMan*>(m_man)) enemy->returnToBunker();
}

void cEnemyWalkTask::onEnd() {
    guard("void cEnemyWalkTask::onEnd()", [&] {
        m_soundChannel.reset();
        if (!m_man) return;
        // Must come before the current point is read, because the checks below concern the point
        // he has just reached.
        arriveAtNextPoint();
        cTacticMap* map = liveMap();
        const Int point = m_man->getCurrentPoint();
        // A negative number or one past the list gives null; he then counts as having no fence
        // here and no bridge place ahead.
        sPointInfo* reached = map && point >= 0 && static_cast<std::size_t>(point) < map->getPoints().size()
            ? &map->getPoints()[static_cast<std::size_t>(point)]
            : nullptr;
        // Tested before the route's length, so a fence at the last point also sends him home and
        // makeDecision is not reached.
        if (reached && reached->hasFenceArc(true, false)) {
            returnToBunker();
            return;
        }
        if (static_cast<std::size_t>(m_index) + 1 < m_path.size()) {
            const Int next = m_path[static_cast<std::size_t>(m_index) + 1];
            const Int arc = reached ? reached->getArcType(next) : 0;
            if (arc == ARC_PLAYER_BRIDGE_PLACE || arc == ARC_ENEMY_BRIDGE_PLACE) {
                returnToBunker();
                return;
            }
            // The route is handed over before setTask, so the new walk has its path by the time
            // the man receives it.
            auto* walk = new cEnemyWalkTask(m_man, m_index, m_isSrc);
            walk->setPath(m_path);
            m_man->setTask(walk);
            return;
        }
        m_man->makeDecision();
    });
}

void cEnemyWalkTask::prayIdol(Float _time) {
    guard("void cEnemyWalkTask::prayIdol(Float _time)", [&] {
        if (!m_man || m_man->isCaptured()) return;
        m_praying = true;
        m_prayerTimeLeft = _time;
        // He kneels.
        m_man->setPitch(m_man->getPitch() + cUtils::PI / 2);
    });
}

void cEnemyWalkTask::checkGates() {
    guard("void cEnemyWalkTask::checkGates()", [&] {
        // Setting the time to 0 makes the "below 0" test fail, so the closing is not repeated on
        // the next check unless the time drops below 0 again. The opening has no such latch and is
        // called on each check while the time left is under its limit.
        if (cWayPoint* start = m_startWayPoint.get(); start && start->getEnemyGates() && m_timeToStartGates < 0) {
            start->closeGates();
            m_timeToStartGates = 0;
        }
        if (cWayPoint* end = m_endWayPoint.get(); end && end->getEnemyGates() && m_timeLeft < m_timeToEndGates)
            end->openGates();
    });
}
