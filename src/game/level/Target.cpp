// Attack targets: the marker and icon, damage and destruction.
#include "game/level/Target.h"

#include "engine/core/Guard.h"
#include "engine/core/iXML.h"
#include "engine/resource/ResourceManager.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/Bullet.h"
#include "game/level/TacticMap.h"
#include "game/level/TutorialTargetUI.h"
#include "game/level/TutuorialPicture.h"
#include "game/services/GameSounds.h"

using namespace Engine;

namespace {

// Ties an aimable object to a marker and an icon on the level screen. The constructor creates both
// views, loadXML() lays them out and registers them with the map, and from then on showTarget()
// and showAttack() place them afresh from the position the concrete target computes. The views and
// the bullet are held through handles that are read before use, so a method skips one that no
// longer exists. Construction and loading need the level screen, because levelScreen() throws
// without it, while damage() and the destructor do without.
cTacticMap& levelScreen() {
    cTacticMap* map = cTacticMap::instance();
    if (!map) throw "An attack target needs the level screen, and there is none.";
    return *map;
}

} // namespace

aTarget::aTarget() {
    guard("aTarget::aTarget()", [&] {
        cTacticMap& map = levelScreen();
        // The marker keeps a plain pointer to this target and passes it to the map on a click, so
        // the destructor has to clear it.
        auto* button = new cTutorialTargetUI(this, &map);
        button->hide();
        m_targetButton = button;
        m_attackIcon = new cTutuorialPicture(&map);
    });
}

aTarget::~aTarget() noexcept(false) {
    try {
        // The bullet is told first, while the target still exists, so that it does not keep a
        // pointer to a dead one.
        if (cBullet* bullet = m_incomingBullet.get()) bullet->setTarget(nullptr);
        m_incomingBullet.reset();
        cTacticMap* map = cTacticMap::instance();
        if (cTutorialTargetUI* button = m_targetButton.get()) {
            // Deletion is deferred, so the marker can outlive the target for a while; without an
            // owner it cannot hand out the dead pointer.
            button->setOwner(nullptr);
            if (map) map->unRegisterControl(button);
            discardAtOnce(button, ENGINE_WHERE);
        }
        if (cTutuorialPicture* icon = m_attackIcon.get()) {
            if (map) map->unRegisterControl(icon);
            discardAtOnce(icon, ENGINE_WHERE);
        }
    } catch (...) {
        // A destructor reports nothing: the views go with the level screen.
    }
}

void aTarget::loadXML() {
    guard("void aTarget::loadXML()", [&] {
        cTacticMap& map = levelScreen();
        iXML* document = cResourceManager::instance()->getXML(DOCUMENT);
        iXML* element = nullptr;
        cTutorialTargetUI* button = m_targetButton.get();
        if (button && document->getChild("TargetButton", element) && element) button->loadXML(element);
        // Reset so that the marker's element cannot pass the test below when "AttackIcon" is not
        // found.
        element = nullptr;
        cTutuorialPicture* icon = m_attackIcon.get();
        if (icon && document->getChild("AttackIcon", element) && element) icon->loadXML(element);
        if (button) {
            button->hide();
            map.registerControl(button);
        }
        if (icon) {
            icon->hide();
            map.registerControl(icon);
            // The position from the document serves as an offset, so it has to be read before
            // showAttack() first moves the icon.
            m_attackIconOffset = icon->getPosition();
        }
        document->release();
    });
}

cTutorialTargetUI* aTarget::getTargetButton() const { return m_targetButton.get(); }
cTutuorialPicture* aTarget::getAttackIcon() const { return m_attackIcon.get(); }
cBullet* aTarget::getIncomingBullet() const { return m_incomingBullet.get(); }
void aTarget::setIncomingBullet(cBullet* _bullet) { m_incomingBullet = _bullet; }

void aTarget::damage() {
    guard("void aTarget::damage()", [&] {
        showAttack(false);
        if (cGameSounds* sounds = cGameSounds::instance()) sounds->playImmediately("destroy");
        if (cTacticMap* map = cTacticMap::instance()) map->targetDamaged(this);
    });
}

void aTarget::destroyMe() {
    guard("void aTarget::destroyMe()", [&] {
        // Only the link from the bullet is cut here; the target is not deleted and its views are
        // not hidden.
        if (cBullet* bullet = m_incomingBullet.get()) bullet->setTarget(nullptr);
    });
}

void aTarget::updateView(Bool _hide) {
    guard("void aTarget::updateView(Bool _hide)", [&] {
        if (!_hide) return;
        showAttack(false);
        showTarget(false);
    });
}

void aTarget::showTarget(Bool _show) {
    guard("void aTarget::showTarget(Bool _show)", [&] {
        cTutorialTargetUI* button = m_targetButton.get();
        if (!button) return;
        if (!_show) {
            button->hide();
            return;
        }
        // Computed at each showing, with the scroll included; later scrolling reaches the marker
        // through its registration in loadXML().
        button->setPosition(getTargetPosition(true));
        button->show();
    });
}

void aTarget::showTarget(const Vector2& _center, Float _radius, Bool _show) {
    guard("void aTarget::showTarget(Vector2 _center, Float _radius, Bool _show)", [&] {
        cTutorialTargetUI* button = m_targetButton.get();
        if (!button) return;
        // Hiding ignores the centre and the radius.
        if (!_show) {
            button->hide();
            return;
        }
        button->setPosition(getHitPoint(_center, _radius, true));
        button->show();
    });
}

void aTarget::showAttack(Bool _show) {
    guard("void aTarget::showAttack(Bool _show)", [&] {
        cTutuorialPicture* icon = m_attackIcon.get();
        if (!icon) return;
        if (!_show) {
            icon->hide();
            return;
        }
        // With an offset of (10, -20) and a target at (300, 200) on the screen, the icon appears
        // at (310, 180).
        const Vector2 at = getTargetPosition(true);
        icon->setPosition(Vector2(at.x + m_attackIconOffset.x, at.y + m_attackIconOffset.y));
        icon->show();
    });
}
