// The start point.
#include "game/buildings/StartPoint.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "game/level/TacticMap.h"

using namespace Engine;

namespace {
// Degrees to radians, as the level file gives angles.
constexpr Float kDegreesToRadians = 0.017453292f;
}

void cStartPoint::loadXmlState(iXML* _xml) {
    guard("void cStartPoint::loadXmlState(iXML* _xml)", [&] {
        cBuilding::loadXmlState(_xml);
        Int capacity = 0;
        fromString(capacity, (*_xml)[u"Capacity"]);
        setCapacity(capacity);
        fromString(m_prevLevel, (*_xml)[u"PrevLevel"]);
        fromString(m_menAmount, (*_xml)[u"MenAmount"]);
        fromString(m_maxAmount, (*_xml)[u"MaxAmount"]);
        // An absent angle keeps the one the start point has.
        const WString angle = (*_xml)[u"Angle"];
        if (!angle.empty()) {
            Float degrees = 0;
            fromString(degrees, angle);
            m_angle = degrees * kDegreesToRadians;
        }
        iXML* cost = nullptr;
        if (_xml->getChild("ManCost", cost) && cost) m_manCost.loadXML(cost);
        m_initCount = 0;
    });
}

void cStartPoint::setInitState() {
    guard("void cStartPoint::setInitState()", [&] {
        ++m_initCount;
        cBuilding::setInitState();
        if (cTacticMap* map = cTacticMap::instance()) map->getStatistics()[MAX_MEN_STATISTIC] = m_maxAmount;
        hide();
    });
}

void cStartPoint::startCaravan() { ++m_startCaravanCount; }

void cStartPoint::hideCaravan() { ++m_hideCaravanCount; }

void cStartPoint::showBridge(Bool _show) {
    ++m_showBridgeCount;
    m_bridgeShown = _show;
}
