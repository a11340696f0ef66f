// A spark of the sprinkle: thrown with a speed, falling under the gravity all sparks share, growing
// to "MaxScale" times its size and fading out over the second half of its life.
#pragma once

#include "engine/ui/Picture.h"

class cWaterParticle : public Engine::cPicture {
public:
    explicit cWaterParticle(Engine::cView* _parent);
    // Every setting and the particle's state; the copy is a child of the source's parent.
    cWaterParticle(const cWaterParticle& _other);
    ~cWaterParticle() override;

    virtual const Vector2& getSpeed() const { return m_speed; }
    virtual void setSpeed(const Vector2& _speed) { m_speed = _speed; }
    virtual Float getLifeTime() const { return m_life; }
    virtual void setLifeTime(Float _life) { m_life = _life; }

    // The picture's keys, "Speed", "MaxScale" (the size at the end of life in multiples of the base
    // size, which is the picture's size), and "Gravity", which replaces the shared gravity.
    void loadXML(Engine::iXML* _xml_doc) override;
    // The picture's process, then one step of the flight: the animation time, the speed under
    // gravity, the position, the age; size and alpha follow the age over the life. Past its life it
    // is dead; a life of 0 or less is dead at its first step, with alpha 0.
    void process() override;

    Bool isDead() const { return m_dead; }
    Float getGrowth() const { return m_growth; }
    const Vector2& getBaseSize() const { return m_baseSize; }
    Float getAge() const { return m_age; }

    // The gravity of every water particle, units per second squared; (0, 10) at start.
    static const Vector2& getGravity();
    static void setGravity(const Vector2& _gravity);
    static constexpr Vector2 DEFAULT_GRAVITY{0, 10};

private:
    Vector2 m_speed;
    Bool m_dead = false;
    // "MaxScale" − 1.
    Float m_growth = 2;
    Vector2 m_baseSize{1, 1};
    Float m_life = 0;
    Float m_age = 0;
};
