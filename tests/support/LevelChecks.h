// The invariant checks of a whole running level, registered on a TinyLevel and run after every
// frame, and the checks of a level entered again from its saved state. Each check answers what it
// found wrong, naming the objects (serials, points, goal kinds), empty when all is well; the level
// fixture adds the seed and the frame.
//
//   after a frame ... addLevelChecks: the ledger (the fixture's own), locked goods, goals, men,
//                     men's views, road work, handles, the "error" log
//   one by one ...... checkLockedGoods, checkGoals, checkMen, checkBusyMen, checkMenViews (and
//                     cMenViewsCheck), checkRoadWork, cHandleCheck, cErrorLogCheck
//   a re-entry ...... recordLeave before the level is saved, recordSaved right after the save,
//                     checkReentry once it is built again
#pragma once

#include "engine/core/LiveViews.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/Bunker.h"
#include "game/level/ArrangementUnit.h"
#include "game/level/CargoStorage.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/level/WayPoint.h"
#include "game/men/DeliveryGoal.h"
#include "game/men/EnemyGoal.h"
#include "game/men/EnemyMan.h"
#include "game/men/FriendMan.h"
#include "game/men/Goal.h"
#include "game/men/Man.h"
#include "game/men/tasks/EnemyBuildFence.h"
#include "game/men/tasks/EnemyPrayTask.h"
#include "game/men/tasks/ManBuildRoadTask.h"
#include "game/men/tasks/ManUpgradeTask.h"
#include "game/men/tasks/MoveInsideMill.h"
#include "support/TinyLevel.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

