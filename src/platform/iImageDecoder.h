// Image decoding by content, on the CPU, into 32-bit pixels.
#pragma once

#include "platform/Image.h"

#include <cstddef>

namespace Platform {

// Neither side of a decoded image may exceed kMaxImageSide pixels, nor its area kMaxImagePixels
// (a 64 MB image); larger images are refused before anything is allocated for them.
constexpr Int kMaxImageSide = 16384;
constexpr Int kMaxImagePixels = 1 << 24;

class iImageDecoder {
public:
    virtual ~iImageDecoder() = default;
    // Decodes the image file in memory, choosing the decoder by the first bytes, never by a file
    // name: PNG, JPEG, BMP, DDS, JNG (the bytes 0x8B 'J' 'N' 'G'), otherwise TGA. Images without
    // alpha come out opaque. Throws a narrow message when the data is not an image it reads, is
    // truncated or damaged, or is too large.
    virtual sImage decode(const void* data, std::size_t size) = 0;
};

} // namespace Platform
