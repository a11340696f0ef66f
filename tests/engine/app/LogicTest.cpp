// The frame driver: the order of one frame, the passes and their deferred changes, fades, paused
// and minimised frames, timed tasks, the frame handler and the keys it binds.
#include "engine/app/Logic.h"

#include "engine/core/SleepingTask.h"
#include "engine/core/Timer.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Input.h"
#include "engine/ui/Control.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"
#include "engine/ui/View.h"
#include "platform/headless/Headless.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// One log shared by the renderer, the probes and the free callbacks, so the order between
// subsystems can be compared as a single sequence.
std::vector<std::string> g_log;

// A renderer that records the frame brackets and screenshots.
class cRecordingGraphics : public iGraphics {
public:
    void beginRender() override { g_log.push_back("begin"); }
    void endRender() override { g_log.push_back("end"); }
    Int getHeight() override { return 600; }
    Int getWidth() override { return 800; }
    void setNeedReset(Bool) override {}
    Bool isNeedReset() override { return false; }
    UInt getReserveSpriteCount() override { return 0; }
    void resizeBuffers(UInt) override {}
    void screenshot() override { g_log.push_back("screenshot"); }
    void render(const sUnit&, Int flags) override { g_log.push_back("unit " + std::to_string(flags)); }
    void render(const sSprite& s, cTexture* t, Int flags) override {
        // Only the truncated x of the first corner is logged, so a test must give its controls
        // different left edges to tell them apart.
        g_log.push_back("sprite " + std::to_string(Int(s.corners[0].x)) + (t ? " textured " : " ") + std::to_string(flags));
    }
    void render(const sSprite&, const String&, Bool) override {}
    void textOut(const WString&) override {}
    void getScreenPosition(Rect&) override {}
    void showTriangles(Bool) override {}
    void emptyOperation(UInt) override {}
    Bool isShowTriangles() override { return false; }
    void getMask(const String&, VECTOR_VECTOR_BOOL&) override {}
    void screenToLogical(const Vector2& in, Vector2& out) override { out = in; }
    void logicalToScreen(const Vector2& in, Vector2& out) override { out = in; }
    Matrix& getScreenTransform() override { return m_matrix; }
    Matrix& getProjection() override { return m_matrix; }
    Matrix& getView() override { return m_matrix; }
    Matrix m_matrix;
};

// A view that logs its passes and may act during them.
class cProbe : public cView {
public:
    explicit cProbe(std::string name) : m_name(std::move(name)) {}
    void process() override {
        // The name goes in before the action runs, so whatever the action logs or changes comes
        // after this view's own entry.
        g_log.push_back(m_name);
        if (m_action) m_action();
    }
    void absoluteProcess() override { g_log.push_back(m_name + ".absolute"); }
    std::function<void()> m_action;

private:
    std::string m_name;
};

// The same number is added to CONTROL_KEY_PRESSED for the binding and passed bare to pressKey; the
// two must agree or "input" is never logged.
constexpr UInt KEY_A = 0x1E;

void onKey(cView*) { g_log.push_back("input"); }
void onFrame() { g_log.push_back("frame"); }

class LogicTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Headless::reset();
        g_log.clear();
        m_window = Platform::windows().createWindow({});
        // The context borrows the raw window pointer, so the window must exist before the input is
        // built from it and must outlive it.
        m_context.h_wnd = m_window.get();
        m_input = std::make_unique<cInput>(m_context);
        m_input->acquireDevices();
        m_timer = std::make_unique<cTimer>(cTimer::CLOCK_MILLISECONDS);
        m_graphics = std::make_unique<cRecordingGraphics>();
        // The driver binds keys of its own, so it is created once the input exists, and TearDown
        // destroys it before the input so that it can unbind them.
        m_logic = std::make_unique<cLogic>();
        m_input->bind(static_cast<eControl>(CONTROL_KEY_PRESSED + KEY_A), &onKey, nullptr);
    }
    void TearDown() override {
        // The views go first, while the driver, timer and input that they were used with still
        // exist.
        m_views.clear();
        cScavenger::free();
        m_logic.reset();
        m_graphics.reset();
        m_timer.reset();
        m_input.reset();
        m_window.reset();
        Platform::Headless::reset();
    }

    // Returns a view that is already shown and enabled. m_views owns it, so the pointer holds
    // until TearDown; the vector may grow during a pass, since only the unique_ptrs move. A view
    // that a test discards must be made with plain new instead, or it would be deleted twice.
    cProbe* probe(const std::string& name) {
        m_views.push_back(std::make_unique<cProbe>(name));
        m_views.back()->show();
        m_views.back()->enable();
        return m_views.back().get();
    }
    // One frame, 50 ms after the previous one; returns what it logged.
    std::vector<std::string> frame() {
        // Clearing first limits the result to this frame. The entries also stay in g_log
        // afterwards, which the screenshot test relies on.
        g_log.clear();
        // The headless clock is moved by hand, so fades and timed tasks advance by exact steps and
        // not by the speed of the machine.
        Platform::Headless::clock().m_now += 50;
        m_logic->process();
        return g_log;
    }

    sContext m_context;
    std::unique_ptr<Platform::iWindow> m_window;
    std::unique_ptr<cInput> m_input;
    std::unique_ptr<cTimer> m_timer;
    std::unique_ptr<cRecordingGraphics> m_graphics;
    std::unique_ptr<cLogic> m_logic;
    std::vector<std::unique_ptr<cProbe>> m_views;
};

