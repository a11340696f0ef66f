// The road segment's build goal.
#include "game/men/BuildRoadGoal.h"

#include "engine/core/Guard.h"
#include "game/level/TacticMap.h"
#include "game/level/UpgradableUnit.h"
#include "game/men/FriendMan.h"
#include "game/men/Man.h"
#include "game/roads/TransRoad.h"

#include <utility>

using namespace Engine;

namespace {

// A way point of the level's table.
Bool inTable(cTacticMap& _map, Int _point) {
    // In a table of 50 points, 0 to 49 pass, while -1 and 50 do not. The sign is tested before the
    // cast to an unsigned type.
    return _point >= 0 && static_cast<std::size_t>(_point) < _map.getPoints().size();
}

} // namespace

cBuildRoadGoal::cBuildRoadGoal(Int _dst, cUpgradableUnit* _owner) : cUpgradeGoal(_dst) {
    setType(GT_BUILD_ROAD);
    setOwner(_owner);
    // getSegment reads the owner, so setOwner must come first. With an owner that is no segment,
    // the destination stays the point passed in.
    if (cTransRoad* road = getSegment()) {
        setSrcPoint(road->getPoint1());
        setDstPoint(road->getPoint2());
    }
}

cTransRoad* cBuildRoadGoal::getSegment() const { return dynamic_cast<cTransRoad*>(getOwner()); }

Bool cBuildRoadGoal::assign(cMan* _man) {
    return guard("Bool cBuildRoadGoal::assign(cMan* _man)", [&]() -> Bool {
        cTacticMap* map = liveMap();
        if (map) map->trace("cBuildRoadGoal::assign()");
        cGoal::assign(_man);
        // The base assign may leave the goal ended, so this is tested after it and before any path
        // is searched.
        if (isEnded() || !_man || !map) return false;
        const Int from = _man->getCurrentPoint();
        cTacticMap::PATH_HOLDER path;
        // The points are checked against the table before the search gets them, and an empty path
        // counts as no path.
        const Bool toSrc = inTable(*map, from) && inTable(*map, getSrcPoint()) &&
            map->getBestPathByRoads(_man, from, getSrcPoint(), path, true, false, false) && !path.empty();
        if (toSrc) {
            // A path's length is the last search's: read before the second search.
            const Float toSrcLength = map->getPathLength(path);
            if (inTable(*map, getDstPoint()) &&
                map->getBestPathByRoads(_man, from, getDstPoint(), path, true, false, false) && !path.empty()) {
                const Float toDstLength = map->getPathLength(path);
                // The negated test makes equal lengths swap too: 30 and 30 swap, 20 and 30 do not.
                // After a swap the source is the end he walks to, and the segment is given its
                // ends in the same order.
                if (!(toSrcLength < toDstLength)) {
                    const Int src = getSrcPoint();
                    setSrcPoint(getDstPoint());
                    setDstPoint(src);
                    // Without an owner no segment is touched.
                    if (cTransRoad* road = getSegment()) road->setConnectionPoint(getSrcPoint(), getDstPoint());
                }
            }
            return walkMan(_man, getSrcPoint());
        }
        // Reached only when no road path leads to the first end. The ends are not swapped here,
        // although he walks to the second.
        if (inTable(*map, getDstPoint()) &&
            map->getBestPathByRoads(_man, from, getDstPoint(), path, true, false, false) && !path.empty())
            return walkMan(_man, getDstPoint());
        return false;
    });
}

Bool cBuildRoadGoal::filter(Long _current_transaction) {
    (void)_current_transaction;
    cUpgradableUnit* owner = getOwner();
    // This comes before the owner's state is asked: a segment that may not be built yet is held
    // back whatever that state is. Without an owner there is no segment, and the next test
    // decides.
    if (cTransRoad* road = getSegment(); road && !road->mayBuild()) return true;
    if (!owner) {
        // The man who takes it lets it go when he arrives.
        setCancelled(true);
        return false;
    }
    return owner->getUnitState() == 1;
}

void cBuildRoadGoal::releaseMan() {
    // The man is fetched before end(), because he is still needed once the goal has ended.
    cMan* man = getMan();
    end();
    if (!man) return;
    // He lets go of the goal before arrange(), so that he is arranged as a man without one.
    man->setGlobalGoal(nullptr);
    man->setWaitState();
    man->arrange();
}

void cBuildRoadGoal::doFinalWork() {
    guard("void cBuildRoadGoal::doFinalWork()", [&] {
        if (isEnded()) return;
        cTacticMap* map = liveMap();
        auto* man = dynamic_cast<cFriendMan*>(getMan());
        if (cTransRoad* road = getSegment(); road && man && map) {
            road->addMan(man);
            // If a player road already joins the two points there is nothing to build: the upgrade
            // is finished and he is released below.
            if (!map->isRoadBetween(road->getPoint1(), road->getPoint2(), true)) {
                man->buildRoad(road);
                return;
            }
            road->finishUpgrade();
        }
        // Also reached when the segment, the man or the map is missing; releaseMan copes with a
        // goal that has no man.
        releaseMan();
    });
}

void cBuildRoadGoal::cancel() {
    guard("void cBuildRoadGoal::cancel()", [&] {
        // A goal that has ended must not finish its owner's upgrade through a late cancel.
        if (isEnded()) return;
        if (cUpgradableUnit* owner = getOwner()) owner->finishUpgrade();
        cGoal::cancel();
    });
}
