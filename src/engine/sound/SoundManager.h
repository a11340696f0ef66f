// The sound service: samples loaded whole through the file layer, played on two channel groups
// (sounds and music) whose volumes it keeps in percent in the settings.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/core/Types.h"
#include "platform/codecs/Mixer.h"

namespace Engine {

class cChannel;
class iResource;

// The group volume of a percent, on the 0 to 100 scale of the mixer: the approximate square root
// of percent / 100, times 100, truncated (64 gives 79, 25 gives 50). Not clamped: the mixer clamps
// the gain it applies.
Int groupVolume(UInt _percent);

class cSoundManager : public cSingleton<cSoundManager> {
public:
    // Starts the audio device and applies the volumes of the settings section "Sound" (keys "Sound"
    // and "Music", 100 when missing). When the device cannot be started sound is disabled for the
    // whole run, without an error, and the settings are not read.
    cSoundManager();
    // Unless sound is disabled, writes the two percents back to the settings section "Sound" (the
    // settings file itself is written when the settings go), then stops every sound. Never throws.
    ~cSoundManager() override;

    // The sound on the sound group, paused at once unless start; the caller owns the channel and
    // deletes it to stop the sound. None while disabled. When every channel is taken by a sound
    // somebody controls, the channel plays nothing.
    virtual cChannel* playSound(iResource* _sound, Bool _loop, Bool _start);
    // Plays the sound once on the sound group and keeps no channel; when every channel is busy the
    // oldest of these gives way. Nothing while disabled.
    virtual void playSoundImmediately(iResource* _sound);
    // The sound on the music group, started or not as start says; none while disabled.
    virtual cChannel* playMusic(iResource* _sound, Bool _loop, Bool _start);
    virtual Bool isDisabled();
    virtual UInt getSoundVolume();
    // Stores the percent as given and applies its group volume unless disabled.
    virtual void setSoundVolume(UInt _volume);
    virtual UInt getMusicVolume();
    virtual void setMusicVolume(UInt _volume);
    virtual Bool isPaused();
    // When the value differs from the paused flag: stores it and, unless disabled, holds or resumes
    // every sound. A channel's own pause, and a channel not started yet, stay as they were.
    virtual void pause(Bool _pause);

    // The sample of a sound file (WAV or Ogg Vorbis) read whole through the file manager; 0 while
    // disabled. A missing, unreadable or damaged file throws "Error loading sound file \"path\"".
    Int loadResource(const String& _path);
    // Unloads the sample unless disabled; channels still playing it play on to their end.
    void releaseSound(Int _sample_id);

    // The mixer the channels act on.
    Platform::cMixer& getMixer() { return m_mixer; }

private:
    cChannel* play(iResource* _sound, Bool _loop, UInt _group, Bool _start, Bool _one_shot);

    Platform::cMixer m_mixer;
    Bool m_paused = false;
    UInt m_music_volume = 100;
    UInt m_sound_volume = 100;
    Int m_music_group_volume = 100;
    Int m_sound_group_volume = 100;
    Bool m_disabled = false;
};

} // namespace Engine
