// The walk along the arrangement ellipse.
#include "game/men/ManWalkByEllipseTask.h"

#include "engine/core/Guard.h"
#include "game/level/ArrangementUnit.h"
#include "game/level/TacticMap.h"
#include "game/men/Man.h"

using namespace Engine;

// Puts the man on the ellipse of the unit at the point where he stands when the task starts, then
// has that unit turn him if asked.
cManWalkByEllipseTask::cManWalkByEllipseTask(cMan* _man, Float _angle, Bool _turn_at_end)
    : m_man(_man), m_angle(_angle), m_turnAtEnd(_turn_at_end) {}

void cManWalkByEllipseTask::onStart() {
    guard("void cManWalkByEllipseTask::onStart()", [&] {
        cTacticMap* map = cTacticMap::instance();
        if (!m_man || !map) return;
        cArrangementUnit* unit = map->getArrangementUnit(m_man->getCurrentPoint());
        if (!unit) return;
        // Placed first, so that the unit turns a man already at his ellipse point.
        m_man->setPosition(unit->getEllipsePoint(m_angle));
        if (m_turnAtEnd) unit->turnMan(m_man);
    });
}
