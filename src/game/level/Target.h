// aTarget: the part of everything a catapult can aim at (roads, fences, bridge roads, buildings,
// way points): a target marker the player clicks to choose a catapult's target, an attack icon
// shown over the object under attack, the bullet flying at it, and the damage and destruction
// hooks. The marker and the icon are views of the level screen, so that they scroll with it; the
// target hands them to the deferred deletion when it dies.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/ViewHandle.h"

class cBullet;
class cTutorialTargetUI;
class cTutuorialPicture;

class aTarget {
public:
    static constexpr const char* DOCUMENT = "GameLogic/Target.xml";

    // The marker (hidden) and the icon, both children of the level screen, which must exist; no
    // bullet; offset (0, 0).
    aTarget();
    aTarget(const aTarget&) = delete;
    aTarget& operator=(const aTarget&) = delete;

    // The point a shot from the centre with that reach hits, with or without the map's scroll.
    virtual Engine::Vector2 getHitPoint(const Engine::Vector2& _center, Float _radius, Bool _view) = 0;
    // The target's position, with the map's scroll (true) or without.
    virtual Engine::Vector2 getTargetPosition(Bool _view) = 0;
    // Whether the target is the enemy's.
    virtual Bool isEnemyTarget() = 0;
    // Chosen as a catapult's target.
    virtual void targetChosen() {}
    // Hit: the attack icon hidden, the sound "destroy", the level screen told.
    virtual void damage();
    // Whether the circle reaches the target.
    virtual Bool inDamageArea(const Engine::Vector2& _center, Float _radius) = 0;
    // The target's part of a destruction: a bullet flying at it will hit nothing.
    virtual void destroyMe();
    // Hiding hides the icon and the marker; showing changes nothing here.
    virtual void updateView(Bool _hide);
    // The marker at the target's position, shown; or hidden.
    virtual void showTarget(Bool _show);
    // The marker at the point the circle reaches, shown; or hidden.
    virtual void showTarget(const Engine::Vector2& _center, Float _radius, Bool _show);
    // The icon at the target's position plus the offset, shown; or hidden.
    virtual void showAttack(Bool _show);
    virtual Engine::Vector2& getAttackIconOffset() { return m_attackIconOffset; }
    virtual void setAttackIconOffset(const Engine::Vector2& _offset) { m_attackIconOffset = _offset; }

    // "TargetButton" and "AttackIcon" of the shared prototype, both hidden and registered with the
    // level screen's scrolling; the offset becomes the loaded icon's position.
    void loadXML();

    cTutorialTargetUI* getTargetButton() const;
    cTutuorialPicture* getAttackIcon() const;
    // The bullet flying at the target while it lives; the bullet sets and clears it.
    cBullet* getIncomingBullet() const;
    void setIncomingBullet(cBullet* _bullet);

protected:
    // The incoming bullet's target cleared; the marker and the icon hidden, detached and handed to
    // the deferred deletion.
    virtual ~aTarget() noexcept(false);

private:
    Engine::cViewHandle<cTutorialTargetUI> m_targetButton;
    Engine::cViewHandle<cBullet> m_incomingBullet;
    Engine::cViewHandle<cTutuorialPicture> m_attackIcon;
    Engine::Vector2 m_attackIconOffset;
};
