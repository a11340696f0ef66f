// The men's upgrade work on a small level, the men's invariants and the goods ledger checked after
// every frame: three men of one job who arrive one after another, the first two waiting until the
// third starts all three in one frame, the level risen after the upgrade time and the men free at
// the site; a job reset or a site removed while men wait or work, ending their work without the
// unit's upgrade; the fence work with its wall rising over the upgrade time and the fence's bar not
// shown, ending in the fence's upgrade and never in its end of the step; a fence removed under its
// men, another of the wall removed while they build; the bridge road opened by its builder.
#include "game/men/tasks/ManUpgradeTask.h"

#include "engine/sound/Channel.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/Storage.h"
#include "engine/ui/ViewHandle.h"
#include "game/buildings/UpgradableBuilding.h"
#include "game/buildings/Upgrade.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/GoalsList.h"
#include "game/level/graph/PointInfo.h"
#include "game/men/tasks/ManBuildFence.h"
#include "game/men/tasks/ManWaitForUpgrade.h"
#include "game/roads/PlayerBridgeRoad.h"
#include "game/roads/PlayerFence.h"
#include "support/TestGoal.h"
#include "support/WalkLevel.h"

#include <map>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// A building site whose step ends as a building's does: each finished man is counted, and the last
// one of the step raises the level and ends the step. Its calls are counted for the whole test, as
// the site may be gone.
class cTestSite : public cUpgradableBuilding {
public:
    using cUpgradableBuilding::cUpgradableBuilding;
    Int getType() override { return 99; }
    Int getUpgradePlanId(Int _level) override {
        (void)_level;
        return -1;
    }
    void upgrade() override {
        ++s_upgrades;
        setWorkCounter(getWorkCounter() + 1);
        if (getWorkCounter() < getNeededMen(GT_UPGRADE)) return;
        setUpgradeLevel(getUpgradeLevel() + 1);
        finishUpgrade();
    }

    inline static Int s_upgrades = 0;
};

void addStep(cUpgradableUnit& _unit, const std::string& _xml) {
    auto* step = new cUpgrade();
    step->loadXML(TestSupport::parseXml(_xml).get());
    _unit.getLevels().push_back(step);
}

