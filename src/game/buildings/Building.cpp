// The building.
#include "game/buildings/Building.h"

#include "engine/core/Arch.h"
#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "game/level/TacticMap.h"
#include "game/level/UpgradableUnit.h"
#include "game/level/Utils.h"
#include "game/level/WayPoint.h"
#include "game/level/graph/PointInfo.h"
#include "game/men/Man.h"
#include "game/roads/DraggedRoad.h"
#include "game/roads/RoadPlan.h"
#include "game/services/GameSounds.h"
#include "game/services/GameStrings.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Engine;

namespace {
// Carries a building through its life on the level: it occupies way points, offers and builds the
// road to itself, shows its pictures, and gives back points, goods and men when destroyed. loadXML
// reads the prototype, loadXmlState or loadBinState then sets points, position and goods, and
// updateView(false) enables and shows the result. The link to the ground has two sides, the
// indices in m_underPoints and the building named in the shared point records: initUnderWayPoint
// writes the record and releasePoint takes it back. Hovering proposes a road plan at the first
// covered point, which a click then processes and leaving deletes.
constexpr const char* CLICK_SOUND = "btn_clicked";
constexpr const char* ROAD_TEXT = "road";
// The prototype gives the entrance in degrees.
constexpr Float kRadiansPerDegree = 0.017453292f;
} // namespace

cBuilding::cBuilding(cView* _parent) : cFieldObject<cLevelObject>(_parent) {
    guard("cBuilding::cBuilding(cView* _parent)", [&] {
        m_base = new cPicture(this);
        m_shadow = new cPicture(this);
    });
    // Registration depends on the map existing; the destructor makes the same test before it
    // removes the building.
    if (cTacticMap* map = cTacticMap::instance()) map->addBuilding(this);
}

cBuilding::~cBuilding() noexcept {
    // destroyMe and retirePhantom remove the building earlier, so this call also comes for one
    // that has already left the set.
    if (cTacticMap* map = cTacticMap::instance()) map->removeBuilding(this);
    // No point may keep naming a building that is gone; its way point is not refreshed here, as the
    // level may be going too.
    for (Int index : m_underPoints) releasePoint(index);
}

void cBuilding::releasePoint(Int _index) {
    sPointInfo* record = cUtils::findPoint(_index);
    // The record may name another building by now, and that one must keep the point. The test also
    // makes a second release of the same index harmless.
    if (!record || record->building != this) return;
    record->building = nullptr;
    // An idol and a catapult may both be proposed on one point: the one that stays takes it back.
    cWayPoint* point = record->wayPoint;
    if (!point || !cView::isValid(point)) return;
    // The idol is asked before the catapult, so it gets the point if both remain. One already
    // handed to the scavenger is passed over, as the record would soon name a deleted object.
    for (cLevelObject* other : {point->getIdol(), point->getCatapult()})
        if (other && other != this && !cScavenger::isDiscarded(other)) {
            record->building = other;
            return;
        }
}

void cBuilding::clearUnderPoints() {
    guard("void cBuilding::clearUnderPoints()", [&] {
        for (Int index : m_underPoints) {
            // The point is released before its way point is refreshed, so the refresh sees the new
            // occupant or none. m_underPoints itself keeps its indices; the destructor walks them
            // again and finds records that no longer name this building.
            releasePoint(index);
            if (sPointInfo* record = cUtils::findPoint(index))
                if (record->wayPoint && cView::isValid(record->wayPoint)) record->wayPoint->updateView(false);
        }
    });
}

