// The level screen over the shipped levels and the world map: level 0 built and handed over after its zoom
// (its way points, looks and network), leaving through the game menu with the level's state
// written, leaving one level and entering another with nothing of the first left, every
// shipped level entering, the tuning keys, and the exit-time save.
#include "game/level/TacticMap.h"

#include "engine/core/Profile.h"
#include "engine/ui/Letter.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/Storage.h"
#include "game/buildings/Bridge.h"
#include "game/buildings/Building.h"
#include "game/buildings/StartPoint.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/LevelBackgroundObject.h"
#include "game/level/LevelState.h"
#include "game/level/Utils.h"
#include "game/level/WayPoint.h"
#include "game/men/Man.h"
#include "game/roads/DamagedRoad.h"
#include "game/roads/PlayerFence.h"
#include "game/roads/Road.h"
#include "game/shell/Game.h"
#include "game/shell/GameMenu.h"
#include "game/shell/StrategicMap.h"
#include "game/shell/YesNoExt.h"
#include "support/ShellFixture.h"
#include "support/WidgetFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

using namespace Engine;
using namespace TestSupport;

namespace {

constexpr UInt KEY_ESCAPE = 0x01;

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
    // A click on the level's node, then frames until its zoom-in has ended.
    void enter(std::size_t _level) {
        click(m_map->getNode(_level));
        EXPECT_EQ(profileValues["CurrentLevel"], static_cast<Int>(_level));
        EXPECT_TRUE(Platform::Headless::windows().m_messageBoxes.empty());
        EXPECT_TRUE(frames(1000, [&] { return !m_level->isNewLevelEffectRunning(); }));
        // The caravan drives in and brings the first men.
        EXPECT_TRUE(frames(2000, [&] {
            const cStartPoint* start = m_level->getStartPoint();
            return !start || start->getMenBorn() == 1;
        }));
    }
    // Escape, World map and Yes.
    void leave() {
        key(KEY_ESCAPE);
        cGameMenu* menu = cGameMenu::instance();
        ASSERT_TRUE(frames(40, [&] { return menu->getAlpha() >= 1; }));
        click(menu->getMapButton());
        cYesNoExt* dialog = nullptr;
        ASSERT_TRUE(frames(40, [&] {
            for (cView* view : cView::getLiveViews())
                if (auto* found = dynamic_cast<cYesNoExt*>(view)) dialog = found;
            return dialog && dialog->getAlpha() >= 1;
        }));
        click(dialog->getYesButton());
        // Through the zoom-out.
        ASSERT_TRUE(frames(1000, [&] { return m_map->isEnabled() && !menu->isVisible(); }));
    }
    // The head of a level's state that the world map reads: completed, one bridge's mark, the
    // previous level.
    static std::vector<unsigned char> head(const std::vector<unsigned char>& _bytes) {
        return std::vector<unsigned char>(_bytes.begin(), _bytes.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(_bytes.size(), 14)));
    }
    cWayPoint* wayPoint(Int _point) { return m_level->getPoints()[static_cast<std::size_t>(_point)].wayPoint; }
    // The level's objects: way points, roads, damaged roads, fences, buildings, background objects,
    // the map's scrolling set and the live views (but the letters of the world map's caption, which
    // lists the saved levels).
    auto census() {
        std::size_t views = 0;
        for (cView* view : cView::getLiveViews()) views += dynamic_cast<cLetter*>(view) ? 0 : 1;
        return std::make_tuple(cStorage<cWayPoint, 0>::storage().size(), cStorage<cRoad, 0>::storage().size(),
            cStorage<cDamagedRoad, 0>::storage().size(), cStorage<cPlayerFence, 0>::storage().size(),
            m_level->getBuildingSet().size(), cLevelBackgroundStorage::storage().size(), m_level->getCreated().size(),
            views);
    }

    cStrategicMap* m_map = nullptr;
    cTacticMap* m_level = nullptr;
};

