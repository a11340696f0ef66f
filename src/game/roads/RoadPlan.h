// cRoadPlan: a proposed road along a path of way points: one road under construction (a segment)
// for each pair of consecutive points of the path that nothing joins yet, all at one segment price
// and one building speed. While proposed, the segments are a preview drawn affordable or not; the
// commit turns them into work, segment by segment from the network outwards: the goods reserved at
// the providers, deliveries and one build goal per segment under the segment's own transaction, the
// segments chained so that each may be built once the one nearer the network is finished.
//
//   construction ... the three skip rules (a road, a fence, a player bridge road joins the points)
//   proposal ....... getPrice, canBeBuilt, setAllowed, show, hide
//   commit ......... createBuildGoals, isCommitted, setCommitted
#pragma once

#include "engine/ui/ViewHandle.h"
#include "game/level/graph/ResourceCargo.h"
#include "platform/Types.h"

#include <vector>

class cTransRoad;

class cRoadPlan {
public:
    using SEGMENTS = std::vector<Engine::cViewHandle<cTransRoad>>;
    using PATH_HOLDER = std::vector<Int>;

    // No segments.
    cRoadPlan() = default;
    // A segment (the factory's type 22, a child of the tactic map, hidden until show) for every
    // pair (a, b) of consecutive points of the path, unless a player or enemy road joins them or
    // one building stands on both, a fence (built or only placed) joins them, or a player bridge
    // road (built or only placed) does. Each is given its ends (a, b), the speed and the price as
    // the goods it needs. Without a tactic map no segment is made.
    cRoadPlan(const PATH_HOLDER& _path, const sResourceCargo& _price, Float _speed);
    cRoadPlan(const cRoadPlan&) = delete;
    cRoadPlan& operator=(const cRoadPlan&) = delete;
    // Frees the list only; the segments are the level's.
    virtual ~cRoadPlan() = default;

    // Set once a commit has posted a goal.
    virtual Bool& isCommitted() { return m_committed; }
    virtual void setCommitted(const Bool& _committed) { m_committed = _committed; }

    // The segments in path order, kept weakly (each is a level object of the tactic map).
    const SEGMENTS& getSegments() const { return m_segments; }
    void addSegment(cTransRoad* _segment);
    // The price of one segment, and of the plan: that times the segments.
    const sResourceCargo& getSegmentPrice() const { return m_price; }
    sResourceCargo getPrice() const;
    Float getSpeed() const { return m_speed; }
    // The level's cached stock (global cargo, not counted again) covers the price in all five
    // amounts; false without a tactic map.
    Bool canBeBuilt() const;
    // Every segment is given the flag and refreshed, drawn affordable or not.
    void setAllowed(Bool _allowed);
    // Every segment enabled and shown.
    void show();
    // Every segment destroyed; the list is emptied.
    void hide();

    // The plan becomes work, from the last segment (next to the network) to the first. A segment
    // whose points a player road (or one building) already joins, whose arc is already under
    // construction, or that no provider reaches is destroyed. Before anything is reserved, what the
    // providers nearest each remaining segment and the men being loaded can give is counted against
    // the price of all of them; when it falls short, every segment is destroyed, nothing is
    // reserved or posted, the control panel signals the lack and the answer is false. Otherwise
    // each segment in turn: its arcs become roads under construction both ways, it takes a new
    // transaction, shows its cost as flying numbers, has its goods reserved at the providers
    // nearest its second point (deliveries: one per provider for money, one per item otherwise,
    // each with the amount reserved there as its index) and then from the men being loaded, and
    // gets its build goal; it is registered with the map's scrolling and chained behind the one
    // before; only the first may be built at once. A segment that still cannot be covered (goods
    // gone since the count) ends unbuilt, its reservations undone, and the segments after it with
    // it; those before it stay. The stock is counted again at the end. True when a goal was posted.
    // The owner deletes the plan at once and does not touch its segments again.
    Bool createBuildGoals();

private:
    SEGMENTS m_segments;
    sResourceCargo m_price;
    Bool m_committed = false;
    Float m_speed = 0;
};