void cBuilding::destroyMe() {
    guard("void cBuilding::destroyMe()", [&] {
        // A building destroyed twice in one frame (a bullet and a bomb) goes once.
        if (cScavenger::isDiscarded(this)) return;
        aTarget::destroyMe();
        notify(0);
        onLevelClear();
        absoluteDisable();
        disable();
        hide();
        // The men waiting at it, taken before its points are freed: those still idle once its goals
        // are released wait at its way point from now on.
        std::vector<cViewHandle<cMan>> waiting;
        // Handles are kept instead of raw pointers because the steps below may end a man before
        // the last loop reaches him.
        for (cMan* man : cArrangementUnit::getMen()) waiting.emplace_back(man);
        clearUnderPoints();
        cTacticMap* map = cTacticMap::instance();
        if (map) {
            map->unRegisterControl(this);
            map->removeBuilding(this);
        }
        // Nothing carries its goods away: they leave the level with it.
        for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
            // Negative amounts count as 0 so that they cannot hide real goods: -2 stored and 5
            // locked are booked as 5, not 3.
            const Int held = std::max(getCargo()[type], 0) + std::max(getLockedCargo()[type], 0);
            if (map && held > 0) map->bookDroppedGoods(type, held);
        }
        // Emptied only after the booking above has read both stores; the progress display is then
        // refreshed from the empty store.
        getCargo() = sResourceCargo();
        getLockedCargo() = sResourceCargo();
        updateCargoProgress();
        // Goals and delivered goods exist only for buildings that are also upgradable units; for
        // others the cast gives null and this step is skipped.
        if (auto* unit = dynamic_cast<cUpgradableUnit*>(this)) {
            unit->releaseOwnedGoals();
            // Booked by the unit: dropped, unless men finished its step.
            unit->getDelivered().clearCargo();
        }
        for (const cViewHandle<cMan>& handle : waiting) {
            cMan* man = handle.get();
            if (!man || cScavenger::isDiscarded(man)) continue;
            // The man leaves this building's arrangement before he is arranged anew, so he is not
            // kept in the place he is leaving. One who has a global goal or is not idle is taken
            // out but not arranged.
            cArrangementUnit::remove(man);
            if (!man->getGlobalGoal() && man->isIdle()) man->arrange();
        }
        discard(this, ENGINE_WHERE);
    });
}

void cBuilding::hovered() {
    guard("void cBuilding::hovered()", [&] {
        cFieldObject<cLevelObject>::hovered();
        cTacticMap* map = cTacticMap::instance();
        cWayPoint* point = getUnderWayPoint();
        // No plan is offered while the map is in target mode, when a hover serves another purpose
        // than building roads.
        if (!map || !point || map->getTargetMode()) return;
        if (cDraggedRoad* road = map->getDraggedRoad()) {
            // A road dragged from the building itself proposes nothing; from anywhere else it does.
            if (map->getLevelObject(road->getStartPoint()) == this) return;
            // The dragged road gives way to the proposed plan, which runs from the same start
            // point; unhovered shows it again.
            road->hide();
            point->proposeRoadPlan(road->getStartPoint());
            point->hideRoadPrice();
        } else if (!isPlayerConnected()) {
            // With no road being dragged there is no start point to pass on, and -1 is given in
            // its place.
            point->proposeRoadPlan(-1);
            point->hideRoadPrice();
        }
    });
}

void cBuilding::unhovered() {
    guard("void cBuilding::unhovered()", [&] {
        cFieldObject<cLevelObject>::unhovered();
        cTacticMap* map = cTacticMap::instance();
        if (!map || map->getTargetMode()) return;
        // Runs whether or not hovered hid the road, so it also comes for the building from which
        // the drag began.
        if (cDraggedRoad* road = map->getDraggedRoad()) road->show();
        if (cWayPoint* point = getUnderWayPoint()) point->deleteRoadPlan();
    });
}

void cBuilding::clicked() {
    guard("void cBuilding::clicked()", [&] {
        if (!isPlayerConnected()) {
            // Acts on the plan that hovered proposed at this same way point, so it has to run
            // while the pointer is still on the building.
            if (cWayPoint* point = getUnderWayPoint()) point->processRoadPlan();
            if (!getUseStatePictures())
                if (cGameSounds* sounds = cGameSounds::instance()) sounds->playImmediately(CLICK_SOUND);
        }
        // The inherited click comes last and is passed on for connected buildings too.
        cFieldObject<cLevelObject>::clicked();
    });
}

