// cFencePlan: the fences joined to one fence through shared ends, of that fence's side (player or
// enemy), with the fence's price and the ascending set of the way points at both ends of every fence
// collected. The fences it keeps across frames are checked before each use.
#pragma once

#include "engine/ui/ViewHandle.h"
#include "game/level/graph/ResourceCargo.h"

#include <set>
#include <vector>

class cFence;

class cFencePlan {
public:
    using POINTS = std::set<Int>;

    // The fence and every fence reached from its first point through shared ends.
    explicit cFencePlan(cFence* _fence);
    cFencePlan(const cFencePlan&) = delete;
    cFencePlan& operator=(const cFencePlan&) = delete;
    virtual ~cFencePlan() = default;

    // The fences collected, the given one first, then in the order they were reached.
    const std::vector<cFence*>& getFences() const { return m_fences; }
    // A copy of the ends' set.
    POINTS getPoints() const { return m_points; }
    const sResourceCargo& getPrice() const { return m_price; }

    // Every fence of the plan still on the level starts its rise over that time.
    void setGroundLevel(Float _time);
    // Every fence of the plan still on the level rises by the frame time.
    void growingUp(Float _dt);

private:
    // The fences of the plan still on the level (a plan may outlive some of them).
    std::vector<cFence*> liveFences() const;

    std::vector<cFence*> m_fences;
    std::vector<Engine::cViewHandle<cFence>> m_handles;
    POINTS m_points;
    sResourceCargo m_price;
};
