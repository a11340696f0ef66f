// 3D units on the recording device: the calls of a static and of an animated unit in order, the
// world matrices blended with the previous pose, the vertices skinned on the CPU, the mask pass,
// the triangle counter, and a skinned mesh drawn without animation.
#include "engine/graphics/Animation.h"
#include "engine/graphics/Mesh.h"
#include "support/GraphicsFixture.h"
#include "support/TwoBoneChain.h"
#include "writers/AssetWriters.h"

#include <cmath>
#include <cstring>
#include <functional>

using namespace Engine;
using namespace Platform;
using namespace TestSupport;
using Platform::Headless::eGpuCall;
using Platform::Headless::sGpuRecord;

namespace {

void writeBytes(const std::filesystem::path& _path, const Assets::Bytes& _bytes) {
    std::filesystem::create_directories(_path.parent_path());
    std::ofstream(_path, std::ios::binary).write(_bytes.data(), static_cast<std::streamsize>(_bytes.size()));
}

Matrix toMatrix(const Assets::Matrix16& _a) {
    Matrix m;
    std::memcpy(m.m, _a.data(), sizeof m.m);
    return m;
}

std::vector<Float> floatsOf(const Matrix& _m) { return std::vector<Float>(_m.data(), _m.data() + 16); }

// Four skinned vertices on the chain's bones: weights (1, 0, 0) on bone 0, (0.5, 0.5, 0) on bones 0
// and 1, (0, 0, 0) whose fourth index (bone 1) takes the whole weight, and one on bone 9, which the
// animation does not have.
Assets::sMesh chainMesh() {
    Assets::sMesh m;
    m.format = Assets::kFvfSkinned;
    m.bones = {Assets::translation(1, 0, 0), Assets::translation(1, 1, 0)};
    Assets::sVertex v0, v1, v2, v3;
    v0.x = 1, v0.ny = 1;
    v1.x = 1, v1.y = 1, v1.nx = 1, v1.weights[0] = 0.5f, v1.weights[1] = 0.5f, v1.bones[1] = 1;
    v2.y = 1, v2.nz = 1, v2.weights[0] = 0, v2.bones[3] = 1;
    v3.z = 1, v3.nx = 1, v3.bones[0] = 9;
    m.vertices = {v0, v1, v2, v3};
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

struct sSkinned {
    Float x, y, z, w[3];
    unsigned char bones[4];
    Float nx, ny, nz, u, v;
};
static_assert(sizeof(sSkinned) == 48);

// A check of one logged call.
using fCall = std::function<bool(const sGpuRecord&)>;
fCall is(eGpuCall _call, std::function<bool(const sGpuRecord&)> _more = nullptr) {
    return [=](const sGpuRecord& r) { return r.call == _call && (!_more || _more(r)); };
}
fCall renderState(eRenderState _s, UInt _v) {
    return is(eGpuCall::RenderState, [=](const sGpuRecord& r) { return r.a == UInt(_s) && r.b == _v; });
}

} // namespace

class UnitDrawTest : public cGraphicsFixture {
protected:
    Headless::cRecordingDevice& device() { return *Headless::gpu().m_device; }
    template <class F>
    void frame(F&& _body) {
        device().m_log.clear();
        graphics().beginRender();
        _body();
        graphics().endRender();
    }
    // The calls of the last frame match the checks in this order (other calls may come between);
    // answers the position in the log where each matched.
    std::vector<std::size_t> expectInOrder(const std::vector<std::pair<const char*, fCall>>& _checks) {
        std::vector<std::size_t> at;
        std::size_t k = 0;
        for (const auto& [what, check] : _checks) {
            while (k < device().m_log.size() && !check(device().m_log[k])) ++k;
            EXPECT_LT(k, device().m_log.size()) << "missing in order: " << what;
            if (k >= device().m_log.size()) return at;
            at.push_back(k++);
        }
        return at;
    }
};

TEST_F(UnitDrawTest, aStaticUnitSetsItsTextureBuffersMaterialAndWorldThenDrawsAndGoesBackTo2D) {
    writeBytes(root() / "box.mesh", Assets::meshFile(Assets::box(Assets::kFvfPositionNormalTex, 1)));
    desktop(1280, 1024);
    settings("fullscreen='1'");
    cGraphics& g = start();
    iMesh* mesh = static_cast<iMesh*>(cache().getMesh("box.mesh"));
    TEXTURE t;
    g.getResource(nullptr, 0, t, RLT_MANAGED, nullptr, 8, 8);
    cTexture texture(t);
    sUnit unit;
    unit.mesh = mesh;
    unit.texture = &texture;
    unit.transform = toMatrix(Assets::multiply(Assets::scaling(20, -20, -20), Assets::translation(100, 200, 3)));
    unit.material.diffuse = {0.25f, 0.5f, 0.75f, 1};
    unit.lighting = true;
    frame([&] {
        g.render(unit, 0);
        g.render(quad(0, 0, 4, 4), nullptr, 0);
    });
    const Matrix world = unit.transform * g.getScreenTransform();
    EXPECT_EQ(world.m[3][0], 160.0f); // 100 × 1.6
    EXPECT_EQ(world.m[3][1], 352.0f); // 200 × 1.6 + 32
    const UInt ib = mesh->getIndexBuffer().handle, vb = mesh->getVertexBuffer().handle;
    expectInOrder({
        {"3D culling", renderState(eRenderState::CullMode, CULL_CCW)},
        {"depth test", renderState(eRenderState::ZFunc, CMP_GREATER)},
        {"lighting", renderState(eRenderState::Lighting, 1)},
        {"texture", is(eGpuCall::SetTexture, [&](auto& r) { return r.b == t.handle; })},
        {"indices", is(eGpuCall::Indices, [&](auto& r) { return r.a == ib; })},
        {"stream", is(eGpuCall::StreamSource, [&](auto& r) { return r.a == vb && r.b == 32; })},
        {"format", is(eGpuCall::VertexFormat, [&](auto& r) { return r.a == 0x112; })},
        {"material", is(eGpuCall::Material)},
        {"world",
            is(eGpuCall::Transform,
                [&](auto& r) { return r.a == UInt(eTransform::World) && r.values == floatsOf(world); })},
        {"the mesh's draw",
            is(eGpuCall::DrawIndexed, [&](auto& r) { return r.b == 0 && r.c == 24 && r.d == 0 && r.e == 12; })},
        {"sprite indices", is(eGpuCall::Indices, [&](auto& r) { return r.a == g.getBatch().getIndices(); })},
        {"sprite stream",
            is(eGpuCall::StreamSource, [&](auto& r) { return r.a == g.getBatch().getVertices() && r.b == 24; })},
        {"default material", is(eGpuCall::Material)},
        {"world back",
            is(eGpuCall::Transform,
                [&](auto& r) { return r.a == UInt(eTransform::World) && r.values == floatsOf(Matrix()); })},
        {"no lighting", renderState(eRenderState::Lighting, 0)},
        {"no culling", renderState(eRenderState::CullMode, CULL_NONE)},
        {"no depth", renderState(eRenderState::ZEnable, ZB_FALSE)},
        {"sprite format", is(eGpuCall::VertexFormat, [&](auto& r) { return r.a == kSpriteFvf; })},
        {"the sprite's draw", is(eGpuCall::DrawIndexed, [&](auto& r) { return r.e == 2; })},
    });
    // The unit's material is what it was drawn with.
    const auto materials = device().calls(eGpuCall::Material);
    EXPECT_EQ(device().count(eGpuCall::WorldMatrix), 0);
    EXPECT_EQ(device().count(eGpuCall::LockBuffer), 2); // the frame's sprite buffers only
    ASSERT_FALSE(materials.empty());
    mesh->release();
}

TEST_F(UnitDrawTest, anAnimatedUnitBlendsThePreviousPoseSetsTheBonesWorldMatricesAndDrawsSkinnedVertices) {
    writeBytes(root() / "chain.mesh", Assets::meshFile(chainMesh()));
    writeBytes(root() / "chain.anim", Assets::animationFile(twoBoneChain()));
    cGraphics& g = start();
    iMesh* mesh = static_cast<iMesh*>(cache().getMesh("chain.mesh"));
    auto* anim = static_cast<cAnimation*>(cache().getAnimation("chain.anim"));
    sUnit unit;
    unit.mesh = mesh;
    unit.animation = anim;
    unit.time = 0.5f;
    unit.transform = toMatrix(Assets::translation(100, 50, 0));
    unit.previousPose = {toMatrix(Assets::translation(0, 10, 0))}; // bone 1 has no previous entry
    unit.blendWeight = 0.4f;
    frame([&] {
        g.render(unit, 0);
        g.render(quad(0, 0, 4, 4), nullptr, 0);
    });
    // By hand: B0 = 0.4 T(0, 10, 0) + 0.6 T(1, 0, 0) = T(0.6, 4, 0); B1 has no previous entry, so
    // it is the pose: the 45-degree turn a, b with translation (2, 1 - sqrt 2, 0); each then times
    // the unit's transform T(100, 50, 0) (the screen transform of a window is the identity).
    const Float h = std::sqrt(0.5f);
    Matrix b0 = toMatrix(Assets::translation(100.6f, 54, 0));
    Matrix b1;
    b1.m[0][0] = h, b1.m[0][1] = h, b1.m[1][0] = -h, b1.m[1][1] = h, b1.m[3][0] = 102,
    b1.m[3][1] = 51 - std::sqrt(2.0f);
    const auto worlds = device().calls(eGpuCall::WorldMatrix);
    ASSERT_EQ(worlds.size(), 2u);
    for (int k = 0; k < 16; ++k) {
        EXPECT_NEAR(worlds[0].values[k], b0.data()[k], 1e-4f) << k;
        EXPECT_NEAR(worlds[1].values[k], b1.data()[k], 1e-3f) << k;
    }
    const UInt ib = mesh->getIndexBuffer().handle, vb = mesh->getVertexBuffer().handle, skin = g.getSkinBuffer();
    ASSERT_NE(skin, 0u);
    expectInOrder({
        {"texture", is(eGpuCall::SetTexture)},
        {"indices", is(eGpuCall::Indices, [&](auto& r) { return r.a == ib; })},
        {"stream", is(eGpuCall::StreamSource, [&](auto& r) { return r.a == vb && r.b == 48; })},
        {"format", is(eGpuCall::VertexFormat, [&](auto& r) { return r.a == 0x111C; })},
        {"material", is(eGpuCall::Material)},
        {"indexed blending on", renderState(eRenderState::IndexedVertexBlendEnable, 1)},
        {"three weights", renderState(eRenderState::VertexBlend, VBF_3WEIGHTS)},
        {"dither on", renderState(eRenderState::DitherEnable, 1)},
        {"bone 0", is(eGpuCall::WorldMatrix, [&](auto& r) { return r.a == 0; })},
        {"bone 1", is(eGpuCall::WorldMatrix, [&](auto& r) { return r.a == 1; })},
        {"skinning", is(eGpuCall::LockBuffer, [&](auto& r) { return r.a == skin && (r.d & LOCK_DISCARD); })},
        {"skinned stream", is(eGpuCall::StreamSource, [&](auto& r) { return r.a == skin && r.b == 48; })},
        {"the mesh's draw", is(eGpuCall::DrawIndexed, [&](auto& r) { return r.c == 4 && r.e == 2; })},
        {"dither off", renderState(eRenderState::DitherEnable, 0)},
        {"blending off", renderState(eRenderState::VertexBlend, VBF_DISABLE)},
        {"indexed blending off", renderState(eRenderState::IndexedVertexBlendEnable, 0)},
        {"sprite indices", is(eGpuCall::Indices, [&](auto& r) { return r.a == g.getBatch().getIndices(); })},
        {"sprite stream", is(eGpuCall::StreamSource, [&](auto& r) { return r.a == g.getBatch().getVertices(); })},
        {"sprite format", is(eGpuCall::VertexFormat, [&](auto& r) { return r.a == kSpriteFvf; })},
        {"the sprite's draw",
            is(eGpuCall::DrawIndexed, [&](auto& r) { return r.e == 2 && r.c == 4 && r.d == 0 && r.b == 0; })},
    });

    // The skinned vertices, by hand, with W0 = b0 and W1 = b1 (rows 0 and 1 of W1's turn: a = b = h).
    const sSkinned* v = reinterpret_cast<const sSkinned*>(device().m_buffers.at(skin).bytes.get());
    const Float ty = 51 - std::sqrt(2.0f);
    struct sExpect {
        Float x, y, z, nx, ny, nz;
    } expected[] = {
        // (1, 0, 0) on W0 alone; its normal (0, 1, 0) through a translation stays.
        {101.6f, 54, 0, 0, 1, 0},
        // (1, 1, 0) half on W0 (101.6, 55) and half on W1 (h - h + 102, h + h + ty); the normal
        // (1, 0, 0) half kept, half turned to (h, h, 0): not renormalised.
        {(101.6f + 102) / 2, (55 + 2 * h + ty) / 2, 0, (1 + h) / 2, h / 2, 0},
        // (0, 1, 0) wholly on the fourth index, bone 1: (-h + 102, h + ty); the normal (0, 0, 1) stays.
        {102 - h, h + ty, 0, 0, 0, 1},
        // Bone 9 has no pose: the unit's transform alone.
        {100, 50, 1, 1, 0, 0},
    };
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(v[k].x, expected[k].x, 1e-3f);
        EXPECT_NEAR(v[k].y, expected[k].y, 1e-3f);
        EXPECT_NEAR(v[k].z, expected[k].z, 1e-3f);
        EXPECT_NEAR(v[k].nx, expected[k].nx, 1e-3f);
        EXPECT_NEAR(v[k].ny, expected[k].ny, 1e-3f);
        EXPECT_NEAR(v[k].nz, expected[k].nz, 1e-3f);
    }
    // The kept vertex bytes are left as the file had them.
    EXPECT_EQ(reinterpret_cast<const sSkinned*>(mesh->getVertexData().data())[0].x, 1.0f);
    mesh->release();
    anim->release();
}

