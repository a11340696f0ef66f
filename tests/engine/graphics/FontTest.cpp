// The bitmap font: lookups by range (covered, uncovered and badly ranged characters, ranges sharing
// a last character), damaged files, and the sample data's font as the build makes it.
#include "engine/graphics/Font.h"
#include "engine/graphics/GraphicsKinds.h"
#include "engine/resource/ResourceManager.h"
#include "platform/codecs/ImageDecoder.h"
#include "support/Errors.h"
#include "support/FileFixture.h"
#include "writers/AssetWriters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

using namespace Engine;
using namespace TestSupport;

namespace {

// count glyphs, glyph k holding k in every field, so a lookup tells which glyph it found.
std::vector<Assets::sGlyph> numberedGlyphs(int _count) {
    std::vector<Assets::sGlyph> glyphs;
    for (int k = 0; k < _count; ++k) {
        const float f = static_cast<float>(k);
        glyphs.push_back({f, f, f, f, f});
    }
    return glyphs;
}

cFont fontOf(const Assets::Bytes& _bytes, const String& _name = "fonts/test.fnt") {
    return cFont(_name, _bytes.data(), _bytes.size());
}

// The glyph number a character finds, or -1 when it is not covered (the output stays as it was).
int glyphOf(const cFont& _font, UInt16 _c) {
    cFont::COORD out{-1, -1, -1, -1, -1};
    _font.getLetter(_c, out);
    EXPECT_EQ(_font.isCharAvail(_c), out.advance >= 0) << _c;
    return static_cast<int>(out.advance);
}

} // namespace

TEST(Font, aCharacterFindsTheGlyphOfTheRangeWithTheSmallestLastCharacterNotBelowIt) {
    // Two ranges as the glyph-mode texts use them, then one that runs past the glyphs (200 to 210
    // from glyph 150 of 159: 209 and 210 have none), then two with one last character (300).
    const cFont font = fontOf(Assets::fontFile(
        {{32, 126, 0}, {1040, 1103, 95}, {200, 210, 150}, {250, 300, 0}, {290, 300, 10}}, numberedGlyphs(159)));
    struct sCase {
        UInt16 c;
        int glyph;
    } cases[] = {
        {u'A', 33}, {32, 0}, {126, 94}, {0x410, 95}, {0x44F, 158}, {0xE9, -1}, {31, -1}, {127, -1}, {1104, -1},
        {200, 150}, {208, 158}, {209, -1}, {210, -1}, {295, 15}, {290, 10}, {289, -1},
        {260, -1}, // only the range read last of the two survives
    };
    for (const sCase& c : cases) EXPECT_EQ(glyphOf(font, c.c), c.glyph) << c.c;
    ASSERT_EQ(font.getRanges().size(), 4u);
    EXPECT_EQ(font.getRanges().at(300).first, 290);
}

TEST(Font, aRangeBackwardsOrFromAGlyphPastTheListCoversNothing) {
    // The glyph numbers are 16 bits: 0xFFFF + c never wraps back into the list.
    const cFont font = fontOf(Assets::fontFile({{100, 90, 0}, {0, 0xFFFF, 0xFFFF}}, numberedGlyphs(4)));
    for (UInt16 c : {UInt16(90), UInt16(95), UInt16(100), UInt16(0), UInt16(0xFFFF)})
        EXPECT_EQ(glyphOf(font, c), -1) << c;
    EXPECT_EQ(glyphOf(fontOf(Assets::fontFile({{0, 0xFFFF, 0}}, numberedGlyphs(4))), 3), 3);
}

