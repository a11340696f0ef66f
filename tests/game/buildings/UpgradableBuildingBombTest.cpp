// The upgradable building's loss of levels on a tiny level, the goods ledger checked every frame:
// the degrade against the lowest level and a running step, a bomb's countdown (below 0, not at 0;
// standing still while the level is paused) and its explosion, a bomb at the lowest level, a
// bullet's hit; and the hit mask of the level's record against the field object's test.
#include "game/buildings/UpgradableBuilding.h"

#include "engine/core/FileManager.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/State.h"
#include "game/buildings/Upgrade.h"
#include "game/buildings/Warehouse.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/interface/effects/TimedEffect.h"
#include "game/level/TacticMap.h"
#include "game/level/graph/ObjectType.h"
#include "platform/headless/Headless.h"
#include "support/InstantCrew.h"
#include "support/TinyLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// A step whose time is a power of two: the bomb's countdown runs down without rounding.
constexpr Float kStep = 1.0f / 16.0f;

// Puts one warehouse on a road and takes levels from it by degrade(), by a bomb or by a hit. A
// test first describes the level with warehouseLevel(), then enters it with enterWith(), and only
// then sets the frame step, the unit state or a bomb. Effects are counted against a number taken
// beforehand, and sound is judged by silence() before the frame in question and heard() after it.
class UpgradableBuildingBombTest : public TestSupport::cTinyLevel {
protected:
    // The warehouse on a road from the start point, at that level; once the level is entered, its
    // lowest level.
    void warehouseLevel(Int _level, const sResourceCargo& _stock = {}) {
        point("S", Vector2(100, 300));
        point("W", Vector2(400, 300));
        arc("S", "W");
        startPoint("S");
        store("wh", OT_WAREHOUSE, "W", _stock, Vector2(0, 0), _level);
    }
    // The lowest level is the building's second value, set here after entering. A missing
    // warehouse is reported but still returned as null, because a fatal assertion cannot be used
    // in a function that returns a value; the callers assert on the result.
    cWarehouse* enterWith(Int _min_level) {
        enter();
        cWarehouse* wh = warehouse();
        EXPECT_NE(wh, nullptr);
        if (wh) wh->setSecondValue(_min_level);
        return wh;
    }
    cWarehouse* warehouse() const { return dynamic_cast<cWarehouse*>(building("wh")); }
    // The explosions alive now.
    static Int explosions() {
        // Counts every timed effect, not explosions alone, so only the difference from an earlier
        // count means anything. A discarded view can still be among the live ones and is left out.
        Int count = 0;
        for (cView* view : cView::getLiveViews())
            if (dynamic_cast<cTimedEffect*>(view) && !cScavenger::isDiscarded(view)) ++count;
        return count;
    }
    // Whether a sound was heard since the output was last emptied.
    static Bool heard() {
        // Renders a further stretch and then looks through the whole collected output, including
        // what was there before. Without a silence() first, an older sound would count as heard.
        auto& audio = Platform::Headless::audio();
        audio.render(4800);
        for (Float sample : audio.m_output)
            if (sample != 0) return true;
        return false;
    }
    static void silence() {
        // Renders ten times as much as heard() does, to let sounds already playing run out, and
        // then drops all of it.
        auto& audio = Platform::Headless::audio();
        audio.render(48000);
        audio.m_output.clear();
    }
};

// ---- degrade ----------------------------------------------------------------------------------------

TEST_F(UpgradableBuildingBombTest, ADegradeLowersTheLevelToTheLowestAndIsRefusedThereAndWhileAStepRuns) {
    warehouseLevel(1);
    cWarehouse* wh = enterWith(0);
    ASSERT_NE(wh, nullptr);
    // Four records make the levels 0 to 3, the range that the cases below use.
    ASSERT_EQ(wh->getLevels().size(), 4u);
    struct sCase {
        Int level, minLevel, state, amount;
        Bool lowered;
        Int after;
    };
    // Level 3 lowered by 5 stops at the lowest level 0, and by 3 with a lowest of 1 stops at 1, so
    // the amount is cut off and not refused. A unit state of 1 or 2 refuses even where levels are
    // left to lose. An amount of 0 is accepted and changes nothing, while a negative one is
    // refused and so cannot raise the level.
    const sCase cases[] = {
        {3, 2, 0, 1, true, 2},
        {2, 2, 0, 1, false, 2},
        {3, 0, 0, 5, true, 0},
        {3, 1, 0, 3, true, 1},
        {3, 0, 1, 1, false, 3},
        {3, 0, 2, 1, false, 3},
        {1, 0, 0, 0, true, 1},
        {3, 0, 0, -2, false, 3},
        {0, 0, 0, 1, false, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", lowest " + std::to_string(c.minLevel) + ", state " +
            std::to_string(c.state) + ", by " + std::to_string(c.amount));
        // Level, lowest level and state are all set anew for each case, so no case depends on the
        // result of the one before.
        wh->setUpgradeLevel(c.level);
        wh->setSecondValue(c.minLevel);
        wh->setUnitState(c.state);
        EXPECT_EQ(wh->degrade(c.amount), c.lowered);
        EXPECT_EQ(wh->getUpgradeLevel(), c.after);
        // Put back before the frame runs, so that the frame does not work on a step that was never
        // really ordered.
        wh->setUnitState(0);
        ASSERT_TRUE(frame());
    }
}

