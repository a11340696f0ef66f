// Finding a bridge road by its ends: both orders of the ends on either side; a player bridge road
// touching a point when the other end is -1, which the enemy's side does not answer; none when
// nothing matches, also for a side that holds a match of the other; of two matches the first made.
#include "game/roads/BridgesPlan.h"

#include "game/level/TacticMap.h"
#include "game/level/graph/ObjectType.h"
#include "game/roads/EnemyBridgeRoad.h"
#include "game/roads/PlayerBridgeRoad.h"
#include "support/LevelFixture.h"

using namespace Engine;

namespace {

class FindBridgeRoadTest : public TestSupport::cLevelFixture {
protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        startLevel();
        // Player bridge roads 1-2 and 3-4; enemy bridge roads 5-6 and 2-3.
        m_player12 = make(OT_PLAYER_BRIDGE_ROAD, 1, 2);
        m_player34 = make(OT_PLAYER_BRIDGE_ROAD, 3, 4);
        m_enemy56 = make(OT_ENEMY_BRIDGE_ROAD, 5, 6);
        m_enemy23 = make(OT_ENEMY_BRIDGE_ROAD, 2, 3);
    }
    cBridgeRoad* make(Int _type, Int _p1, Int _p2) {
        auto* road = dynamic_cast<cBridgeRoad*>(cLevelObject::create(_type, m_map));
        EXPECT_NE(road, nullptr);
        if (road) road->setPoints(_p1, _p2);
        return road;
    }

    cBridgeRoad* m_player12 = nullptr;
    cBridgeRoad* m_player34 = nullptr;
    cBridgeRoad* m_enemy56 = nullptr;
    cBridgeRoad* m_enemy23 = nullptr;
};

TEST_F(FindBridgeRoadTest, EachSideAnswersItsOwnBridgeRoadByBothOrdersOfItsEndsAndTheWildcardOnlyOnThePlayers) {
    struct sCase {
        Int p0;
        Int p1;
        Bool enemy;
        // Which of the four: 0 player 1-2, 1 player 3-4, 2 enemy 5-6, 3 enemy 2-3; -1 none.
        Int expected;
    };
    cBridgeRoad* const made[] = {m_player12, m_player34, m_enemy56, m_enemy23};
    const sCase cases[] = {
        {1, 2, false, 0},
        {2, 1, false, 0},
        {4, 3, false, 1},
        {5, 6, true, 2},
        {6, 5, true, 2},
        {3, 2, true, 3},
        // The wildcard: a player bridge road at either end.
        {1, -1, false, 0},
        {2, -1, false, 0},
        {4, -1, false, 1},
        // The enemy's side takes -1 as a point like any other.
        {5, -1, true, -1},
        {2, -1, true, -1},
        // The other side's bridge road is not this side's.
        {2, 3, false, -1},
        {1, 2, true, -1},
        // Ends of two different bridge roads, and points no bridge road touches.
        {2, 4, false, -1},
        {7, 8, false, -1},
        {7, -1, false, -1},
        {-1, -1, false, -1},
    };
    for (const sCase& c : cases) {
        cBridgeRoad* expected = c.expected < 0 ? nullptr : made[c.expected];
        EXPECT_EQ(findBridgeRoadByPoints(c.p0, c.p1, c.enemy), expected)
            << "(" << c.p0 << ", " << c.p1 << ", " << (c.enemy ? "enemy" : "player") << ")";
    }
}

TEST_F(FindBridgeRoadTest, OfTwoMatchesTheFirstMadeIsAnswered) {
    // Made later, touching 3 and joining 1 and 2 the other way round.
    make(OT_PLAYER_BRIDGE_ROAD, 3, 1);
    make(OT_PLAYER_BRIDGE_ROAD, 2, 1);
    EXPECT_EQ(findBridgeRoadByPoints(1, 2, false), m_player12);
    EXPECT_EQ(findBridgeRoadByPoints(1, -1, false), m_player12);
    EXPECT_EQ(findBridgeRoadByPoints(3, -1, false), m_player34);
}

} // namespace