TEST(Font, aFileThatIsNoFontOrShorterThanItsCountsIsRefusedWithTheFontsMessage) {
    const Assets::Bytes good = Assets::fontFile({{32, 126, 0}, {1040, 1103, 95}}, numberedGlyphs(159));
    const std::string message = "Specified resourse (fonts/test.fnt) is not font.";
    // Cut anywhere: inside the magic, a count, a range or a glyph record.
    for (std::size_t size = 0; size < good.size(); ++size) {
        const Assets::Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(errorOf([&] { fontOf(cut); }), message) << size;
    }
    Assets::Bytes wrongMagic = good;
    wrongMagic[0] = 'T';
    // Counts far beyond the file are refused before anything is allocated for them.
    Assets::Bytes hugeRanges = good, hugeGlyphs = good;
    std::memset(&hugeRanges[4], 0xFF, 4);
    std::memset(&hugeGlyphs[8 + 6 * 2], 0xFF, 4);
    for (const Assets::Bytes* bad : {&wrongMagic, &hugeRanges, &hugeGlyphs})
        EXPECT_EQ(errorOf([&] { fontOf(*bad); }), message);
    // Bytes after the glyphs are not read.
    Assets::Bytes longer = good;
    longer.push_back('x');
    EXPECT_EQ(fontOf(longer).getGlyphs().size(), 159u);
}

class SampleFont : public cFileFixture {};

TEST_F(SampleFont, theGeneratedFontLoadsThroughTheCacheAndCoversTheGamesCharacters) {
    std::filesystem::create_directories(root() / "Fonts");
    std::filesystem::copy_file(std::string(QUORVIN_DATA_DIR) + "/Fonts/main.fnt", root() / "Fonts/main.fnt");
    start();
    cResourceManager cache;
    registerGraphicsResourceKinds();
    iResource* resource = cache.getFont("Fonts/Main.fnt");
    ASSERT_EQ(resource->getType(), RT_FONT);
    const cFont& font = *static_cast<cFont*>(resource);
    std::vector<UInt16> wanted;
    for (UInt16 c = 0x20; c <= 0x7E; ++c) wanted.push_back(c);
    for (int c : {0xA0, 0x410, 0x411, 0x42F, 0x430, 0x44F, 0x5D0, 0x5D1, 0x5EA}) wanted.push_back(static_cast<UInt16>(c));
    for (UInt16 c : wanted) {
        ASSERT_TRUE(font.isCharAvail(c)) << c;
        cFont::COORD g;
        font.getLetter(c, g);
        // Inside the glyph texture, t counted from its bottom; every glyph advances.
        EXPECT_TRUE(0 <= g.s0 && g.s0 < g.s1 && g.s1 <= 1 && 0 <= g.t1 && g.t1 < g.t0 && g.t0 <= 1) << c;
        EXPECT_GT(g.advance, 0) << c;
    }
    EXPECT_FALSE(font.isCharAvail(0x7F));
    EXPECT_FALSE(font.isCharAvail(0xE9));
    // The glyph texture holds each glyph where its record says: the underscore (the text box's
    // caret) has covered pixels in the lower half of its rectangle, the space none at all.
    std::ifstream in(std::string(QUORVIN_DATA_DIR) + "/Fonts/main.dds", std::ios::binary);
    const std::vector<char> dds {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const Platform::sImage image = Platform::cImageDecoder().decode(dds.data(), dds.size());
    const auto covered = [&](UInt16 c, Float from, Float to) {
        cFont::COORD g;
        font.getLetter(c, g);
        const Float w = static_cast<Float>(image.width), h = static_cast<Float>(image.height);
        const Int left = static_cast<Int>(g.s0 * w), right = static_cast<Int>(g.s1 * w);
        const Int top = static_cast<Int>((1 - g.t0) * h), bottom = static_cast<Int>((1 - g.t1) * h);
        const Float rows = static_cast<Float>(bottom - top);
        Int count = 0;
        for (Int y = top + static_cast<Int>(rows * from); y < top + static_cast<Int>(rows * to); ++y) {
            for (Int x = left; x < right; ++x) count += (image.pixels[std::size_t(y) * image.width + x] >> 24) != 0;
        }
        return count;
    };
    EXPECT_GT(covered(u'_', 0.5f, 1), 0);
    EXPECT_EQ(covered(u'_', 0, 0.5f), 0);
    EXPECT_EQ(covered(u' ', 0, 1), 0);
    EXPECT_GT(covered(0x416, 0, 1), 0);   // Cyrillic Zhe
    EXPECT_GT(covered(0x5D0, 0, 1), 0);   // Hebrew Alef
    resource->release();
}
