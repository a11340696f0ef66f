// The idol: its levels, the capture of enemies and the take-off.
#include "game/buildings/Idol.h"

#include "engine/core/Guard.h"
#include "engine/core/XML.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/men/EnemyMan.h"

#include <stdexcept>

using namespace Engine;

void cIdol::cIdolUpgrade::loadXML(iXML* _xml_doc) {
    guard("void cIdol::cIdolUpgrade::loadXML(iXML* _xml_doc)", [&] {
        cUpgrade::loadXML(_xml_doc);
        fromString(m_damageRadius, (*_xml_doc)[u"DamageRadius"]);
        fromString(m_prey, (*_xml_doc)[u"Prey"]);
    });
}

void cIdol::loadXML(iXML* _xml_doc) {
    guard("void cIdol::loadXML(iXML* _xml_doc)", [&] {
        cUpgradableBuilding::loadXML(_xml_doc);
        iXML* list = nullptr;
        if (_xml_doc->getChild("Upgrades", list) && list) {
            TAG_LIST records;
            list->get("Upgrade", records);
            std::vector<cUpgrade*>& levels = getLevels();
            for (cUpgrade* level : levels) delete level;
            levels.clear();
            for (iXML* record : records) {
                auto* level = new cIdolUpgrade();
                levels.push_back(level);
                level->loadXML(record);
            }
        }
        fromString(m_carrierDelay, (*_xml_doc)[u"delta_start"]);
        fromString(m_praySoundTime, (*_xml_doc)[u"pray_sound_time"]);
    });
}

void cIdol::setInitState() {
    guard("void cIdol::setInitState()", [&] {
        cUpgradableBuilding::setInitState();
        if (getUpgradeLevel() > 0) startCapture();
    });
}

Bool cIdol::createUpgradeGoals() {
    return guard("Bool cIdol::createUpgradeGoals()", [&] { return createStepGoals(); });
}

cIdol::cIdolUpgrade* cIdol::currentRecord() {
    std::vector<cUpgrade*>& levels = getLevels();
    Int level = getUpgradeLevel();
    if (level < 0 || level >= static_cast<Int>(levels.size())) return nullptr;
    return dynamic_cast<cIdolUpgrade*>(levels[static_cast<size_t>(level)]);
}

Int cIdol::getMaxEnemiesAmount() {
    cIdolUpgrade* record = currentRecord();
    return record ? record->getCapacity() : 0;
}

Int cIdol::getPreyCount() {
    cIdolUpgrade* record = currentRecord();
    return record ? record->getPrey() : 0;
}

Float cIdol::getDamageRadius() {
    cIdolUpgrade* record = currentRecord();
    return record ? record->getDamageRadius() : 0.0f;
}

Int cIdol::getCurEnemiesAmount() {
    return guard("Int cIdol::getCurEnemiesAmount()", [&]() -> Int { throw std::logic_error("not built yet"); });
}

Bool cIdol::captureEnemy(cEnemyMan* _man, Float _radius) {
    (void)_man;
    (void)_radius;
    return false;
}

void cIdol::startCapture() {
    m_captured = 0;
    m_capturing = true;
}

Bool cIdol::isMenEnough(cGoal* _goal) { return cUpgradableUnit::isMenEnough(_goal); }

void cIdol::hireMen(cGoal* _goal) { cUpgradableUnit::hireMen(_goal); }

void cIdol::takeOff() {}

void cIdol::freeCarriers() { m_carriers.clear(); }

void cIdol::destroyInBunker() {}

cEnemyMan* cIdol::getLeader() const { return m_leader.get(); }

String cIdol::getVisualStateName() {
    String name = cUpgradableBuilding::getVisualStateName();
    if (m_carried) name += "_carried";
    return name;
}
