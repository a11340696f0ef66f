// The demo screen read from the sample data: its controls draw in depth order and, at equal depth,
// in creation order, each as a chunk of its own picture (the box as a unit) on the recording
// device; the panel fades in and the frames play.
#include "game/shell/DemoScreen.h"

#include "engine/app/Logic.h"
#include "engine/core/Timer.h"
#include "engine/graphics/Texture.h"
#include "engine/input/Input.h"
#include "engine/sound/SoundKinds.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"
#include "support/GraphicsFixture.h"

#include <filesystem>

using namespace Engine;

namespace {

class DemoScreenTest : public TestSupport::cGraphicsFixture {
protected:
    void SetUp() override {
        cGraphicsFixture::SetUp();
        const std::filesystem::path data = QUORVIN_DATA_DIR;
        std::filesystem::create_directories(root() / "UI");
        std::filesystem::copy(data / "UI", root() / "UI", std::filesystem::copy_options::recursive);
        for (const char* folder : {"Textures/Demo", "Models", "Sounds"}) {
            std::filesystem::create_directories(root() / folder);
            std::filesystem::copy(data / folder, root() / folder, std::filesystem::copy_options::recursive);
        }
        registerSoundResourceKinds();
        start();
    }
    void TearDown() override {
        for (cView* view : cView::getLiveViews()) discard(view, ENGINE_WHERE);
        cScavenger::free();
        cGraphicsFixture::TearDown();
    }
    // The device texture of the picture at that path.
    UInt handleOf(const char* path) {
        cTexture* t = texture(path);
        t->release();
        return t->getTexture().handle;
    }
};

TEST_F(DemoScreenTest, TheDocumentsControlsDrawInDepthOrderAndEqualDepthsInCreationOrder) {
    cDemoScreen::open();
    cDemoScreen::open();   // once
    ASSERT_TRUE(cDemoScreen::instance());
    graphics().beginRender();
    UI::forEachVisible(&cLogic::draw);
    graphics().endRender();
    std::vector<UInt> drawn;
    for (const sChunk& chunk : graphics().getChunks()) drawn.push_back(chunk.unit ? 0 : chunk.texture);
    // The box next, as a unit of its own, made before the buttons at its depth, which come after.
    ASSERT_GT(drawn.size(), 7u);
    drawn.resize(7);
    EXPECT_EQ(drawn, (std::vector<UInt> {handleOf("Textures/Demo/back.png"), handleOf("Textures/Demo/frames.png"),
                                         handleOf("Textures/Demo/sun.png"), handleOf("Textures/Demo/panel.png"),
                                         handleOf("Textures/Demo/bar.png"), handleOf("Textures/Demo/lid.png"), 0}));
    cControl* box = cDemoScreen::instance()->getModel();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(graphics().getChunks()[6].unit, &box->getUnit());
    EXPECT_NE(box->getUnit().mesh, nullptr);
    EXPECT_TRUE(box->getUnit().lighting);
    // The bar shows 60 of 100 from its left edge, its lid on the cut edge.
    cProgressFloat* bar = cDemoScreen::instance()->getProgress();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getSprite().corners[1].x, 440);
    EXPECT_EQ(bar->getLid()->getPosition(), Vector2(440, 480));
}

TEST_F(DemoScreenTest, ThePanelFadesInAndTheFramesPlay) {
    cTimer timer(cTimer::CLOCK_MILLISECONDS);
    cLogic logic;
    cDemoScreen::open();
    cAlphaBack* panel = cDemoScreen::instance()->getPanel();
    ASSERT_NE(panel, nullptr);
    auto* frames = static_cast<cPicture*>(cDemoScreen::instance()->getCreated()[1]);
    for (Int k = 0; k < 12; ++k) {
        Platform::Headless::clock().m_now += 50;
        logic.process();
    }
    EXPECT_EQ(panel->getLevel(), 1.0f);
    EXPECT_EQ(frames->getCurrentFrame(), 1u);   // 0.6 s into 4 s of 8 frames
}

// A click on the plain button counts up on the digits; the slider sets the progress bar.
TEST_F(DemoScreenTest, TheCountingButtonAndTheSliderWork) {
    cInput input(m_context);
    input.acquireDevices();
    cTimer timer(cTimer::CLOCK_MILLISECONDS);
    cLogic logic;
    cDemoScreen::open();
    cDemoScreen* screen = cDemoScreen::instance();
    ASSERT_NE(screen->getCountButton(), nullptr);
    ASSERT_NE(screen->getUnits(), nullptr);
    const auto frame = [&] {
        Platform::Headless::clock().m_now += 50;
        logic.process();
    };
    const auto clickAt = [&](Float _x, Float _y) {
        UI::getCursorPosition() = Vector2(_x, _y);
        Platform::Headless::input().mouseMove(1, 0);
        frame();
        Platform::Headless::input().mouseButton(0, true);
        frame();
        Platform::Headless::input().mouseButton(0, false);
        frame();
    };
    for (Int k = 0; k < 12; ++k) clickAt(300, 80);
    EXPECT_EQ(screen->getCount(), 12);
    EXPECT_EQ(screen->getTens()->getCurrentFrame(), 1u);
    EXPECT_EQ(screen->getUnits()->getCurrentFrame(), 2u);
    EXPECT_EQ(screen->getCountButton()->getState(), eButtonState::Hover);
    // The bar runs from x = 250 to 550.
    clickAt(325, 545);
    EXPECT_FLOAT_EQ(screen->getScrollBox()->getValue(), 25);
    EXPECT_FLOAT_EQ(screen->getProgress()->m_currentValue, 25);
    // The deep buttons overlap at (320, 340): only the deeper one is hovered.
    UI::getCursorPosition() = Vector2(320, 340);
    Platform::Headless::input().mouseMove(1, 0);
    frame();
    EXPECT_EQ(screen->getDeepHigh()->getState(), eButtonState::Hover);
    EXPECT_EQ(screen->getDeepLow()->getState(), eButtonState::Normal);
}

} // namespace
