// The effects' per-frame cost on the headless backend with the recording GPU device, at a fixed
// step of 1/60 s, over the sample data's documents. A frame is what the frame driver does with the
// UI: the process passes (in which the frame's new effects are made, as level objects make them in
// theirs), the draw-set walk with each record built and handed to the recording device, and the
// deferred deletion. Reported per frame: the time of each of the three (mean, 99th percentile,
// maximum, in ms), the views created and deleted, and the peak of live views, next to 16.7 ms,
// one frame at 60 Hz.
//
// Flying numbers: 1,000 alive at once under one shown control (a level object), made at a steady
// rate (1,000 over the flight's frames of "Effects/FlyingNumber.xml"), after a warm-up of two
// flights, each with its text and icon.
//
// Sprinkles: N emitters of "Effects/UpAvailEffect.xml" under the control, each throwing without end
// at the rate that keeps about M sparks alive over the sparks' mean life, for N × M = 100 × 200 and
// beside it 1 × 100, 10 × 1,000 and 100 × 100, after a warm-up of two lives; beside each, the same
// motion over a flat array of particle records (emission, flight, growth, fade and removal as the
// sparks have them), the floor without views.
//
// The end of a gold level: three award bursts with no parent and three new-control effects over
// three buttons, made at once and run until every view they made has gone; the same figures, and
// the live views before and after.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUORVIN_BENCH=ON -DQUORVIN_TESTS=OFF
//   cmake --build build/bench -j6 --target EffectsBench && build/bench/bench/EffectsBench
#include "engine/app/Logic.h"
#include "engine/core/Constants.h"
#include "engine/core/Context.h"
#include "engine/core/FileManager.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Timer.h"
#include "engine/graphics/Graphics.h"
#include "engine/resource/ResourceManager.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"
#include "engine/ui/View.h"
#include "game/interface/effects/AwardEffect.h"
#include "game/interface/effects/FlyingNumber.h"
#include "game/interface/effects/NewControlEffect.h"
#include "game/interface/effects/SprinkleEffect.h"
#include "platform/headless/Headless.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numeric>
#include <vector>

#include <unistd.h>

using namespace Engine;

namespace {

constexpr Float kStep = 1.0f / 60;
constexpr double kBudgetMs = 1000.0 / 60;

// Every frame lasts 1/60 s.
class cFixedStepTimer : public cTimer {
public:
    cFixedStepTimer() : cTimer(CLOCK_MILLISECONDS) {}
    void process() override {}
    Float getFrameTime() override { return kStep; }
    Float getRealFrameTime() override { return kStep; }
};

// The engine's services over the sample data, a per-user directory of its own, and a shown, enabled
// control that stands for the level object the effects belong to.
class cWorld {
public:
    cWorld() {
        Platform::Headless::reset();
        char pattern[] = "/tmp/quorvin-effects-bench-XXXXXX";
        m_home = mkdtemp(pattern);
        Platform::Headless::paths().m_userDataHome = m_home.string();
        m_files = std::make_unique<cFileManager>(QUORVIN_DATA_DIR, "pack");
        m_cache = std::make_unique<cResourceManager>();
        m_constants = std::make_unique<cConstants>("sys/constants.xml");
        m_settings = std::make_unique<cSettings>("sys/settings.xml");
        m_window = Platform::windows().createWindow({});
        m_context.h_wnd = m_window.get();
        m_graphics = std::make_unique<cGraphics>(m_context);
        m_timer = std::make_unique<cFixedStepTimer>();
        m_owner = new cPicture(nullptr);
        m_owner->setPosition(Vector2(400, 300));
        m_owner->setDeep(10);
        m_owner->show();
        m_owner->enable();
        m_device = dynamic_cast<Platform::Headless::cRecordingDevice*>(m_graphics->getDevice());
        seedRandom(1);
    }
    ~cWorld() {
        discard(m_owner, ENGINE_WHERE);
        cScavenger::free();
        m_timer.reset();
        m_graphics.reset();
        m_window.reset();
        m_settings.reset();
        m_constants.reset();
        m_cache.reset();
        m_files.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_home, ec);
        Platform::Headless::reset();
    }

    cPicture* owner() { return m_owner; }
    cGraphics& graphics() { return *m_graphics; }
    // The recording device keeps every call; a frame's records are dropped after the frame.
    void dropRecords() {
        if (m_device) m_device->m_log.clear();
    }

private:
    std::filesystem::path m_home;
    std::unique_ptr<cFileManager> m_files;
    std::unique_ptr<cResourceManager> m_cache;
    std::unique_ptr<cConstants> m_constants;
    std::unique_ptr<cSettings> m_settings;
    std::unique_ptr<Platform::iWindow> m_window;
    sContext m_context;
    std::unique_ptr<cGraphics> m_graphics;
    std::unique_ptr<cTimer> m_timer;
    cPicture* m_owner = nullptr;
    Platform::Headless::cRecordingDevice* m_device = nullptr;
};

