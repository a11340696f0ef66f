// Image decoding by content, on the CPU, into 32-bit pixels.
#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <vector>

namespace Platform {

struct sImage {
    Int width = 0;
    Int height = 0;
    std::vector<UInt> pixels;   // 0xAARRGGBB, rows top-down
    Bool hasAlpha = false;      // false: every pixel is opaque
};

class iImageDecoder {
public:
    virtual ~iImageDecoder() = default;
    // Decodes the image file in memory; throws a narrow message when the data is not an image it
    // reads, or is damaged.
    virtual sImage decode(const void* data, std::size_t size) = 0;
};

} // namespace Platform
