// A warehouse of the sample prototype on a small level, as the recording device draws it: its ground,
// its shadow, the building and its goods heap each one sprite, drawn in the order of their depths
// and where their pictures stand; hovered, the tint over it has the size of its level's hit mask and
// stands at the record's mask offset from the building.
#include "game/buildings/Warehouse.h"

#include "engine/core/Profile.h"
#include "engine/graphics/Texture.h"
#include "engine/ui/Picture.h"
#include "game/buildings/Upgrade.h"
#include "platform/headless/Headless.h"
#include "support/DrawnSprites.h"
#include "support/TinyLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Engine;

namespace {

Vector2 difference(const Vector2& _a, const Vector2& _b) { return Vector2(_a.x - _b.x, _a.y - _b.y); }

using sQuad = TestSupport::sDrawnSprite;

// A warehouse at level 1 beside the start point, joined to it by a road and holding 40 of 60: its
// heap shows the second of three fill steps.
class BuildingDrawTest : public TestSupport::cTinyLevel {
protected:
    void SetUp() override {
        cTinyLevel::SetUp();
        point("a", Vector2(400, 300));
        point("w", Vector2(700, 320));
        arc("a", "w");
        startPoint("a", sResourceCargo(500, 50, 50, 50, 50));
        store("store", OT_WAREHOUSE, "w", sResourceCargo(0, 30, 10, 0, 0));
        enter();
        m_map->setBirdsEnabled(false);
        m_map->setCloudsEnabled(false);
        ASSERT_TRUE(frame());
    }
    Platform::Headless::cRecordingDevice& device() { return *Platform::Headless::gpu().m_device; }
    // The sprites of one frame, in drawing order.
    std::vector<sQuad> drawFrame() {
        device().m_log.clear();
        EXPECT_TRUE(frame());
        return TestSupport::drawnSprites(device());
    }
    static UInt handleOf(cControl& _control) {
        cTexture* texture = _control.getTexture();
        return texture ? texture->getTexture().handle : 0;
    }
    // The sprite of that texture whose centre lies nearest the point; -1 when none has the texture.
    static Int nearest(const std::vector<sQuad>& _quads, UInt _texture, const Vector2& _at) {
        Int best = -1;
        Float bestDistance = 0;
        for (std::size_t k = 0; k < _quads.size(); ++k) {
            if (_quads[k].texture != _texture) continue;
            const Vector2 d = difference(_quads[k].centre(), _at);
            const Float distance = d.x * d.x + d.y * d.y;
            if (best < 0 || distance < bestDistance) {
                best = static_cast<Int>(k);
                bestDistance = distance;
            }
        }
        return best;
    }
    static void expectNear(const Vector2& _a, const Vector2& _b, const char* _what) {
        EXPECT_NEAR(_a.x, _b.x, 0.01f) << _what;
        EXPECT_NEAR(_a.y, _b.y, 0.01f) << _what;
    }
};

TEST_F(BuildingDrawTest, GroundShadowBuildingAndHeapAreDrawnAtTheirDepthsWhereTheirPicturesStand) {
    auto* warehouse = dynamic_cast<cWarehouse*>(building("store"));
    ASSERT_NE(warehouse, nullptr);
    cPicture* ground = warehouse->getBasePicture();
    cPicture* shadow = warehouse->getShadowPicture();
    cPicture* heap = warehouse->getGoodsPicture();
    ASSERT_TRUE(ground && shadow && heap);
    ASSERT_TRUE(warehouse->getVisible() && ground->getVisible() && shadow->getVisible() && heap->getVisible());
    // The prototype's depths: the ground under the shadow under the building under its heap.
    ASSERT_LT(ground->getDeep(), shadow->getDeep());
    ASSERT_LT(shadow->getDeep(), warehouse->getDeep());
    ASSERT_LT(warehouse->getDeep(), heap->getDeep());
    const std::vector<cControl*> views = {ground, shadow, warehouse, heap};
    const char* const names[] = {"ground", "shadow", "building", "heap"};

    const std::vector<sQuad> quads = drawFrame();
    // The building stands its height offset above its point; its pictures where they stand.
    const Vector2 lifted(0, -warehouse->getHeightOffset());
    const Int body = nearest(quads, handleOf(*warehouse), Vector2(0, 0));
    ASSERT_GE(body, 0);
    const Vector2 origin = difference(quads[static_cast<std::size_t>(body)].centre(), lifted);
    std::vector<Int> order;
    for (std::size_t k = 0; k < views.size(); ++k) {
        SCOPED_TRACE(names[k]);
        Vector2 expected = difference(views[k]->getPosition(), warehouse->getPosition());
        if (views[k] == warehouse) expected = lifted;
        const Vector2 at(origin.x + expected.x, origin.y + expected.y);
        const Int found = nearest(quads, handleOf(*views[k]), at);
        ASSERT_GE(found, 0);
        order.push_back(found);
        expectNear(quads[static_cast<std::size_t>(found)].centre(), at, "place");
        expectNear(quads[static_cast<std::size_t>(found)].size(), views[k]->getSize(), "size");
    }
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()))
        << order[0] << " " << order[1] << " " << order[2] << " " << order[3];
}