// The first call goes from 3 to 2 and is accepted; the second finds the level equal to the lowest
// one and answers false without changing it.
TEST_F(UpgradableBuildingBombTest, ADegradeByOneTwiceFromThreeStopsAtTheLowestLevelTwo) {
    warehouseLevel(3);
    cWarehouse* wh = enterWith(2);
    ASSERT_NE(wh, nullptr);
    ASSERT_EQ(wh->getMinLevel(), 2);
    EXPECT_TRUE(wh->degrade(1));
    EXPECT_EQ(wh->getUpgradeLevel(), 2);
    EXPECT_FALSE(wh->degrade(1));
    EXPECT_EQ(wh->getUpgradeLevel(), 2);
    EXPECT_TRUE(frame());
}

// ---- the bomb ---------------------------------------------------------------------------------------

TEST_F(UpgradableBuildingBombTest, ABombExplodesOnTheFirstFrameItsTimeIsBelowZeroNotAtZero) {
    warehouseLevel(2, sResourceCargo(0, 10, 0, 0, 0));
    cWarehouse* wh = enterWith(0);
    ASSERT_NE(wh, nullptr);
    // Set before the bomb is planted, since the frame counts below are worked out from this step:
    // 3 s / (1/16 s) = 48 frames.
    setStep(kStep);
    cScaleOscillator<cPicture>* bomb = wh->getBombPicture();
    cProgressFloatExt* bar = wh->getBombProgress();
    ASSERT_NE(bomb, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bomb->getVisible());
    EXPECT_FALSE(bar->getVisible());
    // Taken while the bomb is still at rest, because the oscillator changes the size; after the
    // explosion the picture must have exactly this size again.
    const Vector2 size = bomb->getSize();
    const Int attacks = tacticMap()->getStatistics()[cTacticMap::STAT_ENEMY_ATTACKS];
    const Int effectsBefore = explosions();

    const Vector2 at(390, 290);
    wh->plantBomb(at, 3);
    EXPECT_TRUE(wh->isBombPlanted());
    EXPECT_TRUE(bomb->getVisible());
    EXPECT_TRUE(bomb->isOscillating());
    EXPECT_EQ(bomb->getPosition(), at);
    EXPECT_TRUE(bar->getVisible());
    EXPECT_EQ(bar->getPosition(), at);
    EXPECT_FLOAT_EQ(bar->m_maxValue, 3);
    EXPECT_FLOAT_EQ(bar->m_currentValue, 3);

    // 48 steps of 1/16 s bring the time to exactly 0: it still burns.
    ASSERT_TRUE(frames(48));
    EXPECT_TRUE(wh->isBombPlanted());
    // Compared exactly, which holds only because 3 and 1/16 are represented without error. With a
    // step such as 1/60 the rounding could leave the time just above or below 0 and move the
    // explosion by a frame.
    EXPECT_EQ(wh->getBombTime(), 0.0f);
    EXPECT_EQ(wh->getUpgradeLevel(), 2);
    EXPECT_TRUE(bomb->getVisible());
    EXPECT_FLOAT_EQ(bar->m_currentValue, 0);
    // Called after the last burning frame, so that what heard() finds below comes from the frame
    // of the explosion and not from anything played earlier.
    silence();

    // The 49th frame takes the time from 0 to -1/16, the first value below 0. The level, the
    // attack count, the effect, the sound and the hiding of the bomb must all follow in this one
    // frame.
    ASSERT_TRUE(frame());
    EXPECT_FALSE(wh->isBombPlanted());
    EXPECT_EQ(wh->getUpgradeLevel(), 1);
    EXPECT_EQ(wh->getUnitState(), 0);
    EXPECT_EQ(tacticMap()->getStatistics()[cTacticMap::STAT_ENEMY_ATTACKS], attacks + 1);
    EXPECT_EQ(explosions(), effectsBefore + 1);
    EXPECT_TRUE(heard());
    EXPECT_FALSE(bomb->getVisible());
    EXPECT_FALSE(bomb->isOscillating());
    EXPECT_EQ(bomb->getSize(), size);
    EXPECT_FALSE(bar->getVisible());
    // The look and the capacity of level 1 (60): the goods are kept.
    EXPECT_EQ(wh->getCapacity(), 60);
    EXPECT_EQ(wh->getCargo()[1], 10);
    ASSERT_TRUE(frames(5));
}

