// FreeType text raster: UTF-16 lines laid out on hinted advances, glyphs drawn into coverage.
#include "platform/sdl/FreeTypeRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cctype>
#include <vector>

namespace Platform::Sdl {

namespace {

// Where Debian's fonts-dejavu-core puts the fonts.
const char* const kFontDirectory = "/usr/share/fonts/truetype/dejavu/";

// The largest character height and bitmap the raster makes.
constexpr Int kMaxHeight = 512;
// Coverage takes one byte a pixel, so this caps a bitmap at 67,108,864 bytes. The 64-bit type lets
// layout multiply width by height without overflow before comparing.
constexpr std::int64_t kMaxBitmapPixels = std::int64_t(1) << 26;

String lower(String s) {
    // tolower is undefined for negative values, which a plain char holds for bytes from 0x80 up,
    // hence the cast to unsigned char first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

String fontFile(const sFontDesc& font) {
    const String name = lower(font.face);
    String family = "DejaVuSans";
    // Tested before the serif branch, so a name with both "mono" and "serif" gets the monospaced
    // family.
    if (name.find("mono") != String::npos || name.find("courier") != String::npos || name.find("curier") != String::npos) {
        family = "DejaVuSansMono";
    } else if (name.find("serif") != String::npos && name.find("sans") == String::npos) {
        family = "DejaVuSerif";
    }
    // "Courier New" in bold gives DejaVuSansMono-Bold.ttf. Italic plays no part here: layout
    // slants the upright glyphs, so both styles share one file and one cached face.
    return kFontDirectory + family + (font.bold ? "-Bold" : "") + ".ttf";
}

// The code points of a UTF-16 text; a lone surrogate becomes U+FFFD.
std::vector<char32_t> codePoints(const WString& text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char16_t c = text[k];
        if (c >= 0xD800 && c <= 0xDBFF && k + 1 < text.size() && text[k + 1] >= 0xDC00 && text[k + 1] <= 0xDFFF) {
            // Each half carries ten bits above the 0x10000 base: D83D DE00 gives 0x10000 + (0x3D
            // << 10) + 0x200 = 0x1F600. The extra ++k steps over the low half just used.
            out.push_back(0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[k + 1]) - 0xDC00));
            ++k;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            out.push_back(0xFFFD);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace

cFreeTypeRaster::~cFreeTypeRaster() {
    // Faces go before the library, because FT_Done_FreeType destroys the faces it still owns and
    // would leave these pointers dangling.
    for (auto& [file, f] : m_faces) FT_Done_Face(f);
    if (m_library) FT_Done_FreeType(m_library);
}

// Starts FreeType on first use and opens each font file once. The returned face stays owned by
// m_faces and is shared by all sizes of that font, so the caller must set the pixel size before
// loading glyphs.
FT_FaceRec_* cFreeTypeRaster::face(const sFontDesc& font) {
    if (!m_library && FT_Init_FreeType(&m_library) != 0) {
        m_library = nullptr;
        throw String("Can't start FreeType.");
    }
    const String file = fontFile(font);
    auto it = m_faces.find(file);
    if (it != m_faces.end()) return it->second;
    FT_Face f = nullptr;
    if (FT_New_Face(m_library, file.c_str(), 0, &f) != 0) {
        throw String("Can't open the font ") + file + " (the package fonts-dejavu-core provides it).";
    }
    // Only a face that opened is stored, so after a failure the next call tries the file again.
    m_faces[file] = f;
    return f;
}

void cFreeTypeRaster::layout(const sFontDesc& font, const WString& text, Int& width, Int& height, sTextBitmap* bitmap) {
    // Set before any early return: a height of zero or less yields 0 by 0 and leaves the bitmap
    // untouched.
    width = 0;
    height = 0;
    const Int size = std::min(font.height, kMaxHeight);
    if (size <= 0) return;
    FT_Face f = face(font);
    if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(size)) != 0) throw String("Can't set the font size ") + std::to_string(size) + ".";
    // FreeType metrics are 26.6 fixed point, 64 units to a pixel. The descender is negative, so
    // subtracting it adds: 960 and -256 give (960 + 256) >> 6 = 19 pixels a line.
    const Int ascender = static_cast<Int>(f->size->metrics.ascender >> 6);
    const Int lineHeight = static_cast<Int>((f->size->metrics.ascender - f->size->metrics.descender) >> 6);
    // The load target picks the hinting and so can change advances. It must match the render mode
    // used below and be the same in both passes, or the drawing would not fit the measured size.
    const FT_Int32 flags = FT_LOAD_DEFAULT | (font.antialiased ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
    const std::vector<char32_t> text32 = codePoints(text);

    // One pass measures, a second draws into a bitmap of the measured size.
    for (int pass = 0; pass < (bitmap ? 2 : 1); ++pass) {
        if (pass == 1) {
            if (std::int64_t(width) * height > kMaxBitmapPixels) throw String("The text is too large to draw.");
            bitmap->width = width;
            bitmap->height = height;
            bitmap->coverage.assign(std::size_t(width) * std::size_t(height), 0);
        }
        // The pen starts afresh in each pass, so drawing retraces exactly the positions that were
        // measured.
        Int x = 0, line = 0, widest = 0;
        for (char32_t c : text32) {
            if (c == U'\n') {
                x = 0;
                ++line;
                continue;
            }
            // Other control characters take no room, so "\r\n" counts as a single line break and a
            // tab has no width.
            if (c < 0x20) continue;
            if (FT_Load_Char(f, c, flags) != 0) continue;
            FT_GlyphSlot slot = f->glyph;
            // Slanting shears the outline, so it has to happen before FT_Render_Glyph turns the
            // slot into a bitmap.
            if (font.italic) FT_GlyphSlot_Oblique(slot);
            if (pass == 1) {
                if (FT_Render_Glyph(slot, font.antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0) {
                    const FT_Bitmap& b = slot->bitmap;
                    const Int left = x + slot->bitmap_left, top = line * lineHeight + ascender - slot->bitmap_top;
                    for (Int row = 0; row < static_cast<Int>(b.rows); ++row) {
                        const Int y = top + row;
                        // Glyphs may reach beyond their advance or the line box, as slanted ones
                        // do; the parts outside the bitmap are cut off.
                        if (y < 0 || y >= height) continue;
                        const unsigned char* src = b.buffer + static_cast<std::ptrdiff_t>(row) * b.pitch;
                        for (Int col = 0; col < static_cast<Int>(b.width); ++col) {
                            const Int px = left + col;
                            if (px < 0 || px >= width) continue;
                            unsigned char v;
                            // Monochrome rows pack eight pixels a byte, leftmost in the high bit:
                            // column 10 is byte 1, mask 0x20.
                            if (b.pixel_mode == FT_PIXEL_MODE_MONO) v = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
                            else v = src[col];
                            unsigned char& dst = bitmap->coverage[std::size_t(y) * std::size_t(width) + std::size_t(px)];
                            // Keeping the larger value stops a glyph's empty margin from erasing a
                            // neighbour it overlaps.
                            dst = std::max(dst, v);
                        }
                    }
                }
            }
            // Adding 32, half a pixel, rounds the 26.6 advance to the nearest pixel: 480 (7.5
            // pixels) becomes 8.
            x += static_cast<Int>((slot->advance.x + 32) >> 6);
            widest = std::max(widest, x);
        }
        if (pass == 0) {
            width = widest;
            // Empty text is still one line high with no width, and a trailing newline adds a line.
            height = lineHeight * (line + 1);
        }
    }
}

void cFreeTypeRaster::measure(const sFontDesc& font, const WString& text, Int& width, Int& height) {
    layout(font, text, width, height, nullptr);
}

sTextBitmap cFreeTypeRaster::render(const sFontDesc& font, const WString& text) {
    sTextBitmap bitmap;
    Int width = 0, height = 0;
    layout(font, text, width, height, &bitmap);
    return bitmap;
}

} // namespace Platform::Sdl
