// The men's scripted player: on a running level it does, every few simulated seconds, one of the
// player's operations chosen by its own seeded generator (a building's click, a road committed
// through its plan, a mining run or an unload, a market order, a right click, a man bought, a
// route cut or opened, a road deleted, a building destroyed, a pause), sends the bunker's task men
// every simulated minute, and counts what it did and what the level's men started. It reaches the
// level only through the operations the game has, and needs no test framework, so the soak and the
// frame benchmark share it.
//
//   driving ........ enter (after every entry), beforeFrame, leaveDue, leaving (before a leave)
//   counting ....... afterFrame: goals by type and tasks by kind as men take them up
//   the actions .... one private function each
#pragma once

#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"
#include "engine/ui/ViewHandle.h"
#include "game/buildings/Building.h"
#include "game/buildings/Bunker.h"
#include "game/buildings/Market.h"
#include "game/buildings/MarketTask.h"
#include "game/buildings/Mill.h"
#include "game/buildings/UpgradableBuilding.h"
#include "game/buildings/Upgrade.h"
#include "game/level/TacticMap.h"
#include "game/level/WayPoint.h"
#include "game/level/graph/ObjectType.h"
#include "game/level/graph/PointInfo.h"
#include "game/level/graph/ResourceCargo.h"
#include "game/men/EnemyMan.h"
#include "game/men/FriendMan.h"
#include "game/men/Goal.h"
#include "game/men/tasks/EnemyBringsFlag.h"
#include "game/men/tasks/EnemyBuildFence.h"
#include "game/men/tasks/EnemyDestroyRoad.h"
#include "game/men/tasks/EnemyPrayTask.h"
#include "game/men/tasks/EnemyWalkTask.h"
#include "game/men/tasks/ManBuildFence.h"
#include "game/men/tasks/ManBuildRoadTask.h"
#include "game/men/tasks/ManUpgradeTask.h"
#include "game/men/tasks/ManWaitForUpgrade.h"
#include "game/men/tasks/ManWalkToLoadingBay.h"
#include "game/men/tasks/MoveInsideMill.h"
#include "game/men/tasks/PrayAndWaitToReturn.h"
#include "game/roads/Road.h"
#include "support/JobPoster.h"

#include <array>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace Soak {

// The goal kinds by their type number, as the counts name them.
inline const char* goalName(Int _type) {
    static const char* const NAMES[] = {"build fence", "build road", "fence delivery", "delivery", "market delivery",
        "road delivery", "destroy building", "destroy road", "enemy build fence", "load", "market", "mine", "pray",
        "steal resources", "upgrade", "build bridge road", "bridge delivery"};
    return _type >= 0 && _type < static_cast<Int>(std::size(NAMES)) ? NAMES[_type] : "other";
}
inline constexpr Int kGoalTypes = GT_BRIDGE_DELIVERY + 1;

// The work tasks of friendly men and the tasks of enemies, named by kind; "" for a walk, a wait
// or another task that is neither.
inline const char* workTaskName(cTaskDealer::cTask* _task) {
    if (!_task) return "";
    if (dynamic_cast<cEnemyDestroyRoad*>(_task)) return "enemy: destroy road";
    if (dynamic_cast<cEnemyBuildFence*>(_task)) return "enemy: build fence";
    if (dynamic_cast<cEnemyPrayTask*>(_task)) return "enemy: pray";
    if (dynamic_cast<cPrayAndWaitToReturn*>(_task)) return "enemy: pray and wait to return";
    if (dynamic_cast<cEnemyBringsFlag*>(_task)) return "enemy: carry the idol off";
    if (dynamic_cast<cEnemyWalkTask*>(_task)) return "enemy: walk";
    if (dynamic_cast<cManBuildFence*>(_task)) return "work: build fence";
    if (dynamic_cast<cManBuildRoadTask*>(_task)) return "work: build road";
    if (dynamic_cast<cManUpgradeTask*>(_task)) return "work: upgrade";
    if (dynamic_cast<cManWaitForUpgrade*>(_task)) return "work: wait for the upgrade";
    if (dynamic_cast<cMoveInsideMill*>(_task)) return "work: move inside the mill";
    if (dynamic_cast<cManWalkToLoadingBay*>(_task)) return "work: walk to the loading bay";
    return "";
}

