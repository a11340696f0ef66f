// The mixer over the memory device: gains, groups and pan, resampling, the global pause apart from
// each channel's own, statuses, handles that are never reused, and playing with every channel busy.
#include "platform/codecs/Mixer.h"

#include "platform/headless/Headless.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Platform;

namespace {

// Samples are interleaved, so with two channels each pair of values is one frame, left then right.
sSoundData sound(UInt frequency, UInt channels, std::vector<std::int16_t> samples) {
    sSoundData s;
    s.frequency = frequency;
    s.channels = channels;
    s.samples = std::move(samples);
    return s;
}

// A constant mono sound of the given length.
sSoundData flat(std::int16_t value, std::size_t frames, UInt frequency = 48000) {
    // The default rate is the one the headless device runs at, so one frame of the sound gives
    // exactly one frame of output and the tests can compare values by index.
    return sound(frequency, 1, std::vector<std::int16_t>(frames, value));
}

// The headless device renders on the calling thread and only when a test asks for it. Channels
// therefore advance by exactly the frames passed to render(), and a status read between two
// renders cannot change by itself.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The headless device is shared by the whole test program, so it is reset before the mixer
        // opens it as well as after the test.
        Headless::reset();
        m_mixer = std::make_unique<cMixer>(Headless::audio());
        ASSERT_TRUE(m_mixer->start(44100));
        // The rate asked for is 44100, but the device settles on 48000. The expected lengths and
        // values below are worked out for 48000.
        ASSERT_EQ(m_mixer->getRate(), 48000u);
    }
    void TearDown() override {
        // The mixer holds on to the headless device it was built with, so it goes before that
        // device is reset.
        m_mixer.reset();
        Headless::reset();
    }
    // Renders frames and returns them, interleaved.
    std::vector<Float> render(UInt frames) {
        // Clearing first makes index 0 the first new frame; frame f has its left value at 2 * f
        // and its right at 2 * f + 1. The buffer is returned by value, so a later render leaves an
        // earlier result alone.
        auto& out = Headless::audio().m_output;
        out.clear();
        Headless::audio().render(frames);
        return out;
    }
    // Plays at the sample's own frequency, which leaves the pitch unchanged. Volume 100 and pan 50
    // give full gain on both sides, so a test names only what it changes. For a released sample
    // the frequency read here is 0.
    ChannelHandle play(SampleId s, Bool loop = false, UInt group = GROUP_SOUNDS, Bool start = true, Int volume = 100, Int pan = 50, Bool oneShot = false) {
        return m_mixer->play(s, loop, group, start, volume, m_mixer->getSampleFrequency(s), pan, oneShot);
    }
    std::unique_ptr<cMixer> m_mixer;
};

TEST_F(MixerTest, twoSoundsInTheTwoGroupsMixAtTheirVolumes) {
    const SampleId a = m_mixer->addSample(sound(48000, 1, {1000, -2000, 3000, 4000}));
    const SampleId b = m_mixer->addSample(sound(48000, 2, {8000, -8000, 16000, 0, 0, 0, 0, 0}));
    m_mixer->setGroupVolume(GROUP_SOUNDS, 50);
    m_mixer->setGroupVolume(GROUP_MUSIC, 79);
    play(a);
    play(b, false, GROUP_MUSIC, true, 80);
    // Both sounds are four frames long, so the last two of the six frames must be silent.
    const auto out = render(6);
    // Gain is group volume times channel volume, each out of 100, and 32768 scales a sample to the
    // range -1 to 1. In the first frame the left side is (1000 * 0.5 + 8000 * 0.632) / 32768,
    // about 0.17; the mono sound adds the same value to both sides.
    const float ga = 0.5f / 32768, gb = 0.79f * 0.8f / 32768;
    const float expected[12] = {1000 * ga + 8000 * gb, 1000 * ga - 8000 * gb, -2000 * ga + 16000 * gb, -2000 * ga,
                                3000 * ga, 3000 * ga, 4000 * ga, 4000 * ga, 0, 0, 0, 0};
    ASSERT_EQ(out.size(), 12u);
    for (int k = 0; k < 12; ++k) EXPECT_FLOAT_EQ(out[k], expected[k]) << k;
}

