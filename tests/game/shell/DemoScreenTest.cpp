// The demo screen read from the sample data: its controls draw in depth order and, at equal depth,
// in creation order, each as a chunk of its own picture on the recording device; the panel fades in.
#include "game/shell/DemoScreen.h"

#include "engine/app/Logic.h"
#include "engine/core/Timer.h"
#include "engine/graphics/Texture.h"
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
        std::filesystem::create_directories(root() / "Textures/Demo");
        std::filesystem::copy(data / "Textures/Demo", root() / "Textures/Demo", std::filesystem::copy_options::recursive);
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
    for (const sChunk& chunk : graphics().getChunks()) drawn.push_back(chunk.texture);
    EXPECT_EQ(drawn, (std::vector<UInt> {handleOf("Textures/Demo/back.png"), handleOf("Textures/Demo/frames.png"),
                                         handleOf("Textures/Demo/sun.png"), handleOf("Textures/Demo/panel.png"),
                                         handleOf("Textures/Demo/bar.png"), handleOf("Textures/Demo/lid.png")}));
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

} // namespace
