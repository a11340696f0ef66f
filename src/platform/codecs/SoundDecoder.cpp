// The WAV reader and the Ogg Vorbis decoder over memory.
#include "platform/codecs/SoundDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace Platform {

namespace {

// Both limits are themselves accepted.
constexpr UInt MIN_FREQUENCY = 1000;
constexpr UInt MAX_FREQUENCY = 384000;
// Half an hour of stereo at 48 kHz: no sound of the game comes near it, and a damaged or hostile
// file cannot make the decoder take more memory than this.
constexpr std::size_t MAX_SAMPLES = std::size_t {48000} * 1800 * 2;

// Throws a String such as "Damaged WAV file: no data chunk.", so the text passed in carries no
// full stop.
[[noreturn]] void fail(const char* kind, const String& what) { throw String(kind) + ": " + what + "."; }

// Both decoders call this before they size anything by the channel count. It also rules out 0
// channels, which decodeWav relies on when it divides by the block size.
void checkFormat(const char* kind, UInt channels, UInt frequency) {
    if (channels != 1 && channels != 2) fail(kind, "only mono and stereo sounds are played, this one has " + std::to_string(channels) + " channels");
    if (frequency < MIN_FREQUENCY || frequency > MAX_FREQUENCY) fail(kind, "the sample rate " + std::to_string(frequency) + " Hz is out of range");
}

// ---- WAV -----------------------------------------------------------------------------------------

constexpr const char* WAV = "Damaged WAV file";

UInt le16(const unsigned char* p) { return static_cast<UInt>(p[0]) | static_cast<UInt>(p[1]) << 8; }
UInt le32(const unsigned char* p) { return le16(p) | le16(p + 2) << 16; }

enum class eWavFormat { Pcm, Float };

// The caller guarantees bits / 8 readable bytes at p and a pair of format and bits that decodeWav
// has accepted, since the last branches take 64-bit float and 32-bit integer for granted. memcpy
// is used because p need not be aligned.
std::int16_t toSample16(const unsigned char* p, eWavFormat format, UInt bits) {
    if (format == eWavFormat::Float) {
        double v = 0;
        if (bits == 32) {
            float f;
            std::memcpy(&f, p, 4);   // little-endian host
            v = f;
        } else {
            std::memcpy(&v, p, 8);
        }
        // std::clamp would let a NaN through, and converting it to an integer is undefined.
        if (!(v == v)) v = 0;   // NaN
        v = std::clamp(v, -1.0, 1.0);
        // The second clamp is for the top end: 1.0 gives 32768, one more than 16 bits can hold,
        // and becomes 32767.
        return static_cast<std::int16_t>(std::clamp(v * 32768.0, -32768.0, 32767.0));
    }
    switch (bits) {
    // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512.
    case 8: return static_cast<std::int16_t>((static_cast<Int>(p[0]) - 128) * 256);
    case 16: return static_cast<std::int16_t>(le16(p));
    // Skips the lowest byte and keeps the top 16 of the 24 bits.
    case 24: return static_cast<std::int16_t>(le16(p + 1));
    default: return static_cast<std::int16_t>(le16(p + 2));   // 32: the top 16 bits
    }
}

} // namespace

