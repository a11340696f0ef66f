// 3D units drawn by the renderer on an offscreen OpenGL context, checked pixel by pixel: a lit box
// under a directional and a point light against the classic per-vertex formula, culling, the depth
// order (the larger z in front whatever the drawing order), a skinned figure whose arm turns, a
// smaller light configuration after a larger one, and a text texture from FreeType.
#include "engine/graphics/Animation.h"
#include "engine/graphics/FontRenderTarget.h"
#include "engine/graphics/Mesh.h"
#include "gl/GlTestSupport.h"
#include "platform/gl/EglGpu.h"
#include "platform/sdl/FreeTypeRaster.h"
#include "support/GraphicsFixture.h"
#include "writers/AssetWriters.h"

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace Engine;
using namespace Platform;
using namespace TestSupport;

namespace {

constexpr UInt kBack = 0xFF204060u;

Matrix toMatrix(const Assets::Matrix16& _a) {
    Matrix m;
    std::memcpy(m.m, _a.data(), sizeof m.m);
    return m;
}

UInt packed(Float _r, Float _g, Float _b) {
    const auto c = [](Float v) { return static_cast<UInt>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    return 0xFF000000u | c(_r) << 16 | c(_g) << 8 | c(_b);
}

::testing::AssertionResult near(UInt a, UInt b, UInt tolerance = 3) {
    return GlTest::near(a, b, tolerance);
}

void writeBytes(const std::filesystem::path& _path, const Assets::Bytes& _bytes) {
    std::filesystem::create_directories(_path.parent_path());
    std::ofstream(_path, std::ios::binary).write(_bytes.data(), static_cast<std::streamsize>(_bytes.size()));
}

} // namespace

class UnitPixels : public cGraphicsFixture {
protected:
    void SetUp() override {
        cGraphicsFixture::SetUp();
        Platform::services().gpu = &m_gpu;
        settings("width='64' height='48'");
    }
    template <class F>
    sImage frame(F&& _body) {
        graphics().beginRender();
        _body();
        graphics().endRender();
        sImage out;
        EXPECT_EQ(graphics().getDevice()->readBackBuffer(out), S_OK);
        return out;
    }
    static UInt at(const sImage& _image, Int _x, Int _y) { return _image.pixels[std::size_t(_y) * _image.width + _x]; }
    iMesh* mesh(const String& _name) { return static_cast<iMesh*>(cache().getMesh(_name)); }
    // A texture of one colour, made without a file.
    std::unique_ptr<cTexture> solid(UInt _color) {
        TEXTURE t;
        graphics().getResource(nullptr, 0, t, RLT_MANAGED, nullptr, 1, 1);
        graphics().updateTexture(t, 1, 1, &_color, 1);
        return std::make_unique<cTexture>(t);
    }

