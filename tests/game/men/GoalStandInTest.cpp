// The goals as the dispatcher meets them until their subsystem is built: which kinds keep a
// transaction's bookkeeping, the load goal's kind and fields, and the scripts that decide whether a
// man takes a goal and whether a dispatch holds it back.
#include "game/men/Goal.h"

#include "game/men/DeliveryGoal.h"
#include "game/men/LoadGoal.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(GoalStandInTest, KindsFieldsAndScriptsAreWhatTheDispatcherReads) {
    struct sCase {
        std::unique_ptr<cGoal> goal;
        Int type;
        Bool independent;
    };
    sCase cases[] = {
        {std::make_unique<cGoal>(), GT_BUILD_FENCE, true},
        {std::make_unique<cDeliveryGoal>(1, 2, 3), GT_DELIVERY, false},
        {std::make_unique<cLoadGoal>(4, 5, 2), GT_LOAD, true},
    };
    for (sCase& c : cases) {
        EXPECT_EQ(c.goal->getType(), c.type);
        EXPECT_EQ(c.goal->isIndependent(), c.independent) << c.type;
        // Unscripted: nobody takes it and nothing holds it back.
        EXPECT_FALSE(c.goal->assign(nullptr));
        EXPECT_FALSE(c.goal->filter(7));
    }
    cGoal& load = *cases[2].goal;
    EXPECT_EQ(load.getSrcPoint(), 4);
    EXPECT_EQ(load.getDstPoint(), 5);
    EXPECT_EQ(load.getCargoType(), 2);
    EXPECT_EQ(load.getTransaction(), -1);

    // The scripts see the goal and what they are asked with.
    load.setAssignScript([](cGoal& _goal, cMan* _man) { return _goal.getType() == GT_LOAD && _man == nullptr; });
    load.setFilterScript([](cGoal&, Long _transaction) { return _transaction == 7; });
    EXPECT_TRUE(load.assign(nullptr));
    EXPECT_TRUE(load.filter(7));
    EXPECT_FALSE(load.filter(8));
    EXPECT_EQ(load.getAssignCount(), 2);
}

} // namespace
