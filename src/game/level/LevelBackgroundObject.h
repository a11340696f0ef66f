// cLevelBackgroundObject: a picture of the level's background (deep-water tiles, objects placed by
// the level file) that scrolls with the level map: made, it registers with the level screen's
// scrolling; destroyed, it leaves it. Its registry is cStorage<cLevelBackgroundObject, 0>.
#pragma once

#include "engine/ui/Picture.h"
#include "engine/ui/Storage.h"

class cLevelBackgroundObject : public Engine::cPicture {
public:
    // The picture with the parent, registered. The level screen must exist.
    explicit cLevelBackgroundObject(Engine::cView* _parent = nullptr);
    // A copy of the picture (same parent, settings, state and callbacks), registered.
    explicit cLevelBackgroundObject(const Engine::cPicture& _picture);
    // Unregistered while the level screen exists.
    ~cLevelBackgroundObject() override;

private:
    void registerWithLevel();
};

using cLevelBackgroundStorage = Engine::cStorage<cLevelBackgroundObject, 0>;