void cBuilding::loadXML(iXML* _xml_doc) {
    guard("void cBuilding::loadXML(iXML* _xml_doc)", [&] {
        cFieldObject<cLevelObject>::loadXML(_xml_doc);
        aTarget::loadXML();
        cCargoStorage::loadXML(_xml_doc);
        iXML* element = nullptr;
        if (_xml_doc->getChild("Base", element) && element) m_base->loadXML(element);
        element = nullptr;
        if (_xml_doc->getChild("Shadow", element) && element) m_shadow->loadXML(element);
        // Children move in depth with the building, so the depths are kept as offsets from its own.
        m_baseDeep = m_base->getDeep() - getDeep();
        m_shadowDeep = m_shadow->getDeep() - getDeep();
        iXML& xml = *_xml_doc;
        fromString(m_ellipseA, xml[u"ellipse_a"]);
        fromString(m_ellipseB, xml[u"ellipse_b"]);
        Float spacing = getSpacing();
        fromString(spacing, xml[u"arrangement_delta"]);
        setSpacing(spacing);
        const ATTRIBUTE_MAP& attributes = xml.getAttributes();
        // The key is looked for first, so a prototype without it leaves the angle as it was. An
        // entrance of 180 degrees is kept as about 3.1416.
        if (attributes.count(u"entrance_angle")) {
            Float degrees = 0;
            fromString(degrees, xml[u"entrance_angle"]);
            m_entranceAngle = degrees * kRadiansPerDegree;
        }
        if (attributes.count(u"attack_icon_offset")) {
            // The local starts from the present offset and is written back through the setter.
            Vector2 offset = getAttackIconOffset();
            fromString(offset, xml[u"attack_icon_offset"]);
            setAttackIconOffset(offset);
        }
        disable();
        m_base->hide();
        m_shadow->hide();
    });
}

Vector2 cBuilding::getEllipsePoint(Float _angle) {
    Vector2 centre = m_mapPosition;
    if (cTacticMap* map = cTacticMap::instance()) {
        // The map position does not move with the view, so the offset and the scroll are taken off
        // here. With x 500, view offset 20, scroll 100 and a half-axis of 40, angle 0 gives 500 -
        // 120 + 40 = 420. Scrolling is horizontal, so y loses the view offset alone.
        centre.x -= map->getViewOffset().x + map->getScrollOffset();
        centre.y -= map->getViewOffset().y;
    }
    return Vector2(centre.x + std::cos(_angle) * m_ellipseA, centre.y + std::sin(_angle) * m_ellipseB);
}

void cBuilding::loadXmlState(iXML* _xml) {
    guard("void cBuilding::loadXmlState(iXML* _xml)", [&] {
        m_underPoints.clear();
        iXML* points = nullptr;
        if (_xml->getChild("Points", points) && points) {
            iXML* entry = nullptr;
            for (UInt i = 0; points->get(i, entry); ++i) {
                // An entry whose index cannot be read keeps -1, which initUnderWayPoint turns
                // down.
                Int index = -1;
                fromString(index, (*entry)[u"index"]);
                if (initUnderWayPoint(index)) m_underPoints.push_back(index);
            }
        }
        fromString(m_mapPosition, (*_xml)[u"Position"]);
        // The view takes the unscrolled map position; getTargetPosition takes the scroll off when
        // asked for a place in view.
        setPosition(m_mapPosition);
        getCargo().loadXML(_xml);
        updateCargoProgress();
    });
}

void cBuilding::setInitState() {
    guard("void cBuilding::setInitState()", [&] {
        hide();
        updateVisualState();
    });
}

void cBuilding::updateVisualState() {
    guard("void cBuilding::updateVisualState()", [&] {
        const String name = getVisualStateName();
        // The pictures change only together with the building: a name without a state leaves all
        // three as they are.
        if (const cState* state = findVisualState(name)) {
            changeVisualState(*state);
            setBackgroundVisualState(name);
        }
    });
}

void cBuilding::setBackgroundVisualState(const String& _name) {
    guard("void cBuilding::setBackgroundVisualState(const String& _name)", [&] {
        // The pictures are controls, and a control is its own look.
        const auto take = [](cPicture* picture, const cState* state) {
            // An equal look is not assigned again. The cast to cControl limits the assignment to
            // the look and leaves the rest of the picture alone.
            if (picture && state && static_cast<const cState&>(*picture) != *state)
                static_cast<cControl&>(*picture) = *state;
        };
        take(m_base.get(), findVisualState("common_base"));
        // The shadow follows the state name while the base does not: for a state called "ready"
        // the shadow looks for "ready_base".
        take(m_shadow.get(), findVisualState(_name + "_base"));
    });
}

