// The game object, the start-up continuations and the profile initialiser.
#include "game/shell/Game.h"

#include "engine/core/FileManager.h"
#include "engine/core/Guard.h"
#include "engine/core/Profile.h"
#include "engine/resource/ResourceManager.h"
#include "engine/ui/NewProfile.h"
#include "game/level/LevelState.h"
#include "game/services/AwardManager.h"
#include "game/services/TutorialManager.h"
#include "game/shell/LogLoad.h"
#include "game/shell/MainMenu.h"
#include "game/shell/SaveFile.h"
#include "game/shell/StrategicMap.h"

using namespace Engine;

namespace {
// Takes the game from start-up to the main menu and the world map, and holds the level states
// between reads and writes of the save file. Loading runs in stages: each one hands cLogLoad a
// static function to continue with, so onProfileExist leads to runProfileExist, onCreateNewProfile
// to runCreateNewProfile and, after the name is entered, onNewProfileCreated, and the constructor
// to onGameStarted. The states live in m_levels by level id, and cSaveFile turns them into bytes
// and back.
constexpr Int PRODUCT_COUNT = 34;
constexpr const char* LEVEL_FILE = "LevelMap.lvl";
constexpr const char* DOCUMENT = "Game.xml";
constexpr const char* MAIN_MENU_LOG = "reslog_mainmenu.xml";
constexpr const char* WORLD_MAP_LOG = "reslog_strategic.xml";
constexpr UInt MAIN_MENU_STEP = 3;
constexpr UInt WORLD_MAP_STEP = 8;
constexpr Int MAIN_MENU_MUSIC = 1;
constexpr Int GAME_MUSIC = 2;

// Turns a missing file manager into an exception, so callers can use the reference without a
// check.
cFileManager& files() {
    cFileManager* files = cFileManager::instance();
    if (!files) throw "No file manager.";
    return *files;
}
} // namespace

String getStaticString(const String& _prefix, Int _index) { return _prefix + std::to_string(_index); }

cGame::cGame(cView* _parent, Bool _noSave) : cView(_parent), m_noSave(_noSave) {
    guard("cGame::cGame(cView *_parent, Bool _noSave)", [&] {
        iXML* document = cResourceManager::instance()->getXML(DOCUMENT);
        loadXML(document);
        document->release();
        // A game that must not save stops after its document: no save is read, the profile is not
        // marked as played and no world map follows.
        if (m_noSave) return;
        loadLevels();
        if (cProfile* profile = cProfile::instance()) profile->setPlayed();
        new cLogLoad(WORLD_MAP_LOG, &cGame::onGameStarted, WORLD_MAP_STEP, GAME_MUSIC);
    });
}

// Defined here because the header only declares cLevelState, and the map's unique_ptr needs the
// complete type to delete it.
cGame::~cGame() noexcept = default;

// The pointer is borrowed from m_levels and dies when the state of that id is replaced or the game
// object goes.
cLevelState* cGame::getLevelState(Int _level) {
    const auto it = m_levels.find(_level);
    return it == m_levels.end() ? nullptr : it->second.get();
}

cLevelState* cGame::createSavedLevel(Int _level) {
    storeLevelState(std::make_unique<cLevelState>(_level));
    // Finds the new state only because it was stored under its own getLevel(), which must equal
    // the id given to its constructor.
    return getLevelState(_level);
}

void cGame::storeLevelState(std::unique_ptr<cLevelState> _state) {
    const Int level = _state->getLevel();
    // A new id gets a fresh slot; for a known id the assignment frees the old state, and pointers
    // handed out for it dangle.
    m_levels[level] = std::move(_state);
}

void cGame::saveLevels() {
    guard("void cGame::saveLevels()", [&] {
        if (m_noSave) return;
        // The whole image is built before the file is touched, so a failure here leaves the old
        // save as it was.
        const std::vector<unsigned char> image = cSaveFile::image(m_levels);
        // Copying by range keeps zero bytes, which a C string would end at.
        files().replaceFile(cSaveFile::fileName(), std::string(image.begin(), image.end()));
    });
}

