// Deferred deletion: each discarded view deleted once, no hooks on the way out, children deleted
// while their parent is whole, the error path, views that go at once, and a long scripted run of
// creating, fading, re-parenting and discarding views under the frame driver.
#include "engine/ui/Scavenger.h"

#include "engine/core/Guard.h"
#include "engine/app/Logic.h"
#include "engine/core/Random.h"
#include "engine/core/Timer.h"
#include "engine/ui/Control.h"
#include "engine/ui/UI.h"
#include "engine/ui/View.h"
#include "engine/ui/ViewHandle.h"
#include "platform/headless/Headless.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// The tests drive deferred deletion through a fixture that owns the timer and the frame driver and
// moves a headless clock by hand. Tracked views write their processing, hooks and deaths into one
// log and count deletions by name; both globals outlive a test, so the setup empties them. Views
// are made with plain new, registered by discard, and deleted by the next frame or a direct
// cScavenger::free(). Teardown sends whatever is left down the same path.
std::vector<std::string> g_log;
std::map<std::string, Int> g_deleted;

// A view that logs its hooks and counts its deletions; its destructor may call its parent or throw.
class cTracked : public cView {
public:
    cTracked(std::string name, cView* parent) : cView(parent), m_name(std::move(name)) {}
    // Destructors are noexcept by default, so without noexcept(false) the throw below would end
    // the program instead of reaching the scavenger.
    ~cTracked() noexcept(false) override {
        // Children must go here, while this object is still a cTracked. Once the body ends, m_name
        // is destroyed and the child's dynamic_cast to its parent would yield null.
        deleteChildren();
        ++g_deleted[m_name];
        // A view without a parent, or under one of another class, leaves no line.
        if (cTracked* parent = dynamic_cast<cTracked*>(getParent())) g_log.push_back(m_name + " dies under " + parent->m_name);
        // Thrown after counting, so a failing view still shows up as deleted once.
        if (m_throws) throw "boom";
    }
    void process() override { g_log.push_back(m_name); }
    Bool m_throws = false;
    std::string m_name;

protected:
    void showed() override {
        g_log.push_back(m_name + ".showed");
        cView::showed();
    }
    void enabled() override {
        g_log.push_back(m_name + ".enabled");
        cView::enabled();
    }
};

class ScavengerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Headless::reset();
        g_log.clear();
        g_deleted.clear();
        m_timer = std::make_unique<cTimer>(cTimer::CLOCK_MILLISECONDS);
        m_logic = std::make_unique<cLogic>();
    }
    void TearDown() override {
        // discard only registers, so no view dies during this loop; free() then deletes them while
        // the logic and the timer still exist.
        for (cView* view : cView::getLiveViews()) discard(view, ENGINE_WHERE);
        cScavenger::free();
        m_logic.reset();
        m_timer.reset();
        Platform::Headless::reset();
    }
    void frame() {
        // The clock moves before the pass, so each frame sees 50 ms go by.
        Platform::Headless::clock().m_now += 50;
        m_logic->process();
    }

    std::unique_ptr<cTimer> m_timer;
    std::unique_ptr<cLogic> m_logic;
};

TEST_F(ScavengerTest, AViewAndItsAncestorDiscardedInOneFrameAreEachDeletedOnce) {
    auto* root = new cTracked("root", nullptr);
    auto* middle = new cTracked("middle", root);
    auto* leaf = new cTracked("leaf", middle);
    // Never discarded itself: it has to go as a child of "middle".
    new cTracked("other", middle);
    discard(leaf, "first place");
    discard(root, ENGINE_WHERE);
    discard(leaf, ENGINE_WHERE);   // only replaces the place
    frame();
    EXPECT_EQ(g_deleted, (std::map<std::string, Int> {{"root", 1}, {"middle", 1}, {"leaf", 1}, {"other", 1}}));
    EXPECT_TRUE(cView::getLiveViews().empty());
}

