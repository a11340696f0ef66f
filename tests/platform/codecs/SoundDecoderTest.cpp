// The WAV reader and the Ogg Vorbis decoder: sample formats, and damaged files refused with a
// message that says what is wrong.
#include "platform/codecs/SoundDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

using namespace Platform;

namespace {

// WAV numbers are stored low byte first; the cast keeps just the lowest eight bits.
void put16(std::vector<unsigned char>& b, UInt v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
// Low half first, to keep the same byte order over all four bytes.
void put32(std::vector<unsigned char>& b, UInt v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, so the tag must have at least four.
void putTag(std::vector<unsigned char>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A WAV file: the format chunk, an optional chunk of another kind, then the data.
std::vector<unsigned char> wav(UInt tag, UInt channels, UInt rate, UInt bits, const std::vector<unsigned char>& data, bool extraChunk = false) {
    std::vector<unsigned char> b;
    putTag(b, "RIFF");
    // The size is known only at the end, so a zero holds its place until then.
    put32(b, 0);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    // The size of the format fields that follow, from the tag to the bits per sample.
    put32(b, 16);
    put16(b, tag);
    put16(b, channels);
    put32(b, rate);
    put32(b, rate * channels * bits / 8);
    // Bytes in one frame: two channels of 16 bits make 4, and at 22050 Hz the line above gives
    // 88200 bytes per second.
    put16(b, channels * bits / 8);
    put16(b, bits);
    if (extraChunk) {
        putTag(b, "LIST");
        // The chunk size leaves out the padding byte. A reader that moved on by 3 instead of 4
        // would miss the data chunk's tag.
        put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});   // odd size, padded
    }
    putTag(b, "data");
    put32(b, static_cast<UInt>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    // The RIFF size counts everything after its own tag and size field, hence the 8 bytes less.
    const UInt riff = static_cast<UInt>(b.size() - 8);
    std::memcpy(b.data() + 4, &riff, 4);
    return b;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<unsigned char> readFixture(const char* name) {
    std::ifstream in(std::string(QUORVIN_FIXTURES) + "/sounds/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Turns the thrown message into a value to compare. A file that decodes after all gives "no
// error", which matches none of the expected messages.
std::string failure(const std::vector<unsigned char>& bytes) {
    try {
        decodeSound(bytes.data(), bytes.size());
    } catch (const String& e) {
        return e;
    }
    return "no error";
}

} // namespace

TEST(SoundDecoder, wavSampleFormatsBecomeSixteenBitSamples) {
    {
        // Each pair is low byte first: 00 80 is -32768 and FF 7F is 32767, the two ends of the
        // range. The extra chunk checks that unknown chunks are skipped.
        const auto bytes = wav(1, 2, 22050, 16, {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F}, true);
        const auto s = decodeSound(bytes.data(), bytes.size());
        EXPECT_EQ(s.frequency, 22050u);
        EXPECT_EQ(s.channels, 2u);
        EXPECT_EQ(s.samples, (std::vector<std::int16_t> {1, -1, -32768, 32767}));
        EXPECT_EQ(s.frames(), 2u);
    }
    // Eight-bit samples are unsigned with silence at 0x80, so 0xFF becomes (255 - 128) * 256 =
    // 32512 and 0x00 becomes -32768.
    const auto u8 = wav(1, 1, 8000, 8, {0x80, 0xFF, 0x00});
    EXPECT_EQ(decodeSound(u8.data(), u8.size()).samples, (std::vector<std::int16_t> {0, 32512, -32768}));
    // The lowest of the three bytes is dropped: 0x123400 becomes 0x1234. The second sample is -1
    // and must keep its sign.
    const auto s24 = wav(1, 1, 48000, 24, {0x00, 0x34, 0x12, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(decodeSound(s24.data(), s24.size()).samples, (std::vector<std::int16_t> {0x1234, -1}));
    std::vector<unsigned char> floats(12);
    // Floats are scaled by 32768, so 0.5 gives 16384. The 2.0 lies outside the range and must stop
    // at 32767 instead of wrapping round.
    const float f[3] = {0.5f, -1.0f, 2.0f};
    std::memcpy(floats.data(), f, 12);
    const auto f32 = wav(3, 1, 44100, 32, floats);
    EXPECT_EQ(decodeSound(f32.data(), f32.size()).samples, (std::vector<std::int16_t> {16384, -32768, 32767}));
}

TEST(SoundDecoder, oggVorbisDecodesWholeFromMemory) {
    const auto mono = readFixture("tone.ogg");
    ASSERT_FALSE(mono.empty());
    const auto s = decodeSound(mono.data(), mono.size());
    EXPECT_EQ(s.frequency, 22050u);
    EXPECT_EQ(s.channels, 1u);
    EXPECT_EQ(s.frames(), 5512u);
    // A 441 Hz sine at half amplitude: 50 frames per period.
    double peak = 0;
    // Vorbis is lossy, so the peak and the single sample below are compared with a tolerance.
    for (auto v : s.samples) peak = std::max(peak, std::abs(v / 32768.0));
    EXPECT_NEAR(peak, 0.5, 0.05);
    // Frame 1012 is 20 whole periods and 12 frames, almost a quarter period further, so the
    // expected value is close to the crest.
    EXPECT_NEAR(s.samples[1000 + 12] / 32768.0, 0.5 * std::sin(2 * M_PI * 441 * (1012.0 / 22050)), 0.05);

    const auto stereo = readFixture("stereo.ogg");
    const auto t = decodeSound(stereo.data(), stereo.size());
    EXPECT_EQ(t.frequency, 44100u);
    EXPECT_EQ(t.channels, 2u);
    // Frames count both channels together: 4410 frames are 0.1 s, though the vector holds twice as
    // many samples.
    EXPECT_EQ(t.frames(), 4410u);
}

TEST(SoundDecoder, damagedFilesFailWithAMessage) {
    const auto good = wav(1, 1, 22050, 16, {1, 0, 2, 0});
    auto cut = good;
    // The header still promises four bytes of data, but only three are left.
    cut.resize(cut.size() - 1);
    auto fiveChannels = wav(1, 5, 22050, 16, std::vector<unsigned char>(10));
    auto noRate = wav(1, 1, 0, 16, {1, 0});
    auto adpcm = wav(2, 1, 22050, 4, {1, 0});
    auto badAlign = good;
    // Offset 32 follows 12 bytes of RIFF header, 8 of chunk header and 12 of format fields. The
    // correct value for 16-bit mono is 2.
    badAlign[32] = 3;   // block align
    const auto ogg = readFixture("tone.ogg");
    auto oggCut = ogg;
    oggCut.resize(200);
    auto oggBroken = ogg;
    // Flips bits in a hundred bytes near the end and leaves the length alone, so the damage has to
    // be found from the contents. The start index needs a file of at least 300 bytes.
    for (std::size_t k = ogg.size() - 300; k < ogg.size() - 200; ++k) oggBroken[k] ^= 0x5A;

    const std::pair<std::vector<unsigned char>, const char*> cases[] = {
        {{}, "Unknown sound file format"},
        {{'R', 'I', 'F', 'F', 0, 0}, "Damaged WAV file: no RIFF WAVE header."},
        {cut, "Damaged WAV file: the data chunk runs past the end of the file."},
        {std::vector<unsigned char>(good.begin(), good.begin() + 36), "Damaged WAV file: no data chunk."},
        {fiveChannels, "Damaged WAV file: only mono and stereo sounds are played, this one has 5 channels."},
        {noRate, "Damaged WAV file: the sample rate 0 Hz is out of range."},
        {adpcm, "Damaged WAV file: sample format 2 with 4 bits is not supported."},
        {badAlign, "Damaged WAV file: the block size does not match the sample format."},
        {oggCut, "Damaged Ogg Vorbis file: the file is cut short."},
        {oggBroken, "Damaged Ogg Vorbis file: a page is broken."},
    };
    // rfind() from position 0 matches only at the start, so a message may go on after the expected
    // text.
    for (const auto& [bytes, message] : cases) EXPECT_EQ(failure(bytes).rfind(message, 0), 0u) << failure(bytes);
}
