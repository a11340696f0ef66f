// PNG, JPEG, BMP and TGA through stb_image, and the JPEG and zlib decoding that the JNG reader uses.
#include "platform/codecs/ImageFormats.h"
#include "platform/codecs/StbImage.h"
#include "platform/iImageDecoder.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

static_assert(STBI_MAX_DIMENSIONS == Platform::kMaxImageSide, "stb_image's limit is the decoders' limit");

namespace Platform::ImageFormats {

namespace {

struct sStbFree {
    void operator()(stbi_uc* p) const { stbi_image_free(p); }
};
using StbPixels = std::unique_ptr<stbi_uc, sStbFree>;

// The format by its signature, for messages; TGA has none.
const char* formatName(const unsigned char* data, std::size_t size) {
    static const unsigned char png[4] = {0x89, 'P', 'N', 'G'};
    if (size >= 4 && std::memcmp(data, png, 4) == 0) return "PNG";
    if (size >= 2 && data[0] == 0xFF) {
        // stb_image takes fill bytes before the start marker.
        std::size_t k = 1;
        while (k < size && data[k] == 0xFF) ++k;
        if (k < size && data[k] == 0xD8) return "JPEG";
    }
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return "BMP";
    return "TGA";
}

// stb_image's reason, in words a player can pass on.
String reason() {
    const char* r = stbi_failure_reason();
    if (!r) return "the data is damaged";
    if (std::strcmp(r, "unknown image type") == 0) return "it is not a PNG, JPEG, BMP, TGA, DDS or JNG file";
    if (std::strcmp(r, "outofmem") == 0) return "out of memory";
    return String("the data is damaged (") + r + ")";
}

// The bytes handed to stb_image through its reading callbacks, so that a read past the end is
// seen: stb_image itself goes on with zeros there, which would turn a truncated file into an image.
struct sSource {
    const unsigned char* data;
    std::size_t size;
    std::size_t at = 0;
    Bool overrun = false;

