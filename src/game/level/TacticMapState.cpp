// The level screen's saved state: the goods of the men and of the units it does not keep settled,
// the running level written to its binary record and read back, each count checked against the
// bytes left, with the fallback to the level file.
#include "game/level/TacticMap.h"

#include "engine/core/BufferReader.h"
#include "engine/core/BufferWriter.h"
#include "engine/core/Guard.h"
#include "engine/core/LogManager.h"
#include "engine/core/Profile.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/Bridge.h"
#include "game/buildings/Building.h"
#include "game/buildings/StartPoint.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/CargoStorage.h"
#include "game/level/LevelObject.h"
#include "game/level/LevelState.h"
#include "game/level/TacticMapInternal.h"
#include "game/level/UpgradableUnit.h"
#include "game/level/Utils.h"
#include "game/men/FriendMan.h"
#include "game/men/Goal.h"
#include "game/men/Man.h"
#include "game/roads/EnemyBridgeRoad.h"
#include "game/roads/EnemyFence.h"
#include "game/roads/PlayerBridgeRoad.h"
#include "game/roads/PlayerFence.h"
#include "game/roads/TransRoad.h"
#include "game/shell/Game.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Engine;
using namespace TacticMapInternal;

namespace {

// The smallest records of the state: a point (index, position, options, reserved word, arc count),
// a building (type id, under-point count, store, position), a man (his point); the statistics end it.
constexpr unsigned long long kPointBytes = 24;
constexpr unsigned long long kBuildingBytes = 60;
constexpr unsigned long long kManBytes = 4;
constexpr unsigned long long kStatisticsBytes = 36;
// The object type ids of buildings.
constexpr Int kFirstBuildingType = OT_IDOL;
constexpr Int kLastBuildingType = OT_SHOP;

[[noreturn]] void damaged(const String& _what) { throw String("Damaged level state: ") + _what; }

// Fails unless count records of at least that many bytes each, and then the rest of the state's
// smallest form, fit in the bytes the archive has left.
void checkStateCount(iArch& _arch, unsigned long long _count, unsigned long long _record_bytes,
                     unsigned long long _after, const char* _what) {
    if (_count * _record_bytes + _after > _arch.bytesLeft())
        damaged(std::to_string(_count) + " " + _what + " exceed the " + std::to_string(_arch.bytesLeft()) +
                " bytes left.");
}

Bool isFinite(const Vector2& _v) { return std::isfinite(_v.x) && std::isfinite(_v.y); }

// ---- the goods settled at the leave ----------------------------------------------------------------

// A man saves only his point: what he carries goes where his goal's cancel puts it (a delivery's
// goods back into their provider, a load back into its source, both without the capacity test),
// and he is freed. Goods that no goal of his answers for leave the level with him, booked as
// dropped. A man without goods keeps his goal: nothing of it is saved either way.
void settleMenGoods(cTacticMap& _map) {
    // A snapshot: a cancel frees and arranges men and may end the other goals of its job.
    const cTacticMap::MEN_LIST men = _map.getMen();
    for (const cViewHandle<cMan>& handle : men) {
        cMan* man = handle.get();
        if (!man || cScavenger::isDiscarded(man)) continue;
        sResourceCargo& cargo = man->getCargo();
        Bool carries = false;
        for (Int type = 0; type < sResourceCargo::COUNT; ++type) carries = carries || cargo[type] > 0;
        if (!carries) continue;
        if (cGoal* goal = man->getGlobalGoal(); goal && !goal->isEnded()) goal->cancel();
        for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
            if (cargo[type] > 0) _map.bookDroppedGoods(type, cargo[type]);
            cargo[type] = 0;
        }
    }
}

// The goods delivered to a unit that the level rebuilds from its arcs (a road segment under
// construction, a fence, a bridge road) are not kept: booked as dropped and taken out of the unit.
void dropDelivered(cTacticMap& _map, cUpgradableUnit& _unit) {
    cCargoStorage& delivered = _unit.getDelivered();
    for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
        const Int held = delivered.getCargo()[type] + delivered.getLockedCargo()[type];
        if (held > 0) _map.bookDroppedGoods(type, held);
        delivered.getCargo()[type] = 0;
        delivered.getLockedCargo()[type] = 0;
    }
}

template <class T>
void dropDeliveredOf(cTacticMap& _map) {
    forEachOf<T>([&](T& _unit) {
        if (!cScavenger::isDiscarded(&_unit)) dropDelivered(_map, _unit);
    });
}

void settleUnsavedUnits(cTacticMap& _map) {
    for (cTransRoad* road : cTransRoad::snapshot())
        if (!cScavenger::isDiscarded(road)) dropDelivered(_map, *road);
    dropDeliveredOf<cPlayerFence>(_map);
    dropDeliveredOf<cEnemyFence>(_map);
    dropDeliveredOf<cPlayerBridgeRoad>(_map);
    dropDeliveredOf<cEnemyBridgeRoad>(_map);
}

} // namespace

