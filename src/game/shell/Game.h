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
    // With noSave clear the open profile counts as played, so the exit writes it.
    explicit cGame(Bool _noSave);
    ~cGame() noexcept override;

    // While set, nothing of the game is written, at exit or elsewhere.
    Bool& getNoSave() { return m_noSave; }
    void setNoSave(const Bool& _noSave) { m_noSave = _noSave; }
    // Set once the closing comics after the last level have ended.
    Bool isCompleted() const { return m_completed; }
    void setCompleted(Bool _completed) { m_completed = _completed; }

    // Writes the profile save file; nothing while noSave is set. The file holds the awards, the
    // tips, the products and the level states, which the game does not keep yet: a save is counted.
    void saveLevels();
    Int getSaveCount() const { return m_saveCount; }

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
    // Start-up with a profile list: opens the profile it names as current user and the profile
    // selection screen; after it, the demo screen in place of the main menu.
    static void onProfileExist();
    // Start-up without one: the profile creation screen, then the demo screen.
    static void onCreateNewProfile();
    // What follows either screen.
    static void openDemoScreen();

private:
    std::map<Int, std::unique_ptr<cLevelState>> m_levels;
    Bool m_noSave;
    Bool m_completed = false;
    Int m_saveCount = 0;
};

// The prefix followed by the decimal index without leading zeros.
String getStaticString(const String& _prefix, Int _index);
