// Image decoding by content.
#include "platform/ImageDecoder.h"

namespace Platform {

sImage cImageDecoder::decode(const void*, std::size_t) {
    throw String("Unsupported image format");
}

} // namespace Platform
