// The enemy man on a small level with the men's invariants and the ledger checked after every frame:
// the goal his schedule names, outside the goal list; his saved record; his walks by road and across
// country; his push-off; the paused level holding his frame; the theft and its book; his death
// leaving nothing of him in the level's lists.
#include "game/men/EnemyMan.h"

#include "engine/core/BufferReader.h"
#include "engine/core/BufferWriter.h"
#include "engine/core/Random.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/Building.h"
#include "game/buildings/UpgradableBuilding.h"
#include "game/interface/PriceList.h"
#include "game/interface/effects/FlyingNumber.h"
#include "game/level/ArrangementUnit.h"
#include "game/level/GoalsList.h"
#include "game/men/DestroyBuildingGoal.h"
#include "game/men/DestroyRoadGoal.h"
#include "game/men/EnemyBuildFenceGoal.h"
#include "game/men/PrayGoal.h"
#include "game/men/StealResourcesGoal.h"
#include "game/men/tasks/EnemyWalkTask.h"
#include "support/Errors.h"
#include "support/WalkLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// A - B - C by road, C - D a road; E apart, reached from C only across country; F with no arc at all; a warehouse W on B
// holding 3 food and 2 wood, an empty one V on D.
class EnemyManTest : public TestSupport::cWalkLevel {
protected:
    // The map is the same for every test. Points are made before the arcs and stores that name
    // them, and the level is entered last, with the whole map in place.
    void SetUp() override {
        cWalkLevel::SetUp();
        point("A", Vector2(100, 300));
        point("B", Vector2(400, 300));
        point("C", Vector2(700, 300));
        point("D", Vector2(1000, 300));
        point("E", Vector2(700, 600));
        point("F", Vector2(1300, 100));
        arc("A", "B");
        arc("B", "C");
        arc("C", "D");
        // The only arc that touches E. A walk to E must leave the road at C, and a goal to cut a
        // road between C and E finds none.
        arc("C", "E", ARC_OPEN_LAND);
        sResourceCargo stock;
        stock[sResourceCargo::FOOD] = 3;
        stock[sResourceCargo::WOOD] = 2;
        store("W", OT_WAREHOUSE, "B", stock);
        store("V", OT_WAREHOUSE, "D");
        enterWalking();
    }
    // An enemy of the level's list on the named point, with that schedule.
    cEnemyMan* enemy(const std::string& _at, Int _goal_type = -1, Int _src = -1, Int _dst = -1, Int _parameter = 0) {
        // The helper does by hand what puts a man into the level: he joins the enemies list, gets
        // his map point and his position on screen separately, and takes his schedule. A type,
        // source or target left at -1 means none was given.
        auto* made = dynamic_cast<cEnemyMan*>(cLevelObject::create(OT_ENEMY_MAN, m_map));
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        EXPECT_NE(made, nullptr);
        m_map->getEnemies().emplace_back(made);
        made->setCurrentPoint(index(_at));
        made->setPosition(wayPoint(_at)->getPosition());
        made->show();
        made->setGoalType(_goal_type);
        made->setGoalSrc(_src);
        made->setGoalDst(_dst);
        made->setTaskParameter(_parameter);
        return made;
    }
    // Compares pointers only and never looks into the man, so it can also be asked about one who
    // has just been destroyed.
    Bool listed(cEnemyMan* _man) {
        const auto& enemies = m_map->getEnemies();
        return std::any_of(
            enemies.begin(), enemies.end(), [&](const cViewHandle<cMan>& _h) { return _h.get() == _man; });
    }
    // A level without a goal list counts as not holding the goal.
    Bool inGoalList(cGoal* _goal) {
        cGoalsList* list = m_map->getGoalsList();
        if (!list) return false;
        for (cGoal* goal : list->getGoals())
            if (goal == _goal) return true;
        return false;
    }
    // The base class must be named in the call: this method hides the base's one of the same name,
    // and an unqualified call would call itself without end.
    Int roomsHolding(cEnemyMan* _man) { return cWalkLevel::roomsHolding(_man); }
};