    static int read(void* user, char* out, int n) {
        auto* s = static_cast<sSource*>(user);
        if (s->at >= s->size) {
            s->overrun = true;
            return 0;
        }
        const std::size_t k = std::min(static_cast<std::size_t>(n > 0 ? n : 0), s->size - s->at);
        std::memcpy(out, s->data + s->at, k);
        s->at += k;
        return static_cast<int>(k);
    }
    static void skip(void* user, int n) {
        auto* s = static_cast<sSource*>(user);
        s->at = n > 0 ? std::min(s->size, s->at + static_cast<std::size_t>(n)) : s->at;
    }
    static int eof(void* user) {
        auto* s = static_cast<sSource*>(user);
        return s->at >= s->size ? 1 : 0;
    }
};

const stbi_io_callbacks kCallbacks = {&sSource::read, &sSource::skip, &sSource::eof};

// The size and channel count from the header alone; false when no reader takes the data.
Bool info(const unsigned char* data, std::size_t size, int& width, int& height, int& channels) {
    sSource source {data, size};
    return stbi_info_from_callbacks(&kCallbacks, &source, &width, &height, &channels) != 0;
}

// The pixels with the channel count asked for, after the size has been checked.
StbPixels load(const char* format, const unsigned char* data, std::size_t size, int width, int height, int wanted, int& channels) {
    sSource source {data, size};
    int w = 0, h = 0;
    StbPixels pixels(stbi_load_from_callbacks(&kCallbacks, &source, &w, &h, &channels, wanted));
    if (source.overrun) fail(format, "the file is truncated");
    if (!pixels) fail(format, reason());
    if (w != width || h != height) fail(format, "its size changed while it was read");
    return pixels;
}

// The Huffman tables of a JPEG stream, walked marker by marker as stb_image walks them. This
// version of stb_image copies a table's values without checking that they fit its 256 places, and
// decodes a scan with tables the file never defined (whatever its memory held): a table
// announcing more than 256 values, or a scan using a table not defined before it, is refused here.
void checkJpegTables(const char* format, const unsigned char* data, std::size_t size) {
    // Past the end of the data stb_image reads zeros.
    const auto byte = [&](std::size_t i) -> UInt { return i < size ? data[i] : 0; };
    std::size_t at = 0;
    // The next marker's code at or after at, skipping anything that is not one; 0 at the end.
    const auto nextMarker = [&](Bool inScan) -> UInt {
        while (at < size) {
            if (data[at] != 0xFF) {
                ++at;
                continue;
            }
            while (at < size && data[at] == 0xFF) ++at;
            if (at >= size) return 0;
            const UInt code = data[at++];
            if (code == 0 || (inScan && code >= 0xD0 && code <= 0xD7)) continue;   // stuffed byte or restart
            return code;
        }
        return 0;
    };
    Bool defined[2][4] = {};   // DC and AC tables 0 to 3
    Bool progressive = false, inScan = false;
    for (UInt code = nextMarker(false); code != 0 && code != 0xD9; code = nextMarker(inScan)) {
        if (code == 0xD8 || code == 0x01 || (code >= 0xD0 && code <= 0xD7)) continue;
        if (size - at < 2) return;
        const std::size_t length = std::size_t(data[at]) << 8 | data[at + 1];
        if (length < 2) return;
        if (code == 0xC2) progressive = true;
        if (code == 0xC4) {
            for (std::size_t p = at + 2; p < at + length && p < size;) {
                const UInt kind = byte(p) >> 4, index = byte(p) & 15;
                if (kind > 1 || index > 3) return;   // stb_image refuses it
                UInt values = 0;
                for (std::size_t k = 1; k <= 16; ++k) values += byte(p + k);
                if (values > 256) fail(format, "the data is damaged (a Huffman table is too large)");
                defined[kind][index] = true;
                p += 17 + values;
            }
        }
        if (code == 0xDA) {
            // A scan: sequential ones use both tables of each component, progressive ones the DC
            // table in a first DC scan and the AC table in AC scans.
            const UInt components = byte(at + 2);
            const std::size_t after = at + 3 + 2 * std::size_t(components);
            const UInt start = byte(after), stop = byte(after + 1), high = byte(after + 2) >> 4;
            const Bool dc = !progressive || (start == 0 && high == 0), ac = !progressive || stop > 0;
            for (UInt c = 0; c < components; ++c) {
                const UInt tables = byte(at + 4 + 2 * std::size_t(c)), dcTable = tables >> 4, acTable = tables & 15;
                if (dcTable > 3 || acTable > 3) return;   // stb_image refuses it
                if ((dc && !defined[0][dcTable]) || (ac && !defined[1][acTable])) {
                    fail(format, "the data is damaged (a scan uses a Huffman table that is not defined)");
                }
            }
        }
        inScan = code == 0xDA;
        at = std::min(size, at + length);
    }
}

// stb_image reads the rows of an uncompressed TGA without checking that they are all there: the
// header says how many bytes the file must hold.
void checkTgaLength(const unsigned char* data, std::size_t size) {
    if (size < 18) fail("TGA", "the file is truncated (its header is incomplete)");
    const UInt type = data[2];
    if (type != 1 && type != 2 && type != 3) return;
    const std::uint64_t colourMap = data[1] ? std::uint64_t(data[5] | data[6] << 8) * ((data[7] + 7u) / 8u) : 0;
    const std::uint64_t width = data[12] | data[13] << 8, height = data[14] | data[15] << 8;
    const std::uint64_t needed = 18 + data[0] + colourMap + width * height * ((data[16] + 7u) / 8u);
    if (size < needed) fail("TGA", "the file is truncated (" + std::to_string(size) + " of " + std::to_string(needed) + " bytes)");
}

// The same for BMP, whose uncompressed rows stb_image also allocates for before reading them.
void checkBmpLength(const unsigned char* data, std::size_t size) {
    if (size < 26) fail("BMP", "the file is truncated (its header is incomplete)");
    const auto u16 = [data](std::size_t at) { return UInt(data[at]) | UInt(data[at + 1]) << 8; };
    const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    const std::uint64_t offset = u32(10), header = u32(14);
    std::uint64_t width = 0, height = 0, bits = 0, compression = 0;
    if (header == 12) {
        width = u16(18);
        height = u16(20);
        bits = u16(24);
    } else {
        if (size < 34) fail("BMP", "the file is truncated (its header is incomplete)");
        width = u32(18);
        const Int h = static_cast<Int>(u32(22));
        height = h < 0 ? std::uint64_t(-std::int64_t(h)) : std::uint64_t(h);
        bits = u16(28);
        compression = u32(30);
    }
    // Run-length and other compressed rows are read byte by byte, where a short file is noticed.
    if ((compression != 0 && compression != 3 && compression != 6) || width == 0 || height == 0 || bits == 0) return;
    const std::uint64_t rowBytes = (width * bits + 31) / 32 * 4;
    const std::uint64_t needed = offset + rowBytes * (height - 1) + (width * bits + 7) / 8;
    if (size < needed) fail("BMP", "the file is truncated (" + std::to_string(size) + " of " + std::to_string(needed) + " bytes)");
}

// stb_image reserves room for a whole PNG data chunk, as long as its length field says, before it
// reads the chunk: every chunk up to the end chunk must lie within the file.
void checkPngChunks(const unsigned char* data, std::size_t size) {
    std::size_t at = 8;
    while (size - at >= 8) {
        const std::size_t length = std::size_t(data[at]) << 24 | std::size_t(data[at + 1]) << 16 | std::size_t(data[at + 2]) << 8 | data[at + 3];
        if (length > size - at - 8) fail("PNG", "the file is truncated (a chunk runs past the end of the file)");
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return;
        at += 8 + length;
        if (size - at < 4) return;   // the checksum cut off: stb_image notices
        at += 4;
    }
}

// A file far too short for the size it announces is refused before stb_image allocates for it (and,
// for run lengths, before it makes the pixels up from zeros): a JPEG spends at least a bit on every
// 8 x 8 block of its first component, deflate packs at most 1032 bytes into one and a pixel takes at
// least a bit, and a TGA run of up to 128 pixels takes at least two bytes.
void checkPixelsForLength(const char* format, std::size_t size, int width, int height, std::uint64_t pixelsPerByte) {
    if (std::uint64_t(width) * std::uint64_t(height) > std::uint64_t(size) * pixelsPerByte) fail(format, "the file is truncated (too short for its size)");
}

} // namespace

sImage decodeStb(const unsigned char* data, std::size_t size) {
    const char* format = formatName(data, size);
    if (std::strcmp(format, "JPEG") == 0) checkJpegTables(format, data, size);
    int width = 0, height = 0, channels = 0;
    if (!info(data, size, width, height, channels)) {
        // TGA has no signature: data that no reader recognises is reported as such.
        if (std::strcmp(format, "TGA") == 0) throw String("Can't decode the image: it is not a PNG, JPEG, BMP, TGA, DDS or JNG file.");
        fail(format, reason());
    }
    checkSize(format, static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height));
    if (std::strcmp(format, "TGA") == 0) {
        checkTgaLength(data, size);
        checkPixelsForLength(format, size, width, height, 64);
    }
    if (std::strcmp(format, "BMP") == 0) checkBmpLength(data, size);
    if (std::strcmp(format, "JPEG") == 0) checkPixelsForLength(format, size, width, height, 512);
    if (std::strcmp(format, "PNG") == 0) {
        checkPixelsForLength(format, size, width, height, 8 * 1032);
        checkPngChunks(data, size);
    }
    StbPixels pixels = load(format, data, size, width, height, 4, channels);
    sImage image;
    image.width = width;
    image.height = height;
    image.hasAlpha = channels == 2 || channels == 4;
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const stbi_uc* p = pixels.get();
    for (UInt& px : image.pixels) {
        px = (UInt(p[3]) << 24) | (UInt(p[0]) << 16) | (UInt(p[1]) << 8) | UInt(p[2]);
        p += 4;
    }
    return image;
}

