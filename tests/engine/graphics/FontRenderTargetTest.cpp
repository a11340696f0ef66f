// The text texture on the recording device with the headless raster (every glyph a box half as
// wide as the 13-pixel em): its sizes and scales, its pixels (white and opaque, or transparent),
// line breaks that take no room, the empty text, the cut to the largest texture, and remaking it.
#include "engine/graphics/FontRenderTarget.h"
#include "support/GraphicsFixture.h"

using namespace Engine;
using namespace TestSupport;
using Platform::Headless::eGpuCall;

class FontRenderTargetTest : public cGraphicsFixture {
protected:
    Platform::Headless::cRecordingDevice& device() { return *Platform::Headless::gpu().m_device; }
    const std::vector<UInt>& pixelsOf(const cTexture& _t) {
        return device().m_textures.at(_t.getTexture().handle).pixels;
    }
};

TEST_F(FontRenderTargetTest, aTextIsOneLineOfItsMeasuredSizeInWhiteOnTransparent) {
    start();
    struct sCase {
        const char16_t* text;
        UInt width;
    } cases[] = {
        {u"Hello", 30},
        {u"a b", 18},
        // Line feeds and carriage returns take no room and start no second line.
        {u"ab\ncd\r", 24},
        {u"\r\nx", 6},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width);
        cFontRenderTarget target(c.text);
        EXPECT_EQ(target.getType(), RT_TEXT_TEXTURE);
        EXPECT_EQ(target.getTextureWidth(), c.width);
        EXPECT_EQ(target.getImageWidth(), c.width);
        EXPECT_EQ(target.getTextureHeight(), 13u);
        EXPECT_EQ(target.getImageHeight(), 13u);
        EXPECT_EQ(target.getUScale(), 1.0f);
        EXPECT_EQ(target.getHalfTexelU(), 0.5f / static_cast<Float>(c.width));
        EXPECT_EQ(target.getHalfTexelV(), 0.5f / 13);
        const auto& pixels = pixelsOf(target);
        ASSERT_EQ(pixels.size(), std::size_t(c.width) * 13);
        std::size_t covered = 0;
        for (UInt p : pixels) {
            EXPECT_TRUE(p == 0 || p == 0xFFFFFFFFu) << std::hex << p;
            covered += p != 0;
        }
        EXPECT_GT(covered, 0u);
    }
    // The space of "a b" is an empty box between two full ones.
    cFontRenderTarget spaced(u"a b");
    EXPECT_EQ(pixelsOf(spaced)[0], 0xFFFFFFFFu);
    EXPECT_EQ(pixelsOf(spaced)[8], 0u);
    EXPECT_EQ(pixelsOf(spaced)[13], 0xFFFFFFFFu);
}

TEST_F(FontRenderTargetTest, anEmptyTextIsOneTransparentTexel) {
    start();
    for (const char16_t* text : {u"", u"\n", u"\r\n"}) {
        cFontRenderTarget target(text);
        EXPECT_EQ(target.getTextureWidth(), 1u);
        EXPECT_EQ(target.getTextureHeight(), 1u);
        EXPECT_EQ(target.getImageWidth(), 1u);
        EXPECT_EQ(target.getHalfTexelU(), 0.5f);
        EXPECT_EQ(target.getHalfTexelV(), 0.5f);
        ASSERT_TRUE(target.getTexture());
        EXPECT_EQ(pixelsOf(target), std::vector<UInt>{0u});
    }
}

TEST_F(FontRenderTargetTest, aTextWiderThanTheLargestTextureIsCutToIt) {
    Platform::Headless::gpu().m_caps.maxTextureSize = 64;
    start();
    cFontRenderTarget target(u"twenty characters!!!"); // 120 pixels
    EXPECT_EQ(target.getTextureWidth(), 64u);
    EXPECT_EQ(target.getTextureHeight(), 13u);
    const auto creates = device().calls(eGpuCall::CreateTexture);
    EXPECT_EQ(creates.back().b, 64u);
    // The cut falls inside the first prefix measured, and far beyond it.
    for (std::size_t length : {11u, 100u, 1000u}) {
        target.setText(WString(length, u'y'));
        EXPECT_EQ(target.getTextureWidth(), 64u) << length;
    }
    target.setText(u"0123456789"); // 60 pixels: no cut
    EXPECT_EQ(target.getTextureWidth(), 60u);
    // A very long text asks for no more than that either.
    target.setText(WString(1 << 20, u'x'));
    EXPECT_EQ(target.getTextureWidth(), 64u);
    EXPECT_EQ(device().calls(eGpuCall::CreateTexture).back().b, 64u);
}

TEST_F(FontRenderTargetTest, settingTheTextOrUpdatingRemakesTheTextureAndTheOldOneIsGivenBack) {
    start();
    cFontRenderTarget target(u"ab");
    const UInt first = target.getTexture().handle;
    target.setText(u"abcd");
    EXPECT_EQ(target.getText(), u"abcd");
    EXPECT_EQ(target.getTextureWidth(), 24u);
    EXPECT_EQ(device().m_textures.count(first), 0u);
    target.preUpdate();
    EXPECT_FALSE(target.getTexture());
    target.update();
    ASSERT_TRUE(target.getTexture());
    EXPECT_EQ(target.getTextureWidth(), 24u);
    // The face is the bold monospaced one, 10 points at 96 dots per inch, without antialiasing.
    EXPECT_EQ(cFontRenderTarget::font().face, "Curier New");
    EXPECT_EQ(cFontRenderTarget::font().height, 13);
    EXPECT_TRUE(cFontRenderTarget::font().bold);
    EXPECT_FALSE(cFontRenderTarget::font().antialiased);
}
