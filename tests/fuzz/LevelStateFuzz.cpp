// Fuzz target: the running level's saved state over arbitrary bytes, entered as level 0's record
// on the headless game over the sample data, then cleared. A state it restores must save again,
// and what it saves must restore too; a state it refuses leaves nothing of itself.
#include "engine/app/Logic.h"
#include "engine/core/Constants.h"
#include "engine/core/Context.h"
#include "engine/core/FileManager.h"
#include "engine/core/Profile.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Timer.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Input.h"
#include "engine/resource/ResourceManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/View.h"
#include "game/level/LevelState.h"
#include "game/level/TacticMap.h"
#include "game/services/GameSounds.h"
#include "game/services/TutorialManager.h"
#include "game/shell/Game.h"
#include "platform/headless/Headless.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

using namespace Engine;

class cFixedStepTimer : public cTimer {
public:
    cFixedStepTimer() : cTimer(CLOCK_MILLISECONDS) {}
    void process() override {}
    Float getFrameTime() override { return 1.0f / 60; }
    Float getRealFrameTime() override { return 1.0f / 60; }
};

// The engine's services, the game object (which writes nothing) and the level screen, made once
// and kept for the whole run; the per-user directory is removed at exit.
struct sWorld {
    sWorld() {
        Platform::Headless::reset();
        char pattern[] = "/tmp/quorvin-fuzz-XXXXXX";
        home = mkdtemp(pattern);
        Platform::Headless::paths().m_userDataHome = (home / "data").string();
        std::filesystem::create_directories(home / "data");
        files = std::make_unique<cFileManager>(QUORVIN_DATA_DIR, "pack");
        cache = std::make_unique<cResourceManager>();
        constants = std::make_unique<cConstants>("sys/constants.xml");
        settings = std::make_unique<cSettings>("sys/settings.xml");
        window = Platform::windows().createWindow({});
        context.h_wnd = window.get();
        graphics = std::make_unique<cGraphics>(context);
        input = std::make_unique<cInput>(context);
        timer = std::make_unique<cFixedStepTimer>();
        sounds = std::make_unique<cSoundManager>();
        logic = std::make_unique<cLogic>();
        gameSounds = std::make_unique<cGameSounds>();
        new cTutorialManager();
        game = new cGame(nullptr, true);
        map = new cTacticMap(game);
        map->show();
        map->enable();
        map->absoluteEnable();
        // The error log of refused states goes beside the per-user directory.
        std::filesystem::current_path(home);
        static const std::filesystem::path removed = home;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removed, ec);
        });
    }

    // The level cleared and its views deleted, until nothing more goes.
    void leave() {
        map->clear();
        std::size_t live = 0;
        do {
            live = cView::getLiveViews().size();
            cScavenger::free();
        } while (cView::getLiveViews().size() < live);
    }

    std::filesystem::path home;
    std::unique_ptr<cFileManager> files;
    std::unique_ptr<cResourceManager> cache;
    std::unique_ptr<cConstants> constants;
    std::unique_ptr<cSettings> settings;
    std::unique_ptr<Platform::iWindow> window;
    sContext context;
    std::unique_ptr<cGraphics> graphics;
    std::unique_ptr<cInput> input;
    std::unique_ptr<cTimer> timer;
    std::unique_ptr<cSoundManager> sounds;
    std::unique_ptr<cLogic> logic;
    std::unique_ptr<cGameSounds> gameSounds;
    cGame* game = nullptr;
    cTacticMap* map = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static sWorld world;
    seedRandom(1);
    profileValues["CurrentLevel"] = 0;
    const std::vector<unsigned char> bytes(data, data + size);
    world.game->createSavedLevel(0)->getBytes() = bytes;
    if (world.map->restoreBinLevel()) {
        // What it saves replaces the record and restores as well.
        world.map->saveBinLevel();
        world.leave();
        if (!world.map->restoreBinLevel()) std::abort();
    } else if (!world.map->getBuildingSet().empty() || !world.map->getPoints().empty() ||
               !world.map->getMen().empty()) {
        std::abort();
    }
    world.leave();
    return 0;
}
