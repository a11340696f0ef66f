// The table of live views by address, each with its creation serial. It sits below every service,
// so that one that keeps a view pointer without knowing views (input handlers) can ask whether the
// view it was given is still the one at that address: a pointer is checked together with the
// serial it was taken with.
#pragma once

#include "engine/core/Types.h"

#include <vector>

namespace Engine {

class cView;

class cLiveViews {
public:
    // Registers a view under the next serial (1, 2, ...; never reused) and answers it.
    static LongLong enter(cView* _view);
    // Called once by a dying view.
    static void leave(const cView* _view);

    // The serial of the live view at that address; 0 when there is none (null included).
    static LongLong serialOf(const cView* _view);
    // True while the view at that address is the live view that had that serial.
    static Bool isLive(const cView* _view, LongLong _serial);
    // Every live view, by serial.
    static std::vector<cView*> views();
    // How many views are live.
    static std::size_t count();
};

} // namespace Engine
