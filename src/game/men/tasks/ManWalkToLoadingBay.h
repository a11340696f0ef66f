// cManWalkToLoadingBay: the walk along a building's ellipse to its loading bay, for a man who came
// to fetch goods there; at its end his delivery or load goes on at the loading bay.
#pragma once

#include "game/men/tasks/ManWalkByEllipseTask.h"

class cManWalkToLoadingBay : public cManWalkByEllipseTask {
public:
    // The ellipse walk to the loading bay's angle, not turned at the end.
    cManWalkToLoadingBay(cMan* _man, Float _bay_angle) : cManWalkByEllipseTask(_man, _bay_angle, false) {}

    // A delivery (types 2, 3, 4, 5 and 16) marks its loading bay passed and arrives at its source
    // again, now at the loading bay; a load goal (type 9) loads there and carries the goods on;
    // any other goal, or none, is left as it is.
    void onEnd() override;
};
