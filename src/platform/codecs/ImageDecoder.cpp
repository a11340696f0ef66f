// Image decoding by content: the first bytes choose the reader.
#include "platform/codecs/ImageDecoder.h"

#include "platform/codecs/ImageFormats.h"

#include <cstring>

namespace Platform {

namespace ImageFormats {

void fail(const char* format, const String& reason) {
    throw String("Can't decode the ") + format + " image: " + reason + ".";
}

void checkSize(const char* format, std::uint64_t width, std::uint64_t height) {
    if (width == 0 || height == 0) fail(format, "it has no pixels");
    if (width > static_cast<std::uint64_t>(kMaxImageSide) || height > static_cast<std::uint64_t>(kMaxImageSide)) {
        fail(format, "it is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " +
                         std::to_string(kMaxImageSide) + " on a side");
    }
    if (width * height > static_cast<std::uint64_t>(kMaxImagePixels)) {
        fail(format, "it has " + std::to_string(width * height) + " pixels, more than " + std::to_string(kMaxImagePixels));
    }
}

} // namespace ImageFormats

namespace {
const unsigned char kJngSignature[8] = {0x8B, 'J', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
} // namespace

sImage cImageDecoder::decode(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (!bytes || size == 0) throw String("Can't decode the image: the file is empty.");
    // JNG by its first four bytes, so a JNG is never taken for anything else; the rest of the
    // signature is checked by the reader.
    if (size >= 4 && std::memcmp(bytes, kJngSignature, 4) == 0) return ImageFormats::decodeJng(bytes, size);
    if (size >= 4 && std::memcmp(bytes, "DDS ", 4) == 0) return ImageFormats::decodeDds(bytes, size);
    return ImageFormats::decodeStb(bytes, size);
}

} // namespace Platform