// ---- the level's state -----------------------------------------------------------------------------

void cTacticMap::saveBinLevel() {
    guard("void cTacticMap::saveBinLevel()", [&] {
        if (m_graphOnly) return;
        // The goods first, while the road segments under construction still stand; then the
        // temporary objects go, the enemies among them, who book what they carry as taken.
        settleMenGoods(*this);
        settleUnsavedUnits(*this);
        deleteTemporaryObjects();
        cGame* game = cGame::instance();
        const Int level = profileValues["CurrentLevel"];
        if (!game || level < 0) return;
        // The state goes into a fresh buffer that replaces the record's bytes only once all of it
        // is written: a failure half-way keeps the old record whole, and the way out goes on.
        std::vector<unsigned char> bytes;
        try {
            writeBinLevel(bytes);
        } catch (...) {
            try {
                rethrowWithTrace("void cTacticMap::saveBinLevel()");
            } catch (...) {
            }
            const String trace = callStack();
            callStack().clear();
            try {
                if (cLogManager* logs = logManager())
                    logs->getLog("error", false)->printf("The state of level %d was not saved: %s", level,
                                                         trace.c_str());
            } catch (...) {
            }
            return;
        }
        cLevelState* state = game->getLevelState(level);
        if (!state) state = game->createSavedLevel(level);
        state->getBytes().swap(bytes);
    });
}

void cTacticMap::writeBinLevel(std::vector<unsigned char>& _bytes) {
    guard("void cTacticMap::writeBinLevel(std::vector<unsigned char>& _bytes)", [&] {
        _bytes.clear();
        cBufferWriter writer(&_bytes);
        short completed = m_levelCompleted ? 1 : 0;
        std::vector<cBridge*> bridges;
        cUtils::getLevelBridges(bridges);
        Int bridgeCount = static_cast<Int>(bridges.size());
        writer << completed << bridgeCount;
        for (cBridge* bridge : bridges) {
            Int mark = bridge->getMark(true);
            writer << mark;
        }
        Int previous = -1;
        if (const cStartPoint* start = getStartPoint()) previous = start->getPrevLevel();
        writer << previous << m_levelSize;
        m_graph.saveTable(writer);
        std::vector<cBuilding*> buildings;
        for (const auto& entry : m_buildings) buildings.push_back(entry.second);
        Int buildingCount = static_cast<Int>(buildings.size());
        writer << buildingCount;
        for (cBuilding* building : buildings) {
            Int type = building->getType();
            writer << type;
            building->saveBinState(writer);
        }
        std::vector<cMan*> men;
        for (const cViewHandle<cMan>& handle : m_men)
            if (cMan* man = handle.get()) men.push_back(man);
        UInt menCount = static_cast<UInt>(men.size());
        writer << menCount;
        for (cMan* man : men) man->saveBinState(writer);
        for (Int& counter : m_statistics) writer << counter;
    });
}

void cTacticMap::loadBinLevel() {
    guard("void cTacticMap::loadBinLevel()", [&] {
        m_level = profileValues["CurrentLevel"];
        cGame* game = cGame::instance();
        cLevelState* state = game ? game->getLevelState(m_level) : nullptr;
        if (!state) damaged("there is no saved state of level " + std::to_string(m_level) + ".");
        const std::vector<unsigned char> bytes = state->getBytes();
        cBufferReader reader(&bytes);
        readBinLevel(reader);
    });
}

