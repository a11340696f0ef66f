// A controlled channel: each operation reaches the mixer through the sound service, and does
// nothing while sound is disabled or the service is gone.
#include "engine/sound/Channel.h"

#include "engine/core/Guard.h"
#include "engine/core/String.h"
#include "engine/resource/iResource.h"
#include "engine/sound/SoundManager.h"

#include <algorithm>
#include <string>

namespace Engine {

namespace {

std::size_t g_liveChannels = 0;

// The mixer while sound plays, else null.
Platform::cMixer* mixer() {
    cSoundManager* sounds = cSoundManager::instance();
    return sounds && !sounds->isDisabled() ? &sounds->getMixer() : nullptr;
}

} // namespace

cChannel::cChannel(Int _channel_id, iResource* _sound) : m_channel_id(_channel_id), m_sound(_sound) {
    guard("cChannel::cChannel(Int _channel_id, iResource *_sound)", [&] {
        if (_channel_id < 0) throw cString("Error sound channel creating. Error code:" + std::to_string(_channel_id));
        if (m_sound) m_sound->addRef();
    });
    ++g_liveChannels;
}

std::size_t cChannel::getLiveCount() { return g_liveChannels; }

cChannel::~cChannel() {
    --g_liveChannels;
    if (Platform::cMixer* m = mixer()) m->channelStop(m_channel_id);
    if (m_sound) m_sound->release();
}

void cChannel::pause() {
    // The mixer's own pause of a channel is kept apart from the pause of every sound, so a channel
    // held only by that one still takes its own.
    if (Platform::cMixer* m = mixer()) m->channelPause(m_channel_id);
}

void cChannel::play() {
    Platform::cMixer* m = mixer();
    if (!m) return;
    if (m->channelStatus(m_channel_id) == Platform::CHANNEL_PAUSED) m->channelResume(m_channel_id);
    if (m->channelStatus(m_channel_id) != Platform::CHANNEL_PLAYING) m->channelStart(m_channel_id);
}

Bool cChannel::isPlaying() {
    Platform::cMixer* m = mixer();
    return m && m->channelStatus(m_channel_id) == Platform::CHANNEL_PLAYING;
}

Bool cChannel::isPaused() {
    Platform::cMixer* m = mixer();
    return !m || m->channelStatus(m_channel_id) == Platform::CHANNEL_PAUSED;
}

Int cChannel::getLength() {
    Platform::cMixer* m = mixer();
    return m ? static_cast<Int>(m->channelGetLength(m_channel_id)) : 0;
}

Int cChannel::getPlayPosition() {
    Platform::cMixer* m = mixer();
    return m ? static_cast<Int>(m->channelGetPosition(m_channel_id)) : 0;
}

void cChannel::setPlayPosition(Int _position) {
    if (Platform::cMixer* m = mixer()) m->channelSetPosition(m_channel_id, _position > 0 ? static_cast<UInt>(_position) : 0);
}

UInt cChannel::getVolume() {
    Platform::cMixer* m = mixer();
    if (!m) return 0;
    const Int volume = m->channelGetVolume(m_channel_id);
    return volume > 0 ? static_cast<UInt>(volume) : 0;
}

void cChannel::setVolume(UInt _volume) {
    if (Platform::cMixer* m = mixer()) m->channelSetVolume(m_channel_id, static_cast<Int>(std::min<UInt>(_volume, 0x7FFFFFFF)));
}

Int cChannel::getPan() {
    Platform::cMixer* m = mixer();
    return m ? m->channelGetPan(m_channel_id) : Platform::cMixer::CENTRE_PAN;
}

void cChannel::setPan(Int _pan) {
    if (Platform::cMixer* m = mixer()) m->channelSetPan(m_channel_id, _pan);
}

} // namespace Engine
