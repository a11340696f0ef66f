// Level background objects and the level screen's scrolling.
#include "game/level/LevelBackgroundObject.h"

#include "engine/core/Guard.h"
#include "game/level/TacticMap.h"

using namespace Engine;

cLevelBackgroundObject::cLevelBackgroundObject(cView* _parent) : cPicture(_parent) {
    guard("cLevelBackgroundObject::cLevelBackgroundObject(cView* _parent)", [&] { registerWithLevel(); });
}

cLevelBackgroundObject::cLevelBackgroundObject(const cPicture& _picture) : cPicture(_picture) {
    // Copying the base picture does not enter the copy anywhere in the level, so it registers
    // under its own address.
    guard("cLevelBackgroundObject::cLevelBackgroundObject(const cPicture& _picture)", [&] { registerWithLevel(); });
}

cLevelBackgroundObject::~cLevelBackgroundObject() {
    // The level screen may already be gone when the picture is destroyed; then there is no
    // scrolling set left to leave.
    if (cTacticMap* map = cTacticMap::instance()) map->unRegisterControl(this);
}

void cLevelBackgroundObject::registerWithLevel() {
    cTacticMap* map = cTacticMap::instance();
    // Thrown before registerControl, so a construction that fails here leaves nothing registered.
    if (!map) throw "A level background object needs the level screen, and there is none.";
    map->registerControl(this);
}