using Log = std::vector<std::string>;

TEST_F(LogicTest, AFrameRunsInputPassesHandlerAndDrawingInOrder) {
    // The view is enabled for both passes and so logs twice, the absolute pass coming before the
    // ordinary one.
    probe("a")->absoluteEnable();
    m_logic->setFrameHandler(&onFrame);
    Platform::Headless::input().pressKey(KEY_A);
    EXPECT_EQ(frame(), (Log {"input", "a.absolute", "a", "frame", "begin", "end"}));
}

TEST_F(LogicTest, DrawingWalksTheShownControlsByDepthAsSpritesOrUnits) {
    cControl deep, shallow, middle, hidden;
    deep.setDeep(5);
    deep.setPosition(Vector2(110, 0));
    deep.setSize(Vector2(20, 20));
    shallow.setPosition(Vector2(10, 0));
    shallow.setSize(Vector2(20, 20));
    shallow.setRenderType(2);
    middle.setDeep(1);
    middle.setPosition(Vector2(30, 0));
    middle.setSize(Vector2(20, 20));
    middle.setRenderType(64);
    hidden.setDeep(2);
    for (cControl* c : {&deep, &shallow, &middle, &hidden}) c->show();
    // Its depth of 2 lies between middle (1) and deep (5), so a hidden control still being drawn
    // would show up between their entries.
    hidden.hide();
    // The logged x is the position less half the size: 10 - 10 = 0, 30 - 10 = 20 and 110 - 10 =
    // 100. The second number is the render type, 0 where none was set. Smaller depths are drawn
    // first, and shallow, with no depth set, comes before depth 1.
    EXPECT_EQ(frame(), (Log {"begin", "sprite 0 2", "sprite 20 64", "sprite 100 0", "end"}));
    // A new depth moves the control in the drawing order.
    deep.setDeep(-1);
    EXPECT_EQ(frame(), (Log {"begin", "sprite 100 0", "sprite 0 2", "sprite 20 64", "end"}));
    deep.hide();
    EXPECT_EQ(frame(), (Log {"begin", "sprite 0 2", "sprite 20 64", "end"}));
}

TEST_F(LogicTest, AFadingViewStopsBothPassesWhileInputAndDrawingRun) {
    probe("a")->absoluteEnable();
    cProbe* fading = probe("fading");
    // probe() has already shown the view, so it is hidden again to let the fade start from a
    // hidden one.
    fading->hide();
    fading->showTransparently();
    Platform::Headless::input().pressKey(KEY_A);
    EXPECT_EQ(frame(), (Log {"input", "begin", "end"}));
    // The fade ends within a few frames; the frame it ends in still runs no pass, the next one does.
    Int frames = 1;
    // The count starts at 1 for the frame above. The limit of 100 keeps a fade that never ends
    // from hanging the run; the checks below would then fail.
    while (!UI::getTransparenty().empty() && frames < 100) {
        EXPECT_EQ(frame(), (Log {"begin", "end"}));
        ++frames;
    }
    // Alpha is built up in float steps, so it is compared with a small tolerance and not with
    // exactly 1.
    EXPECT_GT(fading->getAlpha(), 1.0f - 1e-6f);
    EXPECT_EQ(fading->getFadeState(), 0);
    EXPECT_EQ(frame(), (Log {"a.absolute", "a", "fading", "begin", "end"}));
}

TEST_F(LogicTest, AViewRemovedDuringThePassIsSkippedAndOneAddedRunsFromTheNextFrame) {
    cProbe* a = probe("a");
    cProbe* b = probe("b");
    probe("c");
    cProbe* added = nullptr;
    a->m_action = [&] {
        // a runs before b, so b is taken out before its turn comes in the same pass.
        b->disable();
        // The action runs in every frame, and the test on added makes sure that d is created only
        // in the first.
        if (!added) added = probe("d");
    };
    // d is already enabled here but missing from the log: additions wait until the pass is over,
    // while a removal takes effect at once.
    EXPECT_EQ(frame(), (Log {"a", "c", "begin", "end"}));
    EXPECT_EQ(frame(), (Log {"a", "c", "d", "begin", "end"}));
}

TEST_F(LogicTest, AViewAddedAndRemovedInOnePassIsNotInTheSetAfterwards) {
    cProbe* a = probe("a");
    cProbe* b = probe("b");
    // b starts outside the set, so the enable and disable made during the pass have to cancel out
    // when the deferred changes are applied.
    b->disable();
    a->m_action = [&] {
        b->enable();
        b->disable();
    };
    frame();
    // The set itself is searched by serial number, because a stale entry might not show in the log
    // of this one frame.
    EXPECT_EQ(UI::getProcess().count(b->getSerial()), 0u);
}

