// The JNG reader: a JPEG colour or grey image with an optional alpha channel, stored either as
// zlib-compressed PNG grey samples (IDAT, 1 to 16 bits, PNG row filters) or as a grey JPEG (JDAA).
#include "platform/codecs/ImageFormats.h"

#include <array>
#include <cstring>

namespace Platform::ImageFormats {

namespace {

// Walks the chunks of a JNG file and joins its colour and alpha into 32-bit pixels. decodeJng
// verifies each chunk's checksum, requires the header first and gathers the data chunks into one
// buffer per stream, since a stream may be split at any byte. Decoding starts after the end chunk:
// decodeJpeg gives the colour, and either decodePngAlpha or a second JPEG gives the alpha. Both
// must have the size in the header, because the final loop reads them with one shared index.
constexpr const char* kFormat = "JNG";
const unsigned char kSignature[8] = {0x8B, 'J', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// JNG numbers store the high byte first, the reverse of DDS.
UInt readU32(const unsigned char* p) { return (UInt(p[0]) << 24) | (UInt(p[1]) << 16) | (UInt(p[2]) << 8) | UInt(p[3]); }

UInt crc32(const unsigned char* data, std::size_t size) {
    // The table is built on the first call and kept; each entry is the effect of eight single-bit
    // steps, so the loop below can take a whole byte at a time.
    static const auto table = [] {
        std::array<UInt, 256> t {};
        for (UInt n = 0; n < 256; ++n) {
            UInt c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    UInt c = 0xFFFFFFFFu;
    for (std::size_t k = 0; k < size; ++k) c = table[(c ^ data[k]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

Bool isChunk(const unsigned char* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

struct sHeader {
    UInt width = 0, height = 0;
    UInt colourType = 0;      // 8 grey, 10 colour, 12 grey and alpha, 14 colour and alpha
    UInt sampleDepth = 0;     // 8, 12 or 20 (8 then 12)
    UInt alphaDepth = 0;      // 0, 1, 2, 4, 8 or 16
    UInt alphaCompression = 0;   // 0 PNG samples (IDAT), 8 JPEG (JDAA)
};

sHeader readHeader(const unsigned char* d, UInt length) {
    if (length != 16) fail(kFormat, "its header is damaged");
    sHeader h;
    h.width = readU32(d);
    h.height = readU32(d + 4);
    h.colourType = d[8];
    h.sampleDepth = d[9];
    const UInt compression = d[10], interlace = d[11];
    h.alphaDepth = d[12];
    h.alphaCompression = d[13];
    const UInt alphaFilter = d[14], alphaInterlace = d[15];
    checkSize(kFormat, h.width, h.height);
    if (h.colourType != 8 && h.colourType != 10 && h.colourType != 12 && h.colourType != 14) fail(kFormat, "its colour type is unknown");
    if (h.sampleDepth == 12) fail(kFormat, "12-bit JPEG samples are not supported");
    if (h.sampleDepth != 8 && h.sampleDepth != 20) fail(kFormat, "its sample depth is unknown");
    if (compression != 8 || (interlace != 0 && interlace != 8)) fail(kFormat, "its compression is unknown");
    // Just four colour types are left after the check above, and the two with alpha are 12 and 14.
    const Bool alpha = h.colourType >= 12;
    if (!alpha) {
        // decodeJng tests this depth to see whether there is alpha, so a stray value in a header
        // without alpha must not survive.
        h.alphaDepth = 0;
    } else {
        if (h.alphaCompression == 0) {
            if (h.alphaDepth != 1 && h.alphaDepth != 2 && h.alphaDepth != 4 && h.alphaDepth != 8 && h.alphaDepth != 16) {
                fail(kFormat, "its alpha depth is unknown");
            }
            if (alphaFilter != 0 || alphaInterlace != 0) fail(kFormat, "its alpha filter or interlace method is unknown");
        } else if (h.alphaCompression == 8) {
            if (h.alphaDepth != 8) fail(kFormat, "its JPEG alpha is not 8 bits deep");
        } else {
            fail(kFormat, "its alpha compression is unknown");
        }
    }
    return h;
}

// Picks the neighbour nearest to a + b - c. Ties go to a, then b, as PNG demands; another order
// would rebuild wrong bytes. With a = 10, b = 20 and c = 15 the estimate is 15, so c is chosen.
Int paeth(Int a, Int b, Int c) {
    const Int p = a + b - c;
    const Int pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// The alpha samples of IDAT: rows of one filter byte and the packed samples, unfiltered and
// widened to 8 bits.
std::vector<unsigned char> decodePngAlpha(const std::vector<unsigned char>& zlib, const sHeader& h) {
    // Each row starts on a fresh byte: 10 samples of 1 bit take (10 + 7) / 8 = 2 bytes. The filter
    // byte is added on the next line.
    const std::size_t rowBytes = (std::size_t(h.width) * h.alphaDepth + 7) / 8;
    const std::size_t filtered = (rowBytes + 1) * h.height;
    // Deflate packs at most 1032 bytes into one: a stream too short for the samples is refused
    // before they are allocated.
    if (filtered / 1032 > zlib.size()) fail(kFormat, "its alpha channel is truncated");
    std::vector<unsigned char> raw(filtered);
    if (!inflateZlib(zlib.data(), zlib.size(), raw.data(), raw.size())) fail(kFormat, "its alpha channel is damaged or truncated");
    // Filters work on bytes, not samples: the left neighbour is one whole sample back, but at
    // least one byte where several samples share it.
    const std::size_t bpp = h.alphaDepth == 16 ? 2 : 1;
    // The row above the first counts as zeros, so the filters need no special case for y = 0.
    std::vector<unsigned char> prior(rowBytes, 0), row(rowBytes);
    std::vector<unsigned char> alpha(std::size_t(h.width) * h.height);
    for (UInt y = 0; y < h.height; ++y) {
        const unsigned char* src = raw.data() + y * (rowBytes + 1);
        const UInt filter = src[0];
        ++src;
        for (std::size_t x = 0; x < rowBytes; ++x) {
            // The neighbours come from rows already unfiltered, so bytes must be rebuilt from left
            // to right and rows from the top.
            const Int a = x >= bpp ? row[x - bpp] : 0, b = prior[x], c = x >= bpp ? prior[x - bpp] : 0;
            Int v = src[x];
            switch (filter) {
            case 0: break;
            case 1: v += a; break;
            case 2: v += b; break;
            case 3: v += (a + b) / 2; break;
            case 4: v += paeth(a, b, c); break;
            default: fail(kFormat, "its alpha channel has an unknown row filter");
            }
            // The sum is meant to wrap at 256: 200 + 100 is stored as 44.
            row[x] = static_cast<unsigned char>(v);
        }
        unsigned char* out = alpha.data() + std::size_t(y) * h.width;
        for (UInt x = 0; x < h.width; ++x) {
            UInt v;
            if (h.alphaDepth == 16) {
                // Adding half of 65535 rounds to nearest, so 32768 becomes 128.
                v = ((UInt(row[2 * x]) << 8 | row[2 * x + 1]) * 255 + 32767) / 65535;
            } else if (h.alphaDepth == 8) {
                v = row[x];
            } else {
                const UInt perByte = 8 / h.alphaDepth, max = (1u << h.alphaDepth) - 1;
                // The leftmost sample sits in the highest bits: at depth 2, sample 1 of a byte
                // needs a shift of 8 - 2 * 2 = 4.
                const UInt shift = 8 - h.alphaDepth * (x % perByte + 1);
                // Stretches the sample to the full range: 2 of at most 3 becomes 2 * 255 / 3 =
                // 170.
                v = ((row[x / perByte] >> shift) & max) * 255 / max;
            }
            out[x] = static_cast<unsigned char>(v);
        }
        // The finished row becomes the one above. The old buffer is reused without clearing, as
        // the next pass overwrites all of it.
        prior.swap(row);
    }
    return alpha;
}

} // namespace

sImage decodeJng(const unsigned char* data, std::size_t size) {
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) fail(kFormat, "its signature is damaged");
    std::size_t at = 8;
    Bool haveHeader = false, ended = false, separated = false;
    sHeader h;
    std::vector<unsigned char> jpeg, zlibAlpha, jpegAlpha;
    while (!ended) {
        // A chunk has at least 12 bytes: length, type and checksum. at never passes size, so the
        // subtraction can't wrap.
        if (size - at < 12) fail(kFormat, "the file is truncated");
        const UInt length = readU32(data + at);
        const unsigned char* type = data + at + 4;
        // Comparing with the room left avoids adding to a length from the file, which could
        // overflow where std::size_t has 32 bits.
        if (length > size - at - 12) fail(kFormat, "the file is truncated or a chunk length is damaged");
        const unsigned char* body = type + 4;
        // The checksum covers the type and the body but not the length field, hence the 4 extra
        // bytes.
        if (crc32(type, std::size_t(length) + 4) != readU32(body + length)) fail(kFormat, "a chunk is damaged (its checksum is wrong)");
        at += std::size_t(length) + 12;
        if (!haveHeader) {
            if (!isChunk(type, "JHDR")) fail(kFormat, "it does not begin with its header");
            h = readHeader(body, length);
            haveHeader = true;
            continue;
        }
        // A chunk matching no name in this chain is skipped if its type begins with a lower-case
        // letter (bit 0x20 set), which marks it as optional; otherwise decoding stops.
        if (isChunk(type, "JDAT")) {
            // With a sample depth of 20, the 8-bit image comes before the separator and the 12-bit
            // one after it, so later JDAT chunks are left out.
            if (!separated) jpeg.insert(jpeg.end(), body, body + length);
        } else if (isChunk(type, "JSEP")) {
            separated = true;
        } else if (isChunk(type, "IDAT")) {
            zlibAlpha.insert(zlibAlpha.end(), body, body + length);
        } else if (isChunk(type, "JDAA")) {
            jpegAlpha.insert(jpegAlpha.end(), body, body + length);
        } else if (isChunk(type, "IEND")) {
            ended = true;
        } else if (isChunk(type, "JHDR") || !(type[0] & 0x20)) {
            // A critical chunk this reader does not know changes how the image reads.
            fail(kFormat, "it holds a chunk this reader does not know");
        }
    }
    if (jpeg.empty()) fail(kFormat, "it holds no JPEG data");

    const Bool grey = h.colourType == 8 || h.colourType == 12;
    Int w = 0, ht = 0;
    const std::vector<unsigned char> colour = decodeJpeg(kFormat, jpeg.data(), jpeg.size(), w, ht, grey ? 1 : 3);
    // The pixel array takes its size from the JPEG and the alpha from the header, so a mismatch
    // would send the last loop past the end of one of them.
    if (UInt(w) != h.width || UInt(ht) != h.height) fail(kFormat, "its JPEG data does not have the size of its header");

    std::vector<unsigned char> alpha;
    if (h.alphaDepth != 0) {
        if (h.alphaCompression == 0) {
            if (zlibAlpha.empty()) fail(kFormat, "its alpha channel is missing");
            alpha = decodePngAlpha(zlibAlpha, h);
        } else {
            if (jpegAlpha.empty()) fail(kFormat, "its alpha channel is missing");
            Int aw = 0, ah = 0;
            alpha = decodeJpeg(kFormat, jpegAlpha.data(), jpegAlpha.size(), aw, ah, 1);
            if (UInt(aw) != h.width || UInt(ah) != h.height) fail(kFormat, "its alpha channel does not have the size of its header");
        }
    }

    sImage image;
    image.width = w;
    image.height = ht;
    // alpha is filled only when the header declares a channel, so an empty one means opaque
    // pixels.
    image.hasAlpha = !alpha.empty();
    image.pixels.resize(std::size_t(w) * std::size_t(ht));
    for (std::size_t k = 0; k < image.pixels.size(); ++k) {
        const UInt a = alpha.empty() ? 255 : alpha[k];
        UInt r, g, b;
        if (grey) {
            r = g = b = colour[k];
        } else {
            r = colour[3 * k];
            g = colour[3 * k + 1];
            b = colour[3 * k + 2];
        }
        image.pixels[k] = (a << 24) | (r << 16) | (g << 8) | b;
    }
    return image;
}

} // namespace Platform::ImageFormats
