// The progress bar with a back: the back placed by the bar's position and angle, following the bar,
// the plain bar without "Back", and a bar without a parent that takes its back when it goes.
#include "game/interface/effects/ProgressFloatExt.h"

#include "engine/core/XML.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/ViewHandle.h"
#include "platform/headless/Headless.h"
#include "support/MemoryFile.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

class ProgressFloatExtTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::Headless::reset(); }
    void TearDown() override {
        for (cView* view : cView::getLiveViews()) discard(view, ENGINE_WHERE);
        cScavenger::free();
        Platform::Headless::reset();
    }
    static void load(cView* _view, const std::string& _text) {
        TestSupport::cMemoryFile file(_text);
        cXML xml(&file, "bar.xml");
        _view->loadXML(&xml);
    }
};

TEST_F(ProgressFloatExtTest, TheBackStandsByTheBarTurnedWithItAndFollowsItsMoves) {
    auto* owner = new cPicture(nullptr);
    owner->show();
    auto* bar = new cProgressFloatExt(owner);
    load(bar,
        "<Progress Visible='1' position='200,100' size='100,10' angle='30' Side='1' ProgressCurrentValue='40'>"
        "<Back Visible='1' position='-4,2' size='110,16' deep='-1'/></Progress>");
    cPicture* back = bar->getBack();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getParent(), bar);
    EXPECT_EQ(back->getPosition(), Vector2(196, 102));
    EXPECT_EQ(back->getAngle(), 30);
    EXPECT_EQ(back->getSize(), Vector2(110, 16));
    EXPECT_TRUE(back->isVisible());
    // The bar's own values are the engine bar's.
    EXPECT_EQ(bar->m_currentValue, 40);
    EXPECT_EQ(bar->getSide(), 1u);
    bar->setPosition(Vector2(250, 80));
    EXPECT_EQ(back->getPosition(), Vector2(246, 82));
    owner->setPosition(Vector2(10, 0)); // the owner moves the bar, the bar its back
    EXPECT_EQ(back->getPosition(), Vector2(256, 82));
}

TEST_F(ProgressFloatExtTest, WithoutBackItIsAPlainBar) {
    auto* bar = new cProgressFloatExt(nullptr);
    load(bar, "<Progress Visible='1' position='20,10' size='100,10'><Lid Visible='1' size='4,12'/></Progress>");
    EXPECT_EQ(bar->getBack(), nullptr);
    EXPECT_EQ(bar->getChildCount(), 1u); // the lid alone
}

TEST_F(ProgressFloatExtTest, ABarWithoutAParentTakesItsBackWhenItIsDiscarded) {
    const std::size_t live = cView::getLiveViews().size();
    auto* bar = new cProgressFloatExt();
    load(bar,
        "<CargoProgress Visible='0' position='20,10' size='100,10'><Back Visible='1' size='104,14'/></CargoProgress>");
    cViewHandle<cPicture> back = bar->getBack();
    ASSERT_TRUE(back.isValid());
    EXPECT_EQ(cView::getLiveViews().size(), live + 2);
    bar->hide();
    bar->disable();
    discard(bar, ENGINE_WHERE);
    cScavenger::free();
    EXPECT_FALSE(back.isValid());
    EXPECT_EQ(cView::getLiveViews().size(), live);
}

} // namespace