// The serial the next view will get: a view made and gone at once.
LongLong nextSerial() {
    cView probe(nullptr);
    return probe.getSerial();
}

struct sStats {
    double mean = 0, p99 = 0, max = 0;
};

sStats stats(std::vector<double> _ms) {
    sStats s;
    if (_ms.empty()) return s;
    std::sort(_ms.begin(), _ms.end());
    s.mean = std::accumulate(_ms.begin(), _ms.end(), 0.0) / static_cast<double>(_ms.size());
    s.p99 = _ms[std::min(_ms.size() - 1, static_cast<std::size_t>(static_cast<double>(_ms.size()) * 0.99))];
    s.max = _ms.back();
    return s;
}

double msSince(std::chrono::steady_clock::time_point _start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _start).count();
}

// The frames a number flies with the document's flight time.
Int flightFrames(cWorld& _world) {
    cViewHandle<cFlyingNumber> probe = new cFlyingNumber(_world.owner(), Vector2(400, 300), 1, 0, false);
    Int frames = 0;
    while (probe.isValid() && frames < 100000) {
        UI::runProcessPasses();
        cScavenger::free();
        ++frames;
    }
    return frames;
}

void BM_FlyingNumbers(benchmark::State& _state) {
    const Int alive = static_cast<Int>(_state.range(0));
    cWorld world;
    const Int flight = flightFrames(world);
    Int made = 0;
    LongLong frame = 0;
    // Numbers made in a frame: alive / flight on average, spread evenly.
    const auto makeFrameNumbers = [&] {
        const LongLong due = (frame + 1) * alive / flight - frame * alive / flight;
        for (LongLong k = 0; k < due; ++k, ++made) {
            const Vector2 at(static_cast<Float>(40 + made * 37 % 720), static_cast<Float>(100 + made * 53 % 460));
            auto* number = new cFlyingNumber(world.owner(), at, (made % 2 ? 1 : -1) * (made % 250), made % 5, true);
            number->show();
        }
        ++frame;
    };
    const auto drawWalk = [&] {
        world.graphics().beginRender();
        UI::forEachVisible(&cLogic::draw);
        world.graphics().endRender();
    };
    for (Int k = 0; k < 2 * flight; ++k) {
        makeFrameNumbers();
        UI::runProcessPasses();
        drawWalk();
        cScavenger::free();
        world.dropRecords();
    }

    std::vector<double> process, draw, deletion, total;
    std::vector<double> created, deleted;
    std::size_t peakLive = 0, peakNumbers = 0;
    for (auto _ : _state) {
        const LongLong firstSerial = nextSerial();
        const std::size_t liveBefore = cView::getLiveViews().size();
        auto t = std::chrono::steady_clock::now();
        makeFrameNumbers();
        UI::runProcessPasses();
        process.push_back(msSince(t));
        t = std::chrono::steady_clock::now();
        drawWalk();
        draw.push_back(msSince(t));
        _state.PauseTiming();
        const std::size_t liveAtPeak = cView::getLiveViews().size();
        peakLive = std::max(peakLive, liveAtPeak);
        peakNumbers = std::max(peakNumbers, world.owner()->getChildCount());
        // The views with serials between the two probes'.
        const LongLong madeViews = nextSerial() - firstSerial - 1;
        _state.ResumeTiming();
        t = std::chrono::steady_clock::now();
        cScavenger::free();
        deletion.push_back(msSince(t));
        total.push_back(process.back() + draw.back() + deletion.back());
        _state.PauseTiming();
        created.push_back(static_cast<double>(madeViews));
        deleted.push_back(static_cast<double>(liveBefore + static_cast<std::size_t>(madeViews)) -
            static_cast<double>(cView::getLiveViews().size()));
        world.dropRecords();
        _state.ResumeTiming();
    }

    const sStats p = stats(process), d = stats(draw), x = stats(deletion), f = stats(total);
    const double createdMean =
        std::accumulate(created.begin(), created.end(), 0.0) / static_cast<double>(created.size());
    const double deletedMean =
        std::accumulate(deleted.begin(), deleted.end(), 0.0) / static_cast<double>(deleted.size());
    _state.counters["process_mean_ms"] = p.mean;
    _state.counters["process_p99_ms"] = p.p99;
    _state.counters["process_max_ms"] = p.max;
    _state.counters["draw_mean_ms"] = d.mean;
    _state.counters["draw_p99_ms"] = d.p99;
    _state.counters["draw_max_ms"] = d.max;
    _state.counters["delete_mean_ms"] = x.mean;
    _state.counters["delete_p99_ms"] = x.p99;
    _state.counters["delete_max_ms"] = x.max;
    _state.counters["created_per_frame"] = createdMean;
    _state.counters["deleted_per_frame"] = deletedMean;
    _state.counters["peak_live_views"] = static_cast<double>(peakLive);
    _state.counters["peak_numbers"] = static_cast<double>(peakNumbers);
    std::printf("\nflying numbers: %lld alive at most (asked %d), flight %d frames, %zu frames measured\n",
        static_cast<long long>(peakNumbers), alive, flight, process.size());
    std::printf("  per frame (ms)      mean      p99      max   (one frame at 60 Hz: %.1f ms)\n", kBudgetMs);
    std::printf("  process passes  %8.3f %8.3f %8.3f\n", p.mean, p.p99, p.max);
    std::printf("  draw-set walk   %8.3f %8.3f %8.3f\n", d.mean, d.p99, d.max);
    std::printf("  deletion        %8.3f %8.3f %8.3f\n", x.mean, x.p99, x.max);
    std::printf("  the three       %8.3f %8.3f %8.3f\n", f.mean, f.p99, f.max);
    std::printf("  views created %.1f and deleted %.1f per frame, peak of live views %zu\n\n", createdMean, deletedMean,
        peakLive);
}
BENCHMARK(BM_FlyingNumbers)->Arg(1000)->Iterations(600)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// ---- frames measured the same way for every scene ----------------------------------------------