namespace TestSupport {

// ---- naming -----------------------------------------------------------------------------------------

inline std::string nameOfMan(const cMan& _man) {
    return std::string(const_cast<cMan&>(_man).isFriend() ? "friendly" : "enemy") + " man #" +
        std::to_string(_man.getSerial()) + " at point " + std::to_string(const_cast<cMan&>(_man).getCurrentPoint());
}
inline std::string nameOfGoal(cGoal& _goal) {
    return "goal of type " + std::to_string(_goal.getType()) + " (" + std::to_string(_goal.getSrcPoint()) + " -> " +
        std::to_string(_goal.getDstPoint()) + ")";
}

// The level's men, friend and enemy, that are alive and not discarded.
inline std::vector<cMan*> liveMen(cTacticMap& _map) {
    std::vector<cMan*> out;
    for (cTacticMap::MEN_LIST* list : {&_map.getMen(), &_map.getEnemies()})
        for (const Engine::cViewHandle<cMan>& handle : *list)
            if (cMan* man = handle.get(); man && !Engine::cScavenger::isDiscarded(man)) out.push_back(man);
    return out;
}

// ---- the checks -------------------------------------------------------------------------------------

// Each store's locked goods of each type equal the amounts of the live deliveries heading for it.
std::string checkLockedGoods(cTacticMap& _map);
// Each live goal is in exactly one of the goal list, a man's hands and the graveyard; a held goal's
// man is its holder, a listed goal has none; the goals alive beyond _live_base are those placed.
std::string checkGoals(cTacticMap& _map, Int _live_base);
// Every man on a point of the table at a finite position; each friendly man in exactly one of the
// free and busy sets; each idle friendly man in exactly one waiting room (arrangement unit).
std::string checkMen(cTacticMap& _map);
// The live men's views beyond _live_base are the level's men, enemies and bunker task men.
std::string checkMenViews(cTacticMap& _map, std::size_t _live_base);
// checkMenViews for every frame: the men's views are counted again only when the number of live
// views changed, every 30 checks, or before a difference is told.
class cMenViewsCheck {
public:
    explicit cMenViewsCheck(std::size_t _live_base) : m_base(_live_base) {}
    std::string operator()(cTacticMap& _map);

private:
    std::size_t m_base;
    std::vector<Engine::cViewHandle<Engine::cView>> m_men;
    std::size_t m_views = static_cast<std::size_t>(-1);
    Int m_checks = 0;
};
// At most one man builds a road segment (a road work task per segment). Enemies cutting a road
// may be several on one.
std::string checkRoadWork(cTacticMap& _map);
// Friendly men are busy exactly while they hold a goal.
std::string checkBusyMen(cTacticMap& _map);
// Every handle a man's goal or task holds resolves, or its holder has ended: a goal's at once, a
// task's by the end of the frame after the one it went in (the task's next step ends it).
class cHandleCheck {
public:
    std::string operator()(cTacticMap& _map);

private:
    // The man, his task and the handle's name.
    using sKey = std::tuple<LongLong, const void*, std::string>;
    std::map<sKey, Int> m_seen;
};

// The goals alive that the level does not place (counted when the checks are registered).
Int unplacedGoals(cTacticMap& _map);
// The men's views alive that are not the level's men.
std::size_t unplacedMenViews(cTacticMap& _map);

// No line written to the "error" log since the check was made: "error.log" of the current
// directory, so a program that runs the checks beside other tests runs in a directory of its own.
class cErrorLogCheck {
public:
    cErrorLogCheck() : m_size(size()) {}
    std::string operator()();

private:
    static std::uintmax_t size() {
        std::error_code error;
        const std::uintmax_t bytes = std::filesystem::file_size("error.log", error);
        return error ? 0 : bytes;
    }
    std::uintmax_t m_size;
};

// Registers on the entered level, after its ledger, every check above, run after every frame. Called
// once: each check finds the level through the fixture when it runs, and the bases it counts here
// (what lives that the level does not place) hold across a leave and a re-entry.
void addLevelChecks(cTinyLevel& _level);

// ---- a re-entry -------------------------------------------------------------------------------------

struct sLeaveRecord {
    // The point each friendly man stood at, in the level's order of its men.
    std::vector<Int> menPoints;
    // What the level held (stores, units, men) and its book, before the save.
    cTinyLevel::GOODS held{};
    cTinyLevel::GOODS booked{};
    // What the save booked (dropped by design, taken by enemies).
    cTinyLevel::GOODS bookedBySave{};
};

// Just before the level is saved.
sLeaveRecord recordLeave(cTinyLevel& _level);
// Right after the save, before the level is cleared.
void recordSaved(sLeaveRecord& _record, cTinyLevel& _level);
// Once the level is built again: every friendly man empty-handed, without a goal and free at the
// point he was saved at; no goal listed or held; no locked goods; what the level holds is what it
// held before, less what the save booked.
std::string checkReentry(cTinyLevel& _level, const sLeaveRecord& _record);

// ---- bodies -----------------------------------------------------------------------------------------

// Every live goal and the places it is in: the goal list, a man's hands (with the man), the graveyard.
struct sGoalPlaces {
    Int listed = 0;
    std::vector<cMan*> holders;
    Int buried = 0;
    Int count() const { return listed + static_cast<Int>(holders.size()) + buried; }
};
inline std::map<cGoal*, sGoalPlaces> goalPlaces(cTacticMap& _map) {
    std::map<cGoal*, sGoalPlaces> places;
    if (cGoalsList* list = _map.getGoalsList())
        for (cGoal* goal : list->getGoals()) ++places[goal].listed;
    for (cMan* man : liveMen(_map))
        if (cGoal* goal = man->getGlobalGoal()) places[goal].holders.push_back(man);
    for (cGoal* goal : _map.getGoalGraveyard()) ++places[goal].buried;
    return places;
}

inline std::string checkLockedGoods(cTacticMap& _map) {
    std::map<Int, sResourceCargo> heading;
    for (const auto& [goal, where] : goalPlaces(_map)) {
        auto* delivery = dynamic_cast<cDeliveryGoal*>(goal);
        if (!delivery || delivery->isEnded() || !delivery->isHeadingForSource() || where.buried) continue;
        const Int type = delivery->getCargoType();
        if (type >= 0 && type < sResourceCargo::COUNT) heading[delivery->getSrcPoint()][type] += delivery->getAmount();
    }
    std::ostringstream out;
    for (const auto& [serial, building] : _map.getBuildingSet()) {
        auto* store = dynamic_cast<cCargoStorage*>(building);
        if (!store || Engine::cScavenger::isDiscarded(building)) continue;
        const Int point = building->getUnderPointIndex();
        const auto it = heading.find(point);
        const sResourceCargo expected = it == heading.end() ? sResourceCargo() : it->second;
        if (store->getLockedCargo() == expected) continue;
        out << "the store #" << serial << " (type " << building->getType() << ") at point " << point << " locks";
        for (Int type = 0; type < sResourceCargo::COUNT; ++type) out << " " << store->getLockedCargo()[type];
        out << ", its deliveries carry";
        for (Int type = 0; type < sResourceCargo::COUNT; ++type) out << " " << expected[type];
        out << "; ";
    }
    return out.str();
}

inline Int unplacedGoals(cTacticMap& _map) { return cGoal::getLiveCount() - static_cast<Int>(goalPlaces(_map).size()); }

inline std::string checkGoals(cTacticMap& _map, Int _live_base) {
    std::ostringstream out;
    const std::map<cGoal*, sGoalPlaces> places = goalPlaces(_map);
    for (const auto& [goal, where] : places) {
        if (where.count() != 1) {
            out << "the " << nameOfGoal(*goal) << " is listed " << where.listed << " times, held by "
                << where.holders.size() << " men";
            for (cMan* man : where.holders) out << " (" << nameOfMan(*man) << ")";
            out << ", buried " << where.buried << " times; ";
            continue;
        }
        if (where.holders.size() == 1 && goal->getMan() != where.holders.front())
            out << "the " << nameOfGoal(*goal) << " held by " << nameOfMan(*where.holders.front())
                << " names another holder; ";
        if (where.listed && goal->getMan())
            out << "the listed " << nameOfGoal(*goal) << " names " << nameOfMan(*goal->getMan()) << " as its holder; ";
    }
    const Int live = cGoal::getLiveCount() - _live_base;
    if (live != static_cast<Int>(places.size()))
        out << live << " goals live, " << places.size() << " listed, held or buried; ";
    return out.str();
}

// Every waiting room of the level: the buildings', then the way points'.
inline std::vector<cArrangementUnit*> waitingRooms(cTacticMap& _map) {
    std::vector<cArrangementUnit*> out;
    for (const auto& [serial, building] : _map.getBuildingSet())
        if (auto* unit = dynamic_cast<cArrangementUnit*>(building)) out.push_back(unit);
    for (sPointInfo& point : _map.getPoints())
        if (point.wayPoint) out.push_back(point.wayPoint);
    return out;
}

inline std::string checkMen(cTacticMap& _map) {
    std::ostringstream out;
    const std::size_t points = _map.getPoints().size();
    std::map<const cMan*, Int> rooms;
    for (cArrangementUnit* unit : waitingRooms(_map))
        for (cMan* waiting : unit->getMen()) ++rooms[waiting];
    for (cMan* man : liveMen(_map)) {
        const Int point = man->getCurrentPoint();
        if (point < 0 || static_cast<std::size_t>(point) >= points)
            out << nameOfMan(*man) << " stands outside the table; ";
        const Engine::Vector2& at = man->getPosition();
        if (!std::isfinite(at.x) || !std::isfinite(at.y)) out << nameOfMan(*man) << " stands nowhere finite; ";
        if (!man->isFriend()) continue;
        const std::size_t sets = _map.getFreeMen().count(man->getSerial()) + _map.getBusyMen().count(man->getSerial());
        if (sets != 1) out << nameOfMan(*man) << " is in " << sets << " of the free and busy sets; ";
        if (man->isIdle()) {
            const auto held = rooms.find(man);
            const Int count = held == rooms.end() ? 0 : held->second;
            if (count != 1) out << nameOfMan(*man) << " is idle in " << count << " waiting rooms; ";
        }
    }
    return out.str();
}

inline std::string checkBusyMen(cTacticMap& _map) {
    std::ostringstream out;
    for (cMan* man : liveMen(_map))
        if (man->isFriend() && (_map.getBusyMen().count(man->getSerial()) != 0) != (man->getGlobalGoal() != nullptr))
            out << nameOfMan(*man)
                << (man->getGlobalGoal() ? " holds a goal and is free; " : " is busy without a goal; ");
    return out.str();
}

inline std::size_t liveMenViews() {
    std::size_t count = 0;
    for (Engine::cView* view : Engine::cView::getLiveViews())
        if (dynamic_cast<cMan*>(view) && !Engine::cScavenger::isDiscarded(view)) ++count;
    return count;
}
// The men the level holds: its men and enemies, and its bunkers' task men.
inline std::size_t heldMenViews(cTacticMap& _map) {
    std::size_t count = liveMen(_map).size();
    for (const auto& [serial, building] : _map.getBuildingSet())
        if (auto* bunker = dynamic_cast<cBunker*>(building); bunker && !Engine::cScavenger::isDiscarded(bunker))
            for (const auto& [id, man] : bunker->getTasks())
                if (man.get() && !Engine::cScavenger::isDiscarded(man.get())) ++count;
    return count;
}
inline std::size_t unplacedMenViews(cTacticMap& _map) { return liveMenViews() - heldMenViews(_map); }

inline std::string checkMenViews(cTacticMap& _map, std::size_t _live_base) {
    const std::size_t live = liveMenViews(), held = heldMenViews(_map);
    if (live == held + _live_base) return "";
    return std::to_string(live - _live_base) + " men's views live, the level holds " + std::to_string(held) + "; ";
}

inline std::string cMenViewsCheck::operator()(cTacticMap& _map) {
    const std::size_t held = heldMenViews(_map);
    std::size_t live = 0;
    for (const Engine::cViewHandle<Engine::cView>& handle : m_men)
        if (Engine::cView* view = handle.get(); view && !Engine::cScavenger::isDiscarded(view)) ++live;
    // The live men are found again when the number of live views changed, at least every 30
    // checks, and before a difference is told.
    if (live != held + m_base || Engine::cLiveViews::count() != m_views || ++m_checks >= 30) {
        m_men.clear();
        for (Engine::cView* view : Engine::cView::getLiveViews())
            if (dynamic_cast<cMan*>(view) && !Engine::cScavenger::isDiscarded(view)) m_men.emplace_back(view);
        m_views = Engine::cLiveViews::count();
        m_checks = 0;
        live = m_men.size();
    }
    if (live == held + m_base) return "";
    return std::to_string(live - m_base) + " men's views live, the level holds " + std::to_string(held) + "; ";
}

inline std::string checkRoadWork(cTacticMap& _map) {
    std::map<std::pair<Int, Int>, std::vector<cMan*>> workers;
    for (cMan* man : liveMen(_map))
        if (auto* work = dynamic_cast<cManBuildRoadTask*>(man->getTask()); work && dynamic_cast<cFriendMan*>(man))
            workers[std::minmax(work->getP0(), work->getP1())].push_back(man);
    std::ostringstream out;
    for (const auto& [segment, men] : workers) {
        if (men.size() < 2) continue;
        out << men.size() << " men work on the segment " << segment.first << " - " << segment.second << ":";
        for (cMan* man : men) out << " " << nameOfMan(*man) << ";";
        out << " ";
    }
    return out.str();
}

// The handles of one man's goal and task that must resolve while they are held: the goal's holder
// (and an enemy goal's enemy), the unit a work task works on, the idol of a prayer, the mill a man
// moves inside.
inline std::vector<std::pair<const char*, Bool>> handlesOf(cMan& _man) {
    std::vector<std::pair<const char*, Bool>> out;
    if (cGoal* goal = _man.getGlobalGoal()) {
        out.emplace_back("the goal's holder", goal->getMan() == &_man);
        if (auto* enemy = dynamic_cast<cEnemyGoal*>(goal))
            out.emplace_back("the enemy goal's man", enemy->getEnemyMan() == &_man);
    }
    cTaskDealer::cTask* task = _man.getTask();
    if (auto* upgrade = dynamic_cast<cManUpgradeTask*>(task))
        out.emplace_back("the upgrade's unit", upgrade->getUnit());
    if (auto* fence = dynamic_cast<cEnemyBuildFence*>(task)) out.emplace_back("the fence's unit", fence->getUnit());
    if (auto* road = dynamic_cast<cManBuildRoadTask*>(task)) out.emplace_back("the segment", road->getRoad());
    if (auto* prayer = dynamic_cast<cEnemyPrayTask*>(task)) out.emplace_back("the idol", prayer->getIdol());
    if (auto* mill = dynamic_cast<cMoveInsideMill*>(task)) out.emplace_back("the mill", mill->getMill());
    return out;
}

inline std::string cHandleCheck::operator()(cTacticMap& _map) {
    std::ostringstream out;
    std::map<sKey, Int> now;
    for (cMan* man : liveMen(_map)) {
        for (const auto& [what, resolves] : handlesOf(*man)) {
            const std::string name = what;
            const sKey key{man->getSerial(), man->getTask(), name};
            // 1: it resolved; below 0: it has not since that check (counted down).
            const auto seen = m_seen.find(key);
            if (resolves) {
                now[key] = 1;
                continue;
            }
            // The goal's own handles resolve at once; a task's may go within a frame, before the
            // task's next step ends it.
            if (name.rfind("the goal", 0) == 0 || name.rfind("the enemy goal", 0) == 0) {
                out << nameOfMan(*man) << ": " << name << " does not resolve; ";
                continue;
            }
            if (seen == m_seen.end()) continue; // never resolved: a task made without one
            if (seen->second == 1) {
                now[key] = -1;
                continue;
            }
            out << nameOfMan(*man) << ": " << name << " of his task is gone and the task goes on; ";
            now[key] = seen->second;
        }
    }
    m_seen = std::move(now);
    return out.str();
}

inline std::string cErrorLogCheck::operator()() {
    const std::uintmax_t bytes = size();
    if (bytes == m_size) return "";
    std::string added;
    if (bytes > m_size) {
        std::ifstream in("error.log", std::ios::binary);
        in.seekg(static_cast<std::streamoff>(m_size));
        added.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    m_size = bytes;
    // The line a log writes when it is opened (its date and a rule) is none of the level's.
    std::string lines;
    std::istringstream text(added);
    for (std::string line; std::getline(text, line);)
        if (!line.empty() && line.front() == '[') lines += line + " / ";
    return lines.empty() ? "" : "the \"error\" log got: " + lines;
}

inline void addLevelChecks(cTinyLevel& _level) {
    cTacticMap* map = _level.tacticMap();
    if (!map) {
        ADD_FAILURE() << "the level checks need an entered level";
        return;
    }
    const Int goalBase = unplacedGoals(*map);
    const std::size_t viewBase = unplacedMenViews(*map);
    const auto on = [&_level](auto _check) {
        return [&_level, _check]() mutable -> std::string {
            cTacticMap* level = _level.tacticMap();
            return level ? _check(*level) : std::string("no level");
        };
    };
    _level.addCheck("locked goods", on([](cTacticMap& _map) { return checkLockedGoods(_map); }));
    _level.addCheck("goals", on([goalBase](cTacticMap& _map) { return checkGoals(_map, goalBase); }));
    _level.addCheck("men", on([](cTacticMap& _map) { return checkMen(_map) + checkBusyMen(_map); }));
    _level.addCheck(
        "men's views", on([views = cMenViewsCheck(viewBase)](cTacticMap& _map) mutable { return views(_map); }));
    _level.addCheck("road work", on([](cTacticMap& _map) { return checkRoadWork(_map); }));
    _level.addCheck("handles", on([handles = cHandleCheck()](cTacticMap& _map) mutable { return handles(_map); }));
    _level.addCheck("error log", [errors = cErrorLogCheck()]() mutable { return errors(); });
}

inline sLeaveRecord recordLeave(cTinyLevel& _level) {
    sLeaveRecord record;
    if (cTacticMap* map = _level.tacticMap())
        for (cMan* man : liveMen(*map))
            if (man->isFriend()) record.menPoints.push_back(man->getCurrentPoint());
    record.held = _level.heldGoods();
    record.booked = _level.bookedGoods();
    return record;
}

inline void recordSaved(sLeaveRecord& _record, cTinyLevel& _level) {
    const cTinyLevel::GOODS booked = _level.bookedGoods();
    for (std::size_t t = 0; t < booked.size(); ++t) _record.bookedBySave[t] = booked[t] - _record.booked[t];
}

inline std::string checkReentry(cTinyLevel& _level, const sLeaveRecord& _record) {
    cTacticMap* map = _level.tacticMap();
    if (!map) return "no level";
    std::ostringstream out;
    std::vector<Int> points;
    for (cMan* man : liveMen(*map)) {
        if (!man->isFriend()) {
            out << nameOfMan(*man) << " is on the level; ";
            continue;
        }
        points.push_back(man->getCurrentPoint());
        if (man->getCargo().getSum(true) != 0) out << nameOfMan(*man) << " carries goods; ";
        if (man->getGlobalGoal()) out << nameOfMan(*man) << " holds a " << nameOfGoal(*man->getGlobalGoal()) << "; ";
        if (!map->getFreeMen().count(man->getSerial()) || map->getBusyMen().count(man->getSerial()))
            out << nameOfMan(*man) << " is not free; ";
    }
    if (points != _record.menPoints) {
        out << "the men stand at";
        for (const Int p : points) out << " " << p;
        out << ", they were saved at";
        for (const Int p : _record.menPoints) out << " " << p;
        out << "; ";
    }
    if (cGoalsList* list = map->getGoalsList(); list && !list->getGoals().empty())
        out << list->getGoals().size() << " goals are listed; ";
    for (const auto& [serial, building] : map->getBuildingSet())
        if (auto* store = dynamic_cast<cCargoStorage*>(building); store && store->getLockedCargo() != sResourceCargo())
            out << "the store #" << serial << " at point " << building->getUnderPointIndex() << " locks goods; ";
    static const char* const NAMES[] = {"money", "food", "wood", "stone", "iron"};
    const cTinyLevel::GOODS held = _level.heldGoods();
    for (std::size_t t = 0; t < held.size(); ++t) {
        const LongLong expected = _record.held[t] - _record.bookedBySave[t];
        if (held[t] != expected)
            out << NAMES[t] << ": the level holds " << held[t] << ", it held " << _record.held[t]
                << " and the leave booked " << _record.bookedBySave[t] << "; ";
    }
    return out.str();
}

} // namespace TestSupport
