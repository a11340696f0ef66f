// The running level's saved state over the shipped level 0: saved after play and restored to the
// same bytes, locked goods back in store, a second save with fewer buildings, the head with two
// bridges, the exit-time save during the zoom-in, a save that fails half-way; and damaged states:
// every cut of a saved state and a table of corrupt fields, each starting the level from its file.
#include "game/level/TacticMap.h"

#include "engine/core/Profile.h"
#include "engine/ui/Letter.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/Bridge.h"
#include "game/buildings/Building.h"
#include "game/buildings/StartPoint.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/LevelObject.h"
#include "game/level/LevelState.h"
#include "game/men/Man.h"
#include "game/shell/Entry.h"
#include "game/shell/Game.h"
#include "game/shell/StrategicMap.h"
#include "support/SavedLevelFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace Engine;
using namespace TestSupport;

namespace {

// A building whose state cannot be written.
class cUnsavableBuilding : public cBuilding {
public:
    explicit cUnsavableBuilding(cView* _parent) : cBuilding(_parent) {}
    Int getType() override { return 9; }
    void saveBinState(iArch&) override { throw "the store cannot be written"; }
};

class TacticMapStateTest : public cSavedLevelFixture {
protected:
    // The live views but the letters of the world map's caption, which lists the saved levels.
    static std::size_t liveViews() {
        std::size_t views = 0;
        for (cView* view : cView::getLiveViews()) views += dynamic_cast<cLetter*>(view) ? 0 : 1;
        return views;
    }
};

// Play: a man bought, the map scrolled, a counter counted (the men bought), goods moved from the
// start point to the warehouse.
TEST_F(TacticMapStateTest, ALevelSavedAfterPlayIsRestoredAndSavedToTheSameBytes) {
    enter();
    m_level->buyMan();
    // The cursor at the right edge scrolls the map.
    placeCursor(Vector2(799, 300));
    for (int k = 0; k < 30; ++k) frame();
    EXPECT_GT(m_level->getScrollOffset(), 0);
    cBuilding* start = ofType(8);
    cBuilding* warehouse = ofType(9);
    ASSERT_TRUE(start && warehouse);
    start->removeResourceItems(2, 7);
    warehouse->getCargo()[2] += 7;
    const BYTES first = saved();
    ASSERT_GT(first.size(), 100u);

    ASSERT_TRUE(restore());
    EXPECT_EQ(m_level->getMen().size(), 4u);
    for (const auto& man : m_level->getMen()) EXPECT_EQ(man->getCurrentPoint(), 0);
    EXPECT_EQ(m_level->getBuildingSet().size(), 4u);
    EXPECT_EQ(ofType(9)->getCargo()[2], 7);
    EXPECT_EQ(m_level->getStatistics()[cTacticMap::STAT_MEN_BOUGHT], 1);
    EXPECT_EQ(m_level->getStartPoint()->getMenBorn(), 1);
    EXPECT_EQ(m_level->getStartPoint()->getInitCount(), 2);
    EXPECT_EQ(saved(), restoredForm(first));
}

// Goods set aside for deliveries come back in store: the second save holds them there, and a third
// equals the second.
TEST_F(TacticMapStateTest, LockedGoodsGoBackIntoTheirStoreWhenTheLevelIsRestored) {
    enter();
    cBuilding* start = ofType(8);
    start->removeResourceItems(0, 40);
    start->lockResourceItems(0, 40);
    start->removeResourceItems(1, 3);
    start->lockResourceItems(1, 3);
    const BYTES locked = saved();
    // The state as it is with the goods back in store.
    start->getCargo()[0] += 40;
    start->getCargo()[1] += 3;
    start->getLockedCargo() = sResourceCargo();
    const BYTES inStore = saved();
    ASSERT_NE(locked, inStore);
    setSaved(locked);

    ASSERT_TRUE(restore());
    EXPECT_EQ(ofType(8)->getCargo()[0], 300);
    EXPECT_EQ(ofType(8)->getLockedCargo()[0], 0);
    const BYTES second = saved();
    EXPECT_EQ(second, restoredForm(inStore));
    ASSERT_TRUE(restore());
    EXPECT_EQ(saved(), restoredForm(second));
}

TEST_F(TacticMapStateTest, ASecondSaveWithFewerBuildingsReplacesTheRecordWhole) {
    enter();
    const BYTES first = saved();
    cBuilding* mill = ofType(12);
    ASSERT_TRUE(mill);
    m_level->removeBuilding(mill);
    mill->hide();
    discard(mill, ENGINE_WHERE);
    const BYTES second = saved();
    ASSERT_LT(second.size(), first.size());
    EXPECT_EQ(game()->getLevelState(0)->getBytes().size(), second.size());

    ASSERT_TRUE(restore());
    EXPECT_EQ(m_level->getBuildingSet().size(), 3u);
    EXPECT_EQ(ofType(12), nullptr);
    EXPECT_EQ(saved(), restoredForm(second));
}

// The world map reads the head alone: completed, the bridge count and each bridge's mark.
TEST_F(TacticMapStateTest, TwoBridgesPutTheirCountAndBothMarksAtTheHead) {
    enter();
    auto* second = dynamic_cast<cBridge*>(cLevelObject::create(14, m_level));
    ASSERT_TRUE(second);
    std::vector<cBridge*> bridges;
    for (const auto& [serial, building] : m_level->getBuildingSet())
        if (auto* bridge = dynamic_cast<cBridge*>(building)) bridges.push_back(bridge);
    ASSERT_EQ(bridges.size(), 2u);
    // The level's own bridge loaded within its gold time, the second past both of its times.
    ASSERT_LT(bridges[0]->getElapsedTime(), bridges[0]->getGoldTime());
    bridges[0]->setupFlags();
    bridges[0]->setLoaded(true);
    bridges[1]->setGoldTime(10);
    bridges[1]->setSilverTime(10);
    bridges[1]->setElapsedTime(30);
    bridges[1]->setupFlags();
    bridges[1]->setLoaded(true);
    m_level->setLevelCompleted(true);
    const BYTES bytes = saved();
    ASSERT_GE(bytes.size(), 14u);
    EXPECT_EQ(BYTES(bytes.begin(), bytes.begin() + 14), (BYTES {1, 0, 2, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));
    EXPECT_EQ(getInt(bytes, 14), -1);   // no previous level
}

TEST_F(TacticMapStateTest, ALevelLeftDuringTheZoomInIsNotSavedAtExit) {
    profileValues["CurrentLevel"] = 0;
    m_level->initialize(false);
    frame();
    ASSERT_TRUE(m_level->getNotRunning());
    exitTimeSave();
    EXPECT_EQ(game()->getLevelState(0), nullptr);
}

TEST_F(TacticMapStateTest, ASaveThatFailsHalfWayKeepsTheRecordAndWritesOneLineToTheErrorLog) {
    enter();
    const BYTES before = saved();
    new cUnsavableBuilding(m_level);
    m_level->saveBinLevel();
    EXPECT_EQ(game()->getLevelState(0)->getBytes(), before);
    const auto lines = errorLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("the store cannot be written"), std::string::npos);
    EXPECT_NE(lines[0].find("level 0"), std::string::npos);
}

// Every cut of a sound state starts the level from its file: its buildings and stock, statistics 0,
// no man before the caravan, one line naming the level in the error log, and no view left over.
TEST_F(TacticMapStateTest, EveryCutOfASavedStateStartsTheLevelFromItsFile) {
    enter();
    m_level->buyMan();
    ofType(8)->getCargo()[0] = 1;
    const BYTES whole = saved();
    leave();
    const std::size_t emptyViews = liveViews();

    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        setSaved(BYTES(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
        // Entering the level is slow: a spread of the cuts enters it, the others are read alone.
        const bool enters = length % 50 == 0 || length + 5 > whole.size();
        if (!enters) {
            EXPECT_FALSE(restore());
            EXPECT_TRUE(m_level->getBuildingSet().empty());
            EXPECT_TRUE(m_level->getMen().empty());
            EXPECT_TRUE(m_level->getPoints().empty());
        } else {
            m_level->initialize(false);
            ASSERT_EQ(m_level->getBuildingSet().size(), 4u);
            EXPECT_EQ(ofType(8)->getCargo()[0], 300);
            EXPECT_EQ(m_level->getMen().size(), 0u);
            // The ninth is the start point's most men, which it sets as it starts.
            for (Int k = 0; k < 8; ++k) EXPECT_EQ(m_level->getStatistics()[static_cast<std::size_t>(k)], 0);
            // The caravan brings the men of a fresh level once the zoom has ended.
            while (m_level->isZoomingIn()) m_level->rollIncreaseEffect(0.25f);
            EXPECT_TRUE(m_level->getStartPoint()->isArriving());
            EXPECT_TRUE(m_level->getStartPoint()->getCaravan()->getVisible());
        }
        const auto lines = errorLines();
        ASSERT_EQ(lines.size(), length + 1);
        EXPECT_NE(lines.back().find("level 0"), std::string::npos);
        EXPECT_EQ(game()->getLevelState(0)->getBytes().size(), length);
        leave();
        EXPECT_LE(liveViews(), emptyViews);
    }
}

// One fault a row, each patched into a sound state: the level is not restored, nothing of it is
// kept, and the reason is written.
TEST_F(TacticMapStateTest, ACorruptStateIsRefusedWithItsReason) {
    enter();
    const BYTES whole = saved();
    const Int men = static_cast<Int>(m_level->getMen().size());
    // The head of level 0: completed, one bridge and its mark, the previous level; then the size.
    const std::size_t sizeAt = 2 + 4 + 4 + 4;
    const std::size_t pointsAt = sizeAt + 8;
    std::size_t at = pointsAt + 4;
    for (Int point = 0; point < getInt(whole, pointsAt); ++point) {
        const Int arcs = getInt(whole, at + 20);
        at += 24;
        for (Int arc = 0; arc < arcs; ++arc) {
            const Int type = getInt(whole, at + 4);
            at += 12 + (type == 3 || type == 5 || type == 10 || type == 11 ? 20 : 0);
        }
    }
    const std::size_t buildingsAt = at;
    const std::size_t menAt = whole.size() - 36 - 4 * static_cast<std::size_t>(men) - 4;
    ASSERT_EQ(getInt(whole, menAt), men);
    const Float nan = std::numeric_limits<Float>::quiet_NaN();

    struct sRow {
        const char* fault;
        std::size_t at;
        Int value;
        const char* reason;
    };
    Int nanBits = 0;
    std::memcpy(&nanBits, &nan, 4);
    const std::vector<sRow> rows = {
        {"point count 10^9", pointsAt, 1000000000, "1000000000 points exceed"},
        {"building count 10^9", buildingsAt, 1000000000, "1000000000 buildings exceed"},
        {"men count 10^9", menAt, 1000000000, "1000000000 men exceed"},
        {"an arc to point 99", pointsAt + 4 + 24, 99, "arc to point 99"},
        {"a reserved word 1", pointsAt + 4 + 16, 1, "reserved word 1"},
        {"type id 0", buildingsAt + 4, 0, "type id 0"},
        {"type id 18", buildingsAt + 4, 18, "type id 18"},
        {"type id 19", buildingsAt + 4, 19, "type id 19"},
        {"type id 99", buildingsAt + 4, 99, "type id 99"},
        {"an under-point 99", buildingsAt + 12, 99, "point 99"},
        {"a man on point -1", menAt + 4, -1, "point -1"},
        {"a size that is NaN", sizeAt, nanBits, "size is not finite"},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(row.fault);
        BYTES bytes = whole;
        putInt(bytes, row.at, row.value);
        setSaved(bytes);
        const std::size_t before = errorLines().size();
        EXPECT_FALSE(restore());
        EXPECT_TRUE(m_level->getBuildingSet().empty());
        EXPECT_TRUE(m_level->getPoints().empty());
        EXPECT_TRUE(m_level->getMen().empty());
        ASSERT_EQ(errorLines().size(), before + 1);
        EXPECT_NE(errorLines().back().find(row.reason), std::string::npos) << errorLines().back();
        EXPECT_EQ(game()->getLevelState(0)->getBytes(), bytes);
    }

    // A level whose start point was gone when it was saved.
    setSaved(whole);
    ASSERT_TRUE(restore());
    cBuilding* start = ofType(8);
    m_level->removeBuilding(start);
    start->hide();
    discard(start, ENGINE_WHERE);
    saved();
    EXPECT_FALSE(restore());
    EXPECT_NE(errorLines().back().find("no start point"), std::string::npos) << errorLines().back();
}

} // namespace
