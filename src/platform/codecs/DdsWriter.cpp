// The DDS writer.
#include "platform/codecs/DdsWriter.h"

#include "platform/codecs/DdsFormat.h"

namespace Platform {

namespace {
// Builds a whole DDS file in memory. encodeDds checks the image, allocates the header and four
// bytes per pixel filled with zeros, then writes each field at its offset through put32, low byte
// first. Fields it doesn't write stay 0 from that fill, and put32 relies on the buffer already
// reaching past at + 3.
void put32(std::vector<unsigned char>& out, std::size_t at, UInt v) {
    out[at] = static_cast<unsigned char>(v);
    out[at + 1] = static_cast<unsigned char>(v >> 8);
    out[at + 2] = static_cast<unsigned char>(v >> 16);
    out[at + 3] = static_cast<unsigned char>(v >> 24);
}
} // namespace

std::vector<unsigned char> encodeDds(const sImage& image) {
    // The signs are tested before the casts: a size of -1 by -1 would multiply to 1 as unsigned
    // and match an image of one pixel.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        throw String("Can't write the DDS image: it has no pixels or the wrong number of them.");
    }
    std::vector<unsigned char> out(kDdsHeaderBytes + image.pixels.size() * 4, 0);
    put32(out, 0, fourCC('D', 'D', 'S', ' '));
    const std::size_t h = 4;
    put32(out, h, 124);
    put32(out, h + 4, kDdsdCaps | kDdsdHeight | kDdsdWidth | kDdsdPitch | kDdsdPixelFormat);
    put32(out, h + 8, static_cast<UInt>(image.height));
    put32(out, h + 12, static_cast<UInt>(image.width));
    put32(out, h + 16, static_cast<UInt>(image.width) * 4);
    const std::size_t pf = h + 72;
    put32(out, pf, 32);
    put32(out, pf + 4, kDdpfRgb | (image.hasAlpha ? kDdpfAlphaPixels : 0));
    put32(out, pf + 12, 32);
    put32(out, pf + 16, 0x00FF0000u);
    put32(out, pf + 20, 0x0000FF00u);
    put32(out, pf + 24, 0x000000FFu);
    put32(out, pf + 28, image.hasAlpha ? 0xFF000000u : 0);
    put32(out, h + 104, kDdsCapsTexture);
    std::size_t at = kDdsHeaderBytes;
    for (UInt px : image.pixels) {
        // Without alpha the top byte is still set to 255, so a program that reads it despite the
        // empty mask sees opaque pixels.
        put32(out, at, image.hasAlpha ? px : px | 0xFF000000u);
        at += 4;
    }
    return out;
}

} // namespace Platform
