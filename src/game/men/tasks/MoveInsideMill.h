// cMoveInsideMill: a man's walk inside a mill, from its door to a working place or back, on a fixed
// straight leg (no re-aiming). Here it finishes at its first frame.
#pragma once

#include "engine/math/Vector2.h"
#include "game/men/tasks/MoveTask.h"

class cMan;
class cMill;

class cMoveInsideMill : public cMoveTask {
public:
    // Index 0, leading to a source; the man is the owner of the mover, when it is a man.
    cMoveInsideMill(
        cMill* _mill, iMovable* _mover, const Engine::Vector2& _from, const Engine::Vector2& _to, Bool _leaving);

    void onStart() override {}
    void onEnd() override {}
    // The leg is fixed: time left and position advance without re-aiming.
    void moveForward(Float _dt) override;
    // Not used: (0, 0).
    void getDstPosition(Engine::Vector2& _position) override { _position = Engine::Vector2(0, 0); }

    cMill* getMill() const { return m_mill; }
    const Engine::Vector2& getFrom() const { return m_from; }
    const Engine::Vector2& getTo() const { return m_to; }
    Bool isLeaving() const { return m_leaving; }

private:
    cMan* m_man;
    cMill* m_mill;
    Engine::Vector2 m_from;
    Engine::Vector2 m_to;
    Bool m_leaving;
};
