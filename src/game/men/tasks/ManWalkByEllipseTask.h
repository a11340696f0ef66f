// cManWalkByEllipseTask: walks a man along the arrangement ellipse of his point, at his speed on the
// spot, to the place at a target direction, facing along the ellipse as he goes and turned to face
// out at the end when asked; then his goal's final work runs, or without a goal he waits. The
// point's waiting men are fetched again every frame: a point that has none ends the walk at once,
// the man unmoved. Without a speed on the spot the walk ends at once at its place.
#pragma once

#include "game/men/TaskDealer.h"

class cArrangementUnit;
class cMan;
class cTacticMap;
class iMovable;

class cManWalkByEllipseTask : public cTaskDealer::cTask {
public:
    // The man's mover, point and waiting men are taken now; his look becomes walking.
    cManWalkByEllipseTask(cMan* _man, Float _target_direction, Bool _turn_at_end);
    ~cManWalkByEllipseTask() override;

    // His direction around the unit, and the time and angular speed of the short way round to the
    // target direction (none when he is there already).
    void onStart() override;
    // While time is left: one step along the ellipse, facing along it. Then, turned when asked,
    // finished; at once when the point has no waiting men.
    Bool onProcess() override;
    // His goal's final work, else his wait, offering himself to the busy men's goals.
    void onEnd() override;

    virtual Float& getTargetDirection() { return m_targetDirection; }
    virtual void setTargetDirection(const Float& _direction) { m_targetDirection = _direction; }

    Bool getTurnAtEnd() const { return m_turnAtEnd; }
    Float getTimeLeft() const { return m_timeLeft; }
    Float getDirection() const { return m_direction; }
    Float getAngularSpeed() const { return m_angularSpeed; }

protected:
    // The waiting men of the point now, none without a level or outside its table.
    cArrangementUnit* fetchUnit();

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