void cGame::loadLevels() {
    guard("void cGame::loadLevels()", [&] {
        const String name = cSaveFile::fileName();
        // A profile that has never saved has no file, which is no error; m_levels stays as it is.
        if (!files().isExist(name)) return;
        const std::vector<unsigned char> bytes = cSaveFile::readFile(name);
        cSaveFile save;
        save.read(bytes);
        save.applyAwards();
        save.applyRest(m_levels);
        if (save.getProblems().empty()) return;
        // What was read stays in use; the file stays in place until the next save replaces it.
        save.logProblems(name);
        // The copy is written from the bytes that were parsed, so it holds exactly what caused the
        // problems.
        cSaveFile::keepDamagedCopy(name, bytes);
    });
}

void cGame::loadAwards() {
    guard("static void cGame::loadAwards()", [&] {
        const String name = cSaveFile::fileName();
        if (!files().isExist(name)) return;
        cSaveFile save;
        save.read(cSaveFile::readFile(name));
        save.applyAwards();
        save.logProblems(name);
    });
}

void cGame::onInitProfile() {
    guard("static void cGame::onInitProfile()", [&] {
        // One level per child of the level file's root.
        UInt levels = 0;
        // Without a level file the count stays 0 and no level flags are set.
        if (cFileManager::instance() && cFileManager::instance()->isExist(LEVEL_FILE)) {
            iXML* document = cResourceManager::instance()->getXML(LEVEL_FILE);
            levels = document->getChildCount();
            document->release();
        }
        // No level: exitTimeSave saves a running level only when this value is 0 or more.
        profileValues["CurrentLevel"] = -1;
        // With three levels in the file this sets LevelFlag0, LevelFlag1 and LevelFlag2 to 0.
        for (UInt k = 0; k < levels; ++k) profileValues[getStaticString("LevelFlag", static_cast<Int>(k))] = 0;
        // Covers Product0 to Product33.
        for (Int k = 0; k < PRODUCT_COUNT; ++k) profileValues[getStaticString("Product", k)] = 0;
        if (cAwardManager* awards = cAwardManager::instance()) awards->reset();
        if (cTutorialManager* tutorial = cTutorialManager::instance()) tutorial->clearTips();
    });
}

void cGame::onProfileExist() {
    guard("static void cGame::onProfileExist()", [&] {
        // Opened before the loading screen starts, so the profile is there when the menu is built.
        new cProfile(cProfile::getCurrentUserName());
        new cLogLoad(MAIN_MENU_LOG, &cGame::runProfileExist, MAIN_MENU_STEP, MAIN_MENU_MUSIC);
    });
}

void cGame::runProfileExist() {
    guard("static void cGame::runProfileExist()", [&] {
        auto* menu = new cMainMenu();
        menu->hide();
        menu->showTransparently();
    });
}

void cGame::onCreateNewProfile() {
    guard("static void cGame::onCreateNewProfile()", [&] {
        new cLogLoad(MAIN_MENU_LOG, &cGame::runCreateNewProfile, MAIN_MENU_STEP, MAIN_MENU_MUSIC);
    });
}

void cGame::runCreateNewProfile() {
    guard("static void cGame::runCreateNewProfile()", [&] {
        cMainMenu::loadFixedBack();
        auto* screen = new cNewProfile();
        // The main menu waits for this callback, which runs once the player has confirmed the new
        // profile.
        screen->setUserOk(&cGame::onNewProfileCreated);
        screen->hide();
        screen->showTransparently();
        screen->enable();
    });
}

void cGame::onNewProfileCreated() {
    guard("static void cGame::onNewProfileCreated()", [&] {
        // An existing menu is reused and a new one made only when there is none, so both cases end
        // with one menu.
        cMainMenu* menu = cMainMenu::instance() ? cMainMenu::instance() : new cMainMenu();
        menu->hide();
        menu->showTransparently();
        menu->enable();
        // An existing menu may still show the previous user's name.
        menu->updateUserName();
        if (cTutorialManager* tutorial = cTutorialManager::instance()) tutorial->clearTips();
    });
}

void cGame::onGameStarted() {
    guard("static void cGame::onGameStarted()", [&] { new cStrategicMap(cGame::instance()); });
}
