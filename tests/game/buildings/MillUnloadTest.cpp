// A mill's two clicks on a tiny level: a mining click on a full store (the run posted, the unload
// hint, "wrong_action", tip 13 beside the mill); the unload click (tip 13 done, a tip at the button
// closed); when an unload is allowed; the unload order's load goals, counted once; and an unload
// with no room anywhere ("warehouse_full", the stores pulse, tip 14 done on level 2 only); with the
// real men, the load goals go round to the loading bay and into the closest store with room.
#include "game/buildings/Mill.h"

#include "engine/core/Profile.h"
#include "game/buildings/Building.h"
#include "game/interface/ScaleOscillator.h"
#include "game/interface/Tips.h"
#include "game/interface/UpgradeButton.h"
#include "game/level/graph/ObjectType.h"
#include "game/level/graph/ResourceCargo.h"
#include "game/men/Goal.h"
#include "game/men/Man.h"
#include "game/men/tasks/ManWalkToLoadingBay.h"
#include "game/services/TutorialManager.h"
#include "support/InstantCrew.h"

#include "MillFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr Int WOOD = sResourceCargo::WOOD;

class MillUnloadTest : public TestSupport::cMillLevel {
protected:
    // start S - mill M (level 3, capacity 30, the given wood) - a warehouse H, on roads; an empty
    // mill E on the road; an unconnected mill U with wood.
    void millLevel(Int _wood, const sResourceCargo& _warehouse = {}) {
        point("S", Vector2(100, 300));
        point("M", Vector2(300, 300));
        point("H", Vector2(500, 300));
        point("E", Vector2(700, 300));
        point("U", Vector2(300, 500));
        arc("S", "M");
        arc("M", "H");
        arc("H", "E");
        arc("M", "U", ARC_OPEN_LAND);
        startPoint("S", {}, 0, 0, 100);
        store("mill", OT_WOOD_MILL, "M", sResourceCargo(0, 0, _wood, 0, 0), Vector2(0, 0), 3);
        store("wh", OT_WAREHOUSE, "H", _warehouse);
        store("empty", OT_WOOD_MILL, "E", sResourceCargo(5, 0, 0, 0, 0), Vector2(0, 0), 3);
        store("cut", OT_WOOD_MILL, "U", sResourceCargo(0, 0, 4, 0, 0), Vector2(0, 0), 3);
        enter();
    }
    cMill& mill() const { return *millOf("mill"); }
    cMill::cUnloadButton& button() const { return *mill().getUnloadButton(); }
    // No store of the level has room: the start point and the warehouse are full.
    void fillStores() {
        building("start")->setCapacity(0);
        building("wh")->setCapacity(0);
    }
};

TEST_F(MillUnloadTest, AMiningClickOnAFullMillPostsTheRunAndHintsAtTheUnloadButton) {
    millLevel(30);
    ASSERT_EQ(mill().getMillCapacity(), 30);
    ASSERT_FALSE(mill().hasFreeSpace());
    TestSupport::cInstantCrew crew;
    EXPECT_TRUE(plays("wrong_action", [&] { cMill::onMiningClick(&mill()); }));
    EXPECT_EQ(mill().getMiningState(), 1);
    EXPECT_EQ(mill().getTicks().size(), 1u);
    const auto goals = crew.posted();
    ASSERT_EQ(goals.size(), 3u);
    for (const auto& goal : goals) {
        EXPECT_EQ(goal.type, GT_MINE);
        EXPECT_EQ(goal.dst, index("M"));
        EXPECT_EQ(goal.cargoType, WOOD);
    }
    EXPECT_TRUE(button().isOscillating());
    EXPECT_TRUE(mill().isUnloadHint());
    const auto tips = requestsOf(13);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].kind, 2);
    EXPECT_EQ(tips[0].control.get(), &button());
    EXPECT_EQ(tips[0].offset, Vector2(mill().getPosition().x - 70, mill().getPosition().y));

    // A mill with room hints nothing.
    cMill& empty = *millOf("empty");
    EXPECT_FALSE(plays("wrong_action", [&] { cMill::onMiningClick(&empty); }));
    EXPECT_EQ(empty.getMiningState(), 1);
    EXPECT_FALSE(empty.getUnloadButton()->isOscillating());
    EXPECT_EQ(requestsOf(13).size(), 1u);
}