// The goal kinds and tasks that the player's operations and the bunker's men bring about: all but
// those of the player's fences and bridge roads, which no operation of the level orders, and the
// enemies' prayers at an idol and its carrying off, as the sample idol has no level to build.
inline Bool isOrderedGoal(Int _type) {
    return _type != GT_BUILD_FENCE && _type != GT_FENCE_DELIVERY && _type != GT_BUILD_BRIDGE_ROAD &&
        _type != GT_BRIDGE_DELIVERY;
}
inline Bool isOrderedTask(const std::string& _kind) {
    return _kind != "work: build fence" && _kind != "enemy: pray" && _kind != "enemy: pray and wait to return" &&
        _kind != "enemy: carry the idol off";
}

// Every kind workTaskName names.
inline const std::vector<std::string>& workTaskNames() {
    static const std::vector<std::string> out = {"enemy: destroy road", "enemy: build fence", "enemy: pray",
        "enemy: pray and wait to return", "enemy: carry the idol off", "enemy: walk", "work: build fence",
        "work: build road", "work: upgrade", "work: wait for the upgrade", "work: move inside the mill",
        "work: walk to the loading bay"};
    return out;
}

// Every store's capacity raised to what the "Capacity" of its level's record gives it, where that is
// more: the level's stores read no capacity from their level records, so a mill of the level file
// would have no room for its product and its runs would wait for good. Run after every entry and
// every frame, as a level's change of a store's level would set it.
inline void fitCapacities(cTacticMap& _map) {
    for (const auto& [serial, building] : _map.getBuildingSet()) {
        auto* unit = dynamic_cast<cUpgradableBuilding*>(building);
        if (!unit || unit->getUpgradeLevel() < 0) continue;
        const std::size_t level = static_cast<std::size_t>(unit->getUpgradeLevel());
        if (level >= unit->getLevels().size() || !unit->getLevels()[level]) continue;
        const Int capacity = unit->getLevels()[level]->getCapacity();
        if (capacity > building->getCapacity()) building->setCapacity(capacity);
    }
}

struct sSoakCounts {
    std::map<std::string, Int> actions; // the player's operations done, by name
    std::array<Int, kGoalTypes> goals{}; // goals taken up by a man, by type
    std::map<std::string, Int> tasks; // work and enemy tasks started, by kind
    Int leaves = 0; // the level left and entered again
};

class cSoakPlayer {
public:
    static constexpr Int kFramesPerSecond = 60;
    static constexpr Int kFramesPerMinute = 60 * kFramesPerSecond;
    // An operation every 1 to 4 s; a pause lasts up to 2 s; a cut route opens after 3 to 8 s.
    static constexpr Int kShortestGap = 1 * kFramesPerSecond, kLongestGap = 4 * kFramesPerSecond;
    static constexpr Int kLongestPause = 2 * kFramesPerSecond;
    static constexpr Int kShortestCut = 3 * kFramesPerSecond, kLongestCut = 8 * kFramesPerSecond;
    // A leave 30 to 90 s after the last entry: once a minute on average.
    static constexpr Int kShortestStay = 30 * kFramesPerSecond, kLongestStay = 90 * kFramesPerSecond;

    explicit cSoakPlayer(UInt _seed) : m_random(_seed) {}
    cSoakPlayer(const cSoakPlayer&) = delete;
    cSoakPlayer& operator=(const cSoakPlayer&) = delete;

    // ---- driving ------------------------------------------------------------------------------------