class cWorkLevel : public TestSupport::cWalkLevel {
protected:
    // start - a - b - c - s by road, the site at s; a fence wall f1 - f2 - f3 of two places off a,
    // a bridge place r1 - r2 off b.
    void build() {
        writePrototype(prototype({{"speed_by_road", "100"}}));
        point("start", Vector2(60, 300));
        point("a", Vector2(160, 300));
        point("b", Vector2(300, 300));
        point("c", Vector2(440, 300));
        point("s", Vector2(700, 300));
        point("f1", Vector2(160, 450));
        point("f2", Vector2(360, 450));
        point("f3", Vector2(560, 450));
        point("r1", Vector2(300, 150));
        point("r2", Vector2(500, 150));
        arc("start", "a");
        arc("a", "b");
        arc("b", "c");
        arc("c", "s");
        arc("a", "f1");
        arc("f1", "f2", ARC_PLAYER_FENCE_PLACE, sResourceCargo(0, 0, 1, 0, 0));
        arc("f2", "f3", ARC_PLAYER_FENCE_PLACE, sResourceCargo(0, 0, 1, 0, 0));
        arc("b", "r1");
        arc("r1", "r2", ARC_PLAYER_BRIDGE_PLACE, sResourceCargo(0, 0, 1, 0, 0));
        startPoint("start");
        enterWalking();
        cTestSite::s_upgrades = 0;
    }
    // The site at s, its step asking that many men for two seconds, its goods delivered.
    cTestSite* site(Int _men) {
        auto* made = new cTestSite(m_map);
        made->loadXmlState(TestSupport::parseXml("<Building Position='700,300'><Points><Point index='" +
            std::to_string(index("s")) + "'/></Points></Building>")
                               .get());
        made->setEllipse(40, 20);
        addStep(*made, "<Upgrade UpgradeNumber='1' MenAmount='" + std::to_string(_men) + "' UpgradeTime='2'/>");
        made->setUpgradingState();
        return made;
    }
    // The man's upgrade goal for the unit under the transaction: at the site he joins the unit's men
    // and waits for his colleagues; its cancel ends it.
    TestSupport::cTestGoal* sendTo(cFriendMan* _man, cUpgradableUnit* _unit, Long _transaction) {
        auto* goal = new TestSupport::cTestGoal();
        goal->setType(GT_UPGRADE);
        goal->setTransaction(_transaction);
        goal->setDstPoint(_unit->getUnitUnderPoint());
        goal->setHeadingForSource(false);
        goal->setIndependent(false);
        goal->setMustBeArranged(true);
        goal->setFinalWorkScript([_unit](TestSupport::cTestGoal& _goal) {
            auto* man = dynamic_cast<cFriendMan*>(_goal.getMan());
            _unit->addMan(man);
            man->waitForUpgradingColleagues(_unit);
        });
        goal->setCancelScript([](TestSupport::cTestGoal& _goal) { _goal.cancelForReal(); });
        _man->setGlobalGoal(goal);
        goal->setMan(_man);
        EXPECT_TRUE(_man->walkTo(goal->getDstPoint(), false));
        return goal;
    }
    static Bool waits(cMan* _man) { return dynamic_cast<cManWaitForUpgrade*>(_man->getTask()) != nullptr; }
    static Bool works(cMan* _man) { return dynamic_cast<cManUpgradeTask*>(_man->getTask()) != nullptr; }
    Int arcType(const std::string& _from, const std::string& _to) {
        return m_map->getPoints()[static_cast<std::size_t>(index(_from))].getArcType(index(_to));
    }
    template <class T>
    T* between(const std::string& _p1, const std::string& _p2) {
        for (T* made : cStorage<T, 0>::snapshot()) {
            const Int a = made->getPoint1(), b = made->getPoint2();
            if ((a == index(_p1) && b == index(_p2)) || (a == index(_p2) && b == index(_p1))) return made;
        }
        return nullptr;
    }
};

// ---- an upgrade with three men ----------------------------------------------------------------------

class UpgradeWorkTest : public cWorkLevel {};

TEST_F(UpgradeWorkTest, TwoWaitTheThirdStartsAllThreeInOneFrameAndTheLevelRisesAfterTheUpgradeTime) {
    build();
    cTestSite* job = site(3);
    const Long transaction = cGoalsList::newTransaction();
    // The nearest arrives first.
    const std::vector<cFriendMan*> men = {man("near", "c"), man("middle", "b"), man("far", "a")};
    for (cFriendMan* m : men) sendTo(m, job, transaction);

    std::map<cFriendMan*, Int> waitedFrom, workedFrom;
    while (workedFrom.size() < men.size()) {
        ASSERT_LT(frameCount(), 2000) << "the work never started";
        ASSERT_TRUE(frame());
        for (cFriendMan* m : men) {
            if (waits(m) && !waitedFrom.count(m)) waitedFrom[m] = frameCount();
            if (works(m) && !workedFrom.count(m)) workedFrom[m] = frameCount();
        }
        // Nobody works while a man of the job is missing, and the bar waits with them.
        if (workedFrom.empty()) {
            EXPECT_FALSE(job->getProgress()->getVisible());
        }
    }
    const Int started = workedFrom[men[0]];
    for (cFriendMan* m : men) EXPECT_EQ(workedFrom[m], started);
    // The first two stood waiting for frames before the third came.
    EXPECT_LT(waitedFrom[men[0]], started);
    EXPECT_LT(waitedFrom[men[1]], started);
    EXPECT_EQ(job->getUpgradeLevel(), 0);

    while (job->getUpgradeLevel() == 0) {
        ASSERT_LT(frameCount(), started + 500) << "the level never rose";
        // Each works with his sound, the unit's bar shown (the men stepped after the one who hired
        // them in his frame may end a frame before him).
        if (frameCount() < started + 110) {
            EXPECT_EQ(cChannel::getLiveCount(), 3u);
            EXPECT_TRUE(job->getProgress()->getVisible());
        }
        ASSERT_TRUE(frame());
    }
    EXPECT_NEAR(static_cast<Float>(frameCount() - started) * step(), 2.0f, step() * 1.01f);
    EXPECT_EQ(cTestSite::s_upgrades, 3);
    EXPECT_EQ(job->getUnitState(), 0);
    EXPECT_FALSE(job->getProgress()->getVisible());
    EXPECT_EQ(cChannel::getLiveCount(), 0u);
    ASSERT_TRUE(frames(60));
    for (cFriendMan* m : men) {
        EXPECT_EQ(m->getGlobalGoal(), nullptr);
        EXPECT_FALSE(works(m));
        EXPECT_TRUE(waitsAt(m, "s"));
    }
}

