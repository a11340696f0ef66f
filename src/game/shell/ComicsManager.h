// The comics panel. Plays no comics yet: starting them runs the continuation at once.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/ui/View.h"

class cComicsManager : public Engine::cView, public Engine::cSingleton<cComicsManager> {
public:
    using fContinuation = void (*)();

    cComicsManager() = default;
    ~cComicsManager() noexcept override = default;

    void startComics(Int, fContinuation _then) {
        if (_then) _then();
    }
};