// The figures of a run of frames: the three parts' times, the views made and gone, the live peak.
class cFrameFigures {
public:
    // One frame: make (the scene's new views, inside the process passes' time), the passes, the
    // draw-set walk, the deletion.
    template <class F>
    void frame(cWorld& _world, F&& _make) {
        const LongLong firstSerial = nextSerial();
        const std::size_t liveBefore = cView::getLiveViews().size();
        auto t = std::chrono::steady_clock::now();
        _make();
        UI::runProcessPasses();
        m_process.push_back(msSince(t));
        t = std::chrono::steady_clock::now();
        _world.graphics().beginRender();
        UI::forEachVisible(&cLogic::draw);
        _world.graphics().endRender();
        m_draw.push_back(msSince(t));
        const std::size_t liveAtPeak = cView::getLiveViews().size();
        m_peakLive = std::max(m_peakLive, liveAtPeak);
        const LongLong madeViews = nextSerial() - firstSerial - 1;
        t = std::chrono::steady_clock::now();
        cScavenger::free();
        m_deletion.push_back(msSince(t));
        m_total.push_back(m_process.back() + m_draw.back() + m_deletion.back());
        m_created.push_back(static_cast<double>(madeViews));
        m_deleted.push_back(static_cast<double>(liveBefore + static_cast<std::size_t>(madeViews)) -
            static_cast<double>(cView::getLiveViews().size()));
        _world.dropRecords();
    }
    void print(benchmark::State& _state) const {
        const sStats p = stats(m_process), d = stats(m_draw), x = stats(m_deletion), f = stats(m_total);
        const double created = mean(m_created), deleted = mean(m_deleted);
        _state.counters["process_mean_ms"] = p.mean;
        _state.counters["process_p99_ms"] = p.p99;
        _state.counters["draw_mean_ms"] = d.mean;
        _state.counters["delete_mean_ms"] = x.mean;
        _state.counters["frame_max_ms"] = f.max;
        _state.counters["peak_live_views"] = static_cast<double>(m_peakLive);
        std::printf("  per frame (ms)      mean      p99      max   (one frame at 60 Hz: %.1f ms), %zu frames\n",
            kBudgetMs, m_total.size());
        std::printf("  process passes  %8.3f %8.3f %8.3f\n", p.mean, p.p99, p.max);
        std::printf("  draw-set walk   %8.3f %8.3f %8.3f\n", d.mean, d.p99, d.max);
        std::printf("  deletion        %8.3f %8.3f %8.3f\n", x.mean, x.p99, x.max);
        std::printf("  the three       %8.3f %8.3f %8.3f\n", f.mean, f.p99, f.max);
        std::printf(
            "  views created %.1f and deleted %.1f per frame, peak of live views %zu\n", created, deleted, m_peakLive);
    }
    std::size_t frames() const { return m_total.size(); }

private:
    static double mean(const std::vector<double>& _values) {
        return _values.empty()
            ? 0
            : std::accumulate(_values.begin(), _values.end(), 0.0) / static_cast<double>(_values.size());
    }