void cBuilding::updateView(Bool _hide) {
    guard("void cBuilding::updateView(Bool _hide)", [&] {
        cLevelObject::updateView(_hide);
        // Both inherited refreshes run for hiding as well as for showing, before the pictures are
        // dealt with.
        aTarget::updateView(_hide);
        if (_hide) {
            m_base->hide();
            m_shadow->hide();
            return;
        }
        enable();
        // The depth is set again at each refresh from the building's present depth, as that may
        // have changed since the prototype was read.
        m_base->setDeep(getDeep() + m_baseDeep);
        m_shadow->setDeep(getDeep() + m_shadowDeep);
        if (!m_base->isVisible()) m_base->show();
        if (!m_shadow->isVisible()) m_shadow->show();
        updateUnderPoints();
    });
}

void cBuilding::connect() {
    guard("void cBuilding::connect()", [&] {
        // This marks the point records; the building's own flag follows when updateConnections
        // reads them.
        for (Int point : m_underPoints)
            if (sPointInfo* record = cUtils::findPoint(point)) record->setPlayerConnected(true);
    });
}

void cBuilding::updateUnderPoints() {
    guard("void cBuilding::updateUnderPoints()", [&] {
        // Covers the points after the first too, although hovered proposes at the first alone;
        // another source may have put a plan there.
        for (Int point : m_underPoints)
            if (sPointInfo* record = cUtils::findPoint(point))
                if (record->wayPoint && cView::isValid(record->wayPoint)) record->wayPoint->updateRoadPlan();
    });
}

void cBuilding::updateInfoTipCargo(sInfoTipData& _data) {
    // The amounts are not touched here, unlike in updateInfoTipPrice.
    _data.men = 0;
    _data.useLevelStock = false;
    _data.text.clear();
}

void cBuilding::updateInfoTipPrice(sInfoTipData& _data) {
    guard("void cBuilding::updateInfoTipPrice(sInfoTipData& _data)", [&] {
        cWayPoint* point = getUnderWayPoint();
        cRoadPlan* plan = point ? point->getRoadPlan() : nullptr;
        // The plan exists only between a proposal and its withdrawal, so the same building may
        // give a price at one call and nothing at the next.
        if (!isPlayerConnected() && plan) {
            const sResourceCargo price = plan->getPrice();
            for (Int type = 0; type < sResourceCargo::COUNT; ++type) _data.amounts[type] = price[type];
            _data.men = 0;
            _data.useLevelStock = true;
            _data.text = cGameStrings::text(ROAD_TEXT);
            return;
        }
        // The fields are reset one by one because the data may still hold the price from an
        // earlier call.
        _data.amounts.fill(0);
        _data.men = 0;
        _data.useLevelStock = false;
        _data.text.clear();
    });
}

void cBuilding::updateConnections() {
    guard("void cBuilding::updateConnections()", [&] {
        Bool player = false;
        Bool enemy = false;
        for (Int point : m_underPoints)
            if (const sPointInfo* record = cUtils::findPoint(point)) {
                // One connected point is enough for each side, and both flags can be set at once.
                // A building without points ends up connected to neither.
                player = player || record->playerConnected;
                enemy = enemy || record->enemyConnected;
            }
        setConnections(player, enemy);
    });
}

Bool cBuilding::initUnderWayPoint(Int _point) {
    return guard("Bool cBuilding::initUnderWayPoint(Int _point)", [&] {
        sPointInfo* record = cUtils::findPoint(_point);
        // An entry without an index, or one past the table, names no point: nothing is occupied.
        if (!record) return false;
        // The record is taken even when the answer below is false; the answer tells loadXmlState
        // whether to list the point. A building the record named before is replaced.
        record->building = this;
        if (record->wayPoint) record->wayPoint->hide();
        return !record->hasArcOfType9();
    });
}

void cBuilding::saveBinState(iArch& _arch) {
    guard("void cBuilding::saveBinState(iArch& _arch)", [&] {
        Int count = static_cast<Int>(m_underPoints.size());
        // The order written here, count, indices, store, position, is the order loadBinState
        // reads, so the two must change together. The same operator serves both directions.
        _arch << count;
        for (Int& point : m_underPoints) _arch << point;
        cCargoStorage::saveBinState(_arch);
        _arch << m_mapPosition;
    });
}

