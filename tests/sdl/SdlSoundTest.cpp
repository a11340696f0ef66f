// The sound service on the real backend, over SDL's dummy audio driver: the sample data's sounds
// load through the file layer and the resource cache and play to their end.
#include "engine/core/FileManager.h"
#include "engine/resource/ResourceManager.h"
#include "engine/sound/Channel.h"
#include "engine/sound/SoundManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

using namespace Engine;

TEST(SdlSound, theSampleSoundsPlayToTheirEndOnTheDummyDriver) {
    TestSupport::cTempDir home;
    setenv("XDG_DATA_HOME", home.str().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        cFileManager files(QUORVIN_DATA_DIR, "pack");
        cResourceManager cache;
        cSoundManager sounds;
        ASSERT_FALSE(sounds.isDisabled());
        iResource* coin = cache.getSound("Sounds/coin.ogg");    // 22050 Hz
        iResource* click = cache.getSound("Sounds/click.wav");
        std::unique_ptr<cChannel> a(sounds.playSound(coin, false, true));
        std::unique_ptr<cChannel> b(sounds.playMusic(click, false, true));
        EXPECT_TRUE(a->isPlaying());
        EXPECT_TRUE(b->isPlaying());
        sounds.playSoundImmediately(coin);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((a->isPlaying() || b->isPlaying()) && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(a->isPlaying());
        EXPECT_FALSE(b->isPlaying());
        EXPECT_FALSE(a->isPaused());
        coin->release();
        click->release();
    }
    unsetenv("XDG_DATA_HOME");
}
