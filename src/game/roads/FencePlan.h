// cFencePlan: the fences joined to one fence through shared ends, of that fence's side (player or
// enemy), with the fence's price and the ascending set of the way points at both ends of every fence
// collected.
#pragma once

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

private:
    std::vector<cFence*> m_fences;
    POINTS m_points;
    sResourceCargo m_price;
};
