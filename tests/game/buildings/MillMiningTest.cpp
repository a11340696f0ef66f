// A mill's mining run on a tiny level, fixed step 1/60, the goods ledger checked every frame: the
// units of runs of every length and crew come at their times and number the crew exactly; each
// shows +1 at the unload button, plays "new_resource" and refreshes the level's stock; a store that
// fills, a mill cut off and a held level stop or hold the run; the unload hint's pulse ends; and
// with the real men: the crew walks inside and vanishes, the run starts with the last of them, a
// man too many goes back empty-handed, and a man whose place the mill lacks still starts the run.
#include "game/buildings/Mill.h"

#include "engine/ui/TextLine.h"
#include "game/buildings/Building.h"
#include "game/interface/ScaleOscillator.h"
#include "game/interface/Tips.h"
#include "game/interface/UpgradeButton.h"
#include "game/interface/effects/FlyingNumber.h"
#include "game/level/GoalsList.h"
#include "game/level/graph/ObjectType.h"
#include "game/level/graph/ResourceCargo.h"
#include "game/men/Goal.h"
#include "game/men/Man.h"
#include "game/men/MineGoal.h"
#include "game/men/tasks/MoveInsideMill.h"
#include "support/TempDir.h"

#include "MillFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr Int WOOD = sResourceCargo::WOOD;

class MillMiningTest : public TestSupport::cMillLevel {
protected:
    // start S - wood mill M (at the level, with the wood) - warehouse H, on roads.
    void millLevel(Int _level, Int _wood = 0) {
        point("S", Vector2(100, 300));
        point("M", Vector2(400, 300));
        point("H", Vector2(700, 300));
        arc("S", "M");
        arc("M", "H");
        startPoint("S", {}, 0, 0, 100);
        store("mill", OT_WOOD_MILL, "M", sResourceCargo(0, 0, _wood, 0, 0), Vector2(0, 0), _level);
        store("wh", OT_WAREHOUSE, "H");
        enter();
    }
    cMill& mill() const { return *millOf("mill"); }
    // The mining time of the mill's current level.
    void setMiningTime(Float _time) {
        auto* record = dynamic_cast<cMill::cMillUpgrade*>(
            mill().getLevels().at(static_cast<std::size_t>(mill().getUpgradeLevel())));
        ASSERT_NE(record, nullptr);
        record->setMiningTime(_time);
    }
    // A run ordered and its whole crew inside at once, without men: the run starts now.
    void startRunWithoutMen() {
        mill().mineClicked();
        ASSERT_EQ(mill().getMiningState(), 1);
        for (Int k = 0; k < mill().getUpgradeLevel(); ++k) mill().manWantsToStartWorking();
        ASSERT_EQ(mill().getMiningState(), 2);
    }
    std::vector<cFlyingNumber*> flyingNumbers() const {
        std::vector<cFlyingNumber*> out;
        for (cView* view : cView::getLiveViews())
            if (auto* number = dynamic_cast<cFlyingNumber*>(view); number && number->getParent() == &mill())
                out.push_back(number);
        return out;
    }
    // Frames until the condition holds or the count is run; false when it never held.
    Bool runUntil(const std::function<Bool()>& _done, Int _frames = 6000) {
        for (Int k = 0; k < _frames; ++k) {
            if (_done()) return true;
            if (!frame()) return false;
        }
        return _done();
    }
    std::vector<cFriendMan*> menOn(const std::vector<std::string>& _names) {
        std::vector<cFriendMan*> out;
        for (const std::string& name : _names) out.push_back(man(name, "S"));
        return out;
    }
};

// ---- the run's units ----------------------------------------------------------------------------

struct sRun {
    Float time;
    Int crew;
};

