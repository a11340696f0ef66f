// The tick row over a holder that stands for a mill or a market task, with a picture as the ticks'
// parent: the one placement rule, deleting and clearing, re-parenting, showing and hiding, and a
// parent that dies with its ticks before the holder.
#include "game/interface/effects/TicksHolder.h"

#include "engine/core/XML.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/ViewHandle.h"
#include "platform/headless/Headless.h"
#include "support/MemoryFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Engine;

namespace {

// A mill's own clearAllTicks calls the holder's.
class cTestHolder : public cTicksHolder {
public:
    // Counts the calls that arrive through the override, then leaves the work to the base class.
    void clearAllTicks() override {
        ++m_cleared;
        cTicksHolder::clearAllTicks();
    }
    Int m_cleared = 0;
};

class TicksHolderTest : public ::testing::Test {
protected:
    // The parent is made but not handed to the holder, so each test chooses when the ticks get
    // one. With these numbers tick i stands at (5,5) + (100,50) + i * (20,0).
    void SetUp() override {
        Platform::Headless::reset();
        m_holder = std::make_unique<cTestHolder>();
        load("<Mill tick_offset='20,0'><TickProto Enable='1' position='5,5' size='8,8'/></Mill>");
        m_parent = new cPicture(nullptr);
        m_parent->setPosition(Vector2(100, 50));
        m_parent->show();
    }
    void TearDown() override {
        // The holder goes first, while the views it refers to still exist. A test may have reset
        // it already; resetting an empty pointer does nothing.
        m_holder.reset();
        for (cView* view : cView::getLiveViews()) discard(view, ENGINE_WHERE);
        cScavenger::free();
        Platform::Headless::reset();
    }
    // The file and the parser end with this call, so the holder has to take what it needs while
    // loadXML runs.
    void load(const std::string& _text) {
        TestSupport::cMemoryFile file(_text);
        cXML xml(&file, "mill.xml");
        m_holder->loadXML(&xml);
    }
    std::vector<Vector2> positions() {
        std::vector<Vector2> at;
        for (cPicture* tick : m_holder->getTicks()) at.push_back(tick->getPosition());
        return at;
    }

