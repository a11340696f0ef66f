// Men of the sample prototype on a small level, as the recording device draws them: a man made by
// the level waits from the generator's draw; he is one unit of the figure posed by his animation;
// carrying, his tool is a second unit in step with him; his shadow is a sprite drawn before every
// man; of two men the lower one is drawn over the other; a friendly man never draws the list of
// stolen cargo.
#include "game/men/Man.h"

#include "engine/core/Random.h"
#include "engine/graphics/Animation.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/Texture.h"
#include "engine/resource/iResource.h"
#include "engine/ui/Picture.h"
#include "game/interface/PriceList.h"
#include "game/men/FriendMan.h"
#include "support/TinyLevel.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;
using Platform::Headless::eGpuCall;

namespace {

// One draw call of a frame: a run of sprites or a unit, with the texture it used and, for a
// skinned unit, the translation of its first bone's world matrix.
struct sDraw {
    Bool unit = false;
    UInt texture = 0;
    Float x = 0;
};

class ManDrawTest : public TestSupport::cTinyLevel {
protected:
    void SetUp() override {
        cTinyLevel::SetUp();
        point("a", Vector2(300, 300));
        point("b", Vector2(600, 300));
        arc("a", "b");
        enter();
        m_map->setBirdsEnabled(false);
        m_map->setCloudsEnabled(false);
        cTacticMap::sTuning tuning = m_map->getTuning();
        tuning.manIdleTime = 1e6f;
        m_map->setTuning(tuning);
        m_map->setIdleTimer(1e6f);
    }
    Platform::Headless::cRecordingDevice& device() { return *Platform::Headless::gpu().m_device; }
    // The draws of one frame.
    std::vector<sDraw> drawFrame() {
        device().m_log.clear();
        EXPECT_TRUE(frame());
        std::vector<sDraw> out;
        UInt texture = 0, stride = 0;
        Float x = 0;
        for (const Platform::Headless::sGpuRecord& r : device().m_log) {
            if (r.call == eGpuCall::SetTexture && r.a == 0) texture = r.b;
            if (r.call == eGpuCall::StreamSource) stride = r.b;
            if (r.call == eGpuCall::WorldMatrix && r.a == 0 && r.values.size() == 16) x = r.values[12];
            if (r.call != eGpuCall::DrawIndexed) continue;
            out.push_back({stride != sizeof(sSpriteVertex), texture, x});
        }
        return out;
    }
    static UInt handleOf(cControl& _control) {
        cTexture* texture = _control.getTexture();
        return texture ? texture->getTexture().handle : 0;
    }
    // Where in the draws the first one of that kind and texture is; -1 when none is.
    static Int find(const std::vector<sDraw>& _draws, Bool _unit, UInt _texture, Int _from = 0) {
        for (Int k = _from; k < static_cast<Int>(_draws.size()); ++k)
            if (_draws[static_cast<std::size_t>(k)].unit == _unit &&
                _draws[static_cast<std::size_t>(k)].texture == _texture)
                return k;
        return -1;
    }
    static Int count(const std::vector<sDraw>& _draws, Bool _unit, UInt _texture) {
        Int n = 0;
        for (const sDraw& d : _draws) n += d.unit == _unit && d.texture == _texture ? 1 : 0;
        return n;
    }
};

TEST_F(ManDrawTest, AManMadeByTheLevelFromTheSamplePrototypeWaitsFromTheGeneratorsDraw) {
    seed(4242);
    const Float draw = static_cast<Float>(randomInt());
    seed(4242);
    cFriendMan* made = man("made", "a");
    const cState* waiting = made->findVisualState("wait_no_cargo");
    ASSERT_NE(waiting, nullptr);
    EXPECT_FALSE(static_cast<const cState&>(*made) != *waiting);
    EXPECT_EQ(made->getMesh()->getName(), "models/man.mesh");
    EXPECT_FLOAT_EQ(made->getAnimTime(), draw * waiting->getAnimLength() / 32767);
    EXPECT_TRUE(made->getVisible());
    EXPECT_TRUE(made->getShadow()->getVisible());
    EXPECT_FALSE(made->getTool()->getVisible());
}

TEST_F(ManDrawTest, AManIsOneUnitOfTheFigureCarryingHisToolIsASecondOneInStepAndHisShadowComesFirst) {
    cFriendMan* lower = man("lower", "a");
    cFriendMan* upper = man("upper", "b");
    lower->setPosition(Vector2(300, 300));
    upper->setPosition(Vector2(600, 290));
    ASSERT_TRUE(frame());
    const UInt skin = handleOf(*lower);
    const UInt shadow = handleOf(*lower->getShadow());
    ASSERT_NE(skin, 0u);
    ASSERT_NE(shadow, 0u);

    // Empty-handed: one unit each, skinned, the figure posed by his look's animation.
    std::vector<sDraw> draws = drawFrame();
    EXPECT_EQ(count(draws, true, skin), 2);
    for (cFriendMan* m : {lower, upper}) {
        const sUnit& unit = m->getUnit();
        EXPECT_EQ(static_cast<iResource*>(unit.mesh), m->getMesh());
        EXPECT_EQ(static_cast<iResource*>(unit.animation), m->findVisualState("wait_no_cargo")->getAnimation());
        EXPECT_FLOAT_EQ(unit.time, m->getAnimTime() / m->getAnimLength() * unit.animation->getDuration());
    }
    // The shadows before both men; of the two, the lower is drawn after (over) the other.
    const Int first = find(draws, true, skin);
    const Int second = find(draws, true, skin, first + 1);
    ASSERT_GE(second, 0);
    const Int shadows = find(draws, false, shadow);
    ASSERT_GE(shadows, 0);
    EXPECT_LT(shadows, first);
    EXPECT_GT(draws[static_cast<std::size_t>(first)].x, draws[static_cast<std::size_t>(second)].x);

    // Carrying: the tool is a second unit with his yaw and animation time.
    lower->getCargo()[sResourceCargo::STONE] = 2;
    rebaseLedger();
    lower->setWalkVisualState();
    lower->updateView(false);
    lower->setYaw(0.5f);
    ASSERT_TRUE(frame());
    cPicture* tool = lower->getTool();
    ASSERT_TRUE(tool->getVisible());
    const UInt box = handleOf(*tool);
    ASSERT_NE(box, 0u);
    ASSERT_NE(box, skin);
    draws = drawFrame();
    EXPECT_EQ(count(draws, true, box), 1);
    EXPECT_EQ(count(draws, true, skin), 2);
    EXPECT_FLOAT_EQ(tool->getYaw(), lower->getYaw());
    EXPECT_FLOAT_EQ(tool->getUnit().time, lower->getUnit().time);
    EXPECT_EQ(static_cast<iResource*>(tool->getUnit().mesh), tool->getMesh());
    // A friendly man never shows what he carries as stolen cargo.
    EXPECT_FALSE(lower->getStolenCargo()->getVisible());

    // Empty again: no tool.
    lower->getCargo() = sResourceCargo();
    rebaseLedger();
    lower->setWalkVisualState();
    draws = drawFrame();
    EXPECT_EQ(count(draws, true, box), 0);
    EXPECT_EQ(count(draws, true, skin), 2);
}

} // namespace
