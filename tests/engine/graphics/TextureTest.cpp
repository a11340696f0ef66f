// Textures on the recording device: the sample images through the resource cache, their sizes and
// scales, the choice of decoder by content, the factory's empty and retried textures, hit masks,
// the failures of damaged or oversized images, and giving textures back.
#include "engine/core/Guard.h"
#include "platform/codecs/ImageDecoder.h"
#include "support/Errors.h"
#include "support/GraphicsFixture.h"

using namespace Engine;
using namespace Platform;
using namespace TestSupport;
using Platform::Headless::eGpuCall;

namespace {

// Copies sample images into the fixture's root, loads them through the cache or hands requests
// straight to the resource factory, and checks the result against the recording device's texture
// and buffer records. Device limits and failing calls are set up on the headless device, so a test
// can force a rounding, a refusal or a retry. Failures are compared by the start of their text,
// which names the device function that failed and so shows which decoding path was taken.
const std::filesystem::path kSampleTextures = std::filesystem::path(QUORVIN_DATA_DIR) / "Textures";

std::string sample(const char* name) { return readFile(kSampleTextures / name); }

class TextureTest : public cGraphicsFixture {
protected:
    // Every test gets its own copies, so it can put damaged files beside them without touching the
    // sample directory.
    void SetUp() override {
        cGraphicsFixture::SetUp();
        for (const char* name : {"card.png", "card.tga", "card.bmp", "card.dds", "card.jng", "jng-named.png", "npot.png", "mask.png"}) {
            writeFile(root() / "Textures" / name, sample(name));
        }
    }
    Headless::cRecordingDevice& device() { return *Headless::gpu().m_device; }
    // The reference points into the device's own record, so use it before the texture is given
    // back.
    const std::vector<UInt>& pixelsOf(const cTexture* t) { return device().m_textures.at(t->getTexture().handle).pixels; }
    // What the failure says, whole.
    template <class F>
    std::string failure(F&& body) {
        callStack().clear();
        try {
            body();
        } catch (const cString& e) {
            callStack().clear();
            return e;
        }
        return "<no error>";
    }
};

TEST_F(TextureTest, theSampleImagesLoadThroughTheCacheWithTheirSizesAndTheSamePixels) {
    start();
    // The PNG decoded directly is the reference for all four formats. Both strings are temporaries
    // that live until the end of this statement, long enough for the decoder to read them.
    const sImage png = cImageDecoder().decode(sample("card.png").data(), sample("card.png").size());
    // The file is written as card.tga but asked for as CARD.tga, so the lookup must disregard
    // case.
    for (const char* name : {"Textures/card.png", "Textures/CARD.tga", "Textures/card.bmp", "Textures/card.dds"}) {
        SCOPED_TRACE(name);
        cTexture* t = texture(name);
        EXPECT_EQ(t->getType(), RT_TEXTURE);
        EXPECT_EQ(t->getImageWidth(), 48u);
        EXPECT_EQ(t->getImageHeight(), 32u);
        EXPECT_EQ(t->getTextureWidth(), 48u);
        EXPECT_EQ(t->getUScale(), 1.0f);
        EXPECT_EQ(t->getVScale(), 1.0f);
        EXPECT_EQ(t->getHalfTexelU(), 0.5f / 48);
        EXPECT_EQ(device().m_textures.at(t->getTexture().handle).pool, ePool::Managed);
        EXPECT_EQ(pixelsOf(t), png.pixels);
        t->release();
    }
}

TEST_F(TextureTest, aDeviceThatRoundsSizesUpGivesScalesThatAddressTheImageExactly) {
    // The 100 by 50 image goes into a 128 by 64 texture, and both scales are 100 / 128 = 50 / 64 =
    // 0.78125. That is 25 / 32, exact in binary, so plain equality works. The half texel is taken
    // from the texture's height of 64, not from the image's 50.
    Headless::gpu().m_caps.pow2Textures = true;
    start();
    cTexture* t = texture("Textures/npot.png");
    EXPECT_EQ(t->getTextureWidth(), 128u);
    EXPECT_EQ(t->getTextureHeight(), 64u);
    EXPECT_EQ(t->getImageWidth(), 100u);
    EXPECT_EQ(t->getImageHeight(), 50u);
    EXPECT_EQ(t->getUScale(), 0.78125f);
    EXPECT_EQ(t->getVScale(), 0.78125f);
    EXPECT_EQ(t->getHalfTexelV(), 0.5f / 64);
    // A sprite over the whole image reaches exactly the image's edge in the texture.
    graphics().beginRender();
    graphics().render(quad(0, 0, 100, 50), t, 0);
    graphics().endRender();
    const auto* v = reinterpret_cast<const sSpriteVertex*>(device().m_buffers.at(graphics().getBatch().getVertices()).bytes.get());
    // Vertex 3 is the corner at the right and bottom edges: 0.78125 × 128 = 100 and 0.78125 × 64 =
    // 50.
    EXPECT_EQ(v[3].u * 128, 100.0f);
    EXPECT_EQ(v[3].v * 64, 50.0f);
    t->release();
}

TEST_F(TextureTest, theDecoderIsChosenByTheFirstBytesNotTheName) {
    // A full 8-byte MNG signature followed by zeros, under a JNG name: if the name decided, the
    // JNG path would take it.
    writeFile(root() / "Textures/movie.jng", std::string("\x8AMNG\r\n\x1A\n", 8) + std::string(64, '\0'));
    start();
    cTexture* jng = texture("Textures/card.jng");
    cTexture* named = texture("Textures/jng-named.png");
    EXPECT_EQ(named->getImageWidth(), 48u);
    EXPECT_EQ(pixelsOf(named), pixelsOf(jng));
    jng->release();
    named->release();
    // MNG's signature is not JNG's: those bytes go to the other decoders, which refuse them.
    const std::string e = failure([&] { texture("Textures/movie.jng"); });
    // rfind with position 0 looks only at the start, so this is a starts-with test. The D3DX
    // function in the text shows the general path; a failure in the JNG path names CreateTexture
    // instead, as the next test expects.
    EXPECT_EQ(e.rfind("Direct3D function call failed\nD3DXCreateTextureFromFileInMemoryEx(...)\nCan't decode", 0), 0u) << e;
}

TEST_F(TextureTest, damagedImagesFailClearlyAndNothingIsCachedForThem) {
    const std::string jng = sample("card.jng");
    // Half of the file keeps the signature, so the bytes still reach the JNG decoder and fail
    // there.
    writeFile(root() / "Textures/cut.jng", jng.substr(0, jng.size() / 2));
    // The PNG signature and header chunk take 8 + 25 = 33 bytes, so a cut at 60 leaves the image
    // recognisable but incomplete.
    writeFile(root() / "Textures/cut.png", sample("card.png").substr(0, 60));
    start();
    const std::string cutJng = failure([&] { texture("Textures/cut.jng"); });
    EXPECT_EQ(cutJng.rfind("Direct3D function call failed\nCreateTexture(...)\nCan't decode the JNG image", 0), 0u) << cutJng;
    EXPECT_NE(cutJng.find("\nE_FAIL\n\nCall Stack:\n"), std::string::npos);
    // The innermost call comes first: load() is listed before the constructor that called it.
    EXPECT_NE(cutJng.find("\nvoid cTexture::load(const String &_path)\ncTexture::cTexture(const String &_path)\n"), std::string::npos);
    const std::string cutPng = failure([&] { texture("Textures/cut.png"); });
    EXPECT_EQ(cutPng.rfind("Direct3D function call failed\nD3DXCreateTextureFromFileInMemoryEx(...)\nCan't decode the PNG image", 0), 0u)
        << cutPng;
    EXPECT_EQ(errorOf([&] { texture("Textures/missing.png"); }), "File \"textures/missing.png\" not found.");
    callStack().clear();
    RESOURCE_MAP cached;
    cache().getResourceList(cached);
    EXPECT_TRUE(cached.empty());
    EXPECT_TRUE(device().m_textures.empty());
}

TEST_F(TextureTest, anImageLargerThanTheDeviceTakesIsRefusedWithTheDeviceResult) {
    // The card is 48 by 32, so only its width exceeds the limit. It decodes well, and the message
    // therefore carries the device's result in place of a decoder's text.
    Headless::gpu().m_caps.maxTextureSize = 32;
    start();
    const std::string e = failure([&] { texture("Textures/card.png"); });
    EXPECT_EQ(e.rfind("Direct3D function call failed\nD3DXCreateTextureFromFileInMemoryEx(...)\nD3DERR_INVALIDCALL\n", 0), 0u) << e;
}

TEST_F(TextureTest, theFactoryMakesEmptyTexturesAndRetriesInTheManagedPool) {
    start();
    iResourceFactory& factory = *iResourceFactory::instance();
    TEXTURE empty;
    // Without source bytes the factory makes a blank texture of the given size: 4 × 2 = 8 zero
    // pixels.
    factory.getResource(nullptr, 0, empty, RLT_VIDEOMEM, nullptr, 4, 2);
    ASSERT_TRUE(empty);
    const auto& made = device().m_textures.at(empty.handle);
    EXPECT_EQ(made.pixels, std::vector<UInt>(8, 0));
    EXPECT_EQ(made.pool, ePool::Default);
    // One failure is queued, so the first attempt in video memory uses it up and the second, in
    // the managed pool, succeeds.
    device().m_results[eGpuCall::CreateTexture] = {D3DERR_OUTOFVIDEOMEMORY};
    TEXTURE retried;
    factory.getResource(nullptr, 0, retried, RLT_VIDEOMEM, nullptr, 4, 2);
    EXPECT_EQ(device().m_textures.at(retried.handle).pool, ePool::Managed);
    device().m_results[eGpuCall::CreateTexture] = {D3DERR_OUTOFVIDEOMEMORY};
    TEXTURE none;
    // A request already for the managed pool has nowhere to fall back to and throws. A second
    // attempt would have succeeded, as only one failure was queued.
    EXPECT_EQ(failure([&] { factory.getResource(nullptr, 0, none, RLT_MANAGED, nullptr, 4, 2); })
                  .rfind("Direct3D function call failed\nCreateTexture(...)\nD3DERR_OUTOFVIDEOMEMORY\n", 0),
              0u);
    EXPECT_FALSE(none);
    // Buffers: retried once in the managed pool for want of device memory only.
    device().m_results[eGpuCall::CreateIndexBuffer] = {D3DERR_OUTOFVIDEOMEMORY};
    INDEX_BUFFER indices;
    factory.getResource(12, indices);
    ASSERT_TRUE(indices);
    EXPECT_EQ(device().m_buffers.at(indices.handle).pool, ePool::Managed);
    // 12 indices of 2 bytes each.
    EXPECT_EQ(device().m_buffers.at(indices.handle).size, 24u);
    // This error is not a lack of memory, so no second attempt follows; one would have succeeded.
    // Unlike a texture, a buffer that can't be made is reported by an empty handle, not by an
    // exception.
    device().m_results[eGpuCall::CreateVertexBuffer] = {D3DERR_INVALIDCALL};
    VERTEX_BUFFER vertices;
    factory.getResource(3, 24, kSpriteFvf, vertices);
    EXPECT_FALSE(vertices);
    // In 32 bits 0x80000000 × 24 wraps round to 0, so a size computed that way would hide the
    // overflow.
    factory.getResource(0x80000000u, 24, kSpriteFvf, vertices);   // more bytes than a buffer can have
    EXPECT_FALSE(vertices);
    factory.releaseTexture(empty);
    factory.releaseTexture(retried);
    factory.releaseBuffer(indices);
    // Also shows that the failed request for none left no texture behind.
    EXPECT_TRUE(device().m_textures.empty());
    EXPECT_TRUE(device().m_buffers.count(indices.handle) == 0);
}

TEST_F(TextureTest, theMaskIsTrueWhereverAlphaIsNotZeroColumnByColumn) {
    writeFile(root() / "Textures/cut.png", sample("mask.png").substr(0, 40));
    start();
    VECTOR_VECTOR_BOOL mask;
    graphics().getMask("Textures/mask.png", mask);
    ASSERT_EQ(mask.size(), 16u);
    for (std::size_t x = 0; x < 16; ++x) {
        ASSERT_EQ(mask[x].size(), 8u);
        // The outer index is the column: the left eight columns are transparent, the right eight
        // are not.
        for (std::size_t y = 0; y < 8; ++y) EXPECT_EQ(mask[x][y], x >= 8) << x << ", " << y;
    }
    // JNG by its bytes too: the card's alpha runs from 0 on the left.
    graphics().getMask("Textures/jng-named.png", mask);
    ASSERT_EQ(mask.size(), 48u);
    EXPECT_FALSE(mask[0][0]);
    EXPECT_TRUE(mask[47][31]);
    // No device texture is involved in a mask, so the text starts with the decoder's message and
    // has no Direct3D line before it.
    EXPECT_EQ(errorOf([&] { graphics().getMask("Textures/cut.png", mask); }).rfind("Can't decode the PNG image", 0), 0u);
    callStack().clear();
}

TEST_F(TextureTest, texturesGiveTheirDeviceTextureBackAndReloadFromTheirFile) {
    start();
    cTexture* t = texture("Textures/card.png");
    const UInt first = t->getTexture().handle;
    t->preUpdate();
    EXPECT_FALSE(t->getTexture());
    EXPECT_EQ(device().m_textures.count(first), 0u);
    t->update();
    EXPECT_TRUE(t->getTexture());
    // A new handle shows that update() made another texture and did not revive the old one.
    EXPECT_NE(t->getTexture().handle, first);
    EXPECT_EQ(t->getImageWidth(), 48u);
    t->release();
    cache().clear();
    EXPECT_TRUE(device().m_textures.empty());
    // A texture outliving the renderer goes without touching a device.
    cTexture* late = texture("Textures/card.png");
    late->release();
    // The order matters: the renderer goes first, so clear() has to drop the cached texture with
    // no renderer left. Nothing is asserted afterwards; the test passes if clear() returns
    // normally.
    m_graphics.reset();
    cache().clear();
}

TEST_F(TextureTest, aWrappedDeviceTextureHasScalesOneAndNoSizes) {
    start();
    TEXTURE made;
    iResourceFactory::instance()->getResource(nullptr, 0, made, RLT_MANAGED, nullptr, 8, 8);
    {
        // The inner scope ends the wrapper's life before the last check. Its destructor gives the
        // device texture back, so made must not be released a second time. With no known size the
        // half texel is 0, not a division by zero.
        cTexture wrapped(made);
        EXPECT_EQ(wrapped.getName(), "");
        EXPECT_EQ(wrapped.getUScale(), 1.0f);
        EXPECT_EQ(wrapped.getTextureWidth(), 0u);
        EXPECT_EQ(wrapped.getHalfTexelU(), 0.0f);
        EXPECT_EQ(wrapped.getTexture(), made);
    }
    EXPECT_EQ(device().m_textures.count(made.handle), 0u);   // it took the texture over
}

} // namespace
