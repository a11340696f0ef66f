// What the tooltip asks of the game around it: the tutorial, the level's stock, the game texts and
// the clock, each idle when it does not exist.
#include "game/interface/Tips.h"

#include "engine/core/Timer.h"
#include "game/level/TacticMap.h"
#include "game/services/GameStrings.h"
#include "game/services/TutorialManager.h"

namespace TipsDetail {

Bool pointedNowAt(const Engine::cView* _view) {
    cTutorialManager* tutorial = cTutorialManager::instance();
    return tutorial && tutorial->isPointedNowAt(_view);
}

void levelStock(std::array<Int, 5>& _amounts, Int& _men) {
    cTacticMap* level = cTacticMap::instance();
    const sResourceCargo stock = level ? level->getGlobalCargo(false) : sResourceCargo();
    for (Int i = 0; i < sResourceCargo::COUNT; ++i) _amounts[static_cast<std::size_t>(i)] = stock[i];
    _men = level ? level->getMenAmount() : 0;
}

WString notEnoughText() {
    return cGameStrings::text("not_enough");
}

Float frameTime() {
    Engine::cTimer* timer = Engine::cTimer::instance();
    return timer ? timer->getFrameTime() : 0.0f;
}

} // namespace TipsDetail
