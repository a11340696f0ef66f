// A man on a small level through its frames: his initial state and his saved point; his frame (held
// by the level's pause, the exchange and collision countdowns, the end of a collision, the
// animation at his speed, the tool in step, his task stepped in the absolute pass); his end; and his
// prototype's keys, refused speeds and yaw offset.
#include "game/men/Man.h"

#include "engine/core/BufferReader.h"
#include "engine/core/BufferWriter.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "game/interface/PriceList.h"
#include "game/interface/effects/SimpleEffect.h"
#include "game/level/ArrangementUnit.h"
#include "game/men/FriendMan.h"
#include "game/men/Goal.h"
#include "game/men/tasks/ManWalkTask.h"
#include "support/ManLevel.h"
#include "support/TempDir.h"
#include "support/TestGoal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace Engine;

namespace {

// A task that never ends and notes, each frame, the man's animation time when it is stepped.
class cProbeTask : public cTaskDealer::cTask {
public:
    explicit cProbeTask(cMan* _man) : m_man(_man) { m_type = 5; }
    Bool onProcess() override {
        seen.push_back(m_man->getAnimTime());
        return false;
    }
    std::vector<Float> seen;

private:
    cMan* m_man;
};

class ManFrameTest : public TestSupport::cManLevel {
protected:
    void SetUp() override {
        cManLevel::SetUp();
        point("a", Vector2(200, 300));
        point("b", Vector2(500, 300));
        arc("a", "b");
        store("wh", OT_WAREHOUSE, "b");
        enterQuiet();
    }
    static Bool waitsAt(cArrangementUnit* _unit, cMan* _man) {
        const std::vector<cMan*> men = _unit->getMen();
        return std::find(men.begin(), men.end(), _man) != men.end();
    }
};

TEST_F(ManFrameTest, TheInitialStateEmptiesAndFreesHimAndHisSavedStateIsHisPointAlone) {
    cFriendMan* saved = man("saved", "b");
    saved->getCargo()[sResourceCargo::STONE] = 2;
    saved->setGlobalGoal(new TestSupport::cTestGoal());
    saved->setInitState();
    EXPECT_EQ(saved->getCargo(), sResourceCargo());
    EXPECT_EQ(saved->getGlobalGoal(), nullptr);
    EXPECT_EQ(m_map->getFreeMen().count(saved->getSerial()), 1u);
    EXPECT_TRUE(saved->getVisible());
    rebaseLedger();

    std::vector<unsigned char> bytes;
    cBufferWriter writer(&bytes);
    saved->saveBinState(writer);
    const Int point = index("b");
    EXPECT_EQ(bytes, (std::vector<unsigned char>{static_cast<unsigned char>(point), 0, 0, 0}));

    // Made again as the level makes men from its state: idle, empty and free at that point.
    auto* loaded = dynamic_cast<cFriendMan*>(cLevelObject::create(cFriendMan::TYPE, m_map));
    ASSERT_NE(loaded, nullptr);
    loaded->getCargo()[sResourceCargo::WOOD] = 1;
    cBufferReader reader(&bytes);
    loaded->loadBinState(reader);
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(loaded->getCurrentPoint(), point);
    loaded->setInitState();
    rebaseLedger();
    EXPECT_EQ(loaded->getCargo(), sResourceCargo());
    EXPECT_EQ(loaded->getGlobalGoal(), nullptr);
    EXPECT_EQ(m_map->getFreeMen().count(loaded->getSerial()), 1u);
    EXPECT_TRUE(waitsAt(m_map->getArrangementUnit(point), loaded));
    EXPECT_TRUE(loaded->getVisible());
    // Lined up beside the first man at the point's building, he walks along its ellipse to his
    // place and waits there, with his shadow.
    for (Int k = 0; k < 6000 && !loaded->isIdle(); ++k) ASSERT_TRUE(frame());
    EXPECT_TRUE(loaded->isIdle());
    EXPECT_EQ(lookOf(*loaded), "wait_no_cargo");
    EXPECT_TRUE(loaded->getShadow()->getVisible());
    const Vector2 at = loaded->getPosition();
    EXPECT_LT(std::hypot(at.x - building("wh")->getPosition().x, at.y - building("wh")->getPosition().y), 100.0f);
}

TEST_F(ManFrameTest, WhileTheLevelIsHeldOnlyTheLevelObjectsStepRuns) {
    cFriendMan* held = man("held", "a");
    auto* probe = new cProbeTask(held);
    held->setTask(probe);
    held->setExchangeCountdown(1);
    held->setColliding(true);
    held->setCollisionTime(1);
    held->setAnimTime(0.25f);
    held->setOscScaleTime(10);
    held->startOscillator();
    pause(true);
    ASSERT_TRUE(frames(3));
    EXPECT_TRUE(probe->seen.empty());
    EXPECT_FLOAT_EQ(held->getExchangeCountdown(), 1);
    EXPECT_FLOAT_EQ(held->getCollisionTime(), 1);
    EXPECT_FLOAT_EQ(held->getAnimTime(), 0.25f);
    // The level object's own step (its pulse) goes on.
    EXPECT_GT(held->getOscElapsed(), 0.0f);
    pause(false);
    ASSERT_TRUE(frame());
    EXPECT_EQ(probe->seen.size(), 1u);
    EXPECT_FLOAT_EQ(held->getExchangeCountdown(), 1 - step());
    EXPECT_FLOAT_EQ(held->getCollisionTime(), 1 - step());
}

TEST_F(ManFrameTest, TheCountdownsRunTheCollisionEndsAndOtherwiseTheAnimationAdvancesAtHisSpeed) {
    cFriendMan* walker = man("walker", "a");
    cFriendMan* waiter = man("waiter", "b");
    const Float dt = step();

    // Knocked down: the animation at the plain frame time.
    walker->setTask(new cProbeTask(walker));
    walker->setAnimationFactor(0.8f);
    walker->setColliding(true);
    walker->setCollisionTime(1.5f * dt);
    walker->setExchangeCountdown(0.5f);
    walker->setAnimTime(1);
    ASSERT_TRUE(frame());
    EXPECT_FLOAT_EQ(walker->getCollisionTime(), 0.5f * dt);
    EXPECT_FLOAT_EQ(walker->getAnimTime(), 1 + dt);
    EXPECT_FLOAT_EQ(walker->getExchangeCountdown(), 0.5f - dt);
    ASSERT_TRUE(frame());
    EXPECT_TRUE(walker->isColliding());
    EXPECT_FLOAT_EQ(walker->getAnimTime(), 1 + 2 * dt);
    // Run out: with a task he walks again, the animation standing still in that frame.
    ASSERT_TRUE(frame());
    EXPECT_FALSE(walker->isColliding());
    EXPECT_EQ(lookOf(*walker), "walk_no_cargo_offroad");
    EXPECT_FLOAT_EQ(walker->getAnimTime(), 1 + 2 * dt);
    // Standing: dt × his animation factor × "walk_animation_speed" (1.5).
    ASSERT_TRUE(frame());
    EXPECT_FLOAT_EQ(walker->getAnimTime(), 1 + 2 * dt + dt * 0.8f * 1.5f);

    // Without a task he waits again, from a random point of that look.
    waiter->setColliding(true);
    waiter->setCollisionTime(0);
    ASSERT_TRUE(frame());
    EXPECT_FALSE(waiter->isColliding());
    EXPECT_EQ(lookOf(*waiter), "wait_no_cargo");
    const Float start = waiter->getAnimTime();
    ASSERT_TRUE(frame());
    EXPECT_FLOAT_EQ(waiter->getAnimTime(), start + dt * waiter->getAnimationFactor() * 1.5f);
}

TEST_F(ManFrameTest, AShownToolCopiesHisYawAnimationTimeAndPositionEachFrame) {
    cFriendMan* carrier = man("carrier", "a");
    carrier->getCargo()[sResourceCargo::STONE] = 2;
    rebaseLedger();
    carrier->setWalkVisualState();
    cPicture* tool = carrier->getTool();
    ASSERT_TRUE(tool->getVisible());
    carrier->setYaw(0.75f);
    carrier->setPosition(Vector2(321, 234));
    carrier->setAnimTime(2);
    ASSERT_TRUE(frame());
    EXPECT_FLOAT_EQ(tool->getYaw(), 0.75f);
    EXPECT_FLOAT_EQ(tool->getAnimTime(), carrier->getAnimTime());
    EXPECT_EQ(tool->getPosition(), Vector2(321, 234));
    // A hidden tool is left as it is.
    carrier->setWaitVisualStates();
    EXPECT_FALSE(tool->getVisible());
    carrier->setYaw(1.25f);
    ASSERT_TRUE(frame());
    EXPECT_FLOAT_EQ(tool->getYaw(), 0.75f);
}

TEST_F(ManFrameTest, AFriendsTaskIsSteppedInTheAbsolutePassBeforeHisFrame) {
    cFriendMan* worker = man("worker", "a");
    auto* probe = new cProbeTask(worker);
    worker->setTask(probe);
    worker->setAnimationFactor(1);
    worker->setAnimTime(1);
    ASSERT_TRUE(frames(2));
    // Each step saw the animation time before that frame's process pass moved it on.
    ASSERT_EQ(probe->seen.size(), 2u);
    EXPECT_FLOAT_EQ(probe->seen[0], 1);
    EXPECT_FLOAT_EQ(probe->seen[1], 1 + step() * 1.5f);
}

TEST_F(ManFrameTest, AManDestroyedLeavesEverythingAtOnceAndNoViewOfHisSurvivesTheFrame) {
    cFriendMan* first = man("first", "a");
    cFriendMan* second = man("second", "a");
    cArrangementUnit* unit = m_map->getArrangementUnit(index("a"));
    ASSERT_TRUE(waitsAt(unit, second));
    second->getCargo()[sResourceCargo::WOOD] = 1;
    second->setWalkVisualState();
    rebaseLedger();
    std::vector<LongLong> serials = {second->getSerial(), second->getTool()->getSerial(),
        second->getShadow()->getSerial(), second->getBuildEffect()->getSerial(), second->getStolenCargo()->getSerial()};
    second->destroyMe();
    EXPECT_EQ(second->getTask(), nullptr);
    EXPECT_FALSE(waitsAt(unit, second));
    EXPECT_TRUE(waitsAt(unit, first));
    // Out of the map's scrolling: the map moves the first man and not him.
    const Vector2 firstAt = first->getPosition();
    const Vector2 secondAt = second->getPosition();
    m_map->dragMap(-40);
    ASSERT_NE(first->getPosition(), firstAt);
    EXPECT_EQ(second->getPosition(), secondAt);
    EXPECT_FALSE(second->getVisible());
    EXPECT_FALSE(second->isEnabled());
    EXPECT_FALSE(second->isAbsoluteEnabled());
    EXPECT_TRUE(cScavenger::isDiscarded(second));
    // His goods leave with him.
    rebaseLedger();
    ASSERT_TRUE(frame());
    for (cView* view : cView::getLiveViews())
        EXPECT_EQ(std::find(serials.begin(), serials.end(), view->getSerial()), serials.end());
}

TEST_F(ManFrameTest, ThePrototypesKeysAreReadRefusedSpeedsKeepTheirDefaultsAndTheYawBecomesTheOffset) {
    struct sCase {
        const char* name;
        KEYS keys;
        Float speedByRoad, crossCountry, withCargo, animationSpeed;
        Int capacity;
        // The line the log "error" gets, "" for none.
        const char* warning;
    };
    const sCase cases[] = {
        {"as given", {}, 10, 0.5f, 0.8f, 1.5f, 2, ""},
        {"absent keys keep the built-in values",
            {{"speed_by_road", ""}, {"cross_country_speed", ""}, {"speed_with_cargo", ""}, {"walk_animation_speed", ""},
                {"default_capacity", ""}},
            10, 1, 1, 1, 1, ""},
        {"others", {{"speed_by_road", "12.5"}, {"cross_country_speed", "0.25"}, {"default_capacity", "3"}}, 12.5f,
            0.25f, 0.8f, 1.5f, 3, ""},
        {"a speed by road of 0", {{"speed_by_road", "0"}}, 10, 0.5f, 0.8f, 1.5f, 2,
            "GameLogic/FriendMan.xml: \"speed_by_road\" is \"0\", not a speed above 0; the built-in 10 is kept"},
        {"a negative speed with cargo", {{"speed_with_cargo", "-1"}}, 10, 0.5f, 1, 1.5f, 2,
            "GameLogic/FriendMan.xml: \"speed_with_cargo\" is \"-1\", not a speed above 0; the built-in 1 is kept"},
        {"a speed that is no number", {{"speed_by_road", "nan"}}, 10, 0.5f, 0.8f, 1.5f, 2,
            "GameLogic/FriendMan.xml: \"speed_by_road\" is \"nan\", not a speed above 0; the built-in 10 is kept"},
        // Off the roads a speed of 0 is a choice: the road search keeps him off open land.
        {"a cross-country speed of 0", {{"cross_country_speed", "0"}}, 10, 0, 0.8f, 1.5f, 2, ""},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::cTempDir logs(true);
        writePrototype(prototype(c.keys));
        auto* made = dynamic_cast<cMan*>(cLevelObject::create(cFriendMan::TYPE, m_map));
        ASSERT_NE(made, nullptr);
        EXPECT_FLOAT_EQ(made->getSpeedByRoad(), c.speedByRoad);
        EXPECT_FLOAT_EQ(made->getCrossCountrySpeed(), c.crossCountry);
        EXPECT_FLOAT_EQ(made->getSpeedWithCargo(), c.withCargo);
        EXPECT_FLOAT_EQ(made->getWalkAnimationSpeed(), c.animationSpeed);
        EXPECT_EQ(made->getDefaultCapacity(), c.capacity);
        EXPECT_EQ(made->getCapacity(), c.capacity);
        const std::string log = TestSupport::readFile(logs.path() / "error.log");
        if (c.warning[0])
            EXPECT_NE(log.find(c.warning), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("not a speed"), std::string::npos) << log;
        // Loaded, the shadow, the tool and the stolen-cargo list are hidden; the shadow keeps its depth.
        EXPECT_FALSE(made->getShadow()->getVisible());
        EXPECT_FALSE(made->getTool()->getVisible());
        EXPECT_FALSE(made->getStolenCargo()->getVisible());
        EXPECT_FLOAT_EQ(made->getShadowDepth(), 1);
        EXPECT_EQ(made->getStolenCargo()->getItemCount(), 5);
        made->destroyMe();
    }

    // A mesh that faces 90 degrees aside in its file: heading 0 shows it at 90 degrees.
    writePrototype(prototype({{"yaw", "90"}}));
    auto* turned = dynamic_cast<cMan*>(cLevelObject::create(cFriendMan::TYPE, m_map));
    ASSERT_NE(turned, nullptr);
    EXPECT_NEAR(turned->getYawOffset(), 3.14159265f / 2, 1e-6f);
    iMovable& mover = *turned;
    mover.setYaw(0);
    EXPECT_NEAR(turned->getYaw(), 3.14159265f / 2, 1e-6f);
    EXPECT_NEAR(mover.getYaw(), 0, 1e-6f);
    turned->setDirection(0.5f);
    EXPECT_NEAR(turned->getYaw(), 0.5f + 3.14159265f / 2, 1e-6f);
    EXPECT_NEAR(mover.getYaw(), 0.5f, 1e-6f);
    // The shadow stays at its depth wherever he goes.
    turned->setPosition(Vector2(400, 450));
    EXPECT_FLOAT_EQ(turned->getDeep(), 450);
    EXPECT_FLOAT_EQ(turned->getShadow()->getDeep(), 1);
}

} // namespace
