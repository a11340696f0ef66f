// cMoveTask: the task that moves an object (a man, a ship) along a straight leg at a constant speed
// while turning it smoothly towards its target heading; the base of the walks, the walk inside a
// mill and the ship's sailing. Subclasses set up the leg and give the point it heads for; this base
// moves, re-aims and times the object. Arrival is decided by the time left, not by the distance:
// the frame in which the time runs out still moves the object, and the task reports finished in
// the next frame. Nothing is allocated while it moves.
#pragma once

#include "game/level/graph/LevelGraph.h"
#include "game/men/TaskDealer.h"

class iMovable;

class cMoveTask : public cTaskDealer::cTask {
public:
    using PATH_HOLDER = cLevelGraph::PATH_HOLDER;

    // Legs shorter than this are no legs: they take no time.
    static constexpr Float MIN_LEG = 0.0001f;

    // Type 0; the delta yaw and turn distance are the mover's (0.1 and 10 without one).
    cMoveTask(iMovable* _mover, Int _index, Bool _is_src);
    // Frees the path.
    ~cMoveTask() override;

    void onStart() override {}
    // Finished (true) once the time left is used up; otherwise one frame of turning and moving.
    Bool onProcess() override;
    void onEnd() override {}

    // The position in the path.
    virtual Int& getIndex() { return m_index; }
    virtual void setIndex(const Int& _index) { m_index = _index; }
    // One frame of moving: the time left counts down, the object moves by the velocity, and the
    // velocity is aimed at the destination again (unless the object is already on it).
    virtual void moveForward(Float _dt);
    // The point the object heads for, in screen coordinates.
    virtual void getDstPosition(Engine::Vector2& _position) = 0;

    // The speed is the mover's on the arc from src to dst.
    void setUpObjectSpeed(Int _src, Int _dst);
    // A straight leg from src to dst at the speed: its time and velocity. A leg of MIN_LEG or less
    // takes no time and keeps the velocity. A speed that is not above 0 or not finite makes the
    // leg take no time, with the object put on dst and no velocity, so nothing not finite is made.
    void setUpMovement(const Engine::Vector2& _src, const Engine::Vector2& _dst);
    // The turn takes the time the object needs to cover the turn distance at that speed; a speed
    // not above 0 or not finite counts as 1.
    void setUpTimeFactor(Float _speed);
    // One frame of turning towards the target yaw the short way: the remaining angle is swept
    // evenly over the remaining turn time, by at most what is left of it, so it never overshoots.
    void turnObject();

    iMovable* getMover() const { return m_mover; }
    PATH_HOLDER& getPath() { return m_path; }
    void setPath(const PATH_HOLDER& _path) { m_path = _path; }
    Bool getIsSrc() const { return m_isSrc; }
    Bool isFinished() const { return m_finished; }
    Float getTimeLeft() const { return m_timeLeft; }
    Float getTotalTime() const { return m_totalTime; }
    const Engine::Vector2& getVelocity() const { return m_velocity; }
    Float getSpeed() const { return m_speed; }
    void setSpeed(Float _speed) { m_speed = _speed; }
    Float getTargetYaw() const { return m_targetYaw; }
    void setTargetYaw(Float _yaw) { m_targetYaw = _yaw; }
    Float getTurnTimeLeft() const { return m_turnTimeLeft; }
    Float getDeltaYaw() const { return m_deltaYaw; }
    Float getTurnDistance() const { return m_turnDistance; }

protected:
    // The frame's time step, 0 without a clock.
    static Float frameTime();

    iMovable* m_mover;
    Int m_index;
    PATH_HOLDER m_path;
    // Carried along a chain of walks: whether the walk leads to a goal's source.
    Bool m_isSrc;
    Bool m_finished = false;
    Float m_timeLeft = 0;
    Float m_totalTime = 0;
    // Displacement per second.
    Engine::Vector2 m_velocity;
    // Screen units per second.
    Float m_speed = 0;
    // Where subclasses keep the end of the current leg.
    Engine::Vector2 m_endPosition;
    // Radians: the object's angle around the unit it leaves (walks).
    Float m_direction = 0;
    Float m_targetYaw = 0;
    Float m_deltaYaw = 0.1f;
    Float m_turnTimeLeft = 0;
    Float m_turnDistance = 10.0f;
};
