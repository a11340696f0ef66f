// iMovable: an object that tasks move along straight legs (men, ships), seen only through its
// position, its heading and the speeds and turning it asks for.
#pragma once

#include "engine/core/Types.h"

class iMovable {
public:
    // The object's position, in the screen coordinates of its control.
    virtual const Engine::Vector2& getPosition() = 0;
    // Moves the object (a man moves his control and its children).
    virtual void setPosition(const Engine::Vector2& _position) = 0;
    // The heading in radians.
    virtual Float getYaw() const = 0;
    virtual void setYaw(const Float& _yaw) = 0;
    // The largest heading change per frame while a walk steers by hand.
    virtual Float getDeltaYaw() const = 0;
    // The distance over which the object completes a turn.
    virtual Float getTurnDistance() const = 0;
    // Screen units per second on the arc between two way points (src = dst: on the spot).
    virtual Float getMovingSpeed(Int _src, Int _dst) = 0;

protected:
    // Nothing is deleted through the interface.
    ~iMovable() = default;
};
