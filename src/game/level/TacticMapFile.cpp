// The level screen's level file: the level's element found and checked, its points, arcs and
// buildings read, the roads, fences and bridge roads that stand on its arcs, and its background.
#include "game/level/TacticMap.h"

#include "engine/core/Guard.h"
#include "engine/core/Profile.h"
#include "engine/core/Strings.h"
#include "engine/resource/ReadDocument.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/LevelBackgroundObject.h"
#include "game/level/LevelCheck.h"
#include "game/level/LevelObject.h"
#include "game/level/TacticMapInternal.h"
#include "game/level/UpgradableUnit.h"
#include "game/roads/BridgeRoad.h"
#include "game/roads/Fence.h"
#include "game/roads/Road.h"

#include <algorithm>
#include <cmath>

using namespace Engine;
using namespace TacticMapInternal;

namespace {

// Background item types of the level file; any other value is a free object.
enum : Int { BACK_LAND_TILE = 0, BACK_DEEP_WATER = 2, BACK_PLACED_OBJECT = 3 };

// The children of an element by position (null where a position holds none).
std::vector<iXML*> childrenOf(iXML* _element) {
    // A null element gives an empty list, so callers can loop over the result of childOf directly,
    // without testing it first.
    std::vector<iXML*> out;
    if (!_element) return out;
    const UInt count = _element->getChildCount();
    out.resize(count, nullptr);
    // A child that can't be fetched keeps its null slot instead of being dropped. The position in
    // the list therefore stays equal to the position in the file, which the points table relies
    // on, and each caller has to skip nulls itself.
    for (UInt k = 0; k < count; ++k) _element->get(k, out[k]);
    return out;
}

} // namespace

// ---- the level file --------------------------------------------------------------------------------

iXML* cTacticMap::levelElement(iXML& _document, Int _level) {
    iXML* level = nullptr;
    // The sign is tested before the cast, because a negative level would turn into a huge unsigned
    // index. The check below runs in either case and gets null when no element was found.
    if (_level < 0 || !_document.get(static_cast<UInt>(_level), level)) level = nullptr;
    cLevelCheck::check(level, _level);
    return level;
}

// The steps depend on each other: arcs need the points for their index test and length, and roads
// and fences are made from the finished arcs. With m_graphOnly set, only the size, points and arcs
// are read, and no waypoints or level objects are created here.
void cTacticMap::loadXmlLevel() {
    guard("void cTacticMap::loadXmlLevel()", [&] {
        m_level = profileValues["CurrentLevel"];
        readDocument(LEVEL_FILE, [&](iXML* document) {
            iXML* level = levelElement(*document, m_level);
            fromString(m_levelSize, (*level)[u"Size"]);
            if (iXML* points = childOf(level, "Points")) {
                const std::vector<iXML*> list = childrenOf(points);
                POINT_TABLE& table = getPoints();
                // Assigning replaces whatever the table held with fresh default points, one for
                // each child position. A null child still gets its index and otherwise stays
                // default, so the p1 and p2 of the arcs keep naming the right entries.
                table.assign(list.size(), sPointInfo());
                for (std::size_t i = 0; i < list.size(); ++i) {
                    table[i].index = static_cast<Int>(i);
                    if (!list[i]) continue;
                    fromString(table[i].Pos, (*list[i])[u"Pos"]);
                    fromString(table[i].Opt, (*list[i])[u"Opt"]);
                }
            }
            if (iXML* arcs = childOf(level, "Arcs")) {
                for (iXML* arc : childrenOf(arcs)) {
                    if (!arc) continue;
                    Int p1 = 0, p2 = 0, type = 0;
                    fromString(p1, (*arc)[u"p1"]);
                    fromString(p2, (*arc)[u"p2"]);
                    fromString(type, (*arc)[u"Type"]);
                    // Both ends must be tested before getPoint is called with them. The throw
                    // leaves the whole reading step, so a bad index also means that no waypoints,
                    // buildings or roads are made from this level.
                    if (!m_graph.isPoint(p1) || !m_graph.isPoint(p2)) throw "Wrong arc index";
                    sPointInfo& a = m_graph.getPoint(p1);
                    sPointInfo& b = m_graph.getPoint(p2);
                    const Float dx = a.Pos.x - b.Pos.x;
                    const Float dy = a.Pos.y - b.Pos.y;
                    // Straight-line distance between the two ends: points at (0, 0) and (30, 40)
                    // give a length of 50.
                    const Float length = std::sqrt(dx * dx + dy * dy);
                    sResourceCargo cargo;
                    // Arc types that carry no cargo keep the default one, which is still passed on
                    // to both ends.
                    if (sArcInfo::carriesCargo(type)) cargo.loadXML(arc);
                    // The arc is stored at both ends with the same type, length and cargo.
                    // createRoadAndFences counts on this when it skips one of the two copies.
                    a.addArc(p2, type, length, cargo);
                    b.addArc(p1, type, length, cargo);
                }
            }
            if (!m_graphOnly) createWaypoints();
            if (iXML* buildings = childOf(level, "Buildings"); buildings && !m_graphOnly) {
                for (iXML* element : childrenOf(buildings)) {
                    if (!element) continue;
                    Int type = -1;
                    fromString(type, (*element)[u"Type"]);
                    cLevelObject* object = cLevelObject::create(type, this);
                    // The saved state is loaded before setInitState, so the initial state is set
                    // on an object that already has its values from the file.
                    object->loadXmlState(element);
                    object->setInitState();
                }
            }
            if (!m_graphOnly) createRoadAndFences();
        });
    });
}