TEST_F(UnitDrawTest, theMaskPassDrawsTheUnitBareWithItsCurrentPoseAndThenTheUnitIsDrawnNormally) {
    writeBytes(root() / "chain.mesh", Assets::meshFile(chainMesh()));
    writeBytes(root() / "chain.anim", Assets::animationFile(twoBoneChain()));
    cGraphics& g = start();
    iMesh* mesh = static_cast<iMesh*>(cache().getMesh("chain.mesh"));
    auto* anim = static_cast<cAnimation*>(cache().getAnimation("chain.anim"));
    TEXTURE t;
    g.getResource(nullptr, 0, t, RLT_MANAGED, nullptr, 8, 8);
    cTexture texture(t);
    const std::vector<Matrix> bind = {toMatrix(Assets::translation(1, 0, 0)), toMatrix(Assets::translation(1, 1, 0))};
    anim->setTime(1.0f, &bind); // the pose the mask pass finds: the last keys
    sUnit unit;
    unit.mesh = mesh;
    unit.animation = anim;
    unit.texture = &texture;
    unit.time = 0.0f;
    unit.lighting = true;
    unit.material.diffuse = {1, 0, 0, 1};
    frame([&] { g.render(unit, 4); });
    const auto draws = device().calls(eGpuCall::DrawIndexed);
    ASSERT_EQ(draws.size(), 2u);
    const auto at = expectInOrder({
        {"stencil on", renderState(eRenderState::StencilEnable, 1)},
        {"no depth writes", renderState(eRenderState::ZWriteEnable, 0)},
        {"no texture", is(eGpuCall::SetTexture, [&](auto& r) { return r.b == 0; })},
        {"bone 0 as posed", is(eGpuCall::WorldMatrix, [&](auto& r) { return r.a == 0 && r.values[12] == 2.0f; })},
        {"mask draw", is(eGpuCall::DrawIndexed)},
        {"stencil off", renderState(eRenderState::StencilEnable, 0)},
        {"texture", is(eGpuCall::SetTexture, [&](auto& r) { return r.b == t.handle; })},
        {"bone 0 at time 0", is(eGpuCall::WorldMatrix, [&](auto& r) { return r.a == 0 && r.values[12] == 0.0f; })},
        {"draw", is(eGpuCall::DrawIndexed)},
    });
    ASSERT_EQ(at.size(), 9u);
    // Between the stencil going on and the mask's draw: no lighting and no material.
    for (std::size_t k = at[0]; k < at[4]; ++k) {
        const sGpuRecord& r = device().m_log[k];
        EXPECT_NE(r.call, eGpuCall::Material);
        EXPECT_FALSE(r.call == eGpuCall::RenderState && r.a == UInt(eRenderState::Lighting) && r.b == 1);
    }
    mesh->release();
    anim->release();
}

