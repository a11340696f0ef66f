// The logo screen on the sample data: the logos in turn with their time, skipping by a key's press
// and release, the hand-over to one continuation exactly once, and the picture it draws.
#include "game/shell/Preload.h"

#include "engine/app/Engine.h"
#include "engine/app/Logic.h"
#include "engine/graphics/Graphics.h"
#include "support/GameFixture.h"

#include <filesystem>

using namespace Engine;
using namespace TestSupport;

namespace {

Int g_profileExist = 0;
Int g_noProfile = 0;
void onProfileExist() { ++g_profileExist; }
void onNoProfile() { ++g_noProfile; }

constexpr UInt KEY_SPACE = 0x39;

class PreloadTest : public cGameFixture {
protected:
    void SetUp() override {
        cGameFixture::SetUp();
        g_profileExist = g_noProfile = 0;
    }
    void TearDown() override {
        if (cPreload::instance()) delete cPreload::instance();
        m_engine.reset();
        cGameFixture::TearDown();
    }
    cPreload& start() {
        m_engine = std::make_unique<cEngine>(m_context);
        Platform::sEvent activate;
        activate.type = Platform::eEventType::Activate;
        m_engine->windowEvent(activate);
        return *new cPreload(&onProfileExist, &onNoProfile);
    }
    // Frames of 50 ms for that many seconds.
    void run(Float seconds) {
        for (Int k = 0; k < static_cast<Int>(seconds * 20 + 0.5f); ++k) frame();
    }
    void frame() {
        Platform::Headless::clock().m_now += 50;
        cLogic::instance()->process();
    }
    void tap() {
        Platform::Headless::input().pressKey(KEY_SPACE);
        Platform::Headless::input().releaseKey(KEY_SPACE);
    }
    String shownLogo() {
        cTexture* picture = cPreload::instance() ? cPreload::instance()->getPicture().getTexture() : nullptr;
        return picture ? picture->getName() : String();
    }

    sContext m_context;
    std::unique_ptr<cEngine> m_engine;
};

TEST_F(PreloadTest, eachLogoStaysFourSecondsAndTheLastHandsOverOnce) {
    cPreload& screen = start();
    frame();
    EXPECT_EQ(screen.getLogoState(), 1);
    EXPECT_EQ(shownLogo(), "logo.jpg");
    // Drawn at its own size in the middle of the screen, fading in.
    const cControl& picture = screen.getPicture();
    EXPECT_EQ(picture.getSize(), Vector2(400, 300));
    EXPECT_EQ(picture.getPosition(), Vector2(400, 300));
    run(1);
    EXPECT_NEAR(picture.getColor().a, 0.5f, 0.05f);
    run(2.9f);
    EXPECT_EQ(screen.getLogoState(), 1);
    run(0.2f);
    EXPECT_EQ(screen.getLogoState(), 2);
    EXPECT_EQ(shownLogo(), "logo/logo2.jpg");
    run(4.1f);
    EXPECT_EQ(screen.getLogoState(), 3);
    EXPECT_EQ(g_noProfile, 0);
    run(4.2f);
    EXPECT_EQ(g_noProfile, 1);
    run(3);   // the fade out, then the deferred deletion
    EXPECT_FALSE(cPreload::instance());
    EXPECT_EQ(g_noProfile, 1);
    EXPECT_EQ(g_profileExist, 0);
}

TEST_F(PreloadTest, withoutTheFirstLogoTheScreenStartsWithTheSecond) {
    std::filesystem::remove(data() / "Logo.jpg");
    cPreload& screen = start();
    frame();
    EXPECT_EQ(screen.getLogoState(), 2);
    EXPECT_EQ(shownLogo(), "logo/logo2.jpg");
    // The picture is what the frame draws: one sprite with the logo's texture.
    const auto& chunks = static_cast<cGraphics*>(iGraphics::instance())->getChunks();
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_NE(chunks[0].texture, 0u);
}

TEST_F(PreloadTest, aPressAndReleaseSkipsALogoAndOnTheLastEndsTheScreenExactlyOnce) {
    cPreload& screen = start();
    frame();
    Platform::Headless::input().pressKey(KEY_SPACE);
    frame();
    EXPECT_EQ(screen.getLogoState(), 1);   // a press alone does nothing
    Platform::Headless::input().releaseKey(KEY_SPACE);
    frame();
    EXPECT_EQ(screen.getLogoState(), 2);
    tap();
    frame();
    EXPECT_EQ(screen.getLogoState(), 3);
    tap();
    frame();
    EXPECT_TRUE(screen.isDone());
    EXPECT_EQ(g_noProfile, 1);
    tap();
    tap();
    frame();
    run(3);
    EXPECT_EQ(g_noProfile, 1);
    EXPECT_FALSE(cPreload::instance());
}

} // namespace
