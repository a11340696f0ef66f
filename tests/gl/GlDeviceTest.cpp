// The GL device at the pixel level, on an offscreen context: texel centres, colour packing, depth,
// culling, alpha test, blending, stencil masks, lighting, filtering, vertex blending, reset and the
// checks every draw makes.
#include "GlTestSupport.h"

#include <cmath>

namespace GlTest {

namespace {

// Opaque texels that differ from their neighbours in every channel.
std::vector<UInt> testCard(UInt width, UInt height) {
    std::vector<UInt> p(std::size_t(width) * height);
    // A fixed seed gives the same card on each run, so a mismatch can be reproduced.
    UInt x = 12345;
    for (UInt& v : p) {
        x = x * 214013u + 2531011u;
        // The low eight bits of this kind of generator repeat after at most 256 steps, so they are
        // shifted out. Bits 8 to 31 fill the three colour channels and alpha is set to 0xFF.
        v = 0xFF000000u | (x >> 8 & 0xFFFFFFu);
    }
    return p;
}

// The memory layout that FVF_XYZ | FVF_NORMAL describes: position, then normal, 24 bytes in all.
// The struct is copied raw into the vertex buffer and its size is the stride, so a field added or
// moved here breaks the drawing.
struct sLitVertex {
    Float x, y, z;
    Float nx, ny, nz;
};

// Clamping comes first, as over-bright light saturates instead of wrapping into the next channel.
// Rounding goes to the nearest step: 0.5 × 255 = 127.5 becomes 128, and 0.25 × 255 = 63.75 becomes
// 64.
UInt channel(double v) { return static_cast<UInt>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }
// Alpha is fixed at 0xFF because pixels read back from the frame are opaque. rgb(0.5, 0.25, 1.0)
// gives 0xFF8040FF.
UInt rgb(double r, double g, double b) { return 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b); }

} // namespace

using GlDevice = cGlFixture;

// The quad is 16 × 8 pixels, the size of the card, so each texel has one pixel to itself. The
// random neighbours make a shift, a flip or a swapped channel show up as a wrong colour.
TEST_F(GlDevice, aSpriteDrawnOneToOneReproducesItsTexelsExactly) {
    const std::vector<UInt> card = testCard(16, 8);
    const TextureHandle t = texture(16, 8, card);
    device->setTexture(0, t);
    // Linear is the stricter of the two: point filtering hides a sampling error of less than half
    // a texel, while linear mixes in a neighbour as soon as the sample leaves the texel's centre.
    for (UInt filter : {TEXF_POINT, TEXF_LINEAR}) {
        SCOPED_TRACE(filter);
        device->clear(CLEAR_TARGET, 0xFF000000u, 0, 0);
        device->setTextureStageState(0, eTextureStageState::MagFilter, filter);
        device->setTextureStageState(0, eTextureStageState::MinFilter, filter);
        quad(10, 20, 26, 28, 0xFFFFFFFFu);
        const sImage image = frame();
        for (Int y = 0; y < kHeight; ++y) {
            for (Int x = 0; x < kWidth; ++x) {
                // The right and bottom edges are exclusive, so a quad that spills over by one
                // pixel fails too. Inside, pixel (11, 21) must show card[1 × 16 + 1], the texel at
                // index 17.
                const Bool inside = x >= 10 && x < 26 && y >= 20 && y < 28;
                const UInt expected = inside ? card[std::size_t(y - 20) * 16 + (x - 10)] : 0xFF000000u;
                // A shifted picture would be wrong almost everywhere; the ASSERT ends the test at
                // the first bad pixel instead of listing them all.
                ASSERT_EQ(at(image, x, y), expected) << "at " << x << ", " << y;
            }
        }
    }
}

TEST_F(GlDevice, coloursArePacked0xAARRGGBBAndATextureModulatesTheVertexColour) {
    device->clear(CLEAR_TARGET, 0xFF000000u, 0, 0);
    quad(0, 0, 8, 8, 0xFF123456u);   // no texture: it reads as white
    const TextureHandle t = texture(1, 1, {0xFF80FF40u});
    device->setTexture(0, t);
    // The white vertex colour leaves the texel as it is. The blue one after it multiplies red and
    // green by 0 and blue by 1, so of 0x80FF40 only 0x000040 remains.
    quad(8, 0, 16, 8, 0xFFFFFFFFu);
    quad(16, 0, 24, 8, 0xFF0000FFu);
    const sImage image = frame();
    EXPECT_EQ(at(image, 3, 3), 0xFF123456u);
    EXPECT_EQ(at(image, 11, 3), 0xFF80FF40u);
    EXPECT_EQ(at(image, 19, 3), 0xFF000040u);
    // The clear colour, and the back buffer has no alpha of its own.
    device->clear(CLEAR_TARGET, 0x00ABCDEFu, 0, 0);
    EXPECT_EQ(at(frame(), 0, 0), 0xFFABCDEFu);
}

