// The base of the enemy's goals.
#include "game/men/EnemyGoal.h"

#include "engine/core/Guard.h"
#include "game/buildings/Bunker.h"
#include "game/level/TacticMap.h"
#include "game/level/Utils.h"
#include "game/men/EnemyMan.h"
#include "game/roads/Road.h"

#include <utility>

using namespace Engine;

// Gives an enemy's goal its life cycle: a walk to the target, work there by the derived goal, then
// the way home. Both kinds of assigning attach the man to the goal, while cEnemyMan::createGoal
// attaches the goal to the man afterwards. Cancelling does not drop the goal but turns it into the
// walk home, whose arrival reaches onSrc.
cEnemyGoal::cEnemyGoal(Int _type, Int _src, Int _dst, Int _index) {
    setType(_type);
    setSrcPoint(_src);
    setDstPoint(_dst);
    setIndex(_index);
    setHeadingForSource(false);
}

cEnemyMan* cEnemyGoal::getEnemyMan() const { return m_enemyMan.get(); }

void cEnemyGoal::setEnemyMan(cEnemyMan* _man) { m_enemyMan = _man; }

Bool cEnemyGoal::assign(cMan* _man) {
    return guard("Bool cEnemyGoal::assign(cMan* _man)", [&]() -> Bool {
        cGoal::assign(_man);
        auto* enemy = dynamic_cast<cEnemyMan*>(_man);
        // The walk must start before the man is attached, so a refusal leaves the goal without a
        // man.
        if (isEnded() || !enemy || !enemy->walkTo(getDstPoint(), isHeadingForSource())) return false;
        setMan(enemy);
        setEnemyMan(enemy);
        return true;
    });
}

Bool cEnemyGoal::assignToArc(cMan* _man) {
    return guard("Bool cEnemyGoal::assignToArc(cMan* _man)", [&]() -> Bool {
        cGoal::assign(_man);
        auto* enemy = dynamic_cast<cEnemyMan*>(_man);
        if (isEnded() || !enemy) return false;
        const Int nearer = cUtils::getClosestPointForEnemy(enemy, getSrcPoint(), getDstPoint());
        if (nearer == -1) return false;
        // The walk leads to the source, so the nearer end must be there: with source 3, target 8
        // and 8 nearer, they become source 8 and target 3.
        if (nearer != getSrcPoint()) {
            const Int src = getSrcPoint();
            setSrcPoint(getDstPoint());
            setDstPoint(src);
        }
        if (cTacticMap* map = liveMap())
            if (cRoad* road = map->findRoadByPoints(getSrcPoint(), getDstPoint(), false))
                road->setConnectionPoint(getDstPoint(), getSrcPoint());
        setMan(enemy);
        setEnemyMan(enemy);
        // A walk that cannot start leaves him at his point: his decision follows from there.
        enemy->walkTo(getSrcPoint(), false);
        return true;
    });
}

void cEnemyGoal::cancel() {
    guard("void cEnemyGoal::cancel()", [&] {
        if (isEnded()) return;
        if (cTacticMap* map = liveMap()) map->trace("cEnemyGoal::cancel(): goal {} sends its enemy home", this);
        cEnemyMan* enemy = getEnemyMan();
        if (!enemy) return;
        // The goal is still needed for the way home; returnToBunker marks it as heading for the
        // source.
        setCancelled(false);
        enemy->returnToBunker();
    });
}

void cEnemyGoal::onSrc() {
    guard("void cEnemyGoal::onSrc()", [&] {
        if (isEnded()) return;
        cGoal::onSrc();
        cEnemyMan* enemy = getEnemyMan();
        if (!enemy) return;
        if (cBunker* bunker = enemy->getBunker())
            bunker->completeTask(enemy);
        else
            enemy->destroyMe();
    });
}
