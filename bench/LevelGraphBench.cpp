// The level graph's shortest-path search against the literal reference loop and Boost Graph's
// Dijkstra, on seeded level-like graphs of 50 to 5,000 points (each point joined to its 3 to 5
// nearest neighbours, mixed arc types, a few enemy buildings and idols), 200 queries each.
// Before timing, the library must agree exactly with the reference and with Boost within a small
// relative tolerance; otherwise the program fails. Each row prints microseconds per query of the
// three side by side.
#include "game/level/graph/RandomLevelGraph.h"
#include "game/level/graph/ReferencePathSearch.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>

namespace {

using PATH = cLevelGraph::PATH_HOLDER;

constexpr Int kQueries = 200;
constexpr Int kReferenceQueriesAt5000 = 10;
constexpr Float kSpeed = 0.5f;

// One search of a configuration: the flags of getBestPath.
struct sFlags {
    Bool forPlayer;
    Bool avoidFences;
    Bool avoidIdols;
};

// A configuration: the first search and, when it finds nothing, the retry (as enemies do).
struct sConfiguration {
    const char* name;
    sFlags first;
    Bool retry;
    sFlags second;
};

const sConfiguration kConfigurations[] = {
    {"friendly", {true, true, false}, false, {}},
    // An enemy man walking to his target: around player fences, else through them.
    {"enemy", {false, true, false}, true, {false, false, false}},
    // An enemy keeping away from idols, else passing them.
    {"enemy_idols", {false, false, true}, true, {false, false, false}},
};

using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, Float>>;

// Boost's graph of one search: an edge wherever the search's rules let it follow an arc, with the
// arc's cost as its weight.
BoostGraph makeBoostGraph(cLevelGraph& graph, const sFlags& flags) {
    BoostGraph g(static_cast<std::size_t>(graph.getPointCount()));
    const reference::sBestPathRules rules {graph, kSpeed, flags.forPlayer, flags.avoidFences, flags.avoidIdols};
    for (const sPointInfo& p : graph.getPoints()) {
        for (const auto& [n, arc] : p.getArcs()) {
            if (!rules.skip(graph.getPoint(n), arc)) boost::add_edge(p.index, n, rules.cost(arc), g);
        }
    }
    return g;
}

struct sFound {};

// Stops Dijkstra once the destination is taken.
class cStopAt : public boost::default_dijkstra_visitor {
public:
    explicit cStopAt(std::size_t dst) : m_dst(dst) {}
    void examine_vertex(std::size_t v, const BoostGraph&) const {
        if (v == m_dst) throw sFound();
    }

private:
    std::size_t m_dst;
};

struct sBoostSearch {
    std::vector<BoostGraph> graphs;   // first search, retry
    std::vector<Float> distance;
    std::vector<std::size_t> predecessor;