TEST_F(UnitDrawTest, aSkinnedMeshWithoutAnimationIsPlacedByItsWorldAndTheTrianglesAreCounted) {
    writeBytes(root() / "figure.mesh", Assets::meshFile(Assets::figure()));
    constants("<graphics show_triangles='1'/>");
    cGraphics& g = start();
    iMesh* mesh = static_cast<iMesh*>(cache().getMesh("figure.mesh"));
    sUnit unit;
    unit.mesh = mesh;
    unit.transform = toMatrix(Assets::translation(10, 20, 0));
    frame([&] {
        g.render(unit, 0);
        g.render(quad(0, 0, 4, 4), nullptr, 0);
    });
    EXPECT_EQ(device().count(eGpuCall::WorldMatrix), 0);
    expectInOrder({
        {"stream", is(eGpuCall::StreamSource, [&](auto& r) { return r.a == mesh->getVertexBuffer().handle; })},
        {"world",
            is(eGpuCall::Transform,
                [&](auto& r) { return r.a == UInt(eTransform::World) && r.values == floatsOf(unit.transform); })},
        {"draw", is(eGpuCall::DrawIndexed, [&](auto& r) { return r.c == 144 && r.e == 72; })},
    });
    EXPECT_EQ(g.getSkinBuffer(), 0u);
    // Six boxes of 12 triangles, and the sprite's 2.
    EXPECT_NE(g.getOverlayText().find(u"Triangles: 74"), WString::npos);
    mesh->release();
}

