// cMoveInsideMill: a man's walk inside a mill, from its door to a working place or back, on a fixed
// straight leg at his speed on the spot (the leg is not re-aimed). A man who enters is hidden at
// its end and the mill counts him as arrived; a man who leaves is left to the mill.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/ViewHandle.h"
#include "game/men/tasks/MoveTask.h"

class cMan;
class cMill;

class cMoveInsideMill : public cMoveTask {
public:
    // Index 0, leading to a source; the man is the owner of the mover, when it is a man.
    cMoveInsideMill(
        cMill* _mill, iMovable* _mover, const Engine::Vector2& _from, const Engine::Vector2& _to, Bool _leaving);

    // A leg longer than MIN_LEG: heading along it, the speed on the spot, the man at "from" with
    // his walking look. A shorter one takes no time.
    void onStart() override;
    // Unless leaving: the man hidden and counted by the mill (while it lives).
    void onEnd() override;
    // The leg is fixed: time left and position advance without re-aiming.
    void moveForward(Float _dt) override;
    // Not used: (0, 0).
    void getDstPosition(Engine::Vector2& _position) override { _position = Engine::Vector2(0, 0); }

    cMill* getMill() const;
    const Engine::Vector2& getFrom() const { return m_from; }
    const Engine::Vector2& getTo() const { return m_to; }
    Bool isLeaving() const { return m_leaving; }

private:
    cMan* m_man;
    Engine::cViewHandle<cMill> m_mill;
    Engine::Vector2 m_from;
    Engine::Vector2 m_to;
    Bool m_leaving;
};
