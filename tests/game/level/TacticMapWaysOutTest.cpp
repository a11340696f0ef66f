// The ways out of a level over the sample levels and the world map, on the frame driver: replay,
// the world map, the next level (a level id and the closing comics), going back with its question,
// the main menu, Escape, the right button, and what is taken off a level before it is saved.
#include "game/level/TacticMap.h"

#include "engine/core/Profile.h"
#include "engine/ui/Letter.h"
#include "engine/ui/Storage.h"
#include "game/buildings/Building.h"
#include "game/buildings/StartPoint.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/GoalsList.h"
#include "game/level/LevelBackgroundObject.h"
#include "game/level/LevelObject.h"
#include "game/level/LevelState.h"
#include "game/level/NewLevelEffect.h"
#include "game/level/TutorialTargetUI.h"
#include "game/level/UpgradableUnit.h"
#include "game/level/WayPoint.h"
#include "game/men/DeliveryGoal.h"
#include "game/roads/DraggedRoad.h"
#include "game/roads/Road.h"
#include "game/roads/TransRoad.h"
#include "game/services/AwardManager.h"
#include "game/services/ComicsManager.h"
#include "game/services/GameSounds.h"
#include "game/services/GameStrings.h"
#include "game/services/TutorialManager.h"
#include "game/shell/Game.h"
#include "game/shell/GameMenu.h"
#include "game/shell/MainMenu.h"
#include "game/shell/StrategicMap.h"
#include "game/shell/YesNoExt.h"
#include "support/ShellFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <tuple>

using namespace Engine;
using namespace TestSupport;

