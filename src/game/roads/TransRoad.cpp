// The road under construction: its look, its unit, its build and its end, built or not.
#include "game/roads/TransRoad.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/Building.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/level/Utils.h"
#include "game/level/WayPoint.h"
#include "game/level/graph/PointInfo.h"
#include "game/men/DeliveryRoadGoal.h"
#include "game/men/FriendMan.h"
#include "game/men/Goal.h"

#include <algorithm>
#include <set>

using namespace Engine;

// Carries one segment of a planned road from its preview to one of two ends. A finished builder
// enters through upgrade, which frees the next segment, lays the solid road and then calls
// finishUpgrade; reached without a build, finishUpgrade hands over to endUnbuilt, which runs
// endOne on segment after segment along the chain. Both ends set m_ended before they run other
// code and finish in destroyMe, so the segment ends once however often it is called back. The
// links to the neighbouring segments are the state that the ends share, and each end must update
// them before the segment goes.
cTransRoad::cTransRoad(cView* _parent, Int _point1, Int _point2) : cRoad(_parent, _point1, _point2) {
    guard("cTransRoad::cTransRoad(cView* _parent, Int _point1, Int _point2)",
        [&] { setProgressBar(new cProgressFloatExt(this)); });
    registry()[getSerial()] = this;
}

cTransRoad::~cTransRoad() noexcept {
    REGISTRY& roads = registry();
    auto it = roads.find(getSerial());
    // The entry is erased only while it still points to this object, so one held by another road
    // under the same serial survives.
    if (it != roads.end() && it->second == this) roads.erase(it);
}

cTransRoad::REGISTRY& cTransRoad::registry() {
    static REGISTRY s_registry;
    return s_registry;
}

std::vector<cTransRoad*> cTransRoad::snapshot() {
    std::vector<cTransRoad*> out;
    out.reserve(registry().size());
    // The copy holds plain pointers: the walk survives changes to the registry, but a pointer to a
    // road destroyed during it is no longer valid.
    for (const auto& entry : registry()) out.push_back(entry.second);
    return out;
}

void cTransRoad::loadXML(iXML* _xml_doc) {
    guard("void cTransRoad::loadXML(iXML* _xml_doc)", [&] {
        cRoad::loadXML(_xml_doc);
        cUpgradableUnit::loadXML(_xml_doc);
        fromString(m_alpha, (*_xml_doc)[u"alfa_param"]);
        fromString(m_disabledColor, (*_xml_doc)[u"disabled_color"]);
    });
}

DXColor cTransRoad::getRoadColor() {
    return guard("DXColor cTransRoad::getRoadColor()", [&] {
        DXColor color = cRoad::getRoadColor();
        // Once the arc is under construction the allowed flag no longer affects the colour.
        if (!m_allowed && !cUtils::isRoadInProgress(getPoint1(), getPoint2())) {
            color.r = m_disabledColor.r;
            color.g = m_disabledColor.g;
            color.b = m_disabledColor.b;
        }
        color.a = getAlpha();
        return color;
    });
}

void cTransRoad::setAllowed(const Bool& _allowed) {
    guard("void cTransRoad::setAllowed(const Bool& _allowed)", [&] {
        m_allowed = _allowed;
        updateView(false);
    });
}

// The two -1 values are placeholders: the road plan fills in source, cargo type, transaction and
// index before it posts the goal.
cGoal* cTransRoad::getNewDeliveryGoal() { return new cDeliveryRoadGoal(-1, getPoint2(), -1, this); }

Int cTransRoad::getUpgradeGoalType() { return GT_BUILD_ROAD; }

Int cTransRoad::getNeededMen(Int _goal_type) {
    (void)_goal_type;
    return 1;
}

Int cTransRoad::getNeededResources(Int _type) {
    if (!cCargoStorage::isResourceType(_type)) return 0;
    // With 50 needed and 20 delivered the answer is 30; with 60 delivered it is -10, which the
    // road plan treats as nothing to order.
    return m_needed[_type] - getDelivered().getCargo()[_type];
}

