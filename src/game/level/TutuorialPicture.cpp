// The attack icon and the tutorial.
#include "game/level/TutuorialPicture.h"

#include "engine/core/Guard.h"
#include "engine/math/Vector2.h"
#include "game/services/TutorialManager.h"

using namespace Engine;

// Asks for a tutorial tip from the picture's own process() and stops that tip in the destructor,
// so none is left pointing at a destroyed icon.
cTutuorialPicture::cTutuorialPicture(cView* _parent) : cPicture(_parent) {}

cTutuorialPicture::~cTutuorialPicture() {
    try {
        cTutorialManager* tutorial = cTutorialManager::instance();
        if (tutorial && tutorial->isPointedNowAt(this)) tutorial->stopCurrentTip();
    } catch (...) {
        // A destructor reports nothing; the tip stays as it was.
    }
}

void cTutuorialPicture::process() {
    guard("void cTutuorialPicture::process()", [&] {
        cPicture::process();
        // Tested after the base process(), so a hidden or disabled icon is still processed and
        // only the tip request is skipped.
        if (!isVisible() || !isEnabled() || !getParentEnabled()) return;
        if (cTutorialManager* tutorial = cTutorialManager::instance()) {
            const Vector2 offset(0, 0);
            tutorial->checkAndShow(TIP, 1, this, true, &offset, 0);
        }
    });
}
