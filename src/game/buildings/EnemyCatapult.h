// cEnemyCatapult: the enemy's catapult (object type 7), as far as the level world uses it until its
// subsystem builds it: a catapult that listens for events, answering its id and listening for none,
// with the timetable numbers its saved state holds.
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

    // The upgradable building's entry; the catapult stands at level 1 whatever the entry says.
    void loadXmlState(Engine::iXML* _xml) override;
    // The upgradable building's state, then the clock, the start time, the delay, the repeat and
    // arc flags (shorts) and the source and destination points.
    void saveBinState(Engine::iArch& _arch) override;
    void loadBinState(Engine::iArch& _arch) override;

private:
    void transferOwn(Engine::iArch& _arch);

    Float m_clock = 0;
    Float m_startTime = 0;
    Float m_delay = 0;
    Bool m_repeat = false;
    Bool m_isArc = false;
    Int m_srcPoint = -1;
    Int m_dstPoint = -1;
};
