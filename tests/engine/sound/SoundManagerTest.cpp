// The sound service over the memory device: volumes from and back to the settings, the two groups,
// playing at the file's frequency, the pause of every sound, channels and their sounds' lifetimes,
// load errors, and sound disabled when the device cannot start.
#include "engine/sound/SoundManager.h"

#include "engine/core/Settings.h"
#include "engine/resource/ResourceManager.h"
#include "engine/sound/Channel.h"
#include "engine/sound/Sound.h"
#include "support/Errors.h"
#include "support/FileFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace Engine;
using namespace TestSupport;
using Platform::Headless::audio;

namespace {

// A 16-bit PCM WAV file.
std::string wav(UInt rate, UInt channels, const std::vector<std::int16_t>& samples) {
    // Both helpers push the lowest byte first whatever the host's byte order, as WAV needs:
    // u32(48000), which is 0xBB80, writes 80 BB 00 00.
    std::string out;
    auto u32 = [&](UInt v) { for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>(v >> (8 * k) & 0xFF)); };
    auto u16 = [&](UInt v) { for (int k = 0; k < 2; ++k) out.push_back(static_cast<char>(v >> (8 * k) & 0xFF)); };
    const UInt bytes = static_cast<UInt>(samples.size() * 2);
    out += "RIFF";
    // The size counts everything after this field: 4 bytes of WAVE, 24 of the fmt chunk and 8 of
    // the data header make 36, and the samples follow.
    u32(36 + bytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(channels);
    u32(rate);
    u32(rate * channels * 2);
    u16(channels * 2);
    u16(16);
    out += "data";
    u32(bytes);
    for (std::int16_t s : samples) u16(static_cast<UInt>(static_cast<std::uint16_t>(s)));
    return out;
}

// A constant level makes the rendered frames alike, so a test can check one value without knowing
// the position: 16384 of 32768 gives 0.5 and 8192 gives 0.25.
std::string flat(std::int16_t value, std::size_t frames, UInt rate = 48000) { return wav(rate, 1, std::vector<std::int16_t>(frames, value)); }

class SoundManagerTest : public cFileFixture {
protected:
    void SetUp() override {
        cFileFixture::SetUp();
        writeFile(root() / "sys/settings.xml", "<main><Sound Sound='25' Music='64'/></main>");
        writeFile(root() / "Sounds/half.wav", flat(16384, 1000));             // 0.5 at full gain
        writeFile(root() / "Sounds/quarter.wav", flat(8192, 1000));
        writeFile(root() / "Sounds/short.wav", flat(16384, 4));
        writeFile(root() / "Sounds/tone.ogg", readFile(std::string(QUORVIN_FIXTURES) + "/sounds/tone.ogg"));
    }
    // Channels go before the service and the cache because each one stops its sound and gives back
    // its reference. The service goes before the settings because it writes its volumes into them
    // as it is destroyed.
    void TearDown() override {
        m_channels.clear();
        m_sounds.reset();
        m_cache.reset();
        m_settings.reset();
        cFileFixture::TearDown();
    }
    // The services the sound service runs among, in the engine's order.
    cSoundManager& startAll() {
        start();
        m_cache = std::make_unique<cResourceManager>();
        m_settings = std::make_unique<cSettings>("sys/settings.xml");
        m_sounds = std::make_unique<cSoundManager>();
        return *m_sounds;
    }
    // Ends the sound service and writes the settings, as the engine's shutdown does.
    void stopSound() {
        // Saving comes last: the volumes reach the settings when the service is destroyed, so an
        // earlier save would write the old ones.
        m_channels.clear();
        m_sounds.reset();
        m_settings->save();
    }
    iResource* sound(const String& path) { return m_cache->getSound(path); }
    // Takes ownership; the entries stay in the order they were made, which is why erasing begin()
    // deletes the oldest channel.
    cChannel* keep(cChannel* channel) {
        m_channels.emplace_back(channel);
        return channel;
    }
    // The output is cleared first, so index 0 is the first frame of this call, while the sounds
    // play on from where the last call left them. Frames are stereo pairs: frame f has its left
    // value at 2 * f and its right one at 2 * f + 1.
    std::vector<Float> render(UInt frames) {
        audio().m_output.clear();
        audio().render(frames);
        return audio().m_output;
    }
    UInt setting(const char* key) {
        UInt value = 12345;
        m_settings->getPropertyT("Sound", key, value);
        return value;
    }

