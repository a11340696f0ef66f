// cBuildRoadGoal: the one builder of a road segment under construction (type 1), working for the
// segment's unit, its owner; the base of the fence and bridge-road build goals. Its ends are the
// segment's: the builder starts from the end his road path reaches strictly more cheaply, on equal
// lengths from the second. Held back until the segment's turn has come and while its goods are
// awaited; a goal whose segment went is marked cancelled, and the man who takes it lets it go on
// arrival.
#pragma once

#include "game/men/UpgradeGoal.h"

class cTransRoad;

class cBuildRoadGoal : public cUpgradeGoal {
public:
    // Type 1 to the point, working for the unit; with a segment under construction as its owner,
    // its ends become the segment's two points.
    cBuildRoadGoal(Int _dst, cUpgradableUnit* _owner);

    // Traced, the base's. With a road path to the first end, its length; with one to the second
    // end too, its length: unless the first is strictly shorter the ends swap, the segment's with
    // them. The man walks to the first end. Without a path there, to the second end when one
    // leads there; else not taken, and not cancelled.
    Bool assign(cMan* _man) override;
    // With an owner, its upgrade ends (its men leave it); then the base cancel lets the goal go
    // (frees a man who still holds it, else takes it out of the goal list).
    void cancel() override;
    // Held while its segment may not be built yet and while its owner awaits goods; without an
    // owner it is marked cancelled and offered.
    Bool filter(Long _current_transaction) override;
    // At the segment: he joins its unit and builds it unless a player road already joins its ends,
    // which ends the segment's upgrade; a man who does not build is freed, waits and is arranged.
    void doFinalWork() override;
    Bool mustBeArranged() override { return false; }

    // The owner when it is a segment under construction.
    cTransRoad* getSegment() const;

protected:
    // The man lets the goal go: it has ended; he is freed, takes his waiting look and is arranged.
    void releaseMan();
};
