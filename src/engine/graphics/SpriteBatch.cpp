// Sprites written into the frame's buffers and grouped into chunks; the buffers and their growth.
#include "engine/graphics/SpriteBatch.h"

#include "engine/core/FatalError.h"
#include "engine/graphics/Shader.h"

#include <algorithm>
#include <cstring>

namespace Engine {

using namespace Platform;

// ---- the sprite record ------------------------------------------------------------------------

sSprite::sSprite(const sSprite& other)
    : subdivisions(other.subdivisions), shader(other.shader), left(other.left), top(other.top), right(other.right),
      bottom(other.bottom), constants(other.constants) {
    std::copy(std::begin(other.corners), std::end(other.corners), std::begin(corners));
    // The copy takes a reference of its own because every sSprite destructor releases one. The
    // constants are shared by pointer only, so their list must outlive both records.
    if (shader) shader->addRef();
}

sSprite& sSprite::operator=(const sSprite& other) {
    if (this == &other) return *this;
    setShader(other.shader);
    std::copy(std::begin(other.corners), std::end(other.corners), std::begin(corners));
    subdivisions = other.subdivisions;
    left = other.left;
    top = other.top;
    right = other.right;
    bottom = other.bottom;
    constants = other.constants;
    return *this;
}

sSprite::~sSprite() {
    if (shader) shader->release();
}

void sSprite::setShader(cShader* _shader) {
    // Adding before releasing matters when the same shader is set again: released first, its last
    // reference could go and the pointer would dangle.
    if (_shader) _shader->addRef();
    if (shader) shader->release();
    shader = _shader;
}

// ---- the buffers ------------------------------------------------------------------------------

namespace {

constexpr UInt kVerticesPerQuad = 4;
constexpr UInt kIndicesPerQuad = 6;

// Constants are compared by address, so equal lists at two addresses still split a chunk. The
// texture scales are left out because add has already multiplied them into the vertices.
Bool sameState(const sChunk& chunk, const sSpriteState& state) {
    return chunk.texture == state.texture && chunk.flags == state.flags && chunk.shader == state.shader && chunk.constants == state.constants;
}

// The packed colour of the four corners weighted for grid point (s, t).
UInt blendColours(const sSprite& sprite, Float s, Float t) {
    const DXColor c0(sprite.corners[0].color), c1(sprite.corners[1].color), c2(sprite.corners[2].color), c3(sprite.corners[3].color);
    // Corners 0 and 1 share s = 0, corners 2 and 3 share s = 1. The weights sum to 1: s = 0.25, t
    // = 0.5 gives 0.375, 0.375, 0.125 and 0.125.
    const Float w0 = (1 - s) * (1 - t), w1 = (1 - s) * t, w2 = s * (1 - t), w3 = s * t;
    const DXColor c(c0.r * w0 + c1.r * w1 + c2.r * w2 + c3.r * w3, c0.g * w0 + c1.g * w1 + c2.g * w2 + c3.g * w3,
                    c0.b * w0 + c1.b * w1 + c2.b * w2 + c3.b * w3, c0.a * w0 + c1.a * w1 + c2.a * w2 + c3.a * w3);
    return c.pack();
}

} // namespace

// Leaves the batch's own buffers alone, so reserve can try for bigger ones while the present pair
// stays in use. It yields both handles or, on failure, two zeros.
HRESULT cSpriteBatch::create(UInt _quads, BufferHandle& _vertices, BufferHandle& _indices, const char*& _call) {
    // A quad takes 4 × 24 = 96 bytes of vertices and 6 × 4 = 24 of indices. At kMaxQuads that is
    // 100,663,296 and 25,165,824 bytes, which a 32-bit count still holds.
    const UInt vertexBytes = _quads * kVerticesPerQuad * sizeof(sSpriteVertex);
    const UInt indexBytes = _quads * kIndicesPerQuad * sizeof(UInt);
    constexpr UInt usage = USAGE_DYNAMIC | USAGE_WRITEONLY;
    _vertices = _indices = 0;
    HRESULT r = m_device->createIndexBuffer(indexBytes, usage, eIndexFormat::Index32, ePool::Default, _indices);
    if (failed(r)) r = m_device->createIndexBuffer(indexBytes, usage, eIndexFormat::Index32, ePool::Managed, _indices);
    if (failed(r)) {
        _indices = 0;
        _call = "CreateIndexBuffer(...)";
        return r;
    }
    r = m_device->createVertexBuffer(vertexBytes, usage, kSpriteFvf, ePool::Default, _vertices);
    if (failed(r)) r = m_device->createVertexBuffer(vertexBytes, usage, kSpriteFvf, ePool::Managed, _vertices);
    if (failed(r)) {
        // The index buffer already exists at this point and would be lost if only the vertex
        // failure were returned.
        m_device->releaseBuffer(_indices);
        _vertices = _indices = 0;
        _call = "CreateVertexBuffer(...)";
        return r;
    }
    return S_OK;
}

void cSpriteBatch::resize(iGpuDevice& _device, UInt _count) {
    release();
    m_device = &_device;
    // A count of 0 still gives one quad, so the capacities are never 0 after a successful resize.
    const UInt quads = std::clamp<UInt>(_count, 1, kMaxQuads);
    BufferHandle vertices = 0, indices = 0;
    const char* call = "";
    if (const HRESULT r = create(quads, vertices, indices, call); failed(r)) dxErrorReport(r, call);
    m_vertices = vertices;
    m_indices = indices;
    m_vertexCapacity = quads * kVerticesPerQuad;
    m_indexCapacity = quads * kIndicesPerQuad;
    m_grows = 0;
}

void cSpriteBatch::release() {
    if (m_device) {
        // Buffers of an open frame are still locked and must be unlocked before they are released.
        // A second call finds the frame closed and both handles 0, and releases nothing.
        if (m_open) {
            m_device->unlockBuffer(m_vertices);
            m_device->unlockBuffer(m_indices);
        }
        if (m_vertices) m_device->releaseBuffer(m_vertices);
        if (m_indices) m_device->releaseBuffer(m_indices);
    }
    m_open = false;
    m_vertices = m_indices = 0;
    m_vertexCapacity = m_indexCapacity = 0;
    m_vertexData = nullptr;
    m_indexData = nullptr;
}

void cSpriteBatch::lock() {
    void* vertices = nullptr;
    void* indices = nullptr;
    if (const HRESULT r = m_device->lockBuffer(m_indices, 0, m_indexCapacity * sizeof(UInt), LOCK_DISCARD, indices); failed(r)) {
        dxErrorReport(r, "m_indices->Lock(0, m_index_capacity * sizeof(UInt), &data, D3DLOCK_DISCARD)");
    }
    if (const HRESULT r = m_device->lockBuffer(m_vertices, 0, m_vertexCapacity * sizeof(sSpriteVertex), LOCK_DISCARD, vertices); failed(r)) {
        // The index buffer was locked just before, so it is unlocked here rather than left locked
        // without its partner.
        m_device->unlockBuffer(m_indices);
        dxErrorReport(r, "m_vertices->Lock(0, m_vertex_capacity * sizeof(sSpriteVertex), &data, D3DLOCK_DISCARD)");
    }
    m_indexData = static_cast<UInt*>(indices);
    m_vertexData = static_cast<sSpriteVertex*>(vertices);
}

// Does nothing without a device or inside an open frame. The counters are not touched, yet the
// first chunk starts at vertex 0 and index 0, so resetCounters has to run between frames.
void cSpriteBatch::begin() {
    if (!m_device || m_open) return;
    lock();
    // Set only after lock has returned, so an exception from it leaves the frame closed.
    m_open = true;
    m_current = sChunk();
    m_chunks.clear();
}

void cSpriteBatch::end() {
    if (!m_open) return;
    m_device->unlockBuffer(m_indices);
    m_device->unlockBuffer(m_vertices);
    m_vertexData = nullptr;
    m_indexData = nullptr;
    m_open = false;
    // A unit's chunk has no triangles but must be kept, hence the second test. A chunk with
    // neither, as in an empty frame, is dropped.
    if (m_current.triangles > 0 || m_current.unit) m_chunks.push_back(m_current);
    m_current = sChunk();
}

void cSpriteBatch::resetCounters() {
    m_outputVertexCounter = 0;
    m_outputIndexCounter = 0;
}

// The sums are 64-bit because a finely divided sprite can ask for more than 32 bits hold. On false
// the old buffers, their locks and the counters are unchanged, so the frame goes on without that
// sprite.
Bool cSpriteBatch::reserve(std::uint64_t _vertices, std::uint64_t _indices) {
    const std::uint64_t needVertices = std::uint64_t(m_outputVertexCounter) + _vertices;
    const std::uint64_t needIndices = std::uint64_t(m_outputIndexCounter) + _indices;
    if (needVertices <= m_vertexCapacity && needIndices <= m_indexCapacity) return true;
    // Enough quads for both, at least twice the present size, at most the limit.
    const std::uint64_t quadsForVertices = (needVertices + kVerticesPerQuad - 1) / kVerticesPerQuad;
    // The larger need decides: a sprite with 10 subdivisions has 121 vertices, worth 31 quads, but
    // 600 indices, worth 100.
    const std::uint64_t quadsForIndices = (needIndices + kIndicesPerQuad - 1) / kIndicesPerQuad;
    const std::uint64_t needed = std::max(quadsForVertices, quadsForIndices);
    if (needed > kMaxQuads) return false;
    const std::uint64_t present = m_vertexCapacity / kVerticesPerQuad;
    // Doubling keeps growth rare. With 100 quads full, one more plain sprite needs 101, and the
    // new buffers get 200.
    const UInt quads = static_cast<UInt>(std::min<std::uint64_t>(std::max(needed, 2 * present), kMaxQuads));
    BufferHandle vertices = 0, indices = 0;
    const char* call = "";
    if (failed(create(quads, vertices, indices, call))) return false;
    void* vertexData = nullptr;
    void* indexData = nullptr;
    const UInt vertexCapacity = quads * kVerticesPerQuad, indexCapacity = quads * kIndicesPerQuad;
    // Both new buffers are locked before the old ones are given up, so each failure below only has
    // to undo the new pair.
    if (failed(m_device->lockBuffer(indices, 0, indexCapacity * sizeof(UInt), LOCK_DISCARD, indexData))) {
        m_device->releaseBuffer(vertices);
        m_device->releaseBuffer(indices);
        return false;
    }
    if (failed(m_device->lockBuffer(vertices, 0, vertexCapacity * sizeof(sSpriteVertex), LOCK_DISCARD, vertexData))) {
        m_device->unlockBuffer(indices);
        m_device->releaseBuffer(vertices);
        m_device->releaseBuffer(indices);
        return false;
    }
    // What the frame wrote so far moves along; the chunks keep their offsets.
    std::memcpy(vertexData, m_vertexData, std::size_t(m_outputVertexCounter) * sizeof(sSpriteVertex));
    std::memcpy(indexData, m_indexData, std::size_t(m_outputIndexCounter) * sizeof(UInt));
    // Only now may the old buffers be unlocked, since the copies above read through pointers into
    // them.
    m_device->unlockBuffer(m_vertices);
    m_device->unlockBuffer(m_indices);
    m_device->releaseBuffer(m_vertices);
    m_device->releaseBuffer(m_indices);
    m_vertices = vertices;
    m_indices = indices;
    // Write pointers taken before a growth are stale from here on, so add fetches its own after
    // calling reserve.
    m_vertexData = static_cast<sSpriteVertex*>(vertexData);
    m_indexData = static_cast<UInt*>(indexData);
    m_vertexCapacity = vertexCapacity;
    m_indexCapacity = indexCapacity;
    ++m_grows;
    return true;
}

void cSpriteBatch::cutChunk() {
    m_chunks.push_back(m_current);
    sChunk next;
    // The new chunk begins where the closed one ends: after two plain sprites, at vertex 8 and
    // index 12. Its drawing state is still blank and the caller must fill it in.
    next.firstVertex = m_current.firstVertex + m_current.vertices;
    next.startIndex = m_outputIndexCounter;
    m_current = next;
}

void cSpriteBatch::add(const sSprite& _sprite, const sSpriteState& _state, const sPlacement& _placement) {
    if (!m_open) return;
    const UInt n = _sprite.subdivisions;
    // A grid this fine could never fit the buffers.
    if (n >= kMaxQuads) return;
    // Widened before squaring, as n may be close to 2^20 and the square close to 2^40.
    const std::uint64_t side = std::uint64_t(n) + 1;
    if (!reserve(side * side, std::uint64_t(n) * n * 6)) return;

    // A unit's chunk is always closed before a sprite. The frame's first sprite cuts nothing,
    // because the blank chunk from begin is still free to take its state.
    if ((m_outputVertexCounter > 0 || m_current.unit) && (m_current.unit || !sameState(m_current, _state))) cutChunk();
    if (m_outputVertexCounter == 0 || m_current.vertices == 0) {
        m_current.texture = _state.texture;
        m_current.flags = _state.flags;
        m_current.shader = _state.shader;
        m_current.constants = _state.constants;
    }

    const auto& p = _sprite.corners;
    // Indices count from the start of the buffer, not of the chunk, so they stay right when the
    // buffers grow and chunks are cut.
    const UInt base = m_outputVertexCounter;
    sSpriteVertex* out = m_vertexData + base;
    const Float du = _sprite.right - _sprite.left, dv = _sprite.bottom - _sprite.top;
    for (UInt i = 0; i <= n; ++i) {
        // s runs from the top edge to the bottom, t from left to right. With 0 subdivisions the
        // guard avoids dividing by 0, and the sprite becomes one vertex at corner 0 with no
        // triangles.
        const Float s = n ? static_cast<Float>(i) / static_cast<Float>(n) : 0.0f;
        for (UInt j = 0; j <= n; ++j) {
            const Float t = n ? static_cast<Float>(j) / static_cast<Float>(n) : 0.0f;
            // Bilinear blend of the corners, so a skewed quad bends evenly over the grid. With x
            // at 0, 100, 0 and 80, the middle point gets 50 + 0.25 × (80 - 100) = 45.
            Float x = p[0].x + s * (p[2].x - p[0].x) + t * (p[1].x - p[0].x) + s * t * (p[3].x - p[2].x - p[1].x + p[0].x);
            Float y = p[0].y + s * (p[2].y - p[0].y) + t * (p[1].y - p[0].y) + s * t * (p[3].y - p[2].y - p[1].y + p[0].y);
            if (_placement.fullScreen) {
                x = x * _placement.scaleX + _placement.offsetX;
                y = y * _placement.scaleY + _placement.offsetY;
            } else {
                // This Direct3D pipeline puts pixel centres at whole coordinates, so the shift
                // lines texels up with pixels: an edge from 0 to 64 becomes -0.5 to 63.5.
                x -= 0.5f;
                y -= 0.5f;
            }
            sSpriteVertex& v = *out++;
            v.x = x;
            v.y = y;
            v.z = 0;
            v.color = blendColours(_sprite, s, t);
            // The scale turns image coordinates into texture coordinates: an image filling 100 of
            // 128 texels has scale 0.78125, so its right edge at 1 lands there.
            v.u = (_sprite.left + du * t) * _state.uScale;
            v.v = (_sprite.top + dv * s) * _state.vScale;
        }
    }

    UInt* index = m_indexData + m_outputIndexCounter;
    for (UInt i = 0; i < n; ++i) {
        for (UInt j = 0; j < n; ++j) {
            // a is the cell's top left and b the point below it, one row of n + 1 further. With n
            // = 1 and base 8 the six indices are 8, 10, 9, 9, 10, 11.
            const UInt a = base + i * (n + 1) + j;
            const UInt b = a + n + 1;
            *index++ = a;
            *index++ = b;
            *index++ = a + 1;
            *index++ = a + 1;
            *index++ = b;
            *index++ = b + 1;
        }
    }

    // The narrowing loses nothing: reserve has held the total to 4 × kMaxQuads vertices, and
    // likewise the index count to 6 × kMaxQuads.
    const UInt vertices = static_cast<UInt>(side * side);
    m_current.vertices += vertices;
    m_current.triangles += 2 * n * n;
    m_outputVertexCounter += vertices;
    m_outputIndexCounter += 6 * n * n;
}

void cSpriteBatch::add(const sUnit& _unit, Int _flags) {
    if (!m_open) return;
    // A unit writes no vertices or indices, so only the chunk list records its place among the
    // sprites. As the frame's first entry it takes over the blank chunk instead of leaving an
    // empty one.
    if (m_outputVertexCounter > 0 || m_current.unit) cutChunk();
    m_current.texture = 0;
    m_current.shader = 0;
    m_current.constants = nullptr;
    m_current.unit = &_unit;
    m_current.flags = _flags;
}

} // namespace Engine
