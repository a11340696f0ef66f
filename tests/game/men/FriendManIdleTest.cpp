// A friendly man going idle on a small level with the men's invariants checked after every frame:
// one table of where he waits (he stays while his point's waiting room has room; a full one sends
// him to the nearest point with room, or with none keeps him; a port, an idol or a player's
// catapult on his point, or a point off the network, sends him to the nearest connected point; one
// his road search cannot reach keeps him where he stands), his speed factors back to 1, the busy
// men's goals offered to him only when asked, whether a road leads him somewhere, and the men
// waiting at a building moved to its way point's room when it is destroyed.
#include "game/men/FriendMan.h"

#include "support/BusyWalker.h"
#include "support/WalkLevel.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

using namespace Engine;

namespace {

struct sCase {
    const char* name;
    const char* at;
    std::vector<const char*> others; // men already standing there, one per entry
    const char* waitsAt; // where he waits in the end
    Bool walks; // he walks there
};

void PrintTo(const sCase& _case, std::ostream* _out) { *_out << _case.name; }

// S (the start point) - W1 - W2 by road; a port on P and a player's catapult on K off W1, an idol
// on I off W2; N off the network, by open land to W2; N2 by open land through Z, which an enemy
// fence touches, to W2.
class FriendManIdleTest : public TestSupport::cWalkLevel {
protected:
    void SetUp() override {
        cWalkLevel::SetUp();
        writePrototype(prototype({{"speed_by_road", "100"}, {"cross_country_speed", "1"}}));
        point("S", Vector2(100, 300));
        point("W1", Vector2(300, 300));
        point("W2", Vector2(500, 300));
        point("P", Vector2(300, 500));
        point("K", Vector2(300, 100));
        point("I", Vector2(500, 500));
        point("N", Vector2(700, 300));
        point("Z", Vector2(700, 100));
        point("N2", Vector2(900, 100));
        point("Y", Vector2(900, 250));
        arc("S", "W1");
        arc("W1", "W2");
        arc("W1", "P");
        arc("W1", "K");
        arc("W2", "I");
        arc("W2", "N", ARC_OPEN_LAND);
        arc("W2", "Z", ARC_OPEN_LAND);
        arc("Z", "N2", ARC_OPEN_LAND);
        arc("Z", "Y", ARC_ENEMY_FENCE);
        store("port", OT_PORT, "P");
        store("catapult", OT_PLAYER_CATAPULT, "K");
        store("idol", OT_IDOL, "I");
        startPoint("S");
        enterWalking();
    }
};

class FriendManIdleTableTest : public FriendManIdleTest, public ::testing::WithParamInterface<sCase> {};

TEST_P(FriendManIdleTableTest, HeWaitsWhereTheWaitingRoomsAndTheRoadsLetHim) {
    const sCase& c = GetParam();
    Int count = 0;
    for (const char* other : c.others) man("other " + std::to_string(count++), other);
    cFriendMan* idle = man("idle", c.at);
    updateRooms();
    ASSERT_EQ(m_map->getPointCapacity(index("W1")), 1);
    // He has just come to his point, as a walk brings a man: not yet among the men waiting there.
    m_map->getArrangementUnit(index(c.at))->remove(idle);
    idle->setTask(nullptr);
    idle->setSpeedFactor(3);
    idle->setAnimationFactor(2);
    idle->waitTask(true);
    EXPECT_EQ(idle->getSpeedFactor(), 1.0f);
    if (c.walks) {
        cManWalkTask* walk = idle->getWalkTask();
        ASSERT_NE(walk, nullptr);
        EXPECT_EQ(walk->getPath().back(), index(c.waitsAt));
        EXPECT_EQ(roomsHolding(idle), 0);
    } else {
        // Among the men waiting there (lined up behind the others on their ellipse).
        EXPECT_EQ(idle->getWalkTask(), nullptr);
        EXPECT_TRUE(waitsAt(idle, c.at));
        EXPECT_EQ(idle->getAnimationFactor(), 1.0f);
    }
    ASSERT_TRUE(framesUntil(20000, [&] { return idle->isIdle(); }));
    EXPECT_EQ(idle->getCurrentPoint(), index(c.waitsAt));
    EXPECT_TRUE(waitsAt(idle, c.waitsAt));
    EXPECT_TRUE(idle->isIdle());
    ASSERT_TRUE(frames(30));
    EXPECT_TRUE(idle->isIdle());
}

INSTANTIATE_TEST_SUITE_P(Places, FriendManIdleTableTest,
    ::testing::Values(sCase{"connected with room: he stays", "W1", {}, "W1", false},
        sCase{"full: to the nearest point with room", "W1", {"W1", "S"}, "W2", true},
        sCase{"full, no point with room: he stays", "W1", {"W1", "S", "W2"}, "W1", false},
        sCase{"at a port: to the nearest connected point", "P", {}, "W1", true},
        sCase{"at a player's catapult: to the nearest connected point", "K", {}, "W1", true},
        sCase{"at an idol: to the nearest connected point", "I", {}, "W2", true},
        sCase{"off the network: back to it", "N", {}, "W2", true},
        sCase{"a place the road search cannot reach: he stays", "N2", {}, "N2", false}),
    [](const ::testing::TestParamInfo<sCase>& _info) {
        std::string name;
        for (const char* p = _info.param.name; *p && *p != ':'; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

TEST_F(FriendManIdleTest, HeIsOfferedTheBusyMensGoalsOnlyWhenAsked) {
    cFriendMan* idle = man("idle", "W1");
    updateRooms();
    const TestSupport::cBusyWalker busy(index("W1"));
    idle->waitTask(false);
    EXPECT_TRUE(busy.offeredTo().empty());
    idle->waitTask(true);
    EXPECT_EQ(busy.offeredTo(), std::vector<cMan*>{idle});
    EXPECT_TRUE(waitsAt(idle, "W1"));
}

TEST_F(FriendManIdleTest, HeCanDeliverToHisOwnPointAndWhereARoadLeadsButNotWhereNoneDoes) {
    cFriendMan* carrier = man("carrier", "W1");
    EXPECT_TRUE(carrier->canDelivery(index("W1"), nullptr));
    EXPECT_TRUE(carrier->canDelivery(index("W2"), nullptr));
    // Z is touched by an enemy fence: no road search leads through it.
    EXPECT_FALSE(carrier->canDelivery(index("N2"), nullptr));
    EXPECT_FALSE(carrier->canDelivery(-1, nullptr));
}

// S (the start point) - H by road, a warehouse on H.
class FriendManAtBuildingTest : public TestSupport::cWalkLevel {
protected:
    void SetUp() override {
        cWalkLevel::SetUp();
        point("S", Vector2(100, 300));
        point("H", Vector2(400, 300));
        arc("S", "H");
        store("warehouse", OT_WAREHOUSE, "H");
        startPoint("S");
        enterWalking();
    }
};

TEST_F(FriendManAtBuildingTest, TheMenWaitingAtABuildingWaitAtItsWayPointOnceItIsDestroyed) {
    cFriendMan* waiting = man("waiting", "H");
    updateRooms();
    ASSERT_EQ(m_map->getArrangementUnit(index("H")), dynamic_cast<cArrangementUnit*>(building("warehouse")));
    ASSERT_TRUE(waitsAt(waiting, "H"));
    building("warehouse")->destroyMe();
    EXPECT_EQ(m_map->getArrangementUnit(index("H")), wayPoint("H"));
    EXPECT_TRUE(waitsAt(waiting, "H"));
    EXPECT_EQ(roomsHolding(waiting), 1);
    ASSERT_TRUE(frames(2));
    EXPECT_TRUE(runChecks().empty());
}

} // namespace