TEST_F(TacticMapTest, LevelZeroIsBuiltAndHandedOverAfterItsZoom) {
    EXPECT_EQ(m_map->getNodeCount(), 5u);
    EXPECT_FALSE(m_level->isVisible());
    EXPECT_TRUE(m_level->getNotRunning());
    enter(0);
    EXPECT_FALSE(m_map->isVisible());
    EXPECT_FALSE(m_map->isEnabled());
    EXPECT_TRUE(m_level->isVisible());
    EXPECT_TRUE(m_level->isEnabled());
    EXPECT_TRUE(m_level->isAbsoluteEnabled());
    EXPECT_TRUE(m_level->getControlPanel()->isVisible());
    EXPECT_FALSE(m_level->getNotRunning());
    EXPECT_FALSE(m_level->getDialogOpen());
    EXPECT_TRUE(m_level->isBound());
    EXPECT_EQ(m_level->getLevelSize(), Vector2(1600, 600));
    EXPECT_EQ(m_level->getMapWidth(), 1600);
    EXPECT_TRUE(m_level->isWiderThanScreen());
    ASSERT_NE(m_level->getStartPoint(), nullptr);
    EXPECT_FALSE(m_level->getStartPoint()->isArriving());
    EXPECT_EQ(m_level->getStartPoint()->getMenBorn(), 1);
    EXPECT_EQ(m_level->getMenAmount(), 3);
    EXPECT_EQ(m_level->getBuildingSet().size(), 4u);

    // Way points shown on 1, 3, 5 and 6 (1 in the player's look), none on the buildings' points.
    ASSERT_EQ(m_level->getPoints().size(), 8u);
    for (Int point = 0; point < 8; ++point) {
        SCOPED_TRACE(point);
        cWayPoint* shown = wayPoint(point);
        ASSERT_NE(shown, nullptr);
        const Bool expected = point == 1 || point == 3 || point == 5 || point == 6;
        EXPECT_EQ(shown->getVisible(), expected);
        EXPECT_EQ(m_level->getPoints()[static_cast<std::size_t>(point)].playerConnected, point <= 2);
    }
    EXPECT_EQ(wayPoint(1)->getVisualStateName(), "wp_player");
    EXPECT_EQ(wayPoint(3)->getVisualStateName(), "wp_neutral");
    // A road 0-1 and 1-2, a damaged road under every road and open land (5-7 with them), the
    // fence place 5-6.
    EXPECT_EQ((cStorage<cRoad, 0>::storage().size()), 2u);
    EXPECT_EQ((cStorage<cDamagedRoad, 0>::storage().size()), 8u);
    EXPECT_EQ((cStorage<cPlayerFence, 0>::storage().size()), 1u);
    // 8 deep-water pieces, 8 land tiles of three pictures, one placed object.
    EXPECT_EQ(cLevelBackgroundStorage::storage().size(), 8u + 24u + 1u);
}

TEST_F(TacticMapTest, LevelZerosStartPointBearsThreeMenAndThePanelsBuyButtonBuysAFourth) {
    enter(0);
    cStartPoint* start = m_level->getStartPoint();
    ASSERT_NE(start, nullptr);
    // The start point's waiting room holds as many men as its capacity says; the others walk the
    // road to the nearest points with room. Then each waits, each at a place of his own, those at
    // the start point on its ellipse.
    ASSERT_EQ(m_level->getMen().size(), 3u);
    const auto allIdle = [&] {
        for (const auto& man : m_level->getMen())
            if (!man.isValid() || !man->isIdle()) return false;
        return true;
    };
    ASSERT_TRUE(frames(6000, allIdle));
    std::vector<Vector2> places;
    Int atStart = 0;
    for (const auto& man : m_level->getMen()) {
        ASSERT_TRUE(man.isValid());
        EXPECT_TRUE(man->getVisible());
        const Vector2 at = man->getPosition();
        if (man->getCurrentPoint() == 0) {
            ++atStart;
            const Float dx = (at.x - 160) / start->getEllipseA(), dy = (at.y - 420) / start->getEllipseB();
            EXPECT_NEAR(dx * dx + dy * dy, 1.0f, 1e-3f);
        }
        for (const Vector2& other : places) EXPECT_NE(at, other);
        places.push_back(at);
    }
    EXPECT_EQ(atStart, m_level->getPointCapacity(0));
    EXPECT_LT(atStart, 3);
    cControlPanel* panel = m_level->getControlPanel();
    EXPECT_TRUE(panel->getVisible());
    EXPECT_EQ(panel->getStockText(), u"Money 300  Food 10  Wood 20  Stone 10  Iron 0");
    EXPECT_EQ(panel->getMenText(), u"3/8");
    EXPECT_TRUE(panel->getCanBuyMan());

    click(panel->getBuyManButton());
    ASSERT_EQ(m_level->getMen().size(), 4u);
    EXPECT_EQ(m_level->getMen().back()->getCurrentPoint(), 0);
    EXPECT_EQ(panel->getStockText(), u"Money 250  Food 5  Wood 20  Stone 10  Iron 0");
    EXPECT_EQ(panel->getMenText(), u"4/8");
    EXPECT_EQ(m_level->getStatistics()[cTacticMap::STAT_MEN_BOUGHT], 1);
}

