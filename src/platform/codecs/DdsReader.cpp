// The DDS reader: the top level of the first surface, in DXT1 to DXT5 or an uncompressed format
// described by bit masks (RGB, luminance, alpha; 8 to 32 bits a pixel).
#include "platform/codecs/DdsFormat.h"
#include "platform/codecs/ImageFormats.h"

#include <cstring>

namespace Platform::ImageFormats {

namespace {

// Turns the bytes of a DDS file into 32-bit pixels. decodeDds checks the header, then takes one of
// two paths: a four-character code leads to decodeDxt, which unpacks blocks of 4 × 4 pixels, and
// bit masks lead to sChannel, which cuts each channel out of a pixel and scales it. Both paths
// compare the bytes they need with the bytes left before they size the pixel array. The unpacking
// loops depend on that check, as they test no input bounds themselves.
constexpr const char* kFormat = "DDS";

// DDS stores the low byte first; building the value from single bytes works on any host byte order
// and needs no alignment of p.
UInt readU32(const unsigned char* p) { return UInt(p[0]) | (UInt(p[1]) << 8) | (UInt(p[2]) << 16) | (UInt(p[3]) << 24); }
UInt readU16(const unsigned char* p) { return UInt(p[0]) | (UInt(p[1]) << 8); }

UInt pack(UInt a, UInt r, UInt g, UInt b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// A 5:6:5 colour widened to 8 bits a channel by repeating its top bits.
void unpack565(UInt c, UInt& r, UInt& g, UInt& b) {
    r = (c >> 11) & 31;
    g = (c >> 5) & 63;
    b = c & 31;
    // A plain shift would leave full intensity at 248. With the top bits repeated, 31 gives 248 |
    // 7 = 255, 16 gives 128 | 4 = 132 and 0 stays 0.
    r = (r << 3) | (r >> 2);
    g = (g << 2) | (g >> 4);
    b = (b << 3) | (b >> 2);
}

// The four colours of a DXT colour block; in three-colour mode (DXT1 only, first colour not above
// the second) the fourth is transparent black.
void blockColours(const unsigned char* block, Bool dxt1, UInt out[4]) {
    const UInt c0 = readU16(block), c1 = readU16(block + 2);
    UInt r[4], g[4], b[4];
    unpack565(c0, r[0], g[0], b[0]);
    unpack565(c1, r[1], g[1], b[1]);
    UInt a3 = 255;
    // The order of the two raw 16-bit values selects the mode for DXT1. The other formats carry
    // their alpha in a block of its own, so they use four colours whatever the order.
    if (c0 > c1 || !dxt1) {
        // Adding 1 before dividing by 3 rounds to the nearest value: the ends 255 and 0 give 511 /
        // 3 = 170 here and 256 / 3 = 85 below.
        r[2] = (2 * r[0] + r[1] + 1) / 3; g[2] = (2 * g[0] + g[1] + 1) / 3; b[2] = (2 * b[0] + b[1] + 1) / 3;
        r[3] = (r[0] + 2 * r[1] + 1) / 3; g[3] = (g[0] + 2 * g[1] + 1) / 3; b[3] = (b[0] + 2 * b[1] + 1) / 3;
    } else {
        r[2] = (r[0] + r[1]) / 2; g[2] = (g[0] + g[1]) / 2; b[2] = (b[0] + b[1]) / 2;
        r[3] = g[3] = b[3] = 0;
        a3 = 0;
    }
    for (int k = 0; k < 4; ++k) out[k] = pack(k == 3 ? a3 : 255, r[k], g[k], b[k]);
}

// The sixteen alphas of a DXT5 alpha block: eight interpolated, or six with 0 and 255.
void blockAlphas5(const unsigned char* block, UInt out[16]) {
    const UInt a0 = block[0], a1 = block[1];
    UInt table[8] = {a0, a1};
    if (a0 > a1) {
        // The 3 is half the divisor, rounded down, and makes the division round to nearest: with
        // 255 and 0, k = 1 gives (6 * 255 + 3) / 7 = 219.
        for (UInt k = 1; k < 7; ++k) table[k + 1] = ((7 - k) * a0 + k * a1 + 3) / 7;
    } else {
        for (UInt k = 1; k < 5; ++k) table[k + 1] = ((5 - k) * a0 + k * a1 + 2) / 5;
        table[6] = 0;
        table[7] = 255;
    }
    // Sixteen indices of 3 bits fill the six bytes and cross byte borders: index 2 takes bits 6 to
    // 8, from two bytes. Gathering all 48 bits first lets one shift reach each of them.
    std::uint64_t bits = 0;
    for (int k = 0; k < 6; ++k) bits |= std::uint64_t(block[2 + k]) << (8 * k);
    for (int k = 0; k < 16; ++k) out[k] = table[(bits >> (3 * k)) & 7];
}

// Expects data to hold every block and image.pixels to be sized already; decodeDds sees to both.
void decodeDxt(const unsigned char* data, UInt fourCC, sImage& image) {
    const Bool dxt1 = fourCC == kFourCC_DXT1;
    const UInt blockBytes = dxt1 ? 8 : 16;
    // Sides are rounded up to whole blocks, since a partly used block is still stored whole: a
    // width of 5 gives (5 + 3) / 4 = 2 blocks.
    const UInt bw = (UInt(image.width) + 3) / 4, bh = (UInt(image.height) + 3) / 4;
    for (UInt by = 0; by < bh; ++by) {
        for (UInt bx = 0; bx < bw; ++bx) {
            const unsigned char* block = data + (static_cast<std::size_t>(by) * bw + bx) * blockBytes;
            UInt alphas[16];
            if (fourCC == kFourCC_DXT2 || fourCC == kFourCC_DXT3) {
                for (int k = 0; k < 16; ++k) {
                    // Two alphas share a byte, the even pixel in the low half. Multiplying by 17
                    // spreads 0 to 15 over 0 to 255: 8 becomes 136 and 15 becomes 255.
                    const UInt a = (block[k / 2] >> (4 * (k & 1))) & 15;
                    alphas[k] = a * 17;
                }
            } else if (fourCC == kFourCC_DXT4 || fourCC == kFourCC_DXT5) {
                blockAlphas5(block, alphas);
            }
            const unsigned char* colourBlock = dxt1 ? block : block + 8;
            UInt colours[4];
            blockColours(colourBlock, dxt1, colours);
            const UInt indices = readU32(colourBlock + 4);
            for (UInt k = 0; k < 16; ++k) {
                const UInt x = bx * 4 + (k & 3), y = by * 4 + (k >> 2);
                // Blocks at the right and bottom edges can reach past the image. Without this test
                // their extra pixels would land in the next row or behind the end of the array.
                if (x >= UInt(image.width) || y >= UInt(image.height)) continue;
                UInt c = colours[(indices >> (2 * k)) & 3];
                // DXT1 keeps the alpha that blockColours gave it. alphas is filled for the other
                // formats only, so it must not be read for DXT1.
                if (!dxt1) c = (c & 0x00FFFFFFu) | (alphas[k] << 24);
                image.pixels[static_cast<std::size_t>(y) * image.width + x] = c;
            }
        }
    }
}

// One channel of an uncompressed pixel under its mask, scaled to 0 to 255.
struct sChannel {
    UInt mask = 0, shift = 0, max = 0;
    explicit sChannel(UInt m) : mask(m) {
        // An absent channel has to leave here, because the loop below would never find a set bit
        // in a mask of 0.
        if (!mask) return;
        while (!((mask >> shift) & 1)) ++shift;
        max = mask >> shift;
    }
    UInt get(UInt pixel, UInt absent) const {
        if (!mask) return absent;
        const UInt v = (pixel & mask) >> shift;
        // Scales with rounding, for a mask of any width: 16 under a 5-bit mask gives (16 * 255 +
        // 15) / 31 = 132. The product is taken in 64 bits because a wide mask would overflow 32.
        return static_cast<UInt>((std::uint64_t(v) * 255 + max / 2) / max);
    }
};

} // namespace

sImage decodeDds(const unsigned char* data, std::size_t size) {
    if (size < kDdsHeaderBytes) fail(kFormat, "the file is truncated (its header is incomplete)");
    // The magic is skipped, not compared; cImageDecoder has already chosen this reader by it.
    const unsigned char* h = data + 4;
    if (readU32(h) != 124) fail(kFormat, "its header is damaged");
    const UInt height = readU32(h + 8), width = readU32(h + 12);
    checkSize(kFormat, width, height);
    const unsigned char* pf = h + 72;
    const UInt pfFlags = readU32(pf + 4), fourCC = readU32(pf + 8), bits = readU32(pf + 12);
    const UInt rMask = readU32(pf + 16), gMask = readU32(pf + 20), bMask = readU32(pf + 24), aMask = readU32(pf + 28);

    sImage image;
    image.width = static_cast<Int>(width);
    image.height = static_cast<Int>(height);
    const unsigned char* pixels = data + kDdsHeaderBytes;
    const std::size_t left = size - kDdsHeaderBytes;

    if (pfFlags & kDdpfFourCC) {
        if (fourCC != kFourCC_DXT1 && fourCC != kFourCC_DXT2 && fourCC != kFourCC_DXT3 && fourCC != kFourCC_DXT4 && fourCC != kFourCC_DXT5) {
            char name[5] = {};
            std::memcpy(name, pf + 8, 4);
            // The code comes straight from the file, so unprintable bytes are replaced before they
            // reach the message.
            for (char& c : name) {
                if (c && (c < 0x20 || c > 0x7E)) c = '?';
            }
            fail(kFormat, String("its pixel format \"") + name + "\" is not supported");
        }
        const std::uint64_t blocks = std::uint64_t((width + 3) / 4) * ((height + 3) / 4);
        const std::uint64_t needed = blocks * (fourCC == kFourCC_DXT1 ? 8 : 16);
        if (needed > left) fail(kFormat, "the file is truncated (" + std::to_string(left) + " of " + std::to_string(needed) + " pixel bytes)");
        image.pixels.resize(static_cast<std::size_t>(width) * height);
        image.hasAlpha = true;
        decodeDxt(pixels, fourCC, image);
        return image;
    }

    const Bool hasColour = (pfFlags & (kDdpfRgb | kDdpfLuminance)) != 0;
    // An alpha flag with an empty mask counts as no alpha, and the pixels then read as opaque.
    const Bool hasAlpha = (pfFlags & (kDdpfAlphaPixels | kDdpfAlpha)) != 0 && aMask != 0;
    if ((!hasColour && !hasAlpha) || (pfFlags & (kDdpfYuv | kDdpfBumpDuDv))) fail(kFormat, "its pixel format is not supported");
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) fail(kFormat, "its pixels of " + std::to_string(bits) + " bits are not supported");
    const UInt bytesPerPixel = bits / 8;
    // Rows are taken to follow each other without padding; the pitch field of the header is not
    // read.
    const std::uint64_t pitch = std::uint64_t(width) * bytesPerPixel;
    if (pitch * height > left) fail(kFormat, "the file is truncated (" + std::to_string(left) + " of " + std::to_string(pitch * height) + " pixel bytes)");

    const Bool luminance = (pfFlags & kDdpfLuminance) != 0;
    // Luminance is read through the red mask alone and copied to green and blue below. An
    // alpha-only format leaves all three masks at 0, which gives black pixels.
    const sChannel r(hasColour ? rMask : 0), g(hasColour && !luminance ? gMask : 0), b(hasColour && !luminance ? bMask : 0);
    const sChannel a(hasAlpha ? aMask : 0);
    image.hasAlpha = hasAlpha;
    image.pixels.resize(static_cast<std::size_t>(width) * height);
    for (UInt y = 0; y < height; ++y) {
        const unsigned char* row = pixels + pitch * y;
        for (UInt x = 0; x < width; ++x) {
            const unsigned char* p = row + std::size_t(x) * bytesPerPixel;
            UInt v = 0;
            for (UInt k = 0; k < bytesPerPixel; ++k) v |= UInt(p[k]) << (8 * k);
            const UInt red = r.get(v, 0);
            const UInt green = luminance ? red : g.get(v, 0);
            const UInt blue = luminance ? red : b.get(v, 0);
            image.pixels[std::size_t(y) * width + x] = pack(a.get(v, 255), red, green, blue);
        }
    }
    return image;
}

} // namespace Platform::ImageFormats