void cTacticMap::createRoadAndFences() {
    guard("void cTacticMap::createRoadAndFences()", [&] {
        POINT_TABLE& table = getPoints();
        for (const sPointInfo& point : table) {
            for (const auto& [neighbour, arc] : point.getArcs()) {
                // Each pair once, from its smaller index.
                if (neighbour < point.index) continue;
                // After the skip above, hi is the neighbour and lo this point. An arc between 3
                // and 7 is passed over at point 7 and handled at point 3, with hi = 7 and lo = 3;
                // the setters below take the larger index first.
                const Int hi = std::max(point.index, neighbour);
                const Int lo = std::min(point.index, neighbour);
                switch (arc.type) {
                case ARC_OPEN_LAND:
                case ARC_PLAYER_ROAD:
                case ARC_ENEMY_ROAD: {
                    // All three ground types get a damaged road. Open land stops there, while a
                    // player or enemy road adds a second object on the same pair of points.
                    auto* damaged = dynamic_cast<cRoad*>(cLevelObject::create(OT_DAMAGED_ROAD, this));
                    if (damaged) damaged->setConnectionPoint(hi, lo);
                    if (arc.type == ARC_OPEN_LAND) break;
                    auto* road = dynamic_cast<cRoad*>(
                        cLevelObject::create(arc.type == ARC_PLAYER_ROAD ? OT_ROAD : OT_ENEMY_ROAD, this));
                    if (road) road->setConnectionPoint(hi, lo);
                    break;
                }
                case ARC_PLAYER_FENCE:
                case ARC_PLAYER_FENCE_PLACE:
                case ARC_ENEMY_FENCE:
                case ARC_ENEMY_FENCE_PLACE:
                case ARC_PLAYER_BRIDGE_PLACE:
                case ARC_PLAYER_BRIDGE_ROAD:
                case ARC_ENEMY_BRIDGE_PLACE:
                case ARC_ENEMY_BRIDGE_ROAD: {
                    // The eight arc types are split into owner and built state.
                    // ARC_ENEMY_FENCE_PLACE, for example, gives player false and built false, so
                    // it becomes an OT_ENEMY_FENCE at upgrade level 0 with no needed resources
                    // set.
                    const Bool player = arc.type == ARC_PLAYER_FENCE || arc.type == ARC_PLAYER_FENCE_PLACE ||
                                        arc.type == ARC_PLAYER_BRIDGE_PLACE || arc.type == ARC_PLAYER_BRIDGE_ROAD;
                    const Bool built = arc.type == ARC_PLAYER_FENCE || arc.type == ARC_ENEMY_FENCE ||
                                       arc.type == ARC_PLAYER_BRIDGE_ROAD || arc.type == ARC_ENEMY_BRIDGE_ROAD;
                    // The starting value covers both player fence types; the tests below exclude
                    // one another, so at most one of them replaces it.
                    Int kind = OT_PLAYER_FENCE;
                    if (arc.type == ARC_ENEMY_FENCE || arc.type == ARC_ENEMY_FENCE_PLACE) kind = OT_ENEMY_FENCE;
                    if (arc.type == ARC_PLAYER_BRIDGE_PLACE || arc.type == ARC_PLAYER_BRIDGE_ROAD)
                        kind = OT_PLAYER_BRIDGE_ROAD;
                    if (arc.type == ARC_ENEMY_BRIDGE_PLACE || arc.type == ARC_ENEMY_BRIDGE_ROAD)
                        kind = OT_ENEMY_BRIDGE_ROAD;
                    cLevelObject* object = cLevelObject::create(kind, this);
                    // The casts pick the setter that fits the class created, so fences and bridge
                    // roads can share this branch.
                    if (auto* fence = dynamic_cast<cFence*>(object)) fence->setPoints(hi, lo);
                    if (auto* bridge = dynamic_cast<cBridgeRoad*>(object)) bridge->setPoints(hi, lo);
                    if (auto* unit = dynamic_cast<cUpgradableUnit*>(object)) {
                        unit->setUpgradeLevel(built ? 1 : 0);
                        // The cargo read with the arc serves as the upgrade cost, and only for the
                        // player's side.
                        if (player) unit->setNeededResources(arc.cargo);
                    }
                    // Comes last, once the points, upgrade level and needed resources are in
                    // place.
                    object->setInitState();
                    break;
                }
                default:
                    // Inside a building, under construction, a ship route: nothing stands on it.
                    break;
                }
            }
        }
    });
}