// A bomb that cannot take a level must leave no trace but its own disappearance: no attack
// counted, no effect, no sound, and the unit state as it was.
TEST_F(UpgradableBuildingBombTest, ABombAtTheLowestLevelOrDuringAStepOnlyHides) {
    warehouseLevel(1);
    cWarehouse* wh = enterWith(1);
    ASSERT_NE(wh, nullptr);
    setStep(kStep);
    const Int attacks = tacticMap()->getStatistics()[cTacticMap::STAT_ENEMY_ATTACKS];
    const Int effectsBefore = explosions();
    for (Int state : {0, 2}) {
        SCOPED_TRACE("unit state " + std::to_string(state));
        // Each pass has one obstacle only. In state 0 the lowest level is raised to 1, the
        // warehouse's own level; in state 2 it is 0, so that nothing but the running step can
        // prevent the loss.
        wh->setSecondValue(state == 0 ? 1 : 0);
        wh->setUnitState(state);
        wh->plantBomb(Vector2(400, 290), 0.25f);
        // Four steps of 1/16 s use up the 0.25 s exactly, so the bomb is still planted at time 0
        // and goes in the fifth frame.
        ASSERT_TRUE(frames(4));
        EXPECT_TRUE(wh->isBombPlanted());
        silence();
        ASSERT_TRUE(frame());
        EXPECT_FALSE(wh->isBombPlanted());
        EXPECT_EQ(wh->getUpgradeLevel(), 1);
        EXPECT_EQ(wh->getUnitState(), state);
        EXPECT_EQ(tacticMap()->getStatistics()[cTacticMap::STAT_ENEMY_ATTACKS], attacks);
        EXPECT_EQ(explosions(), effectsBefore);
        EXPECT_FALSE(heard());
        EXPECT_FALSE(wh->getBombPicture()->getVisible());
        EXPECT_FALSE(wh->getBombPicture()->isOscillating());
        EXPECT_FALSE(wh->getBombProgress()->getVisible());
    }
    wh->setUnitState(0);
}

// Stops a bomb midway, compares its countdown, animation and pulse before and after a long pause,
// and then lets it run out to show that the pause only delayed it.
TEST_F(UpgradableBuildingBombTest, WhileTheLevelIsPausedTheBombNeitherCountsDownNorMoves) {
    warehouseLevel(2);
    cWarehouse* wh = enterWith(0);
    ASSERT_NE(wh, nullptr);
    setStep(kStep);
    cScaleOscillator<cPicture>* bomb = wh->getBombPicture();
    ASSERT_NE(bomb, nullptr);
    wh->plantBomb(Vector2(400, 290), 1);
    ASSERT_TRUE(frames(3));
    // Three frames have run, so 1 - 3/16 = 0.8125 s are left.
    const Float time = wh->getBombTime();
    const Float anim = bomb->getAnimTime();
    const Float pulse = bomb->getOscElapsed();
    const Vector2 size = bomb->getSize();
    EXPECT_FLOAT_EQ(time, 1 - 3 * kStep);

    pause(true);
    ASSERT_TRUE(tacticMap()->isPaused());
    // Forty frames are 2.5 s, well beyond the time left: a countdown that ran on would have set
    // the bomb off during the pause.
    ASSERT_TRUE(frames(40));
    EXPECT_EQ(wh->getBombTime(), time);
    EXPECT_EQ(bomb->getAnimTime(), anim);
    EXPECT_EQ(bomb->getOscElapsed(), pulse);
    EXPECT_EQ(bomb->getSize(), size);
    EXPECT_TRUE(wh->isBombPlanted());
    EXPECT_EQ(wh->getUpgradeLevel(), 2);

    pause(false);
    ASSERT_TRUE(frame());
    EXPECT_FLOAT_EQ(wh->getBombTime(), time - kStep);
    EXPECT_NE(bomb->getAnimTime(), anim);
    EXPECT_FLOAT_EQ(bomb->getOscElapsed(), pulse + kStep);
    // The bomb needs 14 frames from 0.8125 s to fall below 0: 13 to reach 0 and one more. One has
    // run since the pause ended, so 20 more are enough.
    ASSERT_TRUE(frames(20));
    EXPECT_EQ(wh->getUpgradeLevel(), 1);
}

