// The new-control effect: emitter points spread along a 100 × 50 rectangle from a seeded start,
// the first sparks of every emitter reaching the border together, the end once the last spark has
// gone with its sound played once on the memory audio device, the counts and rates that end it on
// its first frame, the cap on "EmittersCount", a parent deleted under it, and a missing document.
#include "game/interface/effects/NewControlEffect.h"

#include "engine/core/Random.h"
#include "platform/headless/Headless.h"
#include "support/EffectsFixture.h"

#include <cmath>
#include <string>

using namespace Engine;

namespace {

const Rect kRect(100, 100, 200, 150);
const Vector2 kCentre(150, 125);

class NewControlEffectTest : public TestSupport::cEffectsFixture {
protected:
    void SetUp() override {
        cEffectsFixture::SetUp();
        document("Effects/Sparks.xml", sparks("EmittersCount='4' ParticlesCount='3' Frequency='10'"));
    }
    // A document without spread or gravity, sparks living 5 s unless the keys say otherwise, at 100
    // units a second towards the farthest point, with these keys.
    static std::string sparks(const std::string& _keys, const std::string& _sound = "") {
        const std::string life = _keys.find("LiveTime") == std::string::npos ? " LiveTime='5,5'" : "";
        return "<E Visible='1' Enable='1' size='4,4' alpha='0' SpeedModule='100' RandAngle='0' Speed='0,0' "
               "Gravity='0,0'" +
            life + " " + _keys + " " + _sound + "/>";
    }
    // A shown, enabled control at depth 10 and an effect over its rectangle, as the creators make it.
    cNewControlEffect* effect(const String& _path) {
        m_control = new cControl(nullptr);
        m_control->setDeep(10);
        m_control->show();
        m_control->enable();
        auto* made = new cNewControlEffect(m_control, kRect, 11, _path);
        made->show();
        return made;
    }

