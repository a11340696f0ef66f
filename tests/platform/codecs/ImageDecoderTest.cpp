// The image decoders over the sample textures and crafted files: the same picture in every format,
// the lossy ones within a tolerance, DDS and JNG variants bit for bit, limits, and damaged files.
#include "platform/codecs/DdsWriter.h"
#include "platform/codecs/ImageDecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

using namespace Platform;

namespace {

// Reads a whole sample texture into memory. A missing file is reported without stopping the test
// and gives an empty vector, so the caller carries on and usually fails again when decoding.
std::vector<unsigned char> readSample(const std::string& name) {
    std::ifstream in(std::string(QUORVIN_DATA_DIR) + "/Textures/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    // Stream buffer iterators copy raw bytes; formatted input would skip those that look like
    // white space.
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A new decoder for each call, so no state passes from one image to the next. Errors leave as a
// thrown String.
sImage decode(const std::vector<unsigned char>& bytes) { return cImageDecoder().decode(bytes.data(), bytes.size()); }
sImage decodeSample(const std::string& name) { return decode(readSample(name)); }

// Turns the decoder's exception into a value: the message on failure, an empty string on success.
// A test that expects a failure therefore compares with "". Exceptions of other types pass through
// and fail the test.
String failure(const std::vector<unsigned char>& bytes) {
    try {
        decode(bytes);
    } catch (const String& message) {
        return message;
    }
    return "";
}

// Pixels are 0xAARRGGBB, so shift 0 selects blue, 8 green, 16 red and 24 alpha. For 0xFF102030 and
// 0xFF152030 at shift 16 the result is 5.
int channelDifference(UInt a, UInt b, int shift) { return std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)); }

// The largest colour difference over the pixels whose alpha in the reference is at least minAlpha,
// and the largest alpha difference over all.
void differences(const sImage& a, const sImage& reference, UInt minAlpha, int& colour, int& alpha) {
    // Set before the size checks, because a failed ASSERT returns only from this helper and the
    // caller goes on to read both values.
    colour = alpha = 0;
    ASSERT_EQ(a.width, reference.width);
    ASSERT_EQ(a.height, reference.height);
    for (std::size_t k = 0; k < a.pixels.size(); ++k) {
        const UInt p = a.pixels[k], r = reference.pixels[k];
        alpha = std::max(alpha, channelDifference(p, r, 24));
        // Alpha has already been compared at this point, so the skip affects colour alone.
        if ((r >> 24) < minAlpha) continue;
        for (int shift : {0, 8, 16}) colour = std::max(colour, channelDifference(p, r, shift));
    }
}

// Overwrites four bytes in little-endian order; the vector must already reach at + 4. For example
// 0x1007 becomes 07 10 00 00.
void put32(std::vector<unsigned char>& out, std::size_t at, UInt v) {
    for (int k = 0; k < 4; ++k) out[at + k] = static_cast<unsigned char>(v >> (8 * k));
}

// A DDS file: the header for width × height with the pixel format given, then the bytes.
std::vector<unsigned char> dds(UInt width, UInt height, UInt pfFlags, UInt fourCC, UInt bits, UInt r, UInt g, UInt b, UInt a,
                               const std::vector<unsigned char>& pixels) {
    // 128 bytes are the 4-byte magic and the 124-byte header. Fields not written below stay zero.
    std::vector<unsigned char> out(128, 0);
    std::memcpy(out.data(), "DDS ", 4);
    put32(out, 4, 124);
    put32(out, 8, 0x1007);
    // A DDS header stores the height before the width.
    put32(out, 12, height);
    put32(out, 16, width);
    // The size of the pixel format block that begins here; the flags, the code, the bit count and
    // the four channel masks follow inside it.
    put32(out, 76, 32);
    put32(out, 80, pfFlags);
    put32(out, 84, fourCC);
    put32(out, 88, bits);
    put32(out, 92, r);
    put32(out, 96, g);
    put32(out, 100, b);
    put32(out, 104, a);
    put32(out, 108, 0x1000);
    // The pixels are appended as given, without a check against the size in the header. The limit
    // tests use this to promise far more data than there is.
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

constexpr UInt kRgb = 0x40, kAlphaPixels = 0x1, kFourCCFlag = 0x4, kLuminance = 0x20000;
// The first character lands in the lowest byte, so put32 writes the code in reading order: "DXT1"
// is 0x31545844 and is stored as 44 58 54 31.
constexpr UInt fourCC(const char* s) { return UInt(s[0]) | UInt(s[1]) << 8 | UInt(s[2]) << 16 | UInt(s[3]) << 24; }

// ---- JNG files made here: a JPEG stream with alpha samples stored as PNG rows ----

UInt crc32(const unsigned char* data, std::size_t size) {
    // The CRC that PNG and JNG chunks use: it starts from all ones, takes each byte lowest bit
    // first and is inverted at the end.
    UInt c = 0xFFFFFFFFu;
    for (std::size_t k = 0; k < size; ++k) {
        c ^= data[k];
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// Appends one chunk in PNG layout: body length, four-letter type, body, checksum, with both
// numbers in big-endian order.
void chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& body) {
    const UInt n = static_cast<UInt>(body.size());
    for (int k = 3; k >= 0; --k) out.push_back(static_cast<unsigned char>(n >> (8 * k)));
    // Taken after the length has been written, because the checksum covers the type and the body
    // but not the length.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    const UInt c = crc32(out.data() + start, out.size() - start);
    for (int k = 3; k >= 0; --k) out.push_back(static_cast<unsigned char>(c >> (8 * k)));
}

// A zlib stream of stored (uncompressed) blocks.
std::vector<unsigned char> zlibStored(const std::vector<unsigned char>& data) {
    std::vector<unsigned char> out = {0x78, 0x01};
    std::size_t at = 0;
    // The loop runs at least once, so empty data still gets the final block that a valid stream
    // needs.
    do {
        // A stored block holds its length in 16 bits, so longer data is split into several blocks.
        const std::size_t n = std::min<std::size_t>(65535, data.size() - at);
        // The lowest bit marks the last block; the zero bits above it mean the block is stored.
        out.push_back(at + n == data.size() ? 1 : 0);
        out.push_back(static_cast<unsigned char>(n));
        out.push_back(static_cast<unsigned char>(n >> 8));
        // The length is repeated with its bits inverted, as a check for the reader. A block of 224
        // bytes begins 01 E0 00 1F FF.
        out.push_back(static_cast<unsigned char>(~n));
        out.push_back(static_cast<unsigned char>(~n >> 8));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at), data.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < data.size());
    // Adler-32 of the uncompressed data: a is one plus the sum of the bytes, b the sum of all
    // values of a, both modulo 65521. A single byte 5 gives a = 6 and b = 6, so 0x00060006, stored
    // highest byte first.
    UInt a = 1, b = 0;
    for (unsigned char c : data) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    const UInt adler = b << 16 | a;
    for (int k = 3; k >= 0; --k) out.push_back(static_cast<unsigned char>(adler >> (8 * k)));
    return out;
}

// What jng() needs to build a file. The defaults describe colour with 8-bit alpha stored as PNG
// rows, where alphaRows must already contain the filter byte of each row. For alpha as a JPEG, set
// alphaCompression to 8 and fill alphaJpeg instead. Nothing checks that the fields agree, so a
// test can describe a broken file.
struct sJng {
    UInt width = 0, height = 0, colourType = 14, alphaDepth = 8, alphaCompression = 0;
    std::vector<unsigned char> jpeg, alphaRows, alphaJpeg;
};

std::vector<unsigned char> jng(const sJng& j) {
    std::vector<unsigned char> out = {0x8B, 'J', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<unsigned char> header(16, 0);
    // Width and height are big-endian here, unlike in DDS: 48 is written as 00 00 00 30.
    for (int k = 0; k < 4; ++k) {
        header[k] = static_cast<unsigned char>(j.width >> (24 - 8 * k));
        header[4 + k] = static_cast<unsigned char>(j.height >> (24 - 8 * k));
    }
    header[8] = static_cast<unsigned char>(j.colourType);
    header[9] = 8;
    header[10] = 8;
    header[12] = static_cast<unsigned char>(j.alphaDepth);
    header[13] = static_cast<unsigned char>(j.alphaCompression);
    chunk(out, "JHDR", header);
    chunk(out, "tEXt", {'a', 0, 'b'});   // an ancillary chunk is skipped
    // Alpha chunks are left out when their data is empty, but JDAT is written even without bytes,
    // which the test of a missing JPEG stream depends on.
    if (!j.alphaRows.empty()) chunk(out, "IDAT", zlibStored(j.alphaRows));
    chunk(out, "JDAT", j.jpeg);
    if (!j.alphaJpeg.empty()) chunk(out, "JDAA", j.alphaJpeg);
    chunk(out, "IEND", {});
    return out;
}

} // namespace

// The PNG serves as the reference. These formats lose nothing, so the others must match it
// exactly, including the colour under transparent pixels.
TEST(ImageDecoder, oneImageAsPngTgaBmpAndUncompressedDdsGivesTheSamePixels) {
    const sImage png = decodeSample("card.png");
    ASSERT_EQ(png.width, 48);
    ASSERT_EQ(png.height, 32);
    EXPECT_TRUE(png.hasAlpha);
    // Alpha runs from 0 at the left to 255 at the right; the colour from orange at the top.
    EXPECT_EQ(png.pixels[0] >> 24, 0u);
    // Pixel 47 is the right end of the top row: full alpha over the orange.
    EXPECT_EQ(png.pixels[47], 0xFFFF2000u);
    for (const char* name : {"card.tga", "card-rle.tga", "card.bmp", "card.dds"}) {
        SCOPED_TRACE(name);
        const sImage other = decodeSample(name);
        EXPECT_EQ(other.width, png.width);
        EXPECT_EQ(other.height, png.height);
        EXPECT_TRUE(other.hasAlpha);
        EXPECT_EQ(other.pixels, png.pixels);
    }
}

TEST(ImageDecoder, imagesWithoutAlphaAreOpaque) {
    const sImage png = decodeSample("solid.png");
    EXPECT_FALSE(png.hasAlpha);
    for (UInt p : png.pixels) ASSERT_EQ(p >> 24, 0xFFu);
    const sImage dds = decodeSample("solid.dds");   // 24 bits a pixel
    EXPECT_FALSE(dds.hasAlpha);
    EXPECT_EQ(dds.pixels, png.pixels);
    const sImage jpeg = decodeSample("solid.jpg");
    EXPECT_FALSE(jpeg.hasAlpha);
    int colour = 0, alpha = 0;
    // A minimum alpha of 0 leaves no pixel out of the colour comparison.
    differences(jpeg, png, 0, colour, alpha);
    EXPECT_EQ(alpha, 0);
    EXPECT_LE(colour, 6);
}

TEST(ImageDecoder, compressedFormatsKeepTheColourWithinATolerance) {
    const sImage card = decodeSample("card.png"), solid = decodeSample("solid.png");
    struct sCase {
        const char* name;
        // A reference, not a copy: card and solid must outlive the table, which they do as locals
        // declared before it.
        const sImage& reference;
        int colourTolerance, alphaTolerance;
    };
    const sCase cases[] = {
        {"solid-dxt1.dds", solid, 12, 0},
        {"card-dxt5.dds", card, 12, 4},
        {"card.jng", card, 6, 0},   // JNG alpha is stored losslessly
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        const sImage image = decodeSample(c.name);
        int colour = 0, alpha = 0;
        // Colour is compared only where the reference alpha is at least 32; below that it hardly
        // shows, and a lossy format may differ more.
        differences(image, c.reference, 32, colour, alpha);
        EXPECT_LE(colour, c.colourTolerance);
        EXPECT_LE(alpha, c.alphaTolerance);
    }
}

TEST(ImageDecoder, jngIsChosenByItsSignatureAndMngIsNot) {
    // This sample has a .png name but JNG content. The decoder is given only the bytes, so the
    // signature has to decide.
    EXPECT_EQ(decodeSample("jng-named.png").pixels, decodeSample("card.jng").pixels);
    std::vector<unsigned char> mng = readSample("card.jng");
    // The first two bytes are what tells an MNG signature from a JNG one.
    mng[0] = 0x8A;
    mng[1] = 'M';
    const String message = failure(mng);
    EXPECT_NE(message, "");
    // The message must not mention the JNG image, which shows that the file was never handed to
    // the JNG reader.
    EXPECT_EQ(message.find("the JNG image"), String::npos) << message;
}

TEST(ImageDecoder, jngAlphaOfEveryDepthAndRowFilterAndAsJpeg) {
    const std::vector<unsigned char> colourJpeg = readSample("solid.jpg");   // 48 × 32
    const sImage colour = decodeSample("solid.jpg");
    const UInt w = 48, h = 32;
    for (UInt depth : {1u, 2u, 4u, 8u, 16u}) {
        SCOPED_TRACE(depth);
        // The largest sample value of the depth: 1, 3, 15, 255 or 65535.
        const UInt max = depth == 16 ? 65535 : (1u << depth) - 1;
        // Sample (x + 3y) mod (max + 1); the rows use the five filters in turn.
        std::vector<std::vector<UInt>> samples(h, std::vector<UInt>(w));
        for (UInt y = 0; y < h; ++y) {
            for (UInt x = 0; x < w; ++x) samples[y][x] = depth == 16 ? (x * 1300 + y * 97) % 65536 : (x + 3 * y) % (max + 1);
        }
        // Rows are padded to whole bytes: 48 samples take 6 bytes at depth 1 and 96 at depth 16.
        // bpp is how far back a filter looks for its left neighbour, and is one byte for the
        // depths below 8 too.
        const std::size_t rowBytes = (std::size_t(w) * depth + 7) / 8, bpp = depth == 16 ? 2 : 1;
        // The row above the first one counts as all zeros.
        std::vector<unsigned char> rows, prior(rowBytes, 0);
        for (UInt y = 0; y < h; ++y) {
            std::vector<unsigned char> raw(rowBytes, 0);
            for (UInt x = 0; x < w; ++x) {
                if (depth == 16) {
                    // 16-bit samples are stored high byte first.
                    raw[2 * x] = static_cast<unsigned char>(samples[y][x] >> 8);
                    raw[2 * x + 1] = static_cast<unsigned char>(samples[y][x]);
                } else {
                    const UInt perByte = 8 / depth;
                    // The leftmost sample takes the highest bits. At depth 2 a byte holds four
                    // samples, and x = 0 to 3 are shifted by 6, 4, 2 and 0.
                    raw[x / perByte] |= static_cast<unsigned char>(samples[y][x] << (8 - depth * (x % perByte + 1)));
                }
            }
            // With 32 rows, each of the five filters is used at least six times.
            const UInt filter = y % 5;
            rows.push_back(static_cast<unsigned char>(filter));
            for (std::size_t k = 0; k < rowBytes; ++k) {
                // The neighbours to the left, above and above left, taken from unfiltered bytes;
                // those beyond the left edge count as 0.
                const int a = k >= bpp ? raw[k - bpp] : 0, b = prior[k], c = k >= bpp ? prior[k - bpp] : 0;
                int predicted = 0;
                if (filter == 1) predicted = a;
                if (filter == 2) predicted = b;
                if (filter == 3) predicted = (a + b) / 2;
                if (filter == 4) {
                    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                    // The Paeth choice: the neighbour nearest to a + b - c. The order of the
                    // comparisons settles ties, left first, then above, and must be the same as in
                    // the decoder.
                    predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                }
                // The difference wraps modulo 256 and the decoder's addition wraps back: 3
                // predicted as 5 is stored as 254.
                rows.push_back(static_cast<unsigned char>(raw[k] - predicted));
            }
            // The next row is predicted from the unfiltered bytes, not from what was written to
            // rows.
            prior = raw;
        }
        sJng j;
        j.width = w;
        j.height = h;
        j.alphaDepth = depth;
        j.jpeg = colourJpeg;
        j.alphaRows = rows;
        const sImage image = decode(jng(j));
        ASSERT_TRUE(image.hasAlpha);
        for (UInt y = 0; y < h; ++y) {
            for (UInt x = 0; x < w; ++x) {
                // Up to depth 8 the scaling is exact, since 255 is a multiple of 1, 3, 15 and 255:
                // at depth 4 a sample of 2 becomes 34. At depth 16 it rounds to nearest: sample
                // 194 gives 1, where keeping just the high byte would give 0.
                const UInt expected = depth == 16 ? (samples[y][x] * 255 + 32767) / 65535 : samples[y][x] * 255 / max;
                ASSERT_EQ(image.pixels[y * w + x] >> 24, expected) << x << ", " << y;
                ASSERT_EQ(image.pixels[y * w + x] & 0xFFFFFFu, colour.pixels[y * w + x] & 0xFFFFFFu);
            }
        }
    }

    // Alpha as a grey JPEG, and a JNG without alpha.
    sJng j;
    j.width = 32;
    j.height = 16;
    j.alphaCompression = 8;
    j.jpeg = readSample("grey.jpg");
    // The same JPEG supplies both colour and alpha, so each alpha must equal the grey level of its
    // own pixel, read below from the blue channel.
    j.alphaJpeg = readSample("grey.jpg");
    const sImage grey = decodeSample("grey.jpg");
    sImage image = decode(jng(j));
    for (std::size_t k = 0; k < image.pixels.size(); ++k) ASSERT_EQ(image.pixels[k] >> 24, grey.pixels[k] & 0xFF);
    // Type 8 is colour without alpha. The alpha stream is cleared as well, so that no JDAA chunk
    // contradicts the header.
    j.colourType = 8;
    j.alphaJpeg.clear();
    image = decode(jng(j));
    EXPECT_FALSE(image.hasAlpha);
    EXPECT_EQ(image.pixels, grey.pixels);
}

TEST(ImageDecoder, ddsVariantsDecodeBitForBit) {
    struct sCase {
        const char* name;
        std::vector<unsigned char> file;
        std::vector<UInt> expected;
        Bool hasAlpha;
    };
    // DXT1 four-colour block: colours 0xF800 (red) and 0x001F (blue), indices 0 1 2 3 in the first row.
    const std::vector<unsigned char> dxt1Four = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0};
    // DXT1 three-colour block (first colour not above the second): index 3 is transparent black.
    const std::vector<unsigned char> dxt1Three = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0, 0, 0};
    // DXT3: explicit alphas 0, 15, 8, 1 (×17) in the first row; colours as the four-colour block.
    std::vector<unsigned char> dxt3 = {0xF0, 0x18, 0, 0, 0, 0, 0, 0};
    // In DXT3 and DXT5 the 8 alpha bytes come before the 8 colour bytes of a block.
    dxt3.insert(dxt3.end(), dxt1Four.begin(), dxt1Four.end());
    // DXT5: alphas 255 and 0 (eight-step mode), indices 0 1 2 7 in the first row.
    std::vector<unsigned char> dxt5 = {255, 0, 0x88, 0x0E, 0, 0, 0, 0};
    // Alpha indices take 3 bits each, lowest first: 0x88 0x0E read as 0x0E88 gives 0, 1, 2, 7.
    // Between 255 and 0, index 2 is 6/7 of 255, rounded to 219 (0xDB), and index 7 is 1/7, rounded
    // to 36 (0x24).
    dxt5.insert(dxt5.end(), dxt1Four.begin(), dxt1Four.end());
    // DXT5 six-step mode (first alpha not above the second): indices 6 and 7 are 0 and 255.
    std::vector<unsigned char> dxt5Six = {0, 255, 0xFE, 0, 0, 0, 0, 0};
    // 0xFE holds index 6 in its lowest three bits and index 7 in the next three.
    dxt5Six.insert(dxt5Six.end(), dxt1Four.begin(), dxt1Four.end());
    // The two mixed colours of a four-colour block: 2/3 of 255 is 170 (0xAA) and 1/3 is 85 (0x55).
    // The index byte 0xE4 is 11 10 01 00 in binary and is read from the low end, so the row runs
    // red, blue, twoThirds, oneThird.
    const UInt red = 0xFFFF0000u, blue = 0xFF0000FFu, twoThirds = 0xFFAA0055u, oneThird = 0xFF5500AAu;
    // Each file holds a single row, so only the first row of a compressed block matters. DXT1
    // reports alpha even when no pixel is transparent. Narrow channels are widened to 8 bits with
    // rounding: in A1R5G5B5 the value 0x4210 has 16 in each colour, 16 × 255 / 31 rounds to 132
    // (0x84), and its clear top bit gives alpha 0.
    const sCase cases[] = {
        {"DXT1", dds(4, 1, kFourCCFlag, fourCC("DXT1"), 0, 0, 0, 0, 0, dxt1Four), {red, blue, twoThirds, oneThird}, true},
        {"DXT1 with transparency", dds(4, 1, kFourCCFlag, fourCC("DXT1"), 0, 0, 0, 0, 0, dxt1Three), {blue, red, 0xFF7F007Fu, 0}, true},
        {"DXT3", dds(4, 1, kFourCCFlag, fourCC("DXT3"), 0, 0, 0, 0, 0, dxt3),
         {red & 0x00FFFFFFu, (blue & 0x00FFFFFFu) | 0xFF000000u, (twoThirds & 0x00FFFFFFu) | 0x88000000u, (oneThird & 0x00FFFFFFu) | 0x11000000u}, true},
        {"DXT5", dds(4, 1, kFourCCFlag, fourCC("DXT5"), 0, 0, 0, 0, 0, dxt5),
         {red, (blue & 0x00FFFFFFu) | 0x00000000u, (twoThirds & 0x00FFFFFFu) | 0xDB000000u, (oneThird & 0x00FFFFFFu) | 0x24000000u}, true},
        {"DXT5 six steps", dds(2, 1, kFourCCFlag, fourCC("DXT5"), 0, 0, 0, 0, 0, dxt5Six),
         {red & 0x00FFFFFFu, (blue & 0x00FFFFFFu) | 0xFF000000u}, true},
        {"R5G6B5", dds(2, 1, kRgb, 0, 16, 0xF800, 0x07E0, 0x001F, 0, {0x00, 0xF8, 0xE0, 0x07}), {0xFFFF0000u, 0xFF00FF00u}, false},
        {"A1R5G5B5", dds(2, 1, kRgb | kAlphaPixels, 0, 16, 0x7C00, 0x03E0, 0x001F, 0x8000, {0x1F, 0x80, 0x10, 0x42}), {0xFF0000FFu, 0x00848484u}, true},
        {"A4R4G4B4", dds(1, 1, kRgb | kAlphaPixels, 0, 16, 0x0F00, 0x00F0, 0x000F, 0xF000, {0x5A, 0x3F}), {0x33FF55AAu}, true},
        {"A8B8G8R8", dds(1, 1, kRgb | kAlphaPixels, 0, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, {0x11, 0x22, 0x33, 0x44}), {0x44112233u}, true},
        {"X8R8G8B8", dds(1, 1, kRgb, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, {0x11, 0x22, 0x33, 0x00}), {0xFF332211u}, false},
        {"L8", dds(2, 1, kLuminance, 0, 8, 0xFF, 0, 0, 0, {0x00, 0x80}), {0xFF000000u, 0xFF808080u}, false},
        {"A8L8", dds(1, 1, kLuminance | kAlphaPixels, 0, 16, 0x00FF, 0, 0, 0xFF00, {0x40, 0xC0}), {0xC0404040u}, true},
        {"A8", dds(1, 1, 0x2, 0, 8, 0, 0, 0, 0xFF, {0x7F}), {0x7F000000u}, true},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        const sImage image = decode(c.file);
        EXPECT_EQ(image.hasAlpha, c.hasAlpha);
        // Fatal, because the loop below indexes the decoded pixels by the length of the expected
        // list.
        ASSERT_GE(image.pixels.size(), c.expected.size());
        for (std::size_t k = 0; k < c.expected.size(); ++k) EXPECT_EQ(image.pixels[k], c.expected[k]) << std::hex << k;
    }
}

