// The renderer drawing on an offscreen OpenGL context, checked pixel by pixel: a 1:1 sprite
// reproduces its texels, the render flags give their pixels (opaque, mask then inside the mask,
// also after an opaque chunk, multiplicative, the alpha reference), full screen on a 16:9 desktop
// has black borders left and right, the overlay text shows, and a screenshot reads back as the frame.
#include "gl/GlTestSupport.h"
#include "platform/codecs/DdsWriter.h"
#include "platform/codecs/ImageDecoder.h"
#include "platform/gl/EglGpu.h"
#include "platform/sdl/FreeTypeRaster.h"
#include "support/GraphicsFixture.h"

#include <cstdio>
#include <cstdlib>

using namespace Engine;
using namespace Platform;
using namespace TestSupport;

namespace {

constexpr UInt kBack = 0xFF204060u;

// Opaque texels that differ from their neighbours in every channel.
sImage testCard(Int width, Int height, UInt alpha = 0xFF000000u) {
    sImage image;
    image.width = width;
    image.height = height;
    image.hasAlpha = true;
    UInt x = 12345;
    for (Int k = 0; k < width * height; ++k) {
        x = x * 214013u + 2531011u;
        image.pixels.push_back(alpha | (x >> 8 & 0xFFFFFFu));
    }
    return image;
}

sImage filled(Int width, Int height, UInt left, UInt right) {
    sImage image;
    image.width = width;
    image.height = height;
    image.hasAlpha = true;
    for (Int y = 0; y < height; ++y) {
        for (Int x = 0; x < width; ++x) image.pixels.push_back(x < width / 2 ? left : right);
    }
    return image;
}

using GlTest::near;

class RendererPixels : public cGraphicsFixture {
protected:
    void SetUp() override {
        cGraphicsFixture::SetUp();
        Platform::services().gpu = &m_gpu;
        constants("<graphics back_color='0x204060'/>");
        settings("width='64' height='48'");
    }
    void image(const char* name, const sImage& picture) {
        const std::vector<unsigned char> dds = encodeDds(picture);
        writeFile(root() / "Textures" / name, std::string(dds.begin(), dds.end()));
    }
    template <class F>
    sImage frame(F&& body) {
        graphics().beginRender();
        body();
        graphics().endRender();
        sImage out;
        EXPECT_EQ(graphics().getDevice()->readBackBuffer(out), S_OK);
        return out;
    }
    static UInt at(const sImage& image, Int x, Int y) { return image.pixels[std::size_t(y) * image.width + x]; }