// Walks the chunks from byte 12, remembers the format and returns at the first data chunk. With a
// 16-byte format chunk directly after the header, its body starts at 20, the data chunk at 36 and
// the samples at 44.
sSoundData decodeWav(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) fail(WAV, "no RIFF WAVE header");

    Bool haveFormat = false;
    eWavFormat format = eWavFormat::Pcm;
    UInt channels = 0, frequency = 0, blockAlign = 0, bits = 0;
    std::size_t at = 12;
    // The subtraction is unsigned, so at must not pass size; the cut at the bottom of the loop
    // keeps it so.
    while (size - at >= 8) {
        const unsigned char* chunk = bytes + at;
        const std::size_t chunkSize = le32(chunk + 4);
        at += 8;
        const std::size_t left = size - at;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The size field comes from the file, so it is compared with the bytes that are left
            // before the body is read.
            if (chunkSize < 16 || chunkSize > left) fail(WAV, "the format chunk is cut short");
            const unsigned char* f = bytes + at;
            UInt tag = le16(f);
            channels = le16(f + 2);
            frequency = le32(f + 4);
            blockAlign = le16(f + 12);
            bits = le16(f + 14);
            if (tag == 0xFFFE) {
                if (chunkSize < 40) fail(WAV, "the extensible format chunk is cut short");
                tag = le16(f + 24);   // the first two bytes of the sub-format
            }
            // Tag 1 is integer PCM and tag 3 is IEEE float.
            if (tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) {
                format = eWavFormat::Pcm;
            } else if (tag == 3 && (bits == 32 || bits == 64)) {
                format = eWavFormat::Float;
            } else {
                fail(WAV, "sample format " + std::to_string(tag) + " with " + std::to_string(bits) + " bits is not supported");
            }
            checkFormat(WAV, channels, frequency);
            // For 16-bit stereo this must be 2 * 2 = 4. A match also means that blockAlign is not
            // 0 and that samples lie packed, as the copy loop expects.
            if (blockAlign != channels * (bits / 8)) fail(WAV, "the block size does not match the sample format");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) fail(WAV, "the data chunk comes before the format chunk");
            if (chunkSize > left) fail(WAV, "the data chunk runs past the end of the file");
            // Bytes after the last whole frame are dropped: 10 bytes in blocks of 4 make 2 frames.
            const std::size_t frames = chunkSize / blockAlign;
            // Tested before the resize, so that an overlong sound is refused before memory is
            // taken for it.
            if (frames * channels > MAX_SAMPLES) fail(WAV, "the sound is too long");
            sSoundData out;
            out.frequency = frequency;
            out.channels = channels;
            out.samples.resize(frames * channels);
            const std::size_t step = bits / 8;
            const unsigned char* p = bytes + at;
            for (std::size_t k = 0; k < out.samples.size(); ++k, p += step) out.samples[k] = toSample16(p, format, bits);
            return out;
        }
        // Chunks are padded to an even size; a missing pad byte at the very end is tolerated.
        if (chunkSize > left) fail(WAV, "a chunk runs past the end of the file");
        // A chunk of 5 bytes advances by 6.
        at += chunkSize + (chunkSize & 1);
        if (at > size) at = size;
    }
    fail(WAV, haveFormat ? "no data chunk" : "no format chunk");
}

// ---- Ogg Vorbis ------------------------------------------------------------------------------

namespace {

constexpr const char* OGG = "Damaged Ogg Vorbis file";

struct sMemoryFile {
    const unsigned char* data;
    std::size_t size;
    std::size_t at;
};

// Follows the contract of fread: it copies whole items only and returns their number, 0 at the
// end. With 10 bytes left, a request for 5 items of 4 bytes gives 2.
std::size_t memoryRead(void* out, std::size_t itemSize, std::size_t items, void* source) {
    auto* f = static_cast<sMemoryFile*>(source);
    if (itemSize == 0) return 0;
    const std::size_t n = std::min(items, (f->size - f->at) / itemSize);
    std::memcpy(out, f->data + f->at, n * itemSize);
    f->at += n * itemSize;
    return n;
}

int memorySeek(void* source, ogg_int64_t offset, int whence) {
    auto* f = static_cast<sMemoryFile*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(f->at);
    if (whence == SEEK_END) base = static_cast<ogg_int64_t>(f->size);
    // Written so that base + offset is computed only once it is known to lie within 0 to size. At
    // 40 of 100 bytes, SEEK_CUR accepts -40 to 60; anything else returns -1 and leaves the
    // position as it was.
    if (offset < -base || offset > static_cast<ogg_int64_t>(f->size) - base) return -1;
    f->at = static_cast<std::size_t>(base + offset);
    return 0;
}

long memoryTell(void* source) { return static_cast<long>(static_cast<sMemoryFile*>(source)->at); }

// The file must be whole Ogg pages end to end, each with a good checksum: the Vorbis decoder itself
// skips a bad page without a word and plays what is left.
void checkPages(const unsigned char* data, std::size_t size) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // The whole file goes in at once, so a result of 0 from ogg_sync_pageseek means that the input
    // is used up or its last page is incomplete.
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(size));
    if (!buffer) {
        ogg_sync_clear(&sync);
        fail(OGG, "out of memory");
    }
    std::memcpy(buffer, data, size);
    ogg_sync_wrote(&sync, static_cast<long>(size));
    ogg_page page;
    long result = 0;
    std::size_t whole = 0;
    while ((result = ogg_sync_pageseek(&sync, &page)) > 0) whole += static_cast<std::size_t>(result);
    // Cleared before the checks, because fail throws and this C struct has no destructor. The
    // result is negative when bytes had to be skipped to find a page. A cut last page only shows
    // in the sum: whole pages of 58 and 4000 bytes in a file of 5000 make 4058.
    ogg_sync_clear(&sync);
    if (result < 0) fail(OGG, "a page is broken");
    if (whole != size) fail(OGG, "the file is cut short");
}