void cTransRoad::showProgress(Float _current, Float _max) {
    guard("void cTransRoad::showProgress(Float _current, Float _max)", [&] {
        if (cProgressFloatExt* bar = getProgress()) {
            // The bar's own position is its offset from the point: kept from the first call, so that
            // each call places it at the same spot.
            if (!m_barOffsetKept) {
                // With an offset of (0, -20) and the point at (300, 200) the bar goes to (300,
                // 180). Read again on the next call, that position would pass for the offset and
                // send the bar to (600, 380).
                m_barOffset = bar->getPosition();
                m_barOffsetKept = true;
            }
            cTacticMap* map = cTacticMap::instance();
            const Int p1 = getPoint2();
            if (map && map->getGraph().isPoint(p1)) {
                const Vector2& at = map->getGraph().getPoint(p1).Pos;
                bar->setPosition(Vector2(at.x + m_barOffset.x, at.y + m_barOffset.y));
            }
        }
        cUpgradableUnit::showProgress(_current, _max);
    });
}

void cTransRoad::upgrade() {
    guard("void cTransRoad::upgrade()", [&] {
        if (m_ended) return;
        setWorkCounter(getWorkCounter() + 1);
        // The test is for equality, so the build runs once: the call that brings the counter to 1
        // passes, and one that brings it to 2 returns here.
        if (getWorkCounter() != getNeededMen(GT_BUILD_ROAD)) return;
        if (cTransRoad* next = getNextSegment()) {
            // The next segment is released here because finishUpgrade only clears the link held by
            // the previous one.
            next->setMayBuild(true);
            next->setPreviousSegment(nullptr);
        }
        // Must be set before finishUpgrade, which would otherwise take the segment for an unbuilt
        // one and cancel its job.
        m_built = true;
        buildSolid();
        finishUpgrade();
    });
}

void cTransRoad::buildSolid() {
    guard("void cTransRoad::buildSolid()", [&] {
        cTacticMap* map = cTacticMap::instance();
        if (!map) return;
        const Int p0 = getPoint1();
        const Int p1 = getPoint2();
        if (auto* road = dynamic_cast<cRoad*>(cLevelObject::create(OT_ROAD, map))) {
            road->setConnectionPoint(p0, p1);
            road->updateView(false);
        }
        cLevelGraph& graph = map->getGraph();
        // Starts as null so that the check further down holds when the lookup finds no way point.
        cWayPoint* wayPoint = nullptr;
        if (cBuilding* building = map->getPointObjects(p0, &wayPoint))
            building->connect();
        else if (graph.isPoint(p0))
            graph.getPoint(p0).setPlayerConnected(true);
        if (wayPoint) wayPoint->hideRoadPrice();
        if (graph.isPoint(p1)) graph.getPoint(p1).setPlayerConnected(true);
        if (graph.isPoint(p0) && graph.isPoint(p1)) {
            // Each point keeps its own arc to the other, so both directions are written; endOne
            // counts the ends as joined by arcs only when both say player road.
            graph.getPoint(p0).setArcType(p1, ARC_PLAYER_ROAD);
            graph.getPoint(p1).setArcType(p0, ARC_PLAYER_ROAD);
        }
    });
}

void cTransRoad::finishUpgrade() {
    guard("void cTransRoad::finishUpgrade()", [&] {
        if (m_ended || cScavenger::isDiscarded(this)) return;
        // The flag set by upgrade decides which end follows, not the state of the arcs.
        if (!m_built) {
            endUnbuilt();
            return;
        }
        m_ended = true;
        if (cTransRoad* previous = getPreviousSegment()) previous->setNextSegment(nullptr);
        cUpgradableUnit::finishUpgrade();
        destroyMe();
        if (cTacticMap* map = cTacticMap::instance()) map->updateView(false);
    });
}

void cTransRoad::endUnbuilt() {
    guard("void cTransRoad::endUnbuilt()", [&] {
        // The chain is walked here, not by recursion: a long road ends segment after segment.
        cTransRoad* segment = this;
        while (segment) segment = segment->endOne();
        // Refreshed once, after the whole chain has ended, rather than for each segment.
        if (cTacticMap* map = cTacticMap::instance()) map->updateView(false);
    });
}

