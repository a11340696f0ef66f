// The zoom into a level and the start of play over the shipped data and the world map: level 0
// zoomed in step by step (the background's alpha, the world map's recorded zoom, the bridges, play
// started once with everything it turns on), the views a zoom collects, a level whose men are born,
// tuning values of 0, the cloud destination of a seeded generator, the pause flag through a level's
// life and the drawn sprites in the first frame of the zoom and after its end.
#include "game/level/TacticMap.h"

#include "engine/core/Profile.h"
#include "engine/core/Random.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Storage.h"
#include "game/buildings/Bridge.h"
#include "game/buildings/StartPoint.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/FieldObject.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/LevelObject.h"
#include "game/level/NewLevelEffect.h"
#include "game/level/Utils.h"
#include "game/level/WayPoint.h"
#include "game/services/AwardManager.h"
#include "game/services/GameSounds.h"
#include "game/services/TutorialManager.h"
#include "game/shell/Game.h"
#include "game/shell/StrategicMap.h"
#include "support/ShellFixture.h"
#include "support/WidgetFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Engine;
using namespace TestSupport;

namespace {

constexpr Float kStep = 1.0f / 60;

void finishZoomIn(cTacticMap& _map) {
    for (int k = 0; k < 100000 && _map.isZoomingIn(); ++k) _map.rollIncreaseEffect(kStep);
}

// The bridge is laid and every one of its pieces is shown.
Bool bridgeShown(const cBridge& _bridge) {
    if (_bridge.getTiles().empty()) return false;
    for (const auto& tile : _bridge.getTiles())
        if (!tile.get() || !tile->getVisible()) return false;
    return true;
}

class TacticMapZoomTest : public cShellFixture {
protected:
    void SetUp() override {
        cShellFixture::SetUp();
        startShell();
        new cProfile(u"Ann");
        new cAwardManager();
        new cTutorialManager();
        m_gameSounds = std::make_unique<cGameSounds>();
        new cGame(nullptr, false);
        ASSERT_TRUE(frames(40, [] { return cStrategicMap::instance() != nullptr; }));
        frame();
        m_world = cStrategicMap::instance();
        m_level = cTacticMap::instance();
        ASSERT_TRUE(m_level);
        m_world->clearEffectCalls();
    }
    void TearDown() override {
        m_gameSounds.reset();
        cShellFixture::TearDown();
    }
    // The tuning of the sample with the attributes given on top.
    void tune(const std::string& _attributes) { m_level->loadXML(parseXml("<Map " + _attributes + "/>").get()); }
    // Steps of kStep until the zoom-in ends; the number of steps.
    int zoomIn() {
        int steps = 0;
        while (m_level->isZoomingIn() && steps < 100000) {
            m_level->rollIncreaseEffect(kStep);
            ++steps;
        }
        return steps;
    }
    static Vector2 nodeOf(Int _level, Float& _scale) {
        Vector2 centre;
        cStrategicMap::instance()->getNodeEffect(_level, centre, _scale);
        return centre;
    }

    static Platform::Headless::cRecordingDevice& device() { return *Platform::Headless::gpu().m_device; }
    // One frame whose calls alone the recording device holds afterwards.
    void drawnFrame() {
        device().m_log.clear();
        frame(16);
    }

