// The comics panel. Plays no comics yet: starting them records their number and runs the
// continuation at once.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/ui/View.h"

#include <vector>

class cComicsManager : public Engine::cView, public Engine::cSingleton<cComicsManager> {
public:
    using fContinuation = void (*)();

    cComicsManager() = default;
    ~cComicsManager() noexcept override = default;

    void startComics(Int _comics, fContinuation _then) {
        m_played.push_back(_comics);
        if (_then) _then();
    }
    // The comics started, in order.
    const std::vector<Int>& getPlayed() const { return m_played; }

private:
    std::vector<Int> m_played;
};
