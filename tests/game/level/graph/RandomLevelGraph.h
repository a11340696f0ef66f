// Seeded random level graphs for the property test and the benchmark: points scattered over a
// square, each joined to its nearest neighbours by arcs of mixed types, with enemy and other
// buildings, idols and player-connected points placed at random.
#pragma once

#include "GraphFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

struct sRandomGraphOptions {
    Int points = 100;
    Int minNeighbours = 3;
    Int maxNeighbours = 5;
    // Lengths rounded to whole numbers of at most 12, so that many routes cost the same.
    Bool shortWholeLengths = false;
    // How often each arc type 0 to 13 is drawn.
    std::array<Int, 14> typeWeights = {30, 40, 6, 2, 2, 2, 2, 3, 3, 2, 2, 3, 1, 2};
    Int enemyBuildings = 2;
    Int otherBuildings = 5;
    Int idols = 2;
    Float connectedShare = 0.2f;
};

inline void makeRandomLevelGraph(sGraphFixture& f, std::mt19937& rng, const sRandomGraphOptions& o) {
    f.makePoints(o.points);
    const Float side = 40.0f * std::sqrt(static_cast<Float>(o.points));
    std::uniform_real_distribution<Float> coordinate(0, side);
    for (sPointInfo& p : f.graph.getPoints()) p.Pos = Vector2(coordinate(rng), coordinate(rng));

    std::discrete_distribution<Int> type(o.typeWeights.begin(), o.typeWeights.end());
    std::uniform_int_distribution<Int> neighbours(o.minNeighbours, o.maxNeighbours);
    std::vector<std::pair<Float, Int>> byDistance;
    for (Int i = 0; i < o.points; ++i) {
        const Vector2 a = f.graph.getPoint(i).Pos;
        byDistance.clear();
        for (Int j = 0; j < o.points; ++j) {
            if (j == i) continue;
            const Vector2 b = f.graph.getPoint(j).Pos;
            byDistance.emplace_back(std::hypot(a.x - b.x, a.y - b.y), j);
        }
        const std::size_t k = std::min(byDistance.size(), static_cast<std::size_t>(neighbours(rng)));
        std::partial_sort(byDistance.begin(), byDistance.begin() + static_cast<std::ptrdiff_t>(k), byDistance.end());
        for (std::size_t n = 0; n < k; ++n) {
            const Int j = byDistance[n].second;
            if (f.graph.getPoint(i).getArc(j)) continue;
            Float length = byDistance[n].first;
            if (o.shortWholeLengths) length = std::round(std::fmod(length, 13.0f));
            f.arc(i, j, type(rng), length);
        }
    }

    std::uniform_int_distribution<Int> point(0, o.points - 1);
    std::uniform_int_distribution<Int> coin(0, 1);
    for (Int b = 0; b < o.enemyBuildings; ++b) f.host.addBuilding(coin(rng) ? OT_BUNKER : OT_ENEMY_CATAPULT, {point(rng)});
    const Int otherTypes[] = {OT_WAREHOUSE, OT_IRON_MILL, OT_PORT, OT_IDOL, OT_PLAYER_CATAPULT, OT_SHOP};
    std::uniform_int_distribution<Int> other(0, 5);
    for (Int b = 0; b < o.otherBuildings; ++b) f.host.addBuilding(otherTypes[other(rng)], {point(rng)});
    for (Int i = 0; i < o.idols; ++i) f.host.idols[static_cast<std::size_t>(point(rng))] = true;
    std::bernoulli_distribution connected(o.connectedShare);
    for (sPointInfo& p : f.graph.getPoints()) p.playerConnected = connected(rng);
}
