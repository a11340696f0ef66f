// cManWalkToLoadingBay: the walk along a building's ellipse to its loading bay, for a man who came
// to fetch goods there; at its end his delivery or load goal goes on at the loading bay. Here it
// walks as the ellipse walk does and its end does nothing yet.
#pragma once

#include "game/men/tasks/ManWalkByEllipseTask.h"

class cManWalkToLoadingBay : public cManWalkByEllipseTask {
public:
    // The ellipse walk to the loading bay's angle, not turned at the end.
    cManWalkToLoadingBay(cMan* _man, Float _bay_angle) : cManWalkByEllipseTask(_man, _bay_angle, false) {}

    void onEnd() override {}
};
