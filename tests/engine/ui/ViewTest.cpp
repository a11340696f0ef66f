// Views: the derived flags and the sets over a small tree, loading, copies, locks, fades of roots
// and of views with a parent, weak handles and validity by serial.
#include "engine/ui/View.h"

#include "engine/app/Logic.h"
#include "engine/core/Timer.h"
#include "engine/core/XML.h"
#include "engine/ui/Control.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"
#include "engine/ui/ViewHandle.h"
#include "platform/headless/Headless.h"
#include "support/MemoryFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Checks how a view's own flags and its parents' state decide which passes it runs in. Probe and
// hook views append their names to this shared log, and the tests compare it with an expected
// list, so both the order and the repeats count. The fixture's frame() clears the log, moves the
// headless clock on by 50 ms and runs the logic once, which also advances fades and frees
// discarded views. Membership in the UI sets is looked up by serial, so a test can see a change
// before a frame has run.
std::vector<std::string> g_log;

// A view that logs its passes.
class cProbe : public cView {
public:
    cProbe(std::string name, cView* parent) : cView(parent), m_name(std::move(name)) {}
    // Logs before it runs the action, so the view's own entry comes first whatever the action does
    // to other views in the middle of the pass.
    void process() override {
        g_log.push_back(m_name);
        if (m_action) m_action();
    }
    void absoluteProcess() override { g_log.push_back(m_name + ".absolute"); }
    std::function<void()> m_action;

private:
    std::string m_name;
};

Bool inProcess(const cView* v) { return UI::getProcess().count(v->getSerial()) != 0; }
Bool inAbsolute(const cView* v) { return UI::getAbsoluteProcess().count(v->getSerial()) != 0; }
Bool fading(const cView* v) { return UI::getTransparenty().count(v->getSerial()) != 0; }

// The memory file dies when this function returns, so the document must have read what it needs by
// the end of its constructor.
std::unique_ptr<cXML> element(const std::string& attributes) {
    TestSupport::cMemoryFile file("<View " + attributes + "/>");
    return std::make_unique<cXML>(&file, "view.xml");
}

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Headless::reset();
        g_log.clear();
        m_timer = std::make_unique<cTimer>(cTimer::CLOCK_MILLISECONDS);
        m_logic = std::make_unique<cLogic>();
    }
    // The views go first, then those waiting in the scavenger, and only then the logic and the
    // timer, in the reverse order of SetUp. The platform is reset last, when nothing made by the
    // fixture is left to use it.
    void TearDown() override {
        m_roots.clear();
        cScavenger::free();
        m_logic.reset();
        m_timer.reset();
        Platform::Headless::reset();
    }
    // A root, owned by the test; its children go with it.
    cProbe* root(const std::string& name) {
        m_roots.push_back(std::make_unique<cProbe>(name, nullptr));
        return m_roots.back().get();
    }
    // One frame, 50 ms after the previous one; returns the passes it ran.
    std::vector<std::string> frame() {
        g_log.clear();
        Platform::Headless::clock().m_now += 50;
        m_logic->process();
        return g_log;
    }

    std::unique_ptr<cTimer> m_timer;
    std::unique_ptr<cLogic> m_logic;
    std::vector<std::unique_ptr<cProbe>> m_roots;
};

using Log = std::vector<std::string>;

// ---- derived flags ---------------------------------------------------------------------------

TEST_F(ViewTest, EnableUnderAHiddenParentRegistersNothingUntilTheParentIsShown) {
    cProbe* r = root("r");
    r->enable();
    auto* c = new cProbe("c", r);
    auto* g = new cProbe("g", c);
    c->show();
    g->show();
    g->enable();
    c->enable();
    EXPECT_FALSE(inProcess(r));
    EXPECT_FALSE(inProcess(c));
    EXPECT_FALSE(inProcess(g));
    EXPECT_FALSE(c->isVisible());
    // One call on the root is enough: it reaches the grandchild through c, whose own flags were
    // set while nothing above was visible.
    r->show();
    EXPECT_TRUE(inProcess(r));
    EXPECT_TRUE(inProcess(c));
    EXPECT_TRUE(inProcess(g));
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(frame(), (Log {"r", "c", "g"}));
}

