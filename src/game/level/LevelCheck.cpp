// The check of a level element before it is built.
#include "game/level/LevelCheck.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "game/level/graph/ObjectType.h"
#include "game/level/graph/PointInfo.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

// What names the level in every message.
String where(Int _id) { return String("\"LevelMap.lvl\", level ") + std::to_string(_id); }

// An Int attribute; the fallback when it is absent.
Int readInt(iXML& _xml, const char16_t* _name, Int _fallback) {
    // Preset with the fallback, because an absent attribute gives the conversion only an empty
    // text to read.
    Int value = _fallback;
    fromString(value, _xml[_name]);
    return value;
}

// An attribute that is there but empty counts as absent too.
Bool present(iXML& _xml, const char16_t* _name) { return !_xml[_name].empty(); }

// The children of an element by position.
std::vector<iXML*> children(iXML* _element) {
    std::vector<iXML*> out;
    // A missing element reads as an empty list, so callers can pass the result of child() on
    // without testing it.
    if (!_element) return out;
    const UInt count = _element->getChildCount();
    out.reserve(count);
    for (UInt k = 0; k < count; ++k) {
        iXML* child = nullptr;
        // A child that cannot be fetched is skipped, so positions in the result, and the numbers
        // in the messages, count only the children obtained.
        if (_element->get(k, child) && child) out.push_back(child);
    }
    return out;
}

iXML* child(iXML* _element, const char* _tag) {
    iXML* out = nullptr;
    return _element && _element->getChild(_tag, out) ? out : nullptr;
}

} // namespace

// The steps build on each other: the point count bounds every index, the merged arcs give the
// fence counts and ship routes, and the buildings are then judged against those routes. The first
// fault found ends the check, so a message names one fault even when the level has several.
void cLevelCheck::check(iXML* _level, Int _id) {
    guard("static void cLevelCheck::check(iXML* _level, Int _id)", [&] {
        if (!_level) throw where(_id) + ": the file has no element for this level";
        const Int points = static_cast<Int>(children(child(_level, "Points")).size());
        // With 4 points the valid indices are 0 to 3. Every index must pass here before it is cast
        // to an unsigned position in the vectors below, where a negative one would become huge.
        const auto inList = [&](Int _index) { return _index >= 0 && _index < points; };

        // The arcs as they end up: a later arc between the same pair replaces the earlier one.
        std::map<std::pair<Int, Int>, Int> arcs;
        const std::vector<iXML*> arcList = children(child(_level, "Arcs"));
        for (std::size_t k = 0; k < arcList.size(); ++k) {
            iXML& arc = *arcList[k];
            // An arc without "p1" or "p2" is read as touching point 0, so it fails only when the
            // point list is empty.
            const Int p1 = readInt(arc, u"p1", 0);
            const Int p2 = readInt(arc, u"p2", 0);
            if (!inList(p1) || !inList(p2))
                throw "Wrong arc index: " + where(_id) + ", arc " + std::to_string(k) + " joins " +
                    std::to_string(p1) + " and " + std::to_string(p2) + ", the point list has " +
                    std::to_string(points) + " points";
            // The smaller index comes first in the key, so arcs 2-5 and 5-2 share one entry and
            // the type of the later one in the file stands. Without this ordering both would be
            // counted as fences below.
            arcs[{std::min(p1, p2), std::max(p1, p2)}] = readInt(arc, u"Type", 0);
        }
        // Fence arcs of each side and ship routes per point.
        std::vector<Int> playerFences(static_cast<std::size_t>(points), 0);
        std::vector<Int> enemyFences(static_cast<std::size_t>(points), 0);
        std::vector<Bool> shipRoute(static_cast<std::size_t>(points), false);
        for (const auto& [pair, type] : arcs) {
            // Both ends are counted, so an arc from a point to itself adds two to that point.
            for (Int end : {pair.first, pair.second}) {
                const auto at = static_cast<std::size_t>(end);
                if (type == ARC_PLAYER_FENCE || type == ARC_PLAYER_FENCE_PLACE) ++playerFences[at];
                if (type == ARC_ENEMY_FENCE || type == ARC_ENEMY_FENCE_PLACE) ++enemyFences[at];
                // An arc that joins a point to itself leads nowhere and does not mark the point as
                // lying on a ship route.
                if (type == ARC_SHIP_ROUTE && pair.first != pair.second) shipRoute[at] = true;
            }
        }
        for (Int p = 0; p < points; ++p) {
            const auto at = static_cast<std::size_t>(p);
            // The sides are counted apart: two player fences and two enemy fences may meet in one
            // point, while three of one side are refused.
            if (playerFences[at] > 2 || enemyFences[at] > 2)
                throw "cWayPoint::getFencesInfo(): error in level design: there are more then two fence arcs in way "
                      "point. " +
                    where(_id) + ", point " + std::to_string(p) + " has " +
                    std::to_string(std::max(playerFences[at], enemyFences[at])) + " fence arcs of one side";
        }

        Bool startPoint = false;
        const std::vector<iXML*> buildings = children(child(_level, "Buildings"));
        for (std::size_t k = 0; k < buildings.size(); ++k) {
            iXML& building = *buildings[k];
            const String name = where(_id) + ", building " + std::to_string(k);
            // A missing "Type" becomes -1, which lies below OT_IDOL and so is refused by the same
            // range test.
            const Int type = readInt(building, u"Type", -1);
            if (type < OT_IDOL || type > OT_SHOP)
                throw name + ": \"Type\" " + std::to_string(type) + " is no building (5 to 17)";
            iXML* under = child(&building, "Points");
            if (!under) throw name + ": no \"Points\" child";
            const std::vector<iXML*> entries = children(under);
            Bool onLand = false;
            for (std::size_t e = 0; e < entries.size(); ++e) {
                // Tested on its own so that a missing "index" gets its own message instead of
                // being reported as the value -1.
                if (!present(*entries[e], u"index"))
                    throw name + ", point entry " + std::to_string(e) + ": no \"index\"";
                const Int index = readInt(*entries[e], u"index", -1);
                if (!inList(index))
                    throw name + ", point entry " + std::to_string(e) + ": \"index\" " + std::to_string(index) +
                        " is not in the point list";
                // One entry off the ship routes is enough, wherever it stands in the list. The
                // lookup relies on the range test just above.
                if (!shipRoute[static_cast<std::size_t>(index)]) onLand = true;
            }
            // This also refuses a "Points" child without entries, since onLand then stays false.
            // The bridge's message below depends on that when it takes the first entry.
            if (!onLand) throw name + ": no point without a ship route to stand on";
            // The exit bridge's two loading steps and the record of the loaded caravan.
            if (type == OT_BRIDGE) {
                // A bridge without an "Upgrades" child counts as having 0 records and fails like
                // one with too few.
                const std::size_t records = children(child(&building, "Upgrades")).size();
                if (records < 3)
                    throw name + ", the building of \"Type\" 14 on point " +
                        std::to_string(readInt(*entries.front(), u"index", -1)) + ": the bridge has " +
                        std::to_string(records) + " cargo records in \"Upgrades\", fewer than the 3 it needs";
            }
            if (type == OT_START_POINT) startPoint = true;
        }
        // Can be judged only after the whole list has been walked; a level without buildings ends
        // here as well.
        if (!startPoint) throw where(_id) + ": no start point (a building of \"Type\" 8)";
    });
}

void cLevelCheck::failBuilding(Int _id, Int _type, Int _point, const String& _reason) {
    throw where(_id) + ", the building of \"Type\" " + std::to_string(_type) + " on point " + std::to_string(_point) +
        ": " + _reason;
}