// Here the step is really ordered, with goals and a price, instead of only setting the unit state.
// The refused degrade and the bomb must not disturb it: once the crew has done its work, the level
// still goes from 1 to 2.
TEST_F(UpgradableBuildingBombTest, DuringAnOrderedStepABombOnlyHidesAndTheStepStillRaisesTheLevel) {
    point("S", Vector2(100, 300));
    point("W", Vector2(400, 300));
    arc("S", "W");
    // The start point holds the price of the step from level 1 (40 money, 10 wood, 5 stone).
    startPoint("S", sResourceCargo(100, 0, 20, 10, 0), 0, 0, 1000);
    store("wh", OT_WAREHOUSE, "W", {}, Vector2(0, 0), 1);
    cWarehouse* wh = enterWith(0);
    ASSERT_NE(wh, nullptr);
    setStep(kStep);
    man("m1", "S");
    man("m2", "S");
    // Sets the product that stands for this step's plan, before isUpgradeAllowed() is asked; the
    // test puts it back to 0 at its end.
    tacticMap()->setProduct(cWarehouse::FIRST_PLAN + 1, 1);
    TestSupport::cInstantCrew crew;
    ASSERT_TRUE(wh->isUpgradeAllowed());
    ASSERT_TRUE(wh->createUpgradeGoals());
    // Identifies the goals of this step; the crew is asked for them by this number and later
    // carries out just these.
    const Long job = wh->getStepTransaction();
    ASSERT_EQ(wh->getUnitState(), 1);
    ASSERT_FALSE(crew.postedOf(job).empty());

    EXPECT_FALSE(wh->degrade(1));
    wh->plantBomb(Vector2(400, 290), 0.25f);
    // One frame more than the four that bring 0.25 s to 0, so the bomb has had its moment to
    // explode and has only vanished.
    ASSERT_TRUE(frames(5));
    EXPECT_FALSE(wh->isBombPlanted());
    EXPECT_FALSE(wh->getBombPicture()->getVisible());
    EXPECT_EQ(wh->getUpgradeLevel(), 1);
    EXPECT_EQ(wh->getUnitState(), 1);

    // The unit state was still 1 up to here. Carrying out the goals is what finishes the step,
    // raising the level and returning the state to 0.
    EXPECT_GT(crew.carryOut(job), 0);
    EXPECT_EQ(wh->getUpgradeLevel(), 2);
    EXPECT_EQ(wh->getUnitState(), 0);
    ASSERT_TRUE(frame());
    tacticMap()->setProduct(cWarehouse::FIRST_PLAN + 1, 0);
}

// ---- a bullet's hit ---------------------------------------------------------------------------------

TEST_F(UpgradableBuildingBombTest, AHitTakesOneLevelAndShowsTheLookOfTheNewOne) {
    // The lowest level is 1, so three hits from level 3 give 2, 1 and 1 again: the last one must
    // change neither the level nor the look.
    warehouseLevel(3);
    cWarehouse* wh = enterWith(1);
    ASSERT_NE(wh, nullptr);
    // The look of the level: its picture, and its shadow under it.
    const auto showsLevel = [&](Int _level) {
        const String name = "wait_state_upgrade_" + std::to_string(_level);
        const cState* look = wh->findVisualState(name);
        const cState* shadow = wh->findVisualState(name + "_base");
        // A missing look counts as not shown, so a level without its states fails the test and no
        // null pointer is followed.
        if (!look || !shadow) return false;
        return wh->getNormalTexture() == const_cast<cState*>(look)->getPicture() &&
            static_cast<const cState&>(*wh->getShadowPicture()) == *shadow;
    };
    ASSERT_TRUE(showsLevel(3));
    // The look is checked right after the hit and before the next frame, so damage() itself has to
    // change it.
    for (Int expected : {2, 1, 1}) {
        wh->damage();
        EXPECT_EQ(wh->getUpgradeLevel(), expected);
        EXPECT_TRUE(showsLevel(expected)) << expected;
        ASSERT_TRUE(frame());
    }
}

// ---- the hit mask -----------------------------------------------------------------------------------

