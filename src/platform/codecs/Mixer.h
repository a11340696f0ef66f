// The sound mixer of both backends: decoded samples played on channels in two groups, each at its
// own frequency resampled to the device's rate, mixed into the audio device's stereo output.
#pragma once

#include "platform/codecs/SoundDecoder.h"
#include "platform/iAudioDevice.h"

#include <map>
#include <memory>
#include <vector>

namespace Platform {

// Samples and channels are named by handles above 0 that are never used twice; 0 names nothing.
using SampleId = Int;
using ChannelHandle = Int;

enum eChannelStatus : Int {
    CHANNEL_STOPPED = 0,   // ended, stopped, or never played: the handle names nothing any more
    CHANNEL_PLAYING = 1,
    CHANNEL_PAUSED = 2,    // paused by itself or by the global pause
    CHANNEL_READY = 3,     // made with start false and not started yet
};

enum eChannelGroup : UInt {
    GROUP_SOUNDS = 1,
    GROUP_MUSIC = 2,
};

class cMixer {
public:
    static constexpr std::size_t MAX_CHANNELS = 32;
    static constexpr Int CENTRE_PAN = 50;

    explicit cMixer(iAudioDevice& device);
    ~cMixer();
    cMixer(const cMixer&) = delete;
    cMixer& operator=(const cMixer&) = delete;

    // Opens the device near the wanted rate; false when there is no device to play on.
    Bool start(UInt wantedRate);
    // Stops every channel, forgets every sample and closes the device.
    void shutdown();
    Bool isStarted() const { return m_rate != 0; }
    UInt getRate() const { return m_rate; }

    // Decodes a WAV or Ogg Vorbis file in memory; throws the decoder's message when it is damaged.
    SampleId loadSample(const void* data, std::size_t size);
    SampleId addSample(sSoundData sound);
    // The sample is forgotten; channels still playing it keep its data until they end.
    void releaseSample(SampleId sample);
    // The file's frequency and length in frames; 0 for an unknown sample.
    UInt getSampleFrequency(SampleId sample) const;
    UInt getSampleLength(SampleId sample) const;

    // Plays a sample on a new channel: volume 0 to 100 of the group's volume, frequency in frames
    // per second (the sample's own plays it at its pitch), pan 0 left to 100 right. A one-shot is
    // one nobody controls: when every channel is busy the oldest one-shot gives way; when none can,
    // nothing plays and the answer is 0. Never fails otherwise.
    ChannelHandle play(SampleId sample, Bool loop, UInt group, Bool start, Int volume, UInt frequency, Int pan, Bool oneShot = false);

    Int channelStatus(ChannelHandle channel);
    void channelStart(ChannelHandle channel);    // a ready channel begins to play
    void channelPause(ChannelHandle channel);
    void channelResume(ChannelHandle channel);   // undoes the channel's own pause only
    void channelStop(ChannelHandle channel);     // the handle names nothing afterwards
    UInt channelGetLength(ChannelHandle channel);     // frames of its sample
    UInt channelGetPosition(ChannelHandle channel);   // frames played
    void channelSetPosition(ChannelHandle channel, UInt frame);
    Int channelGetVolume(ChannelHandle channel);
    void channelSetVolume(ChannelHandle channel, Int volume);
    Int channelGetPan(ChannelHandle channel);
    void channelSetPan(ChannelHandle channel, Int pan);

    // A group's volume on the 0 to 100 scale (100 at start); the gain of a channel is the group's
    // volume / 100 times its own volume / 100 in amplitude, clamped to 0 to 1.
    void setGroupVolume(UInt group, Int volume);
    Int getGroupVolume(UInt group) const;

    // The global pause holds every channel without touching their own pause, so resuming all
    // leaves paused and ready channels as they were.
    void pauseAll();
    void resumeAll();
    Bool isPausedAll() const { return m_pausedAll; }
    void stopAll();

    // Live channels now (ended ones not counted).
    std::size_t channelCount();

private:
    struct sChannel {
        ChannelHandle handle = 0;
        std::shared_ptr<const sSoundData> sound;
        UInt group = GROUP_SOUNDS;
        Bool loop = false;
        Bool oneShot = false;
        Bool started = false;
        Bool paused = false;
        Bool ended = false;       // set by the mix when a sound that does not loop has run out
        Int volume = 100;
        Int pan = CENTRE_PAN;
        UInt frequency = 0;
        std::uint64_t position = 0;   // frames, 32.32 fixed point
        std::uint64_t step = 0;       // frequency / device rate, 32.32
    };

    class cLock;
    static void mixCallback(void* self, Float* out, UInt frames);
    void mix(Float* out, UInt frames);
    void mixChannel(sChannel& c, Float* out, UInt frames);
    void setStep(sChannel& c);
    // Finds a live channel; removes ended ones first (their data is freed outside the lock).
    sChannel* find(ChannelHandle channel);
    void removeEnded(std::vector<std::shared_ptr<const sSoundData>>& freed);

    iAudioDevice& m_device;
    UInt m_rate = 0;
    std::map<SampleId, std::shared_ptr<const sSoundData>> m_samples;
    std::vector<sChannel> m_channels;   // oldest first
    std::map<UInt, Int> m_groupVolumes;
    Bool m_pausedAll = false;
    SampleId m_lastSample = 0;
    ChannelHandle m_lastChannel = 0;
};

} // namespace Platform