    // After an entry (the first and each re-entry, at that frame): the shop's market task made
    // again, as the market keeps none across a leave; the next operation and leave drawn.
    void enter(cTacticMap& _map, Int _frame) {
        m_map = &_map;
        m_cuts.clear();
        m_pausedUntil = -1;
        m_market.reset();
        for (const auto& [serial, building] : _map.getBuildingSet())
            if (auto* market = dynamic_cast<cMarket*>(building); market && building->getType() == OT_SHOP) {
                m_market = std::make_unique<cMarketTask>(market);
                break;
            }
        m_nextAction = _frame + draw(kShortestGap, kLongestGap);
        m_nextLeave = _frame + draw(kShortestStay, kLongestStay);
        m_goals.clear();
    }
    // The market task the market orders work for, none on a level without a shop; it lives until
    // the next entry or leave.
    cMarketTask* marketTask() const { return m_market.get(); }

    // The player's doings before the frame: the pause ended, cut routes opened again when their
    // time is up, the bunker's task men sent every simulated minute, an operation when its time
    // has come.
    void beforeFrame(Int _frame) {
        if (m_pausedUntil >= 0 && _frame >= m_pausedUntil) {
            m_map->setDialogOpen(false);
            m_pausedUntil = -1;
        }
        for (std::size_t k = 0; k < m_cuts.size();)
            if (_frame >= m_cuts[k].until) {
                openCut(m_cuts[k]);
                m_cuts.erase(m_cuts.begin() + static_cast<std::ptrdiff_t>(k));
            } else {
                ++k;
            }
        if (_frame > 0 && _frame % kFramesPerMinute == 0) sendEnemies();
        if (_frame >= m_nextAction) {
            act(_frame);
            m_nextAction = _frame + draw(kShortestGap, kLongestGap);
        }
    }
    // The level is to be left before this frame.
    Bool leaveDue(Int _frame) const { return _frame >= m_nextLeave; }
    // Before the level is left: the routes the player cut are opened (their arcs are the player's
    // tool, not fences of the level), the pause ends, and what the market task was paid goes back
    // into the market's store, as the market keeps no operations.
    void leaving() {
        if (m_market) TestSupport::cJobPoster::returnPayment(*m_market);
        for (const sCut& cut : m_cuts) openCut(cut);
        m_cuts.clear();
        if (m_pausedUntil >= 0) m_map->setDialogOpen(false);
        m_pausedUntil = -1;
        ++m_counts.leaves;
    }
    // The market task dropped: called once the level that its goals lived in is cleared.
    void dropMarketTask() { m_market.reset(); }

    // ---- counting -----------------------------------------------------------------------------------

    // After the frame: each goal a man (friend or enemy) holds now and did not hold before is
    // counted by its type, each work or enemy task a man started by its kind.
    void afterFrame() {
        std::map<LongLong, std::pair<const cGoal*, const cTaskDealer::cTask*>> now;
        for (cTacticMap::MEN_LIST* list : {&m_map->getMen(), &m_map->getEnemies()})
            for (const Engine::cViewHandle<cMan>& handle : *list) {
                cMan* man = handle.get();
                if (!man || Engine::cScavenger::isDiscarded(man)) continue;
                cGoal* goal = man->getGlobalGoal();
                cTaskDealer::cTask* task = man->getTask();
                const auto before = m_goals.find(man->getSerial());
                const Bool known = before != m_goals.end();
                if (goal && (!known || before->second.first != goal)) {
                    const Int type = goal->getType();
                    if (type >= 0 && type < kGoalTypes) ++m_counts.goals[static_cast<std::size_t>(type)];
                }
                if (task && (!known || before->second.second != task))
                    if (const std::string kind = workTaskName(task); !kind.empty()) ++m_counts.tasks[kind];
                now[man->getSerial()] = {goal, task};
            }
        m_goals = std::move(now);
    }
    const sSoakCounts& counts() const { return m_counts; }

private:
    struct sCut {
        Int a = -1, b = -1, type = ARC_OPEN_LAND;
        Int until = 0;
    };
    using ACTION = void (cSoakPlayer::*)(Int);
    struct sAction {
        const char* name;
        Int weight;
        ACTION run;
    };

