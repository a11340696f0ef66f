// The bullet and its target.
#include "game/buildings/Bullet.h"

#include "engine/core/Guard.h"
#include "game/level/Target.h"

using namespace Engine;

cBullet::cBullet(aTarget* _target, cView* _parent) : cPicture(_parent), m_target(_target) {
    guard("cBullet::cBullet(aTarget* _target, cView* _parent)", [&] {
        if (m_target) m_target->setIncomingBullet(this);
    });
}

cBullet::~cBullet() {
    // A target that died first has cleared this pointer.
    if (m_target && m_target->getIncomingBullet() == this) m_target->setIncomingBullet(nullptr);
}