namespace {

constexpr UInt KEY_ESCAPE = 0x01;

// Returns the first live view whose dynamic type is T or derives from it, in the order
// getLiveViews gives, or null when there is none. The tests use it to get hold of a dialog that
// the level opened itself and to prove that no view of a kind is left.
template <class T>
T* live() {
    for (cView* view : cView::getLiveViews())
        if (auto* found = dynamic_cast<T*>(view)) return found;
    return nullptr;
}

// Each test enters a level from its node on the world map, calls one way out on cTacticMap, checks
// what changed at once, then runs frames through the zoom-out and checks what its end did. The two
// stages matter: saving and hiding belong to the call, starting the next level or giving the map
// back belongs to the zoom's end.
class TacticMapWaysOutTest : public cShellFixture {
protected:
    void SetUp() override {
        cShellFixture::SetUp();
        startShell();
        // Called from SetUp and not from a constructor, so a derived fixture's override is the one
        // that runs. It has to stay ahead of the game's construction below, or the changed data
        // would come too late.
        prepareData();
        new cGameStrings();
        new cTutorialManager();
        new cAwardManager();
        new cComicsManager();
        // The sounds are held by the fixture itself, while the managers above are reached through
        // their instance() functions.
        m_gameSounds = std::make_unique<cGameSounds>();
        new cProfile(u"Ann");
        new cGame(nullptr, false);
        // The world map is not there as soon as the game is constructed; it appears within some
        // frames. The limit of 40 turns a map that never comes into a failed test and not an
        // endless loop.
        ASSERT_TRUE(frames(40, [] { return cStrategicMap::instance() != nullptr; }));
        frame();
        m_map = cStrategicMap::instance();
        m_level = cTacticMap::instance();
        ASSERT_TRUE(m_level);
    }
    void TearDown() override {
        // The sounds go before the base class takes the shell down and the strings only after it,
        // so the strings still exist throughout the base teardown.
        m_gameSounds.reset();
        cShellFixture::TearDown();
        delete cGameStrings::instance();
    }
    // Changes to the sample data before anything reads it.
    virtual void prepareData() {}
    // The node clicked and the zoom-in run to its end.
    void enter(std::size_t _level) {
        // The zoom-in must have begun by the time the click returns. Unlike a wait for the first
        // men, this one ends with the zoom, so a test may find the caravan still on its way. A
        // failed assertion here leaves only this helper, and the test goes on.
        click(m_map->getNode(_level));
        ASSERT_TRUE(m_level->isZoomingIn());
        ASSERT_TRUE(frames(400, [&] { return running(); }));
    }
    // Both conditions are needed: a level can be entered and still be zooming, and a level with no
    // zoom playing may be one that has been left.
    bool running() const { return !m_level->getNotRunning() && !m_level->isNewLevelEffectRunning(); }
    void finishZoomOut() {
        // Without this check the wait below would pass at once for a level that never began to
        // zoom out. The wait asks for the end of the zoom-out alone, because a replay or a next
        // level starts its zoom-in as the zoom-out ends and some effect is then still running.
        ASSERT_TRUE(m_level->isZoomingOut());
        ASSERT_TRUE(frames(400, [&] { return !m_level->isZoomingOut(); }));
    }
    bool saveFileWritten() const {
        // The directory iterator throws on a missing directory, and before the first save there
        // may be none. A save file of any name counts, so the answer is useful only where none was
        // there before the step under test.
        if (!std::filesystem::exists(profiles())) return false;
        for (const auto& entry : std::filesystem::directory_iterator(profiles()))
            if (entry.path().extension() == ".save") return true;
        return false;
    }
    // Nothing of a level is left: way points, roads, roads under construction, buildings,
    // background objects, zoom records.
    void expectNoLevelLeft() {
        // The counts are taken one frame after the zoom has ended. Most of them come from storages
        // shared by the whole program, so an object that the level itself no longer refers to
        // still shows up.
        frame();
        EXPECT_EQ(std::make_tuple(cStorage<cWayPoint, 0>::storage().size(), cStorage<cRoad, 0>::storage().size(),
                      cTransRoad::registry().size(), m_level->getBuildingSet().size(),
                      cLevelBackgroundStorage::storage().size(), m_level->getNewLevelEffects().size()),
            std::make_tuple(0u, 0u, 0u, 0u, 0u, 0u));
    }
    // The world map as the way back leaves it: shown, enabled, its nodes and main-menu button shown.
    void expectWorldMapBack() {
        // Node 0 is hidden while the zoom-out plays, so finding it visible here shows that the end
        // of the zoom put the map's controls back.
        EXPECT_TRUE(m_map->isVisible());
        EXPECT_TRUE(m_map->isEnabled());
        EXPECT_TRUE(m_map->getNode(0)->isVisible());
        EXPECT_TRUE(m_map->getMainMenuButton()->isVisible());
        EXPECT_FALSE(m_level->isVisible());
        EXPECT_FALSE(m_level->isEnabled());
        EXPECT_FALSE(m_level->isAbsoluteEnabled());
        EXPECT_TRUE(m_level->getNotRunning());
    }
    // The point must exist in the level now entered: a negative number would turn into a huge
    // index through the cast. The way point itself can be null, which is why callers assert it.
    cWayPoint* wayPoint(Int _point) { return m_level->getPoints()[static_cast<std::size_t>(_point)].wayPoint; }

