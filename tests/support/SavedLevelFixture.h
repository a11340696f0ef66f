// The running shell with a profile and the world map, its level screen at hand: level 0 of the
// sample data entered, its state saved into the game and the level restored from it, the error log
// in a directory of the test's own.
#pragma once

#include "engine/core/Profile.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/View.h"
#include "game/buildings/Building.h"
#include "game/buildings/StartPoint.h"
#include "game/level/LevelState.h"
#include "game/level/TacticMap.h"
#include "game/shell/Game.h"
#include "game/shell/StrategicMap.h"
#include "support/ShellFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace TestSupport {

class cSavedLevelFixture : public cShellFixture {
protected:
    using BYTES = std::vector<unsigned char>;

    void SetUp() override {
        cShellFixture::SetUp();
        startShell();
        new Engine::cProfile(u"Ann");
        new cGame(nullptr, false);
        ASSERT_TRUE(frames(40, [] { return cStrategicMap::instance() != nullptr; }));
        frame();
        m_level = cTacticMap::instance();
        ASSERT_TRUE(m_level);
    }
    // Level 0 entered, played up to the caravan's men.
    void enter() {
        Engine::profileValues["CurrentLevel"] = 0;
        m_level->initialize(false);
        while (m_level->isZoomingIn()) m_level->rollIncreaseEffect(0.25f);
        ASSERT_FALSE(m_level->getNotRunning());
        // The caravan drives in over the start point's bridge and brings the men.
        ASSERT_TRUE(frames(2000, [this] {
            const cStartPoint* start = m_level->getStartPoint();
            return !start || start->getMenBorn() == 1;
        }));
    }
    cGame* game() { return cGame::instance(); }
    BYTES saved() {
        m_level->saveBinLevel();
        cLevelState* state = game()->getLevelState(0);
        return state ? state->getBytes() : BYTES();
    }
    void setSaved(const BYTES& _bytes) { game()->createSavedLevel(0)->getBytes() = _bytes; }
    // The level emptied and its views deleted, then built again from its saved state.
    bool restore() {
        leave();
        return m_level->restoreBinLevel();
    }
    // The level cleared and its views deleted: a deletion can hand children to the next one, so
    // deletions run until nothing more goes.
    void leave() {
        m_level->clear();
        std::size_t live = 0;
        do {
            live = Engine::cView::getLiveViews().size();
            Engine::cScavenger::free();
        } while (Engine::cView::getLiveViews().size() < live);
    }
    cBuilding* ofType(Int _type) {
        for (const auto& [serial, building] : m_level->getBuildingSet())
            if (building->getType() == _type) return building;
        return nullptr;
    }
    std::vector<std::string> errorLines() const {
        std::istringstream in(readFile(m_cwd.path() / "error.log"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] == '[') lines.push_back(line);
        return lines;
    }
    // The bytes a restore of the state saves again: the same, but for the start point's count of
    // its initial states since the state was read, one more. Level 0's start point: no previous
    // level, 3 men at the start, 8 at most, then that count.
    static BYTES restoredForm(BYTES _bytes) {
        for (std::size_t at = 0; at + 16 <= _bytes.size(); ++at) {
            if (getInt(_bytes, at) == -1 && getInt(_bytes, at + 4) == 3 && getInt(_bytes, at + 8) == 8) {
                putInt(_bytes, at + 12, getInt(_bytes, at + 12) + 1);
                return _bytes;
            }
        }
        ADD_FAILURE() << "no start point in the state";
        return _bytes;
    }
    static void putInt(BYTES& _bytes, std::size_t _at, Int _value) { std::memcpy(&_bytes[_at], &_value, 4); }
    static Int getInt(const BYTES& _bytes, std::size_t _at) {
        Int value = 0;
        std::memcpy(&value, &_bytes[_at], 4);
        return value;
    }

    cTempDir m_cwd{true}; // where the error log goes
    cTacticMap* m_level = nullptr;
};

} // namespace TestSupport