    Int draw(Int _lowest, Int _highest) { return std::uniform_int_distribution<Int>(_lowest, _highest)(m_random); }
    template <class tItem>
    tItem* pick(const std::vector<tItem*>& _items) {
        if (_items.empty()) return nullptr;
        return _items[std::uniform_int_distribution<std::size_t>(0, _items.size() - 1)(m_random)];
    }

    // One operation, drawn by its weight.
    void act(Int _frame) {
        static const sAction ACTIONS[] = {{"click a building", 6, &cSoakPlayer::clickBuilding},
            {"commit a road", 2, &cSoakPlayer::commitRoad}, {"mine or unload", 4, &cSoakPlayer::mineOrUnload},
            {"market order", 2, &cSoakPlayer::marketOrder}, {"right click", 1, &cSoakPlayer::rightClick},
            {"buy a man", 2, &cSoakPlayer::buyMan}, {"cut a route", 2, &cSoakPlayer::cutRoute},
            {"delete a road", 1, &cSoakPlayer::deleteRoad}, {"destroy a building", 1, &cSoakPlayer::destroyBuilding},
            {"pause", 1, &cSoakPlayer::pause}, {"place an idol", 1, &cSoakPlayer::placeIdol}};
        Int total = 0;
        for (const sAction& action : ACTIONS) total += action.weight;
        Int at = draw(0, total - 1);
        for (const sAction& action : ACTIONS) {
            if (at < action.weight) {
                ++m_counts.actions[action.name];
                (this->*action.run)(_frame);
                return;
            }
            at -= action.weight;
        }
    }

    // ---- the actions --------------------------------------------------------------------------------

