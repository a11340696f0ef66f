// Laying a bridge of copied tiles to beyond the screen.
#include "game/buildings/BridgeLaying.h"

#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/graphics/Graphics.h"
#include "engine/ui/View.h"
#include "game/level/TacticMap.h"

#include <cmath>

using namespace Engine;

namespace BridgeLaying {

namespace {
// Degrees to radians, as the files give angles.
constexpr Float kDegreesToRadians = 0.017453292f;
} // namespace

void readCaravanKeys(iXML& _xml, Float& _speed, Float& _caravan_angle, Float& _screen_margin) {
    fromString(_speed, _xml[u"speed"]);
    if (_xml.getAttributes().count(u"caravan_angle")) {
        Float degrees = 0;
        fromString(degrees, _xml[u"caravan_angle"]);
        _caravan_angle = degrees * kDegreesToRadians;
    }
    fromString(_screen_margin, _xml[u"screen_margin"]);
}

void readPart(iXML* _xml_doc, const char* _name, cView* _part) {
    iXML* child = nullptr;
    if (_xml_doc && _part && _xml_doc->getChild(_name, child) && child) _part->loadXML(child);
}

Float usableLength(Float _length) { return std::isfinite(_length) && _length > 0 ? _length : 0; }

sBounds fieldBounds(Float _margin) {
    iGraphics* graphics = iGraphics::instance();
    Float width = static_cast<Float>(graphics ? graphics->getWidth() : 800);
    Float height = static_cast<Float>(graphics ? graphics->getHeight() : 600);
    // The field the pieces lie in is the level's: a level wider than the screen scrolls, and its
    // bridge must still lead off the screen at the far end.
    if (cTacticMap* map = cTacticMap::instance()) {
        const Vector2& level = map->getLevelSize();
        if (std::isfinite(level.x) && level.x > width) width = level.x;
        if (std::isfinite(level.y) && level.y > height) height = level.y;
    }
    sBounds out;
    out.left = std::trunc(-_margin);
    out.top = out.left;
    out.right = std::trunc(width + 2 * _margin) + out.left;
    out.bottom = std::trunc(height + 2 * _margin) + out.top;
    return out;
}

Vector2 layTiles(const Vector2& _first, const Vector2& _n, Float _first_length, Float _tile_length,
    const sBounds& _bounds, Int _most, const std::function<Bool(const Vector2&)>& _lay) {
    const Float tile = usableLength(_tile_length);
    const Float first = usableLength(_first_length);
    Vector2 c(_first.x + _n.x * (first + tile) / 2, _first.y + _n.y * (first + tile) / 2);
    // A tile that shows nothing would never leave the screen: none is laid.
    if (tile <= 0) return c;
    for (Int laid = 0; laid < _most && _bounds.contains(c); ++laid) {
        if (!_lay(c)) break;
        c = Vector2(c.x + _n.x * tile, c.y + _n.y * tile);
    }
    return c;
}

} // namespace BridgeLaying