    // Neither pointer is owned here. Both are fetched once in SetUp and are of no use after the
    // main-menu way, which takes the map and the level away with the game.
    cStrategicMap* m_map = nullptr;
    cTacticMap* m_level = nullptr;
    std::unique_ptr<cGameSounds> m_gameSounds;
};

TEST_F(TacticMapWaysOutTest, ReplaySavesNothingAndStartsTheLevelAgainFromItsFileAfterTheZoomOut) {
    enter(1);
    auto* road = dynamic_cast<cTransRoad*>(cLevelObject::create(OT_TRANS_ROAD, m_level));
    ASSERT_TRUE(road);
    road->show();
    m_level->replayLevel();
    // Level 1 has not been saved before in this test, so null means that the replay wrote no
    // record at all, not merely that it kept an older one.
    EXPECT_EQ(cGame::instance()->getLevelState(1), nullptr);
    EXPECT_FALSE(road->isVisible());
    EXPECT_EQ(road->getDeleteTilesCount(), 1);
    EXPECT_TRUE(m_map->isVisible());
    // A replay is a move to the next level with the level's own number as the target: it is noted
    // now and acted upon when the zoom-out ends.
    EXPECT_EQ(m_level->getNextLevel(), 1);
    EXPECT_TRUE(m_level->isPaused());
    finishZoomOut();
    // The zoom-out's end started the level again, zooming in.
    EXPECT_TRUE(m_level->isZoomingIn());
    EXPECT_EQ(profileValues["CurrentLevel"], 1);
    ASSERT_TRUE(frames(400, [&] { return running(); }));
    // The caravan has set out; it may have come already.
    EXPECT_TRUE(m_level->getStartPoint()->isArriving() || m_level->getStartPoint()->getMenBorn() == 1);
    // With no record there is nothing to restore, so the level now running can only have come from
    // its file.
    EXPECT_EQ(cGame::instance()->getLevelState(1), nullptr);
    EXPECT_FALSE(saveFileWritten());
}

TEST_F(TacticMapWaysOutTest, TheWorldMapWayWritesTheHeadAndShrinksIntoTheNodeMovedByTheScroll) {
    cTutorialManager::instance()->setEnable(true);
    enter(0);
    // A drag to the left gives a positive scroll offset. The offset must not be 0, or the shifted
    // centre checked below would equal the plain one and prove nothing.
    m_level->dragMap(-100);
    const Float offset = m_level->getScrollOffset();
    ASSERT_GT(offset, 0);
    // Entering the level has recorded calls of its own; clearing them makes the way out's calls
    // start at index 0.
    m_map->clearEffectCalls();
    const std::size_t channels = m_sound->getMixer().channelCount();
    m_level->showStrategicMap();
    EXPECT_EQ(m_sound->getMixer().channelCount(), channels + 1); // "level_completed"
    EXPECT_EQ(m_map->getLevelFlagCalls(), std::vector<Int>{0});
    ASSERT_TRUE(cGame::instance()->getLevelState(0));
    EXPECT_GT(cGame::instance()->getLevelState(0)->getBytes().size(), 14u);
    EXPECT_FALSE(cTutorialManager::instance()->getEnable());
    EXPECT_FALSE(m_level->getControlPanel()->isVisible());
    EXPECT_TRUE(m_map->isVisible());
    EXPECT_FALSE(m_map->getNode(0)->isVisible());
    Vector2 center;
    Float scale = 0;
    ASSERT_TRUE(m_map->getNodeEffect(0, center, scale));
    const Float time = m_level->getTuning().newLevelEffectTime;
    {
        const auto& calls = m_map->getEffectCalls();
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0].call, cStrategicMap::eEffectCall::Restore);
        EXPECT_EQ(calls[1].call, cStrategicMap::eEffectCall::Begin);
        EXPECT_EQ(calls[1].time, time);
        // The offset is a distance in the level and the scale turns it into one on the world map.
        // With a scale of 0.25 and an offset of 100, for instance, the centre would move 25 to the
        // right. The level scrolls sideways only, so y stays.
        EXPECT_EQ(calls[1].center, Vector2(center.x + scale * offset, center.y));
        EXPECT_EQ(calls[1].scale, scale);
        EXPECT_EQ(calls[2].call, cStrategicMap::eEffectCall::Roll);
        EXPECT_EQ(calls[2].time, time);
        // One roll of the full effect time in the increasing direction puts the map at its
        // zoomed-in end in a single step; the rolls of the following frames run back from there.
        EXPECT_TRUE(calls[2].increase);
    }
    finishZoomOut();
    const auto& calls = m_map->getEffectCalls();
    // Three calls set the zoom up and one Restore ends it, so more than four means at least one
    // roll between them. With exactly five calls the loop looks at index 3 alone and leaves the
    // last one to the check after it.
    ASSERT_GT(calls.size(), 4u);
    for (std::size_t k = 3; k + 1 < calls.size(); ++k) {
        EXPECT_EQ(calls[k].call, cStrategicMap::eEffectCall::Roll);
        EXPECT_FALSE(calls[k].increase);
    }
    EXPECT_EQ(calls.back().call, cStrategicMap::eEffectCall::Restore);
    expectWorldMapBack();
    EXPECT_TRUE(cTutorialManager::instance()->getEnable());
    expectNoLevelLeft();
}

