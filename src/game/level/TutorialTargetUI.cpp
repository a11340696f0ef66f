// The target marker and the tutorial.
#include "game/level/TutorialTargetUI.h"

#include "engine/core/Guard.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UI.h"
#include "game/level/TacticMap.h"
#include "game/services/TutorialManager.h"

using namespace Engine;

namespace {

// Stops the tip that points at the view.
void stopTipAt(const cView* _view) {
    cTutorialManager* tutorial = cTutorialManager::instance();
    if (tutorial && tutorial->isPointedNowAt(_view)) tutorial->stopCurrentTip();
}

} // namespace

cTutorialTargetUI::cTutorialTargetUI(aTarget* _owner, cView* _parent) : cAnimButton(_parent), m_owner(_owner) {}

cTutorialTargetUI::~cTutorialTargetUI() {
    try {
        stopTipAt(this);
    } catch (...) {
        // A destructor reports nothing; the tip stays as it was.
    }
}

void cTutorialTargetUI::process() {
    guard("void cTutorialTargetUI::process()", [&] {
        cAnimButton::process();
        if (cTutorialManager* tutorial = cTutorialManager::instance()) {
            const Vector2 offset(0, 0);
            tutorial->checkAndShow(TIP, 2, this, true, &offset, 0);
        }
    });
}

void cTutorialTargetUI::unclicked() {
    guard("void cTutorialTargetUI::unclicked()", [&] {
        // The button decides a click by the same test, before it changes anything.
        const Bool click = !isLocked() && pointInRect(UI::getCursorPosition());
        cAnimButton::unclicked();
        if (!click) return;
        if (cTacticMap* map = cTacticMap::instance()) map->targetClicked(m_owner);
        stopTipAt(this);
    });
}

void cTutorialTargetUI::hid() {
    guard("void cTutorialTargetUI::hid()", [&] {
        cAnimButton::hid();
        stopTipAt(this);
    });
}
