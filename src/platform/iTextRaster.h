// Measuring and rendering UTF-16 text into 8-bit coverage bitmaps.
#pragma once

#include "platform/Types.h"

#include <vector>

namespace Platform {

struct sFontDesc {
    String face = "DejaVu Sans";   // family name
    Int height = 16;               // character height (the em) in pixels
    Bool bold = false;
    Bool italic = false;
    Bool antialiased = true;       // false: every pixel is either fully covered or not at all
};

struct sTextBitmap {
    Int width = 0;
    Int height = 0;
    std::vector<unsigned char> coverage;   // width × height, rows top-down, 0 to 255
};

// A line feed starts a new line: the width is that of the longest line and the height the line
// height times the number of lines (the line feeds plus one, so an empty text is one line high and
// 0 wide). Other control characters take no room.
class iTextRaster {
public:
    virtual ~iTextRaster() = default;
    virtual void measure(const sFontDesc& font, const WString& text, Int& width, Int& height) = 0;
    virtual sTextBitmap render(const sFontDesc& font, const WString& text) = 0;
};

} // namespace Platform
