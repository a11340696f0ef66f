// The road.
#include "game/roads/Road.h"

#include "engine/core/Guard.h"
#include "engine/ui/Picture.h"
#include "game/buildings/Building.h"
#include "game/level/TacticMap.h"
#include "game/level/Utils.h"
#include "game/level/graph/PointInfo.h"

#include <cmath>

using namespace Engine;

namespace {
// Ends closer than this make no road to stretch.
constexpr Float kMinLength = 0.0001f;

// The level's record of the point, none outside the table or without a level screen.
const sPointInfo* findPoint(Int _point) {
    cTacticMap* map = cTacticMap::instance();
    if (!map || !map->getGraph().isPoint(_point)) return nullptr;
    return &map->getGraph().getPoint(_point);
}

// The control, and the overlay picture of a button that has one, take the size and the angle; the
// control the position.
void placeControl(cControl* _control, const Vector2& _position, const Vector2& _size, Float _angle) {
    _control->setSize(_size);
    _control->setAngle(_angle);
    if (auto* button = dynamic_cast<cOverlayButton*>(_control))
        if (cPicture* overlay = button->getOverlay()) {
            overlay->setSize(_size);
            overlay->setAngle(_angle);
        }
    _control->setPosition(_position);
}
} // namespace

cRoad::cRoad(cView* _parent, Int _point1, Int _point2) : cLevelObject(_parent), m_point1(_point1), m_point2(_point2) {}

void cRoad::loadXML(iXML* _xml_doc) {
    guard("void cRoad::loadXML(iXML* _xml_doc)", [&] {
        cLevelObject::loadXML(_xml_doc);
        aTarget::loadXML();
    });
}

void cRoad::updateView(Bool _hide) {
    guard("void cRoad::updateView(Bool _hide)", [&] {
        aTarget::updateView(_hide);
        if (_hide || !stretchAlong(this, m_point1, m_point2, m_growing ? m_builtFraction : 1.0f)) {
            hide();
            return;
        }
        setAlpha(m_growing ? 1.0f : getRoadAlpha());
        cLevelObject::updateView(false);
    });
}

void cRoad::setConnectionPoint(Int _point1, Int _point2) {
    guard("void cRoad::setConnectionPoint(Int _point1, Int _point2)", [&] {
        m_point1 = _point1;
        m_point2 = _point2;
        m_length = calcRoadLength();
    });
}

Float cRoad::calcRoadLength() {
    const Vector2 a = getRoadPointPos(m_point1);
    const Vector2 b = getRoadPointPos(m_point2);
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}

Vector2 cRoad::getRoadPointPos(Int _point) {
    const sPointInfo* record = findPoint(_point);
    if (!record) return Vector2(0, 0);
    if (auto* building = dynamic_cast<cBuilding*>(record->building)) return building->getCenter();
    return record->Pos;
}

void cRoad::setUpRoadBase(const Vector2& _position, const Vector2& _size, Float _angle) {
    guard("void cRoad::setUpRoadBase(const Vector2& _position, const Vector2& _size, Float _angle)",
        [&] { placeControl(this, _position, _size, _angle); });
}

void cRoad::buildProcess(Float _fraction) {
    guard("void cRoad::buildProcess(Float _fraction)", [&] {
        deleteTiles();
        m_builtFraction = _fraction;
        m_growing = true;
        ++m_buildProcessCount;
        updateView(false);
    });
}

void cRoad::setStatePicture(eButtonState _state) {
    guard("void cRoad::setStatePicture(eButtonState _state)", [&] {
        (void)_state;
        cOverlayButton::setStatePicture(eButtonState::Normal);
    });
}

Bool cRoad::stretchAlong(cControl* _control, Int _point1, Int _point2, Float _fraction) {
    return guard("Bool cRoad::stretchAlong(cControl* _control, Int _point1, Int _point2, Float _fraction)", [&] {
        if (!_control || _point1 == _point2 || !findPoint(_point1) || !findPoint(_point2)) return false;
        Vector2 from = getRoadPointPos(_point1);
        Vector2 to = getRoadPointPos(_point2);
        if (cTacticMap* map = cTacticMap::instance()) {
            // View coordinates: the map's view offset off both, its scroll off x.
            const Float dx = map->getViewOffset().x + map->getScrollOffset();
            const Float dy = map->getViewOffset().y;
            from = Vector2(from.x - dx, from.y - dy);
            to = Vector2(to.x - dx, to.y - dy);
        }
        const Vector2 d((to.x - from.x) * _fraction, (to.y - from.y) * _fraction);
        const Float length = std::sqrt(d.x * d.x + d.y * d.y);
        if (!(length >= kMinLength)) return false;
        placeControl(_control, Vector2(from.x + d.x * 0.5f, from.y + d.y * 0.5f),
            Vector2(length, _control->getSize().y), cUtils::getDegreeAngle(Vector2(d.x / length, d.y / length)));
        return true;
    });
}

Vector2 cRoad::getHitPoint(const Vector2& _center, Float _radius, Bool _view) {
    (void)_radius;
    if (!findPoint(m_point1) || !findPoint(m_point2)) return getTargetPosition(_view);
    Vector2 hit = cUtils::nearestOnSegment(getRoadPointPos(m_point1), getRoadPointPos(m_point2), _center);
    if (_view)
        if (cTacticMap* map = cTacticMap::instance()) hit.x -= map->getScrollOffset();
    return hit;
}

Vector2 cRoad::getTargetPosition(Bool _view) {
    Vector2 position = getPosition();
    if (_view)
        if (cTacticMap* map = cTacticMap::instance()) position.x -= map->getScrollOffset();
    return position;
}

Bool cRoad::inDamageArea(const Vector2& _center, Float _radius) {
    if (!findPoint(m_point1) || !findPoint(m_point2)) return false;
    return cUtils::segmentInCircle(getRoadPointPos(m_point1), getRoadPointPos(m_point2), _center, _radius);
}
