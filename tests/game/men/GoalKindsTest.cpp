// The goal kinds as the dispatcher, the goal list and the men read them: each kind's type, whether
// it keeps its transaction's bookkeeping, heads for a source, is arranged before its final work;
// the base's defaults; and the test goal's scripts that decide whether a man takes it and whether a
// dispatch holds it back.
#include "game/men/Goal.h"

#include "game/men/DeliveryBridgeGoal.h"
#include "game/men/DeliveryFenceGoal.h"
#include "game/men/DeliveryGoal.h"
#include "game/men/DeliveryMarketGoal.h"
#include "game/men/DeliveryRoadGoal.h"
#include "game/men/LoadGoal.h"
#include "support/TestGoal.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The base as it is: nothing of its own holds a goal back.
class cPlainGoal : public cGoal {
public:
    Bool filter(Long) override { return false; }
};

TEST(GoalKindsTest, EachKindAnswersItsTypeBookkeepingHeadingAndArrangement) {
    struct sCase {
        const char* name;
        std::unique_ptr<cGoal> goal;
        Int type;
        Bool independent;
        Bool heading;
    };
    sCase cases[] = {
        {"base", std::make_unique<cPlainGoal>(), -1, false, false},
        {"delivery", std::make_unique<cDeliveryGoal>(1, 2, 3), GT_DELIVERY, false, true},
        {"road delivery", std::make_unique<cDeliveryRoadGoal>(1, 2, 3, nullptr), GT_ROAD_DELIVERY, false, true},
        {"fence delivery", std::make_unique<cDeliveryFenceGoal>(1, 2, 3, nullptr), GT_FENCE_DELIVERY, false, true},
        {"bridge delivery", std::make_unique<cDeliveryBridgeGoal>(1, 2, 3, nullptr), GT_BRIDGE_DELIVERY, false, true},
        {"market delivery", std::make_unique<cDeliveryMarketGoal>(nullptr), GT_MARKET_DELIVERY, false, true},
        {"load", std::make_unique<cLoadGoal>(4, 5, 2), GT_LOAD, true, true},
        {"test goal", std::make_unique<TestSupport::cTestGoal>(), 0, true, true},
    };
    for (sCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.goal->getType(), c.type);
        EXPECT_EQ(c.goal->isIndependent(), c.independent);
        EXPECT_EQ(c.goal->isHeadingForSource(), c.heading);
        EXPECT_FALSE(c.goal->mustBeArranged());
        EXPECT_FALSE(c.goal->isEnded());
        EXPECT_EQ(c.goal->getTransaction(), -1);
        EXPECT_EQ(c.goal->getIndex(), 0);
        // No man, no level: nobody takes it.
        EXPECT_FALSE(c.goal->assign(nullptr));
    }
    // Deliveries without an owner: the building and fence kinds are offered, a road delivery
    // waits for its segment, a market delivery without a task is offered.
    EXPECT_FALSE(cases[1].goal->filter(7));
    EXPECT_TRUE(cases[2].goal->filter(7));
    EXPECT_FALSE(cases[3].goal->filter(7));
    EXPECT_FALSE(cases[4].goal->filter(7));
    EXPECT_FALSE(cases[5].goal->filter(7));
    cGoal& load = *cases[6].goal;
    EXPECT_EQ(load.getSrcPoint(), 4);
    EXPECT_EQ(load.getDstPoint(), 5);
    EXPECT_EQ(load.getCargoType(), 2);
}

TEST(GoalKindsTest, ADeliveryStandsForItsIndexOfMoneyAndOneItemOfAnythingElse) {
    cDeliveryGoal money(1, 2, 0), wood(1, 2, 2);
    money.setIndex(37);
    wood.setIndex(37);
    EXPECT_EQ(money.getAmount(), 37);
    EXPECT_EQ(wood.getAmount(), 1);
}

TEST(GoalKindsTest, TheTestGoalsScriptsSeeTheGoalAndWhatTheyAreAskedWith) {
    TestSupport::cTestGoal goal;
    goal.setType(GT_LOAD);
    EXPECT_FALSE(goal.filter(7));
    EXPECT_FALSE(goal.assign(nullptr));
    goal.setAssignScript([](cGoal& _goal, cMan* _man) { return _goal.getType() == GT_LOAD && _man == nullptr; });
    goal.setFilterScript([](cGoal&, Long _transaction) { return _transaction == 7; });
    EXPECT_TRUE(goal.assign(nullptr));
    EXPECT_TRUE(goal.filter(7));
    EXPECT_FALSE(goal.filter(8));
    EXPECT_EQ(goal.getAssignCount(), 2);
}

} // namespace