TEST_F(MillUnloadTest, TheUnloadClickMarksTip13DoneAndClosesATipPointingAtTheButton) {
    millLevel(2);
    struct sCase {
        const char* name;
        bool pointedAtButton;
    };
    for (const sCase c : {sCase{"a tip at the button", true}, sCase{"a tip elsewhere", false}}) {
        SCOPED_TRACE(c.name);
        tutorial().resetTip(13);
        tutorial().setPointedNowAt(c.pointedAtButton ? static_cast<cView*>(&button()) : &mill());
        const Int stops = tutorial().getStopCount();
        cMill::onUnloadClick(&button());
        EXPECT_EQ(tutorial().getStopCount(), stops + (c.pointedAtButton ? 1 : 0));
        EXPECT_TRUE(tutorial().isDone(13));
        EXPECT_EQ(mill().getPendingUnloadGoals(), 2);
        tutorial().setPointedNowAt(nullptr);
    }
}

TEST_F(MillUnloadTest, AnUnloadIsAllowedOnlyConnectedWithProductRoomElsewhereAndNothingPending) {
    millLevel(2);
    ASSERT_FALSE(millOf("cut")->isPlayerConnected());
    struct sCase {
        const char* name;
        const char* mill;
        Int startCapacity, warehouseCapacity, pending;
        bool allowed;
    };
    const sCase cases[] = {
        {"connected, with product, room, nothing pending", "mill", 100, 60, 0, true},
        {"not connected", "cut", 100, 60, 0, false},
        {"no product, only money", "empty", 100, 60, 0, false},
        {"room in the warehouse alone", "mill", 0, 60, 0, true},
        {"room in the start point alone", "mill", 100, 0, 0, true},
        {"no room elsewhere", "mill", 0, 0, 0, false},
        {"one goal pending", "mill", 100, 60, 1, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        building("start")->setCapacity(c.startCapacity);
        building("wh")->setCapacity(c.warehouseCapacity);
        cMill& tested = *millOf(c.mill);
        tested.finishUnloading();
        if (c.pending > 0) tested.unload();
        while (tested.getPendingUnloadGoals() > c.pending) tested.decUnloadGoals();
        ASSERT_EQ(tested.getPendingUnloadGoals(), c.pending);
        EXPECT_EQ(tested.isUnloadAllowed(), c.allowed);
    }
    // The count never falls below 0.
    mill().finishUnloading();
    mill().decUnloadGoals();
    EXPECT_EQ(mill().getPendingUnloadGoals(), 0);
}

TEST_F(MillUnloadTest, AnUnloadPostsOneLoadGoalPerUnitCountsThemAndASecondOneDoesNothing) {
    millLevel(3);
    TestSupport::cInstantCrew crew;
    mill().unload();
    const auto goals = crew.posted();
    ASSERT_EQ(goals.size(), 3u);
    for (const auto& goal : goals) {
        EXPECT_EQ(goal.type, GT_LOAD);
        EXPECT_EQ(goal.src, index("M"));
        EXPECT_EQ(goal.cargoType, WOOD);
        EXPECT_EQ(goal.transaction, goals[0].transaction);
        EXPECT_EQ(goal.owner, nullptr);
    }
    EXPECT_EQ(mill().getPendingUnloadGoals(), 3);
    EXPECT_EQ(mill().getUnloadTicks().getTicks().size(), 1u);
    EXPECT_FALSE(button().getUsable());

    mill().unload();
    EXPECT_EQ(crew.posted().size(), 3u);
    EXPECT_EQ(mill().getPendingUnloadGoals(), 3);
    EXPECT_EQ(mill().getUnloadTicks().getTicks().size(), 1u);
    // The goods stay until men take them at the loading bay.
    EXPECT_EQ(mill().getProductAmount(), 3);

    // The unloading's end clears the count, the tick and lets the button be used again.
    mill().finishUnloading();
    EXPECT_EQ(mill().getPendingUnloadGoals(), 0);
    EXPECT_TRUE(mill().getUnloadTicks().getTicks().empty());
    EXPECT_TRUE(button().getUsable());
    EXPECT_TRUE(frames(2));
}

TEST_F(MillUnloadTest, WithNoRoomAnywhereTheStoresPulseAndTip14IsDoneOnLevel2Only) {
    millLevel(3);
    fillStores();
    TestSupport::cInstantCrew crew;
    for (Int current : {0, 1, 2}) {
        SCOPED_TRACE("\"CurrentLevel\" " + std::to_string(current));
        profileValues["CurrentLevel"] = current;
        tutorial().resetTip(14);
        EXPECT_TRUE(plays("warehouse_full", [&] { mill().unload(); }));
        EXPECT_TRUE(crew.posted().empty());
        EXPECT_EQ(mill().getPendingUnloadGoals(), 0);
        EXPECT_TRUE(building("start")->isOscillating());
        EXPECT_TRUE(building("wh")->isOscillating());
        EXPECT_FALSE(mill().isOscillating());
        EXPECT_EQ(tutorial().isDone(14), current == 2);
    }
    // Refused for another reason, with room elsewhere: nothing at all.
    building("wh")->setCapacity(100);
    EXPECT_FALSE(plays("warehouse_full", [&] { millOf("empty")->unload(); }));
    EXPECT_TRUE(crew.posted().empty());
}

// ---- with the real men -------------------------------------------------------------------------------

TEST_F(MillUnloadTest, TheUnloadsLoadGoalsGoRoundToTheBayAndIntoTheClosestStoreWithRoom) {
    // A full warehouse H nearest the mill, the start point S next with room, a far warehouse F.
    point("S", Vector2(100, 300));
    point("M", Vector2(400, 300));
    point("H", Vector2(600, 300));
    point("F", Vector2(1000, 300));
    arc("S", "M");
    arc("M", "H");
    arc("H", "F");
    startPoint("S", {}, 0, 0, 100);
    store("mill", OT_WOOD_MILL, "M", sResourceCargo(0, 0, 2, 0, 0), Vector2(0, 0), 2);
    store("near", OT_WAREHOUSE, "H", sResourceCargo(0, 60, 0, 0, 0));
    store("far", OT_WAREHOUSE, "F");
    enter();
    ASSERT_FALSE(building("near")->hasFreeSpace());
    tacticMap()->setTasksProcessDelay(0);
    man("a", "S");
    man("b", "S");
    std::set<const cMan*> roundTheBay;
    addCheck("bay", [&] {
        for (const char* name : {"a", "b"})
            if (cMan* walker = man(name); walker && dynamic_cast<cManWalkToLoadingBay*>(walker->getTask()))
                roundTheBay.insert(walker);
        return std::string();
    });
    mill().unload();
    ASSERT_EQ(mill().getPendingUnloadGoals(), 2);
    Bool delivered = false;
    for (Int k = 0; k < 60 * 120 && !delivered; ++k) {
        ASSERT_TRUE(frame());
        delivered = building("start")->getCargo()[WOOD] == 2;
    }
    ASSERT_TRUE(delivered);
    EXPECT_EQ(roundTheBay.size(), 2u);
    EXPECT_EQ(mill().getProductAmount(), 0);
    EXPECT_EQ(mill().getPendingUnloadGoals(), 0);
    EXPECT_EQ(building("near")->getCargo()[WOOD], 0);
    EXPECT_EQ(building("far")->getCargo()[WOOD], 0);
    EXPECT_TRUE(frames(2));
    EXPECT_TRUE(mill().getUnloadTicks().getTicks().empty());
}

} // namespace
