// The process entry.
#include "game/shell/Entry.h"

#include "engine/app/Engine.h"
#include "engine/core/Context.h"
#include "engine/core/FatalError.h"
#include "engine/core/Guard.h"
#include "engine/core/Profile.h"
#include "engine/core/StringManager.h"
#include "engine/core/Strings.h"
#include "engine/ui/Scavenger.h"
#include "game/level/TacticMap.h"
#include "game/services/AwardManager.h"
#include "game/services/ComicsManager.h"
#include "game/services/GameSounds.h"
#include "game/services/GameStrings.h"
#include "game/services/TutorialManager.h"
#include "game/shell/Game.h"
#include "game/shell/LogLoad.h"
#include "game/shell/Preload.h"
#include "platform/Platform.h"

using namespace Engine;

namespace {

constexpr const char* kRestartRequest = "Restart the game please.";

// The game's text asking for a restart, translated; the built-in English request when the game
// strings never came up, so the dialog is never empty.
String restartText() {
    WString text;
    if (cGameStrings* strings = cGameStrings::instance()) text = strings->getString("restart_game");
    if (cStringManager* table = cStringManager::instance()) text = table->getString(text);
    return text.empty() ? String(kRestartRequest) : wstringToString(text);
}

void closeProfile(cProfile* profile) {
    profile->save();
    delete profile;
}

// What is left of the game when the process ends: every view (screens, the game object and the
// award and tutorial managers among them), the other game singletons and the profile, none of them
// written. They go before the engine, whose resource cache they may still hold.
void deleteGame() {
    try {
        for (cView* view : cView::getLiveViews()) discard(view, ENGINE_WHERE);
        cScavenger::free();
    } catch (...) {
    }
    // The loading screens' music holds a channel and a sound of the services that follow.
    cLogLoad::releaseMusic();
    delete cGameStrings::instance();
    delete cGameSounds::instance();
    delete cProfile::instance();
}

} // namespace

void exitTimeSave() {
    cGame* game = cGame::instance();
    cProfile* profile = cProfile::instance();
    if (game && !game->getNoSave()) {
        if (!game->isCompleted()) {
            const Int currentLevel = profileValues["CurrentLevel"];
            cTacticMap* map = cTacticMap::instance();
            if (map && !map->getNotRunning() && currentLevel >= 0) map->saveBinLevel();
        }
        game->saveLevels();
        if (profile) closeProfile(profile);
    } else if (!game && profile && profile->isPlayed()) {
        // A game was played and left for the main menu: the profile's progress is written as well.
        // A game object that is there with its do-not-save flag set keeps everything unwritten.
        closeProfile(profile);
    }
}

int gameMain() {
    cEngine* engine = nullptr;
    int exitCode = 0;
    try {
        sContext context;
        engine = createEngine(context);
        if (engine->isSecondInstance()) {
            delete engine;
            return 0;
        }
        try {
            cProfile::setInitCallback(&cGame::onInitProfile);
            new cGameSounds();
            new cGameStrings();
            new cAwardManager();
            new cTutorialManager();
            new cComicsManager();
            new cPreload(&cGame::onProfileExist, &cGame::onCreateNewProfile);
            engine->process();
            exitTimeSave();
        } catch (...) {
            Platform::windows().messageBox("Error", restartText(), Platform::eMessageBoxIcon::Exclamation);
            fatalError(callStack());
            callStack().clear();
            exitCode = 1;
        }
    } catch (...) {
        // The trace becomes the caught message (or stays as it was) followed by the request.
        try {
            rethrowWithTrace(kRestartRequest);
        } catch (...) {
        }
        fatalError(callStack());
        exitCode = 1;
    }
    deleteGame();
    delete engine;
    return exitCode;
}