// Two quads side by side share one vertex and one index buffer. The buffers are rewritten in part,
// in whole and with repeated contents, and the pixel inside each quad tells whether the draw used
// the latest data or an older copy.
TEST_F(GlDevice, dynamicBuffersLockedAgainDrawWhatWasWrittenLast) {
    std::vector<sVertex> v;
    std::vector<UInt> i;
    addQuad(v, i, 0, 0, 8, 8, 0xFFFF0000u);
    addQuad(v, i, 8, 0, 16, 8, 0xFF00FF00u);
    // A quad owns four vertices, six indices and two triangles, so draw(1, 1) passes first vertex
    // 4, 4 vertices, first index 6 and 2 triangles. A failed ASSERT in here leaves just the
    // lambda; the test goes on.
    const auto draw = [&](UInt firstQuad, UInt quads) {
        ASSERT_EQ(device->drawIndexedPrimitive(ePrimitive::TriangleList, 4 * firstQuad, 4 * quads, 6 * firstQuad, 2 * quads), S_OK);
    };
    // The pointer returned by the lock already stands at the offset, so the data is copied to its
    // start. The unlock has to come before the next draw, because a locked buffer is refused.
    const auto rewrite = [&](BufferHandle buffer, UInt offset, const void* data, UInt bytes, UInt flags) {
        void* p = nullptr;
        ASSERT_EQ(device->lockBuffer(buffer, offset, bytes, flags, p), S_OK);
        std::memcpy(p, data, bytes);
        ASSERT_EQ(device->unlockBuffer(buffer), S_OK);
    };
    device->clear(CLEAR_TARGET, 0xFF000000u, 0, 0);
    bind(v, i);
    draw(0, 1);   // only the first quad reaches the draw
    sImage image = frame();
    EXPECT_EQ(at(image, 3, 3), 0xFFFF0000u);
    EXPECT_EQ(at(image, 11, 3), 0xFF000000u);

    // A part of the vertices written again, without discarding.
    for (UInt k = 4; k < 8; ++k) v[k].colour = 0xFF0000FFu;
    // Without the discard flag the bytes outside the range must survive: vertices 4 to 7 turn blue
    // while the first quad, not written here, has to stay red.
    rewrite(vb, 4 * sizeof(sVertex), &v[4], 4 * sizeof(sVertex), 0);
    draw(0, 2);
    image = frame();
    EXPECT_EQ(at(image, 3, 3), 0xFFFF0000u);
    EXPECT_EQ(at(image, 11, 3), 0xFF0000FFu);

    // All of them, discarding; the second quad drawn before the first.
    for (UInt k = 0; k < 4; ++k) v[k].colour = 0xFFFFFF00u;
    for (UInt k = 4; k < 8; ++k) v[k].colour = 0xFF00FFFFu;
    // A discarding lock gives up the old contents, so the whole buffer is written, not just what
    // changed.
    rewrite(vb, 0, v.data(), static_cast<UInt>(v.size() * sizeof(sVertex)), LOCK_DISCARD);
    device->clear(CLEAR_TARGET, 0xFF000000u, 0, 0);
    // Drawing the higher range first checks that the range of one draw does not limit what the
    // following draw finds in the buffer.
    draw(1, 1);
    draw(0, 1);
    image = frame();
    EXPECT_EQ(at(image, 3, 3), 0xFFFFFF00u);
    EXPECT_EQ(at(image, 11, 3), 0xFF00FFFFu);

    // The indices of the first quad pointed at the second one's vertices, then written back
    // unchanged.
    std::vector<UInt> swapped = i;
    // The first six entries now equal the last six, so both halves of the index buffer draw the
    // second quad and the first one disappears.
    for (UInt k = 0; k < 6; ++k) swapped[k] = i[6 + k];
    // The swapped list comes twice on purpose: the second rewrite brings identical bytes after a
    // discard and must still draw the same picture. The original list then brings the first quad
    // back.
    for (const std::vector<UInt>* indices : {&swapped, &swapped, &i}) {
        rewrite(ib, 0, indices->data(), static_cast<UInt>(indices->size() * sizeof(UInt)), LOCK_DISCARD);
        device->clear(CLEAR_TARGET, 0xFF000000u, 0, 0);
        // The vertex range covers all eight vertices because the same six index slots name
        // vertices 4 to 7 in the swapped list and 0 to 3 in the original.
        ASSERT_EQ(device->drawIndexedPrimitive(ePrimitive::TriangleList, 0, 8, 0, 2), S_OK);
        image = frame();
        const Bool firstShown = indices == &i;
        EXPECT_EQ(at(image, 3, 3), firstShown ? 0xFFFFFF00u : 0xFF000000u);
        EXPECT_EQ(at(image, 11, 3), firstShown ? 0xFF000000u : 0xFF00FFFFu);
    }
}