TEST_F(EnemyManTest, CreateGoalGivesTheGoalOfHisTypeHeldByHimOutsideTheGoalList) {
    struct sCase {
        Int goalType;
        // Null for the goals that have no source; the loop then passes -1 instead of looking up a
        // point.
        const char* src;
        const char* dst;
        // Asks for the class of the goal, while kind below is the type number the goal reports
        // about itself; both must agree with the schedule.
        std::function<Bool(cGoal*)> is;
        Int kind;
    };
    // Schedule types 0 to 4 in order. Only the road cut and the fence work on a stretch between
    // two points, so only they name a source.
    const sCase cases[] = {
        {0, "B", "C", [](cGoal* _g) { return dynamic_cast<cDestroyRoadGoal*>(_g) != nullptr; }, GT_DESTROY_ROAD},
        {1, nullptr, "D", [](cGoal* _g) { return dynamic_cast<cDestroyBuildingGoal*>(_g) != nullptr; },
            GT_DESTROY_BUILDING},
        {2, nullptr, "B", [](cGoal* _g) { return dynamic_cast<cStealResourcesGoal*>(_g) != nullptr; },
            GT_STEAL_RESOURCES},
        {3, "C", "D", [](cGoal* _g) { return dynamic_cast<cEnemyBuildFenceGoal*>(_g) != nullptr; },
            GT_ENEMY_BUILD_FENCE},
        {4, nullptr, "D", [](cGoal* _g) { return dynamic_cast<cPrayGoal*>(_g) != nullptr; }, GT_PRAY},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.goalType);
        cEnemyMan* man = enemy("A", c.goalType, c.src ? index(c.src) : -1, index(c.dst), 5);
        ASSERT_TRUE(man->createGoal());
        cGoal* goal = man->getGlobalGoal();
        ASSERT_NE(goal, nullptr);
        EXPECT_TRUE(c.is(goal));
        EXPECT_EQ(goal->getType(), c.kind);
        EXPECT_EQ(goal->getMan(), man);
        // Holds for the two goals with a source as well: a fresh goal does not start out heading
        // for it.
        EXPECT_FALSE(goal->isHeadingForSource());
        EXPECT_FALSE(inGoalList(goal));
        EXPECT_TRUE(man->isWalking());
        // For a theft the schedule's task parameter, 5 here, ends up as the goal's index.
        if (c.goalType == 2) {
            EXPECT_EQ(goal->getIndex(), 5);
        }
        // Each case clears its man away and runs a frame, so that the checks also see the level
        // without him and the next case starts with no enemy left over.
        man->destroyMe();
        ASSERT_TRUE(frame());
    }
}

TEST_F(EnemyManTest, CreateGoalRefusesAnUnknownTypeOrATargetNoPathReachesAndFreesTheGoal) {
    // Taken before any enemy exists, so a refused goal that stayed alive would show as a higher
    // count.
    const Int liveBefore = cGoal::getLiveCount();
    struct sCase {
        const char* name;
        Int goalType;
        Int dst;
    };
    // Each row has one thing wrong. The first two aim at B, which can be reached, so only the type
    // can be refused; 999 lies far beyond the six points; F is a real point without any arc.
    const sCase cases[] = {
        {"goal type 5", 5, index("B")},
        {"goal type -1", -1, index("B")},
        {"a target outside the table", 2, 999},
        {"a theft no path reaches", 2, index("F")},
        {"a prayer no path reaches", 4, index("F")},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cEnemyMan* man = enemy("A", c.goalType, -1, c.dst);
        EXPECT_FALSE(man->createGoal());
        EXPECT_EQ(man->getGlobalGoal(), nullptr);
        // Counted before any frame runs, so the refused goal must be gone by the time createGoal
        // returns.
        EXPECT_EQ(cGoal::getLiveCount(), liveBefore);
        man->destroyMe();
        EXPECT_FALSE(listed(man));
        ASSERT_TRUE(frame());
    }
}

TEST_F(EnemyManTest, ANewGoalEndsTheOneHeHeldWhichIsFreedOnce) {
    cEnemyMan* man = enemy("A", 2, -1, index("B"));
    ASSERT_TRUE(man->createGoal());
    const Int liveWithOne = cGoal::getLiveCount();
    man->setGoalType(4);
    man->setGoalDst(index("D"));
    ASSERT_TRUE(man->createGoal());
    // The replaced goal is not counted until a frame has passed, since it is freed with a delay.
    ASSERT_TRUE(frame());
    // The old goal went through the graveyard; only the new one lives.
    EXPECT_EQ(cGoal::getLiveCount(), liveWithOne);
    EXPECT_EQ(man->getGlobalGoal()->getType(), GT_PRAY);
    man->destroyMe();
    ASSERT_TRUE(frame());
    // With one goal alive at first, the count reads 1, then 1 again after the exchange, then 0
    // after his death. A goal freed twice or kept would shift one of these.
    EXPECT_EQ(cGoal::getLiveCount(), liveWithOne - 1);
}

