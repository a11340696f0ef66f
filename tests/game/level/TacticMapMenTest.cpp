// The level screen's men on a running level of nothing but its graph: the limits of adding and
// buying, capacities and waiting places, the men set up, the loading men and the goods taken from
// them, handing a goal to a man who became free, sorting by distance, and the meetings of every
// frame (one table of pairs).
#include "game/level/TacticMap.h"

#include "engine/ui/Control.h"
#include "game/buildings/Building.h"
#include "game/buildings/StartPoint.h"
#include "game/interface/ControlPanel.h"
#include "game/level/GoalsList.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/DeliveryGoal.h"
#include "game/men/EnemyMan.h"
#include "game/men/FriendMan.h"
#include "game/men/Goal.h"
#include "game/men/LoadGoal.h"
#include "game/men/tasks/EnemyWalkTask.h"
#include "game/men/tasks/ManWalkTask.h"
#include "support/BusyWalker.h"
#include "support/Errors.h"
#include "support/LevelFixture.h"
#include "support/LevelMen.h"
#include "support/TestGoal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace Engine;

namespace {

// Builds a small road graph with men on it, drives the level's handling of men through m_map, and
// checks who is free, busy, waiting, knocked down or walking where. The helpers make men, goals
// and walk tasks, and the map's lists decide which of them a call finds. Order matters within a
// test, since later expectations build on the state that earlier calls left. The meeting tests put
// pairs, then a crowd, into the lists of men and enemies and run testWalkingMen once per
// arrangement. The crowd's expected state is worked out beside the map by a plain double loop.
class TacticMapMenTest : public TestSupport::cLevelFixture {
protected:
    // The level has to be entered before its points are replaced, because m_map is used straight
    // away.
    void SetUp() override {
        cLevelFixture::SetUp();
        startHiddenLevel();
        enterBareLevel();
        // Points 0 - 1 - 2 - 3 on a road, 10 apart; 4 alone.
        m_map->getPoints().assign(5, sPointInfo());
        // assign() fills the table with five equal points, so each one is told its own place here.
        for (Int k = 0; k < 5; ++k) m_map->getPoints()[static_cast<std::size_t>(k)].index = k;
        // addArc stores one direction, so each stretch is entered from both ends. The loop stops
        // at k = 2, where k + 1 is point 3, which leaves point 4 without a way. From 0 to 3 the
        // path costs 30.
        for (Int k = 0; k < 3; ++k) {
            m_map->getGraph().getPoint(k).addArc(k + 1, ARC_PLAYER_ROAD, 10);
            m_map->getGraph().getPoint(k + 1).addArc(k, ARC_PLAYER_ROAD, 10);
        }
    }
    // Creates an object by type number and casts it to the class the test needs. A failed cast
    // gives null and is reported with the type number. EXPECT is used because the ASSERT macros
    // return without a value and would not compile here, so the caller still gets the null.
    template <class T = cLevelObject>
    T* make(Int _type) {
        auto* object = dynamic_cast<T*>(cLevelObject::create(_type, m_map));
        EXPECT_NE(object, nullptr) << _type;
        return object;
    }
    // Puts a start point on point 0 with the two values canAddMan depends on: the limit of men and
    // whether men are born. The point is listed under the building before initUnderWayPoint is
    // told of it.
    cStartPoint* startPoint(Int _max, Int _born) {
        auto* start = make<cStartPoint>(OT_START_POINT);
        start->getUnderPoints() = {0};
        start->initUnderWayPoint(0);
        start->setMaxAmount(_max);
        start->setMenBorn(_born);
        return start;
    }
    // A friendly man at the point, busy with a goal when one is given.
    cFriendMan* man(Int _point, cGoal* _goal = nullptr) {
        // The man is not put into getMen() here. Tests that need that list use setUpInitMan or
        // place instead.
        auto* made = make<cFriendMan>(OT_FRIEND_MAN);
        made->setCurrentPoint(_point);
        if (_goal) made->setGlobalGoal(_goal);
        return made;
    }
    // A man counts as loading when he has a load goal that no longer heads for its source, so the
    // flag is cleared before the goal is handed over. He stands at 3, the first point named in the
    // goal, and carries the given wood.
    cFriendMan* loadingMan(Int _wood) {
        auto* goal = new cLoadGoal(3, 0, sResourceCargo::WOOD);
        goal->setHeadingForSource(false);
        cFriendMan* made = man(3, goal);
        made->getCargo()[sResourceCargo::WOOD] = _wood;
        return made;
    }
    // Gives the man a walk over one edge, with source, end and path agreeing. Where he stands is
    // not changed, so callers pass his current point as _from.
    static cManWalkTask* walk(cMan* _man, Int _from, Int _to) {
        auto* task = new cManWalkTask(_man, 0, false);
        task->setSrcPoint(_from);
        task->setDstPoint(_to);
        task->setPath({_from, _to});
        _man->setTask(task);
        return task;
    }
};

// Before a start point exists, men can be neither added nor bought. Afterwards canAddMan needs men
// to be born and the number of men to be below the limit, and canBuyMan also needs the price in
// stock and a level that is not graph only.
TEST_F(TacticMapMenTest, MenAreAddedUpToTheLimitOnceBornAndBoughtOnlyWithTheStockAndNotGraphOnly) {
    EXPECT_FALSE(m_map->canAddMan());
    EXPECT_FALSE(m_map->canBuyMan());
    EXPECT_EQ(m_map->getMenAmount(), 0);
    struct sCase {
        Int max, born, men;
        Bool canAdd;
    };
    // A limit of 0 or -1 means no limit: 7 and 9 men still leave room. With a limit of 5, a fifth
    // man may join 4, but 5 are full. The last row has room for 5 and no men, yet fails because
    // none are born.
    const sCase cases[] = {{0, 1, 7, true}, {5, 1, 5, false}, {5, 1, 4, true}, {-1, 1, 9, true}, {5, 0, 0, false}};
    cStartPoint* start = startPoint(0, 0);
    for (const sCase& c : cases) {
        start->setMaxAmount(c.max);
        start->setMenBorn(c.born);
        TestSupport::setLevelMen(*m_map, c.men);
        EXPECT_EQ(m_map->canAddMan(), c.canAdd) << c.max << " " << c.born << " " << c.men;
    }
    // Back to a state where a man can be added, 4 of 5 with men born, so that the buying checks
    // below turn on the stock and the graph-only state.
    start->setMaxAmount(5);
    start->setMenBorn(1);
    TestSupport::setLevelMen(*m_map, 4);
    // The price is 50 of the first goods and 5 of the second. A stock of 50 and 4 falls short in
    // the second, while 50 and 5 is exactly enough, so the comparison allows equality.
    start->setManCost(sResourceCargo(50, 5, 0, 0, 0));
    m_map->setGlobalCargo(sResourceCargo(50, 4, 0, 0, 0));
    EXPECT_FALSE(m_map->canBuyMan());
    m_map->setGlobalCargo(sResourceCargo(50, 5, 0, 0, 0));
    EXPECT_FALSE(m_map->canBuyMan());   // graph only
    m_map->setGraphOnly(false);
    EXPECT_TRUE(m_map->canBuyMan());
}

// Walks through the type numbers up to and including OT_LAST, so that a type added within that
// range must either allow waiting or be named here.
TEST_F(TacticMapMenTest, NoManWaitsUnderAPortACatapultAnIdolOrAPlayerFence) {
    for (Int type = 0; type <= OT_LAST; ++type) {
        const Bool blocking = type == OT_PORT || type == OT_PLAYER_CATAPULT || type == OT_IDOL || type == OT_PLAYER_FENCE;
        EXPECT_EQ(cTacticMap::canWaitAtObjectType(type), !blocking) << type;
    }
    // The rule also reaches the graph: point 2 lies on the road and could hold men, but a port
    // standing on it brings its capacity down to 0.
    auto* port = make<cBuilding>(OT_PORT);
    port->getUnderPoints() = {2};
    port->initUnderWayPoint(2);
    EXPECT_EQ(m_map->getPointCapacity(2), 0);
}

// setUpInitMan lists the man, counts him in the statistics and updates the control panel. Whether
// he then counts as idle or waiting, and at which point, depends on his task.
TEST_F(TacticMapMenTest, ManSetUpIsListedCountedAndShownAndMenWaitWhereTheirWalkEnds) {
    // The statistics need not start at zero, so the check below compares the rise of 3 and not the
    // total.
    const Int created = m_map->getStatistics()[cTacticMap::STAT_MEN_CREATED];
    cFriendMan* first = m_map->setUpInitMan(1);
    cFriendMan* second = m_map->setUpInitMan(2);
    cFriendMan* third = m_map->setUpInitMan(2);
    ASSERT_EQ(m_map->getMen().size(), 3u);
    EXPECT_EQ(m_map->getMen()[0].get(), first);
    EXPECT_EQ(first->getCurrentPoint(), 1);
    EXPECT_EQ(m_map->getStatistics()[cTacticMap::STAT_MEN_CREATED], created + 3);
    EXPECT_EQ(m_map->getControlPanel()->getMen(), 3);
    EXPECT_EQ(m_map->getIdleMenAmountAtPoint(2), 2);

    // The first man still stands at 1 but now walks to 3, so he counts as waiting at 3. The third
    // has a task that is no walk, so he is no longer idle at 2 and does not appear among the
    // waiting men.
    walk(first, 1, 3);
    third->setTask(new TestSupport::cOtherTask());
    EXPECT_EQ(m_map->getIdleMenAmountAtPoint(2), 1);
    std::vector<Int> waiting;
    m_map->getWaitingMenPoints(waiting);
    // The points follow the order of the men: 3 for the first man's walk end, then 2 for the
    // second man, who has no task.
    EXPECT_EQ(waiting, (std::vector<Int>{3, 2}));
    (void)second;
}

// Goods are taken from the loading men in the order they are found. The return value is the part
// of the request that could not be met, so 0 means that everything was delivered.
TEST_F(TacticMapMenTest, GoodsComeFromTheLoadingMenInTurnAndAnEmptiedManWaits) {
    // Neither a man heading for his load nor one with another goal is loading.
    auto* heading = new cLoadGoal(3, 0, sResourceCargo::WOOD);
    // Both of these men carry 9 wood. If either were counted as loading, the later request for 5
    // would not leave 3 open.
    man(3, heading)->getCargo()[sResourceCargo::WOOD] = 9;
    man(3, new cDeliveryGoal(3, 0, sResourceCargo::WOOD))->getCargo()[sResourceCargo::WOOD] = 9;
    cFriendMan* five = loadingMan(5);
    cFriendMan* four = loadingMan(4);
    std::vector<cMan*> loading;
    m_map->getLoadingMen(loading);
    EXPECT_EQ(loading, (std::vector<cMan*>{five, four}));

    // The emptied man waits: free of his goal and offered the goal of a busy man (the loading men
    // stand where that goal leads).
    const TestSupport::cBusyWalker busy(3);
    // Of the 7 wood asked for, the first man gives all his 5 and the second gives 2 of his 4.
    // Nothing remains open, and the second man keeps 2.
    EXPECT_EQ(m_map->consumeResourcesFromLoadingMen(sResourceCargo::WOOD, 7), 0);
    EXPECT_EQ(five->getCargo()[sResourceCargo::WOOD], 0);
    EXPECT_EQ(four->getCargo()[sResourceCargo::WOOD], 2);
    EXPECT_EQ(five->getGlobalGoal(), nullptr);
    EXPECT_TRUE(m_map->getFreeMen().count(five->getSerial()));
    EXPECT_EQ(busy.offeredTo(), std::vector<cMan*>{five});
    // He still has 2 wood, so he keeps his load goal and stays available for the next request.
    EXPECT_NE(four->getGlobalGoal(), nullptr);
    // With 2 wood left among the loading men, a request for 5 returns 3, although two other men
    // still carry 9 each.
    EXPECT_EQ(m_map->consumeResourcesFromLoadingMen(sResourceCargo::WOOD, 5), 3);
    // Nobody can supply goods number 7, so the whole request of 5 comes back.
    EXPECT_EQ(m_map->consumeResourcesFromLoadingMen(7, 5), 5);

    // The map expects a busy man to have a goal. Marking one busy without a goal breaks that rule
    // on purpose, and getLoadingMen reports it instead of passing him over.
    cFriendMan* idle = man(1);
    m_map->setBusyMan(idle);
    EXPECT_EQ(TestSupport::errorOf([&] { m_map->getLoadingMen(loading); }),
              "cTacticMap::getLoadingMen() - busy man hasn't goal");
    // Restores the rule, so that the level is not left with a busy man who has no goal.
    m_map->setFreeMan(idle);
}

// rearrangeGoals looks for a walking man whose goal still leads to its source and who is farther
// from that source than the freed man. It offers the goal to the freed man, and if the goal
// refuses him the search goes on.
TEST_F(TacticMapMenTest, AFreedManTakesTheGoalOfAFartherWalkerWhoseGoalStillLeadsToItsSource) {
    // The freed man at 0; the goals' sources at 1; the walkers at 3 unless said.
    cFriendMan* freed = man(0);
    // Gives the man both a goal and a walk towards 2, since the men who may lose a goal here are
    // walkers. The distances that count are those from where he stands to the goal's source.
    const auto walker = [&](cGoal* _goal, Int _at) {
        cFriendMan* made = man(_at, _goal);
        walk(made, _at, 2);
        return made;
    };
    // The freed man is 10 from point 1 and this goal's walker is 20 away, so the goal is offered.
    // Its script turns the man down, which must leave both the goal and its walker as they were.
    auto* refusing = new TestSupport::cTestGoal();
    refusing->setSrcPoint(1);
    refusing->setAssignScript([](cGoal&, cMan*) { return false; });
    // This script would accept, but the goal no longer heads for its source. Its goods are already
    // under way, so it must not be offered at all, which is why its assign count stays 0.
    auto* delivering = new TestSupport::cTestGoal();
    delivering->setType(GT_DELIVERY);
    delivering->setDstPoint(1);
    delivering->setCargoType(sResourceCargo::WOOD);
    delivering->setHeadingForSource(false);
    delivering->setAssignScript([](cGoal&, cMan*) { return true; });
    auto* accepting = new TestSupport::cTestGoal();
    accepting->setSrcPoint(1);
    accepting->setAssignScript([](cGoal&, cMan*) { return true; });
    cFriendMan* first = walker(refusing, 3);
    cFriendMan* second = walker(delivering, 3);
    cFriendMan* third = walker(accepting, 3);

    // The refusing goal is asked first, the delivery is passed over and the third goal accepts.
    // The freed man becomes busy with it, and the third walker loses it and becomes free.
    m_map->rearrangeGoals(freed);
    EXPECT_EQ(refusing->getAssignCount(), 1);
    EXPECT_EQ(delivering->getAssignCount(), 0);
    EXPECT_EQ(freed->getGlobalGoal(), accepting);
    EXPECT_EQ(third->getGlobalGoal(), nullptr);
    EXPECT_EQ(first->getGlobalGoal(), refusing);
    EXPECT_EQ(second->getGlobalGoal(), delivering);
    EXPECT_EQ(m_map->getBusyMen().count(freed->getSerial()), 1u);
    EXPECT_EQ(m_map->getFreeMen().count(third->getSerial()), 1u);

    // As far from the source as the walker: nothing moves.
    auto* equal = new TestSupport::cTestGoal();
    equal->setSrcPoint(1);
    equal->setAssignScript([](cGoal&, cMan*) { return true; });
    // This man at 2 and the walker at 0 are both 10 from the source at 1. The goal would accept
    // him, so it stays where it is because a swap needs a strictly shorter way.
    cFriendMan* level = man(2);
    cFriendMan* near = walker(equal, 0);
    // The first walker at 3 is 20 from the source, farther than the man at 2, so his goal would be
    // tried again. He is parted from the goal before it is deleted, so that no man points to a
    // deleted goal.
    first->setGlobalGoal(nullptr);
    delete refusing;
    m_map->rearrangeGoals(level);
    EXPECT_EQ(level->getGlobalGoal(), nullptr);
    EXPECT_EQ(near->getGlobalGoal(), equal);
}

// Sorting writes each man's distance into him and orders the list by it. Men at equal distance
// keep the order they had in the incoming list, in both directions of sorting.
TEST_F(TacticMapMenTest, MenSortByPathOrStraightDistanceTiesInTheirOrder) {
    cFriendMan* at3 = man(4);   // no way leads from there
    cFriendMan* at1 = man(1);
    cFriendMan* at2 = man(2);
    cFriendMan* alsoAt1 = man(1);
    std::vector<cMan*> men{at3, at1, at2, alsoAt1};
    m_map->sortMenByDistance(men, 0);
    EXPECT_EQ(men, (std::vector<cMan*>{at1, alsoAt1, at2, at3}));
    // A man with no path gets this large fixed distance, which puts him behind all those who can
    // reach the point. Point 2 costs two stretches of 10.
    EXPECT_FLOAT_EQ(at3->getDistance(), 100000.0f);
    EXPECT_FLOAT_EQ(at2->getDistance(), 20.0f);
    // The last argument sorts farthest first. The two men at point 1 stay in their order, so the
    // result is not simply the ascending list reversed.
    m_map->sortMenByDistance(men, 0, true);
    EXPECT_EQ(men, (std::vector<cMan*>{at3, at2, at1, alsoAt1}));

    // The overload that takes a position ignores the roads, so the man at the cut-off point 4 gets
    // an ordinary distance of 30, and it is not squared.
    at3->setPosition(Vector2(0, 30));
    at1->setPosition(Vector2(0, 10));
    at2->setPosition(Vector2(0, 20));
    alsoAt1->setPosition(Vector2(0, 10));
    m_map->sortMenByDistance(men, Vector2(0, 0));
    EXPECT_EQ(men, (std::vector<cMan*>{at1, alsoAt1, at2, at3}));
    EXPECT_FLOAT_EQ(at3->getDistance(), 30.0f);
}

// With a transaction number, freeBusyMen cancels the goals of that transaction, independent or
// not. Without one it cancels the independent goals and leaves the others alone.
TEST_F(TacticMapMenTest, FreeingBusyMenCancelsIndependentGoalsOrThoseOfOneTransaction) {
    auto* a = new TestSupport::cTestGoal();
    a->setTransaction(4);
    // A delivery keeps its transaction's bookkeeping.
    auto* b = new TestSupport::cTestGoal();
    b->setType(GT_DELIVERY);
    b->setIndependent(false);
    b->setTransaction(4);
    auto* c = new TestSupport::cTestGoal();
    c->setTransaction(5);
    man(0, a);
    man(0, b);
    man(0, c);
    m_map->freeBusyMen(4);
    // The two goals of transaction 4 make up the sum of 2, while c belongs to transaction 5 and is
    // untouched.
    EXPECT_EQ(a->getCancelCount() + b->getCancelCount() + c->getCancelCount(), 2);
    EXPECT_EQ(c->getCancelCount(), 0);
    // Now c is cancelled as an independent goal. The count of b stays at 1, since b is not
    // independent and no transaction is named.
    m_map->freeBusyMen();
    EXPECT_EQ(c->getCancelCount(), 1);
    EXPECT_EQ(b->getCancelCount(), 1);   // a delivery keeps its transaction's bookkeeping
    EXPECT_TRUE(m_map->isAnyGoalOfType(GT_DELIVERY));
    EXPECT_FALSE(m_map->isAnyGoalOfType(GT_LOAD));
    // This load goal is in the goals list with no man working on it, and it is found all the same.
    // isAnyGoalOfType thus looks at waiting goals as well as at those men hold.
    m_map->getGoalsList()->addGoal(new cLoadGoal());
    EXPECT_TRUE(m_map->isAnyGoalOfType(GT_LOAD));
}

// ---- meetings ------------------------------------------------------------------------------------

enum eWalk { NONE, WALK, PASSING, PUSHED, PRAYING };

// NONE gives the man no walk task, so his other values are unused. PASSING, PUSHED and PRAYING are
// walks with one flag set that keeps the man out of an exchange or a pass-by.
struct sWalkConfig {
    eWalk state;
    Int from, to;
    Bool turning;
};

struct sMeetingCase {
    const char* what;
    Bool friendA, friendB;
    Float distance;
    sWalkConfig a, b;
    // Applied in reverse through setCaught: a caught enemy does not push a friend off.
    Bool enemyPushable;
    Int pushOffs;          // the friend knocked down (each man is asked)
    Int exchanges;         // a's with b
    // True where two men circle out of one start: they swap edges but keep their current points.
    Bool keepPoints;
    Int passBys;           // each walk's
};

class TacticMapMeetingTest : public TacticMapMenTest {
protected:
    // Puts a man into the list of his side, which takes him over, and gives him the described
    // walk. All stand at y = 100, so the difference in x is the distance. The cast to cMan* is
    // needed because the two arms of the conditional have different classes.
    cMan* place(Bool _friend, Float _x, const sWalkConfig& _walk) {
        cMan* made = _friend ? static_cast<cMan*>(make<cFriendMan>(OT_FRIEND_MAN)) : make<cEnemyMan>(OT_ENEMY_MAN);
        made->setPosition(Vector2(_x, 100));
        (_friend ? m_map->getMen() : m_map->getEnemies()).emplace_back(made);
        if (_walk.state != NONE) {
            cManWalkTask* task = _friend ? new cManWalkTask(made, 0, false) : new cEnemyWalkTask(made, 0, false);
            task->setSrcPoint(_walk.from);
            task->setDstPoint(_walk.to);
            task->setCircling(_walk.turning);
            task->setPassingBy(_walk.state == PASSING);
            task->setPushedOff(_walk.state == PUSHED);
            task->setPraying(_walk.state == PRAYING);
            made->setTask(task);
        }
        return made;
    }
};

// Runs one frame's meetings for a single pair at a time. The distance decides first: close pairs
// may push off, pairs in the buffer zone do nothing, and in the ring two friends may exchange
// while two enemies may pass by.
TEST_F(TacticMapMeetingTest, PairsPushOffExchangeOrPassByByTheirSidesDistanceAndWalks) {
    // The tuning: push-off within 10, passing within the ring from sqrt(0.25) * 40 = 20 to 40.
    m_map->setPassbyDistance(40 * 40);
    // The tuning is handed out as const, so the cast lets the test set its own values. Distances
    // are kept squared: 15 apart gives 225, over 100 and under 400, so nothing happens, while 30
    // apart gives 900, between 400 and 1600, which is in the ring.
    const_cast<cTacticMap::sTuning&>(m_map->getTuning()).pushOffDistance = 10 * 10;
    const_cast<cTacticMap::sTuning&>(m_map->getTuning()).passbyBufferZone = 0.25f;
    const_cast<cTacticMap::sTuning&>(m_map->getTuning()).pushOffTime = 3;
    const sWalkConfig none{NONE, 0, 0, false};
    const sWalkConfig ab{WALK, 1, 2, false};
    const sWalkConfig ba{WALK, 2, 1, false};
    const sWalkConfig turnAB{WALK, 1, 2, true};
    const sWalkConfig turnAC{WALK, 1, 3, true};
    // The rows change one condition at a time around the pairs that do meet. Two friends exchange
    // when they walk one edge head-on, or leave one start for two ends with both turning. Two
    // enemies head-on pass by instead, and a friend and an enemy in the ring do neither.
    const sMeetingCase cases[] = {
        {"friend, enemy close: both pushed", true, false, 5, ab, ba, true, 1, 0, false, 0},
        {"friend, enemy close, not pushable: nothing", true, false, 5, ab, ba, false, 0, 0, false, 0},
        {"enemy, friend close: both pushed", false, true, 5, none, none, true, 1, 0, false, 0},
        {"friends in the buffer zone", true, true, 15, ab, ba, true, 0, 0, false, 0},
        {"friends head-on in the ring", true, true, 30, ab, ba, true, 0, 1, false, 0},
        {"friends beyond the ring", true, true, 45, ab, ba, true, 0, 0, false, 0},
        {"friends, one start, two ends, turning", true, true, 30, turnAB, turnAC, true, 0, 1, true, 0},
        {"friends, one start, two ends, one not turning", true, true, 30, turnAB, {WALK, 1, 3, false}, true, 0, 0, false, 0},
        {"friends, one start, one end", true, true, 30, turnAB, turnAB, true, 0, 0, false, 0},
        {"friends head-on, one passing by", true, true, 30, {PASSING, 1, 2, false}, ba, true, 0, 0, false, 0},
        {"friends head-on, one pushed off", true, true, 30, ab, {PUSHED, 2, 1, false}, true, 0, 0, false, 0},
        {"friends head-on, one praying", true, true, 30, {PRAYING, 1, 2, false}, ba, true, 0, 0, false, 0},
        {"friends, one not walking", true, true, 30, none, ba, true, 0, 0, false, 0},
        {"enemies head-on in the ring", false, false, 30, ab, ba, true, 0, 0, false, 1},
        {"enemies head-on, one praying", false, false, 30, ab, {PRAYING, 2, 1, false}, true, 0, 0, false, 0},
        {"enemies close", false, false, 5, ab, ba, true, 0, 0, false, 0},
        {"friend and enemy in the ring", true, false, 30, ab, ba, true, 0, 0, false, 0},
    };
    for (const sMeetingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both lists are emptied first, so that testWalkingMen meets this pair and nobody from the
        // row before.
        m_map->getMen().clear();
        m_map->getEnemies().clear();
        cMan* a = place(c.friendA, 100, c.a);
        cMan* b = place(c.friendB, 100 + c.distance, c.b);
        // The current points are set to 1 and 2 whatever the walks say. A swap therefore shows as
        // 2 and 1, and a circling exchange, where both walks start at 1, shows that they were
        // kept.
        a->setCurrentPoint(1);
        b->setCurrentPoint(2);
        // Picks the man who may be the enemy of a mixed pair. With two friends the cast gives null
        // and nothing is set.
        if (auto* enemy = dynamic_cast<cEnemyMan*>(c.friendA ? b : a)) enemy->setCaught(!c.enemyPushable);
        m_map->testWalkingMen();
        // The friend of a pair pushed off is down for the level's push-off time; an enemy never is.
        for (cMan* man : {a, b}) {
            // Both men are asked, which also shows that the enemy of a pushed pair stays on his
            // feet.
            EXPECT_EQ(man->isColliding(), man->isFriend() && c.pushOffs != 0);
            EXPECT_FLOAT_EQ(man->getCollisionTime(), man->isColliding() ? 3.0f : 0.0f);
        }
        // Exchanged: each is the other's last partner with his countdown running, each walks the
        // other's edge, and their points are swapped unless they circle one start.
        EXPECT_EQ(a->getLastPartner(), c.exchanges ? b : nullptr);
        EXPECT_EQ(b->getLastPartner(), c.exchanges ? a : nullptr);
        EXPECT_EQ(a->getExchangeCountdown() > 0, c.exchanges != 0);
        EXPECT_EQ(a->getCurrentPoint(), c.exchanges && !c.keepPoints ? 2 : 1);
        EXPECT_EQ(b->getCurrentPoint(), c.exchanges && !c.keepPoints ? 1 : 2);
        if (c.exchanges) {
            EXPECT_EQ(a->getWalkTask()->getSrcPoint(), c.b.from);
            EXPECT_EQ(a->getWalkTask()->getDstPoint(), c.b.to);
            EXPECT_EQ(b->getWalkTask()->getSrcPoint(), c.a.from);
            EXPECT_EQ(b->getWalkTask()->getDstPoint(), c.a.to);
        }
        for (cMan* man : {a, b}) {
            // A pass-by gives the walk its own centre control at the midpoint.
            cManWalkTask* task = man->getWalkTask();
            // A man without a walk task has no centre to ask for, and the rows with such men
            // expect no pass-by.
            cControl* centre = task ? task->getPassByCentre() : nullptr;
            EXPECT_EQ(centre != nullptr, c.passBys != 0);
            if (c.passBys && centre) {
                EXPECT_TRUE(task->isPassingBy());
                // For the enemies 30 apart, at 100 and 130, the centre lies at 115.
                EXPECT_EQ(centre->getPosition(), Vector2(100 + c.distance / 2, 100));
            }
        }
        a->destroyMe();
        b->destroyMe();
    }
}

} // namespace

