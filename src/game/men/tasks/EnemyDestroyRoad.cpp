// An enemy man cuts a player road: the road builder's walk with the road shrinking behind him.
#include "game/men/tasks/EnemyDestroyRoad.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/LogManager.h"
#include "game/buildings/Bunker.h"
#include "game/level/ArrangementUnit.h"
#include "game/level/TacticMap.h"
#include "game/men/EnemyMan.h"
#include "game/roads/Road.h"
#include "game/services/GameSounds.h"

#include <cmath>

using namespace Engine;

namespace {

// Ends closer than this (squared) leave no road to walk along.
constexpr Float kMinSquaredDistance = 1e-9f;

} // namespace

cEnemyDestroyRoad::cEnemyDestroyRoad(cEnemyMan* _enemy) : cManBuildRoadTask(_enemy, nullptr), m_enemy(_enemy) {
    m_type = TASK_ENEMY_DESTROY_ROAD;
}

void cEnemyDestroyRoad::onStart() {
    guard("void cEnemyDestroyRoad::onStart()", [&] {
        if (!m_man) return;
        // Ends that coincide, or stand too close, leave nothing to walk along: logged, and the task
        // ends in its next step (the road between them deleted, he goes home) rather than failing
        // the level.
        const char* fault = nullptr;
        if (m_p0 == m_p1) {
            fault = SAME_POINT;
        } else {
            cArrangementUnit* startUnit = unitAt(m_p0);
            cArrangementUnit* endUnit = unitAt(m_p1);
            const Vector2 a = startUnit ? toView(startUnit->getCenter()) : Vector2(0, 0);
            const Vector2 b = endUnit ? toView(endUnit->getCenter()) : Vector2(0, 0);
            const Float dx = b.x - a.x;
            const Float dy = b.y - a.y;
            if (!startUnit || !endUnit || !(dx * dx + dy * dy >= kMinSquaredDistance)) fault = TOO_CLOSE;
        }
        if (!fault) {
            cManBuildRoadTask::onStart();
            return;
        }
        if (cLogManager* logs = logManager()) logs->getLog("error", false)->printf("%s", fault);
        m_noWalk = true;
        m_walkTime = 0;
        m_timeLeft = 0;
        m_velocity = Vector2(0, 0);
    });
}

Bool cEnemyDestroyRoad::onProcess() {
    return guard("Bool cEnemyDestroyRoad::onProcess()", [&]() -> Bool {
        if (m_noWalk) return true;
        return cManBuildRoadTask::onProcess();
    });
}

void cEnemyDestroyRoad::startSound() {
    guard("void cEnemyDestroyRoad::startSound()", [&] {
        if (cGameSounds* sounds = cGameSounds::instance()) setSoundChannel(sounds->play(SOUND));
    });
}

Float cEnemyDestroyRoad::getActionSpeed() { return m_enemy ? m_enemy->getDestroyRoadSpeed() : 0.0f; }

void cEnemyDestroyRoad::startBuilding() {
    guard("void cEnemyDestroyRoad::startBuilding()", [&] {
        startSound();
        if (!m_enemy) return;
        m_enemy->setDestroyRoadVisualState();
        m_startPosition = m_enemy->getPosition();
        if (m_tacticMap && m_tacticMap->findRoadByPoints(m_p0, m_p1, false))
            m_roadStart = toView(cRoad::getRoadPointPos(m_p0));
    });
}

void cEnemyDestroyRoad::processRoad() {
    guard("void cEnemyDestroyRoad::processRoad()", [&] {
        // Looked up again: the road may have gone since the last frame.
        cTacticMap* map = cTacticMap::instance();
        if (!map || map != m_tacticMap) return;
        cRoad* road = map->findRoadByPoints(m_p0, m_p1, false);
        if (!road) return;
        const Float walked = walkedLength();
        Float roadLength = road->getLength();
        if (!(roadLength > 0)) roadLength = road->calcRoadLength();
        if (!(roadLength > 0) || !std::isfinite(roadLength)) return;
        const Float fraction = 1.0f - walked / roadLength;
        road->buildProcess(fraction < 0 ? 0.0f : (fraction > 1 ? 1.0f : fraction));
    });
}

void cEnemyDestroyRoad::onEnd() {
    guard("void cEnemyDestroyRoad::onEnd()", [&] {
        if (m_finished) return;
        m_finished = true;
        cTask::onEnd();
        cEnemyMan* enemy = m_enemy;
        if (!enemy) return;
        if (cBunker* bunker = enemy->getBunker()) bunker->showAttackIcon(enemy, false);
        // Deleted whether the walk ended or was given up: an arc given up meanwhile leaves no road.
        if (cTacticMap* map = cTacticMap::instance(); map && map == m_tacticMap)
            map->deleteRoad(m_p0, m_p1, false, true);
        enemy->hideEffects();
        enemy->setCurrentPoint(m_p1);
        enemy->returnToBunker();
    });
}