TEST_F(EnemyManTest, HisRecordIsHisPointThenHisScheduleAndLoadsBackWithTheDelayAsStartTime) {
    cEnemyMan* man = enemy("C");
    man->setId("raid");
    man->setDepends("first");
    man->setGoalType(2);
    man->setTaskParameter(7);
    man->setGoalSrc(1);
    man->setGoalDst(3);
    // Deliberately different from the delay of 30, so that the loaded start time shows which of
    // the two it came from.
    man->setStartTime(12);
    man->setDelay(30);
    man->setRepeat(true);
    man->setWorkDone(true);
    std::vector<unsigned char> bytes;
    cBufferWriter writer(&bytes);
    man->saveBinState(writer);
    // The two names add their letters, 4 for "raid" and 5 for "first", to 40 bytes that do not
    // depend on them: 49 in all.
    ASSERT_EQ(bytes.size(), 40u + 4u + 5u);
    Int point = -1;
    // The point's index stands at the very start of the record; it is copied out because a byte
    // buffer promises no alignment for an Int.
    std::memcpy(&point, bytes.data(), sizeof(point));
    EXPECT_EQ(point, index("C"));

    // He starts on another point and with an empty schedule, so the values checked below can only
    // have come from the record.
    cEnemyMan* back = enemy("A");
    cBufferReader reader(&bytes);
    back->loadBinState(reader);
    EXPECT_FALSE(reader.isShortRead());
    EXPECT_EQ(back->getCurrentPoint(), index("C"));
    EXPECT_EQ(back->getId(), "raid");
    EXPECT_EQ(back->getDepends(), "first");
    EXPECT_EQ(back->getGoalType(), 2);
    EXPECT_EQ(back->getTaskParameter(), 7);
    EXPECT_EQ(back->getGoalSrc(), 1);
    EXPECT_EQ(back->getGoalDst(), 3);
    // 30 and not the 12 that was set: after loading, the wait starts over from the delay.
    EXPECT_FLOAT_EQ(back->getStartTime(), 30);
    EXPECT_FLOAT_EQ(back->getDelay(), 30);
    EXPECT_TRUE(back->getRepeat());
    EXPECT_TRUE(back->getWorkDone());
    man->destroyMe();
    back->destroyMe();
    ASSERT_TRUE(frame());
}

TEST_F(EnemyManTest, HeWalksByRoadElseAcrossCountryAndWithoutAnyPathStays) {
    cEnemyMan* man = enemy("A");
    // By road first.
    ASSERT_TRUE(man->walkTo(index("D"), false));
    EXPECT_NE(man->getWalkTask(), nullptr);
    // Across country when no road leads there; without a bunker there is no icon to show.
    ASSERT_TRUE(man->walkTo(index("E"), false));
    // The order to E came before he took a step towards D and replaced that walk, so he ends on E.
    // The 3000 frames are only an upper limit.
    ASSERT_TRUE(framesUntil(3000, [&] { return !man->getTask(); }));
    EXPECT_EQ(man->getCurrentPoint(), index("E"));
    // Nothing at all reaches F.
    EXPECT_FALSE(man->walkTo(index("F"), false));
    man->destroyMe();
    ASSERT_TRUE(frame());
}

TEST_F(EnemyManTest, WithoutABunkerHisWayHomeDestroysHim) {
    cEnemyMan* man = enemy("A", 2, -1, index("B"));
    ASSERT_TRUE(man->createGoal());
    man->setCargo(0, 1, 0, 0, 0);
    // The food was put into his bag by hand and came out of no store, so the ledger needs a new
    // base before the next frame checks it.
    rebaseLedger();
    man->returnToBunker();
    EXPECT_EQ(m_map->getTakenGoods()[sResourceCargo::FOOD], 1);
    // He is only marked as discarded at this point, so the remaining questions about him are asked
    // before the next frame.
    EXPECT_TRUE(cScavenger::isDiscarded(man));
    EXPECT_FALSE(listed(man));
    EXPECT_EQ(roomsHolding(man), 0);
    ASSERT_TRUE(frame());
}

TEST_F(EnemyManTest, HeCannotPushOffWhileCaughtOrCuttingARoad) {
    cEnemyMan* man = enemy("A");
    EXPECT_TRUE(man->canPushOff());
    man->setCaught(true);
    EXPECT_FALSE(man->canPushOff());
    // Lifted again so that the second refusal can have no cause but the road cutting.
    man->setCaught(false);
    struct cCut : cTaskDealer::cTask {
        cCut() { m_type = TASK_ENEMY_DESTROY_ROAD; }
        Bool onProcess() override { return false; }
    };
    man->setTask(new cCut());
    EXPECT_TRUE(man->isDestroyingRoad());
    EXPECT_FALSE(man->canPushOff());
    man->destroyMe();
    ASSERT_TRUE(frame());
}

