// The state hash over a run on a soak level of the generator (its bunker's raids included): friendly
// men sent to random points whenever they stand idle, the level's checks after every frame. Two
// runs of one seed agree at every 1,000th frame, another seed does not, and a run whose searches
// go through the level graph's seam to the tests' reference search gives the same hashes on a
// level whose arc costs have no ties.
#include "support/StateHash.h"

#include "engine/core/FileManager.h"
#include "engine/ui/Scavenger.h"
#include "game/buildings/StartPoint.h"
#include "game/level/graph/LevelGraph.h"
#include "game/level/graph/ReferencePathSearch.h"
#include "levels/LevelGenerator.h"
#include "platform/headless/Headless.h"
#include "support/LevelChecks.h"
#include "support/TempDir.h"
#include "support/WalkLevel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

using namespace Engine;

namespace {

constexpr Int kPoints = 40;
constexpr std::uint64_t kLevelSeed = 3;
constexpr Int kMen = 12;
constexpr Int kFrames = 4000;
constexpr Int kHashEvery = 1000;

// The reference searches, counted, for the seam.
Int g_referenceSearches = 0;
Bool countedBestPath(cLevelGraph& _graph, Int _src, Int _dst, cLevelGraph::PATH_HOLDER& _path, Float _speed,
    Bool _for_player, Bool _avoid_fences, Bool _avoid_idols) {
    ++g_referenceSearches;
    return reference::getBestPath(_graph, _src, _dst, _path, _speed, _for_player, _avoid_fences, _avoid_idols);
}
Bool countedDraggedRoad(cLevelGraph& _graph, Int _from, Int _to, cLevelGraph::PATH_HOLDER& _path) {
    ++g_referenceSearches;
    return reference::getBestPathForDraggedRoad(_graph, _from, _to, _path);
}
Bool countedRoadPlan(cLevelGraph& _graph, Int _src, cLevelGraph::PATH_HOLDER& _path) {
    ++g_referenceSearches;
    return reference::getBestPathForRoadPlan(_graph, _src, _path);
}

// The reference searches under the level graph while it lives.
class cReferenceSearches {
public:
    cReferenceSearches() {
        g_referenceSearches = 0;
        cLevelGraph::setPathSearches({&countedBestPath, &countedDraggedRoad, &countedRoadPlan});
    }
    ~cReferenceSearches() { cLevelGraph::setPathSearches({}); }
    cReferenceSearches(const cReferenceSearches&) = delete;
    cReferenceSearches& operator=(const cReferenceSearches&) = delete;
};

class StateHashTest : public TestSupport::cWalkLevel {
protected:
    void SetUp() override {
        cWalkLevel::SetUp();
        writePrototype(prototype({{"speed_by_road", "100"}}));
        addCheck("ledger", [this] { return checkLedger(); });
    }
    void TearDown() override {
        cLevelGraph::setPathSearches({});
        cWalkLevel::TearDown();
    }

    // The level entered afresh.
    void enterSoakLevel() {
        if (m_entered) {
            m_map->clear();
            cScavenger::free();
        }
        cFileManager::instance()->replaceFile(
            "LevelMap.lvl", Levels::writeLevelMap({Levels::soakLevel(kPoints, kLevelSeed)}));
        enterLevel(false);
        m_map->setBirdsEnabled(false);
        m_map->setCloudsEnabled(false);
        cTacticMap::sTuning tuning = m_map->getTuning();
        tuning.manIdleTime = 1e6f;
        m_map->setTuning(tuning);
        m_map->setIdleTimer(1e6f);
        if (cStartPoint* start = m_map->getStartPoint()) start->setMenBorn(1);
        if (!m_entered) TestSupport::addLevelChecks(*this);
        m_entered = true;
    }

    // One run from the seed: the hash at frame 0 and every 1,000th frame after it.
    std::vector<std::uint64_t> run(UInt _seed) {
        seed(_seed);
        std::mt19937 random(_seed);
        enterSoakLevel();
        const Int points = static_cast<Int>(m_map->getPoints().size());
        EXPECT_EQ(points, kPoints);
        const auto anyPoint = [&] { return std::uniform_int_distribution<Int>(0, points - 1)(random); };
        std::vector<cFriendMan*> men;
        for (Int k = 0; k < kMen; ++k) men.push_back(m_map->setUpInitMan(anyPoint()));
        updateRooms();
        rebaseLedger();

        std::vector<std::uint64_t> hashes{TestSupport::stateHash(*m_map)};
        Int walks = 0;
        for (Int f = 1; f <= kFrames; ++f) {
            if (!frame()) break;
            if (!m_map->getEnemies().empty()) m_enemiesSeen = true;
            Platform::Headless::gpu().m_device->m_log.clear();
            for (cFriendMan* idle : men)
                if (idle->isIdle() && idle->walkTo(anyPoint(), false)) ++walks;
            if (f % kHashEvery == 0) hashes.push_back(TestSupport::stateHash(*m_map));
        }
        EXPECT_GT(walks, kMen);
        return hashes;
    }

    TestSupport::cTempDir m_dir{true}; // the "error" log of this test alone
    Bool m_entered = false;
    Bool m_enemiesSeen = false;
};

TEST_F(StateHashTest, TwoRunsOfOneSeedAgreeAtEveryThousandthFrameAndAnotherSeedDiffers) {
    const std::vector<std::uint64_t> first = run(21);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(first.size(), static_cast<std::size_t>(kFrames / kHashEvery + 1));
    EXPECT_EQ(run(21), first);
    const std::vector<std::uint64_t> other = run(22);
    ASSERT_EQ(other.size(), first.size());
    // The level is the same at the start; the men's walks differ from then on.
    for (std::size_t k = 1; k < first.size(); ++k) EXPECT_NE(other[k], first[k]) << "frame " << k * kHashEvery;
    EXPECT_EQ(std::set<std::uint64_t>(first.begin(), first.end()).size(), first.size());
}

TEST_F(StateHashTest, TheReferenceSearchGivesTheSameHashesOnALevelWithoutTies) {
    const std::vector<std::uint64_t> library = run(31);
    ASSERT_FALSE(HasFailure());
    // The level's arc lengths, and so its costs at any one speed, are all different.
    std::set<Float> lengths;
    Int arcs = 0;
    for (const sPointInfo& point : m_map->getPoints())
        for (const auto& [neighbour, arc] : point.getArcs())
            if (point.index < neighbour) {
                lengths.insert(arc.length);
                ++arcs;
            }
    ASSERT_EQ(static_cast<Int>(lengths.size()), arcs);
    std::vector<std::uint64_t> reference;
    {
        cReferenceSearches searches;
        reference = run(31);
        EXPECT_GT(g_referenceSearches, kMen);
    }
    EXPECT_EQ(reference, library);
    EXPECT_TRUE(m_enemiesSeen);
}

} // namespace
