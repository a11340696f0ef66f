// The DDS file layout that the reader and the writer share: "DDS ", a 124-byte header with the
// pixel format at offset 72 of it, then the pixels of the top level.
#pragma once

#include "platform/Types.h"

namespace Platform {

constexpr UInt kDdsHeaderBytes = 128;   // the magic and the header

constexpr UInt kDdsdCaps = 0x1, kDdsdHeight = 0x2, kDdsdWidth = 0x4, kDdsdPitch = 0x8, kDdsdPixelFormat = 0x1000;
constexpr UInt kDdpfAlphaPixels = 0x1, kDdpfAlpha = 0x2, kDdpfFourCC = 0x4, kDdpfRgb = 0x40, kDdpfYuv = 0x200,
               kDdpfLuminance = 0x20000, kDdpfBumpDuDv = 0x80000;
constexpr UInt kDdsCapsTexture = 0x1000;

constexpr UInt fourCC(char a, char b, char c, char d) {
    return UInt(static_cast<unsigned char>(a)) | (UInt(static_cast<unsigned char>(b)) << 8) |
           (UInt(static_cast<unsigned char>(c)) << 16) | (UInt(static_cast<unsigned char>(d)) << 24);
}
constexpr UInt kFourCC_DXT1 = fourCC('D', 'X', 'T', '1');
constexpr UInt kFourCC_DXT2 = fourCC('D', 'X', 'T', '2');
constexpr UInt kFourCC_DXT3 = fourCC('D', 'X', 'T', '3');
constexpr UInt kFourCC_DXT4 = fourCC('D', 'X', 'T', '4');
constexpr UInt kFourCC_DXT5 = fourCC('D', 'X', 'T', '5');

} // namespace Platform