// ---- the job ended under its men --------------------------------------------------------------------

struct sEnded {
    const char* name;
    // While the two first men wait, or once all three work; the site reset to state 0, or removed.
    Bool whileWorking;
    Bool removed;
};

class UpgradeEndedTest : public cWorkLevel, public testing::WithParamInterface<sEnded> {};

TEST_P(UpgradeEndedTest, TheMenStopWithoutTheUnitsUpgradeAndAreFree) {
    const sEnded& c = GetParam();
    build();
    cTestSite* job = site(3);
    const cViewHandle<cTestSite> handle(job);
    const Long transaction = cGoalsList::newTransaction();
    std::vector<cFriendMan*> men = {man("near", "c"), man("middle", "b")};
    if (c.whileWorking) men.push_back(man("far", "a"));
    // The cancels of the goals, counted as they go.
    Int cancels = 0;
    for (cFriendMan* m : men)
        sendTo(m, job, transaction)->setCancelScript([&cancels](TestSupport::cTestGoal& _goal) {
            ++cancels;
            _goal.cancelForReal();
        });
    const auto ready = [&] {
        for (cFriendMan* m : men)
            if (!(c.whileWorking ? works(m) : waits(m))) return false;
        return true;
    };
    ASSERT_TRUE(framesUntil(2000, ready));
    if (c.whileWorking) {
        ASSERT_TRUE(frames(30));
    }
    if (c.removed)
        job->destroyMe();
    else
        job->finishUpgrade();
    ASSERT_TRUE(frames(2));
    EXPECT_EQ(cTestSite::s_upgrades, 0);
    EXPECT_EQ(cChannel::getLiveCount(), 0u);
    for (cFriendMan* m : men) {
        EXPECT_FALSE(waits(m) || works(m));
        EXPECT_EQ(m->getGlobalGoal(), nullptr);
    }
    // Waiting men cancel their goals; working men end their work.
    EXPECT_EQ(cancels, c.whileWorking ? 0 : 2);
    if (!c.removed) {
        EXPECT_EQ(job->getUpgradeLevel(), 0);
    }
    EXPECT_EQ(handle.isValid(), !c.removed);
    ASSERT_TRUE(frames(60));
}

const sEnded kEnded[] = {
    {"ResetWhileTwoWait", false, false},
    {"RemovedWhileTwoWait", false, true},
    {"RemovedWhileThreeWork", true, true},
};
INSTANTIATE_TEST_SUITE_P(Ends, UpgradeEndedTest, testing::ValuesIn(kEnded),
    [](const testing::TestParamInfo<sEnded>& _info) { return std::string(_info.param.name); });

// ---- fences and bridge roads ------------------------------------------------------------------------

struct sFenceJob {
    const char* name;
    // The men its step asks and the men who build.
    Int needed;
    Int builders;
    Bool built;
};