TEST_F(TacticMapWaysOutTest, AFinishedLevelOpensTheNextOneSavesAndZoomsIntoIt) {
    enter(0);
    m_level->setLevelCompleted(true);
    // Cleared first, so that finding it set further down is the work of loadNextLevel and not of
    // the profile's earlier state.
    profileFlags["LevelOpen1"] = false;
    m_level->loadNextLevel(1, sResourceCargo(5, 0, 0, 0, 0));
    EXPECT_EQ(m_level->getToMove(), sResourceCargo(5, 0, 0, 0, 0));
    EXPECT_EQ(m_map->getLevelFlagCalls(), std::vector<Int>{0});
    EXPECT_EQ(m_map->getPreviousLevel(1), 0);
    EXPECT_TRUE(profileFlags["LevelOpen1"]);
    ASSERT_TRUE(cGame::instance()->getLevelState(0));
    // The state is written before the zoom-out starts, with the completed mark as its first byte,
    // so the finished level is on record even if the game stops during the zoom.
    EXPECT_EQ(cGame::instance()->getLevelState(0)->getBytes()[0], 1); // completed
    EXPECT_TRUE(saveFileWritten());
    // Awards are switched off from the moment the level is left until the next one runs; the last
    // line of the test sees them on again.
    EXPECT_FALSE(cAwardManager::instance()->getActive());
    EXPECT_TRUE(m_level->getDialogOpen());
    EXPECT_FALSE(m_level->isBound());
    EXPECT_FALSE(m_level->getControlPanel()->isEnabled());
    EXPECT_TRUE(m_map->isVisible());
    EXPECT_FALSE(m_map->getNode(0)->isVisible());
    finishZoomOut();
    // The end of the zoom-out enters level 1 without a click on its node, so the current level has
    // changed and the zoom-in is under way by the time the wait returns.
    EXPECT_EQ(profileValues["CurrentLevel"], 1);
    EXPECT_TRUE(m_level->isZoomingIn());
    ASSERT_TRUE(frames(400, [&] { return running(); }));
    EXPECT_TRUE(cAwardManager::instance()->getActive());
}

TEST_F(TacticMapWaysOutTest, AfterTheLastLevelTheClosingComicsPlayAndTheGameIsCompleted) {
    enter(0);
    m_level->setLevelCompleted(true);
    // A next level of -1 means that there is none. The zoom-out runs all the same, and only its
    // end plays the comics and marks the game completed, hence the empty list checked before it.
    m_level->loadNextLevel(-1, sResourceCargo());
    EXPECT_TRUE(cComicsManager::instance()->getPlayed().empty());
    finishZoomOut();
    EXPECT_EQ(cComicsManager::instance()->getPlayed(), std::vector<Int>{3});
    EXPECT_TRUE(cGame::instance()->isCompleted());
    expectWorldMapBack();
    expectNoLevelLeft();
}

