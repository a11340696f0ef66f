// The logo screen on the sample data: the logos in turn with their time, skipping by a key's press
// and release, the hand-over to one continuation exactly once, and the picture it draws.
#include "game/shell/Preload.h"

#include "engine/app/Engine.h"
#include "engine/app/Logic.h"
#include "engine/core/Profile.h"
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
        delete cProfile::instance();
        m_engine.reset();
        cGameFixture::TearDown();
    }
    // Everything of an earlier start gone: the engine, the player's files and the error log.
    void restart() {
        if (cPreload::instance()) delete cPreload::instance();
        delete cProfile::instance();
        m_engine.reset();
        m_context = sContext();
        std::filesystem::remove_all(common());
        std::filesystem::remove(m_dir.path() / "error.log");
        Platform::Headless::reset();
        Platform::Headless::paths().m_executable = (bin() / "quorvin").string();
        Platform::Headless::paths().m_userDataHome = (m_dir.path() / "home").string();
        Platform::services().windows = &m_windows;
        g_profileExist = g_noProfile = 0;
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
    // Drawn at its own size where "UI/logo.xml" puts it, fading in.
    const cControl& picture = screen.getPicture();
    EXPECT_EQ(picture.getSize(), Vector2(400, 300));
    EXPECT_EQ(picture.getPosition(), Vector2(400, 290));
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

TEST_F(PreloadTest, theLayoutPlacesEveryLogoWhichKeepsItsImageSize) {
    writeFile(data() / "UI/logo.xml", "<Logo Visible='1' Enable='1' position='250,180' size='10,10'/>");
    cPreload& screen = start();
    for (Int state : {1, 2, 3}) {
        frame();
        EXPECT_EQ(screen.getLogoState(), state);
        EXPECT_EQ(screen.getPicture().getPosition(), Vector2(250, 180));
        EXPECT_EQ(screen.getPicture().getSize(), Vector2(400, 300));
        tap();
    }
}

// Which way the end of the logos leads for each profile list; a profile made after a list that
// did not read takes no id that a file of the profiles directory carries.
TEST_F(PreloadTest, onlyAListNamingItsCurrentUserLeadsToTheProfileThatExists) {
    struct sCase {
        const char* name;
        const char* list;   // none: no list
        bool exists;
    };
    const sCase cases[] = {
        {"no list", nullptr, false},
        {"no current user", "<Profiles NextID='2' CurrentUser='' NowPlaying='0'><Profile Name='Ann' ID='1'/></Profiles>", false},
        {"does not parse", "<Profiles NextID='2' CurrentUser='Ann'><Profile Name='Ann'", false},
        {"names a user", "<Profiles NextID='2' CurrentUser='Ann' NowPlaying='0'><Profile Name='Ann' ID='1'/></Profiles>", true},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        const std::filesystem::path profiles = common() / "Profiles";
        if (c.list) {
            writeFile(profiles / "profiles.xml", c.list);
            writeFile(profiles / "00000001.xml", "<Props/>");
            writeFile(profiles / "00000001.save", "save");
        }
        start();
        frame();
        for (int k = 0; k < 3; ++k) {
            tap();
            frame();
        }
        EXPECT_EQ(g_profileExist, c.exists ? 1 : 0);
        EXPECT_EQ(g_noProfile, c.exists ? 0 : 1);
        if (std::string(c.name) != "does not parse") continue;
        EXPECT_EQ(readFile(profiles / "profiles.xml.damaged"), c.list);
        EXPECT_FALSE(std::filesystem::exists(profiles / "profiles.xml"));
        EXPECT_NE(errorLog().find("profiles.xml"), std::string::npos) << errorLog();
        // What the profile creation screen does next.
        cProfile bob(u"Bob");
        EXPECT_EQ(bob.getProfileID(), "00000002");
        EXPECT_EQ(readFile(profiles / "00000001.xml"), "<Props/>");
        EXPECT_EQ(readFile(profiles / "00000001.save"), "save");
    }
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
