// The fence.
#include "game/roads/Fence.h"

#include "engine/core/Guard.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/TacticMap.h"
#include "game/level/Utils.h"
#include "game/level/graph/ObjectType.h"
#include "game/roads/Road.h"

using namespace Engine;

cFence::cFence(cView* _parent) : cLevelObject(_parent) {
    // The bar is created with the fence as its parent.
    guard("cFence::cFence(cView* _parent)", [&] { setProgressBar(new cProgressFloatExt(this)); });
}

void cFence::loadXML(iXML* _xml_doc) {
    guard("void cFence::loadXML(iXML* _xml_doc)", [&] {
        cLevelObject::loadXML(_xml_doc);
        // This time is the fallback for setGroundLevel when it is given none.
        fromString(m_buildingTime, (*_xml_doc)[u"default_building_time"]);
        aTarget::loadXML();
        cUpgradableUnit::loadXML(_xml_doc);
    });
}

void cFence::setInitState() {
    guard("void cFence::setInitState()", [&] { hide(); });
}

// Starts the rise over from zero. A time of 0 or less selects the loaded building time: with 8
// loaded, passing 0 gives 8 and passing 3 gives 3.
void cFence::setGroundLevel(Float _time) {
    ++m_groundLevelCalls;
    m_riseTime = _time > 0 ? _time : m_buildingTime;
    m_risen = 0;
    m_rising = true;
}

// Only accumulates the elapsed time; m_rising and m_riseTime are left as they are.
void cFence::growingUp(Float _dt) {
    ++m_growingUpCalls;
    m_risen += _dt;
}

void cFence::updateView(Bool _hide) {
    guard("void cFence::updateView(Bool _hide)", [&] {
        aTarget::updateView(_hide);
        // When hiding is asked for, the stretch is skipped; when the stretch fails, the fence is
        // hidden as well.
        if (_hide || !cRoad::stretchAlong(this, m_point1, m_point2)) {
            hide();
            return;
        }
        cLevelObject::updateView(false);
    });
}

Vector2 cFence::getHitPoint(const Vector2& _center, Float _radius, Bool _view) {
    (void)_radius;
    cTacticMap* map = cTacticMap::instance();
    // Without a map, or with an end that is not a point of the graph, there is no segment to
    // measure, so the fence's own position serves.
    if (!map || !map->getGraph().isPoint(m_point1) || !map->getGraph().isPoint(m_point2))
        return getTargetPosition(_view);
    // The nearest point is found in map coordinates and the scroll comes off afterwards: x 500
    // with a scroll of 120 becomes 380.
    Vector2 hit = cUtils::nearestOnSegment(cRoad::getRoadPointPos(m_point1), cRoad::getRoadPointPos(m_point2), _center);
    if (_view) hit.x -= map->getScrollOffset();
    return hit;
}

Vector2 cFence::getTargetPosition(Bool _view) {
    Vector2 position = getPosition();
    if (_view)
        if (cTacticMap* map = cTacticMap::instance()) position.x -= map->getScrollOffset();
    return position;
}

// The type is virtual, so the derived fence decides the answer.
Bool cFence::isEnemyTarget() { return getType() == OT_ENEMY_FENCE; }

Bool cFence::inDamageArea(const Vector2& _center, Float _radius) {
    cTacticMap* map = cTacticMap::instance();
    // A fence lacking a valid end is outside every damage area.
    if (!map || !map->getGraph().isPoint(m_point1) || !map->getGraph().isPoint(m_point2)) return false;
    return cUtils::segmentInCircle(
        cRoad::getRoadPointPos(m_point1), cRoad::getRoadPointPos(m_point2), _center, _radius);
}
