// Fuzz target: the image decoders over arbitrary bytes; every input decodes or is refused with a
// message, and a decoded image has as many pixels as its size says.
#include "platform/codecs/ImageDecoder.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const Platform::sImage image = Platform::cImageDecoder().decode(data, size);
        if (image.width <= 0 || image.height <= 0 || image.width > Platform::kMaxImageSide || image.height > Platform::kMaxImageSide ||
            image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
            std::abort();
        }
    } catch (const String&) {
        // Not an image, or a damaged one: refused with a message, as it should be.
    }
    return 0;
}
