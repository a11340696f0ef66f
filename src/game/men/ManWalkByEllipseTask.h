// cManWalkByEllipseTask: walks a man along the arrangement ellipse of his point to the place at an
// angle; until the walk exists it puts him straight there when it starts (turned to face out when
// asked) and finishes at its first frame. It keeps the angle and the turn flag.
#pragma once

#include "game/men/TaskDealer.h"

class cMan;

class cManWalkByEllipseTask : public cTaskDealer::cTask {
public:
    cManWalkByEllipseTask(cMan* _man, Float _angle, Bool _turn_at_end);

    // The man at the ellipse point of the angle of his current point's waiting men (nothing
    // without them), then turned by them when asked.
    void onStart() override;
    Bool onProcess() override { return true; }

    Float getAngle() const { return m_angle; }
    Bool getTurnAtEnd() const { return m_turnAtEnd; }

private:
    cMan* m_man;
    Float m_angle;
    Bool m_turnAtEnd;
};
