// The tutorial tips. Shows none yet, so every button may be pressed.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/ui/View.h"

class cTutorialManager : public Engine::cSingleton<cTutorialManager> {
public:
    cTutorialManager() = default;
    ~cTutorialManager() override = default;

    // Forgets which tips were shown, for a fresh profile.
    void clearTips() {}
    Bool canPressButton(Engine::cView*) { return true; }
};
