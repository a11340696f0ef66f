// The game object, the start-up continuations and the profile initialiser.
#include "game/shell/Game.h"

#include "engine/core/FileManager.h"
#include "engine/core/Guard.h"
#include "engine/core/Profile.h"
#include "engine/resource/ResourceManager.h"
#include "engine/ui/NewProfile.h"
#include "engine/ui/SelectProfile.h"
#include "game/level/LevelState.h"
#include "game/shell/AwardManager.h"
#include "game/shell/DemoScreen.h"
#include "game/shell/TutorialManager.h"

using namespace Engine;

namespace {
constexpr Int PRODUCT_COUNT = 34;
constexpr const char* LEVEL_FILE = "LevelMap.lvl";
} // namespace

String getStaticString(const String& _prefix, Int _index) { return _prefix + std::to_string(_index); }

cGame::cGame(Bool _noSave) : m_noSave(_noSave) {
    if (cProfile* profile = cProfile::instance(); profile && !m_noSave) profile->setPlayed();
}

cGame::~cGame() noexcept = default;

cLevelState* cGame::getLevelState(Int _level) {
    const auto it = m_levels.find(_level);
    return it == m_levels.end() ? nullptr : it->second.get();
}

cLevelState* cGame::createSavedLevel(Int _level) {
    storeLevelState(std::make_unique<cLevelState>(_level));
    return getLevelState(_level);
}

void cGame::storeLevelState(std::unique_ptr<cLevelState> _state) {
    const Int level = _state->getLevel();
    m_levels[level] = std::move(_state);
}

void cGame::saveLevels() {
    guard("cGame::saveLevels", [&] {
        if (m_noSave) return;
        ++m_saveCount;
    });
}

void cGame::onInitProfile() {
    guard("static void cGame::onInitProfile()", [&] {
        // One level per child of the level file's root.
        UInt levels = 0;
        if (cFileManager::instance() && cFileManager::instance()->isExist(LEVEL_FILE)) {
            iXML* document = cResourceManager::instance()->getXML(LEVEL_FILE);
            levels = document->getChildCount();
            document->release();
        }
        profileValues["CurrentLevel"] = -1;
        for (UInt k = 0; k < levels; ++k) profileValues[getStaticString("LevelFlag", static_cast<Int>(k))] = 0;
        for (Int k = 0; k < PRODUCT_COUNT; ++k) profileValues[getStaticString("Product", k)] = 0;
        if (cAwardManager* awards = cAwardManager::instance()) awards->reset();
        if (cTutorialManager* tutorial = cTutorialManager::instance()) tutorial->clearTips();
    });
}

void cGame::onProfileExist() {
    guard("static void cGame::onProfileExist()", [&] {
        const WString user = cProfile::getCurrentUserName();
        // A list that does not read has been set aside: the start goes on as a first start.
        if (!cProfile::isProfilesExist()) {
            onCreateNewProfile();
            return;
        }
        new cProfile(user);
        // The player picks or makes a profile; leaving keeps the current one.
        auto* screen = new cSelectProfile(false);
        screen->setUserOk(&openDemoScreen);
        screen->setUserCancel(&openDemoScreen);
    });
}

void cGame::onCreateNewProfile() {
    guard("static void cGame::onCreateNewProfile()", [&] {
        auto* screen = new cNewProfile();
        screen->setUserOk(&openDemoScreen);
    });
}

void cGame::openDemoScreen() { cDemoScreen::open(); }
