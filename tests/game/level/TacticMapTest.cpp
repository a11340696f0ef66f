// The level screen's stand-in between the world map's nodes and its way back: entering a level
// hands over to it at once, Back writes the level's head and entry count into its record and
// returns to the world map, whose caption then lists the level; the stock and men of the document;
// the cursor resting at an edge scrolls the level to that end of its map.
#include "game/level/TacticMap.h"

#include "engine/core/Profile.h"
#include "game/level/LevelState.h"
#include "game/shell/Game.h"
#include "game/shell/StrategicMap.h"
#include "support/ShellFixture.h"
#include "support/WidgetFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Engine;
using namespace TestSupport;

namespace {

class TacticMapTest : public cShellFixture {
protected:
    void SetUp() override {
        cShellFixture::SetUp();
        startShell();
        new cProfile(u"Ann");
        new cGame(nullptr, false);
        ASSERT_TRUE(frames(40, [] { return cStrategicMap::instance() != nullptr; }));
        frame();
        m_map = cStrategicMap::instance();
        m_level = cTacticMap::instance();
        ASSERT_TRUE(m_level);
    }
    void enter(std::size_t _level) {
        click(m_map->getNode(_level));
        EXPECT_EQ(profileValues["CurrentLevel"], static_cast<Int>(_level));
        EXPECT_TRUE(profileFlags["LevelOpen" + std::to_string(_level)]);
    }
    // The record's bytes: a short 0, no bridges, previous level -1, the entry count.
    static std::vector<unsigned char> record(Int _count) {
        std::vector<unsigned char> bytes{0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
        for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<unsigned char>(_count >> (8 * k)));
        return bytes;
    }

