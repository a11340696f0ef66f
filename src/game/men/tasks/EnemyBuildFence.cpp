// An enemy man raises an enemy fence or opens an enemy bridge road.
#include "game/men/tasks/EnemyBuildFence.h"

#include "game/men/EnemyMan.h"
#include "game/roads/Fence.h"

cEnemyBuildFence::cEnemyBuildFence(cEnemyMan* _enemy, cUpgradableUnit* _unit) : m_enemy(_enemy), m_unit(_unit) {}

void cEnemyBuildFence::onStart() {}
Bool cEnemyBuildFence::onProcess() { return true; }
void cEnemyBuildFence::onEnd() {}
cFence* cEnemyBuildFence::getFence() const { return m_unit.as<cFence>(); }
void cEnemyBuildFence::unitPoints(Int& _p1, Int& _p2) const { _p1 = _p2 = -1; }
