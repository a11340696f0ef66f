// The road: its tiles, its ends, its growth under a builder, its target operations, and the segment
// and circle test.
#include "game/roads/Road.h"

#include "engine/core/Arch.h"
#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/math/Scalar.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/Building.h"
#include "game/interface/SafeAcos.h"
#include "game/level/TacticMap.h"
#include "game/level/Utils.h"
#include "game/level/WayPoint.h"
#include "game/level/graph/LevelGraph.h"
#include "game/level/graph/PointInfo.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

namespace {
// Ends closer than this make no road to lay or stretch.
constexpr Float kMinLength = 0.0001f;
// 180 divided by pi, to turn the radians of the arc cosine into the degrees that setAngle takes.
constexpr Float kDegreesPerRadian = 57.29578f;

Float lengthOf(const Vector2& _v) { return std::sqrt(_v.x * _v.x + _v.y * _v.y); }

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

// ---- segment and circle ----------------------------------------------------------------------------

Bool intersectSegmentCircle(
    const Vector2& _center, Float _radius, const Vector2& _a, const Vector2& _b, Vector2& _out) {
    // Solves for the distance t along the segment at which the circle is met. Example: centre (0,
    // 0), radius 5, a (-5, 3), b (5, 3) give k = -10, q = 9, disc = 64, so t1 = 9 and t2 = 1. Both
    // lie within 0 to 10, so t = 5 and the result is (0, 3).
    const Vector2 d(_b.x - _a.x, _b.y - _a.y);
    const Float length = lengthOf(d);
    // A segment without a direction has no crossing to find.
    if (!(length > 0) || !std::isfinite(length)) return false;
    // With a direction of length 1 the quadratic's leading factor is 1, so it drops out of the
    // discriminant below, and t is a plain distance that can be compared with the length.
    const Vector2 u(d.x / length, d.y / length);
    const Vector2 f(_a.x - _center.x, _a.y - _center.y);
    const Float k = 2 * (u.x * f.x + u.y * f.y);
    const Float q = f.x * f.x + f.y * f.y - _radius * _radius;
    const Float disc = k * k - 4 * q;
    // Written as a negated comparison so that a NaN from bad coordinates is turned away too.
    if (!(disc >= 0)) return false;
    const Float s = fastSqrt(disc);
    const Float t1 = (s - k) / 2;
    const Float t2 = (-k - s) / 2;
    // A crossing counts only between the two ends. A segment wholly inside the circle has one root
    // before a and one beyond b, so it reports no hit; callers that care about that case test the
    // midpoint themselves.
    const Bool hit1 = t1 >= 0 && t1 <= length;
    const Bool hit2 = t2 >= 0 && t2 <= length;
    Float t = 0;
    if (hit1 && hit2)
        t = (t1 + t2) / 2;
    else if (hit1)
        t = t1;
    else if (hit2)
        t = t2;
    else
        return false;
    _out = Vector2(_a.x + u.x * t, _a.y + u.y * t);
    return true;
}

// ---- the road --------------------------------------------------------------------------------------

cRoad::cRoad(cView* _parent, Int _point1, Int _point2) : cLevelObject(_parent), m_point1(_point1), m_point2(_point2) {
    guard("cRoad::cRoad(cView* _parent, Int _point1, Int _point2)", [&] {
        auto* prototype = new cProgressFloat(this);
        prototype->hide();
        m_tilePrototype = prototype;
    });
}

// An exception leaving a noexcept destructor would end the program, so it is swallowed here. The
// virtual deleteTiles resolves to cRoad's own version at this point, not to an override in a
// derived road.
cRoad::~cRoad() noexcept {
    try {
        deleteTiles();
    } catch (...) {
        // The tiles are children of the road and go with it.
    }
}

void cRoad::loadXML(iXML* _xml_doc) {
    guard("void cRoad::loadXML(iXML* _xml_doc)", [&] {
        cLevelObject::loadXML(_xml_doc);
        aTarget::loadXML();
        iXML* tile = nullptr;
        if (_xml_doc->getChild("TileTemplate", tile) && tile)
            if (cProgressFloat* prototype = m_tilePrototype.get()) {
                prototype->loadXML(tile);
                // Hidden again after its keys are read, since the prototype is only a pattern to
                // copy and must not appear as a tile itself.
                prototype->hide();
            }
        if (_xml_doc->getAttributes().count(u"attack_icon_offset")) {
            Vector2 offset = getAttackIconOffset();
            fromString(offset, (*_xml_doc)[u"attack_icon_offset"]);
            setAttackIconOffset(offset);
        }
    });
}

void cRoad::saveBinState(iArch& _arch) {
    // Saving and loading must name the same fields in the same order, or whatever follows in the
    // archive is read from the wrong place.
    guard("void cRoad::saveBinState(iArch& _arch)", [&] { _arch << m_point1 << m_point2; });
}

void cRoad::loadBinState(iArch& _arch) {
    guard("void cRoad::loadBinState(iArch& _arch)", [&] { _arch << m_point1 << m_point2; });
}

void cRoad::updateView(Bool _hide) {
    guard("void cRoad::updateView(Bool _hide)", [&] {
        // Runs before the early return, so the target's part is refreshed for a hidden road as
        // well.
        aTarget::updateView(_hide);
        // A point outside the level's table has no position to lay tiles to.
        if (_hide || m_point1 == -1 || m_point2 == -1 || m_point1 == m_point2 || !cUtils::findPoint(m_point1) ||
            !cUtils::findPoint(m_point2)) {
            hide();
            return;
        }
        const DXColor color = getRoadColor();
        // Nothing in this class sets the flag back to false. A road partly grown by buildProcess
        // therefore keeps its short row on a refresh instead of being laid to its full length.
        if (!m_tilesMade) {
            // Copies the overridable alpha into the control first, because createTiles reads it
            // back through cControl::getAlpha.
            setAlpha(getAlpha());
            createTiles(getRoadPointPos(m_point1), getRoadPointPos(m_point2), color, false);
        } else {
            for (const auto& handle : m_tiles)
                if (cProgressFloat* tile = handle.get()) tile->setColor(color);
        }
        // Showing a shown road again would only put it and every tile into the draw list anew.
        if (!getVisible()) show();
    });
}

DXColor cRoad::getRoadColor() {
    const cProgressFloat* prototype = m_tilePrototype.get();
    return prototype ? prototype->getColor() : DXColor(1, 1, 1, 1);
}

void cRoad::createTiles(const Vector2& _from, const Vector2& _to, const DXColor& _color, Bool _flip) {
    guard("void cRoad::createTiles(const Vector2& _from, const Vector2& _to, const DXColor& _color, Bool _flip)", [&] {
        const Vector2 from = toView(_from);
        const Vector2 to = toView(_to);
        Vector2 d(to.x - from.x, to.y - from.y);
        // The row still starts at the first position and runs the other way: from (0, 0) to (100,
        // 0) flipped, it is laid towards (-100, 0).
        if (_flip) d = Vector2(-d.x, -d.y);
        if (layTiles(from, d, &_color, cControl::getAlpha())) m_tilesMade = true;
    });
}

// Every check that can refuse the row comes before the old tiles are discarded, so a refused call
// leaves the present row standing. After that the tiles are placed one width apart along the
// direction.
Bool cRoad::layTiles(const Vector2& _from, const Vector2& _direction, const DXColor* _color, Float _alpha) {
    return guard(
        "Bool cRoad::layTiles(const Vector2& _from, const Vector2& _direction, const DXColor* _color, Float _alpha)",
        [&] {
            cProgressFloat* prototype = m_tilePrototype.get();
            if (!prototype) return false;
            const Float width = prototype->getSize().x;
            const Float length = lengthOf(_direction);
            // The negated form also refuses a NaN length, which a plain "less than" would let
            // through.
            if (!(length >= kMinLength)) return false;
            // The count divides by the width: a width from the data that is not a positive number lays
            // nothing, and a row never grows past its cap.
            if (!(width > 0) || !std::isfinite(width)) return false;
            // Rounded up so that the rest gets a tile of its own: length 100 with width 32 gives
            // 3.125, so 4 tiles. The cap is compared as a Double before the cast, because casting
            // a value too large for size_t is undefined.
            const Double wanted = std::ceil(static_cast<Double>(length) / static_cast<Double>(width));
            const std::size_t count =
                wanted < static_cast<Double>(MAX_TILES) ? static_cast<std::size_t>(wanted) : MAX_TILES;

            // Tiles still listed would be left shown behind the new row.
            for (const auto& handle : m_tiles)
                if (cProgressFloat* tile = handle.get()) {
                    // Deletion is deferred, so the tile is hidden at once to keep it from being
                    // drawn until then.
                    tile->hide();
                    discard(tile, ENGINE_WHERE);
                }
            m_tiles.clear();
            m_tiles.reserve(count);

            const Vector2 u(_direction.x / length, _direction.y / length);
            // The arc cosine yields only 0 to 180 degrees, so the sign has to come from y. For u =
            // (-0.6, 0.8) it gives about 126.87, which becomes -126.87; that is beyond 90, so it
            // is turned to 53.13 and side becomes 0.
            Float angle = safeAcos(u.x);
            if (u.y > 0) angle = -angle;
            angle *= kDegreesPerRadian;
            // No tile is drawn upside down, and a cut tile is drawn from its end nearest the start.
            UInt side = 1;
            if (std::abs(angle) > 90) {
                angle += 180;
                side = 0;
            }
            const Vector2 step(u.x * width, u.y * width);
            // Tiles are positioned by their centre, so the first one sits half a step in. With
            // width 32 along x from 0 the centres are 16, 48, 80 and 112.
            Vector2 centre(_from.x + step.x / 2, _from.y + step.y / 2);
            Float remaining = length;
            for (std::size_t i = 0; i < count; ++i) {
                auto* tile = new cProgressFloat(*prototype);
                if (_color) tile->setColor(*_color);
                tile->setAlpha(_alpha);
                tile->setPosition(centre);
                tile->setAngle(angle);
                tile->setSide(side);
                // Each tile shows a full width until less is left: for length 100 and width 32 the
                // values are 32, 32, 32 and 4. progressChanged must follow, as the field is
                // written directly.
                tile->m_currentValue = std::min(remaining, width);
                tile->progressChanged();
                remaining -= width;
                centre = Vector2(centre.x + step.x, centre.y + step.y);
                tile->show();
                m_tiles.emplace_back(tile);
            }
            return true;
        });
}

void cRoad::deleteTiles() {
    guard("void cRoad::deleteTiles()", [&] {
        // Counts the calls, including those that find no tile to delete.
        ++m_deleteTilesCount;
        for (const auto& handle : m_tiles)
            if (cProgressFloat* tile = handle.get()) {
                tile->hide();
                discard(tile, ENGINE_WHERE);
            }
        m_tiles.clear();
        m_tiles.shrink_to_fit();
    });
}

// The pointers are plain and checked only at the time of the call, so they should not be kept
// across frames. The result can be shorter than the stored list when tiles have died.
std::vector<cProgressFloat*> cRoad::getTiles() const {
    std::vector<cProgressFloat*> tiles;
    tiles.reserve(m_tiles.size());
    for (const auto& handle : m_tiles)
        if (cProgressFloat* tile = handle.get()) tiles.push_back(tile);
    return tiles;
}

void cRoad::setConnectionPoint(Int _point1, Int _point2) {
    guard("void cRoad::setConnectionPoint(Int _point1, Int _point2)", [&] {
        m_point1 = _point1;
        m_point2 = _point2;
        // Needs the new points in place, since calcRoadLength reads them from the members.
        // setPoints, by contrast, leaves the stored length as it was, and neither of the two lays
        // the tiles again.
        m_length = calcRoadLength();
    });
}

// Measured in map coordinates between the ends given by getRoadPointPos, so scrolling does not
// change it, while a building at an end does.
Float cRoad::calcRoadLength() {
    const Vector2 a = getRoadPointPos(m_point1);
    const Vector2 b = getRoadPointPos(m_point2);
    return lengthOf(Vector2(b.x - a.x, b.y - a.y));
}

void cRoad::buildProcess(Float _fraction) {
    guard("void cRoad::buildProcess(Float _fraction)", [&] {
        // Needed although layTiles discards old tiles itself: for a fraction of 0 it refuses the
        // row before reaching that step, and the previous tiles would stay.
        deleteTiles();
        m_builtFraction = _fraction;
        ++m_buildProcessCount;
        const Vector2 a = getRoadPointPos(m_point1);
        const Vector2 b = getRoadPointPos(m_point2);
        // From (100, 50) to (300, 50) a fraction of 0.25 ends at (150, 50); 1.5 overshoots to
        // (400, 50).
        const Vector2 end(a.x + (b.x - a.x) * _fraction, a.y + (b.y - a.y) * _fraction);
        // Set before createTiles, which lays the tiles with the control's own alpha.
        setAlpha(1.0f);
        createTiles(a, end, getRoadColor(), false);
    });
}

Vector2 cRoad::getRoadPointPos(Int _point) {
    cTacticMap* map = cTacticMap::instance();
    const sPointInfo* record = cUtils::findPoint(_point);
    if (!map || !record) return Vector2(0, 0);
    // A building's centre takes precedence over the point's position, so a road's drawn end can
    // differ from the point that the target methods below measure from.
    if (cBuilding* building = map->getPointObjects(_point, nullptr)) return building->getCenter();
    return record->Pos;
}

Vector2 cRoad::toView(const Vector2& _position) {
    cTacticMap* map = cTacticMap::instance();
    if (!map) return _position;
    // Only x scrolls: with a view offset of (20, 10) and a scroll of 100, the map position (500,
    // 200) becomes (380, 190).
    return Vector2(_position.x - map->getViewOffset().x - map->getScrollOffset(), _position.y - map->getViewOffset().y);
}

void cRoad::setUpRoadBase(const Vector2& _position, const Vector2& _size, Float _angle) {
    guard("void cRoad::setUpRoadBase(const Vector2& _position, const Vector2& _size, Float _angle)",
        [&] { placeControl(this, _position, _size, _angle); });
}

Bool cRoad::stretchAlong(cControl* _control, Int _point1, Int _point2, Float _fraction) {
    return guard("Bool cRoad::stretchAlong(cControl* _control, Int _point1, Int _point2, Float _fraction)", [&] {
        if (!_control || _point1 == _point2 || !cUtils::findPoint(_point1) || !cUtils::findPoint(_point2)) return false;
        const Vector2 from = toView(getRoadPointPos(_point1));
        const Vector2 to = toView(getRoadPointPos(_point2));
        const Vector2 d((to.x - from.x) * _fraction, (to.y - from.y) * _fraction);
        const Float length = lengthOf(d);
        // Also refuses a fraction so small that nothing would be covered. Without a level map both
        // ends are (0, 0), so that case stops here too.
        if (!(length >= kMinLength)) return false;
        // A control is placed by its centre, hence half of the covered way: from (0, 0) to (200,
        // 0) with a fraction of 0.5 it is 100 wide and centred at (50, 0).
        placeControl(_control, Vector2(from.x + d.x * 0.5f, from.y + d.y * 0.5f),
            Vector2(length, _control->getSize().y), cUtils::getDegreeAngle(Vector2(d.x / length, d.y / length)));
        return true;
    });
}

// ---- the target ------------------------------------------------------------------------------------

Vector2 cRoad::getTargetPosition(Bool _view) {
    const sPointInfo* a = cUtils::findPoint(m_point1);
    const sPointInfo* b = cUtils::findPoint(m_point2);
    // When an end has no record, the control's own position stands in for the midpoint.
    if (!a || !b) return _view ? toView(getPosition()) : getPosition();
    const Vector2 middle((a->Pos.x + b->Pos.x) / 2, (a->Pos.y + b->Pos.y) / 2);
    return _view ? toView(middle) : middle;
}

Vector2 cRoad::getHitPoint(const Vector2& _center, Float _radius, Bool _view) {
    const sPointInfo* a = cUtils::findPoint(m_point1);
    const sPointInfo* b = cUtils::findPoint(m_point2);
    if (!a || !b) return getTargetPosition(_view);
    const Vector2 middle((a->Pos.x + b->Pos.x) / 2, (a->Pos.y + b->Pos.y) / 2);
    const auto within = [&](const Vector2& p) {
        return lengthOf(Vector2(p.x - _center.x, p.y - _center.y)) <= _radius;
    };
    // Starts as the midpoint because intersectSegmentCircle leaves its output alone on a miss, so
    // a shot that does not reach the road still gets a point on it. For ends (0, 0) and (100, 0)
    // and a circle of radius 30 around the first end, the crossing gives (30, 0).
    Vector2 hit = middle;
    if (!(within(a->Pos) && within(b->Pos)) && !within(middle))
        intersectSegmentCircle(_center, _radius, a->Pos, b->Pos, hit);
    return _view ? toView(hit) : hit;
}

Bool cRoad::inDamageArea(const Vector2& _center, Float _radius) {
    const sPointInfo* a = cUtils::findPoint(m_point1);
    const sPointInfo* b = cUtils::findPoint(m_point2);
    if (!a || !b) return false;
    Vector2 hit;
    if (intersectSegmentCircle(_center, _radius, a->Pos, b->Pos, hit)) return true;
    // Covers the road that lies wholly inside the circle, which has no crossing; its midpoint is
    // then inside as well.
    const Vector2 middle((a->Pos.x + b->Pos.x) / 2, (a->Pos.y + b->Pos.y) / 2);
    return lengthOf(Vector2(middle.x - _center.x, middle.y - _center.y)) <= _radius;
}

void cRoad::damage() {
    guard("void cRoad::damage()", [&] {
        aTarget::damage();
        // The removal is asked of the map by the two points; without a map only the target's part
        // takes place.
        if (cTacticMap* map = cTacticMap::instance()) map->deleteRoad(m_point1, m_point2, false, true);
    });
}

void cRoad::destroyMe() {
    guard("void cRoad::destroyMe()", [&] {
        aTarget::destroyMe();
        // Taken out of the map before the road is discarded, so that the map does not keep a
        // control that is about to be deleted.
        if (cTacticMap* map = cTacticMap::instance()) map->unRegisterControl(this);
        sPointInfo* a = cUtils::findPoint(m_point1);
        sPointInfo* b = cUtils::findPoint(m_point2);
        // The arcs are freed in both directions or not at all, so the graph stays the same seen
        // from either end.
        if (a && b) {
            a->setArcType(m_point2, ARC_OPEN_LAND);
            b->setArcType(m_point1, ARC_OPEN_LAND);
        }
        // Comes after the arcs are freed, so that the way points refresh with the road already
        // gone from the graph. Either end may be missing on its own, so each is checked.
        for (sPointInfo* end : {a, b})
            if (end && end->wayPoint) end->wayPoint->updateView(false);
        // Last, because the road gives itself up here; deletion is deferred, so the method can
        // still return normally.
        discard(this, ENGINE_WHERE);
    });
}
