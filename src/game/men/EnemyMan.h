// cEnemyMan: the enemy's man (object type 20), a child of the level screen, as far as the level
// world uses him until the men exist: he answers his id.
#pragma once

#include "game/level/graph/ObjectType.h"
#include "game/men/Man.h"

class cEnemyMan : public cMan {
public:
    static constexpr Int TYPE = OT_ENEMY_MAN;

    // A child of the level screen, when there is one.
    cEnemyMan();

    Int getType() override { return TYPE; }
};
