// The enemy's man.
#include "game/men/EnemyMan.h"

#include "game/level/TacticMap.h"

cEnemyMan::cEnemyMan() : cMan(cTacticMap::instance()) {}
