// The upgrade button with a tutorial tip.
#include "game/interface/TutuorialUpgradeButton.h"

#include "engine/core/Guard.h"
#include "game/services/TutorialManager.h"

using namespace Engine;

cTutuorialUpgradeButton::~cTutuorialUpgradeButton() noexcept {
    // A destructor throws nothing: a failing tutorial leaves its tip open.
    try {
        if (cTutorialManager* tutorial = cTutorialManager::instance())
            if (tutorial->isPointedNowAt(this)) tutorial->stopCurrentTip();
    } catch (...) {}
}

void cTutuorialUpgradeButton::process() {
    guard("void cTutuorialUpgradeButton::process()", [&] {
        cTips<cBuyButton>::process();
        if (!isEnabled() || !getParentEnabled() || !getBuyable()) return;
        if (cTutorialManager* tutorial = cTutorialManager::instance()) {
            const Vector2 offset(0, 0);
            tutorial->checkAndShow(m_tipIndex, 1, this, true, &offset, 0);
        }
    });
}