TEST_F(MixerTest, panAndTheClampedGain) {
    const SampleId s = m_mixer->addSample(flat(16384, 8));
    // The sound loops so that it outlasts every render below. At full gain it gives 16384 / 32768
    // = 0.5, and pan 0 silences the right side.
    const ChannelHandle left = play(s, true, GROUP_SOUNDS, true, 100, 0);
    auto out = render(1);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    // Past the middle the right side stays full and the left falls in proportion: (100 - 75) / 50
    // = 0.5, so 0.5 * 0.5 = 0.25.
    m_mixer->channelSetPan(left, 75);
    out = render(1);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], 0.5f);

    // Above 100 the stored values stay, the gain stops at 1.
    m_mixer->channelSetPan(left, 50);
    // Together the two volumes would give a gain of 4 * 1.5 = 6. The output stays at 0.5, the
    // value for gain 1.
    m_mixer->setGroupVolume(GROUP_SOUNDS, 400);
    m_mixer->channelSetVolume(left, 150);
    EXPECT_EQ(m_mixer->getGroupVolume(GROUP_SOUNDS), 400);
    EXPECT_EQ(m_mixer->channelGetVolume(left), 150);
    out = render(1);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    // A negative volume gives silence, not an inverted signal.
    m_mixer->setGroupVolume(GROUP_SOUNDS, -5);
    out = render(1);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
}

TEST_F(MixerTest, aSampleAt22050HzOnA48000HzDeviceKeepsItsLengthAndPitch) {
    // One second of a 441 Hz sine.
    std::vector<std::int16_t> samples(22050);
    for (std::size_t k = 0; k < samples.size(); ++k) samples[k] = static_cast<std::int16_t>(std::lround(16000 * std::sin(2 * M_PI * 441 * static_cast<double>(k) / 22050.0)));
    const SampleId s = m_mixer->addSample(sound(22050, 1, samples));
    const ChannelHandle c = play(s);
    // The sound should fill 48000 frames; the 2000 extra ones show where it really ends.
    const auto out = render(50000);
    std::size_t last = 0;
    for (std::size_t f = 0; f < 50000; ++f) {
        // Keeps the last frame that is not zero, so the zeros inside the sine do not matter. The
        // index plus one is the length.
        if (out[2 * f] != 0.0f) last = f;
    }
    EXPECT_NEAR(static_cast<double>(last + 1), 48000.0, 3.0);
    double worst = 0;
    int crossings = 0;
    for (std::size_t f = 0; f + 1 < 48000; ++f) {
        // The same sine computed directly at the device rate. A wrong step between samples would
        // drift out of phase with it and soon pass the 0.01 limit.
        const double expected = 16000.0 / 32768 * std::sin(2 * M_PI * 441 * static_cast<double>(f) / 48000.0);
        worst = std::max(worst, std::abs(out[2 * f] - expected));
        // Counts changes of sign, with zero taken as positive. There are two in a period, so 441
        // Hz over one second gives 882.
        if ((out[2 * f] < 0) != (out[2 * f + 2] < 0)) ++crossings;
    }
    EXPECT_LT(worst, 0.01);
    EXPECT_NEAR(crossings, 882, 2);
    EXPECT_EQ(m_mixer->channelStatus(c), CHANNEL_STOPPED);
}

