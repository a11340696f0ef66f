// The man.
#include "game/men/Man.h"

#include "engine/core/Arch.h"
#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/Building.h"
#include "game/interface/effects/SimpleEffect.h"
#include "game/level/ArrangementUnit.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/level/Utils.h"
#include "game/level/WayPoint.h"
#include "game/level/graph/PointInfo.h"
#include "game/men/Goal.h"
#include "game/men/tasks/ManWalkTask.h"
#include "game/services/ClickBinding.h"

using namespace Engine;

cMan::cMan(cView* _parent) : cFieldObject<cLevelObject>(_parent), m_tacticMap(cTacticMap::instance()) {
    guard("cMan::cMan(cView* _parent)", [&] { bindClickHandler(&cMan::onClick, this); });
}

cMan::~cMan() noexcept {
    setTask(nullptr);
    cGoal* goal = m_globalGoal;
    m_globalGoal = nullptr;
    // A goal another man holds now is his; without a holder it is this man's to delete.
    if (goal && (goal->getMan() == this || !goal->getMan())) delete goal;
}

// ---- level object ----------------------------------------------------------------------------------

void cMan::process() {
    guard("void cMan::process()", [&] { cFieldObject<cLevelObject>::process(); });
}

void cMan::loadXML(iXML* _xml_doc) {
    guard("void cMan::loadXML(iXML* _xml_doc)", [&] {
        cFieldObject<cLevelObject>::loadXML(_xml_doc);
        fromString(m_crossCountrySpeed, (*_xml_doc)[u"cross_country_speed"]);
        fromString(m_defaultCapacity, (*_xml_doc)[u"default_capacity"]);
        m_capacity = m_defaultCapacity;
    });
}

void cMan::setPosition(const Vector2& _position) {
    guard("void cMan::setPosition(const Vector2& _position)", [&] {
        cFieldObject<cLevelObject>::setPosition(_position);
        if (cPicture* shadow = m_shadow.get()) shadow->setDeep(m_shadowDepth);
    });
}

void cMan::setStatePicture(eButtonState _state) { cFieldObject<cLevelObject>::setStatePicture(_state); }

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

void cMan::updateView(Bool _hide) { cFieldObject<cLevelObject>::updateView(_hide); }

// ---- the mover -------------------------------------------------------------------------------------

Float cMan::getMovingSpeed(Int _src, Int _dst) {
    (void)_src;
    (void)_dst;
    return m_speedByRoad;
}

Float cMan::getHeading() const { return cFieldObject<cLevelObject>::getYaw() - m_yawOffset; }

void cMan::setHeading(Float _heading) { cFieldObject<cLevelObject>::setYaw(_heading + m_yawOffset); }

// ---- the man ---------------------------------------------------------------------------------------

void cMan::waitTask(Bool _rearrange) {
    ++m_waitCount;
    m_lastWaitFlag = _rearrange;
    setTask(nullptr);
}

void cMan::setWaitState() {
    guard("void cMan::setWaitState()", [&] {
        setWaitVisualStates();
        hideEffects();
    });
}

Bool cMan::walkTo(cUpgradableUnit* _unit, Bool _is_src) {
    (void)_unit;
    (void)_is_src;
    return false;
}

Bool cMan::walkTo(cBuilding* _building, Bool _is_src) {
    (void)_building;
    (void)_is_src;
    return false;
}

Bool cMan::walkTo(Int _dest_point, Bool _is_src) {
    (void)_dest_point;
    (void)_is_src;
    return false;
}

void cMan::setGlobalGoal(cGoal* _goal) {
    guard("void cMan::setGlobalGoal(cGoal* _goal)", [&] {
        cGoal* old = m_globalGoal;
        m_globalGoal = _goal;
        m_lastPartner.reset();
        if (_goal) {
            _goal->setMan(this);
            // Taken again before the graveyard was emptied: it lives on.
            if (m_tacticMap && m_tacticMap == cTacticMap::instance()) m_tacticMap->unburyGoal(_goal);
        } else {
            m_capacity = m_defaultCapacity;
        }
        if (old && old != _goal) releaseGoal(old);
    });
}

void cMan::releaseGoal(cGoal* _goal) {
    cMan* holder = _goal->getMan();
    if (holder && holder != this && holder->getGlobalGoal() == _goal) return;
    _goal->setMan(nullptr);
    if (m_tacticMap && m_tacticMap == cTacticMap::instance()) m_tacticMap->buryGoal(_goal);
}

void cMan::makeDecision() {
    guard("void cMan::makeDecision()", [&] {
        if (m_tacticMap && m_tacticMap == cTacticMap::instance())
            m_tacticMap->trace("cMan::makeDecision(): man = {}", this);
        if (m_globalGoal)
            m_globalGoal->execute();
        else
            waitTask(true);
    });
}

void cMan::hideEffects() {
    if (cSimpleEffect* effect = m_buildEffect.get()) effect->hide();
}

void cMan::destroyMe() {
    guard("void cMan::destroyMe()", [&] {
        setTask(nullptr);
        if (cTacticMap* map = cTacticMap::instance()) map->unRegisterControl(this);
        hide();
        if (!cScavenger::isDiscarded(this)) discard(this, ENGINE_WHERE);
    });
}

String cMan::getCargoId() {
    static const char* const NAMES[sResourceCargo::COUNT] = {"money", "food", "wood", "stone", "iron"};
    for (Int type = 0; type < sResourceCargo::COUNT; ++type)
        if (m_cargo[type] > 0) return NAMES[type];
    return "no_cargo";
}

// ---- further operations ----------------------------------------------------------------------------

void cMan::deleteGlobalGoal() {
    guard("void cMan::deleteGlobalGoal()", [&] {
        if (!m_globalGoal) return;
        cGoal* goal = m_globalGoal;
        cTacticMap* map = m_tacticMap && m_tacticMap == cTacticMap::instance() ? m_tacticMap : nullptr;
        if (map && map->getGoalsList()) map->getGoalsList()->removeGoal(goal);
        setGlobalGoal(nullptr);
        if (!map && (!goal->getMan() || goal->getMan() == this)) delete goal;
    });
}

cManWalkTask* cMan::getWalkTask() { return isWalking() ? dynamic_cast<cManWalkTask*>(getTask()) : nullptr; }

void cMan::setNearWayPointPosition() {
    guard("void cMan::setNearWayPointPosition()", [&] {
        cTacticMap* map = cTacticMap::instance();
        if (!map || m_currentPoint < 0 || m_currentPoint >= static_cast<Int>(map->getPoints().size())) return;
        const sPointInfo& point = map->getPoints()[static_cast<size_t>(m_currentPoint)];
        if (auto* building = dynamic_cast<cBuilding*>(point.building)) {
            setPosition(building->getEllipsePoint(getHeading() - cUtils::PI));
        } else if (cWayPoint* wayPoint = point.wayPoint) {
            const Vector2& at = wayPoint->getPosition();
            setPosition(Vector2(at.x + wayPoint->getEllipseA(), at.y));
        }
    });
}

void cMan::arrange() {
    guard("void cMan::arrange()", [&] {
        cTacticMap* map = cTacticMap::instance();
        if (!map) return;
        if (cArrangementUnit* unit = map->getArrangementUnit(m_currentPoint)) unit->add(this);
    });
}

void cMan::onClick(cView* _view) {
    // Only a walking man who is not carried off reacts, through his walk's kick, which this walk
    // does not give.
    (void)_view;
}

void cMan::exchangeGoals(cMan* _other, Bool _keep_points) { m_exchanges.push_back({_other, _keep_points}); }