TEST_F(EnemyManTest, OnAPausedLevelHeNeitherWalksNorCountsHisBombDown) {
    cEnemyMan* man = enemy("A");
    ASSERT_TRUE(man->walkTo(index("D"), false));
    // Lets him get under way first, so that standing still during the pause means something.
    ASSERT_TRUE(frames(5));
    cEnemyMan* planter = enemy("C");
    planter->setPlantBombVisualState();
    ASSERT_TRUE(planter->isPlanting());
    const Vector2 at = man->getPosition();
    const Float bomb = planter->getBombTime();
    m_map->setNotRunning(true);
    ASSERT_TRUE(frames(30));
    EXPECT_EQ(man->getPosition().x, at.x);
    EXPECT_EQ(man->getPosition().y, at.y);
    EXPECT_FLOAT_EQ(planter->getBombTime(), bomb);
    m_map->setNotRunning(false);
    ASSERT_TRUE(frames(5));
    // Only x is compared, because the road from A to D runs level at y 300 and y would not change
    // anyway.
    EXPECT_NE(man->getPosition().x, at.x);
    EXPECT_LT(planter->getBombTime(), bomb);
    man->destroyMe();
    planter->destroyMe();
    ASSERT_TRUE(frame());
}

TEST_F(EnemyManTest, ATheftTakesFoodThenWoodShowsTwoNumbersAndTheGoodsAreBookedWhenHeLeaves) {
    // A handle and not a bare pointer: he may be destroyed during the frames below, and the handle
    // then tests false.
    cViewHandle<cEnemyMan> thief = enemy("A", 2, -1, index("B"), 5);
    ASSERT_TRUE(thief->createGoal());
    std::vector<Float> numbers;
    // Without a bunker his way home ends him at once, his bag booked as taken by the enemy.
    ASSERT_TRUE(framesUntil(3000, [&] {
        for (cView* view : cView::getLiveViews())
            if (auto* number = dynamic_cast<cFlyingNumber*>(view); number && numbers.size() < 2)
                numbers.push_back(number->getPosition().x);
        // Either sign of his end will do: the handle is already empty, or he is discarded but not
        // yet freed. The handle is asked first so that the second question gets a living object.
        return !thief || cScavenger::isDiscarded(thief.get());
    }));
    EXPECT_EQ(building("W")->getCargo().getSum(true), 0);
    EXPECT_EQ(m_map->getStatistics()[cTacticMap::STAT_ENEMY_ATTACKS], 1);
    EXPECT_EQ(m_map->getTakenGoods()[sResourceCargo::FOOD], 3);
    EXPECT_EQ(m_map->getTakenGoods()[sResourceCargo::WOOD], 2);
    ASSERT_EQ(numbers.size(), 2u);
    ASSERT_TRUE(frame());
}

TEST_F(EnemyManTest, HisBagShowsInHisListExceptWhileCaptured) {
    cEnemyMan* man = enemy("A");
    EXPECT_EQ(man->getCargoId(), "no_cargo");
    // One unit of the first kind alone is enough to turn "no_cargo" into "bag".
    man->setCargo(1, 0, 0, 0, 0);
    EXPECT_EQ(man->getCargoId(), "bag");
    man->setCargo(0, 3, 2, 0, 0);
    rebaseLedger();
    EXPECT_EQ(man->getCargoId(), "bag");
    // The list's visibility is brought up to date here, which is why updateView is called again
    // after he is captured.
    man->updateView(false);
    cPriceList* list = man->getStolenCargo();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->getVisible());
    man->setCaptured(true);
    man->updateView(false);
    EXPECT_FALSE(list->getVisible());
    man->destroyMe();
    ASSERT_TRUE(frame());
}

TEST_F(EnemyManTest, FromAnEmptyStoreNothingIsShownAndHeGoesHomeEmptyHanded) {
    cViewHandle<cEnemyMan> thief = enemy("C", 2, -1, index("D"), 5);
    ASSERT_TRUE(thief->createGoal());
    Bool shown = false;
    ASSERT_TRUE(framesUntil(3000, [&] {
        // Remembered over all frames, since a number could appear and vanish again before he is
        // gone.
        for (cView* view : cView::getLiveViews()) shown = shown || dynamic_cast<cFlyingNumber*>(view) != nullptr;
        return !thief || cScavenger::isDiscarded(thief.get());
    }));
    EXPECT_FALSE(shown);
    EXPECT_EQ(m_map->getTakenGoods()[sResourceCargo::FOOD], 0);
    // A theft that takes nothing is not counted as an attack.
    EXPECT_EQ(m_map->getStatistics()[cTacticMap::STAT_ENEMY_ATTACKS], 0);
    ASSERT_TRUE(frame());
}

