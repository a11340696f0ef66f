// The man: construction and prototype, his frame, his place and saved point, his speed, his walks,
// goal and decision, and his end. His goods are in ManGoods.cpp, his looks in ManLooks.cpp.
#include "game/men/Man.h"

#include "engine/core/Arch.h"
#include "engine/core/Format.h"
#include "engine/core/Guard.h"
#include "engine/core/LogManager.h"
#include "engine/core/Strings.h"
#include "engine/core/Timer.h"
#include "engine/core/iXML.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"
#include "game/buildings/Building.h"
#include "game/interface/PriceList.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/interface/effects/SimpleEffect.h"
#include "game/level/ArrangementUnit.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/level/UpgradableUnit.h"
#include "game/level/Utils.h"
#include "game/level/WayPoint.h"
#include "game/level/graph/PointInfo.h"
#include "game/men/Goal.h"
#include "game/men/tasks/ManWalkTask.h"
#include "game/services/ClickBinding.h"

#include <cmath>

using namespace Engine;

namespace {

// Moves a man through his working life: each frame advances his animation, walkTo() turns a path
// into a walk task, and makeDecision() hands control to his goal or lets him wait. The current way
// point is the shared anchor for path search, arrangement, placing and saving. Goals change hands
// through setGlobalGoal(), which records the new holder and lets releaseGoal() send the old goal
// to the level's graveyard. Much of this needs a live level and does nothing, or reports failure,
// without one.
Float frameTime() {
    cTimer* timer = cTimer::instance();
    return timer ? timer->getFrameTime() : 0.0f;
}

// A way point of the level's table.
Bool inTable(cTacticMap& _map, Int _point) {
    // The sign is tested before the cast, since a negative point would turn into a huge unsigned
    // index.
    return _point >= 0 && static_cast<std::size_t>(_point) < _map.getPoints().size();
}

} // namespace

// ---- construction and the level object ------------------------------------------------------------

cMan::cMan(cView* _parent, const char* _prototype)
    : cFieldObject<cLevelObject>(_parent), m_tacticMap(cTacticMap::instance()), m_prototype(_prototype) {
    // The child views are made empty here and filled by loadXML() from the prototype's child
    // nodes. The build effect hangs on the tool picture, not on the man himself.
    guard("cMan::cMan(cView* _parent, const char* _prototype)", [&] {
        m_stolenCargo = new cPriceList(this);
        auto* tool = new cPicture(this);
        m_tool = tool;
        auto* effect = new cSimpleEffect(tool, BUILD_EFFECT);
        effect->hide();
        m_buildEffect = effect;
        m_shadow = new cPicture(this);
        bindClickHandler(&cMan::onClick, this);
    });
}

cMan::~cMan() noexcept {
    // The task goes first, while the goal still exists. The member is cleared before the delete
    // because the goal's destructor calls forgetGoal() on its man.
    setTask(nullptr);
    cGoal* goal = m_globalGoal;
    m_globalGoal = nullptr;
    // A goal another man holds now is his; without a holder it is this man's to delete.
    if (goal && (goal->getMan() == this || !goal->getMan())) delete goal;
}

cSimpleEffect* cMan::getBuildEffect() const { return m_buildEffect.get(); }

cPriceList* cMan::getStolenCargo() const { return m_stolenCargo.get(); }

// Only the address is compared, so a man who outlives his level does not touch it.
cTacticMap* cMan::liveMap() const {
    return m_tacticMap && m_tacticMap == cTacticMap::instance() ? m_tacticMap : nullptr;
}

// Without a live level nothing counts as paused, and the man's animation keeps running.
Bool cMan::levelPaused() const {
    const cTacticMap* map = liveMap();
    return map && map->isPaused();
}