TEST_F(MillMiningTest, ARunOfTimeTWithLMenYieldsLUnitsOneEveryTOverLSecondsThenEnds) {
    const sRun runs[] = {{12, 3}, {1, 3}, {10, 3}, {7, 5}, {0.1f, 5}, {6, 2}, {0, 4}};
    millLevel(5);
    hearOnly({"new_resource"});
    for (const sRun& run : runs) {
        SCOPED_TRACE("T " + std::to_string(run.time) + ", L " + std::to_string(run.crew));
        // The level as the crew size, its store emptied.
        mill().setUpgradeLevel(run.crew);
        mill().setCapacity(mill().getMillCapacity());
        mill().removeResourceItems(WOOD, mill().getProductAmount());
        rebaseLedger();
        setMiningTime(run.time);
        const Long gainedBefore = tacticMap()->getGainedGoods()[WOOD];
        startRunWithoutMen();

        std::vector<Float> unitTimes;
        Int frame = 0;
        Int endedAt = -1;
        while (frame < 6000 && endedAt < 0) {
            const Int before = mill().getProductAmount();
            const std::size_t numbers = flyingNumbers().size();
            m_sounds->getMixer().stopAll();
            ASSERT_TRUE(this->frame());
            ++frame;
            if (mill().getProductAmount() > before) {
                ASSERT_EQ(mill().getProductAmount(), before + 1) << "one unit at most per frame";
                unitTimes.push_back(static_cast<Float>(frame) * step());
                EXPECT_GT(playing(), 0u) << "\"new_resource\" plays for the unit";
                EXPECT_EQ(flyingNumbers().size(), numbers + 1) << "+1 flies from the unload button";
                // The level's cached stock holds the new unit.
                const sResourceCargo cached = static_cast<const cTacticMap*>(tacticMap())->getGlobalCargo(false);
                EXPECT_EQ(cached[WOOD], tacticMap()->getGlobalCargo(true)[WOOD]);
            }
            if (mill().getMiningState() == 0) endedAt = frame;
        }
        ASSERT_EQ(unitTimes.size(), static_cast<std::size_t>(run.crew));
        // Unit k comes within one step of k × T / L (not before its frame: one unit a frame), and
        // the run ends with the last.
        for (std::size_t k = 0; k < unitTimes.size(); ++k) {
            const Float due = run.time * static_cast<Float>(k + 1) / static_cast<Float>(run.crew);
            const Float latest = std::max(due, static_cast<Float>(k + 1) * step()) + step();
            EXPECT_GE(unitTimes[k], due - 1e-4f) << "unit " << k + 1;
            EXPECT_LE(unitTimes[k], latest + 1e-4f) << "unit " << k + 1;
        }
        EXPECT_EQ(endedAt, static_cast<Int>(std::lround(unitTimes.back() / step())));
        EXPECT_FALSE(mill().isMining());
        EXPECT_TRUE(mill().getTicks().empty());
        // Nothing more comes after the run.
        ASSERT_TRUE(frames(120));
        EXPECT_EQ(mill().getProductAmount(), run.crew);
        EXPECT_EQ(tacticMap()->getGainedGoods()[WOOD] - gainedBefore, run.crew);
    }
}

TEST_F(MillMiningTest, TheFlyingNumberShowsPlusOneOfTheProductAtTheUnloadButton) {
    millLevel(1);
    setMiningTime(1);
    startRunWithoutMen();
    ASSERT_TRUE(runUntil([&] { return !flyingNumbers().empty(); }));
    const std::vector<cFlyingNumber*> numbers = flyingNumbers();
    ASSERT_EQ(numbers.size(), 1u);
    ASSERT_NE(numbers[0]->getNumberText(), nullptr);
    EXPECT_EQ(numbers[0]->getNumberText()->getText(), u"+1");
    // It rises from the unload button's tip position on.
    const cMill::cUnloadButton& button = *mill().getUnloadButton();
    const Vector2 from(
        button.getPosition().x + button.getTipPosition().x, button.getPosition().y + button.getTipPosition().y);
    EXPECT_LT(std::fabs(numbers[0]->getPosition().x - from.x), 40.0f);
    EXPECT_LT(std::fabs(numbers[0]->getPosition().y - from.y), 40.0f);
}

TEST_F(MillMiningTest, AStoreThatFillsStopsTheRunAtTheNextUnitTimeWithoutAdding) {
    // Level 3: capacity 30, mining time 12; one unit of room left.
    millLevel(3, 29);
    const std::vector<cFriendMan*> crew = menOn({"a", "b", "c"});
    mill().mineClicked();
    ASSERT_TRUE(runUntil([&] { return mill().getMiningState() == 2; }));
    for (cFriendMan* man : crew) EXPECT_FALSE(man->getVisible()) << "inside while the run goes";
    ASSERT_TRUE(runUntil([&] { return mill().getProductAmount() == 30; }));
    EXPECT_EQ(mill().getMiningState(), 2);
    const Float filledAt = mill().getElapsed();
    EXPECT_NEAR(filledAt, 4.0f, step() + 1e-4f);
    ASSERT_TRUE(runUntil([&] { return mill().getMiningState() == 0; }));
    // It stopped at the second unit's time, adding nothing.
    EXPECT_NEAR(mill().getElapsed(), 8.0f, step() + 1e-4f);
    EXPECT_EQ(mill().getProductAmount(), 30);
    EXPECT_TRUE(mill().cUpgradableUnit::getMen().empty());
    for (cFriendMan* man : crew) {
        EXPECT_TRUE(man->getVisible()) << "shown again";
        EXPECT_EQ(man->getGlobalGoal(), nullptr) << "waiting again";
    }
    EXPECT_TRUE(frames(30));
}

