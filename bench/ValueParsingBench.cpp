// Reading values from attribute texts, which every loader does for every attribute it reads.
#include "engine/core/Strings.h"

#include <benchmark/benchmark.h>

using namespace Engine;

static void BM_FloatFromWString(benchmark::State& state) {
    const WString text = u"123.456";
    Float f = 0;
    for (auto _ : state) {
        fromString(f, text);
        benchmark::DoNotOptimize(f);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloatFromWString);

static void BM_Vector3FromWString(benchmark::State& state) {
    const WString text = u"1.5,-2.25,300";
    Vector3 v;
    for (auto _ : state) {
        fromString(v, text);
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Vector3FromWString);
