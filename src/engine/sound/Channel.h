// A playing sound that its caller controls: pause, play, status, position, volume and pan of one
// mixer channel. It holds a reference on its sound, so the sound stays while the channel lives.
#pragma once

#include "engine/core/Types.h"

#include <cstddef>

namespace Engine {

class iResource;

class cChannel {
public:
    // Takes a reference on the sound. Channel 0 plays nothing (every operation then does nothing);
    // a channel below 0 throws "Error sound channel creating. Error code:" and the number.
    cChannel(Int _channel_id, iResource* _sound);
    // Stops the channel, then gives the sound's reference back.
    virtual ~cChannel();

    cChannel(const cChannel&) = delete;
    cChannel& operator=(const cChannel&) = delete;

    // Pauses the channel itself; the pause of every sound is apart from it.
    void pause();
    // Resumes the channel when it is paused, and starts it when it has not started yet.
    void play();
    // Playing now; false while sound is disabled.
    Bool isPlaying();
    // Paused by itself or with every sound; true while sound is disabled.
    Bool isPaused();
    // The sample's length and the position played, in frames of the sample; 0 while disabled.
    Int getLength();
    Int getPlayPosition();
    void setPlayPosition(Int _position);
    // The channel's own volume in percent of its group's volume (100 at start); 0 while disabled.
    UInt getVolume();
    void setVolume(UInt _volume);
    // 0 left, 50 centre, 100 right.
    Int getPan();
    void setPan(Int _pan);

    Int getChannelId() const { return m_channel_id; }
    // 1 sounds, 2 music, 0 until the sound service sets it.
    Int getGroup() const { return m_group; }
    void setGroup(Int _group) { m_group = _group; }
    iResource* getSound() const { return m_sound; }

    // Channel objects alive now: what shows a channel that its owner forgot.
    static std::size_t getLiveCount();

private:
    Int m_channel_id;
    iResource* m_sound;
    Int m_group = 0;
};

} // namespace Engine
