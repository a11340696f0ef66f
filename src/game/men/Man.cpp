// The man.
#include "game/men/Man.h"

#include "engine/core/Arch.h"
#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/Building.h"
#include "game/level/ArrangementUnit.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/level/Utils.h"
#include "game/level/WayPoint.h"
#include "game/level/graph/PointInfo.h"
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

void cMan::saveBinState(iArch& _arch) {
    guard("void cMan::saveBinState(iArch& _arch)", [&] { _arch << m_currentPoint; });
}

void cMan::loadBinState(iArch& _arch) {
    guard("void cMan::loadBinState(iArch& _arch)", [&] { _arch << m_currentPoint; });
}

void cMan::setInitState() {
    guard("void cMan::setInitState()", [&] {
        m_cargo = sResourceCargo();
        setGlobalGoal(nullptr);
        setNearWayPointPosition();
        arrange();
        show();
    });
}

void cMan::setNearWayPointPosition() {
    guard("void cMan::setNearWayPointPosition()", [&] {
        cTacticMap* map = cTacticMap::instance();
        if (!map || m_currentPoint < 0 || m_currentPoint >= static_cast<Int>(map->getPoints().size())) return;
        const sPointInfo& point = map->getPoints()[static_cast<size_t>(m_currentPoint)];
        if (auto* building = dynamic_cast<cBuilding*>(point.building)) {
            setPosition(building->getEllipsePoint(getYaw() - m_yawOffset - cUtils::PI));
        } else if (cWayPoint* wayPoint = point.wayPoint) {
            const Vector2& at = wayPoint->getPosition();
            setPosition(Vector2(at.x + wayPoint->getEllipseA(), at.y));
        }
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