TEST_F(TacticMapWaysOutTest, GoingBackAsksFirstYesLeavesForThePreviousLevelNoGivesTheLevelBack) {
    // Level 0 leads back nowhere: nothing happens, the map is not even disabled.
    enter(0);
    m_level->goBack();
    EXPECT_TRUE(m_level->isEnabled());
    EXPECT_FALSE(m_level->getDialogOpen());
    EXPECT_EQ(live<cYesNoExt>(), nullptr);
    // Going back did nothing, so level 0 is left by the world map in order to reach the node of
    // level 1.
    m_level->showStrategicMap();
    finishZoomOut();

    enter(1);
    // Leaving level 0 has already recorded flag calls, so the check after Yes compares with this
    // count and not with 0.
    const std::size_t flagCalls = m_map->getLevelFlagCalls().size();
    // No has to come first: it gives the level back so that the question can be asked again, while
    // Yes leaves the level for good.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        const Int binds = m_level->getBindAllCount();
        m_level->goBack();
        EXPECT_FALSE(m_level->isEnabled());
        EXPECT_FALSE(m_level->getControlPanel()->isEnabled());
        EXPECT_TRUE(m_level->getDialogOpen());
        EXPECT_FALSE(m_level->isBound());
        EXPECT_TRUE(m_level->isPaused());
        cYesNoExt* dialog = live<cYesNoExt>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->getText()->getText(), u"Go back?");
        // The button is clicked only once the dialog has fully faded in.
        ASSERT_TRUE(frames(40, [&] { return dialog->getAlpha() >= 1; }));
        click(yes ? dialog->getYesButton() : dialog->getNoButton());
        ASSERT_TRUE(frames(40, [] { return live<cYesNoExt>() == nullptr; }));
        // Either answer binds the level's handlers exactly once. The count is compared with the
        // one taken at the start of this round, since it keeps growing from round to round.
        EXPECT_EQ(m_level->getBindAllCount(), binds + 1);
        if (!yes) {
            EXPECT_TRUE(m_level->isEnabled());
            EXPECT_TRUE(m_level->getControlPanel()->isEnabled());
            EXPECT_FALSE(m_level->getDialogOpen());
            EXPECT_TRUE(m_level->isBound());
            EXPECT_FALSE(m_level->isNewLevelEffectRunning());
        }
    }
    // Yes: the level was not finished, so no flags; back to level 0 through the zoom.
    EXPECT_TRUE(m_level->isNewLevelEffectRunning());
    ASSERT_TRUE(frames(400, [&] { return !m_level->isZoomingOut(); }));
    EXPECT_EQ(m_map->getLevelFlagCalls().size(), flagCalls);
    EXPECT_EQ(profileValues["CurrentLevel"], 0);
    ASSERT_TRUE(frames(400, [&] { return running(); }));
}

TEST_F(TacticMapWaysOutTest, TheMainMenuWaySavesAndClearsAtOnceAndLeavesNothingOfTheGame) {
    enter(0);
    m_level->showMainMenu();
    // This way out has no zoom, so the state, the save file and the new menu must all be there
    // before another frame runs.
    EXPECT_FALSE(m_level->isNewLevelEffectRunning());
    EXPECT_TRUE(m_level->getNotRunning());
    EXPECT_TRUE(cGame::instance()->getLevelState(0));
    EXPECT_TRUE(saveFileWritten());
    ASSERT_TRUE(cMainMenu::instance());
    frame();
    // After this frame the game, its maps and their views are gone, so the checks ask the
    // instance() functions and no longer use m_map or m_level.
    EXPECT_EQ(cTacticMap::instance(), nullptr);
    EXPECT_EQ(cStrategicMap::instance(), nullptr);
    EXPECT_EQ(cGame::instance(), nullptr);
    EXPECT_EQ(live<cWayPoint>(), nullptr);
    EXPECT_EQ(live<cBuilding>(), nullptr);
    EXPECT_TRUE(cMainMenu::instance()->isEnabled());
}

