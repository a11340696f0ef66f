// What the frame queues for drawing: sprites (textured quads, possibly subdivided) written straight
// into one dynamic vertex and index buffer pair, and 3D units, grouped into chunks of equal drawing
// state in call order. The buffers grow when a frame needs more than they hold.
#pragma once

#include "engine/core/Types.h"
#include "engine/math/Matrix.h"
#include "platform/iGpu.h"

#include <vector>

namespace Engine {

class cAnimation;
class cShader;
class cTexture;
class iMesh;

// One vertex-shader constant of a sprite: registers of four floats from a start register.
struct sShaderConstant {
    UInt reg = 0;
    const Float* data = nullptr;
    UInt count = 0;
};
using SHADER_CONSTANTS = std::vector<sShaderConstant>;

// One textured quad of the logical screen. Corner 0 takes the texture point (left, top), corner 1
// (right, top), corner 2 (left, bottom), corner 3 (right, bottom); with N subdivisions the quad is
// drawn as an N × N grid.
struct sSprite {
    struct sCorner {
        Float x = 0;
        Float y = 0;
        UInt color = 0xFFFFFFFFu;   // 0xAARRGGBB
    };
    sCorner corners[4];
    UInt subdivisions = 1;
    // A reference the record holds and gives back when it goes.
    cShader* shader = nullptr;
    // The texture rectangle in image coordinates, 0 to 1 over the image.
    Float left = 0, top = 0, right = 1, bottom = 1;
    const SHADER_CONSTANTS* constants = nullptr;

    sSprite() = default;
    sSprite(const sSprite& other);
    sSprite& operator=(const sSprite& other);
    ~sSprite();
    // Holds the shader (taking a reference) in place of the one held before.
    void setShader(cShader* _shader);
};

// One 3D object: read while the frame is drawn, so it must stay valid until then.
struct sUnit {
    iMesh* mesh = nullptr;
    cAnimation* animation = nullptr;
    cTexture* texture = nullptr;
    UInt reserved0 = 0;
    Float time = 0;          // the animation time
    Matrix transform;        // the unit's placement
    UInt reserved1 = 0;
    Platform::sMaterial material;
    Bool lighting = false;
    Int lightTable = 0;      // index of the light configuration
    std::vector<Matrix> previousPose;   // bone matrices of the animation being blended out
    Float blendWeight = 0;              // weight of the previous pose, 0 = none
};

// One run of equally drawn sprites, or one unit.
struct sChunk {
    Platform::TextureHandle texture = 0;
    UInt startIndex = 0;
    UInt triangles = 0;
    UInt vertices = 0;
    Int flags = 0;
    UInt firstVertex = 0;
    Platform::ShaderHandle shader = 0;
    const SHADER_CONSTANTS* constants = nullptr;
    const sUnit* unit = nullptr;
};

// The sprite vertex: position, colour 0xAARRGGBB, texture coordinates.
struct sSpriteVertex {
    Float x, y, z;
    UInt color;
    Float u, v;
};
static_assert(sizeof(sSpriteVertex) == 24);

constexpr UInt kSpriteFvf = Platform::FVF_XYZ | Platform::FVF_DIFFUSE | Platform::FVF_TEX1;

// How sprites combine texture and vertex colour on the one stage: both modulated, the texture
// clamped at its edges.
struct sStageSetting {
    Platform::eTextureStageState state;
    UInt value;
};
constexpr sStageSetting kSpriteStageStates[] = {
    {Platform::eTextureStageState::AlphaOp, Platform::TOP_MODULATE},   {Platform::eTextureStageState::AlphaArg1, Platform::TA_DIFFUSE},
    {Platform::eTextureStageState::AlphaArg2, Platform::TA_TEXTURE},   {Platform::eTextureStageState::ColorOp, Platform::TOP_MODULATE},
    {Platform::eTextureStageState::ColorArg1, Platform::TA_DIFFUSE},   {Platform::eTextureStageState::ColorArg2, Platform::TA_TEXTURE},
    {Platform::eTextureStageState::TexCoordIndex, 0},                   {Platform::eTextureStageState::AddressU, Platform::TADDRESS_CLAMP},
    {Platform::eTextureStageState::AddressV, Platform::TADDRESS_CLAMP},
};

// How logical positions reach the back buffer: in a window shifted by half a pixel, in full screen
// scaled into the display box.
struct sPlacement {
    Bool fullScreen = false;
    Float scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
};

// The drawing state of a sprite, compared to merge sprites into one chunk.
struct sSpriteState {
    Platform::TextureHandle texture = 0;
    Int flags = 0;
    Platform::ShaderHandle shader = 0;
    const SHADER_CONSTANTS* constants = nullptr;
    Float uScale = 1, vScale = 1;
};

class cSpriteBatch {
public:
    // The most quads the buffers grow to; a sprite that would need more is not drawn.
    static constexpr UInt kMaxQuads = 1u << 20;

    cSpriteBatch() = default;
    ~cSpriteBatch() { release(); }
    cSpriteBatch(const cSpriteBatch&) = delete;
    cSpriteBatch& operator=(const cSpriteBatch&) = delete;

    // Gives the buffers up and makes new ones for count quads (4 vertices and 6 indices each; count
    // is clamped to 1 to kMaxQuads), in the device's memory or, failing that, in the managed pool.
    void resize(Platform::iGpuDevice& _device, UInt _count);
    void release();

    // Opens a frame: both buffers locked whole, their old contents given up, the chunks emptied.
    void begin();
    Bool isOpen() const { return m_open; }
    // Writes one sprite, cutting the current chunk when its state differs.
    void add(const sSprite& _sprite, const sSpriteState& _state, const sPlacement& _placement);
    // Queues a unit as a chunk of its own.
    void add(const sUnit& _unit, Int _flags);
    // Closes the frame: unlocks both buffers and closes the current chunk when it holds anything.
    void end();
    // The vertex and index counters of the frame back to 0.
    void resetCounters();

    const std::vector<sChunk>& getChunks() const { return m_chunks; }
    Platform::BufferHandle getVertices() const { return m_vertices; }
    Platform::BufferHandle getIndices() const { return m_indices; }
    UInt getVertexCapacity() const { return m_vertexCapacity; }
    UInt getIndexCapacity() const { return m_indexCapacity; }
    UInt getVertexCount() const { return m_outputVertexCounter; }
    UInt getIndexCount() const { return m_outputIndexCounter; }
    // How often the buffers grew during frames since they were made.
    UInt getGrowCount() const { return m_grows; }

private:
    // Makes room for that many more vertices and indices; false when the buffers cannot hold them.
    Bool reserve(std::uint64_t _vertices, std::uint64_t _indices);
    // New buffers for that many quads; on failure the failing creation's result and its call text.
    Platform::HRESULT create(UInt _quads, Platform::BufferHandle& _vertices, Platform::BufferHandle& _indices, const char*& _call);
    void lock();
    void cutChunk();

    Platform::iGpuDevice* m_device = nullptr;
    Platform::BufferHandle m_vertices = 0, m_indices = 0;
    UInt m_vertexCapacity = 0, m_indexCapacity = 0;
    sSpriteVertex* m_vertexData = nullptr;
    UInt* m_indexData = nullptr;
    Bool m_open = false;
    sChunk m_current;
    std::vector<sChunk> m_chunks;
    UInt m_outputVertexCounter = 0;
    UInt m_outputIndexCounter = 0;
    UInt m_grows = 0;
};

} // namespace Engine
