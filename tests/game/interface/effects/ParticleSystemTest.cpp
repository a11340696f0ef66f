// The particle system's three runs at rate 8 (an interval of 0.125 s) over frames of the test's
// steps: counts emitted per frame, when a run ends, rates that are not above 0, a rate beyond the
// frame cap, a generator that gives nothing, the copy, and removal without a destroy verification.
#include "game/interface/effects/ParticleSystemMy.h"

#include "engine/ui/Picture.h"
#include "support/EffectsFixture.h"
#include "support/Errors.h"

#include <vector>

using namespace Engine;

namespace {

Int g_generated = 0;

// Pictures with no parent, counted; the fixture's end discards what is left.
cPicture* makePicture(const Vector2* _position) {
    ++g_generated;
    auto* picture = new cPicture(nullptr);
    picture->setPosition(*_position);
    return picture;
}
cPicture* makeNothing(const Vector2*) {
    ++g_generated;
    return nullptr;
}
Bool hidden(cPicture* _picture) { return !_picture->getVisible(); }

using cSystem = cParticleSystemMy<cPicture>;

class ParticleSystemTest : public TestSupport::cEffectsFixture {
protected:
    void SetUp() override {
        cEffectsFixture::SetUp();
        begin(0.375f);
        g_generated = 0;
    }
    // The counts emitted by each of the frames, one emission step a frame.
    std::vector<std::size_t> run(cSystem& _system, const std::vector<Float>& _steps) {
        std::vector<std::size_t> counts;
        for (Float step : _steps) {
            m_timer->setStep(step);
            const Int before = g_generated;
            _system.emit();
            counts.push_back(static_cast<std::size_t>(g_generated - before));
        }
        return counts;
    }
};

TEST_F(ParticleSystemTest, EachRunEmitsPerFrameAsItsTimerAllows) {
    struct sCase {
        const char* name;
        Bool timed;
        Float length; // the count, or the seconds
        std::vector<Float> steps;
        std::vector<std::size_t> emitted;
        Bool activeAfter;
    };
    const std::vector<sCase> cases{
        {"count 3 on a first frame of 0.375 s", false, 3, {0.375f, 0.375f, 0.375f}, {3, 0, 0}, false},
        {"count 10 on 0.375 s frames", false, 10, {0.375f, 0.375f, 0.375f, 0.375f}, {4, 3, 3, 0}, false},
        {"count 0 never ends", false, 0, {0.375f, 0.375f, 0.375f}, {4, 3, 3}, true},
        {"time 0 never ends", true, 0, {0.375f, 0.375f, 0.375f}, {4, 3, 3}, true},
        {"time 0.25 on one frame of 0.375 s", true, 0.25f, {0.375f, 0.375f}, {4, 0}, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cSystem system(nullptr, &makePicture, &hidden, 8);
        EXPECT_EQ(system.getInterval(), 0.125f);
        if (c.timed)
            system.startTime(c.length);
        else
            system.startCount(static_cast<UInt>(c.length));
        EXPECT_EQ(system.getTimer(), 0.125f); // the first particle comes at the next frame
        EXPECT_EQ(run(system, c.steps), c.emitted);
        EXPECT_EQ(system.isActive(), c.activeAfter);
        EXPECT_EQ(system.isEndless(), c.length == 0);
        std::size_t total = 0;
        for (std::size_t n : c.emitted) total += n;
        EXPECT_EQ(system.getParticles().size(), total);
    }
}

TEST_F(ParticleSystemTest, ARateNotAboveZeroEmitsNothingAndEndsACountOrTimeRunAtOnce) {
    for (const Float rate : {0.0f, -5.0f}) {
        SCOPED_TRACE(rate);
        cSystem counted(nullptr, &makePicture, &hidden, rate);
        counted.startCount(3);
        EXPECT_FALSE(counted.isActive());
        cSystem timed(nullptr, &makePicture, &hidden, rate);
        timed.startTime(1);
        EXPECT_FALSE(timed.isActive());
        // Without end it stays running and still makes nothing, frame after frame.
        cSystem endless(nullptr, &makePicture, &hidden, rate);
        endless.startCount(0);
        EXPECT_TRUE(endless.isActive());
        EXPECT_EQ(run(counted, {0.375f}), std::vector<std::size_t>{0});
        EXPECT_EQ(run(timed, {0.375f}), std::vector<std::size_t>{0});
        EXPECT_EQ(run(endless, {0.375f, 10, 0.375f}), (std::vector<std::size_t>{0, 0, 0}));
        // A rate made unusable while a run is under way ends it at its next frame.
        cSystem changed(nullptr, &makePicture, &hidden, 8);
        changed.startCount(100);
        changed.setInterval(cSystem::intervalOf(rate));
        EXPECT_EQ(run(changed, {0.375f}), std::vector<std::size_t>{0});
        EXPECT_FALSE(changed.isActive());
    }
    EXPECT_EQ(g_generated, 0);
}

TEST_F(ParticleSystemTest, AHugeRateMakesAtMostOneThousandAFrame) {
    cSystem endless(nullptr, &makePicture, &hidden, 1e9f);
    endless.startCount(0);
    EXPECT_EQ(run(endless, {0.1f, 0.1f}), (std::vector<std::size_t>{1000, 1000}));
    EXPECT_EQ(endless.getTimer(), 0); // the rest of the frame's timer is dropped
    cSystem counted(nullptr, &makePicture, &hidden, 1e9f);
    counted.startCount(2500);
    EXPECT_EQ(run(counted, {0.1f, 0.1f, 0.1f, 0.1f}), (std::vector<std::size_t>{1000, 1000, 500, 0}));
    EXPECT_FALSE(counted.isActive());
    // A timed run still ends after its duration, the dropped time counted.
    cSystem timed(nullptr, &makePicture, &hidden, 1e9f);
    timed.startTime(0.15f);
    EXPECT_EQ(run(timed, {0.1f, 0.1f, 0.1f}), (std::vector<std::size_t>{1000, 1000, 0}));
    EXPECT_FALSE(timed.isActive());
}

TEST_F(ParticleSystemTest, AParticleTheGeneratorDoesNotGiveCountsAsEmitted) {
    cSystem system(nullptr, &makeNothing, &hidden, 8);
    system.startCount(3);
    EXPECT_EQ(run(system, {0.375f}), std::vector<std::size_t>{3});
    EXPECT_EQ(system.getEmitted(), 3u);
    EXPECT_FALSE(system.isActive());
    EXPECT_TRUE(system.getParticles().empty());
    // Without a generator the system makes none.
    cSystem bare(nullptr, nullptr, &hidden, 8);
    bare.startCount(0);
    bare.emit();
    EXPECT_TRUE(bare.getParticles().empty());
}

TEST_F(ParticleSystemTest, ACopyKeepsTheRunAndTheIntervalButNothingEmitted) {
    cSystem source(nullptr, &makePicture, &hidden, 8);
    source.startCount(10);
    run(source, {0.375f});
    const cSystem copy(source);
    EXPECT_EQ(copy.getInterval(), 0.125f);
    EXPECT_EQ(copy.getCount(), 10u);
    EXPECT_TRUE(copy.isActive());
    EXPECT_EQ(copy.getMode(), 0);
    EXPECT_EQ(copy.getEmitted(), 0u);
    EXPECT_EQ(copy.getTimer(), 0);
    EXPECT_TRUE(copy.getParticles().empty());
}

TEST_F(ParticleSystemTest, RemovalHandsOverFinishedParticlesAndNeedsItsVerification) {
    cSystem system(nullptr, &makePicture, &hidden, 8);
    system.startCount(3);
    run(system, {0.375f});
    std::vector<cPicture*> made = system.getParticles();
    ASSERT_EQ(made.size(), 3u);
    for (cPicture* p : made) p->show();
    made[1]->hide();
    system.removeParticles();
    EXPECT_EQ(system.getParticles(), (std::vector<cPicture*>{made[0], made[2]}));
    EXPECT_TRUE(cScavenger::isDiscarded(made[1]));
    // A particle deleted elsewhere leaves the list untouched.
    discard(made[0], ENGINE_WHERE);
    cScavenger::free();
    system.removeParticles();
    EXPECT_EQ(system.getParticles(), std::vector<cPicture*>{made[2]});

    cSystem unchecked(nullptr, &makePicture, nullptr, 8);
    EXPECT_EQ(TestSupport::errorOf([&] { unchecked.removeParticles(); }), "Not set destroy verification function.");
}

} // namespace
