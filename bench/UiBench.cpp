// The UI framework's per-frame cost over trees of views. A tree is N shown controls under one root,
// eight children to a node, the inner ones and every
// second leaf enabled; one frame is what the frame driver does with
// the UI: the absolute-process and process passes, a fade step of the root (its alpha reaches every
// control of the tree, so each sprite is rebuilt), the draw-set walk building each sprite, and the
// scavenger deleting 100 views discarded in the frame (their creation counted in). Apart: the hide
// and show of a subtree of 1,000 views. Reported: time per frame, and per view (per_view).
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUORVIN_BENCH=ON -DQUORVIN_TESTS=OFF
//   cmake --build build/bench -j8 --target UiBench && build/bench/bench/UiBench
#include "engine/core/Timer.h"
#include "engine/ui/Control.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"
#include "engine/ui/View.h"
#include "platform/headless/Headless.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Engine;

namespace {

// Runs each frame's process hooks without doing anything else.
class cBenchControl : public cControl {
public:
    explicit cBenchControl(cView* _parent) : cControl(_parent) {}
    void process() override { ++s_calls; }
    void absoluteProcess() override { ++s_calls; }
    inline static long long s_calls = 0;
};

// A tree of count controls: a shown root and count − 1 shown descendants, eight to a node.
class cTree {
public:
    explicit cTree(Int _count) {
        Platform::Headless::reset();
        m_timer = std::make_unique<cTimer>(cTimer::CLOCK_MILLISECONDS);
        m_root = new cBenchControl(nullptr);
        m_root->show();
        m_root->enable();
        std::vector<cView*> nodes {m_root};
        nodes.reserve(static_cast<std::size_t>(_count));
        for (Int k = 1; k < _count; ++k) {
            auto* control = new cBenchControl(nodes[static_cast<std::size_t>((k - 1) / 8)]);
            control->setPosition(Vector2(static_cast<Float>(k % 800), static_cast<Float>(k % 600)));
            control->setSize(Vector2(16, 16));
            control->setDeep(static_cast<Float>(k % 7));
            control->show();
            // Inner nodes are enabled, so that their subtrees can be; half of the leaves are.
            if (k <= (_count - 1) / 8 || k % 2 == 0) control->enable();
            if (k % 16 == 0) control->absoluteEnable();
            nodes.push_back(control);
        }
        m_root->absoluteEnable();
    }
    ~cTree() {
        discard(m_root, ENGINE_WHERE);
        cScavenger::free();
        m_timer.reset();
        Platform::Headless::reset();
    }
    cView* root() { return m_root; }

private:
    std::unique_ptr<cTimer> m_timer;
    cView* m_root = nullptr;
};

void drawControl(cControl* _control) { benchmark::DoNotOptimize(_control->getSprite()); }

void passes() {
    UI::beginAbsoluteProcess();
    for (const auto& [serial, view] : UI::getAbsoluteProcess()) {
        if (!UI::isAbsoluteProcessRemoved(serial)) view->absoluteProcess();
    }
    UI::endAbsoluteProcess();
    UI::beginProcess();
    for (const auto& [serial, view] : UI::getProcess()) {
        if (!UI::isProcessRemoved(serial)) view->process();
    }
    UI::endProcess();
}

void BM_Frame(benchmark::State& _state) {
    const Int count = static_cast<Int>(_state.range(0));
    cTree tree(count);
    auto* holder = new cView(tree.root());
    for (auto _ : _state) {
        passes();
        tree.root()->changeTransparency();
        UI::forEachVisible(&drawControl);
        for (Int k = 0; k < 100; ++k) discard(new cView(holder), ENGINE_WHERE);
        cScavenger::free();
    }
    _state.counters["process_set"] = static_cast<double>(UI::getProcess().size());
    _state.counters["draw_set"] = static_cast<double>(UI::getDrawCount());
    _state.counters["per_view"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_HideAndShowSubtree(benchmark::State& _state) {
    const Int count = static_cast<Int>(_state.range(0));
    cTree tree(count);
    // The subtree hangs under a shown and enabled screen.
    auto* screen = new cView(nullptr);
    screen->show();
    screen->enable();
    cView* subtree = tree.root();
    subtree->setParent(screen);
    for (auto _ : _state) {
        subtree->hide();
        subtree->show();
    }
    _state.counters["process_set"] = static_cast<double>(UI::getProcess().size());
    _state.counters["per_view"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    subtree->setParent(nullptr);
    delete screen;
}
BENCHMARK(BM_HideAndShowSubtree)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