TEST_F(TacticMapWaysOutTest, EscapeOpensTheGameMenuOnlyWhenNothingHoldsTheLevel) {
    cGameMenu* menu = cGameMenu::instance();
    // A menu that is closing is still visible while it fades, so visibility alone would count a
    // closing menu as an opened one.
    auto menuOpened = [&] { return menu->isVisible() && !menu->isFadingOut(); };
    // During the zoom-in.
    click(m_map->getNode(0));
    ASSERT_TRUE(m_level->isZoomingIn());
    key(KEY_ESCAPE);
    EXPECT_FALSE(menuOpened());
    ASSERT_TRUE(frames(400, [&] { return running(); }));
    // While a tip points at a control.
    cTutorialManager::instance()->setPointedNowAt(m_level->getControlPanel()->getMainMenuButton());
    key(KEY_ESCAPE);
    EXPECT_FALSE(menuOpened());
    // The pointer is taken away again, otherwise the tip would go on holding Escape back and the
    // later steps would fail for the wrong reason.
    cTutorialManager::instance()->setPointedNowAt(nullptr);
    // While the go-back question is open (the level is then unbound; the question takes Escape).
    m_level->getStartPoint()->setPrevLevel(1);
    m_level->goBack();
    key(KEY_ESCAPE);
    EXPECT_FALSE(menuOpened());
    ASSERT_TRUE(frames(40, [] { return live<cYesNoExt>() == nullptr; }));
    // Now it opens the menu; a second Escape there is the menu's Continue, not a second opening.
    key(KEY_ESCAPE);
    EXPECT_TRUE(menuOpened());
    EXPECT_TRUE(m_level->isPaused());
    // The handler is called directly, past the key dispatch, to show that it refuses by itself
    // when the menu is up. Opening the menu unbinds the level's handlers, so an unchanged count
    // means no second opening.
    const Int unbinds = m_level->getUnbindAllCount();
    m_level->onEscape(m_level);
    EXPECT_EQ(m_level->getUnbindAllCount(), unbinds);
}

TEST_F(TacticMapWaysOutTest, TheRightButtonDropsTheOrdersNotBegunWhileTheLevelRuns) {
    enter(0);
    // Adds one order under a transaction number of its own, in the state of an order that nobody
    // has begun.
    auto addOrder = [&] {
        auto* goal = new cDeliveryGoal(0, 1, 1);
        goal->setTransaction(cGoalsList::newTransaction());
        m_level->getGoalsList()->addGoal(goal);
    };
    addOrder();
    // Press and release each get a frame of their own, so that the game sees both changes of the
    // button.
    Platform::Headless::input().mouseButton(1, true);
    frame();
    Platform::Headless::input().mouseButton(1, false);
    frame();
    EXPECT_TRUE(m_level->getGoalsList()->getGoals().empty());
    // Under the game menu the map's handlers are unbound.
    m_level->showGameMenu();
    addOrder();
    Platform::Headless::input().mouseButton(1, true);
    frame();
    // The order added under the menu survives the same click that emptied the list before, which
    // shows that the click did not reach the level.
    EXPECT_EQ(m_level->getGoalsList()->getGoals().size(), 1u);
}