    std::unique_ptr<cResourceManager> m_cache;
    std::unique_ptr<cSettings> m_settings;
    std::unique_ptr<cSoundManager> m_sounds;
    std::vector<std::unique_ptr<cChannel>> m_channels;
};

TEST(SoundGroupVolume, isTheTruncatedApproximateRootOfThePercent) {
    // The result is ten times the root, cut off: 50 gives 70.7 and so 70, 200 gives 141.4 and so
    // 141. The approximate root falls just short of the exact one in places, so 64 gives 79 and
    // not 80, and 1 gives 9 and not 10.
    const std::pair<UInt, Int> cases[] = {{100, 100}, {25, 50}, {64, 79}, {0, 0}, {50, 70}, {1, 9}, {200, 141}};
    for (const auto& [percent, volume] : cases) EXPECT_EQ(groupVolume(percent), volume) << percent;
}

TEST_F(SoundManagerTest, twoSoundsInTheTwoGroupsMixAtTheSettingsVolumes) {
    cSoundManager& sounds = startAll();
    EXPECT_FALSE(sounds.isDisabled());
    EXPECT_EQ(sounds.getSoundVolume(), 25u);
    EXPECT_EQ(sounds.getMusicVolume(), 64u);
    cChannel* effect = keep(sounds.playSound(sound("Sounds/half.wav"), true, true));
    cChannel* music = keep(sounds.playMusic(sound("Sounds/quarter.wav"), true, true));
    EXPECT_EQ(effect->getGroup(), 1);
    EXPECT_EQ(music->getGroup(), 2);
    EXPECT_EQ(effect->getVolume(), 100u);
    EXPECT_EQ(effect->getPan(), 50);
    // Each at its group's volume only: sounds 50 of 100, music 79 of 100.
    auto out = render(2);
    // That is 0.25 from the effect and 0.1975 from the music, 0.4475 together.
    EXPECT_FLOAT_EQ(out[0], 0.5f * 0.5f + 0.25f * 0.79f);
    EXPECT_FLOAT_EQ(out[1], out[0]);

    sounds.setMusicVolume(0);
    EXPECT_FLOAT_EQ(render(1)[0], 0.25f);
    // Percents above 100 are kept as they are; the gain stops at 1.
    sounds.setSoundVolume(400);
    EXPECT_EQ(sounds.getSoundVolume(), 400u);
    EXPECT_FLOAT_EQ(render(1)[0], 0.5f);
    sounds.setSoundVolume(100);
    effect->setVolume(50);
    EXPECT_EQ(effect->getVolume(), 50u);
    // A channel's own volume acts linearly, 0.5 * 0.5; the root used for the groups would have
    // given 0.5 * 0.7 = 0.35.
    EXPECT_FLOAT_EQ(render(1)[0], 0.25f);
}

TEST_F(SoundManagerTest, withoutTheKeysBothVolumesAre100) {
    writeFile(root() / "sys/settings.xml", "<main><graphics width='800'/></main>");
    cSoundManager& sounds = startAll();
    EXPECT_EQ(sounds.getSoundVolume(), 100u);
    EXPECT_EQ(sounds.getMusicVolume(), 100u);
    keep(sounds.playMusic(sound("sounds/half.wav"), true, true));
    EXPECT_FLOAT_EQ(render(1)[0], 0.5f);
}

TEST_F(SoundManagerTest, theVolumesAreWrittenBackWhenTheServiceGoes) {
    cSoundManager& sounds = startAll();
    sounds.setSoundVolume(30);
    sounds.setMusicVolume(150);
    EXPECT_EQ(setting("Sound"), 25u);   // only at the end
    stopSound();
    EXPECT_EQ(setting("Sound"), 30u);
    EXPECT_EQ(setting("Music"), 150u);
    const std::string saved = readFile(common() / "sys/settings.xml");
    // The length is given because the text is full of nulls. In \0001 the escape takes three
    // digits and the character 1 follows it; a shorter escape would swallow the digit.
    EXPECT_NE(saved.find(std::string("M\0u\0s\0i\0c\0=\0\"\0001\0005\0000\0\"\0", 22)), std::string::npos);
    EXPECT_FALSE(audio().isOpen());
}

TEST_F(SoundManagerTest, aSampleAt22050HzOnA48000HzDeviceKeepsItsLengthAndPitch) {
    // Half a second of a 441 Hz sine.
    std::vector<std::int16_t> samples(11025);
    for (std::size_t k = 0; k < samples.size(); ++k) samples[k] = static_cast<std::int16_t>(std::lround(16000 * std::sin(2 * M_PI * 441 * static_cast<double>(k) / 22050.0)));
    writeFile(root() / "Sounds/coin.wav", wav(22050, 1, samples));
    cSoundManager& sounds = startAll();
    sounds.setSoundVolume(100);
    cChannel* c = keep(sounds.playSound(sound("Sounds/coin.wav"), false, true));
    EXPECT_EQ(c->getLength(), 11025);
    // 11025 samples at 22050 Hz last half a second, which is 24000 frames at 48000 Hz. Rendering
    // 30000 leaves silence after the end, so the loop can find where the sound stops.
    const auto out = render(30000);
    std::size_t last = 0;
    int crossings = 0;
    for (std::size_t f = 0; f + 1 < 30000; ++f) {
        if (out[2 * f] != 0.0f) last = f;
        // A 441 Hz tone changes sign twice per period, so half a second gives about 441 changes.
        // The bound at 24000 keeps a step from a last negative value into the silence from being
        // counted.
        if (f + 1 < 24000 && (out[2 * f] < 0) != (out[2 * f + 2] < 0)) ++crossings;
    }
    EXPECT_NEAR(static_cast<double>(last + 1), 24000.0, 3.0);
    EXPECT_NEAR(crossings, 441, 2);
    EXPECT_FALSE(c->isPlaying());
}

TEST_F(SoundManagerTest, pauseAllResumeAllAndStopKeepEachChannelsOwnState) {
    cSoundManager& sounds = startAll();
    sounds.setSoundVolume(100);
    sounds.setMusicVolume(100);
    cChannel* playing = keep(sounds.playSound(sound("Sounds/quarter.wav"), true, true));
    // With start false a sound reports paused, while music made the same way below reports neither
    // playing nor paused.
    cChannel* held = keep(sounds.playSound(sound("Sounds/quarter.wav"), true, false));
    cChannel* waiting = keep(sounds.playMusic(sound("Sounds/quarter.wav"), true, false));
    EXPECT_TRUE(playing->isPlaying());
    EXPECT_FALSE(playing->isPaused());
    EXPECT_TRUE(held->isPaused());
    EXPECT_FALSE(waiting->isPlaying());
    EXPECT_FALSE(waiting->isPaused());
    EXPECT_FLOAT_EQ(render(1)[0], 0.25f);

    EXPECT_FALSE(sounds.isPaused());
    sounds.pause(true);
    // The second call is not counted up: one pause(false) below ends the pause.
    sounds.pause(true);
    EXPECT_TRUE(sounds.isPaused());
    EXPECT_TRUE(playing->isPaused());
    EXPECT_FLOAT_EQ(render(1)[0], 0.0f);
    // A channel paused while everything is held stays paused when everything resumes.
    playing->pause();
    // play() during the general pause is remembered, not heard: the output stays 0 now, and held
    // sounds after the resume.
    held->play();
    EXPECT_FLOAT_EQ(render(1)[0], 0.0f);

    sounds.pause(false);
    EXPECT_FALSE(sounds.isPaused());
    EXPECT_TRUE(playing->isPaused());
    EXPECT_TRUE(held->isPlaying());
    EXPECT_FALSE(waiting->isPlaying());   // made with start false: resuming all does not start it
    EXPECT_FLOAT_EQ(render(1)[0], 0.25f);

    waiting->play();
    playing->play();
    EXPECT_TRUE(waiting->isPlaying());
    EXPECT_FLOAT_EQ(render(1)[0], 0.75f);

    // Deleting a channel stops its sound.
    m_channels.erase(m_channels.begin());
    EXPECT_FLOAT_EQ(render(1)[0], 0.5f);
}

TEST_F(SoundManagerTest, anEndedChannelNeverNamesALaterSound) {
    cSoundManager& sounds = startAll();
    cChannel* first = keep(sounds.playSound(sound("Sounds/short.wav"), false, true));
    // Ten frames run past the four of short.wav, so the channel has ended before the next sound
    // starts.
    render(10);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_FALSE(first->isPaused());
    cChannel* second = keep(sounds.playSound(sound("Sounds/half.wav"), true, true));
    EXPECT_NE(second->getChannelId(), first->getChannelId());
    // The ended channel's calls must come to nothing. If they reached the mixer place that second
    // may now use, second would be paused and at volume 0.
    first->pause();
    first->setVolume(0);
    EXPECT_TRUE(second->isPlaying());
    m_channels.erase(m_channels.begin());   // stops nothing else
    EXPECT_TRUE(second->isPlaying());
    EXPECT_EQ(second->getVolume(), 100u);
}

TEST_F(SoundManagerTest, aChannelKeepsItsSoundAndAOneShotItsSamplesData) {
    cSoundManager& sounds = startAll();
    sounds.setSoundVolume(100);
    iResource* held = sound("Sounds/half.wav");
    cChannel* channel = keep(sounds.playSound(held, true, true));
    // One reference is the test's, from the get, and one is the channel's. After the release the
    // channel's alone keeps the sound through the clear.
    EXPECT_EQ(held->getCount(), 2);
    held->release();
    m_cache->clear();
    EXPECT_EQ(channel->getSound(), held);
    EXPECT_TRUE(channel->isPlaying());

    // The sound's last reference goes only after its channel has stopped.
    m_channels.clear();
    // The pointer can still be read because the unheld sound stays cached until the clear below.
    EXPECT_FALSE(held->isUsed());
    EXPECT_FLOAT_EQ(render(1)[0], 0.0f);
    m_cache->clear();

    iResource* shot = sound("Sounds/quarter.wav");
    sounds.playSoundImmediately(shot);
    shot->release();
    m_cache->clear();   // the sound goes; the one-shot plays on to its end
    auto out = render(1000);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    // quarter.wav has 1000 frames, so index 1998 is the left value of frame 999, the last one.
    EXPECT_FLOAT_EQ(out[1998], 0.25f);
    EXPECT_FLOAT_EQ(render(1)[0], 0.0f);
}

TEST_F(SoundManagerTest, withEveryChannelTakenPlayingNeverFails) {
    cSoundManager& sounds = startAll();
    iResource* s = sound("Sounds/half.wav");
    for (std::size_t k = 0; k < Platform::cMixer::MAX_CHANNELS; ++k) keep(sounds.playSound(s, true, true));
    cChannel* refused = keep(sounds.playSound(s, true, true));
    // A full mixer gives a channel object with id 0, not null, so callers can go on using it; a
    // disabled service returns null instead.
    EXPECT_EQ(refused->getChannelId(), 0);
    EXPECT_FALSE(refused->isPlaying());
    refused->play();
    EXPECT_NO_THROW(sounds.playSoundImmediately(s));
    cChannel* music = keep(sounds.playMusic(s, false, true));
    EXPECT_EQ(music->getChannelId(), 0);
    // A freed channel plays again.
    m_channels.erase(m_channels.begin());
    EXPECT_TRUE(keep(sounds.playSound(s, false, true))->isPlaying());
    s->release();
}

TEST_F(SoundManagerTest, bothFormatsLoadAndDamagedOrMissingFilesSayWhich) {
    writeFile(root() / "Sounds/bad.wav", "RIFF....WAVEjunk");
    cSoundManager& sounds = startAll();
    iResource* tone = sound("Sounds/Tone.OGG");
    EXPECT_EQ(tone->getType(), RT_SOUND);
    EXPECT_GT(dynamic_cast<cSound*>(tone)->getSampleId(), 0);
    keep(sounds.playSound(tone, false, true));
    const auto out = render(100);
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](Float v) { return v != 0.0f; }));
    tone->release();

    EXPECT_EQ(errorOf([&] { sound("Sounds/bad.wav"); }), "Error loading sound file \"sounds/bad.wav\"");
    EXPECT_EQ(errorOf([&] { sound("Sounds/none.wav"); }), "Error loading sound file \"sounds/none.wav\"");
    RESOURCE_MAP cached;
    m_cache->getResourceList(cached);
    EXPECT_EQ(cached.count("sounds/bad.wav") + cached.count("sounds/none.wav"), 0u);
    EXPECT_EQ(cached.count("sounds/tone.ogg"), 1u);
}

