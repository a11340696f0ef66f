// The idol: its levels, the capture of enemies and the take-off.
#include "game/buildings/Idol.h"

#include "engine/core/Guard.h"
#include "engine/core/XML.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/Bunker.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/TacticMap.h"
#include "game/men/EnemyMan.h"
#include "game/men/Goal.h"
#include "game/men/tasks/PrayAndWaitToReturn.h"
#include "game/services/GameSounds.h"

using namespace Engine;

namespace {

// The enemy's goal type of praying at an idol.
constexpr Int kPrayGoalType = 4;

} // namespace

// One level's record: after the shared upgrade fields come its capture radius and its prey, the
// number of praying enemies takeOff() may turn into the player's men.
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
        loadUpgrades(_xml_doc);
        fromString(m_carrierDelay, (*_xml_doc)[u"delta_start"]);
        fromString(m_praySoundTime, (*_xml_doc)[u"pray_sound_time"]);
    });
}

// At level 0 no capture starts here; from level 1 on, setting up the idol opens a fresh round.
void cIdol::setInitState() {
    guard("void cIdol::setInitState()", [&] {
        cUpgradableBuilding::setInitState();
        if (getUpgradeLevel() > 0) startCapture();
    });
}

// The level is used directly as the index: with four records, level 3 is the last one and level 4
// gives null. A record of another type gives null too, and the getters below then answer 0.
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

// Counts just the men whose global goal is prayer, so men here for other work don't fill the
// idol's capacity. An empty entry throws instead of being skipped.
Int cIdol::getCurEnemiesAmount() {
    return guard("Int cIdol::getCurEnemiesAmount()", [&] {
        Int amount = 0;
        for (cMan* man : cUpgradableUnit::getMen()) {
            if (!man) throw String("cIdol::getCurEnemiesAmount(): praying enemy was destroyed");
            if (isPraying(man)) ++amount;
        }
        return amount;
    });
}

Bool cIdol::isPraying(cMan* _man) {
    cGoal* goal = _man ? _man->getGlobalGoal() : nullptr;
    return goal && goal->getType() == GT_PRAY;
}

// Takes a man exactly at the radius, but refuses one who is farther off, already caught or
// captured, heading for a source, destroying a road or carrying cargo.
Bool cIdol::captureEnemy(cEnemyMan* _man, Float _radius) {
    return guard("Bool cIdol::captureEnemy(cEnemyMan* _man, Float _radius)", [&] {
        if (!_man || _man->getDistance() > _radius || _man->isCaught() || _man->isCaptured() ||
            _man->isGoingToSource() || _man->isDestroyingRoad() || _man->getCargo().getSum(true) != 0)
            return false;
        _man->setCaught(true);
        _man->setCurrentPoint(getUnderPointIndex());
        // Goal type and destination are set before createGoal(), so that the goal is made from the
        // prayer settings and not from his earlier ones.
        _man->setGoalType(kPrayGoalType);
        _man->setGoalDst(getUnderPointIndex());
        _man->createGoal();
        ++m_captured;
        return true;
    });
}

// Restarts the count at 0; capturing then stays on until takeOff() or removeFromLevel() ends it.
void cIdol::startCapture() {
    m_captured = 0;
    m_capturing = true;
}

Bool cIdol::isMenEnough(cGoal* _goal) {
    return guard("Bool cIdol::isMenEnough(cGoal* _goal)", [&] {
        // Without a level record the capacity is 0, so even no prayers at all count as enough.
        if (_goal && _goal->getType() == GT_PRAY) return getCurEnemiesAmount() >= getMaxEnemiesAmount();
        return cUpgradableUnit::isMenEnough(_goal);
    });
}

// For the prayer goal nobody is hired: the full crew sets off the take-off instead.
void cIdol::hireMen(cGoal* _goal) {
    guard("void cIdol::hireMen(cGoal* _goal)", [&] {
        if (_goal && _goal->getType() == GT_PRAY)
            takeOff();
        else
            cUpgradableUnit::hireMen(_goal);
    });
}