    std::vector<cBuilding*> buildings() const {
        std::vector<cBuilding*> out;
        for (const auto& [serial, building] : m_map->getBuildingSet())
            if (!Engine::cScavenger::isDiscarded(building)) out.push_back(building);
        return out;
    }
    // A building clicked as the player clicks it: an unbuilt one orders its step, a mill a run. The
    // player clicks the buildings his network reaches, as a rule; now and then any.
    void clickBuilding(Int) {
        std::vector<cBuilding*> clickable, joined;
        for (cBuilding* building : buildings())
            if (dynamic_cast<cUpgradableBuilding*>(building)) {
                clickable.push_back(building);
                if (building->isPlayerConnected()) joined.push_back(building);
            }
        if (cBuilding* building = pick(joined.empty() || draw(0, 3) == 0 ? clickable : joined)) press(*building);
    }
    // The mouse over the object, its press and its release over it (the click callback, which runs
    // its bound handler), the mouse gone again: a plan the hover proposed and the click did not
    // commit is withdrawn, as the player's mouse withdraws it.
    template <class tObject>
    static void press(tObject& _object) {
        const Engine::cViewHandle<Engine::cView> alive(&_object);
        _object.hovered();
        _object.clicked();
        if (alive.get() && _object.getOnClick()) _object.getOnClick()(&_object);
        if (alive.get()) _object.unhovered();
    }
    // A way point not yet joined to the player's network gets the plan from the network proposed by
    // the hover, and the click commits it. The player joins a building now and then (the click on
    // it commits the plan to its point), and else extends his network by a point or two, as a rule:
    // a point beside a joined one; now and then any.
    void commitRoad(Int) {
        std::vector<cBuilding*> buildingsLoose;
        for (cBuilding* building : buildings())
            if (dynamic_cast<cUpgradableBuilding*>(building) && !building->isPlayerConnected())
                buildingsLoose.push_back(building);
        if (!buildingsLoose.empty() && draw(0, 2) == 0) {
            press(*pick(buildingsLoose));
            return;
        }
        std::vector<cWayPoint*> loose, beside;
        std::vector<sPointInfo>& points = m_map->getPoints();
        for (sPointInfo& point : points) {
            if (!point.wayPoint || point.wayPoint->isPlayerConnected()) continue;
            loose.push_back(point.wayPoint);
            for (const auto& [neighbour, arc] : point.getArcs()) {
                cWayPoint* other = points[static_cast<std::size_t>(neighbour)].wayPoint;
                if (arc.type == ARC_OPEN_LAND && other && other->isPlayerConnected()) {
                    beside.push_back(point.wayPoint);
                    break;
                }
            }
        }
        if (cWayPoint* target = pick(beside.empty() || draw(0, 3) == 0 ? loose : beside)) press(*target);
    }
    // A built mill orders a mining run, or unloads what it has stored.
    void mineOrUnload(Int) {
        std::vector<cMill*> mills;
        for (cBuilding* building : buildings())
            if (auto* mill = dynamic_cast<cMill*>(building); mill && mill->getUpgradeLevel() > 0) mills.push_back(mill);
        cMill* mill = pick(mills);
        if (!mill) return;
        if (mill->getProductAmount() > 0 && draw(0, 1) == 0)
            mill->createUnloadGoals();
        else
            press(*mill);
    }
    // A market order through the job poster: money paid for goods of one type, or goods of one
    // type sold for money.
    void marketOrder(Int) {
        cMarketTask* task = m_market.get();
        if (!task || !task->getMarket()) return;
        sResourceCargo price, received;
        const Int goods = draw(sResourceCargo::FOOD, sResourceCargo::IRON);
        if (draw(0, 1) == 0) {
            price[sResourceCargo::MONEY] = draw(5, 20);
            received[goods] = draw(1, 3);
        } else {
            price[goods] = draw(1, 3);
            received[sResourceCargo::MONEY] = draw(10, 40);
        }
        TestSupport::cJobPoster::placeOrder(*task, price, received);
    }
    void rightClick(Int) { m_map->clearTasks(); }
    void buyMan(Int) { m_map->buyMan(); }
    // An arc of open land or road made an enemy fence for a few seconds.
    void cutRoute(Int _frame) {
        std::vector<std::pair<Int, Int>> arcs;
        for (const sPointInfo& point : m_map->getPoints())
            for (const auto& [neighbour, arc] : point.getArcs())
                if (point.index < neighbour && (arc.type == ARC_OPEN_LAND || arc.type == ARC_PLAYER_ROAD) &&
                    !cut(point.index, neighbour))
                    arcs.emplace_back(point.index, neighbour);
        if (arcs.empty()) return;
        const auto [a, b] = arcs[std::uniform_int_distribution<std::size_t>(0, arcs.size() - 1)(m_random)];
        const sCut made{a, b, m_map->getPoints()[static_cast<std::size_t>(a)].getArcType(b),
            _frame + draw(kShortestCut, kLongestCut)};
        setArc(a, b, ARC_ENEMY_FENCE);
        m_cuts.push_back(made);
    }
    Bool cut(Int _a, Int _b) const {
        for (const sCut& c : m_cuts)
            if ((c.a == _a && c.b == _b) || (c.a == _b && c.b == _a)) return true;
        return false;
    }
    void openCut(const sCut& _cut) {
        if (_cut.a < 0 || static_cast<std::size_t>(std::max(_cut.a, _cut.b)) >= m_map->getPoints().size()) return;
        if (m_map->getPoints()[static_cast<std::size_t>(_cut.a)].getArcType(_cut.b) == ARC_ENEMY_FENCE)
            setArc(_cut.a, _cut.b, _cut.type);
    }
    // The arc takes the type at both ends, the connection maps are made again and the level is
    // told, as a fence's end tells it.
    void setArc(Int _a, Int _b, Int _type) {
        m_map->getPoints()[static_cast<std::size_t>(_a)].setArcType(_b, _type);
        m_map->getPoints()[static_cast<std::size_t>(_b)].setArcType(_a, _type);
        m_map->generateConnectionMap();
        m_map->onFenceBuilt();
    }
    // A built road of the player's lost.
    void deleteRoad(Int) {
        std::vector<std::pair<Int, Int>> roads;
        for (const sPointInfo& point : m_map->getPoints())
            for (const auto& [neighbour, arc] : point.getArcs())
                if (point.index < neighbour && arc.type == ARC_PLAYER_ROAD && !cut(point.index, neighbour) &&
                    m_map->findRoadByPoints(point.index, neighbour, false))
                    roads.emplace_back(point.index, neighbour);
        if (roads.empty()) return;
        const auto [a, b] = roads[std::uniform_int_distribution<std::size_t>(0, roads.size() - 1)(m_random)];
        m_map->deleteRoad(a, b, false, true);
    }
    // A building of the player's destroyed: never the start point, the bridge, the bunker or the
    // shop, and a warehouse only while another stands.
    void destroyBuilding(Int) {
        std::vector<cBuilding*> targets;
        Int warehouses = 0;
        for (cBuilding* building : buildings()) warehouses += building->getType() == OT_WAREHOUSE ? 1 : 0;
        for (cBuilding* building : buildings()) {
            const Int type = building->getType();
            // Nothing in a level destroys a mill (a bomb or a bullet only takes its levels): its crew's
            // goals take a mill gone for a fault.
            if (type == OT_START_POINT || type == OT_BRIDGE || type == OT_BUNKER || type == OT_SHOP ||
                type == OT_PORT || (type == OT_WAREHOUSE && warehouses < 2) || dynamic_cast<cMill*>(building))
                continue;
            targets.push_back(building);
        }
        if (cBuilding* building = pick(targets)) building->destroyMe();
    }
    // The idol's button, then the map's left press and release on one of the idols it proposed:
    // the press orders the idol's first step when the level's stock covers it, and withdraws the
    // proposals.
    void placeIdol(Int) {
        m_map->showIdols(true);
        std::vector<Engine::cControl*> proposed;
        for (sPointInfo& point : m_map->getPoints())
            if (point.wayPoint && point.wayPoint->hasProposedIdol())
                if (auto* idol = dynamic_cast<Engine::cControl*>(point.wayPoint->getIdol())) proposed.push_back(idol);
        if (Engine::cControl* idol = pick(proposed)) {
            Engine::Vector2& cursor = Engine::UI::getCursorPosition();
            const Engine::Vector2 kept = cursor;
            cursor = idol->getPosition();
            cTacticMap::mouseDown(m_map);
            cTacticMap::mouseUp(m_map);
            cursor = kept;
        }
        m_map->showIdols(false);
    }
    void pause(Int _frame) {
        if (m_pausedUntil >= 0) return;
        m_map->setDialogOpen(true);
        m_pausedUntil = _frame + draw(1, kLongestPause);
    }
    // Each bunker still standing sends its next task man, in turn.
    void sendEnemies() {
        for (cBuilding* building : buildings()) {
            auto* bunker = dynamic_cast<cBunker*>(building);
            if (!bunker || bunker->isDestroyed() || bunker->getTasks().empty()) continue;
            auto it = bunker->getTasks().begin();
            std::advance(it, static_cast<std::ptrdiff_t>(m_enemiesSent % bunker->getTasks().size()));
            if (cEnemyMan* task = it->second.get()) bunker->activateTask(task);
            ++m_enemiesSent;
            ++m_counts.actions["send an enemy"];
        }
    }

    std::mt19937 m_random;
    cTacticMap* m_map = nullptr;
    std::unique_ptr<cMarketTask> m_market;
    std::vector<sCut> m_cuts;
    Int m_pausedUntil = -1;
    Int m_nextAction = 0;
    Int m_nextLeave = 0;
    Int m_enemiesSent = 0;
    // What each man held after the last frame, by his serial: compared, never followed.
    std::map<LongLong, std::pair<const cGoal*, const cTaskDealer::cTask*>> m_goals;
    sSoakCounts m_counts;
};

} // namespace Soak
