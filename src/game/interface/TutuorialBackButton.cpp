// The go-back bridge's first piece with its tutorial tip.
#include "game/interface/TutuorialBackButton.h"

#include "engine/core/Guard.h"
#include "game/services/TutorialManager.h"

using namespace Engine;

// Each frame the inherited processing runs first; only then, if the enabled, parent, visible and
// leads-back tests pass, is the tip requested again, so setLeadsBack takes effect at the next
// frame without further calls.
void cTutuorialBackButton::process() {
    guard("void cTutuorialBackButton::process()", [&] {
        cFieldObject<cTileButton>::process();
        if (!isEnabled() || !getParentEnabled() || !isVisible()) return;
        if (!m_leadsBack) return;
        if (cTutorialManager* tutorial = cTutorialManager::instance()) {
            const Vector2 offset(0, 0);
            tutorial->checkAndShow(TIP, 1, this, true, &offset, 0);
        }
    });
}