    cStrategicMap* m_world = nullptr;
    cTacticMap* m_level = nullptr;
    std::unique_ptr<cGameSounds> m_gameSounds;
};

TEST_F(TacticMapZoomTest, LevelZeroZoomsInStepByStepAndPlayStartsOnceAtTheEnd) {
    cTutorialManager::instance()->setEnable(true);
    cAwardManager::instance()->setActive(false);
    const std::size_t channels = m_sound->getMixer().channelCount();
    const Int binds = m_level->getBindAllCount();
    m_world->startLevel(0, false);
    // "next_level" plays at once; the world map's interface goes, its own zoom begins.
    EXPECT_EQ(m_sound->getMixer().channelCount(), channels + 1);
    ASSERT_TRUE(m_level->isZoomingIn());
    EXPECT_TRUE(m_level->getNotRunning());
    EXPECT_FALSE(m_level->isEnabled());
    EXPECT_FALSE(m_level->getControlPanel()->getVisible());
    EXPECT_FALSE(cTutorialManager::instance()->getEnable());
    EXPECT_FALSE(m_world->getMainMenuButton()->getVisible());
    EXPECT_FALSE(m_world->getNode(0)->getVisible());
    Float scale = 0;
    const Vector2 node = nodeOf(0, scale);
    EXPECT_EQ(node, Vector2(140, 420));
    EXPECT_FLOAT_EQ(scale, 0.3f);
    ASSERT_EQ(m_world->getEffectCalls().size(), 1u);
    EXPECT_EQ(m_world->getEffectCalls()[0].call, cStrategicMap::eEffectCall::Begin);
    EXPECT_EQ(m_world->getEffectCalls()[0].center, node);
    EXPECT_EQ(m_world->getEffectCalls()[0].time, 2.0f);
    EXPECT_FALSE(m_level->getNewLevelEffects().empty());

    std::vector<cBridge*> bridges;
    cUtils::getLevelBridges(bridges);
    ASSERT_EQ(bridges.size(), 1u);
    EXPECT_FALSE(bridgeShown(*bridges[0]));
    cStartPoint* start = m_level->getStartPoint();
    ASSERT_TRUE(start);

    const Float time = m_level->getTuning().newLevelEffectTime;
    ASSERT_GT(m_level->getBackgroundControls().size(), 0u);
    cControl* water = m_level->getBackgroundControls().front().get();
    Float sum = 0;
    int steps = 0;
    while (m_level->isZoomingIn() && steps < 100000) {
        const Float before = m_level->getZoomRemaining();
        m_level->rollIncreaseEffect(kStep);
        ++steps;
        const Float remaining = m_level->getZoomRemaining();
        const cStrategicMap::sEffectCall& call = m_world->getEffectCalls().back();
        ASSERT_EQ(call.call, cStrategicMap::eEffectCall::Roll);
        EXPECT_TRUE(call.increase);
        EXPECT_NEAR(call.time, before - remaining, 1e-6f);
        sum += call.time;
        if (remaining < 0) break;
        // Opaque from half time on, rising to 1; the bridges from the show-bridges time (1 s).
        const Float alpha = remaining >= time / 2 ? 0.0f : 1 - remaining / (time / 2);
        ASSERT_NEAR(water->getAlpha(), alpha, 1e-5f) << remaining;
        ASSERT_EQ(bridgeShown(*bridges[0]), remaining < 1.0f) << remaining;
        ASSERT_FALSE(start->isArriving());
    }
    EXPECT_GE(sum, time);
    EXPECT_EQ(m_world->getEffectCalls().size(), static_cast<std::size_t>(steps) + 1);

    // Play: once, with everything it turns on.
    EXPECT_FALSE(m_level->isNewLevelEffectRunning());
    EXPECT_TRUE(m_level->getNewLevelEffects().empty());
    EXPECT_EQ(water->getAlpha(), 1);
    EXPECT_FALSE(m_world->isVisible());
    EXPECT_FALSE(m_world->isEnabled());
    EXPECT_TRUE(m_level->isEnabled());
    EXPECT_TRUE(m_level->getControlPanel()->isEnabled());
    // The panel shows once the caravan has come.
    EXPECT_FALSE(m_level->getControlPanel()->getVisible());
    EXPECT_FALSE(m_level->getNotRunning());
    EXPECT_FALSE(m_level->getDialogOpen());
    EXPECT_TRUE(m_level->isDispatching());
    EXPECT_EQ(m_level->getCurrentTransaction(), -1);
    EXPECT_EQ(m_level->getBindAllCount(), binds + 1);
    EXPECT_EQ(m_level->getControlPanel()->getMenText(), u"3/8");
    EXPECT_TRUE(cAwardManager::instance()->getActive());
    EXPECT_TRUE(cTutorialManager::instance()->getEnable());
    EXPECT_TRUE(start->isArriving());
    EXPECT_TRUE(start->getCaravan()->getVisible());
    m_level->rollIncreaseEffect(kStep);
    EXPECT_EQ(m_level->getBindAllCount(), binds + 1);
    ASSERT_TRUE(frames(2000, [&] { return start->getMenBorn() == 1; }));
    EXPECT_TRUE(m_level->getControlPanel()->getVisible());
}

TEST_F(TacticMapZoomTest, WithShowBridgesZeroTheBridgesAppearInTheFrameTheZoomEnds) {
    tune("new_level_show_bridges='0'");
    m_world->startLevel(0, false);
    std::vector<cBridge*> bridges;
    cUtils::getLevelBridges(bridges);
    ASSERT_EQ(bridges.size(), 1u);
    while (m_level->isZoomingIn()) {
        ASSERT_FALSE(bridgeShown(*bridges[0]));
        m_level->rollIncreaseEffect(kStep);
    }
    EXPECT_TRUE(bridgeShown(*bridges[0]));
}

TEST_F(TacticMapZoomTest, TheViewsCollectedLeaveOutAHiddenSubtreeOneDiscardedIsSkippedAndBornMenKeepNoCaravan) {
    // A shown registered control with a hidden child over a shown grandchild, and a hidden one.
    auto* shown = new cPicture(m_level);
    auto* hiddenChild = new cPicture(shown);
    auto* grandchild = new cPicture(hiddenChild);
    auto* hidden = new cPicture(m_level);
    for (cPicture* picture : {shown, hiddenChild, grandchild, hidden}) picture->show();
    hiddenChild->hide();
    hidden->hide();
    m_level->registerControl(shown);
    m_level->registerControl(hidden);
    m_world->startLevel(0, false);
    std::vector<cControl*> views;
    for (const auto& effect : m_level->getNewLevelEffects()) views.push_back(effect->getView());
    const auto has = [&](cControl* _view) { return std::count(views.begin(), views.end(), _view) == 1; };
    EXPECT_TRUE(has(shown));
    EXPECT_FALSE(has(hiddenChild));
    EXPECT_FALSE(has(grandchild));
    EXPECT_FALSE(has(hidden));
    // Every way point shown is there once, no way point hidden.
    for (cWayPoint* point : cStorage<cWayPoint, 0>::snapshot()) EXPECT_EQ(has(point), point->isVisible());

    // A view discarded during the zoom is left alone by its record from then on.
    discard(shown, ENGINE_WHERE);
    frame();
    m_level->rollIncreaseEffect(kStep);

    cStartPoint* start = m_level->getStartPoint();
    ASSERT_TRUE(start);
    start->setMenBorn(1);
    zoomIn();
    EXPECT_FALSE(start->isArriving());
    EXPECT_FALSE(start->getCaravan()->getVisible());
    EXPECT_FALSE(start->getCaravan()->isEnabled());
    EXPECT_TRUE(m_level->getControlPanel()->getVisible());
}

TEST_F(TacticMapZoomTest, TuningValuesOfZeroEndBothZoomsWithEveryViewOnItsOwnValues) {
    struct sCase {
        const char* tuning;
        int mostSteps;
    };
    for (const sCase& c :
        {sCase{"new_level_effect_time='0' new_level_alpha_factor='0.3' new_level_startup_delta='0.001'", 1},
            sCase{"new_level_effect_time='2' new_level_alpha_factor='0' new_level_startup_delta='0.001'", 1},
            sCase{"new_level_effect_time='-1' new_level_alpha_factor='0.3' new_level_startup_delta='0.001'", 1},
            sCase{"new_level_effect_time='2' new_level_alpha_factor='0.3' new_level_startup_delta='0'", 5000}}) {
        SCOPED_TRACE(c.tuning);
        tune(c.tuning);
        m_world->startLevel(0, false);
        ASSERT_TRUE(m_level->isZoomingIn());
        std::vector<std::pair<cControl*, Vector2>> own;
        for (const auto& effect : m_level->getNewLevelEffects())
            own.emplace_back(effect->getView(), effect->getSavedPosition());
        // No sprite of the miniature holds a value that is not finite.
        for (const auto& [view, at] : own) {
            for (const auto& corner : view->getSprite().corners)
                ASSERT_TRUE(std::isfinite(corner.x) && std::isfinite(corner.y));
            ASSERT_TRUE(std::isfinite(view->getAlpha()));
        }
        EXPECT_LE(zoomIn(), c.mostSteps);
        EXPECT_FALSE(m_level->getNotRunning());
        for (const auto& [view, at] : own) {
            EXPECT_EQ(view->getPosition(), at);
            EXPECT_EQ(view->getAlpha(), 1);
        }
        // The way back ends too, on the world map.
        m_level->showStrategicMap();
        ASSERT_TRUE(m_level->isZoomingOut());
        int steps = 0;
        for (; m_level->isZoomingOut() && steps < 100000; ++steps) m_level->rollDecreaseEffect(kStep);
        EXPECT_LE(steps, c.mostSteps);
        EXPECT_TRUE(m_level->getNotRunning());
        EXPECT_TRUE(m_world->isVisible());
        EXPECT_TRUE(m_world->isEnabled());
    }
}

TEST_F(TacticMapZoomTest, TheCloudDestinationIsTheOneTheGeneratorsDrawsGive) {
    // The destination from three draws of the generator, after those the level's objects took.
    const auto destinationAfter = [&](UInt _seed, Int _skipped) {
        seedRandom(_seed);
        for (Int k = 0; k < _skipped; ++k) randomInt();
        const Float u1 = static_cast<Float>(randomInt()) * 2.0f / RANDOM_MAX - 1.0f;
        const Float u2 = static_cast<Float>(randomInt()) * 2.0f / RANDOM_MAX - 1.0f;
        const Float r = static_cast<Float>(randomInt()) / RANDOM_MAX;
        const Float d = m_level->getTuning().cloudsDestination;
        const Float sign = u2 < 0 ? -1.0f : 1.0f;
        return u1 < 0 ? Vector2(-d + r * (800 + 2 * d), (300 + d) * sign + 300)
                      : Vector2((400 + d) * sign + 400, -d + r * (600 + 2 * d));
    };
    // The level takes as many draws whatever the seed: the same count fits both.
    std::vector<Int> fits;
    for (UInt seed : {12345u, 777u}) {
        seedRandom(seed);
        m_world->startLevel(0, false);
        const Vector2 drawn = m_level->getCloudDestination();
        // Back on the world map for the next run.
        finishZoomIn(*m_level);
        m_level->showStrategicMap();
        for (int steps = 0; m_level->isZoomingOut() && steps < 100000; ++steps) m_level->rollDecreaseEffect(kStep);
        Int fit = -1;
        for (Int skipped = 0; skipped <= 256 && fit < 0; ++skipped) {
            const Vector2 expected = destinationAfter(seed, skipped);
            if (std::fabs(drawn.x - expected.x) < 1e-3f && std::fabs(drawn.y - expected.y) < 1e-3f) fit = skipped;
        }
        fits.push_back(fit);
    }
    EXPECT_GE(fits[0], 0);
    EXPECT_EQ(fits[0], fits[1]);
}

TEST_F(TacticMapZoomTest, TheLevelIsPausedExceptWhileItRunsFreely) {
    struct sStep {
        const char* name;
        void (*act)(cTacticMap&);
        Bool paused;
    };
    static const sStep STEPS[] = {
        {"constructed", [](cTacticMap&) {}, true},
        {"zooming in", [](cTacticMap&) { cStrategicMap::instance()->startLevel(0, false); }, true},
        {"running", [](cTacticMap& _map) { finishZoomIn(_map); }, false},
        {"game menu open", [](cTacticMap& _map) { _map.showGameMenu(); }, true},
        {"menu closed", [](cTacticMap& _map) { _map.setDialogOpen(false); }, false},
        {"a question open", [](cTacticMap& _map) { _map.setDialogOpen(true); }, true},
        {"answered", [](cTacticMap& _map) { _map.setDialogOpen(false); }, false},
        {"input unbound", [](cTacticMap& _map) { _map.setInputUnbound(true); }, true},
        {"bound again", [](cTacticMap& _map) { _map.setInputUnbound(false); }, false},
        {"zooming out", [](cTacticMap& _map) { _map.startNewLevelEffectBack(); }, true},
        {"cleared", [](cTacticMap& _map) { _map.clear(); }, true},
    };
    for (const sStep& step : STEPS) {
        step.act(*m_level);
        EXPECT_EQ(m_level->isPaused(), step.paused) << step.name;
    }
}

TEST_F(TacticMapZoomTest, TheScreenDeletedDuringAZoomTakesItsRecordsAndItsInstanceWithIt) {
    m_world->startLevel(0, false);
    ASSERT_FALSE(m_level->getNewLevelEffects().empty());
    delete m_level;
    EXPECT_EQ(cTacticMap::instance(), nullptr);
    frame();
}

TEST_F(TacticMapZoomTest, TheCursorIsOutsideOnlyBeyondTheScreensEdges) {
    struct sCase {
        Vector2 at;
        Bool outside;
    };
    for (const sCase& c : {sCase{{0, 0}, false}, sCase{{800, 600}, false}, sCase{{800.5f, 300}, true},
             sCase{{-0.5f, 300}, true}, sCase{{400, 600.5f}, true}, sCase{{400, -1}, true}}) {
        UI::getCursorPosition() = c.at;
        EXPECT_EQ(cTacticMap::isCursorOutside(), c.outside) << c.at.x << "," << c.at.y;
    }
}

// The quads drawn in the last frame: centre, length of a diagonal, alpha byte.
struct sQuad {
    Vector2 centre;
    Float diagonal = 0;
    UInt alpha = 0;
};

TEST_F(TacticMapZoomTest, TheSpritesDrawnStandInTheMiniatureWhenTheZoomStartsAndOnTheirPlacesAfterIt) {
    const auto quads = [&] {
        std::vector<sQuad> out;
        std::vector<sSpriteVertex> vertices;
        UInt buffer = 0, stride = 0;
        for (const Platform::Headless::sGpuRecord& r : device().m_log) {
            if (r.call == Platform::Headless::eGpuCall::StreamSource) {
                buffer = r.a;
                stride = r.b;
            }
            if (r.call != Platform::Headless::eGpuCall::DrawIndexed || stride != sizeof(sSpriteVertex)) continue;
            const auto* drawn = reinterpret_cast<const sSpriteVertex*>(device().m_buffers.at(buffer).bytes.get());
            for (UInt k = r.b; k + 3 < r.b + r.c; k += 4) {
                const sSpriteVertex* v = drawn + k;
                sQuad quad;
                quad.centre = Vector2((v[0].x + v[1].x + v[2].x + v[3].x) / 4, (v[0].y + v[1].y + v[2].y + v[3].y) / 4);
                for (int a = 0; a < 4; ++a)
                    for (int b = a + 1; b < 4; ++b)
                        quad.diagonal = std::max(quad.diagonal, std::hypot(v[a].x - v[b].x, v[a].y - v[b].y));
                quad.alpha = v[0].color >> 24;
                out.push_back(quad);
            }
        }
        return out;
    };
    // A drawn quad of that centre and diagonal, within the tolerance (the renderer's coordinates lie
    // half a pixel off the controls').
    const auto drawnAt = [](const std::vector<sQuad>& _quads, Vector2 _centre, Float _diagonal, Float _tolerance,
                             UInt* _alpha) {
        for (const sQuad& quad : _quads) {
            if (std::abs(quad.centre.x - _centre.x) <= _tolerance &&
                std::abs(quad.centre.y - _centre.y) <= _tolerance &&
                std::abs(quad.diagonal - _diagonal) <= 2 * _tolerance) {
                if (_alpha) *_alpha = quad.alpha;
                return true;
            }
        }
        return false;
    };
    placeCursor(Vector2(400, 300), false);
    m_world->startLevel(0, false);
    Float scale = 0;
    const Vector2 node = nodeOf(0, scale);
    // The level's textured views that stand where they are drawn (none lifted by a height offset), but the
    // background, which is transparent until half time.
    struct sView {
        cControl* view;
        Vector2 place, size;
    };
    std::vector<sView> views;
    for (const auto& effect : m_level->getNewLevelEffects()) {
        cControl* view = effect->getView();
        auto* object = dynamic_cast<cFieldObject<cLevelObject>*>(view);
        if (!view || !view->getTexture() || (object && object->getHeightOffset() != 0)) continue;
        // The bridges' pieces stay hidden until the show-bridges time.
        if (!view->isVisible()) continue;
        // A bar drawn in part (the cut last tile of a road) is drawn smaller than its size.
        if (auto* bar = dynamic_cast<cProgressFloat*>(view); bar && bar->m_currentValue < bar->m_maxValue) continue;
        Bool background = false;
        for (const auto& handle : m_level->getBackgroundControls()) background = background || handle.get() == view;
        if (!background) views.push_back({view, effect->getSavedPosition(), effect->getSavedSize()});
    }
    ASSERT_GT(views.size(), 5u);
    drawnFrame();
    const std::vector<sQuad> first = quads();
    for (const sView& v : views) {
        SCOPED_TRACE(v.place.x);
        // One step of the frame moves a view by at most its rate times (1 + delta) times the frame.
        const Vector2 miniature(node.x + scale * (v.place.x - 400), node.y + scale * (v.place.y - 300));
        const Float step = std::hypot(v.place.x - miniature.x, v.place.y - miniature.y) / 2 * 0.016f * 1.001f;
        EXPECT_TRUE(drawnAt(first, miniature, scale * std::hypot(v.size.x, v.size.y), step + 1, nullptr));
    }
    ASSERT_TRUE(frames(2000, [&] { return !m_level->isNewLevelEffectRunning(); }));
    drawnFrame();
    const std::vector<sQuad> after = quads();
    for (const sView& v : views) {
        SCOPED_TRACE(v.place.x);
        UInt alpha = 0;
        // On its own place; a view that took another look when play began (a way point joined to
        // the network) is drawn by that look.
        EXPECT_EQ(v.view->getPosition(), v.place);
        if (v.view->getSize() != v.size) continue;
        // A view wholly beside the 800 by 600 screen is not drawn at all.
        const Float halfWidth = v.size.x / 2, halfHeight = v.size.y / 2;
        if (v.place.x + halfWidth < 0 || v.place.x - halfWidth > 800 || v.place.y + halfHeight < 0 ||
            v.place.y - halfHeight > 600) {
            EXPECT_FALSE(drawnAt(after, v.place, std::hypot(v.size.x, v.size.y), 1, nullptr));
            continue;
        }
        EXPECT_TRUE(drawnAt(after, v.place, std::hypot(v.size.x, v.size.y), 1, &alpha));
        EXPECT_EQ(alpha, 0xFFu);
    }
}

} // namespace
