// cManWalkByEllipseTask: walks a man along the arrangement ellipse of his point to the place at a
// target direction, turned to face out at the end when asked. Here it puts him straight at his
// place when it starts (turned when asked) and finishes at its first frame; at its end his goal's
// final work runs, or without one he waits.
#pragma once

#include "game/men/TaskDealer.h"

class cArrangementUnit;
class cMan;
class cTacticMap;
class iMovable;

class cManWalkByEllipseTask : public cTaskDealer::cTask {
public:
    // The man's mover, point and waiting men are taken now.
    cManWalkByEllipseTask(cMan* _man, Float _target_direction, Bool _turn_at_end);
    ~cManWalkByEllipseTask() override;

    // The man at the ellipse point of the target direction of his point's waiting men (nothing
    // without them), then turned by them when asked.
    void onStart() override;
    Bool onProcess() override { return true; }
    // His goal's final work, else his wait, offering himself to the busy men's goals.
    void onEnd() override;

    virtual Float& getTargetDirection() { return m_targetDirection; }
    virtual void setTargetDirection(const Float& _direction) { m_targetDirection = _direction; }

    Bool getTurnAtEnd() const { return m_turnAtEnd; }

protected:
    cMan* m_man;
    iMovable* m_mover;
    // The waiting men of the point, fetched again whenever they are used.
    cArrangementUnit* m_unit = nullptr;
    Int m_point = -1;
    Bool m_turnAtEnd;
    cTacticMap* m_tacticMap = nullptr;
    Float m_timeLeft = 0;
    // The man's angle on the ellipse.
    Float m_direction = 0;
    Float m_targetDirection;
    // Radians per second.
    Float m_angularSpeed = 0;
};
