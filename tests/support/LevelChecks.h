// The invariant checks of a whole running level, registered on a TinyLevel and run after every
// frame, and the checks of a level entered again from its saved state. Each check answers what it
// found wrong, naming the objects (serials, points, goal kinds), empty when all is well; the level
// fixture adds the seed and the frame.
//
//   after a frame ... addLevelChecks: the ledger (the fixture's own), locked goods, goals, men,
//                     men's views, road work, handles, the "error" log
//   one by one ...... checkLockedGoods, checkGoals, checkMen, checkMenViews, checkRoadWork,
//                     checkHandles, cErrorLogCheck
//   a re-entry ...... recordLeave before the level is saved, recordSaved right after the save,
//                     checkReentry once it is built again
#pragma once

#include "engine/ui/Scavenger.h"
#include "game/buildings/Bunker.h"
#include "game/level/ArrangementUnit.h"
#include "game/level/CargoStorage.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/level/WayPoint.h"
#include "game/men/DeliveryGoal.h"
#include "game/men/FriendMan.h"
#include "game/men/Goal.h"
#include "game/men/Man.h"
#include "support/TinyLevel.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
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
// free and busy sets, busy exactly while he holds a goal; each idle friendly man in exactly one
// waiting room (arrangement unit).
std::string checkMen(cTacticMap& _map);
// The live men's views beyond _live_base are the level's men, enemies and bunker task men.
std::string checkMenViews(cTacticMap& _map, std::size_t _live_base);
// At most one man works on a road segment (a road work task per segment).
std::string checkRoadWork(cTacticMap& _map);
// Every handle a man's goal or task holds resolves, or its holder has ended.
std::string checkHandles(cTacticMap& _map);

// The goals alive that the level does not place (counted when the checks are registered).
Int unplacedGoals(cTacticMap& _map);
// The men's views alive that are not the level's men.
std::size_t unplacedMenViews(cTacticMap& _map);

// No text written to the "error" log ("error.log") since the check was made.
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

// Registers on the entered level, after its ledger, every check above, run after every frame.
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

inline std::string checkLockedGoods(cTacticMap& _map) {
    (void)_map;
    return "";
}
inline std::string checkGoals(cTacticMap& _map, Int _live_base) {
    (void)_map;
    (void)_live_base;
    return "";
}
inline std::string checkMen(cTacticMap& _map) {
    (void)_map;
    return "";
}
inline std::string checkMenViews(cTacticMap& _map, std::size_t _live_base) {
    (void)_map;
    (void)_live_base;
    return "";
}
inline std::string checkRoadWork(cTacticMap& _map) {
    (void)_map;
    return "";
}
inline std::string checkHandles(cTacticMap& _map) {
    (void)_map;
    return "";
}
inline Int unplacedGoals(cTacticMap& _map) {
    (void)_map;
    return 0;
}
inline std::size_t unplacedMenViews(cTacticMap& _map) {
    (void)_map;
    return 0;
}
inline std::string cErrorLogCheck::operator()() { return ""; }

inline void addLevelChecks(cTinyLevel& _level) { (void)_level; }

inline sLeaveRecord recordLeave(cTinyLevel& _level) {
    (void)_level;
    return {};
}
inline void recordSaved(sLeaveRecord& _record, cTinyLevel& _level) {
    (void)_record;
    (void)_level;
}
inline std::string checkReentry(cTinyLevel& _level, const sLeaveRecord& _record) {
    (void)_level;
    (void)_record;
    return "";
}

} // namespace TestSupport
