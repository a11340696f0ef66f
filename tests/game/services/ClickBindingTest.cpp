// The click binding of game buttons: one handler per button, the tutorial's gate on every click,
// the entries of dead buttons dropped after the next dispatched click, and handlers that discard
// their own button.
#include "game/services/ClickBinding.h"

#include "engine/core/Constants.h"
#include "engine/resource/ResourceManager.h"
#include "engine/ui/ButtonPrototype.h"
#include "engine/ui/Scavenger.h"
#include "game/services/TutorialManager.h"
#include "support/FileFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using namespace TestSupport;

namespace {

std::vector<std::string> g_calls;

void first(cView*) { g_calls.push_back("first"); }
void second(cView*) { g_calls.push_back("second"); }
// Hands its own button to the deferred deletion, then reads it again: it lives until the frame ends.
void discardSelf(cView* _view) {
    discard(_view, ENGINE_WHERE);
    g_calls.push_back(cView::isValid(_view) ? "discarded, alive" : "discarded, dead");
}

class ClickBindingTest : public cFileFixture {
protected:
    void SetUp() override {
        cFileFixture::SetUp();
        writeFile(root() / "sys/constants.xml", "<constants><game app_directory='Quorvin'/></constants>");
        writeFile(root() / "Tutorial/Tutorial.xml", "<T Visible='1' Enable='1'><Tips/></T>");
        restart();
        m_cache = std::make_unique<cResourceManager>();
        m_constants = std::make_unique<cConstants>("sys/constants.xml");
        m_tutorial = std::make_unique<cTutorialManager>();
        g_calls.clear();
        // Earlier tests' dead buttons leave with the first dispatched click.
        onBoundViewClick(nullptr);
        m_before = getBoundClickHandlerCount();
    }
    void TearDown() override {
        for (cButtonPrototype* button : m_buttons)
            if (cView::isValid(button)) discard(button, ENGINE_WHERE);
        cScavenger::free();
        m_tutorial.reset();
        m_constants.reset();
        m_cache.reset();
        cFileFixture::TearDown();
    }
    cButtonPrototype* button() {
        m_buttons.push_back(new cButtonPrototype());
        m_buttons.back()->show();
        return m_buttons.back();
    }
    // The release inside the button, as the button reports it.
    static void click(cButtonPrototype* _button) { _button->getOnClick()(_button); }

    std::unique_ptr<cResourceManager> m_cache;
    std::unique_ptr<cConstants> m_constants;
    std::unique_ptr<cTutorialManager> m_tutorial;
    std::vector<cButtonPrototype*> m_buttons;
    Int m_before = 0;
};

TEST_F(ClickBindingTest, theLastBindingOfAButtonRunsWhileTheTutorialLetsItBePressed) {
    cButtonPrototype* a = button();
    cButtonPrototype* b = button();
    bindClickHandler(&first, a);
    bindClickHandler(&second, a);
    bindClickHandler(&first, b);
    EXPECT_EQ(a->getOnClick(), &onBoundViewClick);
    EXPECT_EQ(getBoundClickHandlerCount(), m_before + 2);

    struct sCase {
        const char* what;
        cView* pointed;
        cButtonPrototype* clicked;
        std::vector<std::string> calls;
    };
    const std::vector<sCase> cases = {
        {"no tip: the second handler only", nullptr, a, {"second"}},
        {"a tip at the other button holds this one", b, a, {}},
        {"a tip at this very button lets it run", a, a, {"second"}},
        {"the other button, once the tip points at it", b, b, {"first"}},
        {"the tip gone, the same click runs", nullptr, a, {"second"}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        g_calls.clear();
        m_tutorial->setPointedNowAt(c.pointed);
        click(c.clicked);
        EXPECT_EQ(g_calls, c.calls);
    }
}

TEST_F(ClickBindingTest, aDeadButtonsEntryGoesWithTheNextClickAndAViewWithoutOneCallsNothing) {
    cButtonPrototype* kept = button();
    cButtonPrototype* dying = button();
    bindClickHandler(&first, kept);
    bindClickHandler(&second, dying);
    discard(dying, ENGINE_WHERE);
    cScavenger::free();
    // Its own destruction leaves the table as it was.
    EXPECT_EQ(getBoundClickHandlerCount(), m_before + 2);

    cButtonPrototype* unbound = button();
    onBoundViewClick(unbound);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(getBoundClickHandlerCount(), m_before + 1);

    // A table without dead buttons is unchanged by a click.
    click(kept);
    EXPECT_EQ(g_calls, std::vector<std::string>{"first"});
    EXPECT_EQ(getBoundClickHandlerCount(), m_before + 1);
}

TEST_F(ClickBindingTest, aHandlerThatDiscardsItsOwnButtonRunsToItsEnd) {
    cButtonPrototype* doomed = button();
    bindClickHandler(&discardSelf, doomed);
    click(doomed);
    EXPECT_EQ(g_calls, std::vector<std::string>{"discarded, alive"});
    EXPECT_EQ(getBoundClickHandlerCount(), m_before + 1);
    cScavenger::free();
    cButtonPrototype* other = button();
    bindClickHandler(&first, other);
    click(other);
    EXPECT_EQ(getBoundClickHandlerCount(), m_before + 1);
}

TEST_F(ClickBindingTest, withoutATutorialManagerNothingIsCalled) {
    cButtonPrototype* a = button();
    bindClickHandler(&first, a);
    m_tutorial.reset();
    click(a);
    EXPECT_TRUE(g_calls.empty());
}

} // namespace