    std::unique_ptr<cTestHolder> m_holder;
    // Not owned through this pointer: the view is deleted by the scavenger, and after a test has
    // discarded and freed it the pointer must not be used.
    cPicture* m_parent = nullptr;
};

TEST_F(TicksHolderTest, TickIStandsAtPrototypePlusParentPlusIOffsetsAndTheLastIsDeletedAfterTheFrame) {
    m_holder->setTicksParent(m_parent);
    for (Int k = 0; k < 3; ++k) m_holder->addTick();
    // Positions are absolute, not relative to the parent: the last tick is at 5 + 100 + 2 * 20 =
    // 145.
    EXPECT_EQ(positions(), (std::vector<Vector2>{{105, 55}, {125, 55}, {145, 55}}));
    for (cPicture* tick : m_holder->getTicks()) {
        EXPECT_EQ(tick->getParent(), m_parent);
        EXPECT_TRUE(tick->isVisible());
    }
    // The prototype is never given a parent and never shown.
    EXPECT_EQ(m_holder->getTickProto()->getParent(), nullptr);
    EXPECT_FALSE(m_holder->getTickProto()->isVisible());

    // A handle, because the tick is asked about after its deletion, when a plain pointer would
    // dangle.
    cViewHandle<cPicture> last = m_holder->getTicks()[2];
    m_holder->deleteTick();
    // The tick leaves the row at once, although its view lives until the scavenger runs.
    EXPECT_EQ(positions(), (std::vector<Vector2>{{105, 55}, {125, 55}}));
    // Still drawn in this frame, gone after it.
    ASSERT_TRUE(last.isValid());
    EXPECT_TRUE(last->isVisible());
    cScavenger::free();
    EXPECT_FALSE(last.isValid());
    EXPECT_EQ(m_parent->getChildCount(), 2u);
}

TEST_F(TicksHolderTest, DeletingFromAnEmptyRowChangesNothing) {
    m_holder->setTicksParent(m_parent);
    const std::size_t live = cView::getLiveViews().size();
    m_holder->deleteTick();
    cScavenger::free();
    EXPECT_TRUE(m_holder->getTicks().empty());
    EXPECT_EQ(cView::getLiveViews().size(), live);
}

TEST_F(TicksHolderTest, ANullParentDetachesWhereTheTicksStandAndAnotherParentLaysTheRowOutAgain) {
    m_holder->setTicksParent(m_parent);
    m_holder->addTick();
    m_holder->addTick();
    m_holder->setTicksParent(nullptr);
    // Detaching does not take the parent's (100,50) back out of the positions.
    EXPECT_EQ(positions(), (std::vector<Vector2>{{105, 55}, {125, 55}}));
    for (cPicture* tick : m_holder->getTicks()) EXPECT_EQ(tick->getParent(), nullptr);
    EXPECT_EQ(m_parent->getChildCount(), 0u);

    auto* button = new cPicture(nullptr);
    button->setPosition(Vector2(300, 200));
    m_holder->setTicksParent(button);
    // The row is computed afresh from the prototype and the new parent: 5 + 300 and 5 + 200, then
    // 20 further for the second tick.
    EXPECT_EQ(positions(), (std::vector<Vector2>{{305, 205}, {325, 205}}));
    EXPECT_EQ(button->getChildCount(), 2u);
    // A parent set again later takes the row along when it moves.
    button->setPosition(Vector2(310, 200));
    // Here no new layout is asked for; the ticks are children of the button and shift by its 10.
    EXPECT_EQ(positions(), (std::vector<Vector2>{{315, 205}, {335, 205}}));
}

TEST_F(TicksHolderTest, HidingAndShowingTouchesEveryTickAndNothingElse) {
    m_holder->setTicksParent(m_parent);
    for (Int k = 0; k < 3; ++k) m_holder->addTick();
    m_holder->showTicks(false);
    for (cPicture* tick : m_holder->getTicks()) EXPECT_FALSE(tick->isVisible());
    EXPECT_TRUE(m_parent->isVisible());
    // The prototype is not part of the row, so showing the ticks must not bring it onto the screen
    // either.
    EXPECT_FALSE(m_holder->getTickProto()->isVisible());
    m_holder->showTicks(true);
    for (cPicture* tick : m_holder->getTicks()) EXPECT_TRUE(tick->isVisible());
    EXPECT_TRUE(m_parent->isVisible());
    EXPECT_FALSE(m_holder->getTickProto()->isVisible());
    EXPECT_EQ(positions(), (std::vector<Vector2>{{105, 55}, {125, 55}, {145, 55}}));
}

TEST_F(TicksHolderTest, AfterClearingAllTheNextTickStandsAtIndexZero) {
    m_holder->setTicksParent(m_parent);
    for (Int k = 0; k < 3; ++k) m_holder->addTick();
    m_holder->clearAllTicks();
    // The call reaches the derived class once and the base clearing runs from there.
    EXPECT_EQ(m_holder->m_cleared, 1);
    EXPECT_TRUE(m_holder->getTicks().empty());
    cScavenger::free();
    EXPECT_EQ(m_parent->getChildCount(), 0u);
    m_holder->addTick();
    // The index follows the row's present length, not a running count of ticks made; otherwise
    // this tick would stand at 165.
    EXPECT_EQ(positions(), (std::vector<Vector2>{{105, 55}}));
}

TEST_F(TicksHolderTest, TicksAddedBeforeAnyParentStayRootsOfTheHolderAndGoWithIt) {
    const std::size_t live = cView::getLiveViews().size();
    m_holder->addTick();
    m_holder->addTick();
    // With no parent its share of the sum drops out, leaving the prototype's position plus i
    // offsets.
    EXPECT_EQ(positions(), (std::vector<Vector2>{{5, 5}, {25, 5}}));
    for (cPicture* tick : m_holder->getTicks()) EXPECT_EQ(tick->getParent(), nullptr);
    // The holder's destructor runs its own clearing, not the derived one, and gives up its prototype.
    m_holder.reset();
    cScavenger::free();
    // The count at the start covers the parent picture and the prototype. The two ticks came and
    // went, and the prototype went with the holder, so one view fewer remains.
    EXPECT_EQ(cView::getLiveViews().size(), live - 1);
}

TEST_F(TicksHolderTest, AParentDeletedWithItsTicksLeavesEveryOperationAndTheHoldersEndClean) {
    m_holder->setTicksParent(m_parent);
    for (Int k = 0; k < 3; ++k) m_holder->addTick();
    const std::size_t before = cView::getLiveViews().size();
    discard(m_parent, ENGINE_WHERE);
    cScavenger::free();
    // The parent and its three ticks go, 5 views down to 1; the prototype stays because it has no
    // parent.
    EXPECT_EQ(cView::getLiveViews().size(), before - 4);
    EXPECT_TRUE(m_holder->getTicks().empty());
    EXPECT_EQ(m_holder->getTicksParent(), nullptr);
    // The row is empty and the parent null from here on, so these calls have nothing to act on and
    // must not reach the deleted views.
    m_holder->deleteTick();
    m_holder->showTicks(true);
    m_holder->showTicks(false);
    m_holder->setTicksParent(nullptr);
    m_holder->clearAllTicks();
    m_holder->addTick(); // the parent is gone: a root of the holder
    ASSERT_EQ(m_holder->getTicks().size(), 1u);
    EXPECT_EQ(m_holder->getTicks()[0]->getParent(), nullptr);
    m_holder.reset();
    cScavenger::free();
    // The prototype and the late root tick were the last views, and both go with the holder.
    EXPECT_TRUE(cView::getLiveViews().empty());
}

TEST_F(TicksHolderTest, AnElementWithoutItsKeysKeepsTheOffsetAndAnEmptyPrototype) {
    // A fresh holder, since the one from SetUp has already read an offset and a prototype.
    m_holder = std::make_unique<cTestHolder>();
    m_holder->setTicksParent(m_parent);
    load("<Mill/>");
    EXPECT_EQ(m_holder->getTickOffset(), Vector2(0, 0));
    load("<Mill tick_offset='0,12'/>");
    // A missing tick_offset leaves the value read before in place; it does not set it back to
    // (0,0).
    load("<Mill/>");
    EXPECT_EQ(m_holder->getTickOffset(), Vector2(0, 12));
    m_holder->addTick();
    m_holder->addTick();
    // No TickProto was read, so the prototype adds (0,0): the first tick is on the parent's own
    // position and the second 12 below.
    EXPECT_EQ(positions(), (std::vector<Vector2>{{100, 50}, {100, 62}}));
}

} // namespace