TEST(DdsWriter, whatItWritesOurReaderReadsBack) {
    sImage image;
    image.width = 3;
    image.height = 2;
    // All different, with alphas of 0, 1, 127, 128 and 255, so a swapped channel or a colour lost
    // under zero alpha would show.
    image.pixels = {0x00000000u, 0x80FF0000u, 0xFF00FF00u, 0x7F0000FFu, 0x01234567u, 0xFFFFFFFFu};
    image.hasAlpha = true;
    std::vector<unsigned char> file = encodeDds(image);
    // The header of 128 bytes, then six pixels of 4 bytes without row padding.
    EXPECT_EQ(file.size(), 128u + 6 * 4);
    sImage back = decode(file);
    EXPECT_TRUE(back.hasAlpha);
    EXPECT_EQ(back.pixels, image.pixels);
    EXPECT_EQ(back.width, 3);

    // Without alpha it is an X8R8G8B8 file and reads back opaque.
    image.hasAlpha = false;
    back = decode(encodeDds(image));
    EXPECT_FALSE(back.hasAlpha);
    // The stored alpha is ignored on reading, so 0x01234567 comes back as 0xFF234567.
    for (std::size_t k = 0; k < image.pixels.size(); ++k) EXPECT_EQ(back.pixels[k], image.pixels[k] | 0xFF000000u);

    // Five pixels for a 3 × 2 image: the writer must refuse a size that does not match its data.
    image.pixels.pop_back();
    EXPECT_THROW(encodeDds(image), String);
}

