// The game's sound and string tables over the memory mixer: later entries win, ids are first
// words, entries without "id" are skipped, unknown ids give nothing, looped and one-shot playing,
// and the shipped tables hold every id the game asks for.
#include "game/services/GameSounds.h"

#include "engine/core/Settings.h"
#include "engine/resource/ResourceManager.h"
#include "engine/sound/Channel.h"
#include "engine/sound/SoundManager.h"
#include "game/services/GameStrings.h"
#include "support/Errors.h"
#include "support/FileFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using namespace Engine;
using namespace TestSupport;
using Platform::Headless::audio;

namespace {

// A mono 16-bit PCM WAV file of one value at 48000 Hz.
std::string flatWav(std::int16_t value, std::size_t frames) {
    std::string out;
    // Both helpers write the lowest byte first, as WAV requires whatever the machine's own byte
    // order.
    auto u32 = [&](UInt v) { for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>(v >> (8 * k) & 0xFF)); };
    auto u16 = [&](UInt v) { for (int k = 0; k < 2; ++k) out.push_back(static_cast<char>(v >> (8 * k) & 0xFF)); };
    const UInt bytes = static_cast<UInt>(frames * 2);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes, so it is 36 bytes of header plus the
    // samples: 2036 for 1000 frames.
    u32(36 + bytes);
    out += "WAVEfmt ";
    u32(16);
    // Format 1 is plain PCM, followed by one channel, the sample rate, the bytes per second, the
    // bytes per frame and the bits per sample. These must agree with each other.
    u16(1);
    u16(1);
    u32(48000);
    u32(48000 * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(bytes);
    // The cast keeps the bit pattern, so negative values are written correctly too.
    for (std::size_t k = 0; k < frames; ++k) u16(static_cast<std::uint16_t>(value));
    return out;
}

class GameSoundsTest : public cFileFixture {
protected:
    void SetUp() override {
        cFileFixture::SetUp();
        writeFile(root() / "sys/settings.xml", "<main><Sound Sound='100' Music='100'/></main>");
        // Full scale is 32768, so the two files sound at 0.5 and 0.25. The level alone then tells
        // which one is playing.
        writeFile(root() / "Sounds/half.wav", flatWav(16384, 1000));
        writeFile(root() / "Sounds/quarter.wav", flatWav(8192, 1000));
    }
    // The tables go first, then the sound manager and the cache, so that nothing outlives what it
    // draws on.
    void TearDown() override {
        m_strings.reset();
        m_game_sounds.reset();
        m_sounds.reset();
        m_cache.reset();
        m_settings.reset();
        cFileFixture::TearDown();
    }
    // Files have to be written before this call, since the settings are read here.
    void startServices() {
        start();
        m_cache = std::make_unique<cResourceManager>();
        m_settings = std::make_unique<cSettings>("sys/settings.xml");
        m_sounds = std::make_unique<cSoundManager>();
    }
    // Writes the table, starts the services and then builds the sounds over them. The fixture
    // keeps ownership of the returned object.
    cGameSounds& gameSounds(const std::string& entries) {
        writeFile(root() / "Sounds/GameSounds.xml", "<GameSounds><Sounds>" + entries + "</Sounds></GameSounds>");
        startServices();
        m_game_sounds = std::make_unique<cGameSounds>();
        return *m_game_sounds;
    }
    // Renders a single frame and returns its sample. The old output is dropped first, or at(0)
    // would give an earlier one. Each call also moves the playing sounds on by one frame.
    Float level() {
        audio().m_output.clear();
        audio().render(1);
        return audio().m_output.at(0);
    }