TEST_F(ScavengerTest, ADiscardedShownViewGetsNoShowOrEnableHookOnItsWayOutAndStaysReachableThatFrame) {
    auto* parent = new cTracked("parent", nullptr);
    parent->enable();
    auto* view = new cTracked("view", parent);
    view->show();
    view->enable();
    // The parent is hidden: leaving it would count as being shown.
    auto* other = new cTracked("other", nullptr);
    other->show();
    other->enable();
    // Drops the hook lines of the preparation, leaving only what the discard and the frame cause.
    g_log.clear();
    cViewHandle<cTracked> handle(view);
    discard(view, ENGINE_WHERE);
    EXPECT_TRUE(handle);   // fully alive until the scavenger runs
    EXPECT_EQ(view->getParent(), parent);
    frame();
    // "other" proves that the pass ran. A line "view" would mean the discarded view was still
    // processed, and "view dies under parent" that it was still attached in its destructor.
    EXPECT_EQ(g_log, (std::vector<std::string> {"other"}));   // it left its parent without a hook
    EXPECT_FALSE(handle);
    EXPECT_EQ(parent->getChildCount(), 0u);
}

TEST_F(ScavengerTest, ChildrenDieWhileTheirParentIsWhole) {
    auto* root = new cTracked("root", nullptr);
    auto* middle = new cTracked("middle", root);
    new cTracked("leaf", middle);
    // Deleted directly, through its own destructor.
    delete root;
    // Through the scavenger, bottom-up.
    auto* second = new cTracked("second", nullptr);
    new cTracked("child", second);
    discard(second, ENGINE_WHERE);
    frame();
    // "root" and "second" have no parent, so their deaths add nothing to the three lines.
    EXPECT_EQ(g_log, (std::vector<std::string> {"leaf dies under middle", "middle dies under root", "child dies under second"}));
}

TEST_F(ScavengerTest, AThrowingDestructorPutsItsPlaceIntoTheTraceAndLeavesTheOthersRegistered) {
    auto* first = new cTracked("first", nullptr);
    auto* failing = new cTracked("failing", nullptr);
    auto* last = new cTracked("last", nullptr);
    failing->m_throws = true;
    // The order matters: free() takes the newest registration first, so "first" is deleted,
    // "failing" throws, and "last" is not reached.
    discard(last, "Last.cpp7");
    discard(failing, "Place.cpp42");
    discard(first, "First.cpp1");
    String trace;
    try {
        cScavenger::free();
    } catch (const cString& e) {
        trace = e;
    }
    // The thrown text comes first, then the place given to discard for the failing view, then the
    // function that passed the error on.
    EXPECT_EQ(trace, "boom\nPlace.cpp42\ncScavenger::free()");
    EXPECT_EQ(g_deleted, (std::map<std::string, Int> {{"first", 1}, {"failing", 1}}));
    EXPECT_TRUE(cView::isValid(last));
    EXPECT_TRUE(cScavenger::isDiscarded(last));
    // The base destructor still runs when the derived one throws, so the view leaves the live
    // ones.
    EXPECT_FALSE(cView::isValid(failing));
    callStack().clear();
    cScavenger::free();
    EXPECT_EQ(g_deleted["last"], 1);
}

// A view whose destructor hands another view to the deferred deletion.
class cHandingOn : public cView {
public:
    explicit cHandingOn(cView* other) : cView(nullptr), m_other(other) {}
    ~cHandingOn() noexcept(false) override {
        // The weak handle gives null if the other view was deleted earlier, and discard throws on
        // null.
        if (cView* other = m_other.get()) discard(other, ENGINE_WHERE);
    }
    cViewHandle<cView> m_other;
};

TEST_F(ScavengerTest, AViewDiscardedByADestructorWaitsForTheNextFrame) {
    auto* later = new cView(nullptr);
    discard(new cHandingOn(later), ENGINE_WHERE);
    // This call deletes the cHandingOn, whose destructor registers "later" while the pass is
    // running; only the second call takes it.
    cScavenger::free();
    EXPECT_TRUE(cView::isValid(later));
    EXPECT_TRUE(cScavenger::isDiscarded(later));
    cScavenger::free();
    EXPECT_FALSE(cView::isValid(later));
}

TEST_F(ScavengerTest, ANullViewCannotBeDiscarded) {
    cView* none = nullptr;
    try {
        discard(none, ENGINE_WHERE);
        FAIL();
    } catch (const cString& e) {
        // The trace has no ENGINE_WHERE place, unlike an error raised during deletion.
        EXPECT_EQ(e, "discard\nvoid discard(_Inherited *instance)");
    }
    callStack().clear();
}

