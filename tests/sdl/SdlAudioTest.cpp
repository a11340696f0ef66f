// The SDL audio device on SDL's dummy driver: the mixer runs on the device's thread and a sound
// plays to its end.
#include "platform/codecs/Mixer.h"
#include "platform/sdl/SdlAudio.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace Platform;

TEST(SdlAudio, aSoundPlaysToItsEndOnTheDummyDriver) {
    // Set before the device opens, so the test needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Sdl::cSdlAudioDevice device;
    {
        cMixer mixer(device);
        ASSERT_TRUE(mixer.start(44100)) << SDL_GetError();
        EXPECT_GT(device.getRate(), 0u);
        sSoundData tone;
        tone.frequency = 22050;
        tone.channels = 1;
        tone.samples.assign(2205, 1000);   // 0.1 s
        const SampleId s = mixer.addSample(std::move(tone));
        const ChannelHandle c = mixer.play(s, false, GROUP_SOUNDS, true, 100, 22050, 50, true);
        ASSERT_GT(c, 0);
        // Released while it plays, the sample must still last to the end of its channel.
        mixer.releaseSample(s);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Playback advances on another thread, so the status is polled. The deadline turns a stuck
        // channel into a failure instead of a hang.
        while (mixer.channelStatus(c) == CHANNEL_PLAYING && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(mixer.channelStatus(c), CHANNEL_STOPPED);
    }
    EXPECT_FALSE(device.isOpen());
}