void cTacticMap::readBinLevel(iArch& _reader) {
    guard("void cTacticMap::readBinLevel(iArch& _reader)", [&] {
        m_level = profileValues["CurrentLevel"];
        short completed = 0;
        _reader << completed;
        // The head is the world map's: its bridges' marks and the previous level are dropped here.
        Int bridgeCount = 0;
        _reader << bridgeCount;
        if (bridgeCount < 0) damaged("a negative bridge count " + std::to_string(bridgeCount) + ".");
        checkStateCount(_reader, static_cast<unsigned long long>(bridgeCount), 4, 0, "bridge marks");
        for (Int i = 0; i < bridgeCount; ++i) {
            Int mark = 0;
            _reader << mark;
        }
        Int previous = 0;
        _reader << previous;
        Vector2 size;
        _reader << size;
        if (!isFinite(size)) damaged("the level's size is not finite.");
        m_levelSize = size;

        // The points: their count is read again by the table's own reader.
        Int pointCount = 0;
        if (_reader.bytesLeft() >= 4) {
            const UInt at = _reader.getSize() - static_cast<UInt>(_reader.bytesLeft());
            _reader << pointCount;
            _reader.setPosition(at);
        }
        if (pointCount < 0) damaged("a negative point count " + std::to_string(pointCount) + ".");
        checkStateCount(_reader, static_cast<unsigned long long>(pointCount), kPointBytes, 4 + 4 + 4 + kStatisticsBytes,
                        "points");
        m_graph.loadTable(_reader);
        for (const sPointInfo& point : getPoints()) {
            if (point.reserved != 0)
                damaged("point " + std::to_string(point.index) + " has the reserved word " +
                        std::to_string(point.reserved) + ".");
            if (!isFinite(point.Pos))
                damaged("the position of point " + std::to_string(point.index) + " is not finite.");
        }
        createWaypoints();

        Int buildingCount = 0;
        _reader << buildingCount;
        if (buildingCount < 0) damaged("a negative building count " + std::to_string(buildingCount) + ".");
        checkStateCount(_reader, static_cast<unsigned long long>(buildingCount), kBuildingBytes, 4 + kStatisticsBytes,
                        "buildings");
        for (Int i = 0; i < buildingCount; ++i) {
            Int type = -1;
            _reader << type;
            if (type < kFirstBuildingType || type > kLastBuildingType)
                damaged("building " + std::to_string(i) + " has the type id " + std::to_string(type) +
                        ", which is no building.");
            cLevelObject* object = cLevelObject::create(type, this);
            object->loadBinState(_reader);
            object->setInitState();
        }
        createRoadAndFences();

        UInt menCount = 0;
        _reader << menCount;
        checkStateCount(_reader, menCount, kManBytes, kStatisticsBytes, "men");
        for (UInt i = 0; i < menCount; ++i) {
            auto* man = dynamic_cast<cFriendMan*>(cLevelObject::create(cFriendMan::TYPE, this));
            if (!man) damaged("the factory made no friendly man.");
            // In the list at once, so that clear finds him whatever happens next.
            m_men.emplace_back(man);
            man->loadBinState(_reader);
            if (!m_graph.isPoint(man->getCurrentPoint()))
                damaged("a man stands on point " + std::to_string(man->getCurrentPoint()) +
                        ", which is not in the point table.");
            man->setInitState();
        }
        for (Int& counter : m_statistics) _reader << counter;
        // Bytes after the statistics are never reached.
        if (const auto* buffer = dynamic_cast<const cBufferReader*>(&_reader); buffer && buffer->isShortRead())
            damaged("it is cut short.");
        if (!getStartPoint()) damaged("the level has no start point.");
        m_levelCompleted = completed != 0;

        // The level counts its stock over all its stores: no store holds less than nothing, and
        // the totals, locked goods and capacities included, fit the counters.
        std::array<LongLong, sResourceCargo::COUNT + 1> totals{};
        for (const auto& [serial, building] : m_buildings) {
            (void)serial;
            for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
                const Int stored = building->getCargo()[type];
                const Int locked = building->getLockedCargo()[type];
                if (stored < 0 || locked < 0) damaged("a store holds a negative amount of goods.");
                totals[static_cast<std::size_t>(type)] += static_cast<LongLong>(stored) + locked;
            }
            if (building->getCapacity() < 0) damaged("a store has a negative capacity.");
            totals[sResourceCargo::COUNT] += building->getCapacity();
        }
        for (LongLong total : totals)
            if (total > std::numeric_limits<Int>::max()) damaged("the level's stores hold more than it can count.");
        // The orders that locked goods for their deliveries are not saved: the goods go back into
        // their stores, where they were (no room is asked for).
        for (const auto& [serial, building] : m_buildings) {
            (void)serial;
            for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
                building->getCargo()[type] += building->getLockedCargo()[type];
                building->getLockedCargo()[type] = 0;
            }
            building->updateCargoProgress();
        }
        if (cControlPanel* panel = getControlPanel()) {
            panel->setMen(static_cast<Int>(m_men.size()));
            panel->updateView();
        }
    });
}

Bool cTacticMap::restoreBinLevel() {
    return guard("Bool cTacticMap::restoreBinLevel()", [&]() -> Bool {
        if (m_graphOnly) return false;
        const Int level = profileValues["CurrentLevel"];
        cGame* game = cGame::instance();
        cLevelState* state = game ? game->getLevelState(level) : nullptr;
        if (!state) return false;
        // A copy: the record stays as it is whatever happens here.
        const std::vector<unsigned char> bytes = state->getBytes();
        cBufferReader reader(&bytes);
        try {
            readBinLevel(reader);
            generateConnectionMap();
            return true;
        } catch (...) {
            try {
                rethrowWithTrace("Bool cTacticMap::restoreBinLevel()");
            } catch (...) {
            }
        }
        const String trace = callStack();
        callStack().clear();
        const String reason = trace.substr(0, trace.find('\n'));
        const unsigned long long offset = bytes.size() - std::min<unsigned long long>(reader.bytesLeft(), bytes.size());
        try {
            clear();
        } catch (...) {
            callStack().clear();
        }
        try {
            if (cLogManager* logs = logManager())
                logs->getLog("error", false)
                    ->printf("The saved state of level %d is damaged at byte %llu of %zu (%s); the level starts "
                             "from its level file.",
                             level, offset, bytes.size(), reason.c_str());
        } catch (...) {
        }
        return false;
    });
}