TEST_F(UpgradableBuildingBombTest, TheMaskOfTheLevelDecidesAHitInsideItsRectangle) {
    warehouseLevel(1);
    cWarehouse* wh = enterWith(0);
    ASSERT_NE(wh, nullptr);
    // Level 1's mask: 56 × 48, its top left 16 × 16 clear.
    wh->loadUpgradeMask();
    ASSERT_TRUE(wh->hasUpgradeMask());
    // The mask is indexed by column first: the outer size is the width of 56 and the inner one the
    // height of 48.
    ASSERT_EQ(wh->getUpgradeMask().size(), 56u);
    ASSERT_EQ(wh->getUpgradeMask().front().size(), 48u);
    const Vector2 at = wh->getPosition();
    // Half of 56 × 48 taken from the warehouse's position, which is the centre of the mask; the
    // cases then count in mask pixels from its top left corner.
    const Vector2 corner(at.x - 28, at.y - 24);
    struct sCase {
        const char* where;
        Float dx, dy; // from the mask's top left corner
        Bool hit;
    };
    // Points lie in the middle of pixels next to an edge: 15.5 falls in pixel 15, the last clear
    // one, and 16.5 in pixel 16, the first opaque one. Likewise 55.5 is still in the last column
    // of 56, while 56.5 and -0.5 are outside and count as no hit.
    const sCase cases[] = {
        {"the clear corner", 4, 4, false},
        {"the clear corner's last pixel", 15.5f, 15.5f, false},
        {"right of the corner", 16.5f, 4, true},
        {"below the corner", 4, 16.5f, true},
        {"the centre", 28, 24, true},
        {"the last pixel", 55.5f, 47.5f, true},
        {"right of the mask", 56.5f, 24, false},
        {"above the mask", 28, -0.5f, false},
    };
    for (const sCase& c : cases) {
        const Vector2 p(corner.x + c.dx, corner.y + c.dy);
        EXPECT_EQ(wh->pointInRect(p), c.hit) << c.where;
    }
    // The field object's test, which the mask replaces, takes the clear corner.
    EXPECT_TRUE(wh->cBuilding::pointInRect(Vector2(corner.x + 4, corner.y + 4)));
    // The overlay stands over the mask: at the record's offset, of the mask's size.
    ASSERT_NE(wh->getOverlay(), nullptr);
    // The offset comes from the record at index 1, the warehouse's present level.
    const Vector2& offset = wh->getLevels()[1]->getMaskOffset();
    EXPECT_EQ(wh->getOverlay()->getPosition(), Vector2(at.x + offset.x, at.y + offset.y));
    EXPECT_EQ(wh->getOverlay()->getSize(), Vector2(56, 48));

    // Level 2's mask is opaque all over.
    wh->setUpgradeLevel(2);
    // Loaded again for the new level, after which the same point that missed in level 1's clear
    // corner is a hit.
    wh->loadUpgradeMask();
    EXPECT_TRUE(wh->pointInRect(Vector2(corner.x + 4, corner.y + 4)));
    ASSERT_TRUE(frame());
}

// The mask is loaded once before the record is replaced, so that the second load has to drop an
// existing mask and cannot pass merely because none was ever there.
TEST_F(UpgradableBuildingBombTest, WithoutAMaskTheFieldObjectsTestApplies) {
    warehouseLevel(1);
    cWarehouse* wh = enterWith(0);
    ASSERT_NE(wh, nullptr);
    wh->loadUpgradeMask();
    ASSERT_TRUE(wh->hasUpgradeMask());
    // Level 1 given a record without "texture_mask".
    std::vector<cUpgrade*>& levels = wh->getLevels();
    // The list holds plain pointers, so the old record is deleted before its place is overwritten.
    // The new one stays in the list, and the test does not delete it.
    delete levels[1];
    levels[1] = new cUpgrade();
    levels[1]->loadXML(TestSupport::parseXml("<Upgrade Capacity='60'/>").get());
    wh->loadUpgradeMask();
    EXPECT_FALSE(wh->hasUpgradeMask());
    const Vector2 at = wh->getPosition();
    // A grid of 21 by 19 points that reaches beyond the former mask's half size of 28 by 24 on
    // every side, so both hits and misses are compared. It goes further up than down because the
    // field object's rectangle is lifted.
    for (Float dx = -40; dx <= 40; dx += 4)
        for (Float dy = -50; dy <= 40; dy += 5) {
            const Vector2 p(at.x + dx, at.y + dy);
            EXPECT_EQ(wh->pointInRect(p), wh->cBuilding::pointInRect(p)) << dx << "," << dy;
        }
    // Lifted by its height offset: the clear corner of the mask counts again.
    EXPECT_TRUE(wh->pointInRect(Vector2(at.x - 24, at.y - 20 - 12)));
    ASSERT_TRUE(frame());
}

} // namespace