TEST(ImageDecoder, sizesBeyondTheLimitsAreRefusedBeforeAllocating) {
    // DDS headers that promise far more pixels than the file holds.
    const String huge = failure(dds(20000, 20000, kRgb, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0, {}));
    EXPECT_NE(huge.find("16384"), String::npos) << huge;
    // Each side is exactly at the limit of 16384 and passes that check, so it is the total of
    // 268,435,456 pixels that gets refused.
    const String area = failure(dds(16384, 16384, kRgb, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0, {}));
    EXPECT_NE(area.find("pixels"), String::npos) << area;
    EXPECT_NE(failure(dds(0, 4, kRgb, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0, {})), "");
    // A PNG whose header says 100000 × 1.
    std::vector<unsigned char> png = readSample("card.png");
    // Bytes 16 to 19 of a PNG are the width, highest byte first: 0x000186A0 is 100000.
    png[16] = 0x00;
    png[17] = 0x01;
    png[18] = 0x86;
    png[19] = 0xA0;
    EXPECT_NE(failure(png), "");
    // A PNG of a few dozen bytes whose data chunk announces 2 GB: stb_image would reserve room for
    // the whole chunk before reading it, so the chunk is refused on its length.
    std::vector<unsigned char> shortPng = readSample("card.png");
    // 8 bytes of signature and 25 of header chunk: length, type, 13 bytes of body and checksum.
    shortPng.resize(33);   // the signature and the header chunk
    // The announced length is 0x7FFFFF00, still positive as a signed 32-bit number, while only 16
    // bytes follow the chunk type.
    for (const int b : {0x7F, 0xFF, 0xFF, 0x00}) shortPng.push_back(static_cast<unsigned char>(b));
    for (char c : {'I', 'D', 'A', 'T'}) shortPng.push_back(static_cast<unsigned char>(c));
    for (int k = 0; k < 16; ++k) shortPng.push_back(0x78);
    const String chunkTooLong = failure(shortPng);
    EXPECT_NE(chunkTooLong.find("runs past the end of the file"), String::npos) << chunkTooLong;
}

