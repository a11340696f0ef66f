// The game's sounds by id. Plays nothing yet: an id without a sound plays nothing.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/core/Types.h"

class cGameSounds : public Engine::cSingleton<cGameSounds> {
public:
    cGameSounds() = default;
    ~cGameSounds() override = default;

    void playImmediately(const String& _id);
};
