// The bitmap font: which UTF-16 characters a glyph texture holds, and where. Read from a "fnt"
// file: the magic "tnof", the character ranges, then the glyph records.
#pragma once

#include "engine/resource/iResource.h"

#include <map>
#include <vector>

namespace Engine {

class cFont : public iResource {
public:
    // One glyph: its rectangle in the glyph texture (s along the width, t from the bottom up) and
    // its advance as a fraction of the texture's width.
    struct COORD {
        Float s0 = 0, t0 = 0, s1 = 0, t1 = 0, advance = 0;
        bool operator==(const COORD&) const = default;
    };
    // Characters first to last; character c has the glyph firstGlyph + (c - first).
    struct sRange {
        UInt16 first = 0, last = 0, firstGlyph = 0;
    };

    // Reads the font file of the path through the file manager.
    explicit cFont(const String& _path);
    // Reads the font from the file's bytes; the path names it in the error.
    cFont(const String& _path, const char* _data, std::size_t _size);

    Int getType() override { return RT_FONT; }

    // Whether a range covers the character with a glyph the font holds.
    Bool isCharAvail(UInt16 _char) const;
    // Copies the character's glyph into out; leaves out as it is when the font does not cover it.
    void getLetter(UInt16 _char, COORD& _out) const;

    // The ranges by their last character.
    const std::map<UInt16, sRange>& getRanges() const { return m_ranges; }
    const std::vector<COORD>& getGlyphs() const { return m_glyphs; }

private:
    void read(const char* _data, std::size_t _size);
    const COORD* find(UInt16 _char) const;

    std::map<UInt16, sRange> m_ranges;
    std::vector<COORD> m_glyphs;
};

} // namespace Engine