void cTacticMap::loadLevelBackground() {
    guard("void cTacticMap::loadLevelBackground()", [&] {
        readDocument(LEVEL_FILE, [&](iXML* document) {
            // The level number is taken from the profile again rather than from m_level, so this
            // does not depend on loadXmlLevel having run first.
            iXML* level = levelElement(*document, profileValues["CurrentLevel"]);
            m_backgroundControls.clear();
            for (iXML* item : childrenOf(childOf(level, "BackGround"))) {
                if (!item) continue;
                Int type = BACK_LAND_TILE;
                fromString(type, (*item)[u"Type"]);
                Vector2 position;
                fromString(position, (*item)[u"position"]);
                // The background takes no input, and only animateBackground advances its pictures:
                // disabled, a picture does not run its own animation step as well.
                const auto copyOf = [&](cPicture* _prototype) -> cLevelBackgroundObject* {
                    // Each item gets its own copy of the prototype, so position and picture can be
                    // changed without touching the prototype or other tiles.
                    auto* object = new cLevelBackgroundStorage(*_prototype);
                    object->setPosition(position);
                    object->show();
                    object->disable();
                    return object;
                };
                if (type == BACK_DEEP_WATER) {
                    cLevelBackgroundObject* water = copyOf(m_deepWater.get());
                    m_animatedBackground.emplace_back(water);
                    m_backgroundControls.emplace_back(water);
                } else if (type == BACK_LAND_TILE) {
                    const String picture = wstringToString((*item)[u"Picture"]);
                    // The folder is cut off by length alone, so Picture has to begin with
                    // m_landBaseDir. With a base of "land/", "land/a.png" leaves "a.png", and the
                    // bottom tile becomes "land/" + m_bottomTilePrefix + "a.png". A text no longer
                    // than the base leaves an empty name.
                    const String name = picture.size() > m_landBaseDir.size() ? picture.substr(m_landBaseDir.size()) : "";
                    cLevelBackgroundObject* bottom = copyOf(m_bottomTile.get());
                    bottom->setPicture(m_landBaseDir + m_bottomTilePrefix + name);
                    m_backgroundControls.emplace_back(bottom);
                    // One land tile item makes three objects at the same position, created in the
                    // order bottom, shore water, top. Of these, only the shore water joins the
                    // animated list.
                    cLevelBackgroundObject* shore = copyOf(m_nearshoreWater.get());
                    m_animatedBackground.emplace_back(shore);
                    m_backgroundControls.emplace_back(shore);
                    cLevelBackgroundObject* top = copyOf(m_topTile.get());
                    top->setPicture(m_landBaseDir + m_topTilePrefix + name);
                } else if (type == BACK_PLACED_OBJECT) {
                    if (m_graphOnly) continue;
                    auto* object = new cLevelBackgroundStorage(this);
                    object->loadXML(item);
                    // The depth follows the vertical position, so it can be set only after loadXML
                    // has read the item: an object at y = 300 gets depth 300.
                    object->setDeep(object->getPosition().y);
                    object->show();
                    object->disable();
                    m_animatedBackground.emplace_back(object);
                } else {
                    (new cLevelBackgroundStorage(this))->loadXML(item);
                }
            }
        });
    });
}
