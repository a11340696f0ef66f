// The road under construction.
#include "game/roads/TransRoad.h"

#include "engine/core/Guard.h"
#include "engine/ui/Scavenger.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/TacticMap.h"
#include "game/men/DeliveryRoadGoal.h"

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
    });
}

void cTransRoad::setAllowed(Bool _allowed) {
    guard("void cTransRoad::setAllowed(Bool _allowed)", [&] {
        m_allowed = _allowed;
        updateView(false);
    });
}

cGoal* cTransRoad::getNewDeliveryGoal() { return new cDeliveryRoadGoal(-1, getPoint2(), -1, this); }

void cTransRoad::destroyMe() {
    guard("void cTransRoad::destroyMe()", [&] {
        if (cTacticMap* map = cTacticMap::instance()) map->unRegisterControl(this);
        releaseOwnedGoals();
        getDelivered().clearCargo();
        if (!cScavenger::isDiscarded(this)) discard(this, ENGINE_WHERE);
    });
}