TEST_F(LogicTest, APausedFrameSleepsAndStillDrawsAndDeletes) {
    probe("a");
    cView* doomed = new cView();
    // discard only queues the view; the object lives until the end of the next frame, which
    // deletes it even when paused.
    discard(doomed, ENGINE_WHERE);
    m_logic->setFrameHandler(&onFrame);
    m_logic->setPause(true);
    Platform::Headless::input().pressKey(KEY_A);
    // Sleeps recorded earlier are dropped so that the comparison below covers the paused frame
    // alone.
    Platform::Headless::clock().m_sleeps.clear();
    EXPECT_EQ(frame(), (Log {"input", "begin", "end"}));
    // Exactly one sleep of 50 ms is expected, so a paused frame neither spins nor sleeps twice.
    EXPECT_EQ(Platform::Headless::clock().m_sleeps, std::vector<UInt> {50});
    EXPECT_FALSE(cView::isValid(doomed));
    m_logic->setPause(false);
    EXPECT_EQ(frame(), (Log {"a", "frame", "begin", "end"}));
}

TEST_F(LogicTest, AMinimisedFrameOnlyDeletesDiscardedViews) {
    probe("a");
    cView* doomed = new cView();
    discard(doomed, ENGINE_WHERE);
    m_logic->setMinimized(true);
    Platform::Headless::input().pressKey(KEY_A);
    // Input is not processed either. The key press stays pending and appears as "input" in the
    // first frame after the window is restored.
    EXPECT_EQ(frame(), Log {});
    EXPECT_FALSE(cView::isValid(doomed));
    m_logic->setMinimized(false);
    EXPECT_EQ(frame(), (Log {"input", "a", "begin", "end"}));
}

TEST_F(LogicTest, ADiscardedViewRunsUntilTheEndOfTheFrame) {
    cProbe* a = probe("a");
    cProbe* b = new cProbe("b");
    b->show();
    b->enable();
    a->m_action = [&] {
        // a runs again in the second frame, when b has been deleted, so the pointer is checked
        // before it is discarded.
        if (cView::isValid(b)) discard(b, ENGINE_WHERE);
    };
    // Unlike disable, which skips a view at once, discard during a's turn still lets b run in this
    // pass.
    EXPECT_EQ(frame(), (Log {"a", "b", "begin", "end"}));
    EXPECT_FALSE(cView::isValid(b));
    EXPECT_EQ(frame(), (Log {"a", "begin", "end"}));
}

TEST_F(LogicTest, ADiscardingFadeDeletesTheViewWhenItEnds) {
    cView* view = new cView();
    view->show();
    view->discardTransparently();
    // The view deletes itself through the fade, so its validity ends the loop; the limit stops a
    // fade that never finishes.
    for (Int k = 0; k < 100 && cView::isValid(view); ++k) frame();
    EXPECT_FALSE(cView::isValid(view));
    EXPECT_TRUE(UI::getTransparenty().empty());
}

TEST_F(LogicTest, ASleepingTaskCallsItsCallbackOnceAfterItsDelay) {
    // The callback is a lambda without captures, so the counter reaches it through the data
    // pointer. Being static, it would also outlive a task left over after the test, and it is set
    // to zero for repeated runs.
    static Int calls = 0;
    calls = 0;
    // Nothing here deletes the task; the empty task list at the end shows that it removes itself
    // after firing.
    new cSleepingTask(0.12f, [](void* data) { ++*static_cast<Int*>(data); }, &calls);
    frame();   // steps of 50 ms
    frame();
    // Two frames make 100 ms, short of the 120 ms delay; the third reaches 150 ms and fires the
    // callback.
    EXPECT_EQ(calls, 0);
    frame();
    EXPECT_EQ(calls, 1);
    frame();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(cSleepingTask::getTasks().empty());
}

TEST_F(LogicTest, PrintScreenOnReleaseTakesAScreenshotAndAltDoesNothing) {
    Platform::Headless::input().pressKey(0x38);   // left Alt
    Platform::Headless::input().releaseKey(0x38);
    Platform::Headless::input().pressKey(0xB7);
    // The press alone takes no screenshot; that happens on release, in the next frame and before
    // drawing begins.
    EXPECT_EQ(frame(), (Log {"begin", "end"}));
    Platform::Headless::input().releaseKey(0xB7);
    EXPECT_EQ(frame(), (Log {"screenshot", "begin", "end"}));
    m_logic.reset();   // unbinds its keys
    Platform::Headless::input().pressKey(0xB7);
    Platform::Headless::input().releaseKey(0xB7);
    // With the driver gone there is no frame to run, so the input is processed directly to deliver
    // the key events.
    m_input->process();
    // g_log was not cleared, so it still holds the last frame's three entries; a binding left
    // behind would add a fourth.
    EXPECT_EQ(g_log, (Log {"screenshot", "begin", "end"}));
}

} // namespace