    Gl::cEglGpu m_gpu;
};

TEST_F(RendererPixels, aSpriteDrawnOneToOneReproducesItsTexelsExactly) {
    const sImage card = testCard(16, 8);
    image("card.dds", card);
    cGraphics& g = start();
    cTexture* t = texture("Textures/card.dds");
    for (Int flags : {0, 2, 32}) {
        SCOPED_TRACE(flags);
        const sImage out = frame([&] { g.render(quad(10, 20, 26, 28), t, flags); });
        ASSERT_EQ(out.width, 64);
        for (Int y = 0; y < 48; ++y) {
            for (Int x = 0; x < 64; ++x) {
                const Bool inside = x >= 10 && x < 26 && y >= 20 && y < 28;
                ASSERT_EQ(at(out, x, y), inside ? card.pixels[std::size_t(y - 20) * 16 + (x - 10)] : kBack) << x << ", " << y;
            }
        }
    }
    t->release();
}

TEST_F(RendererPixels, opaqueDrawingIgnoresAlphaAndTheAlphaReferenceCutsBelow0xA0) {
    image("halves.dds", filled(8, 8, 0x00FF0000u, 0x90FFFFFFu));
    image("refs.dds", filled(8, 8, 0x90FF0000u, 0xB0FF0000u));
    cGraphics& g = start();
    cTexture* halves = texture("Textures/halves.dds");
    cTexture* refs = texture("Textures/refs.dds");
    const sImage out = frame([&] {
        g.render(quad(0, 0, 8, 8), halves, 2);
        g.render(quad(0, 8, 8, 16), halves, 0);
        g.render(quad(16, 0, 24, 8), refs, 256);
        g.render(quad(16, 8, 24, 16), refs, 0);
    });
    // Flags 2: the texels as they are, transparent ones included.
    EXPECT_EQ(at(out, 1, 1), 0xFFFF0000u);
    EXPECT_EQ(at(out, 6, 1), 0xFFFFFFFFu);
    // Without: alpha 0 is tested away, alpha 0x90 blends.
    EXPECT_EQ(at(out, 1, 9), kBack);
    const UInt blended = at(out, 6, 9);
    EXPECT_TRUE(near(blended, 0xFF000000u | ((0x20 * 0x6F + 0xFF * 0x90) / 0xFF) << 16 | ((0x40 * 0x6F + 0xFF * 0x90) / 0xFF) << 8 |
                                  ((0x60 * 0x6F + 0xFF * 0x90) / 0xFF),
                     2));
    // Flags 256: alpha 0x90 is not above 0xA0, alpha 0xB0 is; with 0 both draw.
    EXPECT_EQ(at(out, 17, 1), kBack);
    EXPECT_NE(at(out, 22, 1), kBack);
    EXPECT_NE(at(out, 17, 9), kBack);
    halves->release();
    refs->release();
}

TEST_F(RendererPixels, aMaskThenDrawingInsideItShowsOnlyWhereTheMaskIsOpaqueAlsoAfterAnOpaqueChunk) {
    // The mask: transparent left half, opaque red right half, and a faint row (alpha 0x40) at the bottom.
    sImage mask = filled(16, 16, 0x00000000u, 0xFFFF0000u);
    for (Int x = 0; x < 16; ++x) mask.pixels[15 * 16 + x] = 0x40FF0000u;
    image("mask.dds", mask);
    image("white.dds", filled(2, 2, 0xFFFFFFFFu, 0xFFFFFFFFu));
    cGraphics& g = start();
    cTexture* m = texture("Textures/mask.dds");
    cTexture* white = texture("Textures/white.dds");
    for (Bool afterOpaque : {false, true}) {
        SCOPED_TRACE(afterOpaque);
        const sImage out = frame([&] {
            if (afterOpaque) g.render(quad(40, 0, 48, 8), white, 2);
            g.render(quad(0, 0, 16, 16), m, 4);
            sSprite inside = quad(0, 0, 32, 16, 0xFF0000FFu);
            g.render(inside, nullptr, 8);
        });
        EXPECT_EQ(at(out, 2, 2), kBack);           // no mask, nothing drawn: the background
        EXPECT_EQ(at(out, 12, 2), 0xFF0000FFu);    // inside: the blue sprite over the red mask
        EXPECT_EQ(at(out, 20, 2), kBack);          // beyond the mask
        // The faint row: the mask chunk blends there, but its alpha does not make the mask.
        EXPECT_NE(at(out, 12, 15), 0xFF0000FFu);
        EXPECT_NE(at(out, 12, 15), kBack);
        if (afterOpaque) {
            EXPECT_EQ(at(out, 44, 4), 0xFFFFFFFFu);
        }
    }
    m->release();
    white->release();
}

TEST_F(RendererPixels, multiplicativeBlendingMultipliesWithWhatIsBelow) {
    cGraphics& g = start();
    for (Int flags : {1, 64}) {
        SCOPED_TRACE(flags);
        // Source × destination + destination × source alpha, per channel.
        const sImage out = frame([&] { g.render(quad(0, 0, 8, 8, 0x80804020u), nullptr, flags); });
        const auto channel = [](UInt src, UInt dst, UInt a) { return std::min<UInt>(255, (src * dst + dst * a + 127) / 255); };
        const UInt expected = 0xFF000000u | channel(0x80, 0x20, 0x80) << 16 | channel(0x40, 0x40, 0x80) << 8 | channel(0x20, 0x60, 0x80);
        EXPECT_TRUE(near(at(out, 3, 3), expected, 2));
    }
}

TEST_F(RendererPixels, fullScreenOnA16To9DesktopShowsBlackBordersLeftAndRight) {
    desktop(640, 360);
    settings("width='800' height='600' fullscreen='1'");
    cGraphics& g = start();
    EXPECT_EQ(g.getOffsetX(), 80.0f);
    const sImage out = frame([&] { g.render(quad(0, 0, 800, 600), nullptr, 0); });
    ASSERT_EQ(out.width, 640);
    ASSERT_EQ(out.height, 360);
    for (Int y : {0, 180, 359}) {
        for (Int x = 0; x < 640; ++x) {
            const UInt expected = x < 80 || x >= 560 ? 0xFF000000u : 0xFFFFFFFFu;
            ASSERT_EQ(at(out, x, y), expected) << x << ", " << y;
        }
    }
    // An empty frame: the box shows the back colour between the bars.
    const sImage empty = frame([] {});
    EXPECT_EQ(at(empty, 79, 10), 0xFF000000u);
    EXPECT_EQ(at(empty, 80, 10), kBack);
    EXPECT_EQ(at(empty, 559, 10), kBack);
    EXPECT_EQ(at(empty, 560, 10), 0xFF000000u);
}

TEST_F(RendererPixels, theOverlayTextIsDrawnAtTheTopLeftInTheFontColour) {
    Sdl::cFreeTypeRaster raster;
    Platform::services().text = &raster;
    constants("<graphics back_color='0x000000' sys_font_color='0xFF00FF00'/>");
    cGraphics& g = start();
    const sImage out = frame([&] { g.textOut(u"FPS: 60"); });
    Int green = 0, other = 0;
    for (Int y = 0; y < 48; ++y) {
        for (Int x = 0; x < 64; ++x) {
            const UInt p = at(out, x, y);
            if (p == 0xFF00FF00u) ++green;
            else if (p != 0xFF000000u && (p & 0x00FF00FFu) != 0) ++other;   // only shades of the font colour
        }
    }
    EXPECT_GT(green, 10);
    EXPECT_EQ(other, 0);
    // Below the first line there is nothing.
    for (Int x = 0; x < 64; ++x) EXPECT_EQ(at(out, x, 40), 0xFF000000u);
}

TEST_F(RendererPixels, aScreenshotOfADrawnFrameReadsBackAsThatFrame) {
    image("card.dds", testCard(16, 8));
    cGraphics& g = start();
    cTexture* t = texture("Textures/card.dds");
    const sImage drawn = frame([&] { g.render(quad(3, 5, 19, 13), t, 0); });
    g.screenshot();
    EXPECT_EQ(g.getScreenshotName(), "12-24-0918-03-11.dds");
    const std::string file = readFile(common() / g.getScreenshotName());
    ASSERT_FALSE(file.empty());
    const sImage read = cImageDecoder().decode(file.data(), file.size());
    EXPECT_EQ(read.width, drawn.width);
    EXPECT_EQ(read.height, drawn.height);
    EXPECT_EQ(read.pixels, drawn.pixels);
    t->release();
}

} // namespace