namespace {

// A crowd in a small square, every pair within reach of another: what each man shows afterwards is
// what the plain loop over all pairs of the list gives, each meeting changing what the later pairs
// find (a friend knocked down or a man who just exchanged is refused, an exchange swaps the walks).
TEST_F(TacticMapMeetingTest, ACrowdMeetsAsThePlainLoopOverAllPairsSays) {
    // These limits give a push-off below 4 and a ring from sqrt(0.25) * 12 = 6 up to 12. The
    // numbers 16 and 144 in the loop below are their squares and must be changed along with them.
    m_map->setPassbyDistance(12 * 12);
    const_cast<cTacticMap::sTuning&>(m_map->getTuning()).pushOffDistance = 4 * 4;
    const_cast<cTacticMap::sTuning&>(m_map->getTuning()).passbyBufferZone = 0.25f;
    std::vector<cMan*> list;
    std::map<cMan*, sWalkConfig> walks;
    std::map<cMan*, Int> points;
    // Fixed arithmetic spreads 60 men over x from 0 to 40 and y from 100 to 128, the same on each
    // run. One in three is an enemy. Friends with an odd number walk: man 7 goes from 3 to 1, for
    // example, while man 2 stands.
    for (Int k = 0; k < 60; ++k) {
        const Bool isFriend = k % 3 != 0;
        // Enemies stand: their pass-bys would change the walks the later pairs read.
        const sWalkConfig config{isFriend && k % 2 ? WALK : NONE, k % 4, (k / 4) % 4, k % 5 == 0};
        cMan* made = place(isFriend, static_cast<Float>((k * 37) % 41), config);
        made->setPosition(Vector2(made->getPosition().x, static_cast<Float>(100 + (k * 53) % 29)));
        // Each man gets a point number of his own, so that a swap of points can be told apart from
        // any other.
        made->setCurrentPoint(100 + k);
        list.push_back(made);
        walks[made] = config;
        points[made] = 100 + k;
    }
    // The list's order: friends, then enemies.
    std::stable_partition(list.begin(), list.end(), [](cMan* _man) { return _man->isFriend(); });
    std::map<cMan*, cMan*> partners;
    std::set<cMan*> down;
    std::size_t exchanges = 0;
    // Takes each pair once, in list order. The maps change along the way, so the result depends on
    // this order.
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t j = i + 1; j < list.size(); ++j) {
            cMan* a = list[i];
            cMan* b = list[j];
            const Vector2 d(b->getPosition().x - a->getPosition().x, b->getPosition().y - a->getPosition().y);
            const Float d2 = d.x * d.x + d.y * d.y;
            // A friend and an enemy closer than 4 knock the friend down, even if he has already
            // exchanged. Such a pair is then finished. Two friends this close fall through and
            // fail the ring test, since their squared distance is below 36.
            if (d2 < 16 && a->isFriend() != b->isFriend()) {
                down.insert(a->isFriend() ? a : b);
                continue;
            }
            if (!(0.25f * 144 < d2 && d2 < 144) || !a->isFriend() || !b->isFriend()) continue;
            // These are references, so the swap below changes the walks that later pairs read.
            sWalkConfig& wa = walks[a];
            sWalkConfig& wb = walks[b];
            if (wa.state == NONE || wb.state == NONE) continue;
            const Bool headOn = wa.from == wb.to && wa.to == wb.from;
            const Bool circling = wa.from == wb.from && wa.to != wb.to && wa.turning && wb.turning;
            if (!headOn && !circling) continue;
            // A man exchanges at most once in this frame, and not after he was knocked down. A
            // knock-down that comes later in the order does not undo an exchange already made.
            if (partners.count(a) || partners.count(b) || down.count(a) || down.count(b)) continue;
            partners[a] = b;
            partners[b] = a;
            ++exchanges;
            // Men who meet head-on also trade their points, while men circling out of one start
            // trade just their edges.
            if (headOn) std::swap(points[a], points[b]);
            std::swap(wa, wb);
            // Each edge set up again: on these points at one place it has nothing to walk.
            wa.turning = wb.turning = false;
        }
    m_map->testWalkingMen();
    for (cMan* man : list) {
        EXPECT_EQ(man->getLastPartner(), partners.count(man) ? partners[man] : nullptr);
        EXPECT_EQ(man->getCurrentPoint(), points[man]);
        EXPECT_EQ(man->isColliding(), down.count(man) != 0);
        if (cManWalkTask* walk = man->getWalkTask()) {
            EXPECT_EQ(walk->getSrcPoint(), walks[man].from);
            EXPECT_EQ(walk->getDstPoint(), walks[man].to);
        }
    }
    // Guards against an empty success: without at least one exchange and six friends down, the
    // comparison above would hardly test the order of meetings.
    EXPECT_GT(exchanges, 0u);
    EXPECT_GT(down.size(), 5u);
}

} // namespace