void cBuilding::loadBinState(iArch& _arch) {
    guard("void cBuilding::loadBinState(iArch& _arch)", [&] {
        Int count = 0;
        _arch << count;
        // The indices, then the store's 44 bytes and the position's 8.
        if (count < 0 || static_cast<unsigned long long>(count) * 4 + 44 + 8 > _arch.bytesLeft())
            throw String("Damaged level state: the building's ") + std::to_string(count) +
                  " under points are cut short.";
        std::vector<Int> points(static_cast<std::size_t>(count));
        for (Int& point : points) _arch << point;
        // A second pass, begun once the archive has given up all indices, so reading and occupying
        // do not mix.
        for (Int point : points) {
            // Every saved point is kept, a ship route or not; one outside the table names no point.
            if (!cUtils::findPoint(point))
                throw String("Damaged level state: the building stands on point ") + std::to_string(point) +
                      ", which is not in the point table.";
            initUnderWayPoint(point);
        }
        // The list is replaced only after the loop has accepted every index; a throw before this
        // leaves the former list.
        m_underPoints = std::move(points);
        cCargoStorage::loadBinState(_arch);
        _arch << m_mapPosition;
        // Tested before setPosition, so that a NaN or an infinity does not spread to the view.
        if (!std::isfinite(m_mapPosition.x) || !std::isfinite(m_mapPosition.y))
            throw String("Damaged level state: the building's position is not finite.");
        setPosition(m_mapPosition);
        updateCargoProgress();
    });
}

void cBuilding::checkNoRecords(Int _count, const char* _what) {
    if (_count != 0)
        throw String("Damaged level state: ") + std::to_string(_count) + " " + _what +
              " that this level keeps none of.";
}

cWayPoint* cBuilding::getUnderWayPoint() {
    // A building that covers nothing passes -1, for which no record is found, and the answer is
    // null.
    const sPointInfo* record = cUtils::findPoint(getUnderPointIndex());
    return record ? record->wayPoint : nullptr;
}

Vector2 cBuilding::getHitPoint(const Vector2& _center, Float _radius, Bool _view) {
    (void)_center;
    (void)_radius;
    return getTargetPosition(_view);
}

Vector2 cBuilding::getTargetPosition(Bool _view) {
    Vector2 position = getPosition();
    if (_view)
        if (cTacticMap* map = cTacticMap::instance()) position.x -= map->getScrollOffset();
    return position;
}

Bool cBuilding::inDamageArea(const Vector2& _center, Float _radius) {
    (void)_center;
    (void)_radius;
    return false;
}

void cBuilding::adjustResourcesToCapacity() {
    guard("void cBuilding::adjustResourcesToCapacity()", [&] {
        cTacticMap* map = cTacticMap::instance();
        const Int capacity = getCapacity();
        // One food, wood, stone and iron in turn; a pass that removes nothing ends it (nothing of
        // those types is left), so a negative capacity cannot loop.
        while (getCargo().getSum(false) > capacity) {
            Bool removedAny = false;
            for (Int type = sResourceCargo::FOOD; type <= sResourceCargo::IRON; ++type) {
                // The sum is tested again before each item, so a pass may end midway. With
                // capacity 5 and food 3, stone 4, iron 1, one each of food, stone and iron leaves,
                // wood being skipped, and food 2 and stone 3 remain.
                if (getCargo().getSum(false) <= capacity) break;
                if (removeResourceItems(type, 1) < 1) continue;
                removedAny = true;
                // Booked only after a removal that succeeded, so the level's count of dropped
                // goods matches what left the store.
                if (map) map->bookDroppedGoods(type, 1);
            }
            if (!removedAny) break;
        }
    });
}

void cBuilding::retirePhantom() {
    guard("void cBuilding::retirePhantom()", [&] {
        disable();
        if (cTacticMap* map = cTacticMap::instance()) map->removeBuilding(this);
        // Gives the point back to another proposal still held there and refreshes its way point.
        // In contrast to destroyMe, no listener is told and no goods are booked.
        clearUnderPoints();
        discardAtOnce(this, ENGINE_WHERE);
    });
}
