// The field object over a picture, a tile button and the tooltip forms of these and of the upgrade
// button, drawn on the recording device: the depth, where the sprite is drawn and where the control
// is hit, with and without a height offset, the position and the children afterwards, a copy, and a
// hit test that throws.
#include "game/interface/FieldObject.h"

#include "engine/ui/Picture.h"
#include "game/interface/TileButton.h"
#include "game/interface/Tips.h"
#include "support/WidgetFixture.h"

using namespace Engine;

namespace {

template <class T>
class FieldObjectTest : public TestSupport::cWidgetFixture {};

using Controls = ::testing::Types<cPicture, cTileButton, cTips<cPicture>, cTips<cTileButton>, cTips<cUpgradeButton>>;
TYPED_TEST_SUITE(FieldObjectTest, Controls);

TYPED_TEST(FieldObjectTest, TheObjectIsDrawnAndHitItsHeightOffsetAboveItsPosition) {
    const struct {
        const char* offset;
        Float depth, drawnY, hitY, missY;
    } cases[] = {{"", 300, 300, 300, 280}, {"HeightOffset='20'", 320, 280, 280, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        auto* o = this->template make<cFieldObject<TypeParam>>(
            std::string("<F Visible='1' Enable='1' size='10,10' Picture='Textures/solid.png' ") + c.offset + "/>");
        auto* child = this->template make<cPicture>(
            "<C Visible='1' position='50,50' size='4,4' Picture='Textures/card.png'/>", o);
        o->setPosition(Vector2(100, 300));
        EXPECT_FLOAT_EQ(o->getDeep(), c.depth);
        EXPECT_EQ(child->getPosition(), Vector2(150, 350)); // moved with the object by setPosition only
        this->frame();
        // The sprites by width: the object's is 10 wide, the child's 4. The renderer's own shift of
        // every vertex is taken from the child, which stands where it is.
        Vector2 objectCentre(-1, -1), childCentre(-1, -1);
        const std::vector<sSpriteVertex> vertices = this->drawnVertices();
        for (std::size_t k = 0; k + 3 < vertices.size(); k += 4) {
            const Vector2 centre((vertices[k].x + vertices[k + 3].x) / 2, (vertices[k].y + vertices[k + 3].y) / 2);
            const Float w = vertices[k + 1].x - vertices[k].x;
            if (w == 10) objectCentre = centre;
            if (w == 4) childCentre = centre;
        }
        const Bool found = objectCentre.x >= 0 && childCentre.x >= 0;
        EXPECT_FLOAT_EQ(objectCentre.x - (childCentre.x - 150), 100);
        EXPECT_FLOAT_EQ(objectCentre.y - (childCentre.y - 350), c.drawnY);
        EXPECT_TRUE(found);
        EXPECT_TRUE(o->pointInRect(Vector2(100, c.hitY)));
        EXPECT_FALSE(o->pointInRect(Vector2(100, c.missY)));
        EXPECT_EQ(o->getPosition(), Vector2(100, 300));
        EXPECT_FLOAT_EQ(o->getDeep(), c.depth);
        EXPECT_EQ(child->getPosition(), Vector2(150, 350));
        discard(o, ENGINE_WHERE);
        o->hide();
    }
}

TYPED_TEST(FieldObjectTest, ACopyKeepsItsHeightOffset) {
    auto* o = this->template make<cFieldObject<TypeParam>>("<F Visible='1' size='10,10' HeightOffset='20'/>");
    auto* copy = new cFieldObject<TypeParam>(*o);
    EXPECT_FLOAT_EQ(copy->getHeightOffset(), 20);
    copy->setPosition(Vector2(100, 300));
    EXPECT_FLOAT_EQ(copy->getDeep(), 320);
    EXPECT_TRUE(copy->pointInRect(Vector2(100, 280)));
}

// A picture whose point test fails.
class cThrowingPicture : public cPicture {
public:
    using cPicture::cPicture;
    Bool pointInControl(const Vector2&) override { throw "no hit test"; }
};

class FieldObjectHitTest : public TestSupport::cWidgetFixture {};

TEST_F(FieldObjectHitTest, AWrappedHitTestThatThrowsLeavesThePositionAsItWas) {
    auto* o = make<cFieldObject<cThrowingPicture>>("<F Visible='1' size='10,10' HeightOffset='20.3'/>");
    o->setPosition(Vector2(100, 300.1f));
    EXPECT_THROW(o->pointInRect(Vector2(100, 280)), cString);
    EXPECT_EQ(o->getPosition(), Vector2(100, 300.1f));
    EXPECT_NE(callStack().find("cFieldObject<T>::pointInRect"), String::npos);
}

} // namespace
