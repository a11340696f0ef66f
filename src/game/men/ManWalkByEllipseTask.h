// cManWalkByEllipseTask: walks a man along the arrangement ellipse of his point to the place at an
// angle; here it keeps the angle and whether the man is turned at the end, and waits.
#pragma once

#include "game/men/TaskDealer.h"

class cMan;

class cManWalkByEllipseTask : public cTaskDealer::cTask {
public:
    cManWalkByEllipseTask(cMan* _man, Float _angle, Bool _turn_at_end);

    // Not finished while the walk is not built.
    Bool onProcess() override { return false; }

    Float getAngle() const { return m_angle; }
    Bool getTurnAtEnd() const { return m_turnAtEnd; }

private:
    Float m_angle;
    Bool m_turnAtEnd;
};
