// A decoded image: 32-bit pixels 0xAARRGGBB, rows from the top; what the image decoders give, the
// GPU's back-buffer read-back gives and the DDS writer takes.
#pragma once

#include "platform/Types.h"

#include <vector>

namespace Platform {

struct sImage {
    Int width = 0;
    Int height = 0;
    std::vector<UInt> pixels;   // width × height, 0xAARRGGBB, rows top-down
    Bool hasAlpha = false;      // false: the format holds no alpha and every pixel is opaque
};

} // namespace Platform
