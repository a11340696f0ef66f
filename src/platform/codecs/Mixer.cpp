// The mixer: sample and channel tables changed under the device's lock, and the mix itself, which
// runs on the device's thread.
#include "platform/codecs/Mixer.h"

#include <algorithm>
#include <limits>

namespace Platform {

namespace {

// It stays below 2^21, so a frequency shifted left by 32 in setStep fits into 64 bits with room to
// spare.
constexpr UInt MAX_PLAY_FREQUENCY = 1536000;
using Freed = std::vector<std::shared_ptr<const sSoundData>>;

} // namespace

// Holds the device's mix callback off while the tables change.
class cMixer::cLock {
public:
    // While the mixer is not started no mix runs, so there is nothing to hold off and the pointer
    // stays null. The choice is made once here, so the destructor unlocks exactly when this
    // constructor locked.
    explicit cLock(cMixer& mixer) : m_device(mixer.isStarted() ? &mixer.m_device : nullptr) {
        if (m_device) m_device->lock();
    }
    ~cLock() {
        if (m_device) m_device->unlock();
    }
    cLock(const cLock&) = delete;
    cLock& operator=(const cLock&) = delete;

private:
    iAudioDevice* m_device;
};

// play makes room before it adds, so the table stays within MAX_CHANNELS and push_back does not
// have to reallocate while the device is locked.
cMixer::cMixer(iAudioDevice& device) : m_device(device) { m_channels.reserve(MAX_CHANNELS); }

cMixer::~cMixer() { shutdown(); }

// A nonzero m_rate is what marks the mixer as started. Until it is set play refuses, so a callback
// that runs right after open finds an empty channel table. A device that opens but reports a rate
// of 0 is closed again, since setStep could not divide by it.
Bool cMixer::start(UInt wantedRate) {
    if (isStarted()) return true;
    if (!m_device.open(wantedRate, &cMixer::mixCallback, this)) return false;
    m_rate = m_device.getRate();
    if (m_rate == 0) {
        m_device.close();
        return false;
    }
    return true;
}

// The tables are cleared without a lock, which is why the device must be closed first. The handle
// counters are kept, so a handle from before a shutdown cannot name a channel made after a
// restart. Group volumes are kept too.
void cMixer::shutdown() {
    if (isStarted()) {
        m_device.close();   // after this the mix no longer runs
        m_rate = 0;
    }
    m_channels.clear();
    m_samples.clear();
    m_pausedAll = false;
}

// ---- samples ---------------------------------------------------------------------------------

SampleId cMixer::loadSample(const void* data, std::size_t size) { return addSample(decodeSound(data, size)); }

SampleId cMixer::addSample(sSoundData sound) {
    // The check comes before the increment, because overflowing a signed id is undefined and would
    // break the rule that ids stay above 0.
    if (m_lastSample == std::numeric_limits<SampleId>::max()) throw String("Too many sounds loaded.");
    const SampleId id = ++m_lastSample;
    m_samples[id] = std::make_shared<const sSoundData>(std::move(sound));
    return id;
}

void cMixer::releaseSample(SampleId sample) {
    // Channels hold their own reference: the data goes when the last of them ends.
    m_samples.erase(sample);
}

UInt cMixer::getSampleFrequency(SampleId sample) const {
    const auto it = m_samples.find(sample);
    return it == m_samples.end() ? 0 : it->second->frequency;
}

UInt cMixer::getSampleLength(SampleId sample) const {
    const auto it = m_samples.find(sample);
    return it == m_samples.end() ? 0 : static_cast<UInt>(it->second->frames());
}

// ---- channels --------------------------------------------------------------------------------

void cMixer::removeEnded(Freed& freed) {
    for (auto it = m_channels.begin(); it != m_channels.end();) {
        if (it->ended) {
            freed.push_back(std::move(it->sound));
            it = m_channels.erase(it);
        } else {
            ++it;
        }
    }
}

// The caller must hold the lock for as long as it uses the pointer, since play, removeEnded and
// stopAll move or erase the elements. An ended entry counts as not found, so callers may use
// c->sound without a null check.
cMixer::sChannel* cMixer::find(ChannelHandle channel) {
    if (channel <= 0) return nullptr;
    for (sChannel& c : m_channels) {
        if (c.handle == channel) return c.ended ? nullptr : &c;
    }
    return nullptr;
}

void cMixer::setStep(sChannel& c) {
    // Example: 22050 Hz on a 44100 Hz device gives 2^31, half a source frame for each output
    // frame.
    c.step = m_rate ? (static_cast<std::uint64_t>(c.frequency) << 32) / m_rate : 0;
}

ChannelHandle cMixer::play(SampleId sample, Bool loop, UInt group, Bool start, Int volume, UInt frequency, Int pan, Bool oneShot) {
    Freed freed;   // released after the lock
    if (!isStarted()) return 0;
    // The sample table is read before the lock because the mix does not touch it: it works through
    // each channel's own reference.
    const auto it = m_samples.find(sample);
    if (it == m_samples.end()) return 0;
    if (m_lastChannel == std::numeric_limits<ChannelHandle>::max()) return 0;

    cLock lock(*this);
    // Ended entries stay in the table until this call, so they must go before the size is tested
    // or they would take up places.
    removeEnded(freed);
    if (m_channels.size() >= MAX_CHANNELS) {
        // New channels are appended and erasing keeps the order, so the first match is the oldest.
        // With one-shots at indexes 4 and 9, the one at 4 gives way.
        const auto victim = std::find_if(m_channels.begin(), m_channels.end(), [](const sChannel& c) { return c.oneShot; });
        if (victim == m_channels.end()) return 0;
        freed.push_back(std::move(victim->sound));
        m_channels.erase(victim);
    }
    sChannel c;
    c.handle = ++m_lastChannel;
    c.sound = it->second;
    c.group = group;
    c.loop = loop;
    c.oneShot = oneShot;
    c.started = start;
    c.volume = volume;
    c.pan = pan;
    // A frequency of 0 asks for the sample's own. The lower bound of 1 keeps the step above 0,
    // which mixChannel would take as a reason to end the channel.
    c.frequency = std::clamp<UInt>(frequency ? frequency : it->second->frequency, 1, MAX_PLAY_FREQUENCY);
    setStep(c);
    m_channels.push_back(std::move(c));
    return m_lastChannel;
}

Int cMixer::channelStatus(ChannelHandle channel) {
    cLock lock(*this);
    const sChannel* c = find(channel);
    if (!c) return CHANNEL_STOPPED;
    // Ready is tested before paused, so a channel that was paused before its start still answers
    // CHANNEL_READY.
    if (!c->started) return CHANNEL_READY;
    if (c->paused || m_pausedAll) return CHANNEL_PAUSED;
    return CHANNEL_PLAYING;
}

void cMixer::channelStart(ChannelHandle channel) {
    cLock lock(*this);
    // The pause flag is left alone: a channel paused before its start stays silent until it is
    // resumed.
    if (sChannel* c = find(channel)) c->started = true;
}

void cMixer::channelPause(ChannelHandle channel) {
    cLock lock(*this);
    if (sChannel* c = find(channel)) c->paused = true;
}

void cMixer::channelResume(ChannelHandle channel) {
    cLock lock(*this);
    if (sChannel* c = find(channel)) c->paused = false;
}

void cMixer::channelStop(ChannelHandle channel) {
    // Declared before the lock and so destroyed after it: if this was the last reference, the data
    // is freed once the device is unlocked. The entry itself stays, marked as ended, until the
    // next play removes it.
    std::shared_ptr<const sSoundData> freed;
    cLock lock(*this);
    if (sChannel* c = find(channel)) {
        c->ended = true;
        freed = std::move(c->sound);
    }
}

UInt cMixer::channelGetLength(ChannelHandle channel) {
    cLock lock(*this);
    const sChannel* c = find(channel);
    return c ? static_cast<UInt>(c->sound->frames()) : 0;
}

UInt cMixer::channelGetPosition(ChannelHandle channel) {
    cLock lock(*this);
    const sChannel* c = find(channel);
    // The shift drops the fraction. Between two mixes the value can reach or pass the length,
    // because the mix ends or wraps a channel only when it comes to its next frame.
    return c ? static_cast<UInt>(c->position >> 32) : 0;
}

void cMixer::channelSetPosition(ChannelHandle channel, UInt frame) {
    cLock lock(*this);
    // A frame beyond the end is cut to the length. The next mix of the channel then ends it, or
    // wraps it to frame 0 if it loops.
    if (sChannel* c = find(channel)) c->position = static_cast<std::uint64_t>(std::min<std::size_t>(frame, c->sound->frames())) << 32;
}

Int cMixer::channelGetVolume(ChannelHandle channel) {
    cLock lock(*this);
    const sChannel* c = find(channel);
    return c ? c->volume : 0;
}

void cMixer::channelSetVolume(ChannelHandle channel, Int volume) {
    cLock lock(*this);
    // Stored as given; only the gain computed in mixChannel is clamped, so the getter returns the
    // same number.
    if (sChannel* c = find(channel)) c->volume = volume;
}

Int cMixer::channelGetPan(ChannelHandle channel) {
    cLock lock(*this);
    const sChannel* c = find(channel);
    return c ? c->pan : CENTRE_PAN;
}

void cMixer::channelSetPan(ChannelHandle channel, Int pan) {
    cLock lock(*this);
    if (sChannel* c = find(channel)) c->pan = pan;
}

std::size_t cMixer::channelCount() {
    cLock lock(*this);
    return static_cast<std::size_t>(std::count_if(m_channels.begin(), m_channels.end(), [](const sChannel& c) { return !c.ended; }));
}

// ---- groups and everything at once -----------------------------------------------------------

void cMixer::setGroupVolume(UInt group, Int volume) {
    cLock lock(*this);
    // This may insert a node into the map that the mix searches, hence the lock.
    m_groupVolumes[group] = volume;
}

Int cMixer::getGroupVolume(UInt group) const {
    const auto it = m_groupVolumes.find(group);
    return it == m_groupVolumes.end() ? 100 : it->second;
}

void cMixer::pauseAll() {
    cLock lock(*this);
    m_pausedAll = true;
}

void cMixer::resumeAll() {
    cLock lock(*this);
    m_pausedAll = false;
}

void cMixer::stopAll() {
    Freed freed;
    cLock lock(*this);
    for (sChannel& c : m_channels) freed.push_back(std::move(c.sound));
    m_channels.clear();
}

// ---- the mix ---------------------------------------------------------------------------------

void cMixer::mixCallback(void* self, Float* out, UInt frames) { static_cast<cMixer*>(self)->mix(out, frames); }

void cMixer::mix(Float* out, UInt frames) {
    // The channels add to the buffer, so it must start as silence. This also gives the output
    // while everything is paused.
    std::fill(out, out + static_cast<std::size_t>(frames) * 2, 0.0f);
    if (!m_pausedAll) {
        for (sChannel& c : m_channels) {
            if (c.started && !c.paused && !c.ended) mixChannel(c, out, frames);
        }
    }
    // Clamped once, after the sum: two channels at 0.8 make 1.6, which becomes 1.0.
    for (std::size_t k = 0; k < static_cast<std::size_t>(frames) * 2; ++k) out[k] = std::clamp(out[k], -1.0f, 1.0f);
}

void cMixer::mixChannel(sChannel& c, Float* out, UInt frames) {
    const sSoundData& s = *c.sound;
    const std::uint64_t n = s.frames();
    // An empty sound would make end 0 and the modulo below a division by zero. Only the flag is
    // set; the data is released later, off the device's thread.
    if (n == 0 || c.step == 0) {
        c.ended = true;
        return;
    }
    const std::uint64_t end = n << 32;
    // Amplitude gain, clamped; the pan lowers one side from the centre on.
    const Float gain = std::clamp(static_cast<Float>(getGroupVolume(c.group)) / 100.0f * (static_cast<Float>(c.volume) / 100.0f), 0.0f, 1.0f);
    const Float pan = static_cast<Float>(std::clamp(c.pan, 0, 100));
    // Pan 25 gives left min(1, 75 / 50) = 1 and right 25 / 50 = 0.5; pan 50 leaves both sides at
    // 1. The division by 32768 brings 16-bit samples into the range -1 to 1.
    const Float left = gain * std::min(1.0f, (100.0f - pan) / 50.0f) / 32768.0f;
    const Float right = gain * std::min(1.0f, pan / 50.0f) / 32768.0f;
    const std::int16_t* data = s.samples.data();
    const bool stereo = s.channels == 2;

    for (UInt f = 0; f < frames; ++f) {
        if (c.position >= end) {
            if (!c.loop) {
                c.ended = true;
                return;
            }
            // The modulo keeps the overshoot, so the loop stays in time: in a sound of 100 frames,
            // 100.5 becomes 0.5. It also holds when one step is longer than the whole sound.
            c.position %= end;
        }
        const std::uint64_t i = c.position >> 32;
        const Float frac = static_cast<Float>(c.position & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
        // The last frame blends into the first when looping, which avoids a jump at the seam;
        // otherwise it blends with itself, so nothing is read past the end.
        const std::uint64_t j = i + 1 < n ? i + 1 : (c.loop ? 0 : i);
        Float l, r;
        if (stereo) {
            const Float l0 = data[2 * i], l1 = data[2 * j], r0 = data[2 * i + 1], r1 = data[2 * j + 1];
            l = l0 + (l1 - l0) * frac;
            r = r0 + (r1 - r0) * frac;
        } else {
            const Float v0 = data[i], v1 = data[j];
            // Linear interpolation: 100 and 200 with a fraction of 0.25 give 125. Mono feeds both
            // sides.
            l = r = v0 + (v1 - v0) * frac;
        }
        out[2 * f] += l * left;
        out[2 * f + 1] += r * right;
        c.position += c.step;
    }
}

} // namespace Platform