    std::vector<double> m_process, m_draw, m_deletion, m_total, m_created, m_deleted;
    std::size_t m_peakLive = 0;
};

void nothing() {}

// ---- sprinkles and the floor without views -------------------------------------------------------

constexpr Int kMeasuredFrames = 300;

// The mean life of the shipped sparks, from the document the emitters read.
Float meanLife(const cSprinkleEffect& _sprinkle) {
    return (_sprinkle.getLifeRange().x + _sprinkle.getLifeRange().y) / 2;
}

void BM_Sprinkles(benchmark::State& _state) {
    const Int emitters = static_cast<Int>(_state.range(0));
    const Int perEmitter = static_cast<Int>(_state.range(1));
    cWorld world;
    std::vector<cSprinkleEffect*> made;
    Float life = 0.5f;
    for (Int k = 0; k < emitters; ++k) {
        auto* sprinkle = new cSprinkleEffect(world.owner(), cNewControlEffect::DOCUMENT);
        life = meanLife(*sprinkle);
        sprinkle->setPosition(Vector2(static_cast<Float>(60 + k * 53 % 680), static_cast<Float>(60 + k * 97 % 480)));
        sprinkle->setDeep(12);
        sprinkle->setAlpha(0);
        sprinkle->setInterval(life / static_cast<Float>(perEmitter));
        sprinkle->show();
        sprinkle->enable();
        Vector2 speed(80, 0);
        speed.rotate(static_cast<Float>(k * 37 % 360));
        sprinkle->getPrototype()->setSpeed(speed);
        sprinkle->startCount(0);
        made.push_back(sprinkle);
    }
    const Int warmUp = static_cast<Int>(2 * life / kStep);
    for (Int k = 0; k < warmUp; ++k) {
        UI::runProcessPasses();
        cScavenger::free();
    }
    cFrameFigures figures;
    std::size_t sparks = 0;
    for (auto _ : _state) {
        for (Int k = 0; k < kMeasuredFrames; ++k) figures.frame(world, &nothing);
        for (const cSprinkleEffect* sprinkle : made) sparks += sprinkle->getParticles().size();
    }
    std::printf("\nsprinkles: %d emitters of about %d sparks (%zu alive at the end), sparks living %.2f s\n", emitters,
        perEmitter, sparks / static_cast<std::size_t>(_state.iterations()), life);
    figures.print(_state);
    cWaterParticle::setGravity(cWaterParticle::DEFAULT_GRAVITY);
}
BENCHMARK(BM_Sprinkles)
    ->Args({100, 200})
    ->Args({1, 100})
    ->Args({10, 1000})
    ->Args({100, 100})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// One spark as a plain record: the motion of a water particle without its view.
struct sSpark {
    Vector2 position, speed, size;
    Float age = 0, life = 0, alpha = 1;
    Bool dead = false;
};

struct sFlatEmitter {
    Vector2 position, speed;
    Float timer = 0, interval = 0;
    std::vector<sSpark> sparks;
};

