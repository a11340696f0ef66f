// cEnemyBringsFlag: an enemy man crosses the level exit in a straight line carrying a medal flag
// (1 silver, 2 golden, 3 blue). The leg is fixed: the velocity is set once and never re-aimed. At
// its end a golden flag's carrier is hidden, a silver flag is announced to the bridge (or its
// carrier hidden when he is to keep quiet) and a blue flag is announced to the bridge.
//
// The bridge is held by a checked reference: a bridge gone is told nothing.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/ViewHandle.h"
#include "game/men/tasks/MoveTask.h"

class cBridge;
class cMan;

class cEnemyBringsFlag : public cMoveTask {
public:
    static constexpr Int SILVER = 1;
    static constexpr Int GOLDEN = 2;
    static constexpr Int BLUE = 3;

    cEnemyBringsFlag(cBridge* _bridge, iMovable* _enemy, const Engine::Vector2& _start, const Engine::Vector2& _end,
                     Int _mode, Bool _keep_quiet);

    // His flag look, turned along the leg, his speed on the spot, the leg set up, placed at start.
    void onStart() override;
    // The time left counts down and he moves by the velocity, never re-aimed.
    void moveForward(Float _dt) override;
    // Not used by this leg: (0, 0).
    void getDstPosition(Engine::Vector2& _position) override;
    // The flag delivered by its mode.
    void onEnd() override;

    cMan* getEnemy() const { return m_enemy; }
    const Engine::Vector2& getStart() const { return m_start; }
    const Engine::Vector2& getEnd() const { return m_end; }
    Int getMode() const { return m_mode; }
    Bool getKeepQuiet() const { return m_keepQuiet; }

private:
    Engine::cViewHandle<cBridge> m_bridge;
    cMan* m_enemy;
    Engine::Vector2 m_start;
    Engine::Vector2 m_end;
    Int m_mode;
    Bool m_keepQuiet;
};
