// The state hash of a running level: one number over what a run must repeat exactly (the points and
// their arcs' types, every store and unit, every man's point, position, cargo, task type and goal,
// the listed goals in order, the enemies). Two runs of one seed agree on it frame by frame; a run
// whose searches take other paths does not. Later parts of the level add their fields to its
// sections (hashPoints, hashBuildings, hashMen, hashGoalList).
#pragma once

#include "engine/ui/Scavenger.h"
#include "game/buildings/Building.h"
#include "game/level/CargoStorage.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/level/UpgradableUnit.h"
#include "game/level/graph/PointInfo.h"
#include "game/level/graph/ResourceCargo.h"
#include "game/men/Goal.h"
#include "game/men/Man.h"
#include "game/men/tasks/ManWalkTask.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <typeinfo>

namespace TestSupport {

// FNV-1a over the fields, each added as its bytes; floats by their bits.
class cStateHash {
public:
    void add(std::uint64_t _value);
    void add(Int _value) { add(static_cast<std::uint64_t>(static_cast<std::int64_t>(_value))); }
    void add(Float _value);
    void add(const std::string& _text);
    std::uint64_t value() const { return m_value; }

private:
    std::uint64_t m_value = 1469598103934665603ull;
};

// The hash of the level as it stands.
std::uint64_t stateHash(cTacticMap& _map);

// ---- bodies -----------------------------------------------------------------------------------------

inline void cStateHash::add(std::uint64_t _value) {
    for (int i = 0; i < 8; ++i) {
        m_value ^= (_value >> (8 * i)) & 0xFF;
        m_value *= 1099511628211ull;
    }
}

inline void cStateHash::add(Float _value) {
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof _value);
    std::memcpy(&bits, &_value, sizeof bits);
    add(static_cast<std::uint64_t>(bits));
}

inline void cStateHash::add(const std::string& _text) {
    add(static_cast<std::uint64_t>(_text.size()));
    for (const char c : _text) add(static_cast<std::uint64_t>(static_cast<unsigned char>(c)));
}

// The sections of the hash, each a function that later parts grow: serials and transactions are
// left out, as they count on over the whole process and differ between two runs of one seed.
inline void hashCargo(cStateHash& _hash, const sResourceCargo& _cargo) {
    for (Int type = 0; type < sResourceCargo::COUNT; ++type) _hash.add(_cargo[type]);
}
inline void hashGoal(cStateHash& _hash, cGoal* _goal) {
    if (!_goal) {
        _hash.add(Int(-1));
        return;
    }
    _hash.add(_goal->getType());
    _hash.add(_goal->getSrcPoint());
    _hash.add(_goal->getDstPoint());
    _hash.add(_goal->getCargoType());
    _hash.add(_goal->getIndex());
    _hash.add(Int(_goal->isHeadingForSource() ? 1 : 0));
    _hash.add(Int(_goal->isEnded() ? 1 : 0));
}
inline void hashPoints(cStateHash& _hash, cTacticMap& _map) {
    _hash.add(static_cast<Int>(_map.getPoints().size()));
    for (sPointInfo& point : _map.getPoints()) {
        _hash.add(static_cast<Int>(point.getArcs().size()));
        for (const auto& [neighbour, arc] : point.getArcs()) {
            _hash.add(neighbour);
            _hash.add(arc.type);
        }
    }
}
inline void hashBuildings(cStateHash& _hash, cTacticMap& _map) {
    for (const auto& [serial, building] : _map.getBuildingSet()) {
        if (Engine::cScavenger::isDiscarded(building)) continue;
        _hash.add(building->getType());
        _hash.add(building->getUnderPointIndex());
        if (auto* store = dynamic_cast<cCargoStorage*>(building)) {
            hashCargo(_hash, store->getCargo());
            hashCargo(_hash, store->getLockedCargo());
        }
        if (auto* unit = dynamic_cast<cUpgradableUnit*>(building)) {
            _hash.add(unit->getUnitState());
            _hash.add(unit->getUpgradeLevel());
            hashCargo(_hash, unit->getDelivered().getCargo());
            hashCargo(_hash, unit->getDelivered().getLockedCargo());
        }
    }
}
inline void hashMan(cStateHash& _hash, cMan& _man) {
    _hash.add(_man.getCurrentPoint());
    _hash.add(_man.getPosition().x);
    _hash.add(_man.getPosition().y);
    hashCargo(_hash, _man.getCargo());
    const cTaskDealer::cTask* task = _man.getTask();
    _hash.add(task ? task->getType() : Int(-1));
    _hash.add(std::string(task ? typeid(*task).name() : ""));
    if (cManWalkTask* walk = _man.getWalkTask()) {
        _hash.add(walk->getSrcPoint());
        _hash.add(walk->getDstPoint());
        _hash.add(walk->getIndex());
        _hash.add(static_cast<Int>(walk->getPath().size()));
        for (const Int point : walk->getPath()) _hash.add(point);
        _hash.add(walk->getTimeLeft());
    }
    hashGoal(_hash, _man.getGlobalGoal());
}
inline void hashMen(cStateHash& _hash, cTacticMap::MEN_LIST& _men) {
    Int count = 0;
    for (const Engine::cViewHandle<cMan>& handle : _men)
        if (cMan* man = handle.get(); man && !Engine::cScavenger::isDiscarded(man)) {
            hashMan(_hash, *man);
            ++count;
        }
    _hash.add(count);
}
inline void hashGoalList(cStateHash& _hash, cTacticMap& _map) {
    cGoalsList* list = _map.getGoalsList();
    if (!list) return;
    _hash.add(static_cast<Int>(list->getGoals().size()));
    for (cGoal* goal : list->getGoals()) hashGoal(_hash, goal);
}

inline std::uint64_t stateHash(cTacticMap& _map) {
    cStateHash hash;
    hashPoints(hash, _map);
    hashBuildings(hash, _map);
    hashMen(hash, _map.getMen());
    hashGoalList(hash, _map);
    hashMen(hash, _map.getEnemies());
    return hash.value();
}

} // namespace TestSupport
