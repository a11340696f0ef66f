// A man's looks on a small level: the state each look switches him and his tool to, with a
// prototype that lacks some of them; the road-building dust ahead of the tool; the idle gesture,
// its length and what it holds back; and the random start of the waiting look from the seeded
// generator.
#include "game/men/Man.h"

#include "engine/core/Random.h"
#include "engine/ui/Picture.h"
#include "game/interface/effects/SimpleEffect.h"
#include "game/men/FriendMan.h"
#include "game/men/Goal.h"
#include "support/ManLevel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

class ManLooksTest : public TestSupport::cManLevel {
protected:
    void SetUp() override {
        cManLevel::SetUp();
        point("a", Vector2(200, 300));
        point("b", Vector2(500, 300));
        point("island", Vector2(500, 500));
        arc("a", "b");
        enterQuiet();
    }
    // A friendly man of the prototype now written, on no point.
    cFriendMan* made() {
        auto* out = dynamic_cast<cFriendMan*>(cLevelObject::create(cFriendMan::TYPE, m_map));
        EXPECT_NE(out, nullptr);
        return out;
    }
    static Float firstDraw(UInt _seed) {
        seedRandom(_seed);
        return static_cast<Float>(randomInt());
    }
};

TEST_F(ManLooksTest, EachLookSwitchesManAndToolAndAMissingStateLeavesTheLookAsItWas) {
    // Before each look he works at an upgrade: his look "upgrade", the tool's "upgrade_tool" shown,
    // their animations at 5 and 6. A time of -1 expected means the waiting look's random start.
    struct sCase {
        const char* name;
        std::vector<std::string> without;
        sResourceCargo cargo;
        std::function<void(cFriendMan&)> look;
        std::string manLook;
        Float manTime;
        std::string toolLook;
        Bool toolShown;
        Float toolTime;
    };
    const Int road = index("b");
    const Int open = index("island");
    const Int from = index("a");
    auto onRoad = [=](cFriendMan& _man) {
        _man.getMovingSpeed(from, road);
        _man.setWalkVisualState();
    };
    auto offRoad = [=](cFriendMan& _man) {
        _man.getMovingSpeed(from, open);
        _man.setWalkVisualState();
    };
    const sCase cases[] = {
        {"waiting", {}, {}, [](cFriendMan& _man) { _man.setWaitVisualStates(); }, "wait_no_cargo", -1, "upgrade_tool",
            false, 6},
        {"walking empty on a road", {}, {}, onRoad, "walk_no_cargo", 5, "upgrade_tool", false, 6},
        {"walking empty off the roads", {}, {}, offRoad, "walk_no_cargo_offroad", 5, "upgrade_tool", false, 6},
        {"walking with 2 stone", {}, sResourceCargo(0, 0, 0, 2, 0), offRoad, "walk_with_stone", 0,
            "walk_with_stone_tool", true, 0},
        {"walking with money", {}, sResourceCargo(7, 0, 0, 0, 0), onRoad, "walk_with_money", 0, "walk_with_money_tool",
            true, 0},
        {"knocked down", {}, {}, [](cFriendMan& _man) { _man.setCollisionVisualState(); }, "collision", 0,
            "upgrade_tool", false, 6},
        {"building a road", {}, {}, [](cFriendMan& _man) { _man.setBuildRoadVisualState(Vector2(1, 0)); }, "build_road",
            5, "build_road_tool", true, 6},
        {"the idle gesture", {}, {}, [](cFriendMan& _man) { _man.setIAmFreeVisualState(); }, "i_am_free", 0,
            "upgrade_tool", false, 6},
        {"no off-road look", {"walk_no_cargo_offroad"}, {}, offRoad, "upgrade", 5, "upgrade_tool", false, 6},
        {"no tool for stone", {"walk_with_stone_tool"}, sResourceCargo(0, 0, 0, 2, 0), onRoad, "walk_with_stone", 5,
            "upgrade_tool", true, 6},
        {"no collision look", {"collision"}, {}, [](cFriendMan& _man) { _man.setCollisionVisualState(); }, "upgrade", 5,
            "upgrade_tool", false, 6},
        {"no gesture", {"i_am_free"}, {}, [](cFriendMan& _man) { _man.setIAmFreeVisualState(); }, "upgrade", 5,
            "upgrade_tool", false, 6},
        {"no waiting look", {"wait_no_cargo"}, {}, [](cFriendMan& _man) { _man.setWaitVisualStates(); }, "upgrade", 5,
            "upgrade_tool", false, 6},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        writePrototype(prototype({}, c.without));
        cFriendMan* man = made();
        ASSERT_NE(man, nullptr);
        man->getCargo() = c.cargo;
        man->setUpgradeVisualStates();
        ASSERT_EQ(lookOf(*man), "upgrade");
        ASSERT_TRUE(man->getTool()->getVisible());
        man->setAnimTime(5);
        man->getTool()->setAnimTime(6);
        const Float draw = firstDraw(31);
        seedRandom(31);
        c.look(*man);
        EXPECT_EQ(lookOf(*man), c.manLook);
        EXPECT_FLOAT_EQ(man->getAnimTime(), c.manTime >= 0 ? c.manTime : draw * lengthOf("wait_no_cargo") / 32767);
        EXPECT_EQ(lookOf(*man, *man->getTool()), c.toolLook);
        EXPECT_EQ(man->getTool()->getVisible(), c.toolShown);
        EXPECT_FLOAT_EQ(man->getTool()->getAnimTime(), c.toolTime);
        man->getCargo() = sResourceCargo();
        man->destroyMe();
    }
}