TEST_F(TacticMapWaysOutTest, WhatIsNotSavedIsTakenOffTheLevelFirst) {
    enter(0);
    // A road under construction and its arc, both ways.
    auto* trans = dynamic_cast<cTransRoad*>(cLevelObject::create(OT_TRANS_ROAD, m_level));
    ASSERT_TRUE(trans);
    trans->show();
    auto& points = m_level->getPoints();
    // Point 5 is joined to whichever neighbour its arcs list first. Each end keeps its own type
    // for the arc, so the type is set on both points and both must be turned back by the save.
    const Int a = 5;
    sPointInfo& from = points[static_cast<std::size_t>(a)];
    ASSERT_FALSE(from.getArcs().empty());
    const Int b = from.getArcs().begin()->first;
    sPointInfo& to = points[static_cast<std::size_t>(b)];
    from.setArcType(b, ARC_ROAD_UNDER_CONSTRUCTION);
    to.setArcType(a, ARC_ROAD_UNDER_CONSTRUCTION);
    // Proposals up, a target marker shown, a road dragged.
    m_level->setIdolsShown(true);
    m_level->setCatapultsShown(true);
    m_level->getIdolIcon()->show();
    m_level->getCatapultIcon()->show();
    cRoad* road = cStorage<cRoad, 0>::snapshot().front();
    road->showTarget(true);
    ASSERT_TRUE(road->getTargetButton()->isVisible());
    auto* dragged = dynamic_cast<cDraggedRoad*>(cLevelObject::create(OT_DRAGGED_ROAD, m_level));
    m_level->setDraggedRoad(dragged);
    // An idol and a catapult proposed on one way point, built ones on another.
    auto place = [&](Int _type, Int _level) {
        auto* object = cLevelObject::create(_type, m_level);
        dynamic_cast<cUpgradableUnit*>(object)->setUpgradeLevel(_level);
        return object;
    };
    cWayPoint* proposed = wayPoint(5);
    cWayPoint* built = wayPoint(6);
    ASSERT_TRUE(proposed && built);
    proposed->setIdol(place(OT_IDOL, 0));
    proposed->setCatapult(place(OT_PLAYER_CATAPULT, 0));
    cLevelObject* idol = place(OT_IDOL, 1);
    cLevelObject* catapult = place(OT_PLAYER_CATAPULT, 2);
    built->setIdol(idol);
    built->setCatapult(catapult);
    EXPECT_TRUE(proposed->hasProposedIdol() && proposed->hasProposedCatapult());
    EXPECT_FALSE(built->hasProposedIdol() || built->hasProposedCatapult());
    // Counted after all four objects have been placed, so the save must lower it by exactly the
    // two proposals.
    const std::size_t buildings = m_level->getBuildingSet().size();

    // The clearing is part of the save call itself: everything down to the building count is
    // checked before another frame runs.
    m_level->saveBinLevel();
    EXPECT_EQ(from.getArcType(b), ARC_OPEN_LAND);
    EXPECT_EQ(to.getArcType(a), ARC_OPEN_LAND);
    EXPECT_FALSE(trans->isVisible());
    EXPECT_EQ(trans->getDeleteTilesCount(), 1);
    EXPECT_FALSE(m_level->getIdolsShown() || m_level->getCatapultsShown());
    EXPECT_FALSE(m_level->getIdolIcon()->isVisible() || m_level->getCatapultIcon()->isVisible());
    EXPECT_FALSE(road->getTargetButton()->isVisible());
    EXPECT_EQ(m_level->getDraggedRoad(), nullptr);
    EXPECT_EQ(proposed->getIdol(), nullptr);
    EXPECT_EQ(proposed->getCatapult(), nullptr);
    EXPECT_EQ(built->getIdol(), idol);
    EXPECT_EQ(built->getCatapult(), catapult);
    EXPECT_EQ(m_level->getBuildingSet().size(), buildings - 2);
    frame();
    // A save hides the road under construction and deletes its tiles but does not empty the
    // registry, unlike leaving the level, after which expectNoLevelLeft wants 0.
    EXPECT_EQ(cTransRoad::registry().size(), 1u);
    // Removing an idol being upgraded needs force; destroyed as built it goes whatever its level.
    dynamic_cast<cUpgradableUnit*>(idol)->setUnitState(1);
    EXPECT_FALSE(built->deleteIdol(true, false));
    EXPECT_TRUE(built->deleteIdol(true, true));
    EXPECT_FALSE(built->deleteCatapult(false, false));
    EXPECT_TRUE(built->deleteCatapult(true, false));
    EXPECT_EQ(built->getCatapult(), nullptr);
}