void cMan::process() {
    guard("void cMan::process()", [&] {
        // The base runs even in a pause; the countdown, the collision and the animation below
        // stand still.
        cFieldObject<cLevelObject>::process();
        if (levelPaused()) return;
        const Float dt = frameTime();
        if (m_exchangeCountdown > 0) m_exchangeCountdown -= dt;
        // During a collision the animation runs at plain frame time. Once the time is used up, the
        // task decides the look he returns to: walking with one, waiting without.
        if (m_colliding) {
            if (m_collisionTime > 0) {
                m_collisionTime -= dt;
                setAnimTime(getAnimTime() + dt);
            } else {
                m_colliding = false;
                if (getTask())
                    setWalkVisualState();
                else
                    setWaitVisualStates();
            }
        } else {
            // The factor comes from the last getMovingSpeed(), so the steps slow down with the
            // man. A frame of 0.02 with factor 0.5 and animation speed 2 advances the animation by
            // 0.02.
            setAnimTime(getAnimTime() + dt * m_animationFactor * m_walkAnimationSpeed);
        }
        // Both meshes play in step.
        if (cPicture* tool = m_tool.get(); tool && tool->getVisible()) {
            tool->setYaw(getYaw());
            tool->setAnimTime(getAnimTime());
            tool->setPosition(getPosition());
        }
    });
}

void cMan::readSpeed(iXML& _xml, const char16_t* _key, Float& _speed) {
    const WString text = _xml[_key];
    // A missing or empty entry keeps the built-in speed without a log line.
    if (text.empty()) return;
    // Starting from NaN makes a text that yields no number fail the finite test below, instead of
    // passing as some leftover value.
    Float value = std::nanf("");
    fromString(value, text);
    if (std::isfinite(value) && value > 0) {
        _speed = value;
        return;
    }
    if (cLogManager* logs = logManager())
        logs->getLog("error", false)
            ->printf("%s",
                format("{}: \"{}\" is \"{}\", not a speed above 0; the built-in {} is kept", m_prototype,
                    wstringToString(WString(_key)), wstringToString(text), _speed)
                    .c_str());
}

void cMan::loadXML(iXML* _xml_doc) {
    guard("void cMan::loadXML(iXML* _xml_doc)", [&] {
        // The base must load first: the yaw read next is the one from the prototype, and
        // getHeading() and setHeading() count from it.
        cFieldObject<cLevelObject>::loadXML(_xml_doc);
        // A mesh that faces sideways in its file still walks facing his heading.
        m_yawOffset = cFieldObject<cLevelObject>::getYaw();
        iXML& xml = *_xml_doc;
        readSpeed(xml, u"speed_by_road", m_speedByRoad);
        fromString(m_crossCountrySpeed, xml[u"cross_country_speed"]);
        readSpeed(xml, u"speed_with_cargo", m_speedWithCargo);
        fromString(m_walkAnimationSpeed, xml[u"walk_animation_speed"]);
        fromString(m_accelerationFactor, xml[u"acceleration_factor"]);
        fromString(m_maxAcceleration, xml[u"max_acceleration"]);
        fromString(m_deltaYaw, xml[u"delta_yaw"]);
        fromString(m_defaultCapacity, xml[u"default_capacity"]);
        fromString(m_kickDelta, xml[u"kick_delta"]);
        fromString(m_exchangeBufferTime, xml[u"exchange_goal_buf_time"]);
        fromString(m_turnDistance, xml[u"turn_distance"]);
        // Must follow the reading of the default, or the man would start with the capacity from
        // before the load.
        m_capacity = m_defaultCapacity;
        iXML* child = nullptr;
        cPicture* shadow = m_shadow.get();
        if (shadow && xml.getChild("Shadow", child) && child) {
            shadow->loadXML(child);
            // Kept because setPosition() gives the shadow this depth again after every move.
            m_shadowDepth = shadow->getDeep();
        }
        child = nullptr;
        if (cPicture* tool = m_tool.get(); tool && xml.getChild("Tool", child) && child) tool->loadXML(child);
        child = nullptr;
        if (cPriceList* list = m_stolenCargo.get(); list && xml.getChild("StolenCargo", child) && child)
            list->loadXML(child);
        // The children start hidden; updateView() brings back the shadow, and the goods list once
        // he carries something.
        if (shadow) shadow->hide();
        if (cPicture* tool = m_tool.get()) tool->hide();
        if (cPriceList* list = m_stolenCargo.get()) list->hide();
    });
}

void cMan::setPosition(const Vector2& _position) {
    guard("void cMan::setPosition(const Vector2& _position)", [&] {
        cFieldObject<cLevelObject>::setPosition(_position);
        if (cPicture* shadow = m_shadow.get()) shadow->setDeep(m_shadowDepth);
    });
}

void cMan::setStatePicture(eButtonState _state) {
    guard("void cMan::setStatePicture(eButtonState _state)", [&] { cOverlayButton::setStatePicture(_state); });
}