    cStrategicMap* m_map = nullptr;
    cTacticMap* m_level = nullptr;
};

TEST_F(TacticMapTest, EnteringALevelHandsOverToItAtOnce) {
    EXPECT_EQ(m_map->getNodeCount(), 5u);
    EXPECT_FALSE(m_level->isVisible());
    EXPECT_TRUE(m_level->getNotRunning());
    enter(2);
    EXPECT_FALSE(m_map->isVisible());
    EXPECT_FALSE(m_map->isEnabled());
    EXPECT_TRUE(m_level->isVisible());
    EXPECT_TRUE(m_level->isEnabled());
    EXPECT_TRUE(m_level->isAbsoluteEnabled());
    EXPECT_FALSE(m_level->getNotRunning());
    EXPECT_FALSE(m_level->getDialogOpen());
    EXPECT_TRUE(m_level->isBound());
    EXPECT_EQ(m_level->getBindAllCount(), 1);
    EXPECT_EQ(m_level->getLevelNumber()->getText(), u"Level 2");
}

// The root's tuning keys: absent ones keep their defaults, the distances are squared, a zero
// game-speed period becomes 1 and the bridge times are shares of the zoom time.
TEST_F(TacticMapTest, TheTuningKeysAreConvertedAsTheyAreRead) {
    m_level->loadXML(parseXml(R"(<Map game_speed_period="0" new_level_show_bridges="0.5"
        new_level_effect_time="2" push_off_distance="3" anti_glue_speed="1.5"/>)").get());
    EXPECT_FLOAT_EQ(m_level->getPassbyDistance(), 100.0f);
    EXPECT_FLOAT_EQ(m_level->getTuning().pushOffDistance, 9.0f);
    EXPECT_FLOAT_EQ(m_level->getTuning().gameSpeedPeriod, 1.0f);
    EXPECT_TRUE(std::isfinite(m_level->getTuning().gameSpeedRate));
    EXPECT_FLOAT_EQ(m_level->getTuning().newLevelShowBridges, 1.0f);
    EXPECT_FLOAT_EQ(m_level->getTuning().newLevelHideBridges, 0.0f);
    EXPECT_FLOAT_EQ(m_level->getAntiGlueSpeed(), 1.5f);
    EXPECT_FLOAT_EQ(m_level->getAntiGlueDistance(), 20.0f);
    EXPECT_FLOAT_EQ(m_level->getTasksProcessDelay(), 0.25f);
    EXPECT_EQ(m_level->getTuning().birdsPossibility, 1);

    m_level->loadXML(parseXml(R"(<Map passby_distance="4" game_speed_period="2"/>)").get());
    EXPECT_FLOAT_EQ(m_level->getPassbyDistance(), 16.0f);
    EXPECT_FLOAT_EQ(m_level->getTuning().gameSpeedRate, 3.14159265f / 4);
}

TEST_F(TacticMapTest, TheStockAndTheMenComeFromTheDocument) {
    EXPECT_EQ(m_level->getGlobalCargo(false), sResourceCargo(50, 20, 30, 10, 5));
    EXPECT_EQ(m_level->getGlobalCargo(true), sResourceCargo(50, 20, 30, 10, 5));
    EXPECT_EQ(m_level->getMenAmount(), 4);
}

TEST_F(TacticMapTest, TheWidgetPanelIsAChildOfTheLevelScreenAndRunsWithIt) {
    cWidgetDemo* panel = m_level->getWidgetDemo();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getParent(), m_level);
    EXPECT_FALSE(panel->isVisible());
    enter(0);
    EXPECT_TRUE(panel->isVisible());
    ASSERT_TRUE(panel->getLockedBuyButton());
    EXPECT_TRUE(panel->getLockedBuyButton()->isVisible());
    click(panel->getToggleButton());
    EXPECT_TRUE(panel->getLockedBuyButton()->getBuyable());
    click(m_level->getBackButton());
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(TacticMapTest, BackSavesTheLevelAndReturnsToTheWorldMapWhoseCaptionListsIt) {
    enter(2);
    EXPECT_EQ(m_map->getCaption()->getText(), u"Saved:");
    click(m_level->getBackButton());
    ASSERT_TRUE(cGame::instance()->getLevelState(2));
    EXPECT_EQ(cGame::instance()->getLevelState(2)->getBytes(), record(1));
    EXPECT_TRUE(m_level->getNotRunning());
    EXPECT_TRUE(m_level->getDialogOpen());
    EXPECT_FALSE(m_level->isBound());
    EXPECT_FALSE(m_level->isVisible());
    EXPECT_FALSE(m_level->isEnabled());
    EXPECT_FALSE(m_level->isAbsoluteEnabled());
    EXPECT_TRUE(m_map->isVisible());
    EXPECT_TRUE(m_map->isEnabled());
    EXPECT_EQ(m_map->getCaption()->getText(), u"Saved: 2");
    // Again: the count goes on from the saved state.
    enter(2);
    EXPECT_EQ(m_level->getEnterCount(), 2);
    click(m_level->getBackButton());
    EXPECT_EQ(cGame::instance()->getLevelState(2)->getBytes(), record(2));
    EXPECT_TRUE(m_map->isVisible());
    // A replay starts from the beginning.
    m_map->startLevel(2, true);
    EXPECT_EQ(m_level->getEnterCount(), 1);
}

TEST_F(TacticMapTest, TheCursorRestingAtAnEdgeScrollsTheLevelToThatEndOfTheMap) {
    enter(0);
    const Float end = m_level->getMapWidth() - 800;
    ASSERT_EQ(end, 800);
    std::vector<cView*> created = m_level->getCreated();
    ASSERT_FALSE(created.empty());
    auto* backdrop = dynamic_cast<cControl*>(created.front());
    ASSERT_TRUE(backdrop);
    const Float home = backdrop->getPosition().x;
    const auto restAt = [&](Int _x) {
        window().m_cursorX = _x;
        window().m_cursorY = 300;
        Engine::UI::getCursorPosition() = Vector2(static_cast<Float>(_x), 300);
        Platform::Headless::input().mouseMove(1, 0);
    };
    restAt(799);
    EXPECT_TRUE(frames(200, [&] { return m_level->getScrollOffset() == end; }));
    EXPECT_TRUE(m_level->getMovePicRight()->isVisible());
    EXPECT_FLOAT_EQ(backdrop->getPosition().x, home - end);
    // The level's number and Back stay where they are.
    EXPECT_EQ(m_level->getBackButton()->getPosition(), Vector2(680, 560));
    restAt(0);
    EXPECT_TRUE(frames(200, [&] { return m_level->getScrollOffset() == 0; }));
    EXPECT_FLOAT_EQ(backdrop->getPosition().x, home);
    // At rest in the middle the arrows go.
    restAt(400);
    EXPECT_TRUE(frames(
        20, [&] { return !m_level->getMovePicLeft()->isVisible() && !m_level->getMovePicRight()->isVisible(); }));
}

TEST_F(TacticMapTest, TheExitTimeSaveWritesTheRunningLevelsRecord) {
    enter(0);
    ASSERT_FALSE(m_level->getNotRunning());
    m_level->saveBinLevel();
    EXPECT_EQ(cGame::instance()->getLevelState(0)->getBytes(), record(1));
}

} // namespace
