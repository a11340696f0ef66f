// The sample data's sounds, as the build makes them: each decodes and plays, in both formats.
#include "platform/codecs/Mixer.h"
#include "platform/headless/Headless.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace Platform;

namespace {

// A file that cannot be opened gives an empty vector, not an error, so callers check for that
// themselves.
std::vector<char> readSound(const std::string& name) {
    std::ifstream in(std::string(QUORVIN_DATA_DIR) + "/Sounds/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(SampleSounds, everySoundDecodesInBothFormatsAlike) {
    struct sCase {
        const char* name;
        UInt frequency;
        UInt channels;
    };
    const sCase cases[] = {
        {"click", 44100, 1}, {"coin", 22050, 1}, {"hammer", 44100, 1}, {"sparkle", 44100, 1}, {"music_loop", 44100, 2}};
    for (const sCase& c : cases) {
        const auto wav = readSound(std::string(c.name) + ".wav");
        const auto ogg = readSound(std::string(c.name) + ".ogg");
        ASSERT_FALSE(wav.empty()) << c.name;
        const sSoundData w = decodeWav(wav.data(), wav.size());
        const sSoundData o = decodeOggVorbis(ogg.data(), ogg.size());
        EXPECT_EQ(w.frequency, c.frequency) << c.name;
        EXPECT_EQ(w.channels, c.channels) << c.name;
        EXPECT_EQ(o.frequency, c.frequency) << c.name;
        EXPECT_EQ(o.channels, c.channels) << c.name;
        // Vorbis is lossy, so the two decodings are compared by frame count and not by sample
        // values.
        EXPECT_EQ(o.frames(), w.frames()) << c.name;
        // Under ten seconds: for the coin at 22050, fewer than 220500 frames.
        EXPECT_LT(w.frames(), std::size_t {c.frequency} * 10) << c.name;
    }
}

TEST(SampleSounds, theMusicLoopKeepsPlaying) {
    Headless::reset();
    {
        // The inner scope destroys the mixer before the last reset of the headless state it plays
        // through.
        cMixer mixer(Headless::audio());
        ASSERT_TRUE(mixer.start(44100));
        const auto bytes = readSound("music_loop.ogg");
        const SampleId music = mixer.loadSample(bytes.data(), bytes.size());
        // The length counts frames, not single channel values: 8 * 44100 = 352800, though the loop
        // is stereo.
        EXPECT_EQ(mixer.getSampleLength(music), 8u * 44100);
        const ChannelHandle c = mixer.play(music, true, GROUP_MUSIC, true, 100, mixer.getSampleFrequency(music), 50);
        // Nine seconds at 48000 run one second past the loop's end, where a sound played once
        // would have stopped.
        Headless::audio().render(9 * 48000);
        EXPECT_EQ(mixer.channelStatus(c), CHANNEL_PLAYING);
        float loudest = 0;
        // The output interleaves two channels, so index 768000 is second eight: only the repeat is
        // measured, and silence there leaves loudest at 0.
        for (std::size_t k = 8 * 48000 * 2; k < Headless::audio().m_output.size(); ++k) loudest = std::max(loudest, std::abs(Headless::audio().m_output[k]));
        EXPECT_GT(loudest, 0.05f);
    }
    Headless::reset();
}