cTransRoad* cTransRoad::endOne() {
    return guard("cTransRoad* cTransRoad::endOne()", [&]() -> cTransRoad* {
        if (m_ended || cScavenger::isDiscarded(this)) return nullptr;
        // Set first: the cancels below come back to the segment through its build goal.
        m_ended = true;
        // Checked, not trusted: the cancels below run other code.
        const cViewHandle<cTransRoad> nextHandle(getNextSegment());
        // The previous segment is not ended: it only loses its link, so that its own end no longer
        // reaches this one.
        if (cTransRoad* previous = getPreviousSegment()) previous->setNextSegment(nullptr);
        cTacticMap* map = cTacticMap::instance();
        // Comes before destroyMe, which releases the owned goals that cancelJob reads the
        // transactions from.
        if (map) cancelJob(*map);
        cUpgradableUnit::finishUpgrade();
        const Int p0 = getPoint1();
        const Int p1 = getPoint2();
        // Asked before the arcs are changed, and kept because the choice it decides comes after
        // the segment's destruction.
        const Bool joined = map && map->isRoadBetween(p0, p1, true);
        if (map) {
            cLevelGraph& graph = map->getGraph();
            // Arcs that are player roads both ways are left alone; if just one of them is, both
            // become open land.
            if (graph.isPoint(p0) && graph.isPoint(p1) &&
                !(graph.getPoint(p0).getArcType(p1) == ARC_PLAYER_ROAD &&
                    graph.getPoint(p1).getArcType(p0) == ARC_PLAYER_ROAD)) {
                graph.getPoint(p0).setArcType(p1, ARC_OPEN_LAND);
                graph.getPoint(p1).setArcType(p0, ARC_OPEN_LAND);
            }
        }
        destroyMe();
        cTransRoad* next = nextHandle.get();
        if (!next || cScavenger::isDiscarded(next)) return nullptr;
        // A road joins the ends after all: the road goes on from there as after a build.
        if (joined) {
            next->setMayBuild(true);
            next->setPreviousSegment(nullptr);
            return nullptr;
        }
        return next;
    });
}

void cTransRoad::cancelJob(cTacticMap& _map) {
    guard("void cTransRoad::cancelJob(cTacticMap& _map)", [&] {
        // Every goal made for the segment carries its transaction: read before any goes.
        std::set<Long> transactions;
        // -1 means no transaction. The set keeps each number once, so three goals under
        // transaction 7 lead to a single cancel pass.
        if (m_transaction != -1) transactions.insert(m_transaction);
        for (cGoal* goal : getOwnedGoals())
            if (goal->getTransaction() != -1) transactions.insert(goal->getTransaction());
        // The men who came to build it are let go by whoever ends their work on it (their task, or
        // the build goal's arrival); the others holding one of its goals have it cancelled.
        std::vector<cMan*> builders = getMen();
        for (Long id : transactions) {
            if (cGoalsList* list = _map.getGoalsList()) list->deleteTransaction(id);
            // A copy taken afresh for each transaction, so a cancel that changes the map's busy
            // men does not disturb this walk.
            const cTacticMap::MEN_SET busy = _map.getBusyMen();
            for (const auto& [serial, handle] : busy) {
                (void)serial;
                // The handle gives null for a man who has gone since the copy was taken, and he is
                // skipped.
                cFriendMan* man = handle.get();
                cGoal* goal = man ? man->getGlobalGoal() : nullptr;
                if (!goal || goal->getTransaction() != id) continue;
                if (goal->getType() == GT_BUILD_ROAD &&
                    std::find(builders.begin(), builders.end(), man) != builders.end())
                    continue;
                goal->cancel();
            }
        }
    });
}

void cTransRoad::destroyMe() {
    guard("void cTransRoad::destroyMe()", [&] {
        if (cTacticMap* map = cTacticMap::instance()) map->unRegisterControl(this);
        // Only this segment's own links are cut here; the neighbours' links to it are the business
        // of the end that called.
        m_next.reset();
        m_previous.reset();
        releaseOwnedGoals();
        getDelivered().clearCargo();
        // A segment already handed to the deferred deletion is not handed over a second time.
        if (!cScavenger::isDiscarded(this)) discard(this, ENGINE_WHERE);
    });
}
