// The comet tail and its glows on 0.25 s frames: colours from a one-entry table and none from an
// empty one, start offsets within the radius and speeds of offset times divergence, one glow a
// frame while it emits, glows that go at once or shrink to nothing, a life of 0, and what the tail
// leaves when it goes.
#include "game/interface/effects/TailEffect.h"

#include "engine/ui/Scavenger.h"
#include "game/interface/effects/GlowEffect.h"
#include "support/EffectsFixture.h"

#include <cmath>
#include <string>

using namespace Engine;

namespace {

class TailEffectTest : public TestSupport::cEffectsFixture {
protected:
    void SetUp() override {
        cEffectsFixture::SetUp();
        const std::string keys =
            " Visible='1' Enable='1' size='10,10' color='FF102030' Gravity='0,0' LiveTime='1,1' Frequency='8'"
            " Radius='6' Divergence='3' GlowShowTime='0.5' GlowSize='20,20'";
        document("Effects/OneColour.xml", "<T" + keys + "><ColorTable><Color Color='FFFF8000'/></ColorTable></T>");
        document("Effects/NoColour.xml", "<T" + keys + "><ColorTable/></T>");
        document("Effects/NoLife.xml", "<T Visible='1' Enable='1' size='10,10' Frequency='8'/>");
        document("Effects/GlowEffect.xml",
            "<G Visible='1' Enable='1' Picture='Textures/Effects/glow.png' position='5,-5' size='99,99'/>");
        begin(0.25f);
    }
    // The glows alive: views of no parent of that class.
    static std::vector<cGlowEffect*> glows() {
        std::vector<cGlowEffect*> found;
        for (cView* view : cView::getLiveViews()) {
            if (auto* glow = dynamic_cast<cGlowEffect*>(view); glow && !cScavenger::isDiscarded(glow))
                found.push_back(glow);
        }
        return found;
    }
};

TEST_F(TailEffectTest, ParticlesTakeTheTablesColourOrKeepThePrototypes) {
    for (const auto& [path, colour] : {std::pair{"Effects/OneColour.xml", DXColor(0xFFFF8000u)},
             std::pair{"Effects/NoColour.xml", DXColor(0xFF102030u)}}) {
        SCOPED_TRACE(path);
        auto* tail = new cTailEffect(nullptr, path);
        tail->activate(0);
        frames(3);
        ASSERT_GE(tail->getParticles().size(), 3u);
        for (cTailParticle* particle : tail->getParticles()) {
            const DXColor c = particle->getColor();
            EXPECT_EQ(DXColor(c.r, c.g, c.b, 1), colour);
        }
        discard(tail, ENGINE_WHERE);
        frame();
    }
}

TEST_F(TailEffectTest, ParticlesStartWithinTheRadiusAndDriftAtOffsetTimesDivergence) {
    auto* tail = new cTailEffect(nullptr, "Effects/OneColour.xml");
    tail->setPosition(Vector2(200, 150));
    tail->activate(0);
    frame();
    const std::vector<cTailParticle*> made = tail->getParticles();
    ASSERT_EQ(made.size(), 3u); // 0.125 + 0.25 s at 8 a second
    for (cTailParticle* particle : made) {
        EXPECT_EQ(particle->getParent(), nullptr); // they stay where they were made
        const Vector2 offset(particle->getPosition().x - 200, particle->getPosition().y - 150);
        EXPECT_LE(std::hypot(offset.x, offset.y), 6.0001f);
        EXPECT_NEAR(particle->getSpeed().x, offset.x * 3, 1e-3);
        EXPECT_NEAR(particle->getSpeed().y, offset.y * 3, 1e-3);
        EXPECT_FLOAT_EQ(particle->getShrinkSpeed(), 10); // its width over its life
        EXPECT_TRUE(particle->isVisible());
    }
    // Moving the tail leaves them behind.
    const Vector2 before = made[0]->getPosition();
    tail->setPosition(Vector2(300, 150));
    EXPECT_EQ(made[0]->getPosition(), before);
}

TEST_F(TailEffectTest, WhileActiveTheTailLeavesOneGlowAFrame) {
    auto* tail = new cTailEffect(nullptr, "Effects/OneColour.xml");
    tail->setPosition(Vector2(100, 100));
    tail->activate(0.5f);
    frame();
    std::vector<cGlowEffect*> made = glows();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->getParent(), nullptr);
    EXPECT_EQ(made[0]->getPosition(), Vector2(105, 95)); // the document's position added
    EXPECT_EQ(made[0]->getSize(), Vector2(20, 20));
    EXPECT_EQ(made[0]->getAlpha(), 1);
    frame();
    EXPECT_EQ(glows().size(), 2u);
    EXPECT_FALSE(tail->isActive()); // 0.5 s used up
    frame();
    EXPECT_EQ(glows().size(), 2u); // none made; the first has shrunk to 0
}

