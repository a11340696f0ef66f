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
    EXPECT_EQ(m_level->getTuning().birdsPossibility, 2000); // the sample's, kept

    m_level->loadXML(parseXml(R"(<Map passby_distance="4" game_speed_period="2"/>)").get());
    EXPECT_FLOAT_EQ(m_level->getPassbyDistance(), 16.0f);
    EXPECT_FLOAT_EQ(m_level->getTuning().gameSpeedRate, 3.14159265f / 4);
}

} // namespace