std::vector<unsigned char> decodeJpeg(const char* format, const unsigned char* data, std::size_t size, Int& width, Int& height, Int channels) {
    int w = 0, h = 0, n = 0;
    if (size < 2 || data[0] != 0xFF || data[1] != 0xD8) fail(format, "its JPEG stream is damaged");
    checkJpegTables(format, data, size);
    if (!info(data, size, w, h, n)) fail(format, "its JPEG stream is damaged");
    checkSize(format, static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h));
    checkPixelsForLength(format, size, w, h, 512);
    StbPixels pixels = load(format, data, size, w, h, channels, n);
    width = w;
    height = h;
    const stbi_uc* p = pixels.get();
    return std::vector<unsigned char>(p, p + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * static_cast<std::size_t>(channels));
}

Bool inflateZlib(const unsigned char* data, std::size_t size, unsigned char* out, std::size_t outSize) {
    if (size > static_cast<std::size_t>(INT_MAX) || outSize > static_cast<std::size_t>(INT_MAX)) return false;
    const int n = stbi_zlib_decode_buffer(reinterpret_cast<char*>(out), static_cast<int>(outSize), reinterpret_cast<const char*>(data), static_cast<int>(size));
    return n >= 0 && static_cast<std::size_t>(n) == outSize;
}

} // namespace Platform::ImageFormats