TEST_F(TailEffectTest, AGlowGoesOnItsFirstFrameWithoutShowTimeElseShrinksToNothingFirst) {
    cViewHandle<cGlowEffect> at0 = new cGlowEffect(nullptr, Vector2(10, 10), 0, Vector2(20, 20));
    EXPECT_EQ(at0->getShrinkSpeed(), 0);
    cViewHandle<cGlowEffect> square = new cGlowEffect(nullptr, Vector2(10, 10), 0.5f, Vector2(20, 20));
    frame();
    EXPECT_FALSE(at0.isValid());
    ASSERT_TRUE(square.isValid());
    EXPECT_EQ(square->getSize(), Vector2(10, 10));
    frame();
    ASSERT_TRUE(square.isValid());
    EXPECT_EQ(square->getSize(), Vector2(0, 0));
    frame();
    EXPECT_FALSE(square.isValid());
}

TEST_F(TailEffectTest, AParticleWithoutALifeIsDeadAtOnceWithoutShrinkingOrAlpha) {
    auto* tail = new cTailEffect(nullptr, "Effects/NoLife.xml");
    tail->activate(0);
    frame();
    const std::vector<cTailParticle*> made = tail->getParticles();
    ASSERT_FALSE(made.empty());
    for (cTailParticle* particle : made) EXPECT_EQ(particle->getShrinkSpeed(), 0);
    frame();
    for (cTailParticle* particle : made) {
        EXPECT_TRUE(particle->isDead());
        EXPECT_EQ(particle->getAlpha(), 0);
        EXPECT_EQ(particle->getSize(), Vector2(10, 10));
    }
}

TEST_F(TailEffectTest, TheTailsDepthIsItsParticlesAndWhatItLeavesGoesAfterIt) {
    const std::size_t live = liveCount();
    auto* tail = new cTailEffect(nullptr, "Effects/OneColour.xml");
    tail->setDeep(42);
    EXPECT_EQ(tail->getPrototype()->getDeep(), 42);
    tail->activate(0);
    frames(2);
    ASSERT_FALSE(tail->getParticles().empty());
    EXPECT_EQ(tail->getParticles()[0]->getDeep(), 42);
    discard(tail, ENGINE_WHERE);
    frames(4); // particles and prototype a frame after the tail, the glows after their show time
    EXPECT_EQ(liveCount(), live);
}

TEST_F(TailEffectTest, AMissingDocumentFailsWithTheFileLayersMessageAndLeavesNoView) {
    const std::size_t live = liveCount();
    std::string trace;
    try {
        new cTailEffect(nullptr, "Effects/None.xml");
    } catch (const std::string& e) {
        trace = e;
    }
    EXPECT_NE(trace.find("not found."), std::string::npos) << trace;
    EXPECT_NE(trace.find("cTailEffect::cTailEffect(cView* _parent, const String& _path)"), std::string::npos) << trace;
    frame();
    EXPECT_EQ(liveCount(), live);
}

} // namespace