class FenceWorkTest : public cWorkLevel, public testing::WithParamInterface<sFenceJob> {
protected:
    // The wall ordered from its place f1 - f2 (the other place ordered with it), the step asking that
    // many men for 1.5 seconds; that many builders at f1 at work on it.
    std::vector<cFriendMan*> startWall(Int _needed, Int _builders) {
        m_first = between<cPlayerFence>("f1", "f2");
        m_second = between<cPlayerFence>("f2", "f3");
        EXPECT_TRUE(m_first && m_second);
        addStep(*m_first, "<Upgrade UpgradeNumber='1' MenAmount='" + std::to_string(_needed) + "' UpgradeTime='1.5'/>");
        m_first->setUpgradingState();
        m_second->setUpgradingState();
        std::vector<cFriendMan*> men;
        for (Int k = 0; k < _builders; ++k) {
            cFriendMan* builder = man("builder" + std::to_string(k), "f1");
            m_first->addMan(builder);
            builder->buildFence(m_first);
            men.push_back(builder);
        }
        return men;
    }
    cPlayerFence* m_first = nullptr;
    cPlayerFence* m_second = nullptr;
};

TEST_P(FenceWorkTest, TheWallRisesOverTheUpgradeTimeUnshownAndEveryBuilderEndsInTheFencesUpgrade) {
    const sFenceJob& c = GetParam();
    build();
    const std::vector<cFriendMan*> men = startWall(c.needed, c.builders);
    for (cFriendMan* m : men) ASSERT_NE(dynamic_cast<cManBuildFence*>(m->getTask()), nullptr);
    for (cPlayerFence* fence : {m_first, m_second}) {
        EXPECT_TRUE(fence->isRising());
        EXPECT_FLOAT_EQ(fence->getRiseTime(), 1.5f);
    }
    Int frames = 0;
    while (works(men[0])) {
        ASSERT_LT(frames, 200) << "the work never ended";
        // The fence's own bar is not shown while it rises.
        EXPECT_FALSE(m_first->getProgress()->getVisible());
        ASSERT_TRUE(frame());
        ++frames;
    }
    for (cFriendMan* m : men) EXPECT_FALSE(works(m));
    // Both fences of the wall rose by every frame of a builder's work: the upgrade time, within a
    // step, for each builder (every builder's work raises the whole wall).
    for (cPlayerFence* fence : {m_first, m_second}) {
        EXPECT_GE(fence->getRisen(), 1.5f * static_cast<Float>(c.builders) - 1e-3f);
        EXPECT_LT(fence->getRisen(), (1.5f + step()) * static_cast<Float>(c.builders));
    }
    // Every builder ended in the fence's upgrade and none in its end of the step: the wall is built
    // once the step's men have finished, and stands ordered while some are missing.
    EXPECT_EQ(m_first->getWorkCounter(), c.built ? 0 : c.builders);
    for (cPlayerFence* fence : {m_first, m_second}) {
        EXPECT_EQ(fence->getUpgradeLevel(), c.built ? 1 : 0);
        EXPECT_EQ(fence->getUnitState(), c.built ? 0 : 2);
    }
    const Int arc = c.built ? ARC_PLAYER_FENCE : ARC_PLAYER_FENCE_PLACE;
    EXPECT_EQ(arcType("f1", "f2"), arc);
    EXPECT_EQ(arcType("f2", "f1"), arc);
    EXPECT_EQ(arcType("f2", "f3"), arc);
    EXPECT_EQ(arcType("f3", "f2"), arc);
    for (cFriendMan* m : men) EXPECT_EQ(m->getGlobalGoal(), nullptr);
    ASSERT_TRUE(this->frames(30));
}