TEST_F(BuildingDrawTest, TheTintOfTheHoveredBuildingStandsAtItsLevelsMaskOffset) {
    // A warehouse waiting to be built, its plan owned and the goods there: it shows its state
    // pictures, so a hover tints it.
    profileValues["Product21"] = 1;
    man("builder", "a");
    auto* warehouse = dynamic_cast<cWarehouse*>(building("store"));
    ASSERT_NE(warehouse, nullptr);
    warehouse->getCargo() = sResourceCargo();
    warehouse->setUpgradeLevel(0);
    warehouse->setInitState();
    rebaseLedger();
    m_map->updateGlobalResources(true);
    ASSERT_TRUE(frame());
    ASSERT_TRUE(warehouse->getUseStatePictures());
    cUpgrade* record = warehouse->getLevels().at(0);
    ASSERT_FALSE(record->getTextureMask().empty());
    record->loadXML(TestSupport::parseXml("<Upgrade mask_offset='10;-5'/>").get());
    warehouse->loadUpgradeMask();
    ASSERT_TRUE(warehouse->hasUpgradeMask());
    const Vector2 maskSize(static_cast<Float>(warehouse->getUpgradeMask().size()),
        static_cast<Float>(warehouse->getUpgradeMask().front().size()));
    cPicture* tint = warehouse->getOverlay();
    ASSERT_NE(tint, nullptr);

    // Hovered where its mask is opaque: the tint shows, of the mask's size, at the building's view
    // position plus the offset.
    const Vector2 at = difference(warehouse->getPosition(), Vector2(m_map->getScrollOffset(), 0));
    ASSERT_TRUE(warehouse->pointInRect(at));
    moveTo(at.x, at.y);
    ASSERT_TRUE(tint->getVisible());
    const std::vector<sQuad> quads = drawFrame();
    const Int body = nearest(quads, handleOf(*warehouse), Vector2(0, 0));
    ASSERT_GE(body, 0);
    const Vector2 view(quads[static_cast<std::size_t>(body)].centre().x,
        quads[static_cast<std::size_t>(body)].centre().y + warehouse->getHeightOffset());
    Int found = -1;
    for (std::size_t k = static_cast<std::size_t>(body) + 1; k < quads.size(); ++k)
        if (std::abs(quads[k].size().x - maskSize.x) < 0.01f && std::abs(quads[k].size().y - maskSize.y) < 0.01f)
            found = static_cast<Int>(k);
    ASSERT_GE(found, 0) << "no sprite of the mask's size drawn after the building";
    expectNear(difference(quads[static_cast<std::size_t>(found)].centre(), view), Vector2(10, -5), "the tint");
}

} // namespace