void BM_SprinkleFloor(benchmark::State& _state) {
    const Int emitters = static_cast<Int>(_state.range(0));
    const Int perEmitter = static_cast<Int>(_state.range(1));
    // The keys of the shipped sparks, read as the views read them.
    Vector2 lifeRange, baseSize, gravity;
    Float randAngle = 0, growth = 0;
    {
        cWorld world;
        cSprinkleEffect sprinkle(nullptr, cNewControlEffect::DOCUMENT);
        lifeRange = sprinkle.getLifeRange();
        randAngle = sprinkle.getRandAngle();
        baseSize = sprinkle.getPrototype()->getBaseSize();
        growth = sprinkle.getPrototype()->getGrowth();
        gravity = cWaterParticle::getGravity();
        cWaterParticle::setGravity(cWaterParticle::DEFAULT_GRAVITY);
    }
    const Float life = (lifeRange.x + lifeRange.y) / 2;
    std::vector<sFlatEmitter> all(static_cast<std::size_t>(emitters));
    for (Int k = 0; k < emitters; ++k) {
        sFlatEmitter& e = all[static_cast<std::size_t>(k)];
        e.position = Vector2(static_cast<Float>(60 + k * 53 % 680), static_cast<Float>(60 + k * 97 % 480));
        e.speed = Vector2(80, 0);
        e.speed.rotate(static_cast<Float>(k * 37 % 360));
        e.interval = life / static_cast<Float>(perEmitter);
        e.timer = e.interval;
        e.sparks.reserve(static_cast<std::size_t>(perEmitter) * 2);
    }
    seedRandom(1);
    const auto step = [&] {
        for (sFlatEmitter& e : all) {
            e.timer += kStep;
            while (e.interval <= e.timer) {
                e.timer -= e.interval;
                sSpark s;
                s.speed = e.speed;
                s.speed.rotate(randomRange(-randAngle, randAngle));
                s.life = randomRange(lifeRange.x, lifeRange.y);
                s.position = e.position;
                s.size = baseSize;
                e.sparks.push_back(s);
            }
            for (sSpark& s : e.sparks) {
                s.speed.x += gravity.x * kStep;
                s.speed.y += gravity.y * kStep;
                s.position.x += s.speed.x * kStep;
                s.position.y += s.speed.y * kStep;
                s.age += kStep;
                const Float t = s.age / s.life;
                s.size = Vector2(baseSize.x * (1 + growth * t), baseSize.y * (1 + growth * t));
                s.alpha = std::min(1.0f, 2 - 2 * t);
                s.dead = s.age > s.life;
            }
            e.sparks.erase(std::remove_if(e.sparks.begin(), e.sparks.end(), [](const sSpark& s) { return s.dead; }),
                e.sparks.end());
        }
    };
    for (Int k = 0; k < static_cast<Int>(2 * life / kStep); ++k) step();
    std::vector<double> times;
    std::size_t alive = 0;
    for (auto _ : _state) {
        for (Int k = 0; k < kMeasuredFrames; ++k) {
            const auto t = std::chrono::steady_clock::now();
            step();
            times.push_back(msSince(t));
        }
        for (const sFlatEmitter& e : all) alive += e.sparks.size();
        benchmark::DoNotOptimize(all.data());
    }
    const sStats m = stats(times);
    _state.counters["motion_mean_ms"] = m.mean;
    std::printf("\nflat records (the floor without views): %d emitters of about %d sparks (%zu alive at the end)\n",
        emitters, perEmitter, alive / static_cast<std::size_t>(_state.iterations()));
    std::printf(
        "  per frame (ms)      mean      p99      max\n  motion          %8.3f %8.3f %8.3f\n", m.mean, m.p99, m.max);
}
BENCHMARK(BM_SprinkleFloor)
    ->Args({100, 200})
    ->Args({1, 100})
    ->Args({10, 1000})
    ->Args({100, 100})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- the end of a gold level ----------------------------------------------------------------------

void BM_GoldLevelEnd(benchmark::State& _state) {
    cWorld world;
    std::vector<cControl*> buttons;
    for (Int k = 0; k < 3; ++k) {
        auto* button = new cControl(world.owner());
        button->setPosition(Vector2(200 + 200 * static_cast<Float>(k), 560));
        button->setSize(Vector2(140, 28));
        button->setDeep(21);
        button->show();
        button->enable();
        buttons.push_back(button);
    }
    for (auto _ : _state) {
        const std::size_t liveBefore = cView::getLiveViews().size();
        cFrameFigures figures;
        Bool made = false;
        std::vector<cViewHandle<cView>> effects;
        const auto makeAll = [&] {
            if (made) return;
            made = true;
            for (Int k = 0; k < 3; ++k)
                effects.emplace_back(new cAwardEffect(nullptr, Vector2(250 + 150 * static_cast<Float>(k), 420)));
            for (cControl* button : buttons) {
                Rect rect;
                button->getRect(rect);
                auto* fx = new cNewControlEffect(button, rect, button->getDeep() + 1, cNewControlEffect::DOCUMENT);
                fx->show();
                effects.emplace_back(fx);
            }
        };
        while (figures.frames() < 100000) {
            figures.frame(world, makeAll);
            const Bool running =
                std::any_of(effects.begin(), effects.end(), [](const cViewHandle<cView>& e) { return e.isValid(); });
            if (!running && cView::getLiveViews().size() == liveBefore) break;
        }
        std::printf(
            "\nthe end of a gold level: 3 award bursts and 3 new-control effects, %zu frames until all had gone\n",
            figures.frames());
        figures.print(_state);
        std::printf("  live views before %zu and after %zu\n\n", liveBefore, cView::getLiveViews().size());
    }
    cWaterParticle::setGravity(cWaterParticle::DEFAULT_GRAVITY);
    cTailParticle::setGravity(cTailParticle::DEFAULT_GRAVITY);
}
BENCHMARK(BM_GoldLevelEnd)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