const sFenceJob kFenceJobs[] = {
    {"OneOfOne", 1, 1, true},
    {"TwoOfTwo", 2, 2, true},
    {"TwoOfThree", 3, 2, false},
};
INSTANTIATE_TEST_SUITE_P(Jobs, FenceWorkTest, testing::ValuesIn(kFenceJobs),
    [](const testing::TestParamInfo<sFenceJob>& _info) { return std::string(_info.param.name); });

class FenceRemovedTest : public FenceWorkTest {};

TEST_F(FenceRemovedTest, AFenceRemovedUnderItsBuildersEndsTheirWorkWithoutItsUpgrade) {
    build();
    const std::vector<cFriendMan*> men = startWall(2, 2);
    ASSERT_TRUE(frames(20));
    const cViewHandle<cPlayerFence> first(m_first);
    m_first->hide();
    discard(m_first, ENGINE_WHERE);
    ASSERT_TRUE(frames(2));
    EXPECT_FALSE(first.isValid());
    for (cFriendMan* m : men) {
        EXPECT_FALSE(works(m));
        EXPECT_EQ(m->getGlobalGoal(), nullptr);
    }
    // The wall was not built.
    EXPECT_EQ(arcType("f1", "f2"), ARC_PLAYER_FENCE_PLACE);
    EXPECT_EQ(arcType("f2", "f3"), ARC_PLAYER_FENCE_PLACE);
    EXPECT_EQ(m_second->getUpgradeLevel(), 0);
    EXPECT_EQ(cChannel::getLiveCount(), 0u);
    ASSERT_TRUE(frames(30));
}

TEST_F(FenceRemovedTest, AnotherFenceOfTheWallRemovedWhileTheyBuildLeavesTheRestRising) {
    build();
    const std::vector<cFriendMan*> men = startWall(2, 2);
    ASSERT_TRUE(frames(20));
    const Float risen = m_first->getRisen();
    m_second->hide();
    discard(m_second, ENGINE_WHERE);
    ASSERT_TRUE(frames(20));
    EXPECT_GT(m_first->getRisen(), risen);
    ASSERT_TRUE(framesUntil(200, [&] { return !works(men[0]) && !works(men[1]); }));
    EXPECT_EQ(m_first->getUpgradeLevel(), 1);
    EXPECT_EQ(arcType("f1", "f2"), ARC_PLAYER_FENCE);
}

class BridgeWorkTest : public cWorkLevel {};

TEST_F(BridgeWorkTest, TheBridgeRoadsBuilderOpensItInItsUpgradeAfterTheUpgradeTime) {
    build();
    cPlayerBridgeRoad* bridge = between<cPlayerBridgeRoad>("r1", "r2");
    ASSERT_NE(bridge, nullptr);
    addStep(*bridge, "<Upgrade UpgradeNumber='1' MenAmount='1' UpgradeTime='1'/>");
    bridge->setUpgradingState();
    cFriendMan* builder = man("builder", "r1");
    bridge->addMan(builder);
    builder->upgrade(bridge);
    ASSERT_TRUE(works(builder));
    Int frames = 0;
    while (works(builder)) {
        ASSERT_LT(frames, 200);
        EXPECT_TRUE(bridge->getProgress()->getVisible());
        EXPECT_EQ(bridge->getUpgradeLevel(), 0);
        ASSERT_TRUE(frame());
        ++frames;
    }
    EXPECT_NEAR(static_cast<Float>(frames) * step(), 1.0f, step() * 1.01f);
    EXPECT_EQ(bridge->getUpgradeLevel(), 1);
    EXPECT_EQ(bridge->getUnitState(), 0);
    EXPECT_EQ(arcType("r1", "r2"), ARC_PLAYER_BRIDGE_ROAD);
    EXPECT_EQ(arcType("r2", "r1"), ARC_PLAYER_BRIDGE_ROAD);
    EXPECT_FALSE(bridge->getProgress()->getVisible());
    EXPECT_EQ(builder->getGlobalGoal(), nullptr);
    ASSERT_TRUE(this->frames(30));
}

} // namespace
