// The walk along the arrangement ellipse.
#include "game/men/tasks/ManWalkByEllipseTask.h"

#include "engine/core/Guard.h"
#include "game/level/ArrangementUnit.h"
#include "game/level/TacticMap.h"
#include "game/men/Goal.h"
#include "game/men/Man.h"

using namespace Engine;

cManWalkByEllipseTask::cManWalkByEllipseTask(cMan* _man, Float _target_direction, Bool _turn_at_end)
    : m_man(_man), m_mover(_man), m_point(_man ? _man->getCurrentPoint() : -1), m_turnAtEnd(_turn_at_end),
      m_tacticMap(cTacticMap::instance()), m_targetDirection(_target_direction) {}

cManWalkByEllipseTask::~cManWalkByEllipseTask() = default;

void cManWalkByEllipseTask::onStart() {
    guard("void cManWalkByEllipseTask::onStart()", [&] {
        cTacticMap* map = cTacticMap::instance();
        if (!m_man || !map) return;
        m_unit = map->getArrangementUnit(m_man->getCurrentPoint());
        if (!m_unit) return;
        m_man->setPosition(m_unit->getEllipsePoint(m_targetDirection));
        if (m_turnAtEnd) m_unit->turnMan(m_man);
    });
}

void cManWalkByEllipseTask::onEnd() {
    guard("void cManWalkByEllipseTask::onEnd()", [&] {
        if (!m_man) return;
        if (cGoal* goal = m_man->getGlobalGoal())
            goal->doFinalWork();
        else
            m_man->waitTask(true);
    });
}