TEST_F(MillMiningTest, AMillCutOffMidRunStopsAndLetsItsMenGo) {
    millLevel(2);
    const std::vector<cFriendMan*> crew = menOn({"a", "b"});
    setMiningTime(6);
    mill().mineClicked();
    ASSERT_TRUE(runUntil([&] { return mill().getProductAmount() == 1; }));
    ASSERT_EQ(mill().getMiningState(), 2);
    mill().setConnections(false, false);
    ASSERT_TRUE(frame());
    EXPECT_EQ(mill().getMiningState(), 0);
    EXPECT_FALSE(mill().isMining());
    for (cFriendMan* man : crew) {
        EXPECT_TRUE(man->getVisible());
        EXPECT_EQ(man->getGlobalGoal(), nullptr);
    }
    ASSERT_TRUE(frames(600));
    EXPECT_EQ(mill().getProductAmount(), 1);
}

TEST_F(MillMiningTest, WhileTheLevelIsHeldNeitherTheRunNorTheUnloadHintAdvances) {
    millLevel(2, 20);
    setMiningTime(6);
    // The full store: the click posts the run and starts the hint.
    mill().mineClicked();
    ASSERT_TRUE(mill().isUnloadHint());
    mill().removeResourceItems(WOOD, 20);
    rebaseLedger();
    mill().manWantsToStartWorking();
    mill().manWantsToStartWorking();
    ASSERT_TRUE(mill().isMining());
    ASSERT_TRUE(frames(10));
    const Float elapsed = mill().getElapsed();
    const Float hint = mill().getUnloadHintTime();
    pause(true);
    ASSERT_TRUE(frames(600));
    EXPECT_EQ(mill().getElapsed(), elapsed);
    EXPECT_EQ(mill().getUnloadHintTime(), hint);
    EXPECT_EQ(mill().getProductAmount(), 0);
    pause(false);
    ASSERT_TRUE(runUntil([&] { return mill().getMiningState() == 0; }));
    EXPECT_EQ(mill().getProductAmount(), 2);
}

TEST_F(MillMiningTest, TheUnloadHintEndsAfterHalfThePulsePeriodAndTheButtonGetsItsSizeBack) {
    millLevel(1, 10);
    cMill::cUnloadButton& button = *mill().getUnloadButton();
    const Vector2 size = button.getSize();
    const Float pulseTime = button.getOscScaleTime();
    mill().mineClicked();
    ASSERT_TRUE(mill().isUnloadHint());
    EXPECT_TRUE(button.isOscillating());
    EXPECT_FLOAT_EQ(mill().getUnloadHintTime(), button.getOscScalePeriod() * 0.5f);
    // The fixture's pulse lasts 3 s, the hint 0.25 s: the hint cuts it short.
    ASSERT_TRUE(runUntil([&] { return !mill().isUnloadHint(); }, 60));
    ASSERT_TRUE(runUntil([&] { return !button.isOscillating(); }, 3));
    EXPECT_EQ(button.getSize(), size);
    ASSERT_TRUE(frame());
    EXPECT_EQ(button.getOscScaleTime(), pulseTime) << "the next hint pulses as long as before";
}

// ---- with the real men ---------------------------------------------------------------------------

TEST_F(MillMiningTest, TwoMenWalkInsideAndVanishAndTheRunStartsWhenBothAreInAndYieldsTwoUnits) {
    millLevel(2);
    const std::vector<cFriendMan*> crew = menOn({"a", "b"});
    mill().mineClicked();
    Bool sawWalkInside = false, sawOneInsideWaiting = false;
    Int mostInside = 0;
    ASSERT_TRUE(runUntil([&] {
        for (cFriendMan* man : crew)
            if (dynamic_cast<cMoveInsideMill*>(man->getTask())) sawWalkInside = true;
        mostInside = std::max(mostInside, mill().getMenInside());
        if (mill().getMenInside() == 1) {
            sawOneInsideWaiting = true;
            EXPECT_EQ(mill().getMiningState(), 1) << "the run waits for the second man";
        }
        return mill().getMiningState() == 2;
    }));
    EXPECT_TRUE(sawWalkInside);
    EXPECT_TRUE(sawOneInsideWaiting);
    EXPECT_EQ(mill().getMenInside(), 2);
    for (cFriendMan* man : crew) EXPECT_FALSE(man->getVisible());
    // Each man inside is drawn at his place.
    const std::vector<cPicture*> shown = mill().getMiningMen();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_TRUE(shown[0]->getVisible());
    EXPECT_TRUE(shown[1]->getVisible());
    ASSERT_TRUE(runUntil([&] { return mill().getMiningState() == 0; }));
    EXPECT_EQ(mill().getProductAmount(), 2);
    for (cFriendMan* man : crew) EXPECT_TRUE(man->getVisible());
    for (cPicture* picture : mill().getMiningMen()) EXPECT_FALSE(picture->getVisible());
    EXPECT_EQ(tacticMap()->getGainedGoods()[WOOD], 2);
}