// Depth grows towards the viewer here, so the buffer is cleared to 0, the farthest value, and a
// fragment must be strictly greater than what is stored to be drawn.
TEST_F(GlDevice, theDepthTestIsGreaterAgainstADepthBufferClearedToZero) {
    device->clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000u, 0, 0);
    device->setRenderState(eRenderState::ZEnable, ZB_TRUE);
    device->setRenderState(eRenderState::ZWriteEnable, 1);
    device->setRenderState(eRenderState::ZFunc, CMP_GREATER);
    quad(0, 0, 20, 20, 0xFFFF0000u, 100);      // nearer: larger z
    quad(10, 10, 30, 30, 0xFF00FF00u, -100);   // drawn later, farther: hidden where they overlap
    quad(40, 0, 50, 10, 0xFF0000FFu, -8000);   // depth 0 is not greater than the cleared 0
    quad(40, 20, 50, 30, 0xFF0000FFu, 8000);   // the far end of the range still draws
    const sImage image = frame();
    EXPECT_EQ(at(image, 5, 5), 0xFFFF0000u);
    EXPECT_EQ(at(image, 15, 15), 0xFFFF0000u);
    // The green quad does appear outside the overlap, where the buffer still holds the cleared 0.
    // So at (15, 15) it was the red quad's stored depth that stopped it.
    EXPECT_EQ(at(image, 25, 25), 0xFF00FF00u);
    EXPECT_EQ(at(image, 45, 5), 0xFF000000u);
    EXPECT_EQ(at(image, 45, 25), 0xFF0000FFu);
}

TEST_F(GlDevice, cullingJudgesTheWindingAsSeenOnTheScreen) {
    // Left triangle clockwise on the screen (y grows downwards), right one counter-clockwise.
    const std::vector<sVertex> v = {
        {2, 2, 0, 0xFFFF0000u, 0, 0}, {20, 2, 0, 0xFFFF0000u, 0, 0}, {2, 20, 0, 0xFFFF0000u, 0, 0},
        {32, 2, 0, 0xFF00FF00u, 0, 0}, {32, 20, 0, 0xFF00FF00u, 0, 0}, {50, 2, 0, 0xFF00FF00u, 0, 0},
    };
    const std::vector<UInt> i = {0, 1, 2, 3, 4, 5};
    struct sCase {
        UInt cull;
        Bool clockwiseShown, counterClockwiseShown;
    };
    // The cull value names the winding that is removed: CULL_CCW leaves the clockwise triangle and
    // CULL_CW the other one. The first case shows that both triangles are drawable at all.
    for (const sCase& c : {sCase {CULL_NONE, true, true}, sCase {CULL_CCW, true, false}, sCase {CULL_CW, false, true}}) {
        SCOPED_TRACE(c.cull);
        device->clear(CLEAR_TARGET, 0xFF000000u, 0, 0);
        device->setRenderState(eRenderState::CullMode, c.cull);
        drawQuads(v, i);
        const sImage image = frame();
        EXPECT_EQ(at(image, 5, 5), c.clockwiseShown ? 0xFFFF0000u : 0xFF000000u);
        EXPECT_EQ(at(image, 35, 5), c.counterClockwiseShown ? 0xFF00FF00u : 0xFF000000u);
    }
}

TEST_F(GlDevice, theAlphaTestComparesTheFragmentAlphaWithTheReference) {
    // Texels of alpha 0x00, 0x01, 0xA0, 0xA1.
    const TextureHandle t = texture(4, 1, {0x00FFFFFFu, 0x01FFFFFFu, 0xA0FFFFFFu, 0xA1FFFFFFu});
    device->setTexture(0, t);
    device->setRenderState(eRenderState::AlphaTestEnable, 1);
    device->setRenderState(eRenderState::AlphaFunc, CMP_GREATER);
    struct sCase {
        UInt ref;
        Bool shown[4];
    };
    // The comparison is strict. Reference 0 drops just the texel with alpha 0, and reference 0xA0
    // drops the texel of exactly 0xA0 while 0xA1 passes.
    for (const sCase& c : {sCase {0, {false, true, true, true}}, sCase {0xA0, {false, false, false, true}}}) {
        SCOPED_TRACE(c.ref);
        device->clear(CLEAR_TARGET, 0xFF000000u, 0, 0);
        device->setRenderState(eRenderState::AlphaRef, c.ref);
        // Four pixels for four texels: pixel k shows texel k, and the white vertex colour leaves
        // the texel's alpha unchanged for the test.
        quad(0, 0, 4, 1, 0xFFFFFFFFu);
        const sImage image = frame();
        for (int k = 0; k < 4; ++k) EXPECT_EQ(at(image, k, 0), c.shown[k] ? 0xFFFFFFFFu : 0xFF000000u) << k;
    }
}

