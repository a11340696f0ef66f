// The walk inside a mill.
#include "game/men/tasks/MoveInsideMill.h"

#include "game/men/Man.h"

cMoveInsideMill::cMoveInsideMill(
    cMill* _mill, iMovable* _mover, const Engine::Vector2& _from, const Engine::Vector2& _to, Bool _leaving)
    : cMoveTask(_mover, 0, true), m_man(dynamic_cast<cMan*>(_mover)), m_mill(_mill), m_from(_from), m_to(_to),
      m_leaving(_leaving) {}

void cMoveInsideMill::moveForward(Float _dt) {
    m_timeLeft -= _dt;
    if (!m_mover) return;
    const Engine::Vector2& at = m_mover->getPosition();
    m_mover->setPosition(Engine::Vector2(at.x + m_velocity.x * _dt, at.y + m_velocity.y * _dt));
}
