// TinyLevel for men who walk: the men's level (ManLevel) with the invariants of men checked after
// every frame, and what the walk tests read and do.
//
//   invariants ..... the men's checks of the level's registry (support/LevelChecks.h: every man on
//                    a point of the table at a finite position, each friendly man in exactly one of
//                    the free and busy sets, an idle man in exactly one waiting room); no man
//                    starts an edge whose arc is a built fence
//   reading ........ the waiting rooms holding a man, frames until something holds, distances
//   doing .......... an arc made a built fence (or given back its type) as a fence's end does it
#pragma once

#include "engine/ui/Scavenger.h"
#include "game/buildings/Building.h"
#include "game/buildings/StartPoint.h"
#include "game/level/ArrangementUnit.h"
#include "game/level/TacticMap.h"
#include "game/level/WayPoint.h"
#include "game/level/graph/PointInfo.h"
#include "game/men/FriendMan.h"
#include "game/men/tasks/ManWalkTask.h"
#include "support/LevelChecks.h"
#include "support/ManLevel.h"

#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace TestSupport {

class cWalkLevel : public cManLevel {
protected:
    // The level entered quiet (ManLevel), its start point's men born (the level's men count is its
    // men list's), its men's invariants checked from then on.
    void enterWalking() {
        enterQuiet();
        if (cStartPoint* start = m_map->getStartPoint()) start->setMenBorn(1);
        addCheck("men", [this] { return checkMen(); });
    }
    // The waiting rooms' sizes counted again for the men now on the level, as the level does when
    // its graph changes.
    void updateRooms() { m_map->generateConnectionMap(); }

    // ---- invariants ---------------------------------------------------------------------------------

    // Every waiting room of the level: the buildings', then the way points'.
    std::vector<cArrangementUnit*> waitingRooms() { return TestSupport::waitingRooms(*m_map); }
    // The waiting rooms that list the man.
    Int roomsHolding(cMan* _man) {
        Int count = 0;
        for (cArrangementUnit* unit : waitingRooms())
            for (cMan* waiting : unit->getMen())
                if (waiting == _man) ++count;
        return count;
    }
    // The men's checks of the level's registry, and the fence edges they start.
    std::string checkMen() {
        std::ostringstream out;
        out << TestSupport::checkMen(*m_map);
        for (cMan* man : liveMen(*m_map)) checkEdgeStart(*man, out);
        return out.str();
    }
    // An edge he started since the last check may not be a built fence. The edge a walk takes
    // over from the other man in a goal exchange is no start: it is the reverse of the edge he
    // was on, or leaves the start he circles, and he is on it already.
    void checkEdgeStart(cMan& _man, std::ostringstream& _out) {
        cManWalkTask* walk = _man.getWalkTask();
        const auto edge = walk
            ? std::make_tuple(static_cast<const void*>(walk), walk->getSrcPoint(), walk->getDstPoint())
            : std::make_tuple(static_cast<const void*>(nullptr), -1, -1);
        const auto seen = m_edges.find(_man.getSerial());
        Bool started = walk && (seen == m_edges.end() || seen->second != edge);
        if (started && seen != m_edges.end() && std::get<0>(seen->second) == walk && _man.getExchangeCountdown() > 0) {
            const auto& [task, src, dst] = seen->second;
            (void)task;
            const Bool reversed = walk->getSrcPoint() == dst && walk->getDstPoint() == src;
            if (reversed || walk->getSrcPoint() == src) started = false;
        }
        m_edges[_man.getSerial()] = edge;
        if (!started) return;
        const Int src = walk->getSrcPoint(), dst = walk->getDstPoint();
        if (src < 0 || static_cast<std::size_t>(src) >= m_map->getPoints().size()) return;
        const Int arc = m_map->getPoints()[static_cast<std::size_t>(src)].getArcType(dst);
        if (arc == ARC_PLAYER_FENCE || arc == ARC_ENEMY_FENCE)
            _out << "man #" << _man.getSerial() << " started the edge " << src << " - " << dst
                 << " across a built fence; ";
    }

    // ---- reading ------------------------------------------------------------------------------------

    // Frames until the condition holds (false when it did not within the count, or a check failed).
    Bool framesUntil(Int _most, const std::function<Bool()>& _done) {
        for (Int k = 0; k < _most; ++k) {
            if (_done()) return true;
            if (!frame()) return false;
        }
        return _done();
    }
    static Float distance(const Vector2& _a, const Vector2& _b) { return std::hypot(_a.x - _b.x, _a.y - _b.y); }
    // The man is listed by the waiting room of the named point.
    Bool waitsAt(cMan* _man, const std::string& _point) {
        cArrangementUnit* unit = m_map->getArrangementUnit(index(_point));
        if (!unit) return false;
        for (cMan* waiting : unit->getMen())
            if (waiting == _man) return true;
        return false;
    }

    // ---- doing --------------------------------------------------------------------------------------

    // The arc between the points takes the type at both ends, the connection maps are made again
    // and the level is told that a fence was built.
    void setArc(Int _a, Int _b, Int _type) {
        m_map->getPoints()[static_cast<std::size_t>(_a)].setArcType(_b, _type);
        m_map->getPoints()[static_cast<std::size_t>(_b)].setArcType(_a, _type);
        m_map->generateConnectionMap();
        m_map->onFenceBuilt();
    }
    void setArc(const std::string& _a, const std::string& _b, Int _type) { setArc(index(_a), index(_b), _type); }

private:
    std::map<LongLong, std::tuple<const void*, Int, Int>> m_edges;
};

} // namespace TestSupport