TEST_F(GlDevice, blendingUsesTheFactorsOfTheRenderStates) {
    device->setRenderState(eRenderState::AlphaBlendEnable, 1);
    struct sCase {
        UInt src, dest, under, over;
        UInt expected;
    };
    // Alpha blending: red at alpha 0x80 over blue. Multiplicative: source × destination +
    // destination × source alpha.
    const double a = 0x80 / 255.0;
    // The first product is the source times its factor, the destination colour; the second is the
    // destination times the source alpha. For red, 0xC0 over 0x80 at alpha 0x80 gives 0.378 +
    // 0.252 = 0.630, which is 161 of 255.
    const auto multiplied = [a](double s, double d) { return s * d + d * a; };
    const sCase cases[] = {
        {BLEND_SRCALPHA, BLEND_INVSRCALPHA, 0xFF0000FFu, 0x80FF0000u, rgb(a, 0, 1 - a)},
        {BLEND_DESTCOLOR, BLEND_SRCALPHA, 0xFF808080u, 0x80C04020u,
         rgb(multiplied(0xC0 / 255.0, 0x80 / 255.0), multiplied(0x40 / 255.0, 0x80 / 255.0), multiplied(0x20 / 255.0, 0x80 / 255.0))},
        {BLEND_ZERO, BLEND_ONE, 0xFF336699u, 0xFFFFFFFFu, 0xFF336699u},
    };
    for (const sCase& c : cases) {
        // ONE and ZERO copy the source over the old pixel while blending stays on, so each case
        // starts from its own background and not from the result of the case before.
        device->setRenderState(eRenderState::SrcBlend, BLEND_ONE);
        device->setRenderState(eRenderState::DestBlend, BLEND_ZERO);
        quad(0, 0, 8, 8, c.under);
        device->setRenderState(eRenderState::SrcBlend, c.src);
        device->setRenderState(eRenderState::DestBlend, c.dest);
        quad(0, 0, 8, 8, c.over);
        // One step of tolerance per channel, since the GPU may round the blended value differently
        // from rgb(). The ZERO and ONE case has to return the background.
        EXPECT_TRUE(near(at(frame(), 4, 4), c.expected, 1)) << c.src << " " << c.dest;
    }
}

// Two passes share the stencil buffer: the first writes 1 where the mask texture is opaque and
// leaves the colours alone, the second draws a larger quad that may appear only where that 1
// stands.
TEST_F(GlDevice, aStencilMaskPassThenADrawInsideTheMask) {
    // The mask texture: opaque left half, transparent right half.
    std::vector<UInt> mask(16 * 16);
    for (UInt y = 0; y < 16; ++y) {
        for (UInt x = 0; x < 16; ++x) mask[y * 16 + x] = x < 8 ? 0xFFFFFFFFu : 0x00FFFFFFu;
    }
    const TextureHandle t = texture(16, 16, mask);
    // A clear reaches the stencil whatever the write mask says.
    device->setRenderState(eRenderState::StencilWriteMask, 0);
    device->clear(CLEAR_TARGET | CLEAR_STENCIL, 0xFF202020u, 0, 0);

    // The mask pass: stencil 1 where the alpha passes, the colour buffer untouched.
    device->setTexture(0, t);
    device->setRenderState(eRenderState::StencilEnable, 1);
    device->setRenderState(eRenderState::StencilFunc, CMP_ALWAYS);
    device->setRenderState(eRenderState::StencilRef, 1);
    device->setRenderState(eRenderState::StencilMask, 0xFFFFFFFFu);
    device->setRenderState(eRenderState::StencilWriteMask, 0xFFFFFFFFu);
    device->setRenderState(eRenderState::StencilZFail, STENCILOP_KEEP);
    device->setRenderState(eRenderState::StencilFail, STENCILOP_KEEP);
    device->setRenderState(eRenderState::StencilPass, STENCILOP_REPLACE);
    // 0x88 lies between the mask's two alphas, 0xFF and 0x00. A fragment that fails the alpha test
    // never reaches the stencil operation, so the right half keeps the cleared 0.
    device->setRenderState(eRenderState::AlphaRef, 0x88);
    device->setRenderState(eRenderState::AlphaFunc, CMP_GREATER);
    device->setRenderState(eRenderState::AlphaTestEnable, 1);
    device->setRenderState(eRenderState::AlphaBlendEnable, 1);
    // ZERO for the source and ONE for the destination write the old colour back, so this pass
    // marks the stencil without showing on the screen.
    device->setRenderState(eRenderState::SrcBlend, BLEND_ZERO);
    device->setRenderState(eRenderState::DestBlend, BLEND_ONE);
    quad(0, 0, 16, 16, 0xFFFFFFFFu);
    EXPECT_EQ(at(frame(), 4, 4), 0xFF202020u);

    // Inside the mask only.
    device->setRenderState(eRenderState::AlphaRef, 0);
    // The reference is still 1 from the mask pass, so EQUAL accepts just the pixels that pass
    // marked. KEEP then stops this draw from changing the mask.
    device->setRenderState(eRenderState::StencilFunc, CMP_EQUAL);
    device->setRenderState(eRenderState::StencilPass, STENCILOP_KEEP);
    device->setRenderState(eRenderState::AlphaBlendEnable, 0);
    // The alpha test is still on. With no texture bound the stage reads white, so the fragment
    // alpha is the quad's 0xFF and the stencil alone decides what is drawn.
    device->setTexture(0, 0);
    quad(0, 0, 32, 16, 0xFFFF0000u);
    const sImage image = frame();
    EXPECT_EQ(at(image, 4, 4), 0xFFFF0000u);
    // Columns 7 and 8 are the two sides of the mask's edge, and row 15 is its last row. Column 20
    // lies beyond the mask quad, where the stencil was never written.
    EXPECT_EQ(at(image, 7, 15), 0xFFFF0000u);
    EXPECT_EQ(at(image, 8, 4), 0xFF202020u);
    EXPECT_EQ(at(image, 20, 4), 0xFF202020u);
}