TEST_F(MixerTest, pauseAllResumeAllAndStopKeepEachChannelsOwnState) {
    // Each channel that is heard adds 8192 / 32768 = 0.25, so the rendered value tells how many
    // are sounding.
    const SampleId s = m_mixer->addSample(flat(8192, 100));
    const ChannelHandle playing = play(s, true);
    // Created without being started, this channel is silent and stays ready until channelStart().
    const ChannelHandle ready = play(s, true, GROUP_MUSIC, false);
    const ChannelHandle paused = play(s, true);
    m_mixer->channelPause(paused);
    EXPECT_EQ(m_mixer->channelStatus(playing), CHANNEL_PLAYING);
    EXPECT_EQ(m_mixer->channelStatus(ready), CHANNEL_READY);
    EXPECT_EQ(m_mixer->channelStatus(paused), CHANNEL_PAUSED);
    EXPECT_FLOAT_EQ(render(1)[0], 0.25f);

    // Under the global pause a playing channel reports paused, while one that was never started
    // still reports ready.
    m_mixer->pauseAll();
    EXPECT_EQ(m_mixer->channelStatus(playing), CHANNEL_PAUSED);
    EXPECT_EQ(m_mixer->channelStatus(ready), CHANNEL_READY);
    EXPECT_FLOAT_EQ(render(1)[0], 0.0f);
    m_mixer->channelResume(paused);   // its own pause is lifted; the global one still holds
    EXPECT_FLOAT_EQ(render(1)[0], 0.0f);
    // Paused again on its own, so that resumeAll() has a channel it must leave paused.
    m_mixer->channelPause(paused);

    m_mixer->resumeAll();
    EXPECT_EQ(m_mixer->channelStatus(playing), CHANNEL_PLAYING);
    EXPECT_EQ(m_mixer->channelStatus(ready), CHANNEL_READY);
    EXPECT_EQ(m_mixer->channelStatus(paused), CHANNEL_PAUSED);
    EXPECT_FLOAT_EQ(render(1)[0], 0.25f);

    // With the third channel started and the second pause lifted, all three sound: 3 * 0.25 =
    // 0.75.
    m_mixer->channelStart(ready);
    m_mixer->channelResume(paused);
    EXPECT_FLOAT_EQ(render(1)[0], 0.75f);

    m_mixer->stopAll();
    for (ChannelHandle c : {playing, ready, paused}) EXPECT_EQ(m_mixer->channelStatus(c), CHANNEL_STOPPED);
    EXPECT_FLOAT_EQ(render(1)[0], 0.0f);
    EXPECT_EQ(m_mixer->channelCount(), 0u);
}

TEST_F(MixerTest, aStoppedOrEndedChannelsHandleNeverNamesALaterSound) {
    const SampleId s = m_mixer->addSample(flat(8192, 4));
    const ChannelHandle first = play(s);
    m_mixer->channelStop(first);
    const ChannelHandle second = play(s);
    EXPECT_GT(second, first);
    // These calls use the stopped handle. If it still led to the place the second sound may have
    // taken, that sound would be paused and silenced; its status and volume show that it was not
    // touched.
    m_mixer->channelPause(first);
    m_mixer->channelSetVolume(first, 0);
    EXPECT_EQ(m_mixer->channelStatus(first), CHANNEL_STOPPED);
    EXPECT_EQ(m_mixer->channelStatus(second), CHANNEL_PLAYING);
    EXPECT_EQ(m_mixer->channelGetVolume(second), 100);

    // A sound that does not loop ends after its last frame.
    const auto out = render(6);
    // Index 6 is the left side of frame 3, the last of the four, and index 8 is the first frame
    // after the end.
    EXPECT_FLOAT_EQ(out[6], 0.25f);
    EXPECT_FLOAT_EQ(out[8], 0.0f);
    EXPECT_EQ(m_mixer->channelStatus(second), CHANNEL_STOPPED);
    const ChannelHandle third = play(s);
    EXPECT_GT(third, second);
    EXPECT_EQ(m_mixer->channelStatus(second), CHANNEL_STOPPED);
}

