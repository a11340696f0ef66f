// A caught enemy man prays at an idol.
#include "game/men/tasks/EnemyPrayTask.h"

#include "game/buildings/Idol.h"
#include "game/men/EnemyMan.h"

cEnemyPrayTask::cEnemyPrayTask(cEnemyMan* _enemy, cIdol* _idol) : m_enemy(_enemy), m_idol(_idol) {}

void cEnemyPrayTask::onStart() {}
Bool cEnemyPrayTask::onProcess() { return false; }
void cEnemyPrayTask::onEnd() {}
void cEnemyPrayTask::stopSound() { setSoundChannel(nullptr); }
cIdol* cEnemyPrayTask::getIdol() const { return m_idol.as<cIdol>(); }