// The lighting tests set up a material and a light, draw one quad with litQuad() and compare the
// pixel from centre() with the lighting formula worked out in the test. Colours are computed at
// the four corners and interpolated, so the expected values are those of a corner.
class GlLighting : public cGlFixture {
protected:
    // A 16 × 16 quad at (8, 8) facing the viewer (normal towards smaller z, scaled by normalScale).
    void litQuad(Float normalScale = 1) {
        const Float n = -normalScale;
        // Pixel centres lie on whole coordinates, so edges at 7.5 and 23.5 cover pixels 8 to 23 in
        // full. The middle of the quad is therefore at 15.5, which the point light's position
        // relies on.
        const std::vector<sLitVertex> v = {{7.5f, 7.5f, 0, 0, 0, n}, {23.5f, 7.5f, 0, 0, 0, n}, {7.5f, 23.5f, 0, 0, 0, n}, {23.5f, 23.5f, 0, 0, 0, n}};
        const std::vector<UInt> i = {0, 2, 1, 1, 2, 3};
        // A test may call this several times; the buffers of the previous call are released before
        // their handles are overwritten.
        if (vb) device->releaseBuffer(vb);
        if (ib) device->releaseBuffer(ib);
        ASSERT_EQ(device->createVertexBuffer(sizeof(sLitVertex) * 4, USAGE_WRITEONLY, FVF_XYZ | FVF_NORMAL, ePool::Managed, vb), S_OK);
        ASSERT_EQ(device->createIndexBuffer(6 * 2, USAGE_WRITEONLY, eIndexFormat::Index16, ePool::Managed, ib), S_OK);
        void* p = nullptr;
        // Offset 0 with size 0 locks the whole buffer.
        ASSERT_EQ(device->lockBuffer(vb, 0, 0, 0, p), S_OK);
        std::memcpy(p, v.data(), sizeof(sLitVertex) * 4);
        device->unlockBuffer(vb);
        ASSERT_EQ(device->lockBuffer(ib, 0, 0, 0, p), S_OK);
        // The buffer was created as Index16 with 6 × 2 bytes, so the indices have to be copied as
        // 16-bit values.
        const UInt16 i16[6] = {0, 2, 1, 1, 2, 3};
        std::memcpy(p, i16, sizeof i16);
        device->unlockBuffer(ib);
        device->setStreamSource(vb, sizeof(sLitVertex));
        device->setIndices(ib, 0);
        device->setVertexFormat(FVF_XYZ | FVF_NORMAL);
        device->clear(CLEAR_TARGET, 0xFF000000u, 0, 0);
        ASSERT_EQ(device->drawIndexedPrimitive(ePrimitive::TriangleList, 0, 4, 0, 2), S_OK);
        (void)i;
    }
    // Pixel (15, 15) is next to the quad's centre at 15.5, well away from its edges. Each call
    // reads the frame back again.
    UInt centre() { return at(frame(), 15, 15); }

    // The base class has to run first, as it provides the device. The three diffuse channels
    // differ so that swapped channels cannot pass for a correct result.
    void SetUp() override {
        cGlFixture::SetUp();
        device->setRenderState(eRenderState::Lighting, 1);
        sMaterial m;
        m.diffuse = {0.5f, 0.25f, 1.0f, 1.0f};
        device->setMaterial(m);
    }
};

// The light's direction is normalised and points straight against the normal, so N·L is 1 and the
// material's diffuse colour appears as it is: 0x80, 0x40 and 0xFF.
TEST_F(GlLighting, aDirectionalLightGivesTheMaterialDiffuseTimesNDotL) {
    sLight l;
    l.type = eLightType::Directional;
    l.diffuse = {1, 1, 1, 1};
    l.direction = {0, 0, 2};   // shines away from the viewer, onto the quad; its length does not matter
    device->setLight(0, l);
    device->lightEnable(0, true);
    litQuad();
    EXPECT_TRUE(near(centre(), rgb(0.5, 0.25, 1.0), 1));
    // Normals are not renormalised: twice as long, twice as bright (and clamped).
    litQuad(2);
    // N·L is now 2: red goes from 0.5 to 1.0, green from 0.25 to 0.5, and blue would be 2.0 but
    // stops at 1.0.
    EXPECT_TRUE(near(centre(), rgb(1.0, 0.5, 1.0), 1));
    // A light from behind lights nothing.
    l.direction = {0, 0, -1};
    // The changed struct has to be handed over again before the draw; the light itself is still
    // enabled.
    device->setLight(0, l);
    litQuad();
    EXPECT_EQ(centre(), 0xFF000000u);
}

