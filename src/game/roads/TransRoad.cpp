// The road under construction.
#include "game/roads/TransRoad.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/Building.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/TacticMap.h"
#include "game/level/WayPoint.h"
#include "game/level/graph/PointInfo.h"
#include "game/men/DeliveryRoadGoal.h"
#include "game/men/Goal.h"

using namespace Engine;

cTransRoad::cTransRoad(cView* _parent, Int _point1, Int _point2) : cRoad(_parent, _point1, _point2) {
    guard("cTransRoad::cTransRoad(cView* _parent, Int _point1, Int _point2)",
        [&] { setProgressBar(new cProgressFloatExt(this)); });
    registry()[getSerial()] = this;
}

cTransRoad::~cTransRoad() noexcept {
    REGISTRY& roads = registry();
    auto it = roads.find(getSerial());
    if (it != roads.end() && it->second == this) roads.erase(it);
}

cTransRoad::REGISTRY& cTransRoad::registry() {
    static REGISTRY s_registry;
    return s_registry;
}

std::vector<cTransRoad*> cTransRoad::snapshot() {
    std::vector<cTransRoad*> out;
    out.reserve(registry().size());
    for (const auto& entry : registry()) out.push_back(entry.second);
    return out;
}

void cTransRoad::loadXML(iXML* _xml_doc) {
    guard("void cTransRoad::loadXML(iXML* _xml_doc)", [&] {
        cRoad::loadXML(_xml_doc);
        cUpgradableUnit::loadXML(_xml_doc);
        fromString(m_alpha, (*_xml_doc)[u"alfa_param"]);
    });
}

void cTransRoad::setAllowed(Bool _allowed) {
    guard("void cTransRoad::setAllowed(Bool _allowed)", [&] {
        m_allowed = _allowed;
        updateView(false);
    });
}

cGoal* cTransRoad::getNewDeliveryGoal() { return new cDeliveryRoadGoal(-1, getPoint2(), -1, this); }

Int cTransRoad::getUpgradeGoalType() { return GT_BUILD_ROAD; }

Int cTransRoad::getNeededMen(Int _goal_type) {
    (void)_goal_type;
    return 1;
}

void cTransRoad::upgrade() {
    guard("void cTransRoad::upgrade()", [&] {
        setWorkCounter(getWorkCounter() + 1);
        if (getWorkCounter() != getNeededMen(GT_BUILD_ROAD)) return;
        if (cTransRoad* next = getNextSegment()) {
            next->setMayBuild(true);
            next->setPreviousSegment(nullptr);
        }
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
        cWayPoint* wayPoint = nullptr;
        if (cBuilding* building = map->getPointObjects(p0, &wayPoint)) {
            for (Int point : building->getUnderPoints())
                if (graph.isPoint(point)) graph.getPoint(point).setPlayerConnected(true);
        } else if (graph.isPoint(p0)) {
            graph.getPoint(p0).setPlayerConnected(true);
        }
        if (wayPoint) wayPoint->hideRoadPrice();
        if (graph.isPoint(p1)) graph.getPoint(p1).setPlayerConnected(true);
        if (graph.isPoint(p0)) graph.getPoint(p0).setArcType(p1, ARC_PLAYER_ROAD);
        if (graph.isPoint(p1)) graph.getPoint(p1).setArcType(p0, ARC_PLAYER_ROAD);
    });
}

void cTransRoad::finishUpgrade() {
    guard("void cTransRoad::finishUpgrade()", [&] {
        if (cTransRoad* previous = getPreviousSegment()) previous->setNextSegment(nullptr);
        cUpgradableUnit::finishUpgrade();
        if (cScavenger::isDiscarded(this)) return;
        cTacticMap* map = cTacticMap::instance();
        if (map) {
            cLevelGraph& graph = map->getGraph();
            const Int p0 = getPoint1();
            const Int p1 = getPoint2();
            if (graph.isPoint(p0) && graph.isPoint(p1) &&
                !(graph.getPoint(p0).getArcType(p1) == ARC_PLAYER_ROAD &&
                    graph.getPoint(p1).getArcType(p0) == ARC_PLAYER_ROAD)) {
                graph.getPoint(p0).setArcType(p1, ARC_OPEN_LAND);
                graph.getPoint(p1).setArcType(p0, ARC_OPEN_LAND);
            }
        }
        destroyMe();
        if (map) map->updateView(false);
    });
}

void cTransRoad::destroyMe() {
    guard("void cTransRoad::destroyMe()", [&] {
        if (cTacticMap* map = cTacticMap::instance()) map->unRegisterControl(this);
        m_next.reset();
        m_previous.reset();
        releaseOwnedGoals();
        getDelivered().clearCargo();
        if (!cScavenger::isDiscarded(this)) discard(this, ENGINE_WHERE);
    });
}