TEST_F(SoundManagerTest, withoutADeviceNothingPlaysAndTheSettingsStayAsTheyWere) {
    // Set before startAll because the service opens the device in its constructor.
    audio().m_failOpen = true;
    cSoundManager& sounds = startAll();
    EXPECT_TRUE(sounds.isDisabled());
    EXPECT_EQ(sounds.getSoundVolume(), 100u);
    EXPECT_EQ(sounds.getMusicVolume(), 100u);
    iResource* s = sound("Sounds/half.wav");
    EXPECT_EQ(dynamic_cast<cSound*>(s)->getSampleId(), 0);
    EXPECT_EQ(sounds.playSound(s, true, true), nullptr);
    EXPECT_EQ(sounds.playMusic(s, true, true), nullptr);
    sounds.playSoundImmediately(s);
    sounds.pause(true);
    EXPECT_TRUE(sounds.isPaused());
    // The volume set here must not reach the settings when the service goes, or the 25 read back
    // below would be 10.
    sounds.setSoundVolume(10);
    // It lives until the end of the test body, so its destructor runs after stopSound, with no
    // sound service left.
    cChannel orphan(0, s);
    EXPECT_TRUE(orphan.isPaused());
    EXPECT_EQ(orphan.getVolume(), 0u);
    s->release();

    stopSound();
    EXPECT_EQ(setting("Sound"), 25u);
    EXPECT_EQ(setting("Music"), 64u);
    const std::string saved = readFile(common() / "sys/settings.xml");
    EXPECT_NE(saved.find(std::string("S\0o\0u\0n\0d\0=\0\"\0002\0005\0\"\0", 18)), std::string::npos);
}

TEST_F(SoundManagerTest, aChannelBelowZeroIsAnError) {
    startAll();
    iResource* s = sound("Sounds/half.wav");
    EXPECT_EQ(errorOf([&] { cChannel c(-3, s); }), "Error sound channel creating. Error code:-3");
    // The constructor threw, so no destructor runs for c; a count of 1 shows that it kept no
    // reference to the sound.
    EXPECT_EQ(s->getCount(), 1);
    s->release();
}

} // namespace
