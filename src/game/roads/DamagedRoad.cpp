// The damaged road.
#include "game/roads/DamagedRoad.h"

#include "engine/core/Guard.h"
#include "game/level/TutorialTargetUI.h"
#include "game/level/TutuorialPicture.h"

void cDamagedRoad::updateView(Bool _hide) {
    (void)_hide;
    Engine::guard("void cDamagedRoad::updateView(Bool _hide)", [&] {
        // Every refresh of the level asks; once the road, its target marker and its attack icon
        // are hidden there is nothing more to hide.
        const cTutorialTargetUI* marker = getTargetButton();
        const cTutuorialPicture* icon = getAttackIcon();
        if (!m_hiddenOnce || getVisible() || (marker && marker->getVisible()) || (icon && icon->getVisible())) {
            cRoad::updateView(true);
            m_hiddenOnce = true;
        }
    });
}
