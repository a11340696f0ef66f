// cEnemyCatapult: the enemy's catapult (object type 7), as far as the level world uses it until its
// subsystem builds it: a catapult that listens for events, answering its id and listening for none.
#pragma once

#include "game/buildings/Catapult.h"
#include "game/level/Observable.h"
#include "game/level/graph/ObjectType.h"

class cEnemyCatapult : public cCatapult, public iListener {
public:
    static constexpr Int TYPE = OT_ENEMY_CATAPULT;

    explicit cEnemyCatapult(Engine::cView* _parent = nullptr) : cCatapult(_parent) {}
    ~cEnemyCatapult() noexcept override = default;

    Int getType() override { return TYPE; }
    // No event type is sent to it yet.
    Int getEventType() override { return -1; }
};