// The way point is all that is stored here, and loadBinState() must pass the same fields in the
// same order.
void cMan::saveBinState(iArch& _arch) {
    guard("void cMan::saveBinState(iArch& _arch)", [&] { _arch << m_currentPoint; });
}

void cMan::loadBinState(iArch& _arch) {
    guard("void cMan::loadBinState(iArch& _arch)", [&] { _arch << m_currentPoint; });
}

void cMan::setInitState() {
    guard("void cMan::setInitState()", [&] {
        // The goods are cleared and the old goal released before he is placed, so he joins the men
        // waiting at his point empty-handed and without a job.
        m_cargo = sResourceCargo();
        setGlobalGoal(nullptr);
        setNearWayPointPosition();
        arrange();
        show();
    });
}

void cMan::updateView(Bool _hide) {
    guard("void cMan::updateView(Bool _hide)", [&] {
        setStatePicture(getState());
        cPriceList* list = m_stolenCargo.get();
        // The list shows whatever m_cargo holds, from any source, and disappears when no amount is
        // above 0.
        if (list && getCargoId() == NO_CARGO) {
            list->hide();
        } else if (list) {
            // Bounded by both counts, because the list's length comes from its own data and may be
            // shorter than the number of kinds.
            for (Int type = 0; type < sResourceCargo::COUNT && type < list->getItemCount(); ++type) {
                list->setPrice(type, m_cargo[type]);
                list->setAvailable(type, m_cargo[type]);
            }
            list->updateView();
            list->show();
        }
        cPicture* shadow = m_shadow.get();
        // Comes last so that it overrides the list shown above. The tool is only ever hidden here;
        // a call without the flag does not show it again.
        if (_hide) {
            if (shadow) shadow->hide();
            if (list) list->hide();
            if (cPicture* tool = m_tool.get()) tool->hide();
        } else if (shadow && !shadow->getVisible()) {
            shadow->show();
        }
    });
}

// ---- the mover -------------------------------------------------------------------------------------

Float cMan::getMovingSpeed(Int _src, Int _dst) {
    // Returns the speed and also stores m_onRoad and m_animationFactor, which process() uses.
    // Speed and factor take the same multipliers, but only the speed includes the road speed. With
    // road speed 100, cross-country 0.5, cargo 0.8 and speed factor 1, a loaded man off the road
    // gets speed 40 and factor 0.4.
    return guard("Float cMan::getMovingSpeed(Int _src, Int _dst)", [&]() -> Float {
        Float speed = m_speedByRoad;
        Float factor = 1.0f;
        // Standing on one point counts as road, so no cross-country slowdown applies.
        Bool onRoad = _src == _dst;
        if (!onRoad) {
            // An end outside the level's table joins nothing.
            cTacticMap* map = liveMap();
            if (map && inTable(*map, _src) && inTable(*map, _dst)) {
                const Int arc = map->getPoints()[static_cast<std::size_t>(_src)].getArcType(_dst);
                // A road, a fence or a bridge road of either side gives full speed.
                onRoad = map->isRoadBetween(_src, _dst, false) || map->isFenceBetween(_src, _dst, false) ||
                    arc == ARC_PLAYER_BRIDGE_ROAD || arc == ARC_ENEMY_BRIDGE_ROAD;
            }
            if (!onRoad) {
                speed *= m_crossCountrySpeed;
                factor *= m_crossCountrySpeed;
            }
        }
        if (m_cargo.getSum(true) > 0) {
            speed *= m_speedWithCargo;
            factor *= m_speedWithCargo;
        }
        speed *= m_speedFactor;
        factor *= m_speedFactor;
        m_onRoad = onRoad;
        m_animationFactor = factor;
        return speed;
    });
}

// The inverse of setHeading(): with an offset of 1.5, heading 0.5 is stored as yaw 2.0 and read
// back as 0.5.
Float cMan::getHeading() const { return cFieldObject<cLevelObject>::getYaw() - m_yawOffset; }

void cMan::setHeading(Float _heading) { cFieldObject<cLevelObject>::setYaw(_heading + m_yawOffset); }

// ---- the man ---------------------------------------------------------------------------------------

