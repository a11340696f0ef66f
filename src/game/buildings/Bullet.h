// cBullet: the stone a catapult throws, as far as its target is concerned: a picture that is its
// target's incoming bullet while it lives, and whose target is cleared when the target goes first.
#pragma once

#include "engine/ui/Picture.h"

class aTarget;

class cBullet : public Engine::cPicture {
public:
    // Becomes the target's incoming bullet.
    explicit cBullet(aTarget* _target, Engine::cView* _parent = nullptr);
    // Leaves the target, when it still has one.
    ~cBullet() override;

    // None once the target was destroyed.
    aTarget* getTarget() const { return m_target; }
    void setTarget(aTarget* _target) { m_target = _target; }

private:
    aTarget* m_target = nullptr;
};