    cControl* m_control = nullptr;
};

TEST_F(NewControlEffectTest, FourEmittersStand75ApartAlongTheBorderFromARandomStart) {
    begin();
    seedRandom(5);
    cNewControlEffect* fx = effect("Effects/Sparks.xml");
    seedRandom(5);
    const Float start = static_cast<Float>(randomInt()) * 300 / 32767;
    ASSERT_EQ(fx->getEmitterPoints().size(), 4u);
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(fx->getEmitterPoints()[k], rectPerimeterPoint(kRect, start + 75 * static_cast<Float>(k))) << k;
    EXPECT_EQ(fx->getPosition(), Vector2(0, 0));
    // The prototype sprinkle went at once: only the emitters are left, at the centre.
    const std::vector<cSprinkleEffect*> emitters = fx->getEmitters();
    ASSERT_EQ(emitters.size(), 4u);
    EXPECT_EQ(fx->getChildCount(), 4u);
    Float maxDist = 0;
    for (const Vector2& p : fx->getEmitterPoints())
        maxDist = std::max(maxDist, std::hypot(p.x - kCentre.x, p.y - kCentre.y));
    for (std::size_t k = 0; k < 4; ++k) {
        const cSprinkleEffect* e = emitters[k];
        EXPECT_EQ(e->getPosition(), kCentre);
        EXPECT_EQ(e->getDeep(), 11);
        EXPECT_EQ(e->getAlpha(), 0);
        EXPECT_TRUE(e->isActive());
        EXPECT_EQ(e->getCount(), 3u);
        EXPECT_FLOAT_EQ(e->getInterval(), 0.1f);
        const Vector2 d(fx->getEmitterPoints()[k].x - kCentre.x, fx->getEmitterPoints()[k].y - kCentre.y);
        EXPECT_FLOAT_EQ(e->getPrototype()->getSpeed().x, d.x * 100 / maxDist);
        EXPECT_FLOAT_EQ(e->getPrototype()->getSpeed().y, d.y * 100 / maxDist);
    }
}

TEST_F(NewControlEffectTest, TheFirstSparksOfAllEmittersReachTheBorderInTheSameFrame) {
    const Float step = 0.01f;
    begin(step);
    seedRandom(11);
    cNewControlEffect* fx = effect("Effects/Sparks.xml");
    const std::vector<cSprinkleEffect*> emitters = fx->getEmitters();
    ASSERT_EQ(emitters.size(), 4u);
    Float maxDist = 0;
    for (const Vector2& p : fx->getEmitterPoints())
        maxDist = std::max(maxDist, std::hypot(p.x - kCentre.x, p.y - kCentre.y));
    frame(); // each emitter throws its first spark
    std::vector<cViewHandle<cWaterParticle>> first;
    for (cSprinkleEffect* e : emitters) {
        ASSERT_EQ(e->getParticles().size(), 1u);
        first.emplace_back(e->getParticles()[0]);
    }
    std::vector<Int> arrived(4, -1);
    for (Int n = 1; n < 200; ++n) {
        frame();
        for (std::size_t k = 0; k < 4; ++k) {
            const Vector2& p = first[k]->getPosition();
            const Vector2& target = fx->getEmitterPoints()[k];
            if (arrived[k] < 0 &&
                std::hypot(p.x - kCentre.x, p.y - kCentre.y) >= std::hypot(target.x - kCentre.x, target.y - kCentre.y))
                arrived[k] = n;
        }
    }
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(arrived[k], arrived[0]) << k;
    EXPECT_NEAR(static_cast<Float>(arrived[0]) * step, maxDist / 100, step);
}

TEST_F(NewControlEffectTest, ItGoesOnceItsLastSparkHasGoneAndPlaysItsSoundOnce) {
    document("Effects/Short.xml",
        sparks("EmittersCount='3' ParticlesCount='2' Frequency='4' LiveTime='0.5,0.5'", "Sound='Sounds/sparkle.wav'"));
    begin(0.25f);
    auto& audio = Platform::Headless::audio();
    audio.m_output.clear();
    const std::size_t live = liveCount();
    cViewHandle<cNewControlEffect> fx = effect("Effects/Short.xml");
    // Both sparks of an emitter at the first frame (its timer starts at one interval), living 0.5 s:
    // they die at the fourth frame and go at the fifth, the effect at the sixth.
    frames(5);
    ASSERT_TRUE(fx.isValid());
    for (cSprinkleEffect* e : fx->getEmitters()) EXPECT_TRUE(e->getParticles().empty());
    frame();
    EXPECT_FALSE(fx.isValid());
    EXPECT_EQ(liveCount(), live + 1); // the control the sparks were over
    // One play of the 0.3 s sound at the device's 48000 Hz, from its first sample, nothing after.
    audio.render(48000);
    std::size_t last = 0, sounding = 0;
    for (std::size_t k = 0; k < audio.m_output.size(); k += 2) {
        if (audio.m_output[k] != 0) {
            last = k / 2;
            ++sounding;
        }
    }
    EXPECT_GT(sounding, 48000u / 10);
    EXPECT_LT(last, 48000u * 31 / 100);
}

TEST_F(NewControlEffectTest, NoEmittersNoSparksOrARateNotAboveZeroEndItOnItsFirstFrame) {
    const std::string cases[] = {"EmittersCount='0'", "EmittersCount='4' ParticlesCount='0'",
        "EmittersCount='4' Frequency='0'", "EmittersCount='4' Frequency='-5'"};
    Int n = 0;
    for (const std::string& keys : cases) document("Effects/End" + std::to_string(n++) + ".xml", sparks(keys));
    begin();
    for (Int k = 0; k < n; ++k) {
        SCOPED_TRACE(cases[k]);
        const std::size_t live = liveCount();
        cViewHandle<cNewControlEffect> fx = effect("Effects/End" + std::to_string(k) + ".xml");
        frame();
        EXPECT_FALSE(fx.isValid());
        EXPECT_EQ(liveCount(), live + 1);
    }
}

TEST_F(NewControlEffectTest, AHugeEmittersCountMakesAtMost256) {
    document("Effects/Many.xml", sparks("EmittersCount='4294967295' ParticlesCount='1'"));
    begin();
    cNewControlEffect* fx = effect("Effects/Many.xml");
    EXPECT_EQ(fx->getEmittersCount(), 4294967295ul);
    EXPECT_EQ(fx->getEmitterPoints().size(), 256u);
    EXPECT_EQ(fx->getEmitters().size(), 256u);
}

TEST_F(NewControlEffectTest, TheControlDeletedUnderARunningEffectTakesItAlong) {
    begin();
    const std::size_t live = liveCount();
    cViewHandle<cNewControlEffect> fx = effect("Effects/Sparks.xml");
    frames(2);
    discard(m_control, ENGINE_WHERE);
    frame();
    EXPECT_FALSE(fx.isValid());
    frame();
    EXPECT_EQ(liveCount(), live);
}

TEST_F(NewControlEffectTest, AMissingDocumentFailsWithTheFileLayersMessageAndLeavesNoView) {
    begin();
    const std::size_t live = liveCount();
    std::string trace;
    try {
        new cNewControlEffect(nullptr, kRect, 1, "Effects/None.xml");
    } catch (const std::string& e) {
        trace = e;
    }
    EXPECT_NE(trace.find("not found."), std::string::npos) << trace;
    EXPECT_NE(trace.find("cNewControlEffect::cNewControlEffect(cView* _parent, const Rect& _rect, Float _deep, const "
                         "String& _path)"),
        std::string::npos)
        << trace;
    frame();
    EXPECT_EQ(liveCount(), live);
}

} // namespace