// Splits the prayers into converts and carriers. With five prayers, a prey of 2 and room on the
// map, two are replaced by player men at the idol's point and three carry the idol, the first of
// them as leader.
void cIdol::takeOff() {
    guard("void cIdol::takeOff()", [&] {
        m_capturing = false;
        m_carriers.clear();
        Int prey = getPreyCount();
        cTacticMap* map = cTacticMap::instance();
        const Int point = getUnderPointIndex();
        // From a copy: a converted enemy leaves the unit's men.
        for (cMan* man : cUpgradableUnit::getMen()) {
            auto* enemy = dynamic_cast<cEnemyMan*>(man);
            if (!enemy || !isPraying(enemy)) continue;
            enemy->stopPraySound();
            if (prey > 0) {
                // The prey is spent before the map is asked for room, so an enemy refused for lack
                // of room becomes a carrier and still uses up one place.
                --prey;
                if (map && map->canAddMan()) {
                    enemy->destroyMe();
                    map->setUpInitMan(point);
                    continue;
                }
            }
            m_carriers.push_back(enemy);
            enemy->setTask(nullptr);
            enemy->setPrayVisualState();
        }
        // Every prayer turned to the player's side: no one carries the idol, which is gone.
        if (m_carriers.empty()) {
            // Returning here also keeps front() below from being called on an empty list.
            removeFromLevel();
            return;
        }
        cEnemyMan* leader = m_carriers.front().get();
        m_leader = leader;
        leader->setCarriedIdol(this);
        cBunker* bunker = leader->getBunker();
        cTacticMap::PATH_HOLDER path;
        // Without a map or a bunker the path stays empty and the leader takes the returnToBunker()
        // branch, as he does for a path of a single point.
        if (map && bunker)
            map->getBestPathByRoads(
                leader, leader->getCurrentPoint(), bunker->getUnderPointIndex(), path, false, true, false);
        if (path.size() > 1) {
            for (std::size_t j = 0; j < m_carriers.size(); ++j) {
                cEnemyMan* carrier = m_carriers[j].get();
                if (!carrier) continue;
                carrier->setBunker(bunker);
                // Delays grow by place: with m_carrierDelay at 2, the carriers get 2, 4 and 6, and
                // the indices 0, 1 and 2.
                carrier->setTask(
                    new cPrayAndWaitToReturn(carrier, m_carrierDelay * static_cast<Float>(j + 1), static_cast<Int>(j)));
            }
        } else {
            leader->returnToBunker();
        }
        // Must be set before updateVisualState(), because getVisualStateName() adds its suffix
        // from this flag.
        m_carried = true;
        if (cGameSounds* sounds = cGameSounds::instance()) sounds->playImmediately("take_idol");
        updateVisualState();
    });
}

void cIdol::freeCarriers() {
    guard("void cIdol::freeCarriers()", [&] {
        std::vector<cViewHandle<cEnemyMan>> carriers;
        // The list is emptied before the loop, so it stays empty even if a missing carrier throws
        // partway; the carriers after that one then keep their captured flag.
        carriers.swap(m_carriers);
        for (const cViewHandle<cEnemyMan>& carrier : carriers) {
            if (!carrier) throw String("Enemy that carries Idol was destroyed before");
            carrier->setCaptured(false);
        }
    });
}

void cIdol::destroyInBunker() {
    guard("void cIdol::destroyInBunker()", [&] {
        // A second call does nothing, since removeFromLevel() has already set m_gone.
        if (m_gone) return;
        // A carrier gone (killed with the idol on his back) is no fault here: the idol goes anyway.
        for (const cViewHandle<cEnemyMan>& carrier : m_carriers)
            if (carrier) carrier->setCaptured(false);
        m_carriers.clear();
        m_carried = false;
        m_leader.reset();
        removeFromLevel();
    });
}

// Shared end of an idol with no carriers left and of one brought to the bunker. The qualified
// aTarget::destroyMe() runs that class's own version and bypasses any override.
void cIdol::removeFromLevel() {
    m_gone = true;
    m_capturing = false;
    aTarget::destroyMe();
    disable();
    hide();
    // Its point forgets it, so nothing reaches it once it is deleted.
    clearUnderPoints();
    if (cTacticMap* map = cTacticMap::instance()) map->unRegisterControl(this);
    // An idol already handed to the scavenger isn't discarded a second time.
    if (!cScavenger::isDiscarded(this)) discard(this, ENGINE_WHERE);
}

cEnemyMan* cIdol::getLeader() const { return m_leader.get(); }

String cIdol::getVisualStateName() {
    String name = cUpgradableBuilding::getVisualStateName();
    if (m_carried) name += "_carried";
    return name;
}
