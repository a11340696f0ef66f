// Laying a bridge of copied tiles from a building to beyond the screen: the start point's go-back
// bridge and the exit bridge lay theirs the same way, each with pieces of its own, and read the same
// keys of their prototypes for it.
#pragma once

#include "engine/core/Types.h"
#include "engine/math/Vector2.h"

#include <functional>

namespace Engine {
class cView;
class iXML;
} // namespace Engine

namespace BridgeLaying {

// The prototype's keys of a bridge with a caravan: "speed" (left as it is when absent),
// "caravan_angle" (degrees, given in radians; left when absent) and "screen_margin".
void readCaravanKeys(Engine::iXML& _xml, Float& _speed, Float& _caravan_angle, Float& _screen_margin);
// The part reads the prototype's child element of that name, when there is one.
void readPart(Engine::iXML* _xml_doc, const char* _name, Engine::cView* _part);

// A projected length a bridge can be laid by: one that is not finite, or not above 0, counts as 0.
Float usableLength(Float _length);

// The rectangle tiles are laid in: the map's field grown by the margin on every side, each edge cut
// toward zero (left = top = trunc(-m), right = trunc(W + 2m) + left, bottom = trunc(H + 2m) + top).
struct sBounds {
    Float left = 0;
    Float top = 0;
    Float right = 0;
    Float bottom = 0;

    Bool contains(const Engine::Vector2& _point) const {
        return left <= _point.x && _point.x < right && top <= _point.y && _point.y < bottom;
    }
};
// The bounds for that margin, W × H being the level's size and at least the screen's (800 by 600
// without graphics): the level is laid out before the map takes its width, and a level wider than
// the screen scrolls to its far end.
sBounds fieldBounds(Float _margin);

// Lays the tiles after the first piece, which is centred on _first and _first_length long along the
// unit direction _n: the first tile's centre is _first + _n × (_first_length + _tile_length) / 2, the
// next ones follow _tile_length apart while the centre lies inside the bounds, at most _most tiles.
// _lay puts a tile at the centre it is given; false ends the laying. A tile length of 0 (see
// usableLength) lays none. Answers the centre the next tile would have had.
Engine::Vector2 layTiles(const Engine::Vector2& _first, const Engine::Vector2& _n, Float _first_length,
    Float _tile_length, const sBounds& _bounds, Int _most, const std::function<Bool(const Engine::Vector2&)>& _lay);

} // namespace BridgeLaying