void cMan::waitTask(Bool _rearrange) {
    guard("void cMan::waitTask(Bool _rearrange)", [&] {
        (void)_rearrange;
        // Gives the goal up before anything else. Without a goal this returns early and leaves the
        // capacity alone, which is why the next line sets it as well.
        deleteGlobalGoal();
        m_capacity = m_defaultCapacity;
        setWaitState();
        setTask(nullptr);
        hideEffects();
        updateView(false);
    });
}

void cMan::setWaitState() {
    guard("void cMan::setWaitState()", [&] {
        setWaitVisualStates();
        hideEffects();
    });
}

Bool cMan::walkTo(cUpgradableUnit* _unit, Bool _is_src) {
    return guard("Bool cMan::walkTo(cUpgradableUnit* _unit, Bool _is_src)",
        [&]() -> Bool { return _unit && walkTo(_unit->getUnitUnderPoint(), _is_src); });
}

Bool cMan::walkTo(cBuilding* _building, Bool _is_src) {
    return guard("Bool cMan::walkTo(cBuilding* _building, Bool _is_src)",
        [&]() -> Bool { return _building && walkTo(_building->getUnderPointIndex(), _is_src); });
}

Bool cMan::walkTo(Int _dest_point, Bool _is_src) {
    return guard("Bool cMan::walkTo(Int _dest_point, Bool _is_src)", [&]() -> Bool {
        cTacticMap* map = liveMap();
        if (!map) return false;
        cTacticMap::PATH_HOLDER path;
        // Both ends are checked before the search, and a failed search has its path cleared, so
        // one empty test covers every failure. Until then nothing about the man has changed: on
        // failure he keeps his task and his place among the waiting men.
        if (!inTable(*map, m_currentPoint) || !inTable(*map, _dest_point) ||
            !map->getBestPathByRoads(this, m_currentPoint, _dest_point, path, true, true, false))
            path.clear();
        if (path.empty()) {
            map->trace(
                "cMan::walkTo(): path was not found, man's point = {}, dst point = {}", m_currentPoint, _dest_point);
            return false;
        }
        // A man already at his destination stays among the men waiting there.
        if (path.size() != 2 || path[0] != path[1])
            if (cArrangementUnit* unit = map->getArrangementUnit(m_currentPoint)) unit->remove(this);
        auto* walk = new cManWalkTask(this, 0, _is_src);
        walk->setPath(path);
        setTask(walk);
        updateView(false);
        return true;
    });
}

void cMan::setGlobalGoal(cGoal* _goal) {
    guard("void cMan::setGlobalGoal(cGoal* _goal)", [&] {
        // The new goal is in place before the old one is released, so releaseGoal() and whatever
        // it calls already see the new state. Setting the same goal again releases nothing.
        cGoal* old = m_globalGoal;
        m_globalGoal = _goal;
        m_lastPartner.reset();
        if (_goal) {
            _goal->setMan(this);
            // Taken again before the graveyard was emptied: it lives on.
            if (cTacticMap* map = liveMap()) map->unburyGoal(_goal);
        } else {
            // Reset only when he is left without a goal: a new goal keeps the capacity, so the
            // amount cLoadGoal::assign() sets for money is not lost.
            m_capacity = m_defaultCapacity;
        }
        if (old && old != _goal) releaseGoal(old);
    });
}

void cMan::releaseGoal(cGoal* _goal) {
    cMan* holder = _goal->getMan();
    // A goal handed over stays with its new holder, but only if that man really has it as his
    // goal; being recorded in the goal alone is not enough.
    if (holder && holder != this && holder->getGlobalGoal() == _goal) return;
    _goal->setMan(nullptr);
    // Buried rather than deleted, because the release may come from inside one of the goal's own
    // methods, as in cLoadGoal::doFinalWork().
    if (cTacticMap* map = liveMap()) map->buryGoal(_goal);
}

void cMan::makeDecision() {
    guard("void cMan::makeDecision()", [&] {
        if (cTacticMap* map = liveMap()) map->trace("cMan::makeDecision(): man = {}", this);
        // The goal may release itself while it executes, so nothing of it is read after the call.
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
        // The task ends first, so no walk goes on for a man who is being taken out of the level.
        setTask(nullptr);
        if (cTacticMap* map = cTacticMap::instance()) {
            // The unit would line the next man up behind one who is leaving.
            if (cArrangementUnit* unit = map->getArrangementUnit(m_currentPoint)) unit->remove(this);
            map->unRegisterControl(this);
        }
        hide();
        disable();
        absoluteDisable();
        // The test keeps a second call from discarding him twice.
        if (!cScavenger::isDiscarded(this)) discard(this, ENGINE_WHERE);
    });
}

