// The men's soak: 30 friendly men carrying goods on a generated level of 40 points for 36,000
// frames of 1/60 s, each sent to a random point whenever he is idle, arcs turned into built fences
// and back every few seconds (the level told each time), walking men clicked, the level held now
// and then. The men's invariants and the goods ledger are checked after every frame; two runs of
// two minutes from one seed end in the same state (the men's points, positions, tasks and cargo).
#include "game/men/FriendMan.h"

#include "engine/core/FileManager.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"
#include "game/buildings/StartPoint.h"
#include "game/level/graph/PointInfo.h"
#include "levels/LevelGenerator.h"
#include "platform/headless/Headless.h"
#include "support/WalkLevel.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <deque>
#include <random>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

constexpr Int kMen = 30;
constexpr Int kPoints = 40;
constexpr Int kFrames = 36000;
constexpr Int kRepeatFrames = 7200;
constexpr Int kFenceEvery = 180;
constexpr Int kMostFences = 4;
constexpr Int kClickEvery = 20;
constexpr Int kPauseEvery = 900;
constexpr Int kPauseFrames = 60;

class MenSoakTest : public TestSupport::cWalkLevel {
protected:
    void SetUp() override {
        cWalkLevel::SetUp();
        writePrototype(prototype({{"speed_by_road", "100"}}));
        addCheck("ledger", [this] { return checkLedger(); });
        addCheck("men", [this] { return checkMen(); });
    }

    // One run from the seed; the state's hash at its end.
    std::uint64_t run(UInt _seed, Int _frames) {
        seed(_seed);
        std::mt19937 random(_seed);
        cFileManager::instance()->replaceFile(
            "LevelMap.lvl", Levels::writeLevelMap({Levels::sLevelSpec{0, kPoints, 40, -1, 1, false}}));
        enterLevel(false);
        m_map->setBirdsEnabled(false);
        m_map->setCloudsEnabled(false);
        cTacticMap::sTuning tuning = m_map->getTuning();
        tuning.manIdleTime = 1e6f;
        m_map->setTuning(tuning);
        m_map->setIdleTimer(1e6f);
        if (cStartPoint* start = m_map->getStartPoint()) start->setMenBorn(1);
        const Int points = static_cast<Int>(m_map->getPoints().size());
        EXPECT_EQ(points, kPoints);
        const auto anyPoint = [&] { return std::uniform_int_distribution<Int>(0, points - 1)(random); };

        std::vector<cFriendMan*> men;
        for (Int k = 0; k < kMen; ++k) {
            cFriendMan* made = m_map->setUpInitMan(anyPoint());
            // Goods given at the start: the ledger holds them from here on.
            made->setCargo(0, k % 2, 1, k % 3 == 0 ? 1 : 0, 0);
            men.push_back(made);
        }
        updateRooms();
        rebaseLedger();

        // The arcs that may become fences: open land and the player's roads.
        std::vector<std::pair<Int, Int>> arcs;
        for (const sPointInfo& point : m_map->getPoints())
            for (const auto& [neighbour, arc] : point.getArcs())
                if (point.index < neighbour && (arc.type == ARC_OPEN_LAND || arc.type == ARC_PLAYER_ROAD))
                    arcs.emplace_back(point.index, neighbour);
        EXPECT_FALSE(arcs.empty());
        struct sFence {
            Int a, b, type;
        };
        std::deque<sFence> fences;

        Int walks = 0, clicks = 0, fenced = 0;
        for (Int f = 0; f < _frames; ++f) {
            if (f % kPauseEvery == 0) pause(true);
            if (f % kPauseEvery == kPauseFrames) pause(false);
            if (f % kFenceEvery == kFenceEvery / 2) {
                if (static_cast<Int>(fences.size()) < kMostFences) {
                    const auto [a, b] = arcs[std::uniform_int_distribution<std::size_t>(0, arcs.size() - 1)(random)];
                    const Int type = m_map->getPoints()[static_cast<std::size_t>(a)].getArcType(b);
                    if (type == ARC_OPEN_LAND || type == ARC_PLAYER_ROAD) {
                        fences.push_back({a, b, type});
                        setArc(a, b, ARC_PLAYER_FENCE);
                        ++fenced;
                    }
                } else {
                    const sFence back = fences.front();
                    fences.pop_front();
                    setArc(back.a, back.b, back.type);
                }
            }
            if (f % kClickEvery == 0) {
                cFriendMan* clicked = men[std::uniform_int_distribution<std::size_t>(0, men.size() - 1)(random)];
                const Vector2& at = clicked->getPosition();
                std::uniform_real_distribution<Float> offset(-60, 60);
                UI::getCursorPosition() = Vector2(at.x + offset(random), at.y + offset(random));
                if (clicked->isWalking()) {
                    clicked->getOnClick()(clicked);
                    ++clicks;
                }
                // Back in the middle of the screen, where the map does not scroll.
                UI::getCursorPosition() = Vector2(400, 300);
            }
            if (!frame()) {
                ADD_FAILURE() << "a check failed in frame " << f;
                break;
            }
            // The recording device's draw records would grow without end.
            Platform::Headless::gpu().m_device->m_log.clear();
            for (cFriendMan* idle : men)
                if (idle->isIdle() && idle->walkTo(anyPoint(), false)) ++walks;
        }
        pause(false);
        // The run did what it is for: many walks, clicks and fences.
        EXPECT_GT(walks, _frames / 400);
        EXPECT_GT(clicks, _frames / kClickEvery / 4);
        EXPECT_GT(fenced, _frames / kFenceEvery / 4);

        std::uint64_t hash = 1469598103934665603ull;
        const auto mix = [&](std::uint64_t _value) { hash = (hash ^ _value) * 1099511628211ull; };
        for (cFriendMan* man : men) {
            mix(static_cast<std::uint64_t>(man->getCurrentPoint()));
            mix(std::bit_cast<UInt>(man->getPosition().x));
            mix(std::bit_cast<UInt>(man->getPosition().y));
            const cTaskDealer::cTask* task = man->getTask();
            mix(task ? static_cast<std::uint64_t>(task->getType()) + 1 : 0);
            if (cManWalkTask* walk = man->getWalkTask()) {
                mix(static_cast<std::uint64_t>(walk->getSrcPoint()));
                mix(static_cast<std::uint64_t>(walk->getDstPoint()));
                mix(static_cast<std::uint64_t>(walk->getIndex()));
                for (Int point : walk->getPath()) mix(static_cast<std::uint64_t>(point));
                mix(std::bit_cast<UInt>(walk->getTimeLeft()));
            }
            for (Int type = 0; type < sResourceCargo::COUNT; ++type) mix(static_cast<std::uint64_t>(man->getCargo()[type]));
        }
        return hash;
    }
};

TEST_F(MenSoakTest, ThirtyMenWalkAGeneratedLevelForTenMinutesWithFencesClicksAndPausesKeepingTheInvariants) {
    run(7, kFrames);
}

TEST_F(MenSoakTest, TwoRunsFromOneSeedEndInTheSameState) {
    const std::uint64_t first = run(11, kRepeatFrames);
    if (HasFailure()) return;
    // The level left and entered again, the same seed: the same end.
    m_map->clear();
    cScavenger::free();
    const std::uint64_t second = run(11, kRepeatFrames);
    EXPECT_EQ(first, second);
}

} // namespace