    // The cost of the best path, or 100000 when there is none.
    Float run(std::size_t g, cLevelGraph& level, Int src, Int dst, const sFlags& flags) {
        if (flags.forPlayer && level.isEnemyBuilding(src)) return 100000.0f;
        if (src == dst) return 0;
        const BoostGraph& graph = graphs[g];
        distance.resize(boost::num_vertices(graph));
        predecessor.resize(boost::num_vertices(graph));
        try {
            boost::dijkstra_shortest_paths(graph, static_cast<std::size_t>(src),
                                           boost::distance_map(distance.data())
                                               .predecessor_map(predecessor.data())
                                               .visitor(cStopAt(static_cast<std::size_t>(dst))));
        } catch (const sFound&) {
        }
        const Float d = distance[static_cast<std::size_t>(dst)];
        return d < 100000.0f ? d : 100000.0f;
    }
};

// One size: the graph twice (the library's and the reference's), Boost's graphs per configuration
// and the queries.
struct sSize {
    sGraphFixture library;
    sGraphFixture reference;
    std::vector<std::pair<Int, Int>> queries;
    std::vector<sBoostSearch> boost;   // per configuration
};

void makeGraph(sGraphFixture& f, Int points) {
    std::mt19937 rng(static_cast<std::mt19937::result_type>(1000 + points));
    sRandomGraphOptions options;
    options.points = points;
    options.enemyBuildings = 2 + points / 100;
    options.otherBuildings = 5 + points / 50;
    options.idols = 2 + points / 100;
    makeRandomLevelGraph(f, rng, options);
}

std::unique_ptr<sSize> makeSize(Int points) {
    auto size = std::make_unique<sSize>();
    makeGraph(size->library, points);
    makeGraph(size->reference, points);
    std::mt19937 rng(static_cast<std::mt19937::result_type>(7 + points));
    std::uniform_int_distribution<Int> point(0, points - 1);
    for (Int q = 0; q < kQueries; ++q) size->queries.emplace_back(point(rng), point(rng));
    for (const sConfiguration& c : kConfigurations) {
        sBoostSearch search;
        search.graphs.push_back(makeBoostGraph(size->library.graph, c.first));
        if (c.retry) search.graphs.push_back(makeBoostGraph(size->library.graph, c.second));
        size->boost.push_back(std::move(search));
    }
    return size;
}

Bool libraryQuery(cLevelGraph& graph, const sConfiguration& c, Int src, Int dst, PATH& path) {
    if (graph.getBestPath(src, dst, path, kSpeed, c.first.forPlayer, c.first.avoidFences, c.first.avoidIdols)) return true;
    return c.retry && graph.getBestPath(src, dst, path, kSpeed, c.second.forPlayer, c.second.avoidFences, c.second.avoidIdols);
}

Bool referenceQuery(cLevelGraph& graph, const sConfiguration& c, Int src, Int dst, PATH& path) {
    if (reference::getBestPath(graph, src, dst, path, kSpeed, c.first.forPlayer, c.first.avoidFences, c.first.avoidIdols)) {
        return true;
    }
    return c.retry &&
           reference::getBestPath(graph, src, dst, path, kSpeed, c.second.forPlayer, c.second.avoidFences, c.second.avoidIdols);
}

Float boostQuery(sBoostSearch& search, cLevelGraph& graph, const sConfiguration& c, Int src, Int dst) {
    const Float first = search.run(0, graph, src, dst, c.first);
    if (first < 100000.0f || !c.retry) return first;
    return search.run(1, graph, src, dst, c.second);
}

[[noreturn]] void disagree(const char* what, Int points, const sConfiguration& c, Int src, Int dst, Float a, Float b) {
    std::fprintf(stderr, "%s disagree at %d points, %s, %d to %d: %.9g against %.9g\n", what, points, c.name, src, dst, a, b);
    std::exit(1);
}

Int referenceQueries(Int points) { return points >= 5000 ? kReferenceQueriesAt5000 : kQueries; }

// The three agree on every query the reference runs; the library and Boost on all of them.
void check(sSize& size, Int points, std::size_t ci) {
    const sConfiguration& c = kConfigurations[ci];
    cLevelGraph& lib = size.library.graph;
    cLevelGraph& ref = size.reference.graph;
    PATH a, b;
    for (Int q = 0; q < kQueries; ++q) {
        const auto [src, dst] = size.queries[static_cast<std::size_t>(q)];
        const Bool found = libraryQuery(lib, c, src, dst, a);
        const Float cost = found ? lib.getPathLength(a) : 100000.0f;
        if (q < referenceQueries(points)) {
            const Bool refFound = referenceQuery(ref, c, src, dst, b);
            const Float refCost = refFound ? ref.getPathLength(b) : 100000.0f;
            if (found != refFound || a != b || cost != refCost) disagree("library and reference", points, c, src, dst, cost, refCost);
            for (Int p = 0; p < points; ++p) {
                if (lib.getPoint(p).predecessor != ref.getPoint(p).predecessor || lib.getPoint(p).distance != ref.getPoint(p).distance) {
                    disagree("scratch values of library and reference", points, c, src, dst, lib.getPoint(p).distance,
                             ref.getPoint(p).distance);
                }
            }
        }
        const Float boostCost = boostQuery(size.boost[ci], lib, c, src, dst);
        const Bool boostFound = boostCost < 100000.0f;
        if (found != boostFound || (found && std::fabs(cost - boostCost) > 1e-4f * std::max(1.0f, cost))) {
            disagree("library and Boost", points, c, src, dst, cost, boostCost);
        }
    }
}

// Microseconds per query of one batch, run again until at least a tenth of a second has passed.
template <class F>
double microsecondsPerQuery(Int queries, F&& batch) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    Int rounds = 0;
    double seconds = 0;
    do {
        batch();
        ++rounds;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } while (seconds < 0.1);
    return seconds * 1e6 / (static_cast<double>(rounds) * queries);
}

// The machine is shared: the library and Boost are timed in turns, five times each, and the best
// time of each counts.
constexpr Int kTurns = 5;

void BM_BestPath(benchmark::State& state) {
    const Int points = static_cast<Int>(state.range(0));
    const std::size_t ci = static_cast<std::size_t>(state.range(1));
    const sConfiguration& c = kConfigurations[ci];
    static std::map<Int, std::unique_ptr<sSize>> sizes;
    auto& size = sizes[points];
    if (!size) size = makeSize(points);
    check(*size, points, ci);

    PATH path;
    Int found = 0;
    double lib = 1e30, ref = 0, boost = 1e30;
    for (auto _ : state) {
        for (Int turn = 0; turn < kTurns; ++turn) {
            lib = std::min(lib, microsecondsPerQuery(kQueries, [&] {
                for (const auto& [src, dst] : size->queries) found += libraryQuery(size->library.graph, c, src, dst, path);
            }));
            boost = std::min(boost, microsecondsPerQuery(kQueries, [&] {
                for (const auto& [src, dst] : size->queries) {
                    found += boostQuery(size->boost[ci], size->library.graph, c, src, dst) < 100000.0f;
                }
            }));
        }
        const Int rq = referenceQueries(points);
        ref = microsecondsPerQuery(rq, [&] {
            for (Int q = 0; q < rq; ++q) {
                const auto [src, dst] = size->queries[static_cast<std::size_t>(q)];
                found += referenceQuery(size->reference.graph, c, src, dst, path);
            }
        });
    }
    benchmark::DoNotOptimize(found);
    state.SetLabel(c.name);
    state.counters["library_us"] = lib;
    state.counters["reference_us"] = ref;
    state.counters["boost_us"] = boost;
    state.counters["x_reference"] = ref / lib;
    state.counters["x_boost"] = boost / lib;
}

} // namespace

BENCHMARK(BM_BestPath)
    ->ArgsProduct({{50, 200, 1000, 5000}, {0, 1, 2}})
    ->ArgNames({"points", "config"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