TEST(ImageDecoder, unknownOrDamagedDataFailsWithAMessage) {
    // TGA has no signature at its start, so data that matches none of the others must also be
    // turned down as a TGA before this message appears.
    const String unknown = failure({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_NE(unknown.find("not a PNG, JPEG, BMP, TGA, DDS or JNG file"), String::npos) << unknown;
    EXPECT_NE(failure({}), "");
    // The message has to name the unsupported compression code, so the user can tell what the file
    // contains.
    EXPECT_NE(failure(dds(4, 4, kFourCCFlag, fourCC("ATI2"), 0, 0, 0, 0, 0, std::vector<unsigned char>(16))).find("ATI2"), String::npos);
    // A JPEG Huffman table announcing more than 256 values, whole or cut off by the end of the file.
    std::vector<unsigned char> jpeg = readSample("solid.jpg");
    std::size_t dht = 0;
    while (dht + 1 < jpeg.size() && !(jpeg[dht] == 0xFF && jpeg[dht + 1] == 0xC4)) ++dht;
    // Makes sure that a table was found and that its 16 counts, at dht + 5 to dht + 20, lie inside
    // the file before they are changed.
    ASSERT_LT(dht + 21, jpeg.size());
    std::vector<unsigned char> bad = jpeg;
    // The counts say how many codes there are of each length from 1 to 16. Setting two of them to
    // 255 brings the total to at least 510, more than the 256 that a table can hold.
    bad[dht + 5 + 14] = 0xFF;
    bad[dht + 5 + 15] = 0xFF;
    EXPECT_NE(failure(bad).find("Huffman table"), String::npos);
    // The file now ends after ten of the sixteen counts. The last two present are raised, so the
    // total is already too large where the data stops.
    bad = std::vector<unsigned char>(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(dht + 5 + 10));
    bad[dht + 5 + 8] = 0xFF;
    bad[dht + 5 + 9] = 0xFF;
    EXPECT_NE(failure(bad).find("Huffman table"), String::npos);
    // The first table (DC table 0) renamed to DC table 3: the scans use a table never defined.
    bad = jpeg;
    // This byte holds the table class in its high half and the number in its low half, so 0x00 is
    // DC table 0. The check guards the sample: with another table first, the edit would test
    // something else.
    ASSERT_EQ(bad[dht + 4], 0x00);
    bad[dht + 4] = 0x03;
    EXPECT_NE(failure(bad).find("not defined"), String::npos);
    // A JNG with one byte of a chunk changed fails its checksum.
    std::vector<unsigned char> jngFile = readSample("card.jng");
    // The signature (8 bytes) and the JHDR chunk (28) end at byte 36, and the next chunk's length
    // takes four more, so byte 40 is the first letter of its type. The checksum covers it, and the
    // length stays intact.
    jngFile[40] ^= 0x01;
    EXPECT_NE(failure(jngFile).find("checksum"), String::npos);
    // A JNG whose JPEG stream is missing.
    sJng j;
    // With no JPEG set, the file is well formed as far as its chunks go, but its JDAT is empty.
    j.width = 4;
    j.height = 4;
    EXPECT_NE(failure(jng(j)), "");
}

TEST(ImageDecoder, truncatedFilesFailCleanlyOrDecodeTheSamePixels) {
    for (const char* name : {"card.png", "card.tga", "card-rle.tga", "card.bmp", "card.dds", "card-dxt5.dds", "card.jng", "solid.jpg",
                             "solid-dxt1.dds", "solid.dds", "npot.png"}) {
        SCOPED_TRACE(name);
        const std::vector<unsigned char> file = readSample(name);
        const sImage whole = decode(file);
        int failures = 0;
        // Every length near the start and the end, and a sample of those between.
        for (std::size_t n = 0; n < file.size(); n += (n < 200 || n + 200 > file.size()) ? 1 : 37) {
            // A copy of exactly n bytes, so nothing after the cut can be reached through the
            // decoder's input.
            const std::vector<unsigned char> part(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
            try {
                const sImage image = decode(part);
                // A cut may remove only bytes the pixels do not need, such as a closing chunk.
                // Decoding may then succeed, but a partly filled image must not be returned as a
                // success.
                ASSERT_EQ(image.pixels, whole.pixels) << "cut at " << n;
            } catch (const String& message) {
                ASSERT_FALSE(message.empty());
                ++failures;
            }
        }
        // Guards against a loop that tests nothing: the empty prefix at n = 0 alone must fail.
        EXPECT_GT(failures, 0);
        // The pixel data cut short by one byte never passes.
        if (std::string(name).find(".dds") != std::string::npos || std::string(name).find(".tga") != std::string::npos ||
            std::string(name).find(".bmp") != std::string::npos) {
            // In these uncompressed, run-length and block formats the samples end with pixel data,
            // so losing the last byte has to be reported as truncation.
            EXPECT_NE(failure(std::vector<unsigned char>(file.begin(), file.end() - 1)).find("truncated"), String::npos);
        }
    }
}
