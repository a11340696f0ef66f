// A particle of a comet's tail: it drifts off with a speed, falls under the gravity all tail
// particles share, shrinks at its own speed and fades out over the second half of its life.
#pragma once

#include "engine/ui/Picture.h"

class cTailParticle : public Engine::cPicture {
public:
    explicit cTailParticle(Engine::cView* _parent);
    // Every setting and the particle's state; the copy has the source's parent.
    cTailParticle(const cTailParticle& _other);
    ~cTailParticle() override;

    virtual const Vector2& getSpeed() const { return m_speed; }
    virtual void setSpeed(const Vector2& _speed) { m_speed = _speed; }
    virtual Float getLifeTime() const { return m_life; }
    virtual void setLifeTime(Float _life) { m_life = _life; }
    // Size units per second, on both axes.
    virtual Float getShrinkSpeed() const { return m_shrinkSpeed; }
    virtual void setShrinkSpeed(Float _speed) { m_shrinkSpeed = _speed; }

    // The picture's keys, "Speed", and "Gravity", which replaces the shared gravity.
    void loadXML(Engine::iXML* _xml_doc) override;
    // The picture's process, then one step: the animation time, the speed under gravity, the
    // position, the age; the size shrinks, the alpha follows the age over the life. Past its life it
    // is dead; a life of 0 or less is dead at its first step, with alpha 0 and no shrinking.
    void process() override;

    Bool isDead() const { return m_dead; }
    Float getAge() const { return m_age; }

    // The gravity of every tail particle, apart from the water particles'; (0, 10) at start.
    static const Vector2& getGravity();
    static void setGravity(const Vector2& _gravity);
    static constexpr Vector2 DEFAULT_GRAVITY{0, 10};

private:
    Vector2 m_speed;
    Bool m_dead = false;
    Float m_life = 0;
    Float m_age = 0;
    Float m_shrinkSpeed = 0;
};
