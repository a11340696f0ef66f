// cRoad: the finished player road on one arc (object type 1), a row of tiles laid from one way point
// to the other, and an attack target that a hit removes from the map; the base of every road-like
// object. intersectSegmentCircle: the segment and circle test of roads, fences and bridge roads.
#pragma once

#include "engine/math/DXColor.h"
#include "engine/ui/ProgressFloat.h"
#include "engine/ui/ViewHandle.h"
#include "game/level/LevelObject.h"
#include "game/level/Target.h"
#include "game/level/graph/ObjectType.h"

#include <cstddef>
#include <vector>

// Where the circle around the centre crosses the segment from a to b: with both crossings on the
// segment their midpoint (the foot of the perpendicular from the centre), else the one that lies on
// it. False, out untouched, when neither does, the circle misses the line, or a and b coincide.
Bool intersectSegmentCircle(const Engine::Vector2& _center, Float _radius, const Engine::Vector2& _a,
    const Engine::Vector2& _b, Engine::Vector2& _out);

class cRoad : public cLevelObject, public aTarget {
public:
    static constexpr Int TYPE = OT_ROAD;
    // The most tiles one row holds; a longer row is cut there.
    static constexpr std::size_t MAX_TILES = 10000;

    // No tiles, length 0, and the tile prototype: a hidden child of the road.
    cRoad(Engine::cView* _parent = nullptr, Int _point1 = -1, Int _point2 = -1);
    // The tiles handed to the deferred deletion; the prototype goes with the road's children.
    ~cRoad() noexcept override;

    Int getType() override { return TYPE; }

    // The level object's keys, the target's views, "TileTemplate" (when present) into the tile
    // prototype and "attack_icon_offset" (when present) into the attack icon's offset.
    void loadXML(Engine::iXML* _xml_doc) override;
    // Int p0, Int p1 and nothing else: the level rebuilds its roads from the arcs.
    void saveBinState(Engine::iArch& _arch) override;
    void loadBinState(Engine::iArch& _arch) override;
    // The target's refresh; hidden when asked or without two distinct points. Otherwise the tiles
    // are laid between the two ends with the road's alpha when they are not made yet, else only
    // given the road's colour; then the road is shown unless it is already.
    void updateView(Bool _hide) override;

    // The road's own control keeps the alpha it is drawn with (cControl::getAlpha); a kind of road
    // that overrides the alpha below brings that one in as well (using cRoad::getAlpha).
    using Engine::cControl::getAlpha;
    // The alpha the road's tiles are laid with: opaque.
    virtual Float getAlpha() { return 1.0f; }
    // The tiles' colour: the tile prototype's.
    virtual Engine::DXColor getRoadColor();
    // Lays the row of tiles from one position (map coordinates) to the other, each a copy of the
    // prototype in that colour and the road's current alpha; the last one cut to what is left. No
    // tile for ends closer than 0.0001, for a tile width not above 0 or not finite, none beyond
    // MAX_TILES. Flip reverses the direction. Tiles still listed are discarded first; the tiles-made
    // flag is set once tiles were laid.
    virtual void createTiles(
        const Engine::Vector2& _from, const Engine::Vector2& _to, const Engine::DXColor& _color, Bool _flip);
    // Every tile hidden and handed to the deferred deletion; the list emptied. The tiles-made flag
    // stays as it is.
    virtual void deleteTiles();

    // The tiles now shown, in order from the first end; the prototype they copy.
    std::vector<Engine::cProgressFloat*> getTiles() const;
    Engine::cProgressFloat* getTilePrototype() const { return m_tilePrototype.get(); }
    Bool getTilesMade() const { return m_tilesMade; }

    Int getPoint1() const { return m_point1; }
    Int getPoint2() const { return m_point2; }
    void setPoints(Int _point1, Int _point2) {
        m_point1 = _point1;
        m_point2 = _point2;
    }
    // Both points, then the length between their ends.
    void setConnectionPoint(Int _point1, Int _point2);
    Float getLength() const { return m_length; }
    // The distance between the two ends.
    Float calcRoadLength();
    // The road grown from the end at its first point to that fraction (not clamped) of the way to
    // the other, opaque: the old tiles deleted, the new ones laid. A fraction of 0 leaves no tile.
    void buildProcess(Float _fraction);
    // The fraction last given to buildProcess, and how many times one was given.
    Float getBuiltFraction() const { return m_builtFraction; }
    Int getBuildProcessCount() const { return m_buildProcessCount; }
    // How many times the tiles were deleted.
    Int getDeleteTilesCount() const { return m_deleteTilesCount; }
    // Where the road ends at the point: the arrangement position of the building standing there,
    // else the point's position; (0, 0) for a point outside the level's table.
    static Engine::Vector2 getRoadPointPos(Int _point);
    // The road's own control, and its overlay picture, take the size and the angle (degrees); the
    // control the position.
    void setUpRoadBase(const Engine::Vector2& _position, const Engine::Vector2& _size, Float _angle);
    // Stretches the control from the end at the first point to the end at the second, in view
    // coordinates, keeping its height; false, with the control untouched, when the points are not
    // two distinct points of the level or their ends coincide.
    // With a fraction, only that part of the way from the first end is covered.
    static Bool stretchAlong(Engine::cControl* _control, Int _point1, Int _point2, Float _fraction = 1.0f);

    // As a target (the points' own positions, not the buildings' arrangement positions): the
    // midpoint of the two points; for a shot, the midpoint when the circle holds both ends or the
    // midpoint, else where it crosses the road; the player's; in a damage area when the circle
    // crosses the road or holds its midpoint. With view set, in view coordinates.
    Engine::Vector2 getHitPoint(const Engine::Vector2& _center, Float _radius, Bool _view) override;
    Engine::Vector2 getTargetPosition(Bool _view) override;
    Bool isEnemyTarget() override { return false; }
    Bool inDamageArea(const Engine::Vector2& _center, Float _radius) override;
    // The target's damage, then the level map deletes the player road between the points.
    void damage() override;
    // The target's part, the road out of the map's scrolled controls, both arcs free, the way points
    // of both ends refreshed, the road handed to the deferred deletion.
    void destroyMe() override;

    // A map position in view coordinates: minus the map's view offset, then minus its horizontal
    // scroll offset on x; unchanged without a level screen.
    static Engine::Vector2 toView(const Engine::Vector2& _position);

protected:
    // The row of tiles from a position in view coordinates along the direction, each a copy of the
    // prototype, given the colour (none: the prototype's) and the alpha; the tiles still listed are
    // discarded first. False, the list untouched, when nothing is laid (Algorithms of createTiles).
    Bool layTiles(
        const Engine::Vector2& _from, const Engine::Vector2& _direction, const Engine::DXColor* _color, Float _alpha);

    // The tiles of the list, kept weakly: a tile that died elsewhere is skipped.
    std::vector<Engine::cViewHandle<Engine::cProgressFloat>> m_tiles;

private:
    Int m_point1;
    Int m_point2;
    Engine::cViewHandle<Engine::cProgressFloat> m_tilePrototype;
    Bool m_tilesMade = false;
    Float m_length = 0;
    Float m_builtFraction = 0;
    Int m_buildProcessCount = 0;
    Int m_deleteTilesCount = 0;
};