TEST_F(GlLighting, emissiveAndAmbientAddToTheDiffuse) {
    sMaterial m;
    m.diffuse = {0.5f, 0.25f, 1.0f, 1.0f};
    m.ambient = {1.0f, 0.5f, 0.0f, 1.0f};
    m.emissive = {0.0f, 0.0f, 0.25f, 1.0f};
    device->setMaterial(m);
    device->setRenderState(eRenderState::Ambient, 0xFF404040u);   // 0.25
    sLight l;
    l.type = eLightType::Directional;
    l.ambient = {0.25f, 0.25f, 0.25f, 1};
    l.direction = {0, 0, 1};
    device->setLight(0, l);
    device->lightEnable(0, true);
    litQuad();
    // Ambient (0.25 + 0.25) × material ambient, plus the emissive; the light has no diffuse.
    const double ambient = 64.0 / 255.0 + 0.25;
    // The ambient sum is 0.501. Red takes it whole and gives 128, green takes half and gives 64.
    // Blue has no ambient share, so its 64 comes from the emissive 0.25 alone.
    EXPECT_TRUE(near(centre(), rgb(1.0 * ambient, 0.5 * ambient, 0.25), 1));
}

TEST_F(GlLighting, pointAndSpotLightsAttenuateWithDistanceAndCone) {
    // The light 12 in front of the quad's centre: every corner is 8√2 to the side, so all four are
    // lit alike and the centre shows the corners' colour.
    const double side = 8 * std::sqrt(2.0), d = 12, distance = std::sqrt(side * side + d * d), nDotL = d / distance;
    sLight l;
    l.type = eLightType::Point;
    l.diffuse = {1, 1, 1, 1};
    l.position = {15.5f, 15.5f, -12};
    l.range = 100;
    l.attenuation0 = 0.5f;
    l.attenuation1 = 0.05f;
    device->setLight(0, l);
    device->lightEnable(0, true);
    litQuad();
    // The constant and linear terms give 1 / (0.5 + 0.05 × 16.49) = 0.755, a factor on top of N·L.
    const double attenuation = 1.0 / (0.5 + 0.05 * distance);
    EXPECT_TRUE(near(centre(), rgb(0.5 * attenuation * nDotL, 0.25 * attenuation * nDotL, 1.0 * attenuation * nDotL), 1));

    // Out of range: nothing.
    l.range = static_cast<Float>(distance - 1);
    // The range is now 15.49. The middle of the quad is just 12 from the light, but the corners,
    // where the light is computed, are 16.49 away, so the centre goes black with them.
    device->setLight(0, l);
    litQuad();
    EXPECT_EQ(centre(), 0xFF000000u);

    // A spot aimed at the centre: the corners lie between the inner and the outer cone.
    l.type = eLightType::Spot;
    l.range = 100;
    // With the constant term at 1 and the linear term at 0, distance no longer dims the light and
    // the cone factor can be checked by itself.
    l.attenuation0 = 1;
    l.attenuation1 = 0;
    l.direction = {0, 0, 1};
    // Both angles are full cone angles in radians, which is why the cosines below take their
    // halves, 0.25 and 1.0.
    l.theta = 0.5f;
    l.phi = 2.0f;
    l.falloff = 2;
    device->setLight(0, l);
    litQuad();
    // The spot's axis runs along the quad's normal, so the cosine between axis and corner is the
    // same number as nDotL, 0.728. It lies between the outer 0.540 and the inner 0.969.
    const double rho = nDotL, inner = std::cos(0.25), outer = std::cos(1.0);
    // The position between the cones is 0.187 / 0.429 = 0.437, and raising it to the falloff of 2
    // leaves 0.191.
    const double spot = std::pow((rho - outer) / (inner - outer), 2.0);
    EXPECT_TRUE(near(centre(), rgb(0.5 * spot * nDotL, 0.25 * spot * nDotL, 1.0 * spot * nDotL), 1));
}

TEST_F(GlLighting, withoutATextureTheStageSeesWhiteAndLightingOffShowsVertexColours) {
    // No light is enabled in this test. The white ambient state times the material's ambient is
    // the whole lit colour.
    device->setRenderState(eRenderState::Ambient, 0xFFFFFFFFu);
    sMaterial m;
    m.ambient = {0.2f, 0.4f, 0.6f, 1};
    device->setMaterial(m);
    litQuad();   // MODULATE(diffuse, texture) with no texture: the lit colour
    EXPECT_TRUE(near(centre(), rgb(0.2, 0.4, 0.6), 1));
    // Lighting off, a vertex format without colour: opaque white.
    device->setRenderState(eRenderState::Lighting, 0);
    litQuad();
    EXPECT_EQ(centre(), 0xFFFFFFFFu);
}

