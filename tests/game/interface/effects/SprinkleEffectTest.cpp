// The sprinkle and its sparks on 0.25 s frames: a spark's alpha, size, death and deletion over a
// life of 2 s, throws without spread, angles and lives drawn from a seeded generator, a life of 0,
// the copy, and a missing document.
#include "game/interface/effects/SprinkleEffect.h"

#include "engine/core/Random.h"
#include "engine/ui/UI.h"
#include "support/EffectsFixture.h"
#include "support/Errors.h"

#include <cmath>
#include <string>

using namespace Engine;

namespace {

// checkSprite goes to UI::forEachVisible as a plain function, so its result has to be collected
// here. Once false it stays false; a test sets it to true before its first frame.
Bool g_finite = true;

// What the renderer is handed for a shown control: every corner and colour a finite number.
void checkSprite(cControl* _control) {
    const sSprite& sprite = _control->getSprite();
    for (const auto& corner : sprite.corners) g_finite = g_finite && std::isfinite(corner.x) && std::isfinite(corner.y);
    g_finite = g_finite && std::isfinite(_control->getAlpha()) && std::isfinite(_control->getSize().x) &&
        std::isfinite(_control->getSize().y);
}

class SprinkleEffectTest : public TestSupport::cEffectsFixture {
protected:
    void SetUp() override {
        cEffectsFixture::SetUp();
        document("Effects/Life.xml",
            "<S Visible='1' Enable='1' Picture='Textures/Effects/spark.png' size='8,4' Speed='30,-40'"
            " MaxScale='3' Gravity='0,0' RandAngle='0' LiveTime='2,2' Frequency='4'/>");
        document("Effects/Spread.xml",
            "<S Visible='1' Enable='1' size='8,8' Speed='30,-40' Gravity='0,0' RandAngle='30'"
            " LiveTime='0.5,1.5' Frequency='100'/>");
        document(
            "Effects/NoLife.xml", "<S Visible='1' Enable='1' size='8,8' Speed='30,-40' RandAngle='10' Frequency='8'/>");
        // A quarter second is exact in binary floating point, so ages such as 1.5 and 2 compare
        // equal without a tolerance.
        begin(0.25f);
    }
};

TEST_F(SprinkleEffectTest, ASparkOfLifeTwoFadesGrowsDiesAndIsDeletedOnTheNextFrame) {
    auto* sprinkle = new cSprinkleEffect(nullptr, "Effects/Life.xml");
    sprinkle->setPosition(Vector2(100, 100));
    EXPECT_EQ(cWaterParticle::getGravity(), Vector2(0, 0));
    ASSERT_NE(sprinkle->getPrototype(), nullptr);
    EXPECT_FALSE(sprinkle->getPrototype()->getVisible());
    // MaxScale 3 is kept as a growth of 2, the part above the base size.
    EXPECT_EQ(sprinkle->getPrototype()->getGrowth(), 2);
    sprinkle->startCount(1);
    frame();
    ASSERT_EQ(sprinkle->getParticles().size(), 1u);
    cViewHandle<cWaterParticle> spark = sprinkle->getParticles()[0];
    EXPECT_EQ(spark->getParent(), sprinkle);
    EXPECT_TRUE(spark->isVisible());
    // The frame that makes a spark neither ages nor moves it; age 0.25 comes with the next frame.
    EXPECT_EQ(spark->getPosition(), Vector2(100, 100));
    EXPECT_EQ(spark->getLifeTime(), 2);
    for (Int k = 1; k <= 8; ++k) {
        frame();
        ASSERT_TRUE(spark.isValid()) << k;
        const Float age = 0.25f * static_cast<Float>(k);
        EXPECT_EQ(spark->getAge(), age);
        // Death needs an age above the life, so at k = 8, with age 2 of 2, the spark still lives.
        EXPECT_FALSE(spark->isDead()) << k;
        if (age <= 1) {
            EXPECT_EQ(spark->getAlpha(), 1) << k;
        }
        if (age == 1) {
            EXPECT_EQ(spark->getSize(), Vector2(16, 8)); // 1 + growth / 2 times its base size
        }
        // The fade takes the second half of the life: at 1.5 of 2 s half of it is over.
        if (age == 1.5f) {
            EXPECT_EQ(spark->getAlpha(), 0.5f);
        }
    }
    EXPECT_EQ(spark->getPosition(), Vector2(100 + 30 * 2, 100 - 40 * 2));
    frame(); // age 2.25: past its life
    ASSERT_TRUE(spark.isValid());
    EXPECT_TRUE(spark->isDead());
    frame();
    EXPECT_FALSE(spark.isValid());
    EXPECT_TRUE(sprinkle->getParticles().empty());
}

TEST_F(SprinkleEffectTest, WithoutSpreadEverySparkStartsWithThePrototypesSpeed) {
    auto* sprinkle = new cSprinkleEffect(nullptr, "Effects/Life.xml");
    sprinkle->startCount(0);
    frames(4);
    // 4 a second over 4 frames of 0.25 s gives four. Without this check an empty list would pass
    // the loop with nothing compared.
    ASSERT_GE(sprinkle->getParticles().size(), 4u);
    for (cWaterParticle* spark : sprinkle->getParticles()) EXPECT_EQ(spark->getSpeed(), Vector2(30, -40));
}

TEST_F(SprinkleEffectTest, AnglesAndLivesComeFromTheGeneratorInTurn) {
    auto* sprinkle = new cSprinkleEffect(nullptr, "Effects/Spread.xml");
    sprinkle->startCount(3);
    seedRandom(99);
    frame();
    const std::vector<cWaterParticle*> sparks = sprinkle->getParticles();
    ASSERT_EQ(sparks.size(), 3u);
    // Seeding again replays the numbers the frame drew. This works because each spark takes two of
    // them, angle first and life second, in list order; an extra draw or a swapped pair would
    // shift the values that follow.
    seedRandom(99);
    for (cWaterParticle* spark : sparks) {
        // A draw of 0 gives -30 degrees and 32767 gives 30; for the life the same ends give 0.5
        // and 1.5.
        const Float angle = -30 + 60 * static_cast<Float>(randomInt()) / 32767;
        const Float life = 0.5f + 1 * static_cast<Float>(randomInt()) / 32767;
        const Float a = angle * 3.14159265f / 180;
        // The prototype's (30,-40) turned with its length of 50 kept: at 30 degrees it becomes
        // about (5.98,-49.64).
        EXPECT_NEAR(spark->getSpeed().x, 30 * std::cos(a) - 40 * std::sin(a), 1e-3);
        EXPECT_NEAR(spark->getSpeed().y, -40 * std::cos(a) - 30 * std::sin(a), 1e-3);
        EXPECT_FLOAT_EQ(spark->getLifeTime(), life);
    }
}

// A share of the life cannot be computed by dividing by 0, so alpha and size must come out finite
// some other way. The child limit at the end is the prototype plus two frames of two sparks, 1 + 2
// * 2 = 5.
TEST_F(SprinkleEffectTest, ASparkWithoutALifeIsDeadAtOnceAndNothingDrawnIsNotFinite) {
    // "LiveTime" absent: every life is 0.
    auto* sprinkle = new cSprinkleEffect(nullptr, "Effects/NoLife.xml");
    sprinkle->setPosition(Vector2(50, 50));
    sprinkle->startCount(0);
    g_finite = true;
    for (Int k = 0; k < 6; ++k) {
        frame();
        UI::forEachVisible(&checkSprite);
        for (cWaterParticle* spark : sprinkle->getParticles()) {
            // A spark made in this frame has age 0, which is not above a life of 0, so it is not
            // dead yet.
            if (spark->getAge() > 0) {
                EXPECT_TRUE(spark->isDead());
                EXPECT_EQ(spark->getAlpha(), 0);
            }
        }
    }
    EXPECT_TRUE(g_finite);
    // Each frame makes two and deletes those of the frame before last.
    EXPECT_LE(sprinkle->getChildCount(), 5u);
}

TEST_F(SprinkleEffectTest, ACopyThrowsAlikeWithAPrototypeOfItsOwn) {
    auto* source = new cSprinkleEffect(nullptr, "Effects/Spread.xml");
    auto* copy = new cSprinkleEffect(*source);
    EXPECT_EQ(copy->getLifeRange(), Vector2(0.5f, 1.5f));
    EXPECT_EQ(copy->getRandAngle(), 30);
    EXPECT_EQ(copy->getInterval(), source->getInterval());
    ASSERT_NE(copy->getPrototype(), nullptr);
    // The copy needs its own prototype because a prototype is a child of its sprinkle; a shared
    // one would go with whichever sprinkle is deleted first. It stays hidden and disabled although
    // the document sets both to 1.
    EXPECT_NE(copy->getPrototype(), source->getPrototype());
    EXPECT_EQ(copy->getPrototype()->getParent(), copy);
    EXPECT_FALSE(copy->getPrototype()->getVisible());
    EXPECT_FALSE(copy->getPrototype()->isEnabled());
    EXPECT_EQ(copy->getPrototype()->getSpeed(), Vector2(30, -40));
    copy->startCount(2);
    frame();
    for (cWaterParticle* spark : copy->getParticles()) EXPECT_EQ(spark->getParent(), copy);
    // The prototype is a child too but is not counted among the particles.
    EXPECT_EQ(copy->getParticles().size(), 2u);
}

TEST_F(SprinkleEffectTest, AMissingDocumentFailsWithTheFileLayersMessageAndLeavesNoView) {
    const std::size_t live = liveCount();
    std::string trace;
    try {
        new cSprinkleEffect(nullptr, "Effects/None.xml");
    } catch (const std::string& e) {
        trace = e;
    }
    EXPECT_NE(trace.find("not found."), std::string::npos) << trace;
    EXPECT_NE(trace.find("cSprinkleEffect::cSprinkleEffect(cView* _parent, const String& _path)"), std::string::npos)
        << trace;
    // A frame passes before the count so that a view discarded while the constructor failed is
    // really deleted.
    frame();
    EXPECT_EQ(liveCount(), live);
}

} // namespace
