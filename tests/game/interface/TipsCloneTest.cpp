// Clones of a tile prototype with a tooltip: every clone shows its panel through the prototype's
// widgets, with its own wait time and corner frames, none of it drawn while the prototype is
// hidden; the shared image follows whichever clone was hovered last; a clone whose prototype died
// first hovers, hides and disables cleanly.
#include "game/interface/Tips.h"

#include "game/interface/FieldObject.h"
#include "game/interface/TileButton.h"
#include "support/TipsFixture.h"

using namespace Engine;

namespace {

using cTile = cFieldObject<cTips<cTileButton>>;

Bool showsCorner(cTile* _tile, Int _corner) {
    return static_cast<const cState&>(*_tile->getTipImage()) == _tile->getCornerState(_corner);
}

class TipsCloneTest : public TestSupport::cTipsFixture {
protected:
    void SetUp() override {
        cTipsFixture::SetUp();
        m_owner = make<cView>("<O Visible='1' Enable='1'/>", m_screen);
        m_prototype = make<cTile>(
            "<T Visible='1' Enable='1' position='400,300' size='40,40' Picture='Textures/card.png' HeightOffset='10'>" +
                TestSupport::tipElement() + "</T>",
            m_owner);
        // Owners hide their prototypes after loading.
        m_prototype->hide();
    }
    cTile* clone(Float _x, Float _y) {
        auto* c = new cTile(*m_prototype);
        c->setPosition(Vector2(_x, _y));
        c->show();
        return c;
    }
    void hoverUntilShown(cTile* _tile) {
        cursorTo(600, 590);
        cursorTo(_tile->getPosition().x, _tile->getPosition().y - 10);
        for (Int k = 0; k < 20 && _tile->getTipAlpha() < 1; ++k) step();
        ASSERT_GE(_tile->getTipAlpha(), 1);
    }

    cView* m_owner = nullptr;
    cTile* m_prototype = nullptr;
};

TEST_F(TipsCloneTest, ClonesDriveThePrototypesWidgetsWithTheirOwnSettingsNoneDrawnWhileItIsHidden) {
    cTile* a = clone(200, 150);
    cTile* b = clone(600, 450);
    EXPECT_EQ(a->getParent(), m_owner);
    EXPECT_FLOAT_EQ(a->getHeightOffset(), 10);
    ASSERT_EQ(a->getTipViews().size(), m_prototype->getTipViews().size());
    for (std::size_t k = 0; k < a->getTipViews().size(); ++k) {
        EXPECT_EQ(a->getTipViews()[k].get(), m_prototype->getTipViews()[k].get()) << k;
        EXPECT_EQ(a->getTipViews()[k].get()->getParent(), m_prototype) << k;
    }
    EXPECT_EQ(m_prototype->getChildCount(), b->getChildCount() + 7); // its own widgets and its overlay
    // The clone's wait is its own.
    a->setWaitTime(0.25f);
    cursorTo(200, 140);
    step();
    EXPECT_FLOAT_EQ(a->getWaitTimer(), 0);
    EXPECT_FLOAT_EQ(m_prototype->getWaitTime(), 0.5f);
    step();
    cPicture* image = a->getTipImage();
    EXPECT_NEAR(image->getAlpha(), a->getTipAlpha(), 1e-6f);
    EXPECT_GT(image->getAlpha(), 0);
    EXPECT_TRUE(image->getVisible());
    // Shown by the clone, yet under a hidden prototype: nothing of the panel is drawn.
    EXPECT_FALSE(image->isVisible());
    EXPECT_FLOAT_EQ(drawnPanelAlpha(), -1);
    step();
    EXPECT_EQ(image->getPosition(), Vector2(265, 215));
    EXPECT_TRUE(showsCorner(a, 3));
    EXPECT_FLOAT_EQ(drawnPanelAlpha(), -1);

    // A, B and A again: the shared image in each one's corner.
    hoverUntilShown(b);
    EXPECT_TRUE(showsCorner(b, 0));
    EXPECT_EQ(image->getPosition(), Vector2(535, 385));
    hoverUntilShown(a);
    EXPECT_TRUE(showsCorner(a, 3));
    EXPECT_EQ(image->getPosition(), Vector2(265, 215));
    EXPECT_FLOAT_EQ(drawnPanelAlpha(), -1);
}

TEST_F(TipsCloneTest, AClonesWidgetsThatDiedWithTheirPrototypeAreSkipped) {
    cTile* a = clone(200, 150);
    hoverUntilShown(a);
    m_prototype->hide();
    discard(m_prototype, ENGINE_WHERE);
    step(); // the prototype and its widgets are deleted after this frame
    EXPECT_EQ(a->getTipImage(), nullptr);
    EXPECT_EQ(a->getCargoList(), nullptr);
    cursorTo(600, 590);
    cursorTo(200, 140);
    step(8);
    a->updateTipData();
    a->updatePosition();
    a->objectClicked();
    a->hide();
    a->show();
    a->disable();
    a->enable();
    step(2);
    EXPECT_EQ(a->getTipState(), 0);
}

} // namespace
