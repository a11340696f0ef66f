// Particles drawn by the renderer on an offscreen OpenGL context: a sprinkle's spark three quarters
// through its life draws grown and at half alpha, and a comet tail's particle draws in the colour of
// its table beside the glow the tail left.
#include "engine/core/Timer.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"
#include "engine/ui/View.h"
#include "game/interface/effects/GlowEffect.h"
#include "game/interface/effects/SprinkleEffect.h"
#include "game/interface/effects/TailEffect.h"
#include "gl/GlTestSupport.h"
#include "platform/codecs/DdsWriter.h"
#include "platform/gl/EglGpu.h"
#include "support/GraphicsFixture.h"

#include <cstdio>
#include <cstdlib>

using namespace Engine;
using namespace Platform;
using namespace TestSupport;

namespace {

constexpr UInt kBack = 0xFF204060u;
constexpr UInt kRed = 0xFFFF0000u;
constexpr UInt kWhite = 0xFFFFFFFFu;
constexpr UInt kBlue = 0xFF0000FFu;

// Every frame lasts a quarter of a second.
class cQuarterTimer : public cTimer {
public:
    cQuarterTimer() : cTimer(CLOCK_MILLISECONDS) {}
    void process() override {}
    Float getFrameTime() override { return 0.25f; }
};

using GlTest::near;

// What the frame driver does with a shown control.
void draw(cControl* _control) {
    iGraphics::instance()->render(
        _control->getSprite(), _control->getTexture(), static_cast<Int>(_control->getRenderType()));
}

class ParticlesPixels : public cGraphicsFixture {
protected:
    void SetUp() override {
        cGraphicsFixture::SetUp();
        Platform::services().gpu = &m_gpu;
        constants("<graphics back_color='0x204060'/>");
        settings("width='64' height='48'");
    }
    void TearDown() override {
        for (cView* view : cView::getLiveViews()) discard(view, ENGINE_WHERE);
        cScavenger::free();
        cWaterParticle::setGravity(cWaterParticle::DEFAULT_GRAVITY);
        cTailParticle::setGravity(cTailParticle::DEFAULT_GRAVITY);
        cGraphicsFixture::TearDown();
    }
    void image(const char* _name, UInt _colour) {
        sImage picture;
        picture.width = 8;
        picture.height = 8;
        picture.hasAlpha = true;
        picture.pixels.assign(64, _colour);
        const std::vector<unsigned char> dds = encodeDds(picture);
        writeFile(root() / "Textures" / _name, std::string(dds.begin(), dds.end()));
    }
    sImage frame() {
        graphics().beginRender();
        UI::forEachVisible(&draw);
        graphics().endRender();
        sImage out;
        EXPECT_EQ(graphics().getDevice()->readBackBuffer(out), S_OK);
        return out;
    }
    static UInt at(const sImage& _image, Int _x, Int _y) { return _image.pixels[std::size_t(_y) * _image.width + _x]; }

    Gl::cEglGpu m_gpu;
};

TEST_F(ParticlesPixels, aSparkThreeQuartersThroughItsLifeDrawsGrownAtHalfAlpha) {
    image("red.dds", kRed);
    writeFile(root() / "Effects/Sparks.xml",
        "<S Visible='1' Enable='1' Picture='Textures/red.dds' size='4,4' MaxScale='3' Speed='0,0'"
        " Gravity='0,0' RandAngle='0' LiveTime='2,2' Frequency='4'/>");
    start();
    cQuarterTimer timer;
    auto* sprinkle = new cSprinkleEffect(nullptr, "Effects/Sparks.xml");
    sprinkle->setAlpha(0); // as an emitter of the new-control effect: only its sparks are seen
    sprinkle->setPosition(Vector2(32, 24));
    sprinkle->startCount(1);
    sprinkle->process();
    ASSERT_EQ(sprinkle->getParticles().size(), 1u);
    cWaterParticle* spark = sprinkle->getParticles()[0];
    for (Int k = 0; k < 6; ++k) spark->process(); // age 1.5 of 2
    ASSERT_FLOAT_EQ(spark->getAlpha(), 0.5f);
    const sImage out = frame();
    // 4 × (1 + 2 × 0.75) = 10 wide: x 27 to 36 and y 19 to 28.
    const UInt half =
        0xFF000000u | ((0xFF * 128 + 0x20 * 127) / 255) << 16 | ((0x40 * 127) / 255) << 8 | ((0x60 * 127) / 255);
    for (const auto& [x, y] : {std::pair{27, 19}, std::pair{32, 24}, std::pair{36, 28}})
        EXPECT_TRUE(near(at(out, x, y), half, 3)) << x << ", " << y;
    for (const auto& [x, y] : {std::pair{26, 24}, std::pair{37, 24}, std::pair{32, 18}, std::pair{32, 29}})
        EXPECT_EQ(at(out, x, y), kBack) << x << ", " << y;
}

TEST_F(ParticlesPixels, aTailParticleDrawsInItsTablesColourBesideTheGlowItsTailLeft) {
    image("white.dds", kWhite);
    image("blue.dds", kBlue);
    writeFile(root() / "Effects/Tail.xml",
        "<T Visible='1' Enable='1' Picture='Textures/white.dds' size='8,8' deep='2' Gravity='0,0'"
        " LiveTime='1,1' Frequency='2' Radius='0' GlowShowTime='1' GlowSize='8,8'>"
        "<ColorTable><Color Color='FF00FF00'/></ColorTable></T>");
    writeFile(root() / "Effects/GlowEffect.xml",
        "<G Visible='1' Enable='1' Picture='Textures/blue.dds' position='20,0' deep='1'/>");
    start();
    cQuarterTimer timer;
    auto* tail = new cTailEffect(nullptr, "Effects/Tail.xml");
    tail->setPosition(Vector2(16, 24));
    tail->activate(0.25f);
    tail->process(); // one particle and one glow
    ASSERT_EQ(tail->getParticles().size(), 1u);
    cTailParticle* particle = tail->getParticles()[0];
    particle->process(); // shrunk by a quarter of its width
    EXPECT_EQ(particle->getSize(), Vector2(6, 6));
    const sImage out = frame();
    // The particle: x 13 to 18, y 21 to 26, green; the glow at (36, 24): x 32 to 39, y 20 to 27.
    for (const auto& [x, y] : {std::pair{13, 21}, std::pair{16, 24}, std::pair{18, 26}})
        EXPECT_EQ(at(out, x, y), 0xFF00FF00u) << x << ", " << y;
    for (const auto& [x, y] : {std::pair{12, 24}, std::pair{19, 24}, std::pair{16, 20}, std::pair{16, 27}})
        EXPECT_EQ(at(out, x, y), kBack) << x << ", " << y;
    for (const auto& [x, y] : {std::pair{32, 20}, std::pair{36, 24}, std::pair{39, 27}})
        EXPECT_EQ(at(out, x, y), kBlue) << x << ", " << y;
    EXPECT_EQ(at(out, 31, 24), kBack);
    EXPECT_EQ(at(out, 40, 24), kBack);
}

} // namespace
