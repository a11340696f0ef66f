// The readers behind cImageDecoder, one per file format, and what they share: the size limit and
// the form of their error messages.
#pragma once

#include "platform/Image.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform::ImageFormats {

// Throws "Can't decode the <format> image: <reason>."
[[noreturn]] void fail(const char* format, const String& reason);

// Refuses sizes of 0 and images beyond the decoder's limits, before anything is allocated.
void checkSize(const char* format, std::uint64_t width, std::uint64_t height);

// PNG, JPEG, BMP and TGA, through stb_image.
sImage decodeStb(const unsigned char* data, std::size_t size);
// A baseline or progressive 8-bit JPEG stream into channels (1 or 3) bytes per pixel.
std::vector<unsigned char> decodeJpeg(const char* format, const unsigned char* data, std::size_t size, Int& width, Int& height, Int channels);
// Inflates a zlib stream into exactly outSize bytes; false when it is damaged or does not give
// exactly that many.
Bool inflateZlib(const unsigned char* data, std::size_t size, unsigned char* out, std::size_t outSize);

// Files beginning with "DDS ": DXT1 to DXT5 and uncompressed formats described by bit masks.
sImage decodeDds(const unsigned char* data, std::size_t size);
// Files beginning with the JNG signature.
sImage decodeJng(const unsigned char* data, std::size_t size);

} // namespace Platform::ImageFormats