TEST_F(EnemyManTest, HisDeathTakesHimOutOfTheEnemiesListAndTheWaitingRooms) {
    cEnemyMan* man = enemy("B");
    // Gives him a place in a waiting room; without it the count after his death would be 0 for no
    // reason of its own.
    man->arrange();
    ASSERT_EQ(roomsHolding(man), 1);
    man->destroyMe();
    // Both removals are checked before any frame runs, so destroyMe itself must do them.
    EXPECT_FALSE(listed(man));
    EXPECT_EQ(roomsHolding(man), 0);
    ASSERT_TRUE(frame());
}

TEST_F(EnemyManTest, HeCutsARoadFromItsNearerEndCountsTheAttackAndTheArcGoesFree) {
    // From D the end C is nearer: the ends swap.
    cViewHandle<cEnemyMan> man = enemy("D", 0, index("B"), index("C"));
    // D lies at x 1000, C at 700 and B at 400, so C is 300 away and B 600. The schedule said B to
    // C; the goal goes from C to B.
    ASSERT_TRUE(man->createGoal());
    EXPECT_EQ(man->getGlobalGoal()->getSrcPoint(), index("C"));
    EXPECT_EQ(man->getGlobalGoal()->getDstPoint(), index("B"));
    Bool cut = false;
    ASSERT_TRUE(framesUntil(6000, [&] {
        // Cutting is a passing state, so it is noted whenever seen; the handle is tested first
        // because he may already be gone.
        cut = cut || (man && man->isDestroyingRoad());
        return !man || cScavenger::isDiscarded(man.get());
    }));
    EXPECT_TRUE(cut);
    EXPECT_FALSE(m_map->isRoadBetween(index("B"), index("C"), true));
    EXPECT_EQ(m_map->getStatistics()[cTacticMap::STAT_ENEMY_ATTACKS], 1);
    ASSERT_TRUE(frame());
}

TEST_F(EnemyManTest, WithNoRoadLeftBetweenTheEndsHeGoesHomeWithoutActing) {
    cViewHandle<cEnemyMan> man = enemy("A", 0, index("C"), index("E"));
    // The goal is still granted, as C can be reached from A; that there is no road to cut only
    // matters once he is on his way.
    ASSERT_TRUE(man->createGoal());
    ASSERT_TRUE(framesUntil(6000, [&] { return !man || cScavenger::isDiscarded(man.get()); }));
    EXPECT_EQ(m_map->getStatistics()[cTacticMap::STAT_ENEMY_ATTACKS], 0);
    ASSERT_TRUE(frame());
}

TEST_F(EnemyManTest, HePlantsHisBombForItsAnimationThenTheBuildingGetsItAndHeGoesHome) {
    cViewHandle<cEnemyMan> man = enemy("C", 1, -1, index("D"), 9);
    ASSERT_TRUE(man->createGoal());
    auto* target = dynamic_cast<cUpgradableBuilding*>(building("V"));
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(framesUntil(3000, [&] { return man && man->isPlanting(); }));
    // His work counts as done while he is still planting, before the building has received the
    // bomb.
    EXPECT_TRUE(man->getWorkDone());
    Vector2 at = man->getPosition();
    ASSERT_TRUE(framesUntil(3000, [&] {
        // Keeps his last known position, because he may be gone in the same frame in which the
        // building gets the bomb.
        if (man) at = man->getPosition();
        return target->getPlantBombCalls() > 0;
    }));
    EXPECT_EQ(target->getPlantBombCalls(), 1);
    // The schedule's task parameter, 9, arrives at the building as the fuse.
    EXPECT_FLOAT_EQ(target->getBombFuse(), 9);
    EXPECT_EQ(target->getBombPosition(), at);
    // Without a bunker his way home ended him.
    EXPECT_TRUE(!man || cScavenger::isDiscarded(man.get()));
    ASSERT_TRUE(frame());
}

TEST_F(EnemyManTest, AFlagOutsideZeroToThreeIsAnError) {
    cEnemyMan* man = enemy("A");
    // The flag is streamed into the message so that a failure names which of the four values
    // threw.
    for (Int flag : {0, 1, 2, 3}) EXPECT_NO_THROW(man->setWalkWithFlagVisualState(flag)) << flag;
    EXPECT_EQ(
        TestSupport::errorOf([&] { man->setWalkWithFlagVisualState(5); }), "Visual state for enemy flag is undefined!");
    man->destroyMe();
    ASSERT_TRUE(frame());
}

} // namespace
