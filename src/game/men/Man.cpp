// The man.
#include "game/men/Man.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/ui/Scavenger.h"
#include "game/level/ArrangementUnit.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/men/Goal.h"
#include "game/men/ManWalkTask.h"

using namespace Engine;

cMan::cMan(cView* _parent) : cFieldObject<cLevelObject>(_parent) {}

cMan::~cMan() noexcept {
    setTask(nullptr);
    delete m_globalGoal;
}

void cMan::loadXML(iXML* _xml_doc) {
    guard("void cMan::loadXML(iXML* _xml_doc)", [&] {
        cFieldObject<cLevelObject>::loadXML(_xml_doc);
        fromString(m_crossCountrySpeed, (*_xml_doc)[u"cross_country_speed"]);
        fromString(m_defaultCapacity, (*_xml_doc)[u"default_capacity"]);
        m_capacity = m_defaultCapacity;
    });
}

void cMan::setInitState() {
    guard("void cMan::setInitState()", [&] {
        m_cargo = sResourceCargo();
        setGlobalGoal(nullptr);
        arrange();
        show();
    });
}

cManWalkTask* cMan::getWalkTask() { return isWalking() ? dynamic_cast<cManWalkTask*>(getTask()) : nullptr; }

void cMan::setGlobalGoal(cGoal* _goal) {
    m_globalGoal = _goal;
    if (!_goal) m_capacity = m_defaultCapacity;
}

void cMan::deleteGlobalGoal() {
    guard("void cMan::deleteGlobalGoal()", [&] {
        if (!m_globalGoal) return;
        cGoal* goal = m_globalGoal;
        cTacticMap* map = cTacticMap::instance();
        if (map && map->getGoalsList()) map->getGoalsList()->removeGoal(goal);
        setGlobalGoal(nullptr);
        delete goal;
    });
}

void cMan::arrange() {
    guard("void cMan::arrange()", [&] {
        cTacticMap* map = cTacticMap::instance();
        if (!map) return;
        if (cArrangementUnit* unit = map->getArrangementUnit(m_currentPoint)) unit->add(this);
    });
}

void cMan::exchangeGoals(cMan* _other, Bool _keep_points) { m_exchanges.push_back({_other, _keep_points}); }

void cMan::waitTask(Bool _rearrange) {
    ++m_waitCount;
    m_lastWaitFlag = _rearrange;
    setTask(nullptr);
}

void cMan::destroyMe() {
    guard("void cMan::destroyMe()", [&] {
        setTask(nullptr);
        if (cTacticMap* map = cTacticMap::instance()) map->unRegisterControl(this);
        hide();
        if (!cScavenger::isDiscarded(this)) discard(this, ENGINE_WHERE);
    });
}