TEST_F(GlDevice, anisotropicFilteringFallsBackToLinearWithoutTheExtension) {
    // A 2 × 2 texture magnified eight times.
    const std::vector<UInt> card = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    // Each call makes, binds and releases its own texture and returns a copy of the pixels, so
    // pictures can be compared later. The device is looked up at the time of the call, so the
    // lambda also works after makeDevice() has replaced it.
    auto draw = [&](UInt filter) {
        const TextureHandle t = texture(2, 2, card);
        device->setTexture(0, t);
        device->setTextureStageState(0, eTextureStageState::MagFilter, filter);
        device->setTextureStageState(0, eTextureStageState::MinFilter, filter);
        device->clear(CLEAR_TARGET, 0xFF000000u, 0, 0);
        quad(0, 0, 16, 16, 0xFFFFFFFFu);
        sImage image = frame();
        device->releaseTexture(t);
        return image.pixels;
    };
    const auto point = draw(TEXF_POINT);
    const auto linear = draw(TEXF_LINEAR);
    // If point and linear gave the same picture, the comparisons that follow would prove nothing.
    ASSERT_NE(point, linear);
    // With the extension the driver filters in its own way, but it filters.
    if (device->getCaps().anisotropic) {
        EXPECT_NE(draw(TEXF_ANISOTROPIC), point);
    }

    makeDevice(Gl::sGlOptions {false});
    EXPECT_FALSE(device->getCaps().anisotropic);
    // The linear picture comes from the first device. The new one, told to do without the
    // extension, has to match it pixel for pixel.
    EXPECT_EQ(draw(TEXF_ANISOTROPIC), linear);
}

TEST_F(GlDevice, whileVertexBlendingIsOnTheWorldMatrixIsNotApplied) {
    sMatrix shift = identityMatrix();
    shift[12] = 32;   // 32 pixels to the right
    device->setTransform(eTransform::World, shift);
    device->clear(CLEAR_TARGET, 0xFF000000u, 0, 0);
    quad(0, 0, 8, 8, 0xFFFF0000u);
    // First the normal case: the quad from 0 to 8 appears at 32 to 40, which shows that the matrix
    // is in effect before blending is switched on.
    EXPECT_EQ(at(frame(), 36, 4), 0xFFFF0000u);
    EXPECT_EQ(at(frame(), 4, 4), 0xFF000000u);

    device->setRenderState(eRenderState::VertexBlend, VBF_3WEIGHTS);
    device->clear(CLEAR_TARGET, 0xFF000000u, 0, 0);
    quad(0, 0, 8, 8, 0xFFFF0000u);
    EXPECT_EQ(at(frame(), 4, 4), 0xFFFF0000u);
    EXPECT_EQ(at(frame(), 36, 4), 0xFF000000u);
    // The matrix is ignored while blending is on, not cleared: reading it back still gives the
    // shift.
    EXPECT_EQ(device->getWorldMatrix(0), shift);
}

