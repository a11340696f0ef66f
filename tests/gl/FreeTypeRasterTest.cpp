// The FreeType text raster over the DejaVu fonts: measuring agrees with rendering, lines, styles,
// monochrome output and the characters a font lacks.
#include "platform/sdl/FreeTypeRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using namespace Platform;

namespace {

Long ink(const sTextBitmap& b) { return std::accumulate(b.coverage.begin(), b.coverage.end(), Long(0)); }

sFontDesc font(const char* face, Int height, Bool bold = false) {
    sFontDesc f;
    f.face = face;
    f.height = height;
    f.bold = bold;
    return f;
}

} // namespace

TEST(FreeTypeRaster, measuresWhatItRenders) {
    Sdl::cFreeTypeRaster raster;
    const WString text = u"Gold: 1250";
    Int w = 0, h = 0;
    raster.measure(font("DejaVu Sans", 16), text, w, h);
    const sTextBitmap b = raster.render(font("DejaVu Sans", 16), text);
    EXPECT_EQ(b.width, w);
    EXPECT_EQ(b.height, h);
    ASSERT_EQ(b.coverage.size(), std::size_t(w) * std::size_t(h));
    EXPECT_GT(w, 40);
    EXPECT_GE(h, 16);
    EXPECT_LE(h, 24);
    EXPECT_GT(ink(b), 0);
    // Antialiased: some pixels are partly covered.
    EXPECT_TRUE(std::any_of(b.coverage.begin(), b.coverage.end(), [](unsigned char c) { return c > 0 && c < 255; }));
    // The same text twice is exactly twice as wide: advances are whole pixels.
    Int w2 = 0;
    raster.measure(font("DejaVu Sans", 16), text + text, w2, h);
    EXPECT_EQ(w2, 2 * w);
}

TEST(FreeTypeRaster, lineFeedsStackLinesAndEmptyTextIsOneLineHigh) {
    Sdl::cFreeTypeRaster raster;
    Int w1 = 0, h1 = 0, w2 = 0, h2 = 0, w0 = 0, h0 = 0;
    raster.measure(font("DejaVu Sans", 12), u"FPS: 60", w1, h1);
    raster.measure(font("DejaVu Sans", 12), u"FPS: 60\nTriangles: 2", w2, h2);
    raster.measure(font("DejaVu Sans", 12), u"", w0, h0);
    EXPECT_EQ(h2, 2 * h1);
    EXPECT_GT(w2, w1);
    EXPECT_EQ(w0, 0);
    EXPECT_EQ(h0, h1);
    const sTextBitmap b = raster.render(font("DejaVu Sans", 12), u"\nX");
    // The first line is empty: all the ink is in the second.
    Long top = 0;
    for (Int y = 0; y < h1; ++y) {
        for (Int x = 0; x < b.width; ++x) top += b.coverage[std::size_t(y) * b.width + x];
    }
    EXPECT_EQ(top, 0);
    EXPECT_GT(ink(b), 0);
}

TEST(FreeTypeRaster, facesAndStyles) {
    Sdl::cFreeTypeRaster raster;
    Int wi = 0, wm = 0, h = 0;
    // Courier-like names take the monospaced face, where every character is as wide.
    raster.measure(font("Curier New", 16, true), u"iiii", wi, h);
    raster.measure(font("Curier New", 16, true), u"MMMM", wm, h);
    EXPECT_EQ(wi, wm);
    raster.measure(font("DejaVu Sans", 16), u"iiii", wi, h);
    raster.measure(font("DejaVu Sans", 16), u"MMMM", wm, h);
    EXPECT_LT(wi, wm);
    // Bold inks more; italic slants the same glyphs into other pixels.
    const sTextBitmap regular = raster.render(font("DejaVu Sans", 16), u"Hello");
    const sTextBitmap bold = raster.render(font("DejaVu Sans", 16, true), u"Hello");
    sFontDesc italic = font("DejaVu Sans", 16);
    italic.italic = true;
    const sTextBitmap slanted = raster.render(italic, u"Hello");
    EXPECT_GT(ink(bold), ink(regular));
    ASSERT_EQ(slanted.width, regular.width);
    EXPECT_NE(slanted.coverage, regular.coverage);
}

TEST(FreeTypeRaster, monochromeCoverageIsAllOrNothing) {
    Sdl::cFreeTypeRaster raster;
    sFontDesc f = font("DejaVu Sans", 13, true);
    f.antialiased = false;
    const sTextBitmap b = raster.render(f, u"Text texture");
    EXPECT_GT(ink(b), 0);
    EXPECT_TRUE(std::all_of(b.coverage.begin(), b.coverage.end(), [](unsigned char c) { return c == 0 || c == 255; }));
}

TEST(FreeTypeRaster, charactersBeyondTheFontAndBrokenSurrogatesStillLayOut) {
    Sdl::cFreeTypeRaster raster;
    const WString odd = {u'A', 0xD83D, 0xDE00, u'B', 0xDC00, u'\t', 0x4E2D, u'C'};
    Int w = 0, h = 0;
    raster.measure(font("DejaVu Sans", 16), odd, w, h);
    const sTextBitmap b = raster.render(font("DejaVu Sans", 16), odd);
    EXPECT_EQ(b.width, w);
    EXPECT_GT(w, 0);
    Int none = -1;
    raster.measure(font("DejaVu Sans", 0), u"A", none, h);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(h, 0);
}
