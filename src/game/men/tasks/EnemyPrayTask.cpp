// A caught enemy man prays at an idol until it has enough men to take off with.
#include "game/men/tasks/EnemyPrayTask.h"

#include "engine/core/Guard.h"
#include "engine/core/Timer.h"
#include "game/buildings/Idol.h"
#include "game/men/EnemyMan.h"
#include "game/men/Goal.h"
#include "game/services/GameSounds.h"

using namespace Engine;

namespace {

Float frameTime() {
    cTimer* timer = cTimer::instance();
    return timer ? timer->getFrameTime() : 0.0f;
}

} // namespace

cEnemyPrayTask::cEnemyPrayTask(cEnemyMan* _enemy, cIdol* _idol) : m_enemy(_enemy), m_idol(_idol) {}

cIdol* cEnemyPrayTask::getIdol() const { return m_idol.as<cIdol>(); }

void cEnemyPrayTask::onStart() {
    guard("void cEnemyPrayTask::onStart()", [&] {
        if (cGameSounds* sounds = cGameSounds::instance()) setSoundChannel(sounds->play(SOUND));
        cIdol* idol = getIdol();
        m_soundTime = idol ? idol->getPraySoundTime() : 0.0f;
    });
}

Bool cEnemyPrayTask::onProcess() {
    return guard("Bool cEnemyPrayTask::onProcess()", [&] {
        m_soundTime -= frameTime();
        if (m_soundTime < 0) stopSound();
        cIdol* idol = getIdol();
        if (!idol) return true;
        if (idol->getUnitState() != 0) return false;
        return static_cast<cUpgradableUnit*>(idol)->isMenEnough(m_enemy ? m_enemy->getGlobalGoal() : nullptr);
    });
}

void cEnemyPrayTask::onEnd() {
    guard("void cEnemyPrayTask::onEnd()", [&] {
        stopSound();
        cTask::onEnd();
        if (!m_enemy) return;
        // The goal he holds now: the one he began with may have been replaced or freed since.
        cGoal* goal = m_enemy->getGlobalGoal();
        cIdol* idol = getIdol();
        if (idol && goal && !goal->isCancelled())
            static_cast<cUpgradableUnit*>(idol)->hireMen(goal);
        else
            m_enemy->returnToBunker();
    });
}

void cEnemyPrayTask::stopSound() { setSoundChannel(nullptr); }