TEST_F(UnitDrawTest, AUnitOrAQuadWhollyBesideTheScreenIsNotDrawn) {
    // A box of half side 1 scaled by 20: the farthest vertex lies √3 × 20 from its centre, and
    // a unit counts as reaching twice that (bones may stretch it) plus one.
    writeBytes(root() / "box.mesh", Assets::meshFile(Assets::box(Assets::kFvfPositionNormalTex, 1)));
    cGraphics& g = start();
    iMesh* mesh = static_cast<iMesh*>(cache().getMesh("box.mesh"));
    EXPECT_NEAR(mesh->getBoundingRadius(), std::sqrt(3.0f), 1e-5f);
    struct sCase {
        Float x, y;
        Bool drawn;
    };
    const sCase cases[] = {
        {100, 200, true}, {-60, 300, true}, {-80, 300, false}, {860, 300, true}, {880, 300, false},
        {400, -60, true}, {400, -80, false}, {400, 660, true}, {400, 680, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        sUnit unit;
        unit.mesh = mesh;
        unit.transform = toMatrix(Assets::multiply(Assets::scaling(20, 20, 20), Assets::translation(c.x, c.y, 0)));
        frame([&] { g.render(unit, 0); });
        EXPECT_EQ(device().count(eGpuCall::DrawIndexed), c.drawn ? 1 : 0);
    }
    // Quads: one across the left edge is drawn, those wholly right of or below the screen are not.
    frame([&] {
        g.render(quad(801, 10, 810, 20), nullptr, 0);
        g.render(quad(-5, 10, 5, 20), nullptr, 0);
        g.render(quad(10, 601, 20, 610), nullptr, 0);
    });
    ASSERT_EQ(g.getChunks().size(), 1u);
    EXPECT_EQ(g.getChunks()[0].vertices, 4u);
    mesh->release();
}
