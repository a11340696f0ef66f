// The game object: exists from the main menu's Start until the player goes back to the main menu;
// it writes the profile save file. Also the start-up continuations and the profile initialiser.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/ui/View.h"

#include <map>
#include <memory>

class cLevelState;

class cGame : public Engine::cView, public Engine::cSingleton<cGame> {
public:
    // Reads "Game.xml" through the view loader. With noSave clear it reads the profile save file,
    // marks the open profile as played, so the exit writes it, and starts the world map's loading
    // screen, which leads to the world map.
    cGame(Engine::cView* _parent, Bool _noSave);
    ~cGame() noexcept override;

    // While set, nothing of the game is written, at exit or elsewhere.
    Bool& getNoSave() { return m_noSave; }
    void setNoSave(const Bool& _noSave) { m_noSave = _noSave; }
    // Set once the closing comics after the last level have ended.
    Bool isCompleted() const { return m_completed; }
    void setCompleted(Bool _completed) { m_completed = _completed; }

    // Writes the current profile's save file whole through the safe writer: the awards, the tips'
    // states, the products and the held level states. Nothing while noSave is set. On an error the
    // old file stays and the error passes on.
    void saveLevels();
    // Reads the current profile's save file, when there is one, into the award table, the tips'
    // states, the products and the held level states. A damaged file gives what was read whole
    // before the damage; its problems go to the error log and a copy is kept beside it.
    void loadLevels();
    // Takes only the awards of the current profile's save file into the award table; needs no game
    // object. What is wrong anywhere in the file goes to the error log; the file is never copied
    // or moved, so a game started afterwards still reads the rest of it.
    static void loadAwards();

    // The saved state of a level, or none.
    cLevelState* getLevelState(Int _level);
    // A new, empty state for the level, held in place of any earlier one, which is freed.
    cLevelState* createSavedLevel(Int _level);
    // Holds the state under its level id, freeing any earlier one of that id.
    void storeLevelState(std::unique_ptr<cLevelState> _state);
    // The held states, ascending by level id.
    const std::map<Int, std::unique_ptr<cLevelState>>& getLevelStates() const { return m_levels; }

    // The profile store's initialisation callback: a fresh profile's starting values.
    static void onInitProfile();
    // Start-up with a profile list that names the current user: opens that profile and leads
    // through the main-menu loading screen to the main menu.
    static void onProfileExist();
    static void runProfileExist();
    // Start-up without one: the main-menu loading screen, then the profile creation screen over
    // the fixed background, then the main menu.
    static void onCreateNewProfile();
    static void runCreateNewProfile();
    static void onNewProfileCreated();
    // The end of the world map's loading screen: the world map under the game object.
    static void onGameStarted();

private:
    std::map<Int, std::unique_ptr<cLevelState>> m_levels;
    Bool m_noSave;
    Bool m_completed = false;
};

// The prefix followed by the decimal index without leading zeros.
String getStaticString(const String& _prefix, Int _index);
