// The DDS writer: an image as an uncompressed 32-bit DDS file (A8R8G8B8, or X8R8G8B8 for an image
// without alpha), the form screenshots are saved in.
#pragma once

#include "platform/Image.h"

#include <vector>

namespace Platform {

// The whole file; throws a narrow message for an image without pixels or whose pixel count does not
// match its size.
std::vector<unsigned char> encodeDds(const sImage& image);

} // namespace Platform