TEST_F(ViewTest, HideRemovesExactlyTheEnabledDescendantsAndShowRestoresThem) {
    cProbe* r = root("r");
    auto* a = new cProbe("a", r);
    auto* b = new cProbe("b", r);
    auto* a1 = new cProbe("a1", a);
    auto* a2 = new cProbe("a2", a);
    for (cView* v : std::vector<cView*> {r, a, b, a1, a2}) v->show();
    r->enable();
    a->enable();
    a1->enable();
    b->enable();
    b->disable();
    EXPECT_EQ(frame(), (Log {"r", "a", "a1"}));
    r->hide();
    EXPECT_EQ(frame(), Log {});
    // Checks the set as well as the log, since an empty log alone could also mean that the frame
    // ran no pass, as happens during a fade.
    EXPECT_TRUE(UI::getProcess().empty());
    EXPECT_TRUE(a1->getVisible());   // its own flag stays
    EXPECT_FALSE(a1->isVisible());
    r->show();
    EXPECT_EQ(frame(), (Log {"r", "a", "a1"}));
    EXPECT_FALSE(inProcess(b));
    EXPECT_FALSE(inProcess(a2));
    // Disabling the middle view takes its subtree out; enabling it puts the children back first.
    a->disable();
    EXPECT_EQ(frame(), (Log {"r"}));
    a->enable();
    // The child rejoins the set before its parent, yet the pass still runs r, a, a1, so the order
    // of joining does not decide the order of processing.
    EXPECT_EQ(frame(), (Log {"r", "a", "a1"}));
}

TEST_F(ViewTest, AbsoluteProcessingFollowsTheAbsoluteFlagsAloneAndVisibilityPlaysNoPart) {
    cProbe* r = root("r");
    auto* c = new cProbe("c", r);
    c->absoluteEnable();
    EXPECT_FALSE(inAbsolute(c));   // its parent is not absolutely enabled
    r->absoluteEnable();
    EXPECT_TRUE(inAbsolute(c));
    r->absoluteDisable();
    EXPECT_FALSE(inAbsolute(c));
    EXPECT_FALSE(c->getParentAbsoluteEnabled());
    r->absoluteEnable();
    EXPECT_TRUE(inAbsolute(r));
    EXPECT_TRUE(inAbsolute(c));
    // Neither view was ever shown or enabled, so only the absolute pass finds them.
    EXPECT_EQ(frame(), (Log {"r.absolute", "c.absolute"}));
}

TEST_F(ViewTest, HidingTransparentlyLeavesTheViewEnabledAndALaterShowMakesItActive) {
    cProbe* r = root("r");
    auto* c = new cProbe("c", r);
    c->show();
    c->enable();
    r->show();
    r->enable();
    r->hideTransparently();
    EXPECT_TRUE(r->isFadingOut());
    // Processing stops as soon as the fade starts, while the visible flag is cleared by the time
    // the fade has ended.
    EXPECT_FALSE(inProcess(r));
    EXPECT_FALSE(inProcess(c));
    // The bound of 20 frames keeps a fade that never ends from hanging the test; the check after
    // the loop then fails instead.
    for (Int k = 0; k < 20 && fading(r); ++k) frame();
    EXPECT_FALSE(fading(r));
    EXPECT_FALSE(r->getVisible());
    EXPECT_TRUE(r->isEnabled());
    EXPECT_FALSE(r->isFadingOut());
    r->show();
    EXPECT_EQ(frame(), (Log {"r", "c"}));
}