TEST_F(TacticMapTest, LeavingThroughTheGameMenuWritesTheHeadOfTheLevelsStateAndShowsTheWorldMap) {
    enter(0);
    leave();
    ASSERT_TRUE(cGame::instance()->getLevelState(0));
    // Not completed, one bridge without a mark, no previous level.
    EXPECT_EQ(head(cGame::instance()->getLevelState(0)->getBytes()),
        (std::vector<unsigned char>{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    // A finished level's bridge gives its mark.
    enter(0);
    std::vector<cBridge*> bridges;
    cUtils::getLevelBridges(bridges);
    ASSERT_EQ(bridges.size(), 1u);
    // Loaded within its gold time: the gold mark.
    ASSERT_LT(bridges[0]->getElapsedTime(), bridges[0]->getGoldTime());
    bridges[0]->setupFlags();
    bridges[0]->setLoaded(true);
    m_level->setLevelCompleted(true);
    leave();
    EXPECT_EQ(head(cGame::instance()->getLevelState(0)->getBytes()),
        (std::vector<unsigned char>{1, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(m_level->getNotRunning());
    EXPECT_FALSE(m_level->isBound());
    EXPECT_FALSE(m_level->isVisible());
    EXPECT_TRUE(m_map->isVisible());
    EXPECT_EQ(m_map->getCaption()->getText(), u"Saved: 0");
}

TEST_F(TacticMapTest, LeavingALevelAndEnteringAnotherLeavesOnlyTheSecondLevelsObjects) {
    // Level 1 entered alone: what it makes.
    enter(1);
    leave();
    frame();
    frame();
    const auto empty = census();
    enter(1);
    frame();
    const auto levelOne = census();
    leave();
    frame();
    frame();
    EXPECT_EQ(census(), empty);
    // Level 0, then level 1 again: the same as level 1 alone.
    enter(0);
    frame();
    EXPECT_NE(census(), levelOne);
    leave();
    enter(1);
    frame();
    EXPECT_EQ(census(), levelOne);

    for (const auto& [serial, building] : m_level->getBuildingSet())
        for (Int point : building->getUnderPoints()) EXPECT_EQ(m_level->getPoints()[static_cast<std::size_t>(point)].building, building);
}

TEST_F(TacticMapTest, EveryShippedLevelEntersWithoutAnError) {
    for (std::size_t level = 0; level < 5; ++level) {
        SCOPED_TRACE(level);
        enter(level);
        EXPECT_FALSE(m_level->getNotRunning());
        EXPECT_NE(m_level->getStartPoint(), nullptr);
        EXPECT_GT(m_level->getPoints().size(), 0u);
        EXPECT_GT(cLevelBackgroundStorage::storage().size(), 0u);
        if (level > 0) {
            EXPECT_EQ(m_level->getStatistics()[cTacticMap::STAT_BUNKERS], 1);
        }
        leave();
    }
    EXPECT_TRUE(Platform::Headless::windows().m_messageBoxes.empty());
}

// The root's tuning keys: absent ones keep their values, the distances are squared, a zero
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
    EXPECT_EQ(m_level->getTuning().birdsPossibility, 2000); // the sample's, kept

    m_level->loadXML(parseXml(R"(<Map passby_distance="4" game_speed_period="2"/>)").get());
    EXPECT_FLOAT_EQ(m_level->getPassbyDistance(), 16.0f);
    EXPECT_FLOAT_EQ(m_level->getTuning().gameSpeedRate, 3.14159265f / 4);
}

TEST_F(TacticMapTest, TheExitTimeSaveWritesTheRunningLevelsState) {
    enter(0);
    ASSERT_FALSE(m_level->getNotRunning());
    m_level->saveBinLevel();
    EXPECT_EQ(head(cGame::instance()->getLevelState(0)->getBytes()),
        (std::vector<unsigned char>{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_GT(cGame::instance()->getLevelState(0)->getBytes().size(), 14u);
}

} // namespace
