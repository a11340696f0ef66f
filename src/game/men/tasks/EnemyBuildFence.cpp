// An enemy man raises an enemy fence or opens an enemy bridge road.
#include "game/men/tasks/EnemyBuildFence.h"

#include "engine/core/Guard.h"
#include "engine/core/Timer.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/TacticMap.h"
#include "game/level/UpgradableUnit.h"
#include "game/level/WayPoint.h"
#include "game/men/EnemyMan.h"
#include "game/roads/BridgeRoad.h"
#include "game/roads/Fence.h"
#include "game/services/GameSounds.h"

#include <cmath>

using namespace Engine;

namespace {

Float frameTime() {
    // Without a timer the frame counts as 0 seconds, so the work stands still instead of failing.
    cTimer* timer = cTimer::instance();
    return timer ? timer->getFrameTime() : 0.0f;
}

} // namespace

// m_unit is initialised ahead of the body, so unitPoints can already read the two points through
// it.
cEnemyBuildFence::cEnemyBuildFence(cEnemyMan* _enemy, cUpgradableUnit* _unit) : m_enemy(_enemy), m_unit(_unit) {
    unitPoints(m_p1, m_p2);
}

cFence* cEnemyBuildFence::getFence() const { return m_unit.as<cFence>(); }

void cEnemyBuildFence::unitPoints(Int& _p1, Int& _p2) const {
    // Both start at -1, so a unit that is gone, or is neither fence nor bridge road, leaves
    // numbers that onEnd skips.
    _p1 = _p2 = -1;
    if (cFence* fence = m_unit.as<cFence>()) {
        _p1 = fence->getPoint1();
        _p2 = fence->getPoint2();
    } else if (cBridgeRoad* road = m_unit.as<cBridgeRoad>()) {
        _p1 = road->getPoint1();
        _p2 = road->getPoint2();
    }
}

void cEnemyBuildFence::onStart() {
    guard("void cEnemyBuildFence::onStart()", [&] {
        m_elapsed = 0;
        cUpgradableUnit* unit = m_unit.get();
        // Nothing is ended here: the flag makes the first onProcess report the task finished, and
        // onEnd then leaves out the upgrade.
        if (!unit) {
            m_aborted = true;
            return;
        }
        cFence* fence = getFence();
        m_duration = m_enemy ? static_cast<Float>(m_enemy->getTaskParameter()) : 0.0f;
        // A parameter of 5 gives 5 seconds; 0 gives the fence's own time, or 1 second for a bridge
        // road. A NaN fails this comparison and is turned into 0 by the next check.
        if (m_duration <= 0) m_duration = fence ? fence->getBuildingTime() : DEFAULT_TIME;
        // A time that is no time is done in the first step.
        if (!std::isfinite(m_duration) || m_duration < 0) m_duration = 0;
        unit->showProgress(m_elapsed, m_duration);
        if (cGameSounds* sounds = cGameSounds::instance()) setSoundChannel(sounds->play(SOUND));
        // A bridge road does not rise.
        if (fence) fence->setGroundLevel(m_duration);
        if (m_enemy) m_enemy->setBuildFenceVisualState();
    });
}

Bool cEnemyBuildFence::onProcess() {
    return guard("Bool cEnemyBuildFence::onProcess()", [&] {
        cUpgradableUnit* unit = m_unit.get();
        if (m_aborted || !unit) {
            m_aborted = true;
            return true;
        }
        const Float dt = frameTime();
        m_elapsed += dt;
        unit->setProgress(m_elapsed);
        if (cFence* fence = getFence()) fence->growingUp(dt);
        // With a duration of 1.0 and frames of 0.4 the elapsed time runs 0.4, 0.8, 1.2 and the
        // third step finishes. The negated test also finishes when the elapsed time is NaN, which
        // would otherwise never reach the duration.
        return !(m_elapsed < m_duration);
    });
}

void cEnemyBuildFence::onEnd() {
    guard("void cEnemyBuildFence::onEnd()", [&] {
        cTask::onEnd();
        // The marks go with the work, also when the unit went first.
        if (cTacticMap* map = cTacticMap::instance()) {
            for (Int point : {m_p1, m_p2}) {
                if (point < 0) continue;
                // Cleared for each point, so a point without a way point cannot be taken for the
                // one found in the round before.
                cWayPoint* wayPoint = nullptr;
                map->getPointObjects(point, &wayPoint);
                if (!wayPoint) continue;
                wayPoint->setFenceBuilding(false);
                wayPoint->updateView(false);
            }
        }
        if (cUpgradableUnit* unit = m_aborted ? nullptr : m_unit.get()) {
            unit->upgrade();
            unit->hideProgress();
        }
        if (m_enemy) m_enemy->returnToBunker();
    });
}
