// The goals' simulation run twice from one seed: the same goals handed to the same men in the
// same frames and the same end, every invariant holding after every frame of both runs.
#include "support/GoalsSimulation.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::pair<std::vector<std::string>, std::string> simulate(UInt _seed) {
    TestSupport::cGoalsSimulation simulation;
    simulation.start();
    auto out = simulation.run(_seed);
    simulation.stop();
    return out;
}

TEST(DeliverySimulationTest, TenMenServeThreeSitesThroughCutsClicksAndMeetingsKeepingEveryInvariant) {
    TestSupport::cTempDir logs(true);
    const auto first = simulate(5);
    EXPECT_TRUE(TestSupport::readFile(logs.path() / "error.log").empty());
    if (testing::Test::HasFailure()) return;
    // A second level of its own, the same seed: the same goals to the same men, the same end.
    const auto second = simulate(5);
    EXPECT_FALSE(first.first.empty());
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
}

} // namespace
