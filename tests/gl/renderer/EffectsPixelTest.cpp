// Effects drawn by the renderer on an offscreen OpenGL context: a flying number half way through
// its flight draws its icon at half alpha over the cleared background, a progress bar loaded with
// "angle" 90 draws its back turned with it, a sprinkle's spark three quarters through its life draws
// grown and at half alpha, and a comet tail's particle draws in the colour of its table beside the
// glow the tail left.
#include "engine/core/Timer.h"
#include "engine/graphics/Texture.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"
#include "engine/ui/View.h"
#include "game/interface/effects/FlyingNumber.h"
#include "game/interface/effects/GlowEffect.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/interface/effects/SprinkleEffect.h"
#include "game/interface/effects/TailEffect.h"
#include "gl/GlTestSupport.h"
#include "platform/codecs/DdsWriter.h"
#include "platform/gl/EglGpu.h"
#include "support/GraphicsFixture.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Engine;
using namespace Platform;
using namespace TestSupport;

namespace {

constexpr UInt kBack = 0xFF204060u;
constexpr UInt kRed = 0xFFFF0000u;
constexpr UInt kGreen = 0xFF00FF00u;
constexpr UInt kBlue = 0xFF0000FFu;
constexpr UInt kWhite = 0xFFFFFFFFu;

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

class EffectsPixels : public cGraphicsFixture {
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
    void image(const char* _name, Int _width, Int _height, UInt _colour) {
        sImage picture;
        picture.width = _width;
        picture.height = _height;
        picture.hasAlpha = true;
        picture.pixels.assign(static_cast<std::size_t>(_width * _height), _colour);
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

TEST_F(EffectsPixels, aFlyingNumberHalfWayThroughItsFlightDrawsItsIconAtHalfAlpha) {
    image("red.dds", 8, 8, kRed);
    std::string icons;
    for (Int k = 0; k < 5; ++k) icons += "<Icon Visible='1' Picture='Textures/red.dds' size='8,8'/>";
    // No font: the amount draws no letters, only the icon shows.
    writeFile(root() / "Effects/FlyingNumber.xml",
        "<FlyingNumber Visible='1' Enable='1' size='0,0' fly_up_dir='0,-8' fly_up_time='1'>"
        "<Number Visible='1' Enable='1' Localized='0'/><Icons>" +
            icons + "</Icons></FlyingNumber>");
    start();
    cQuarterTimer timer;
    auto* number = new cFlyingNumber(nullptr, Vector2(32, 30), -12, 4, false);
    number->process();
    number->process();
    ASSERT_FLOAT_EQ(number->getIcon()->getAlpha(), 0.5f);
    const sImage out = frame();
    // Risen by half of 8: the 8 × 8 icon covers x 28 to 35 and y 22 to 29.
    const UInt half =
        0xFF000000u | ((0xFF * 128 + 0x20 * 127) / 255) << 16 | ((0x40 * 127) / 255) << 8 | ((0x60 * 127) / 255);
    for (const auto& [x, y] : {std::pair{28, 22}, std::pair{32, 26}, std::pair{35, 29}})
        EXPECT_TRUE(near(at(out, x, y), half, 3)) << x << ", " << y;
    for (const auto& [x, y] : {std::pair{27, 26}, std::pair{36, 26}, std::pair{32, 21}, std::pair{32, 30}})
        EXPECT_EQ(at(out, x, y), kBack) << x << ", " << y;
}

TEST_F(EffectsPixels, aProgressBarLoadedWithAngle90DrawsItsBackTurnedWithIt) {
    image("bar.dds", 4, 4, kBlue);
    image("back.dds", 4, 4, kGreen);
    writeFile(root() / "UI/Bar.xml",
        "<Progress Visible='1' Picture='Textures/bar.dds' position='32,24' size='20,4' angle='90' deep='2'"
        " Side='1' ProgressCurrentValue='100'>"
        "<Back Visible='1' Picture='Textures/back.dds' size='28,8' deep='1'/></Progress>");
    start();
    auto* bar = new cProgressFloatExt(nullptr);
    iXML* document = cache().getXML("UI/Bar.xml");
    bar->loadXML(document);
    document->release();
    bar->show();
    const sImage out = frame();
    // Turned, the bar covers x 30 to 33 and y 14 to 33, its back x 28 to 35 and y 10 to 37.
    EXPECT_EQ(at(out, 32, 24), kBlue);
    EXPECT_EQ(at(out, 32, 11), kGreen);
    EXPECT_EQ(at(out, 34, 24), kGreen);
    EXPECT_EQ(at(out, 32, 36), kGreen);
    // Unturned, the back would reach these.
    EXPECT_EQ(at(out, 20, 24), kBack);
    EXPECT_EQ(at(out, 44, 24), kBack);
    EXPECT_EQ(at(out, 32, 8), kBack);
}

TEST_F(EffectsPixels, aSparkThreeQuartersThroughItsLifeDrawsGrownAtHalfAlpha) {
    image("red.dds", 8, 8, kRed);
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

TEST_F(EffectsPixels, aTailParticleDrawsInItsTablesColourBesideTheGlowItsTailLeft) {
    image("white.dds", 8, 8, kWhite);
    image("blue.dds", 8, 8, kBlue);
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