TEST_F(TacticMapWaysOutTest, AnIdolOrCatapultLeavesItsWayPointOnlyAsItsStateAndLevelAllow) {
    enter(0);
    struct sCase {
        Int level, state;
        Bool asBuilt, force, removed;
    };
    // The rows follow one order of decisions. Force removes whatever the rest says. Without it a
    // state other than 0 keeps the object, even as built. In state 0 a proposal goes, and a higher
    // level goes only as built. So level 0 in state 2 stays as built but goes by force, and level
    // 1 in state 0 stays until it is removed as built.
    const sCase cases[] = {
        {0, 0, false, false, true}, // a proposal
        {0, 1, false, false, false}, // being built: stays unless forced
        {0, 2, true, false, false},
        {0, 2, false, true, true},
        {1, 0, false, false, false}, // built: only as built or forced
        {1, 0, true, false, true},
        {3, 0, false, true, true},
    };
    cWayPoint* point = wayPoint(5);
    ASSERT_TRUE(point);
    for (const Int type : {OT_IDOL, OT_PLAYER_CATAPULT}) {
        for (const sCase& c : cases) {
            SCOPED_TRACE(testing::Message() << type << " level " << c.level << " state " << c.state);
            cLevelObject* object = cLevelObject::create(type, m_level);
            auto* unit = dynamic_cast<cUpgradableUnit*>(object);
            unit->setUpgradeLevel(c.level);
            unit->setUnitState(c.state);
            const Bool idol = type == OT_IDOL;
            idol ? point->setIdol(object) : point->setCatapult(object);
            // Being a proposal depends on the level alone: the rows with level 0 count as proposed
            // in states 1 and 2 too.
            EXPECT_EQ(idol ? point->hasProposedIdol() : point->hasProposedCatapult(), c.level == 0);
            const Bool removed =
                idol ? point->deleteIdol(c.asBuilt, c.force) : point->deleteCatapult(c.asBuilt, c.force);
            EXPECT_EQ(removed, c.removed);
            EXPECT_EQ(idol ? point->getIdol() : point->getCatapult(), c.removed ? nullptr : object);
            // A removed one leaves the level's buildings at once (a proposal retired, a built one
            // destroyed); one kept stays.
            EXPECT_EQ(m_level->getBuildingSet().count(object->getSerial()), c.removed ? 0u : 1u);
            // Empties the slot so that the next row starts afresh. Objects that were kept remain
            // among the level's buildings, which does not disturb later rows because each looks up
            // its own serial.
            idol ? point->setIdol(nullptr) : point->setCatapult(nullptr);
        }
    }
    EXPECT_FALSE(point->deleteIdol(true, true)); // nothing to remove
}

// Level 1 of the sample levels with an arc to a point that is not there.
class TacticMapBrokenNextLevelTest : public TacticMapWaysOutTest {
protected:
    // The second search starts one character past the first match and so finds the arcs of level
    // 1. Had the first search failed, adding 1 to npos would wrap to 0 and the second would fail
    // as well, so one assertion covers both. The 6 is the length of the opening tag, which puts
    // the bad arc first inside it.
    void prepareData() override {
        std::string levels = readFile(root() / "LevelMap.lvl");
        std::size_t arcs = levels.find("<Arcs>");
        arcs = levels.find("<Arcs>", arcs + 1);
        ASSERT_NE(arcs, std::string::npos);
        levels.insert(arcs + 6, "<Arc p1=\"0\" p2=\"99\" Type=\"0\"/>");
        writeFile(root() / "LevelMap.lvl", levels);
    }
};

TEST_F(TacticMapBrokenNextLevelTest, ANextLevelThatFailsItsCheckAfterTheZoomOutLeavesTheWorldMapWhole) {
    // Level 0 enters as usual because its own arcs were left alone; the bad arc matters only when
    // level 1 is read, after the zoom-out.
    enter(0);
    m_level->setLevelCompleted(true);
    m_level->loadNextLevel(1, sResourceCargo());
    finishZoomOut();
    // The failure is told once, no zoom-in follows, and the map must be as whole as after an
    // ordinary way back, with nothing of the half-entered level left behind.
    EXPECT_EQ(Platform::Headless::windows().m_messageBoxes.size(), 1u);
    EXPECT_FALSE(m_level->isNewLevelEffectRunning());
    expectWorldMapBack();
    expectNoLevelLeft();
}

} // namespace