    std::unique_ptr<cResourceManager> m_cache;
    std::unique_ptr<cSettings> m_settings;
    std::unique_ptr<cSoundManager> m_sounds;
    std::unique_ptr<cGameSounds> m_game_sounds;
    std::unique_ptr<cGameStrings> m_strings;
};

TEST_F(GameSoundsTest, laterEntriesWinIdsAreFirstWordsAndEntriesWithoutIdAreSkipped) {
    cGameSounds& sounds = gameSounds("<Sound id='shot' path='Sounds/quarter.wav'/>"
                                     "<Sound id='shot' path='Sounds/half.wav'/>"
                                     "<Sound id='two words' path='Sounds/quarter.wav'/>"
                                     "<Sound path='Sounds/quarter.wav'/>");
    // The same file gives the same cached object, so comparing pointers shows that the second
    // "shot" replaced the first.
    EXPECT_EQ(sounds.getSound("shot"), m_cache->getSound("Sounds/half.wav"));
    m_cache->getSound("Sounds/half.wav")->release();
    // The entry is kept under "two" alone, so asking for the whole text of its id finds nothing.
    EXPECT_NE(sounds.getSound("two"), nullptr);
    EXPECT_EQ(sounds.getSound("two words"), nullptr);
    // The entry without an id must not end up under the empty one.
    EXPECT_EQ(sounds.getSound(""), nullptr);

    sounds.playImmediately("shot");
    EXPECT_FLOAT_EQ(level(), 0.5f);
}

TEST_F(GameSoundsTest, playLoopsUntilStoppedAndPlayImmediatelyPlaysOnce) {
    cGameSounds& sounds = gameSounds("<Sound id='work' path='Sounds/half.wav'/>");
    // The caller owns the returned channel, and destroying it is what stops the loop.
    std::unique_ptr<cChannel> channel(sounds.play("work"));
    ASSERT_NE(channel, nullptr);
    audio().render(5000);   // five times the sound's length: still sounding
    EXPECT_FLOAT_EQ(level(), 0.5f);
    channel.reset();
    EXPECT_FLOAT_EQ(level(), 0.0f);

    sounds.playImmediately("work");
    EXPECT_FLOAT_EQ(level(), 0.5f);
    // The level check above used one frame, so with these 1000 the sound of 1000 frames is past
    // its end.
    audio().render(1000);
    EXPECT_FLOAT_EQ(level(), 0.0f);
}

TEST_F(GameSoundsTest, unknownIdsAndAMissingHolderGiveNothing) {
    // Its entry stands under "Other" instead of "Sounds", so the table finds no list to read.
    writeFile(root() / "other.xml", "<GameSounds><Other><Sound id='work' path='Sounds/half.wav'/></Other></GameSounds>");
    cGameSounds& sounds = gameSounds("<Sound id='work' path='Sounds/half.wav'/>");
    EXPECT_EQ(sounds.getSound("nothing"), nullptr);
    EXPECT_EQ(sounds.play("nothing"), nullptr);
    // Playing an unknown id is no error and leaves the mixer silent.
    sounds.playImmediately("nothing");
    EXPECT_FLOAT_EQ(level(), 0.0f);

    iXML* document = m_cache->getXML("other.xml");
    sounds.loadXML(document);
    document->release();
    // Loading replaces the table instead of adding to it: "work" was known from the first document
    // and is now gone.
    EXPECT_EQ(sounds.getSound("work"), nullptr);
}

TEST_F(GameSoundsTest, aMissingSoundFileIsAnErrorNamingIt) {
    writeFile(root() / "Sounds/GameSounds.xml", "<G><Sounds><Sound id='a' path='Sounds/gone.wav'/></Sounds></G>");
    // The services are started by hand because gameSounds() would build the table outside errorOf,
    // where its error would end the test.
    startServices();
    // The message gives the path in lower case, unlike the document.
    EXPECT_EQ(errorOf([] { cGameSounds sounds; }), "Error loading sound file \"sounds/gone.wav\"");
    EXPECT_EQ(cGameSounds::instance(), nullptr);
}

TEST_F(GameSoundsTest, stringsFromBothFilesTheSecondWinning) {
    writeFile(root() / "Sounds/GameSounds.xml", "<G/>");
    // Covers an id that the second file gives again, an id of two words and an entry without one.
    writeFile(root() / "GameStrings.xml", "<G><Strings><s id='both' value='first'/><s id='one word' value='x'/>"
                                          "<s value='no id'/></Strings></G>");
    writeFile(root() / "YesNoStrings.xml", "<Y><Strings><s id='both' value='second'/></Strings></Y>");
    startServices();
    m_strings = std::make_unique<cGameStrings>();
    EXPECT_EQ(m_strings->getString("both"), u"second");
    EXPECT_EQ(m_strings->getString("one"), u"x");
    EXPECT_EQ(m_strings->getString(""), u"");
    // An unknown id gives an empty string, the same as an empty id.
    EXPECT_EQ(m_strings->getString("unknown"), u"");
}

// The shipped tables hold every id the game asks for.
TEST_F(GameSoundsTest, theShippedTablesHoldEveryIdTheGameAsksFor) {
    // Copied before the services start, and over the fixture's own files of the same name, so that
    // the shipped ones are read.
    std::filesystem::copy(QUORVIN_DATA_DIR, root(), std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    startServices();
    m_game_sounds = std::make_unique<cGameSounds>();
    m_strings = std::make_unique<cGameStrings>();
    std::vector<String> soundIds = {"wrong_action", "market_action", "new_resource", "destroy", "next_level",
        "level_completed", "steal_item", "btn_hovered", "btn_clicked", "gold_missed", "silver_missed",
        "gold_fanfar", "silver_fanfar", "caravan_load", "caravan_coming", "shot", "take_idol", "charged",
        "warehouse_full", "ship_came", "friend_falls", "building_upgrade", "build_road", "destroy_road",
        "enemy_pray", "enemy_run"};
    // Adds twenty ids, from food_process_1 to iron_process_5.
    for (const char* mill : {"food", "wood", "stone", "iron"})
        for (int n = 1; n <= 5; ++n) soundIds.push_back(String(mill) + "_process_" + std::to_string(n));
    for (const String& id : soundIds) EXPECT_NE(m_game_sounds->getSound(id), nullptr) << id;
    for (const char* id : {"not_enough", "sure_replay", "sure_exit", "skip_tutorial", "replay", "go_back",
             "restart_game", "build", "build_question", "buy_plan", "road", "in_progress",
             "in_progress_of_building", "in_progress_of_improvement", "charge_catapult", "idol_preys",
             "golden_flag", "silver_flag", "load_caravan", "load_caravan_question", "send_caravan",
             "caravan_ready", "loading", "sending"})
        EXPECT_FALSE(m_strings->getString(id).empty()) << id;
}

} // namespace