TEST_F(MillMiningTest, AFourthManAtALevelThreeMillIsSentBackWithEmptyHands) {
    millLevel(3);
    const std::vector<cFriendMan*> crew = menOn({"a", "b", "c", "d"});
    mill().mineClicked();
    // A fourth mine goal: one man more than the mill needs comes.
    tacticMap()->getGoalsList()->addGoal(new cMineGoal(index("M"), WOOD));
    // Once the crew is in the mill's list, the fourth man on his way carries two wood, which he
    // loses when he arrives.
    cFriendMan* fourth = nullptr;
    ASSERT_TRUE(runUntil([&] {
        const std::vector<cMan*> listed = mill().cUpgradableUnit::getMen();
        if (!fourth && listed.size() == 3)
            for (cFriendMan* man : crew)
                if (std::find(listed.begin(), listed.end(), man) == listed.end() && man->getGlobalGoal() &&
                    man->getGlobalGoal()->getType() == GT_MINE) {
                    fourth = man;
                    fourth->setCargo(0, 0, 2, 0, 0);
                    rebaseLedger();
                }
        return fourth && fourth->getGlobalGoal() == nullptr;
    }));
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->getCargo(), sResourceCargo());
    EXPECT_TRUE(fourth->getVisible());
    EXPECT_EQ(tacticMap()->getDroppedGoods()[WOOD], 2) << "his wood is booked as dropped";
    ASSERT_TRUE(runUntil([&] { return mill().getMiningState() == 2; }));
    EXPECT_EQ(mill().getMenInside(), 3);
    EXPECT_EQ(mill().cUpgradableUnit::getMen().size(), 3u);
    ASSERT_TRUE(runUntil([&] { return mill().getMiningState() == 0; }));
    EXPECT_EQ(mill().getProductAmount(), 3);
}

TEST_F(MillMiningTest, AManWhosePlaceTheMillLacksWorksAtTheMillsPositionAndTheRunStarts) {
    // The mill's prototype without the second man's place at level 2.
    const std::filesystem::path file = root() / "GameLogic" / "WoodMill.xml";
    std::string xml = TestSupport::readFile(file);
    const std::string place = "<Offset id=\"upgrade_2_man_2\" offset=\"-8,-4\"/>";
    ASSERT_NE(xml.find(place), std::string::npos);
    xml.erase(xml.find(place), place.size());
    std::ofstream(file, std::ios::binary) << xml;
    TestSupport::cTempDir logs(true);
    millLevel(2);
    ASSERT_EQ(mill().getMenOffsets().count("upgrade_2_man_2"), 0u);
    const std::vector<cFriendMan*> crew = menOn({"a", "b"});
    for (Int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        mill().mineClicked();
        // Within the last step of his walk.
        Bool sawAtMill = false;
        ASSERT_TRUE(runUntil([&] {
            if (mill().getMenInside() == 2)
                for (cFriendMan* man : crew)
                    if (std::hypot(man->getPosition().x - mill().getPosition().x,
                            man->getPosition().y - mill().getPosition().y) < 2.0f)
                        sawAtMill = true;
            return mill().getMiningState() == 2;
        }));
        EXPECT_TRUE(sawAtMill) << "the man without a place stands at the mill's position";
        ASSERT_TRUE(runUntil([&] { return mill().getMiningState() == 0; }));
        EXPECT_EQ(mill().getProductAmount(), 2 * (run + 1));
    }
    const std::string log = TestSupport::readFile(logs.path() / "error.log");
    const std::string message = "\"MenOffsets\" has no \"upgrade_2_man_2\"";
    ASSERT_NE(log.find(message), std::string::npos);
    EXPECT_EQ(log.find(message, log.find(message) + 1), std::string::npos) << "logged once";
}

} // namespace