TEST_F(ManLooksTest, TheDustStandsAheadOfTheToolAlongTheRoadAndAtTheToolForNoDirection) {
    cFriendMan* builder = man("builder", "a");
    cPicture* tool = builder->getTool();
    cSimpleEffect* dust = builder->getBuildEffect();
    ASSERT_FALSE(dust->getVisible());
    struct sCase {
        Vector2 direction;
        Vector2 offset;
    };
    // The tool's x scale is 8: the dust stands 6 ahead.
    const sCase cases[] = {
        {Vector2(3, 4), Vector2(3.6f, 4.8f)},
        {Vector2(-10, 0), Vector2(-6, 0)},
        {Vector2(0, 0), Vector2(0, 0)},
    };
    for (const sCase& c : cases) {
        builder->hideEffects();
        builder->setBuildRoadVisualState(c.direction);
        EXPECT_TRUE(dust->getVisible());
        EXPECT_NEAR(dust->getPosition().x, tool->getPosition().x + c.offset.x, 1e-4f);
        EXPECT_NEAR(dust->getPosition().y, tool->getPosition().y + c.offset.y, 1e-4f);
    }
    // Waiting hides it.
    builder->setWaitState();
    EXPECT_FALSE(dust->getVisible());
}

TEST_F(ManLooksTest, TheGestureLastsItsLengthHoldsHisOtherWorkAndEndsWhenHeTakesAGoal) {
    cFriendMan* idle = man("idle", "a");
    idle->setIAmFreeVisualState();
    EXPECT_FLOAT_EQ(idle->getIdleAnimationTimeLeft(), 0.5f);
    idle->setExchangeCountdown(1);
    idle->setAnimationFactor(3);
    ASSERT_TRUE(frame());
    // The gesture's animation runs at the plain frame time; nothing else of his frame runs.
    EXPECT_FLOAT_EQ(idle->getAnimTime(), step());
    EXPECT_FLOAT_EQ(idle->getExchangeCountdown(), 1);
    // 0.5 s: 30 frames of 1/60 s.
    ASSERT_TRUE(frames(28));
    EXPECT_GT(idle->getIdleAnimationTimeLeft(), 0.0f);
    EXPECT_EQ(lookOf(*idle), "i_am_free");
    ASSERT_TRUE(frames(2));
    EXPECT_EQ(idle->getIdleAnimationTimeLeft(), 0.0f);
    EXPECT_EQ(lookOf(*idle), "wait_no_cargo");
    ASSERT_TRUE(frame());
    EXPECT_LT(idle->getExchangeCountdown(), 1.0f);

    // Taking a goal ends it at once, and his frame runs again.
    idle->setIAmFreeVisualState();
    ASSERT_TRUE(frame());
    const Float countdown = idle->getExchangeCountdown();
    idle->setGlobalGoal(new cGoal());
    EXPECT_EQ(idle->getIdleAnimationTimeLeft(), 0.0f);
    ASSERT_TRUE(frame());
    EXPECT_FLOAT_EQ(idle->getExchangeCountdown(), countdown - step());
    idle->deleteGlobalGoal();
    EXPECT_TRUE(frame());
}

TEST_F(ManLooksTest, TheWaitingLookStartsAtTheGeneratorsDrawAndMenWaitingTogetherDoNotMoveInUnison) {
    cFriendMan* first = man("first", "a");
    cFriendMan* second = man("second", "b");
    const Float draw = firstDraw(77);
    seedRandom(77);
    first->setWaitVisualStates();
    EXPECT_FLOAT_EQ(first->getAnimTime(), draw * 10 / 32767);

    // Both decide in one frame and begin to wait.
    ASSERT_TRUE(first->walkTo(index("a"), false));
    ASSERT_TRUE(second->walkTo(index("b"), false));
    ASSERT_TRUE(frame());
    EXPECT_EQ(lookOf(*first), "wait_no_cargo");
    EXPECT_EQ(lookOf(*second), "wait_no_cargo");
    EXPECT_NE(first->getAnimTime(), second->getAnimTime());
}

} // namespace