// Names the first kind with an amount above 0, in index order: with food and wood in his hands the
// answer is "food". The names must stay in the order of the sResourceCargo indices.
String cMan::getCargoId() {
    static const char* const NAMES[sResourceCargo::COUNT] = {"money", "food", "wood", "stone", "iron"};
    for (Int type = 0; type < sResourceCargo::COUNT; ++type)
        if (m_cargo[type] > 0) return NAMES[type];
    return NO_CARGO;
}

// ---- further operations ----------------------------------------------------------------------------

void cMan::setCargo(Int _money, Int _food, Int _wood, Int _stone, Int _iron) {
    // Replaces all amounts without a capacity test and without refreshing the view; the caller has
    // to call updateView() for the list to follow.
    m_cargo[sResourceCargo::MONEY] = _money;
    m_cargo[sResourceCargo::FOOD] = _food;
    m_cargo[sResourceCargo::WOOD] = _wood;
    m_cargo[sResourceCargo::STONE] = _stone;
    m_cargo[sResourceCargo::IRON] = _iron;
}

void cMan::deleteGlobalGoal() {
    guard("void cMan::deleteGlobalGoal()", [&] {
        if (!m_globalGoal) return;
        cGoal* goal = m_globalGoal;
        cTacticMap* map = liveMap();
        // Taken off the list first: the graveyard spares a goal that is still listed, so it would
        // otherwise outlive this call.
        if (map && map->getGoalsList()) map->getGoalsList()->removeGoal(goal);
        setGlobalGoal(nullptr);
        // Without a live level there is no graveyard to delete the goal, so it is deleted here
        // unless another man holds it. With a level the goal is not touched again.
        if (!map && (!goal->getMan() || goal->getMan() == this)) delete goal;
    });
}

cManWalkTask* cMan::getWalkTask() { return isWalking() ? dynamic_cast<cManWalkTask*>(getTask()) : nullptr; }

void cMan::setNearWayPointPosition() {
    guard("void cMan::setNearWayPointPosition()", [&] {
        cTacticMap* map = cTacticMap::instance();
        if (!map || !inTable(*map, m_currentPoint)) return;
        const sPointInfo& point = map->getPoints()[static_cast<size_t>(m_currentPoint)];
        // A building takes precedence over the way point, and he stands on its ellipse at the
        // angle opposite to his heading. With neither, he stays where he is.
        if (auto* building = dynamic_cast<cBuilding*>(point.building)) {
            setPosition(building->getEllipsePoint(getHeading() - cUtils::PI));
        } else if (cWayPoint* wayPoint = point.wayPoint) {
            const Vector2& at = wayPoint->getPosition();
            // Placed at the right end of the ellipse: a way point at (100, 50) with half-axis 20
            // puts him at (120, 50).
            setPosition(Vector2(at.x + wayPoint->getEllipseA(), at.y));
        }
    });
}

void cMan::arrange() {
    guard("void cMan::arrange()", [&] {
        cTacticMap* map = cTacticMap::instance();
        if (!map) return;
        // A point without an arrangement unit leaves him where he stands.
        if (cArrangementUnit* unit = map->getArrangementUnit(m_currentPoint)) unit->add(this);
    });
}

void cMan::setDirection(Float _angle) {
    const Float yaw = _angle + m_yawOffset;
    // Skips the call when the yaw already matches, so repeating a direction costs nothing.
    if (getYaw() != yaw) setYaw(yaw);
}

void cMan::checkCurrentPath() {
    guard("void cMan::checkCurrentPath()", [&] {
        // Only a walk task has a path to check; with any other task, or none, this does nothing.
        if (auto* walk = dynamic_cast<cManWalkTask*>(getTask())) walk->validatePath();
    });
}

void cMan::onClick(cView* _view) {
    guard("static void cMan::onClick(cView* _view)", [&] {
        auto* man = dynamic_cast<cMan*>(_view);
        // The handler gets a plain view, so the man is found by cast; one who stands still or is
        // captured ignores the click.
        if (!man || !man->isWalking() || man->m_captured) return;
        if (auto* walk = dynamic_cast<cManWalkTask*>(man->getTask())) walk->jump(UI::getCursorPosition());
    });
}