TEST_F(MixerTest, withEveryChannelBusyTheOldestOneShotGivesWayOrNothingPlays) {
    const SampleId s = m_mixer->addSample(flat(100, 1000));
    std::vector<ChannelHandle> loops;
    // Leaves exactly two channels free for the two one-shots that follow.
    for (std::size_t k = 0; k + 2 < cMixer::MAX_CHANNELS; ++k) loops.push_back(play(s, true));
    const ChannelHandle oldShot = play(s, false, GROUP_SOUNDS, true, 100, 50, true);
    const ChannelHandle newShot = play(s, false, GROUP_SOUNDS, true, 100, 50, true);
    EXPECT_EQ(m_mixer->channelCount(), cMixer::MAX_CHANNELS);

    // The mixer is full, so the older one-shot is stopped to make room. The looping channels are
    // older still but are passed over, since they were not played as one-shots.
    const ChannelHandle more = play(s, false, GROUP_SOUNDS, true, 100, 50, true);
    EXPECT_GT(more, newShot);
    EXPECT_EQ(m_mixer->channelStatus(oldShot), CHANNEL_STOPPED);
    EXPECT_EQ(m_mixer->channelStatus(newShot), CHANNEL_PLAYING);
    EXPECT_EQ(m_mixer->channelStatus(loops.front()), CHANNEL_PLAYING);

    // Replaces both remaining one-shots with loops, so the mixer is full again with nothing that
    // may be displaced.
    m_mixer->channelStop(newShot);
    m_mixer->channelStop(more);
    play(s, true);
    play(s, true);
    EXPECT_EQ(play(s, false, GROUP_SOUNDS, true, 100, 50, true), 0);   // no one-shot left to give way
    EXPECT_EQ(play(s), 0);
}

TEST_F(MixerTest, aReleasedSampleStillPlaysToTheEndOfItsChannels) {
    SampleId s = m_mixer->addSample(flat(16384, 3));
    const ChannelHandle c = play(s, false, GROUP_SOUNDS, true, 100, 50, true);
    // Releasing ends the use of the id for new sounds, but the channel already playing must keep
    // the sample data until it finishes.
    m_mixer->releaseSample(s);
    EXPECT_EQ(m_mixer->getSampleFrequency(s), 0u);
    EXPECT_EQ(play(s), 0);   // a released sample no longer plays
    const auto out = render(4);
    // Index 4 is the third and last frame, still at full level; index 6 is past the end.
    EXPECT_FLOAT_EQ(out[4], 0.5f);
    EXPECT_FLOAT_EQ(out[6], 0.0f);
    EXPECT_EQ(m_mixer->channelStatus(c), CHANNEL_STOPPED);
    // Ids keep rising after a release, so an old id cannot come to mean a new sample.
    EXPECT_GT(m_mixer->addSample(flat(1, 1)), s);
}

TEST_F(MixerTest, loopsWrapAndPositionsAreInFrames) {
    const SampleId s = m_mixer->addSample(sound(48000, 1, {3276, 6553, 9830}));
    const ChannelHandle c = play(s, true);
    EXPECT_EQ(m_mixer->channelGetLength(c), 3u);
    // Seven frames are two full passes of three and one more. Frames 3 and 6 are the first sample
    // again, and the next position is 1.
    const auto out = render(7);
    EXPECT_FLOAT_EQ(out[6], 3276.0f / 32768);
    EXPECT_FLOAT_EQ(out[12], 3276.0f / 32768);
    EXPECT_EQ(m_mixer->channelGetPosition(c), 1u);
    m_mixer->channelSetPosition(c, 2);
    EXPECT_FLOAT_EQ(render(1)[0], 9830.0f / 32768);
}

// Stands outside the fixture, whose SetUp() requires the device to open.
TEST(Mixer, withoutADeviceNothingPlaysAndNothingFails) {
    Headless::reset();
    Headless::audio().m_failOpen = true;
    cMixer mixer(Headless::audio());
    EXPECT_FALSE(mixer.start(44100));
    const SampleId s = mixer.addSample(flat(1, 10));
    EXPECT_EQ(mixer.play(s, false, GROUP_SOUNDS, true, 100, 48000, 50), 0);
    // No sound was started, so 1 is a handle that was never given out; it must read as stopped.
    EXPECT_EQ(mixer.channelStatus(1), CHANNEL_STOPPED);
    mixer.pauseAll();
    mixer.stopAll();
    // Clears the failure flag, which would otherwise make the shared device refuse to open in
    // later tests.
    Headless::reset();
}

} // namespace
