// The demo program: the engine on the sample data with the UI framework's demo screen and the game
// kit's screen behind its button, until the window closes. The game's texts are loaded for the
// kit's tooltips; no level screen runs. Exit code 0 after a normal exit, 1 after a fatal error.
#include "demo/DemoScreen.h"

#include "engine/app/Engine.h"
#include "engine/core/Context.h"
#include "engine/core/FatalError.h"
#include "engine/core/Guard.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/View.h"
#include "game/services/GameStrings.h"

#include <memory>

using namespace Engine;

int main() {
    cEngine* engine = nullptr;
    std::unique_ptr<cGameStrings> strings;
    int exitCode = 0;
    try {
        sContext context;
        engine = createEngine(context);
        if (engine->isSecondInstance()) {
            delete engine;
            return 0;
        }
        try {
            strings = std::make_unique<cGameStrings>();
            cDemoScreen::open();
            engine->process();
        } catch (...) {
            fatalError(callStack());
            callStack().clear();
            exitCode = 1;
        }
    } catch (...) {
        try {
            rethrowWithTrace("Restart the program please.");
        } catch (...) {}
        fatalError(callStack());
        exitCode = 1;
    }
    // The views go before the engine, whose resource cache they hold.
    try {
        for (cView* view : cView::getLiveViews()) discard(view, ENGINE_WHERE);
        cScavenger::free();
    } catch (...) {}
    strings.reset();
    delete engine;
    return exitCode;
}