TEST_F(ViewTest, ReparentingUnderAHiddenParentTakesTheViewOutAndUnderAShownOneBringsItBack) {
    cProbe* shown = root("shown");
    cProbe* hidden = root("hidden");
    shown->show();
    shown->enable();
    hidden->enable();
    auto* v = new cProbe("v", shown);
    auto* leaf = new cProbe("leaf", v);
    v->show();
    v->enable();
    leaf->show();
    leaf->enable();
    EXPECT_TRUE(inProcess(v));
    EXPECT_TRUE(inProcess(leaf));
    v->setParent(hidden);
    EXPECT_EQ(hidden->getChildCount(), 1u);
    EXPECT_EQ(shown->getChildCount(), 0u);
    EXPECT_FALSE(inProcess(v));
    EXPECT_FALSE(inProcess(leaf));
    v->setParent(hidden);   // the same parent changes nothing
    EXPECT_FALSE(inProcess(v));
    v->setParent(shown);
    EXPECT_TRUE(inProcess(v));
    EXPECT_TRUE(inProcess(leaf));
    // Detached, the view is a root and counts as having a visible parent.
    v->setParent(hidden);
    v->setParent(nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(inProcess(v));
    // With no parent left to delete it, the view has to be handed to the fixture.
    m_roots.emplace_back(static_cast<cProbe*>(v));
}

TEST_F(ViewTest, LoadingAppliesTheFourKeysAndAbsentOnesHideAndDisable) {
    cProbe* v = root("v");
    v->show();
    v->enable();
    v->absoluteEnable();
    // The document is a temporary that dies at the end of this statement, so the view must not
    // keep a pointer into it. The key is spelled this way in the data, and correcting it here
    // would leave the fade speed unset.
    v->loadXML(element("TranparencySpeed=\"2.5\"").get());
    EXPECT_FALSE(v->getVisible());
    EXPECT_FALSE(v->isEnabled());
    EXPECT_TRUE(v->isAbsoluteEnabled());   // an absent "AbsoluteEnable" keeps the flag
    EXPECT_FLOAT_EQ(v->getFadeSpeed(), 2.5f);
    EXPECT_FALSE(inProcess(v));
    EXPECT_TRUE(inAbsolute(v));

    v->loadXML(element("Visible=\"1\" Enable=\"1\" AbsoluteEnable=\"0\"").get());
    EXPECT_TRUE(v->isVisible());
    EXPECT_FLOAT_EQ(v->getAlpha(), 1.0f);
    EXPECT_TRUE(inProcess(v));
    EXPECT_TRUE(v->isAbsoluteEnabled());
    // Unlike "Visible" and "Enable", an absent speed keeps the value of the previous load.
    EXPECT_FLOAT_EQ(v->getFadeSpeed(), 2.5f);
    EXPECT_THROW(v->loadXML(nullptr), cString);
}

TEST_F(ViewTest, ACopyTakesParentFlagsAndFadeSpeedButNoChildrenAndJoinsTheSetsItsFlagsCallFor) {
    cProbe* r = root("r");
    r->enable();
    r->absoluteEnable();
    auto* source = new cProbe("s", r);
    new cProbe("child", source);
    source->setFadeSpeed(7);
    source->enable();
    source->absoluteEnable();
    source->lock();
    source->show();
    // The cast picks the copy constructor of cView, so the copy is a plain view that logs nothing.
    // The parent owns it, and no delete is needed.
    auto* copy = new cView(static_cast<const cView&>(*source));
    EXPECT_EQ(copy->getParent(), r);
    // The source and its copy; the source's own child is neither copied nor moved.
    EXPECT_EQ(r->getChildCount(), 2u);
    EXPECT_EQ(copy->getChildCount(), 0u);
    EXPECT_TRUE(copy->getVisible());
    EXPECT_TRUE(copy->isLocked());
    EXPECT_FLOAT_EQ(copy->getFadeSpeed(), 7.0f);
    // The copy's visible flag is set, but its alpha is not taken over and starts at 0.
    EXPECT_FLOAT_EQ(copy->getAlpha(), 0.0f);
    EXPECT_NE(copy->getSerial(), source->getSerial());
    // Visibility is not consulted: the hidden parent does not keep the copy out.
    EXPECT_TRUE(inProcess(copy));
    EXPECT_TRUE(inAbsolute(copy));
}

TEST_F(ViewTest, LockingReachesTheWholeSubtreeAndTheRootAlphaIsTheTopMostOne) {
    cProbe* r = root("r");
    auto* c = new cProbe("c", r);
    auto* g = new cControl(c);
    r->lock();
    EXPECT_TRUE(r->isLocked());
    EXPECT_TRUE(c->isLocked());
    EXPECT_TRUE(g->isLocked());
    c->unlock();
    EXPECT_TRUE(r->isLocked());
    // Unlocking also reaches down the subtree but never up, so g is free while r stays locked.
    EXPECT_FALSE(g->isLocked());
    r->show();
    EXPECT_FLOAT_EQ(g->getAlpha(), 1.0f);   // a control starts at 1
    EXPECT_FLOAT_EQ(g->getRootAlpha(), 1.0f);
    r->hide();
    // The control's own alpha is still 1 here; the 0 comes from r, at the top of the chain.
    EXPECT_FLOAT_EQ(g->getRootAlpha(), 0.0f);
    EXPECT_EQ(r->getViewType(), 0);
    EXPECT_EQ(g->getViewType(), 1);
}

// A view that logs its hooks before the default bookkeeping.
class cHooks : public cView {
public:
    cHooks(std::string name, cView* parent) : cView(parent), m_name(std::move(name)) {}

protected:
    // These overrides must call the base, which does the work of the sets. Logging before that
    // call puts a view's entry ahead of those its call sets off in the children.
    void showed() override {
        g_log.push_back(m_name + ".showed");
        cView::showed();
    }
    void hid() override {
        g_log.push_back(m_name + ".hid");
        cView::hid();
    }
    void enabled() override {
        g_log.push_back(m_name + ".enabled");
        cView::enabled();
    }
    void disabled() override {
        g_log.push_back(m_name + ".disabled");
        cView::disabled();
    }

private:
    std::string m_name;
};

TEST_F(ViewTest, TheHooksRunInThePropagationsOrderRepeatsIncluded) {
    auto* p = new cHooks("P", nullptr);
    p->enable();
    auto* c = new cHooks("C", p);
    c->show();
    c->enable();
    // The flags were set under a hidden parent, so no hook has run yet.
    EXPECT_EQ(g_log, Log {});
    p->show();
    // The child is enabled twice, once as P becomes active and once as the showing reaches the
    // child itself. An override must therefore bear being called again for a state it already has.
    EXPECT_EQ(g_log, (Log {"P.showed", "P.enabled", "C.enabled", "C.showed", "C.enabled"}));
    g_log.clear();
    p->hide();
    EXPECT_EQ(g_log, (Log {"P.hid", "P.disabled", "C.disabled", "C.hid", "C.hid"}));
    g_log.clear();
    // Enabling makes the children active before the view.
    p->show();
    c->disable();
    p->disable();
    g_log.clear();
    c->enable();
    p->enable();
    EXPECT_EQ(g_log, (Log {"C.enabled", "P.enabled"}));
    // Hook views are not in m_roots, so the test deletes the top one, and its child goes with it.
    delete p;
}

// Hiding reaches every descendant of a deep tree, each leaves processing, and a descendant's hook
// repeats at most once for each level above it, not twice for each.
TEST_F(ViewTest, HidingADeepTreeReachesEveryViewWithoutDoublingPerLevel) {
    constexpr int kDepth = 14;
    std::vector<cHooks*> chain;
    chain.push_back(new cHooks("v0", nullptr));
    for (int k = 1; k < kDepth; ++k) chain.push_back(new cHooks("v" + std::to_string(k), chain.back()));
    // Runs from the top down, so every view already has a visible and enabled parent when its turn
    // comes.
    for (cHooks* v : chain) {
        v->show();
        v->enable();
    }
    for (cHooks* v : chain) ASSERT_TRUE(inProcess(v));
    g_log.clear();
    chain.front()->hide();
    for (cHooks* v : chain) EXPECT_FALSE(inProcess(v));
    const std::string deepest = "v" + std::to_string(kDepth - 1) + ".hid";
    const auto hooks = std::count(g_log.begin(), g_log.end(), deepest);
    EXPECT_GE(hooks, 1);
    // Two calls for each level would give the deepest of the 14 views 2^13 = 8192 hooks; the bound
    // allows 14.
    EXPECT_LE(hooks, kDepth);
    delete chain.front();
}

TEST_F(ViewTest, AViewRemovedAndAddedAgainDuringThePassRunsInThatPass) {
    cProbe* a = root("a");
    cProbe* b = root("b");
    for (cProbe* v : {a, b}) {
        v->show();
        v->enable();
    }
    // The lambda holds the local b by reference, so no frame may run after the test body has
    // ended.
    a->m_action = [&] {
        b->disable();
        b->enable();
    };
    // The set loses and regains b while it is being walked; b must still run, and only once.
    EXPECT_EQ(frame(), (Log {"a", "b"}));
    EXPECT_TRUE(inProcess(b));
}

// ---- fades -----------------------------------------------------------------------------------

TEST_F(ViewTest, AFadeInRunsSevenStepsOfTheFadeSpeedWhileNoPassRuns) {
    cProbe* other = root("other");
    other->show();
    other->enable();
    cProbe* v = root("v");
    v->enable();
    v->showTransparently();
    EXPECT_TRUE(fading(v));
    // Each 50 ms frame adds 0.165, or 3.3 a second. The sixth step stops just short of 1 at 0.99,
    // so a seventh is needed, and its 1.155 is not cut back to 1.
    const std::vector<Float> expected {0.165f, 0.33f, 0.495f, 0.66f, 0.825f, 0.99f, 1.155f};
    for (std::size_t k = 0; k < expected.size(); ++k) {
        // The other view is active the whole time, but while a root fades the ordinary pass is
        // skipped for it too.
        EXPECT_EQ(frame(), Log {}) << "step " << k + 1;
        EXPECT_NEAR(v->getAlpha(), expected[k], 1e-5f) << "step " << k + 1;
        // The seventh step ends the fade, and the view leaves the set in the same frame.
        EXPECT_EQ(fading(v), k + 1 < expected.size()) << "step " << k + 1;
    }
    EXPECT_EQ(v->getFadeState(), 0);
    EXPECT_EQ(frame(), (Log {"other", "v"}));
}

TEST_F(ViewTest, AFadeOfAViewWithAParentEndsAtOnceAndProcessingGoesOn) {
    cProbe* r = root("r");
    r->show();
    r->enable();
    auto* in = new cProbe("in", r);
    auto* out = new cProbe("out", r);
    auto* gone = new cProbe("gone", r);
    out->show();
    gone->show();
    in->showTransparently();
    EXPECT_TRUE(in->isVisible());
    EXPECT_FLOAT_EQ(in->getAlpha(), 1.0f);
    out->hideTransparently();
    EXPECT_FALSE(out->getVisible());
    gone->discardTransparently();
    EXPECT_FALSE(gone->getVisible());
    EXPECT_TRUE(cScavenger::isDiscarded(gone));
    EXPECT_TRUE(UI::getTransparenty().empty());
    // The three children were never enabled, so r is the only one to log, and an entry at all
    // shows that no fade holds up the pass.
    EXPECT_EQ(frame(), (Log {"r"}));
    // The frame has freed the discarded view, which leaves in and out.
    EXPECT_EQ(r->getChildCount(), 2u);

    // A root that gains a parent while it fades ends its fade the same way.
    cProbe* fadingRoot = root("f");
    fadingRoot->show();
    fadingRoot->hideTransparently();
    // One step only, so that the fade is still under way when the view gets its parent.
    frame();
    ASSERT_TRUE(fading(fadingRoot));
    // The new parent will own the view. The empty pointer left in m_roots does no harm when the
    // list is cleared.
    m_roots.back().release();
    fadingRoot->setParent(r);
    EXPECT_FALSE(fading(fadingRoot));
    EXPECT_FALSE(fadingRoot->getVisible());
    EXPECT_EQ(frame(), (Log {"r"}));
}

// ---- validity by serial ----------------------------------------------------------------------

TEST_F(ViewTest, AWeakHandleAndValidityAnswerFalseForADeletedViewAlsoWhenANewOneTakesItsAddress) {
    // Building both views in the same storage forces the reuse of an address, which the heap would
    // give only by chance. It also means that the destructors have to be called by hand.
    alignas(cView) unsigned char storage[sizeof(cView)];
    cView* first = new (storage) cView(nullptr);
    const LongLong serial = first->getSerial();
    cViewHandle<cView> handle(first);
    EXPECT_EQ(handle.get(), first);
    EXPECT_TRUE(cView::isValid(first, serial));
    first->~cView();
    EXPECT_FALSE(handle);
    // Without a serial, only the address is looked up, and no live view is there now.
    EXPECT_FALSE(cView::isValid(first));
    cView* second = new (storage) cView(nullptr);
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    EXPECT_TRUE(cView::isValid(second));   // the address holds a live view again...
    EXPECT_FALSE(cView::isValid(first, serial));   // ...but not the one the handle was taken of
    EXPECT_FALSE(handle.isValid());
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(handle.operator->(), nullptr);
    cViewHandle<cView> again(second);
    EXPECT_TRUE(again);
    // Both handles were taken at the same address, so comparing addresses alone would wrongly call
    // them equal.
    EXPECT_FALSE(again == handle);
    second->~cView();
    EXPECT_FALSE(again);
}

} // namespace