TEST_F(GlDevice, anInertShaderDrawsItsFixedLayoutWithTheBuiltInPipeline) {
    ShaderHandle s = 0;
    ASSERT_EQ(device->createInertShader(s), S_OK);
    // Eight floats are two registers of four values each.
    const Float constants[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(device->setVertexShaderConstant(0, constants, 2), S_OK);
    // Two registers from 95 on would need register 96, past the end of the constants, so the call
    // is refused.
    EXPECT_EQ(device->setVertexShaderConstant(95, constants, 2), D3DERR_INVALIDCALL);
    std::vector<sVertex> v;
    std::vector<UInt> i;
    addQuad(v, i, 0, 0, 8, 8, 0xFF00FF00u);
    bind(v, i);
    device->setVertexShader(s);
    device->clear(CLEAR_TARGET, 0xFF000000u, 0, 0);
    ASSERT_EQ(device->drawIndexedPrimitive(ePrimitive::TriangleList, 0, 4, 0, 2), S_OK);
    EXPECT_EQ(at(frame(), 4, 4), 0xFF00FF00u);
    // The shader is released while it is still the current one. The device has to drop it, so that
    // the draw below falls back to the vertex format set by bind().
    device->releaseShader(s);
    EXPECT_EQ(device->drawIndexedPrimitive(ePrimitive::TriangleList, 0, 4, 0, 2), S_OK) << "back to the vertex format";
}

// Each refused call breaks one rule, and the frame is checked at the end to show that none of them
// left a pixel. The same buffers then draw normally, so a refusal leaves the device usable.
TEST_F(GlDevice, drawsThatWouldReadOutsideTheBuffersAreRefused) {
    std::vector<sVertex> v;
    std::vector<UInt> i;
    addQuad(v, i, 0, 0, 8, 8, 0xFFFF0000u);
    i.push_back(0);
    i.push_back(1);
    i.push_back(4);   // one vertex too far
    bind(v, i);
    device->clear(CLEAR_TARGET, 0xFF000000u, 0, 0);
    // Three triangles read all nine indices, and the last of them names vertex 4 while the buffer
    // ends at vertex 3.
    EXPECT_EQ(device->drawIndexedPrimitive(ePrimitive::TriangleList, 0, 4, 0, 3), D3DERR_INVALIDCALL);
    // Two triangles from entry 3 read entries 3 to 8, and entry 8 is the index 4 that has no
    // vertex.
    EXPECT_EQ(device->drawIndexedPrimitive(ePrimitive::TriangleList, 0, 4, 3, 2), D3DERR_INVALIDCALL);   // past the indices
    EXPECT_EQ(device->drawIndexedPrimitive(ePrimitive::TriangleList, 0, 5, 0, 2), D3DERR_INVALIDCALL);   // more vertices than there are
    // One triangle from vertex 2 needs vertices 2, 3 and 4.
    EXPECT_EQ(device->drawPrimitive(ePrimitive::TriangleList, 2, 1), D3DERR_INVALIDCALL);
    device->setIndices(ib, 1);
    // The declared range of 3 vertices would still fit from base 1, as vertices 1 to 3. The index
    // values themselves have to be checked: 3 + 1 is 4.
    EXPECT_EQ(device->drawIndexedPrimitive(ePrimitive::TriangleList, 0, 3, 0, 2), D3DERR_INVALIDCALL);   // the base moves index 3 out
    device->setIndices(ib, 0);
    void* p = nullptr;
    ASSERT_EQ(device->lockBuffer(vb, 0, 0, 0, p), S_OK);
    EXPECT_EQ(device->drawIndexedPrimitive(ePrimitive::TriangleList, 0, 4, 0, 2), D3DERR_INVALIDCALL);   // locked
    // A buffer that is already locked cannot be locked a second time.
    EXPECT_EQ(device->lockBuffer(vb, 0, 0, 0, p), D3DERR_INVALIDCALL);
    ASSERT_EQ(device->unlockBuffer(vb), S_OK);
    device->setVertexFormat(0x004);   // pre-transformed positions are not drawn
    EXPECT_EQ(device->drawIndexedPrimitive(ePrimitive::TriangleList, 0, 4, 0, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(at(frame(), 4, 4), 0xFF000000u);
    device->setVertexFormat(kSpriteFvf);
    // The same call as the refused one before it, so the vertex format was the reason for that
    // refusal.
    EXPECT_EQ(device->drawIndexedPrimitive(ePrimitive::TriangleList, 0, 4, 0, 2), S_OK);
    EXPECT_EQ(at(frame(), 4, 4), 0xFFFF0000u);
}

TEST_F(GlDevice, resetResizesTheBackBufferKeepsObjectsAndRestoresDefaultStates) {
    // Created before the reset and drawn after it, to show that the texture survives.
    const TextureHandle t = texture(1, 1, {0xFF00FFFFu});
    // Set away from the default CULL_CCW, so that the reset has something to restore.
    device->setRenderState(eRenderState::CullMode, CULL_NONE);
    sDeviceParams params;
    params.backBufferWidth = 32;
    params.backBufferHeight = 24;
    ASSERT_EQ(device->reset(params), S_OK);
    EXPECT_EQ(device->getRenderState(eRenderState::CullMode), static_cast<UInt>(CULL_CCW));
    // The texture still exists but is no longer bound, so it is set again before the draw.
    EXPECT_EQ(device->getTexture(0), 0u);
    // The fixture's own size follows the back buffer before setup2D() runs, and setup2D() is
    // needed because the reset put the render states back to their defaults.
    width_ = 32;
    height_ = 24;
    setup2D();
    device->setTexture(0, t);
    device->clear(CLEAR_TARGET, 0xFF000000u, 0, 0);
    // The quad touches the bottom right corner, so pixel (31, 23) proves that the drawing reaches
    // the end of the new size, and (27, 19) that it starts no earlier.
    quad(28, 20, 32, 24, 0xFFFFFFFFu);
    const sImage image = frame();
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 24);
    EXPECT_EQ(at(image, 31, 23), 0xFF00FFFFu);
    EXPECT_EQ(at(image, 27, 19), 0xFF000000u);

    params.backBufferWidth = 1 << 20;
    EXPECT_EQ(device->reset(params), D3DERR_INVALIDCALL);
    EXPECT_EQ(frame().width, 32) << "a failed reset keeps the back buffer";
}

} // namespace GlTest

namespace GlTest {

// Calls to the two devices are interleaved on purpose. Each has to make its own context current
// before it works, or the clears and draws would land in the other's back buffer.
TEST_F(GlDevice, twoDevicesEachDrawInTheirOwnContext) {
    sDeviceParams params;
    params.backBufferWidth = 16;
    params.backBufferHeight = 16;
    std::unique_ptr<Gl::cGlDevice> other = Gl::cEglGpu::createOffscreenDevice(params);
    other->clear(CLEAR_TARGET, 0xFF00FF00u, 0, 0);
    device->clear(CLEAR_TARGET, 0xFF000000u, 0, 0);
    quad(0, 0, 8, 8, 0xFFFF0000u);
    sImage mine = frame(), theirs;
    // Read only after the first device has cleared, drawn and read its frame; the green must still
    // be there.
    ASSERT_EQ(other->readBackBuffer(theirs), S_OK);
    EXPECT_EQ(at(mine, 4, 4), 0xFFFF0000u);
    EXPECT_EQ(at(theirs, 4, 4), 0xFF00FF00u);
    EXPECT_EQ(theirs.width, 16);
    // This destroys the second device; it is the pointer's reset, not the device's. The draw that
    // follows shows that the first device still works once the other context is gone.
    other.reset();
    quad(8, 0, 16, 8, 0xFF0000FFu);
    EXPECT_EQ(at(frame(), 12, 4), 0xFF0000FFu);
}

} // namespace GlTest
