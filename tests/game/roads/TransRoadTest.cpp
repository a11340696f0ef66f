// The road under construction as an upgradable unit on a small level: what it answers the men and
// the plan (its point, goal type, men, time, what it still needs, even below nothing), that it posts
// no goals of its own, and its bar shown at its second point however often it is shown.
#include "game/roads/TransRoad.h"

#include "engine/ui/ViewHandle.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/GoalsList.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/Goal.h"
#include "support/TinyLevel.h"

using namespace Engine;

namespace {

class TransRoadTest : public TestSupport::cTinyLevel {
protected:
    void SetUp() override {
        cTinyLevel::SetUp();
        point("a", Vector2(300, 300));
        point("b", Vector2(600, 400));
        arc("a", "b", ARC_OPEN_LAND);
        enter();
        m_segment = dynamic_cast<cTransRoad*>(cLevelObject::create(OT_TRANS_ROAD, m_map));
        ASSERT_NE(m_segment, nullptr);
        m_segment->setConnectionPoint(index("a"), index("b"));
        m_segment->setBuildingSpeed(40);
        m_segment->setNeededResources(sResourceCargo(5, 0, 2, 0, 0));
    }
    void TearDown() override {
        if (cTransRoad* segment = m_segment.get()) segment->destroyMe();
        cTinyLevel::TearDown();
    }

    cViewHandle<cTransRoad> m_segment;
};

TEST_F(TransRoadTest, ItAnswersAsAUnitBuiltByOneManAtItsSecondPointAndPostsNoGoalsOfItsOwn) {
    cTransRoad& segment = *m_segment.get();
    EXPECT_EQ(segment.getUnitUnderPoint(), index("b"));
    EXPECT_EQ(segment.getUpgradeGoalType(), GT_BUILD_ROAD);
    for (Int type : {GT_BUILD_ROAD, GT_UPGRADE, GT_ROAD_DELIVERY}) EXPECT_EQ(segment.getNeededMen(type), 1) << type;
    EXPECT_FLOAT_EQ(segment.getUpgradeTime(), 40.0f);
    EXPECT_FALSE(segment.degrade(1));
    const std::size_t goals = m_map->getGoalsList()->getGoals().size();
    EXPECT_FALSE(segment.createUpgradeGoals());
    EXPECT_EQ(m_map->getGoalsList()->getGoals().size(), goals);
    // Needed less delivered; more delivered than needed is below nothing.
    segment.updateUpgradeCargoCapacity();
    segment.addUpgradeResources(2, 1);
    EXPECT_EQ(segment.getNeededResources(0), 5);
    EXPECT_EQ(segment.getNeededResources(2), 1);
    segment.getDelivered().getCargo()[2] = 3;
    EXPECT_EQ(segment.getNeededResources(2), -1);
    EXPECT_EQ(segment.getNeededResources(7), 0);
    segment.getDelivered().getCargo()[2] = 0;
    // Its deliveries are road deliveries to its second point, working for it.
    cGoal* delivery = segment.getNewDeliveryGoal();
    EXPECT_EQ(delivery->getType(), GT_ROAD_DELIVERY);
    EXPECT_EQ(delivery->getDstPoint(), index("b"));
    EXPECT_EQ(delivery->getOwner(), &segment);
    delete delivery;
    EXPECT_TRUE(segment.getOwnedGoals().empty());
}

TEST_F(TransRoadTest, ItsBarStandsAtItsSecondPointByItsOwnOffsetHoweverOftenItIsShown) {
    cProgressFloatExt* bar = m_segment->getProgress();
    ASSERT_NE(bar, nullptr);
    const Vector2 offset = bar->getPosition();
    const Vector2& at = m_map->getPoints()[static_cast<std::size_t>(index("b"))].Pos;
    for (Int k = 0; k < 3; ++k) {
        m_segment->showProgress(static_cast<Float>(k), 4);
        EXPECT_FLOAT_EQ(bar->getPosition().x, at.x + offset.x) << "shown " << k + 1 << " times";
        EXPECT_FLOAT_EQ(bar->getPosition().y, at.y + offset.y) << "shown " << k + 1 << " times";
    }
    EXPECT_TRUE(bar->getVisible());
    EXPECT_FLOAT_EQ(bar->m_currentValue, 2.0f);
    EXPECT_FLOAT_EQ(bar->m_maxValue, 4.0f);
}

} // namespace