// Releases the decoder on every way out, including the throws of fail. The flag is set only after
// a successful open, as ov_clear is meant for an opened file.
struct sVorbisFile {
    OggVorbis_File file {};
    bool open = false;
    ~sVorbisFile() {
        if (open) ov_clear(&file);
    }
};

} // namespace

sSoundData decodeOggVorbis(const void* data, std::size_t size) {
    // libogg and the tell callback count in long, so a larger size could not be represented.
    if (size > static_cast<std::size_t>(std::numeric_limits<long>::max())) fail(OGG, "the file is too large");
    checkPages(static_cast<const unsigned char*>(data), size);
    // Declared before vf so that it outlives it: the decoder holds a pointer to it. There is no
    // close callback, since the bytes belong to the caller.
    sMemoryFile source {static_cast<const unsigned char*>(data), size, 0};
    const ov_callbacks callbacks {memoryRead, memorySeek, nullptr, memoryTell};
    sVorbisFile vf;
    const int opened = ov_open_callbacks(&source, &vf.file, nullptr, 0, callbacks);
    if (opened < 0) fail(OGG, opened == OV_ENOTVORBIS ? "no Vorbis stream" : "the headers cannot be read");
    vf.open = true;
    const vorbis_info* info = ov_info(&vf.file, -1);
    if (!info) fail(OGG, "no stream information");
    sSoundData out;
    // Values below 0 become 0, which checkFormat then rejects, instead of turning into huge
    // unsigned numbers.
    out.channels = static_cast<UInt>(info->channels > 0 ? info->channels : 0);
    out.frequency = static_cast<UInt>(info->rate > 0 ? info->rate : 0);
    checkFormat(OGG, out.channels, out.frequency);

    char buffer[8192];
    for (;;) {
        int link = 0;
        // The arguments ask for little-endian, 2-byte, signed samples. The result counts bytes: a
        // full buffer of 8192 holds 4096 samples, or 2048 stereo frames.
        const long got = ov_read(&vf.file, buffer, sizeof buffer, 0, 2, 1, &link);
        if (got == 0) break;
        if (got < 0) fail(OGG, "the audio data is broken");
        const vorbis_info* now = ov_info(&vf.file, link);
        // An Ogg file can chain several streams, each with its own format, but the result has room
        // for one frequency and one channel count.
        if (!now || static_cast<UInt>(now->channels) != out.channels || static_cast<UInt>(now->rate) != out.frequency) {
            fail(OGG, "the sample format changes within the file");
        }
        const std::size_t samples = static_cast<std::size_t>(got) / 2;
        // Tested for each block, so the samples kept do not grow past the limit however long the
        // stream runs.
        if (out.samples.size() + samples > MAX_SAMPLES) fail(OGG, "the sound is too long");
        const std::size_t start = out.samples.size();
        out.samples.resize(start + samples);
        std::memcpy(out.samples.data() + start, buffer, samples * 2);
    }
    // Pages whose checksum fails are dropped without a word: what is missing shows in the length
    // that the last page announces.
    if (out.samples.empty()) fail(OGG, "no audio data");
    const ogg_int64_t announced = ov_pcm_total(&vf.file, -1);
    if (announced < 0 || static_cast<std::uint64_t>(announced) != out.frames()) fail(OGG, "the audio data is broken");
    return out;
}

sSoundData decodeSound(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // The type is told by the first four bytes alone. The size is tested first, so shorter input
    // is not read and ends at the throw.
    if (size >= 4 && std::memcmp(bytes, "RIFF", 4) == 0) return decodeWav(data, size);
    if (size >= 4 && std::memcmp(bytes, "OggS", 4) == 0) return decodeOggVorbis(data, size);
    throw String("Unknown sound file format: neither WAV nor Ogg Vorbis.");
}

} // namespace Platform