    Gl::cEglGpu m_gpu;
};

TEST_F(UnitPixels, aLitBoxMatchesThePerVertexFormulaAndASmallerConfigurationLightsWithItsOwnLightsOnly) {
    writeBytes(root() / "box.mesh", Assets::meshFile(Assets::box(Assets::kFvfPositionNormal, 10)));
    // Configuration 0: ambient 0x202020, a directional light into the screen and a point light in
    // front of the box; configuration 1: the directional light alone.
    constants(
        "<graphics back_color='0x204060'/><lightConfig count='2'/>"
        "<lights0 count='2' ambient='0x202020' light_0_type='3' light_0_diffuse='0xFFCCCCCC' light_0_direction='0 0 -1'"
        " light_1_type='1' light_1_diffuse='0xFF999999' light_1_position='32 24 100' light_1_range='1000'"
        " light_1_attenuation0='1'/>"
        "<lights1 count='1' ambient='0x202020' light_0_type='3' light_0_diffuse='0xFFCCCCCC' light_0_direction='0 0 "
        "-1'/>");
    cGraphics& g = start();
    iMesh* box = mesh("box.mesh");
    sUnit unit;
    unit.mesh = box;
    unit.transform = toMatrix(Assets::translation(32, 24, 0));
    unit.lighting = true;
    unit.material.diffuse = {0.5f, 0.25f, 1, 1};
    unit.material.ambient = {1, 1, 1, 1};
    const sImage lit = frame([&] { g.render(unit, 0); });
    // The face towards the viewer (+z) at z = 10; every corner sees the point light at (32, 24, 100)
    // under the same angle: N·L = 90 / sqrt(10² + 10² + 90²).
    const Float ambient = 0x20 / 255.0f, directional = 0xCC / 255.0f, point = 0x99 / 255.0f;
    const Float nl = 90 / std::sqrt(100.0f + 100.0f + 8100.0f);
    const auto expected = [&](Float light) {
        return packed(ambient + 0.5f * light, ambient + 0.25f * light, ambient + 1.0f * light);
    };
    EXPECT_TRUE(near(at(lit, 32, 24), expected(directional + point * nl)));
    EXPECT_TRUE(near(at(lit, 24, 16), expected(directional + point * nl)));
    EXPECT_EQ(at(lit, 20, 24), kBack); // outside the box
    unit.lightTable = 1;
    const sImage smaller = frame([&] { g.render(unit, 0); });
    EXPECT_TRUE(near(at(smaller, 32, 24), expected(directional)));
    // A scaled unit darkens: its normals are not renormalised.
    unit.lightTable = 1;
    unit.transform = toMatrix(Assets::multiply(Assets::scaling(0.5f, 0.5f, 0.5f), Assets::translation(32, 24, 0)));
    const sImage scaled = frame([&] { g.render(unit, 0); });
    EXPECT_TRUE(near(at(scaled, 32, 24), expected(directional * 2)));
    box->release();
}

TEST_F(UnitPixels, trianglesWoundCounterClockwiseOnTheScreenAreCulledAndTheLargerZIsInFront) {
    // Two triangles of one mesh: the left one clockwise on the screen (y grows downwards), the right
    // one counter-clockwise.
    Assets::sMesh wound;
    wound.format = Assets::kFvfPositionTex;
    const float corners[6][2] = {{4, 4}, {20, 4}, {4, 20}, {36, 4}, {36, 20}, {52, 4}};
    for (const auto& c : corners) {
        Assets::sVertex v;
        v.x = c[0], v.y = c[1];
        wound.vertices.push_back(v);
    }
    wound.indices = {0, 1, 2, 3, 4, 5};
    writeBytes(root() / "wound.mesh", Assets::meshFile(wound));
    writeBytes(root() / "box.mesh", Assets::meshFile(Assets::box(Assets::kFvfPositionTex, 8)));
    constants("<graphics back_color='0x204060'/>");
    cGraphics& g = start();
    iMesh* triangles = mesh("wound.mesh");
    sUnit unit;
    unit.mesh = triangles;
    const sImage culled = frame([&] { g.render(unit, 0); });
    EXPECT_EQ(at(culled, 8, 8), 0xFFFFFFFFu);
    EXPECT_EQ(at(culled, 40, 8), kBack);

    iMesh* box = mesh("box.mesh");
    const auto red = solid(0xFFFF0000u), green = solid(0xFF00FF00u);
    sUnit front, back;
    front.mesh = back.mesh = box;
    front.texture = red.get();
    back.texture = green.get();
    front.transform = toMatrix(Assets::translation(28, 24, 5));
    back.transform = toMatrix(Assets::translation(36, 24, -5));
    for (Bool frontFirst : {true, false}) {
        SCOPED_TRACE(frontFirst);
        const sImage out = frame([&] {
            g.render(frontFirst ? front : back, 0);
            g.render(frontFirst ? back : front, 0);
        });
        EXPECT_EQ(at(out, 32, 24), 0xFFFF0000u); // where both are, the one of larger z
        EXPECT_EQ(at(out, 22, 24), 0xFFFF0000u);
        EXPECT_EQ(at(out, 42, 24), 0xFF00FF00u);
    }
    triangles->release();
    box->release();
}

TEST_F(UnitPixels, aSkinnedFigureMovesItsVerticesAsItsBonesTurn) {
    writeBytes(root() / "figure.mesh", Assets::meshFile(Assets::figure()));
    // The figure standing still, but for its left arm (bone 3), which turns from hanging down to
    // pointing outwards (-x) about its shoulder over the first second.
    const Assets::sMesh figure = Assets::figure();
    Assets::sAnimation raise;
    raise.duration = 10;
    raise.bones.resize(5);
    raise.bones[0].keys = {{figure.bones[0], 0}};
    for (int b = 1; b < 5; ++b) {
        const auto& joint = figure.bones[b];
        const Assets::Matrix16 local =
            Assets::translation(joint[12] - figure.bones[0][12], joint[13] - figure.bones[0][13], 0);
        raise.bones[b].parent = 0;
        raise.bones[b].keys = {{local, 0}};
    }
    raise.bones[3].keys.push_back(
        {Assets::multiply(Assets::rotationZ(-std::acos(-1.0f) / 2), raise.bones[3].keys[0].matrix), 1});
    writeBytes(root() / "raise.anim", Assets::animationFile(raise));
    constants("<graphics back_color='0x204060'/>");
    cGraphics& g = start();
    iMesh* m = mesh("figure.mesh");
    auto* anim = static_cast<cAnimation*>(cache().getAnimation("raise.anim"));
    sUnit unit;
    unit.mesh = m;
    unit.animation = anim;
    // Model y up and z away turned to the screen's axes, 15 pixels a unit, the feet at y = 40.
    unit.transform = toMatrix(Assets::multiply(Assets::scaling(15, -15, -15), Assets::translation(32, 40, 0)));
    // Model (-0.37, 1.1): the hanging arm; model (-0.8, 1.6): where the raised arm reaches.
    const Int hangingX = 32 - static_cast<Int>(0.37f * 15), hangingY = 40 - static_cast<Int>(1.1f * 15);
    const Int raisedX = 32 - static_cast<Int>(0.8f * 15), raisedY = 40 - static_cast<Int>(1.6f * 15);
    unit.time = 0;
    const sImage down = frame([&] { g.render(unit, 0); });
    EXPECT_EQ(at(down, hangingX, hangingY), 0xFFFFFFFFu);
    EXPECT_EQ(at(down, raisedX, raisedY), kBack);
    EXPECT_EQ(at(down, 32, 20), 0xFFFFFFFFu); // the body
    unit.time = 1;
    const sImage up = frame([&] { g.render(unit, 0); });
    EXPECT_EQ(at(up, hangingX, hangingY), kBack);
    EXPECT_EQ(at(up, raisedX, raisedY), 0xFFFFFFFFu);
    EXPECT_EQ(at(up, 32, 20), 0xFFFFFFFFu);
    m->release();
    anim->release();
}

TEST_F(UnitPixels, aTextTextureFromFreeTypeIsTheMeasuredLineInWhiteAndNothingElse) {
    Sdl::cFreeTypeRaster raster;
    Platform::services().text = &raster;
    constants("<graphics back_color='0x000000'/>");
    cGraphics& g = start();
    cFontRenderTarget text(u"Hi_\nx");
    Int width = 0, height = 0;
    raster.measure(cFontRenderTarget::font(), u"Hi_x", width, height);
    EXPECT_EQ(text.getImageWidth(), static_cast<UInt>(width));
    EXPECT_EQ(text.getImageHeight(), static_cast<UInt>(height));
    // Drawn 1:1 without blending: white where a glyph is, the transparent black elsewhere.
    const Float w = static_cast<Float>(width), h = static_cast<Float>(height);
    const sImage out = frame([&] { g.render(sSprite(quad(0, 0, w, h)), &text, 2); });
    Int white = 0, black = 0;
    for (Int y = 0; y < height; ++y) {
        for (Int x = 0; x < width; ++x) {
            const UInt p = at(out, x, y);
            white += p == 0xFFFFFFFFu;
            black += p == 0xFF000000u;
        }
    }
    EXPECT_EQ(white + black, width * height);
    EXPECT_GT(white, 20);
    // The underscore (the text box's caret) sits on the bottom rows.
    Bool underscore = false;
    for (Int y = height / 2; y < height; ++y) {
        for (Int x = width / 2; x < width * 3 / 4; ++x) underscore |= at(out, x, y) == 0xFFFFFFFFu;
    }
    EXPECT_TRUE(underscore);
}