TEST_F(ScavengerTest, AViewThatGoesAtOnceIsHiddenAndDetachedNowAndDeletedAfterTheFrame) {
    auto* line = new cTracked("line", nullptr);
    line->show();
    line->enable();
    auto* letter = new cControl(line);
    letter->show();
    // The control alone counts; "line" is shown too, but as a plain view adds no draw.
    EXPECT_EQ(UI::getDrawCount(), 1u);
    discardAtOnce(letter, ENGINE_WHERE);
    EXPECT_EQ(UI::getDrawCount(), 0u);
    EXPECT_EQ(line->getChildCount(), 0u);
    EXPECT_EQ(letter->getParent(), nullptr);
    EXPECT_TRUE(cView::isValid(letter));
    g_log.clear();
    frame();
    EXPECT_FALSE(cView::isValid(letter));
    EXPECT_EQ(g_log, (std::vector<std::string> {"line"}));
}

// A scripted run over many views: every step picks an operation by the game's random generator.
// AddressSanitizer checks that no step ever reaches a deleted view.
class cScripted : public cControl {
public:
    explicit cScripted(cView* parent) : cControl(parent) {}
    void process() override {
        ++s_processed;
        // The first view processed after a victim is set discards it in mid-pass. The victim may
        // be that view itself or one of its ancestors.
        if (s_victim) {
            // A view discarded during the pass stays reachable in that pass.
            if (cView* victim = s_victim.get()) {
                victim->lock();
                discard(victim, ENGINE_WHERE);
            }
            // Otherwise each later view in the pass would discard the victim again.
            s_victim.reset();
        }
    }
    inline static Int s_processed = 0;
    inline static cViewHandle<cView> s_victim;
};

TEST_F(ScavengerTest, AScriptedRunOfCreatingFadingReparentingAndDiscardingHundredsOfViews) {
    // A fixed seed makes a failure repeatable. Adding or removing a randomInt() call changes all
    // the steps after it.
    seedRandom(16);
    std::vector<cViewHandle<cView>> views;
    // Null when there are no views, hence the checks in the operations below.
    auto pick = [&]() -> cView* {
        if (views.empty()) return nullptr;
        return views[static_cast<std::size_t>(randomInt()) % views.size()].get();
    };
    Int created = 0;
    for (Int step = 0; step < 3000; ++step) {
        const Int what = randomInt() % 12;
        cView* a = pick();
        cView* b = pick();
        switch (what) {
        case 0:
        case 1: {
            // A full or missing candidate makes the new view a root.
            cView* parent = (a && a->getChildCount() < 4) ? a : nullptr;
            auto* v = new cScripted(parent);
            if (randomInt() % 2) v->show();
            if (randomInt() % 2) v->enable();
            if (randomInt() % 4 == 0) v->absoluteEnable();
            views.emplace_back(v);
            ++created;
            break;
        }
        case 2:
            if (a) a->hide();
            break;
        case 3:
            if (a) a->show();
            break;
        case 4:
            if (a && a->isEnabled()) a->disable();
            else if (a) a->enable();
            break;
        case 5: {
            // Only under a view outside its own subtree.
            Bool inside = false;
            // Walks from b to its root; meeting a, even as b itself, means that the move would
            // close a cycle. A null b makes a a root.
            for (cView* p = b; p; p = p->getParent()) inside = inside || p == a;
            if (a && !inside) a->setParent(b);
            break;
        }
        case 6:
            if (a && !a->getParent()) a->showTransparently();
            break;
        case 7:
            if (a) a->hideTransparently();
            break;
        case 8:
            if (a) a->discardTransparently();
            break;
        case 9:
            if (a) discard(a, ENGINE_WHERE);
            break;
        case 10:
            if (a) discardAtOnce(a, ENGINE_WHERE);
            break;
        default:
            if (a) cScripted::s_victim = a;
            break;
        }
        // Up to five operations gather between frames, so a view already discarded can be picked
        // again before it is deleted.
        if (step % 5 == 0) frame();
        std::erase_if(views, [](const cViewHandle<cView>& h) { return !h; });
    }
    for (Int k = 0; k < 20; ++k) frame();
    // Two of twelve cases create a view, so 3000 steps give about 500.
    EXPECT_GT(created, 400);
    EXPECT_GT(cScripted::s_processed, 0);
    // Every view still alive is reachable from the list or a descendant of one that is.
    for (cView* view : cView::getLiveViews()) {
        cView* r = view;
        while (r->getParent()) r = r->getParent();
        EXPECT_TRUE(cView::isValid(r));
    }
    // The handle is static and would otherwise carry over into a later test.
    cScripted::s_victim.reset();
}

} // namespace
