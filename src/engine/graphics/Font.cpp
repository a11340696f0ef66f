// The bitmap font: reading the "fnt" file and looking characters up by range.
#include "engine/graphics/Font.h"

#include "engine/core/Guard.h"
#include "engine/graphics/ByteSource.h"

namespace Engine {

namespace {
constexpr UInt kFontMagic = 0x666F6E74u; // the bytes "tnof"
constexpr std::uint64_t kRangeBytes = 6;
constexpr std::uint64_t kGlyphBytes = 20;
} // namespace

cFont::cFont(const String& _path) : iResource(_path) {
    guard("cFont::cFont(const String &_path)", [&] {
        const std::vector<char> bytes = readResourceFile(_path);
        read(bytes.data(), bytes.size());
    });
}

cFont::cFont(const String& _path, const char* _data, std::size_t _size) : iResource(_path) {
    guard("cFont::cFont(const String &_path, const char *_data, std::size_t _size)", [&] { read(_data, _size); });
}

void cFont::read(const char* _data, std::size_t _size) {
    // A file that is not a font, or that is shorter than its counts say, is refused whole.
    const String notFont = "Specified resourse (" + m_name + ") is not font.";
    try {
        cByteSource in(_data, _size);
        if (in.u32() != kFontMagic) throw notFont;
        const UInt ranges = in.u32();
        in.need(ranges * kRangeBytes + 4);
        for (UInt k = 0; k < ranges; ++k) {
            sRange r;
            r.first = in.u16();
            r.last = in.u16();
            r.firstGlyph = in.u16();
            // A later range with the same last character replaces the earlier one.
            m_ranges[r.last] = r;
        }
        const UInt glyphs = in.u32();
        in.need(glyphs * kGlyphBytes);
        m_glyphs.resize(glyphs);
        for (COORD& g : m_glyphs) {
            g.s0 = in.f32();
            g.t0 = in.f32();
            g.s1 = in.f32();
            g.t1 = in.f32();
            g.advance = in.f32();
        }
    } catch (const char*) {
        throw notFont;
    }
}

const cFont::COORD* cFont::find(UInt16 _char) const {
    const auto it = m_ranges.lower_bound(_char);
    if (it == m_ranges.end() || it->second.first > _char) return nullptr;
    // A range that runs past the glyphs covers only the characters that have one.
    const std::size_t glyph = std::size_t(it->second.firstGlyph) + (_char - it->second.first);
    return glyph < m_glyphs.size() ? &m_glyphs[glyph] : nullptr;
}

Bool cFont::isCharAvail(UInt16 _char) const { return find(_char) != nullptr; }

void cFont::getLetter(UInt16 _char, COORD& _out) const {
    if (const COORD* g = find(_char)) _out = *g;
}

} // namespace Engine
