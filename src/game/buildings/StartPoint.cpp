// The start point.
#include "game/buildings/StartPoint.h"

#include "engine/core/Arch.h"
#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "game/interface/ControlPanel.h"
#include "game/level/TacticMap.h"
#include "game/men/FriendMan.h"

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

void cStartPoint::saveBinState(iArch& _arch) {
    guard("void cStartPoint::saveBinState(iArch& _arch)", [&] {
        cBuilding::saveBinState(_arch);
        _arch << m_prevLevel << m_menAmount << m_maxAmount << m_initCount << m_angle << m_manCost << m_menBorn;
    });
}

void cStartPoint::loadBinState(iArch& _arch) {
    guard("void cStartPoint::loadBinState(iArch& _arch)", [&] {
        cBuilding::loadBinState(_arch);
        _arch << m_prevLevel << m_menAmount << m_maxAmount << m_initCount << m_angle << m_manCost << m_menBorn;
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

void cStartPoint::startCaravan() {
    guard("void cStartPoint::startCaravan()", [&] {
        ++m_startCaravanCount;
        onCaravanCame();
    });
}

void cStartPoint::onCaravanCame() {
    guard("void cStartPoint::onCaravanCame()", [&] {
        updateVisualState();
        bornStartUpMen();
        if (cTacticMap* map = cTacticMap::instance())
            if (cControlPanel* panel = map->getControlPanel()) panel->show();
    });
}

void cStartPoint::bornStartUpMen() {
    guard("void cStartPoint::bornStartUpMen()", [&] {
        cTacticMap* map = cTacticMap::instance();
        if (!map) return;
        for (Int i = 0; i < m_menAmount; ++i)
            if (cFriendMan* man = map->setUpInitMan(getUnderPointIndex())) man->updateView(false);
        m_menBorn = 1;
        map->updateGlobalResources(true);
    });
}

void cStartPoint::hideCaravan() { ++m_hideCaravanCount; }

void cStartPoint::showBridge(Bool _show) {
    ++m_showBridgeCount;
    m_bridgeShown = _show;
}

namespace {

// The question closes and the level takes its input back.
void closeGoBackQuestion(cView* _yesno) {
    if (_yesno) {
        // Disabled first: an enabled question keeps its parent, the level, disabled.
        _yesno->disable();
        _yesno->discardTransparently();
    }
    cTacticMap* map = cTacticMap::instance();
    if (!map) return;
    map->enable();
    if (cControlPanel* panel = map->getControlPanel()) panel->enable();
    map->setDialogOpen(false);
    map->bindAll();
}

} // namespace

void cStartPoint::onGoBackConfirmed(cView* _yesno) {
    guard("static void cStartPoint::onGoBackConfirmed(cView* _yesno)", [&] {
        closeGoBackQuestion(_yesno);
        cTacticMap* map = cTacticMap::instance();
        if (!map) return;
        const cStartPoint* start = map->getStartPoint();
        if (!start) return;
        map->loadNextLevel(start->getPrevLevel(), sResourceCargo());
    });
}

void cStartPoint::onGoBackDeclided(cView* _yesno) {
    guard("static void cStartPoint::onGoBackDeclided(cView* _yesno)", [&] { closeGoBackQuestion(_yesno); });
}

Int cStartPoint::addResourceItems(Int _type, Int _amount) {
    return guard("Int cStartPoint::addResourceItems(Int _type, Int _amount)", [&]() -> Int {
        if (!cCargoStorage::isResourceType(_type) || _amount <= 0) return 0;
        return putBackResourceItems(_type, _amount);
    });
}
