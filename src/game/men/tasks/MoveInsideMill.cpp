// The walk inside a mill.
#include "game/men/tasks/MoveInsideMill.h"

#include "engine/core/Guard.h"
#include "game/buildings/Mill.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/Utils.h"
#include "game/men/Man.h"

#include <cmath>

using namespace Engine;

// Runs a fixed leg on the base task's clock: onStart() sets speed, velocity and time,
// moveForward() spends them frame by frame, and onEnd() passes an entering man over to the mill.
cMoveInsideMill::cMoveInsideMill(
    cMill* _mill, iMovable* _mover, const Vector2& _from, const Vector2& _to, Bool _leaving)
    : cMoveTask(_mover, 0, true), m_man(dynamic_cast<cMan*>(_mover)), m_mill(_mill), m_from(_from), m_to(_to),
      m_leaving(_leaving) {}

cMill* cMoveInsideMill::getMill() const { return m_mill.get(); }

void cMoveInsideMill::onStart() {
    guard("void cMoveInsideMill::onStart()", [&] {
        const Vector2 d(m_to.x - m_from.x, m_to.y - m_from.y);
        // The negated test also catches a length that is not a number. Returning here leaves the
        // time left at its initial 0, so the first onProcess() finishes without moving him.
        if (!(std::sqrt(d.x * d.x + d.y * d.y) > MIN_LEG) || !m_mover) return;
        m_targetYaw = cUtils::getVectorAngle(d);
        m_speed = m_mover->getMovingSpeed(0, 0);
        // At "from" first: a leg without speed puts him at its end.
        m_mover->setPosition(m_from);
        // Needs m_speed from above, as it divides the leg's length by it.
        setUpMovement(m_from, m_to);
        if (m_man) m_man->setWalkVisualState();
    });
}

void cMoveInsideMill::moveForward(Float _dt) {
    m_timeLeft -= _dt;
    if (!m_mover) return;
    const Vector2& at = m_mover->getPosition();
    m_mover->setPosition(Vector2(at.x + m_velocity.x * _dt, at.y + m_velocity.y * _dt));
}

void cMoveInsideMill::onEnd() {
    guard("void cMoveInsideMill::onEnd()", [&] {
        if (m_leaving || !m_man) return;
        m_man->hide();
        // The mill is held by weak handle and may be gone by now.
        if (cMill* mill = m_mill.get()) mill->manWantsToStartWorking();
    });
}
