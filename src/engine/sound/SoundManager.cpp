// The sound service: start-up from the settings, samples, the three ways to play, the group volumes,
// the pause of every sound, and the volumes written back at the end.
#include "engine/sound/SoundManager.h"

#include "engine/core/FileManager.h"
#include "engine/core/Guard.h"
#include "engine/core/LogManager.h"
#include "engine/core/Settings.h"
#include "engine/core/StringFile.h"
#include "engine/math/Scalar.h"
#include "engine/sound/Channel.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundKinds.h"
#include "platform/Platform.h"

#include <memory>

namespace Engine {

namespace {

// Stands between the game's resources and the mixer. A sound resource gets a sample number from
// loadResource and gives it back through releaseSound. playSound, playSoundImmediately and
// playMusic meet in the private play, which finds that number again and starts a mixer channel
// with it. The constructor settles once whether sound is disabled, and the playing, volume, pause
// and sample calls test that flag before they touch the mixer. Each group's volume is held twice:
// the percent that is reported and saved, and the converted value that the mixer gets.
constexpr UInt WANTED_RATE = 44100;
constexpr Int CHANNEL_VOLUME = 100;   // a channel plays at its group's volume
constexpr const char* SECTION = "Sound";
constexpr const char* SOUND_KEY = "Sound";
constexpr const char* MUSIC_KEY = "Music";

// The sample behind a sound resource; 0 for anything that is not a sound.
Int sampleOf(iResource* sound) {
    // The cast gives null for a null pointer as well as for a resource of another class, so both
    // end as sample 0.
    const cSound* s = dynamic_cast<cSound*>(sound);
    return s ? s->getSampleId() : 0;
}

} // namespace

Int groupVolume(UInt _percent) {
    // For 64 percent the factor is 0.64 and its approximate root lies just under 0.8, so the cast
    // cuts the result to 79, not 80.
    const Float factor = static_cast<Float>(_percent * 0.01);
    return static_cast<Int>(fastSqrt(factor) * 100.0f);
}

cSoundManager::cSoundManager() : m_mixer(Platform::audio()) {
    guard("cSoundManager::cSoundManager()", [&] {
        // Comes before the device is tried, because the early return below must still leave the
        // sound kind registered.
        registerSoundResourceKinds();
        if (!m_mixer.start(WANTED_RATE)) {
            m_disabled = true;
            return;
        }
        if (cSettings* settings = cSettings::instance()) {
            settings->getPropertyT(SECTION, MUSIC_KEY, m_music_volume);
            settings->getPropertyT(SECTION, SOUND_KEY, m_sound_volume);
        }
        // These calls convert the percents, read or still at 100, and pass them to the mixer. They
        // are virtual, but inside a constructor they reach this class's own versions.
        setMusicVolume(m_music_volume);
        setSoundVolume(m_sound_volume);
    });
}

cSoundManager::~cSoundManager() {
    // A disabled run never read the settings, so writing here would replace the saved volumes with
    // values that did not come from them.
    if (m_disabled) return;
    try {
        guard("cSoundManager::~cSoundManager()", [&] {
            if (cSettings* settings = cSettings::instance()) {
                settings->setPropertyT(SECTION, MUSIC_KEY, m_music_volume);
                settings->setPropertyT(SECTION, SOUND_KEY, m_sound_volume);
            }
        });
    } catch (...) {
        // An exception that left the destructor would end the program, so a failure is only
        // logged, and a failure of the logging itself is dropped.
        try {
            if (cLogManager* logs = logManager()) logs->getLog("error", false)->printf("%s", callStack().c_str());
        } catch (...) {
        }
        callStack().clear();
    }
    m_mixer.stopAll();
    m_mixer.shutdown();
}

// ---- playing ---------------------------------------------------------------------------------

cChannel* cSoundManager::play(iResource* _sound, Bool _loop, UInt _group, Bool _start, Bool _one_shot) {
    const Int sample = sampleOf(_sound);
    const UInt frequency = m_mixer.getSampleFrequency(sample);
    const Platform::ChannelHandle channel =
        m_mixer.play(sample, _loop, _group, _start, CHANNEL_VOLUME, frequency, Platform::cMixer::CENTRE_PAN, _one_shot);
    // With no cChannel made, nothing here takes a reference on the resource for a one-shot sound.
    if (_one_shot) return nullptr;
    auto result = std::make_unique<cChannel>(channel, _sound);
    result->setGroup(static_cast<Int>(_group));
    return result.release();
}

cChannel* cSoundManager::playSound(iResource* _sound, Bool _loop, Bool _start) {
    return guard("cChannel* cSoundManager::playSound(iResource *_sound, Bool _loop, Bool _start)", [&]() -> cChannel* {
        if (m_disabled || !_sound) return nullptr;
        cChannel* channel = play(_sound, _loop, Platform::GROUP_SOUNDS, true, false);
        // The channel has already been started and is then paused, while playMusic passes its
        // start flag on to the mixer. No null test is needed, since play returns null only for
        // one-shots.
        if (!_start) channel->pause();
        return channel;
    });
}

void cSoundManager::playSoundImmediately(iResource* _sound) {
    guard("void cSoundManager::playSoundImmediately(iResource *_sound)", [&] {
        if (m_disabled || !_sound) return;
        play(_sound, false, Platform::GROUP_SOUNDS, true, true);
    });
}

cChannel* cSoundManager::playMusic(iResource* _sound, Bool _loop, Bool _start) {
    return guard("cChannel* cSoundManager::playMusic(iResource *_sound, Bool _loop, Bool _start)", [&]() -> cChannel* {
        if (m_disabled || !_sound) return nullptr;
        return play(_sound, _loop, Platform::GROUP_MUSIC, _start, false);
    });
}

// ---- volumes and pause -----------------------------------------------------------------------

Bool cSoundManager::isDisabled() { return m_disabled; }

UInt cSoundManager::getSoundVolume() { return m_sound_volume; }

void cSoundManager::setSoundVolume(UInt _volume) {
    m_sound_volume = _volume;
    m_sound_group_volume = groupVolume(_volume);
    if (!m_disabled) m_mixer.setGroupVolume(Platform::GROUP_SOUNDS, m_sound_group_volume);
}

UInt cSoundManager::getMusicVolume() { return m_music_volume; }

void cSoundManager::setMusicVolume(UInt _volume) {
    m_music_volume = _volume;
    m_music_group_volume = groupVolume(_volume);
    if (!m_disabled) m_mixer.setGroupVolume(Platform::GROUP_MUSIC, m_music_group_volume);
}

Bool cSoundManager::isPaused() { return m_paused; }

void cSoundManager::pause(Bool _pause) {
    guard("void cSoundManager::pause(Bool _pause)", [&] {
        // Pauses do not nest: after two calls with true, a single call with false resumes
        // everything.
        if (_pause == m_paused) return;
        m_paused = _pause;
        if (m_disabled) return;
        if (_pause) {
            m_mixer.pauseAll();
        } else {
            m_mixer.resumeAll();
        }
    });
}

// ---- samples ---------------------------------------------------------------------------------

Int cSoundManager::loadResource(const String& _path) {
    return guard("int cSoundManager::loadResource(const String &_path)", [&]() -> Int {
        if (m_disabled) return 0;
        try {
            cFileManager* files = cFileManager::instance();
            // This text never reaches the caller: the catch below replaces it, like any other
            // failure here, with the message that names the path.
            if (!files) throw "No file manager.";
            const std::unique_ptr<iFile> file(files->open(_path));
            const std::vector<char> bytes = readWholeFile(file.get(), _path);
            return m_mixer.loadSample(bytes.data(), bytes.size());
        } catch (...) {
            throw cString("Error loading sound file \"" + _path + "\"");
        }
    });
}

void cSoundManager::releaseSound(Int _sample_id) {
    if (!m_disabled) m_mixer.releaseSample(_sample_id);
}

} // namespace Engine
