// Meshes: choosing the class by the file's vertex format, reading the geometry, and the buffers.
#include "engine/graphics/Mesh.h"

#include "engine/core/Guard.h"
#include "engine/graphics/AniMesh.h"
#include "engine/graphics/ByteSource.h"

#include <cmath>
#include <cstring>

namespace Engine {

// Compares squared distances and takes one root at the end: a farthest vertex at (3, 4, 0) gives
// 25, then 5. The number of vertex bytes serves as the cache key, so a mesh without vertices
// matches the initial 0 and answers 0 at once.
Float iMesh::getBoundingRadius() {
    const std::vector<char>& bytes = getVertexData();
    const std::size_t stride = getStride();
    if (bytes.size() == m_boundedBytes) return m_boundingRadius;
    Float farthest = 0;
    if (stride >= 3 * sizeof(Float)) {
        for (std::size_t at = 0; at + stride <= bytes.size(); at += stride) {
            Float p[3];
            // Copied out because the bytes are a plain char array; the stride check above ensures
            // that three floats fit in a vertex.
            std::memcpy(p, bytes.data() + at, sizeof p);
            const Float squared = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
            if (squared > farthest) farthest = squared;
        }
    }
    m_boundingRadius = std::sqrt(farthest);
    m_boundedBytes = bytes.size();
    return m_boundingRadius;
}

iMesh* iMesh::create(const String& _name) {
    return guard("iMesh *iMesh::create(const String &_name)", [&] {
        const std::vector<char> bytes = readResourceFile(_name);
        return create(_name, bytes.data(), bytes.size());
    });
}

// Looks only at the first eight bytes, the marker and the format. The chosen class starts again
// from the first byte, so it is handed the whole data and not the rest after the format.
iMesh* iMesh::create(const String& _name, const char* _data, std::size_t _size) {
    return guard("iMesh *iMesh::create(const String &_name, const char *_data, std::size_t _size)", [&]() -> iMesh* {
        cByteSource in(_data, _size);
        // The size is tested first, so the two reads of four bytes stay inside the data.
        if (_size < 8 || in.u32() != kResourceMarker) throw "Invalid mesh format. File: " + _name;
        switch (in.u32()) {
            case 0x112: return new cMesh<0x112>(_name, _data, _size);
            case 0x102: return new cMesh<0x102>(_name, _data, _size);
            case 0x12: return new cMesh<0x12>(_name, _data, _size);
            case 0x111C: return new cAniMesh<0x111C>(_name, _data, _size);
            default: throw "Undefined vertex format. Resource: " + _name;
        }
    });
}

// When update throws here, the destructor of this class does not run; that is why update gives
// back what it has made before it throws.
template <ULong _fvf>
cMesh<_fvf>::cMesh(const String& _name, const char* _data, std::size_t _size) : iMesh(_name) {
    guard("cMesh<_fvf>::cMesh(const String &_name, const char *_data, std::size_t _size)", [&] {
        readGeometry(_data, _size);
        update();
    });
}

template <ULong _fvf>
cMesh<_fvf>::~cMesh() {
    releaseBuffers();
}

// Reads everything into locals first and fills the two byte arrays after the last marker. The
// position returned lets a skinned mesh go on to its bones.
template <ULong _fvf>
std::size_t cMesh<_fvf>::readGeometry(const char* _data, std::size_t _size) {
    cByteSource in(_data, _size);
    in.marker();
    in.u32(); // the format, which chose the class
    m_vertices = in.u32();
    const UInt indices = in.u32();
    // Whole triangles only: 36 indices make 12 triangles, which take 72 bytes at two bytes an
    // index.
    m_triangles = indices / 3;
    in.marker();
    // Both sizes in 64 bits and checked against the file before anything is kept.
    const std::uint64_t vertexBytes = std::uint64_t(m_vertices) * kStride;
    // In 32 bits, 134217728 vertices of 32 bytes would wrap to a size of 0 and slip past the
    // length check.
    const char* vertices = in.take(vertexBytes);
    in.marker();
    const std::uint64_t indexBytes = std::uint64_t(m_triangles) * 6;
    const char* indexBytesAt = in.take(indexBytes);
    in.marker();
    m_vertexData.assign(vertices, vertices + vertexBytes);
    m_indexData.assign(indexBytesAt, indexBytesAt + indexBytes);
    // An index past the vertices would make every draw of the mesh read outside its buffer.
    for (std::size_t k = 0; k + 1 < m_indexData.size(); k += 2) {
        // Low byte first: 2C 01 is index 300. Without the unsigned casts, a byte from 80 up would
        // be sign-extended and spoil the value.
        const UInt index =
            static_cast<unsigned char>(m_indexData[k]) | (UInt(static_cast<unsigned char>(m_indexData[k + 1])) << 8);
        if (index >= m_vertices) throw "Invalid resource format";
    }
    return in.position();
}

// Clears the handles even when there is no factory, so a repeated call releases nothing twice.
template <ULong _fvf>
void cMesh<_fvf>::releaseBuffers() {
    iResourceFactory* factory = iResourceFactory::instance();
    if (factory && m_vertexBuffer) factory->releaseBuffer(m_vertexBuffer);
    if (factory && m_indexBuffer) factory->releaseBuffer(m_indexBuffer);
    m_vertexBuffer = VERTEX_BUFFER();
    m_indexBuffer = INDEX_BUFFER();
}

// The vertex and index bytes stay in memory, so update can rebuild the buffers without reading the
// file.
template <ULong _fvf>
void cMesh<_fvf>::preUpdate() {
    guard("void cMesh<_fvf>::preUpdate()", [&] { releaseBuffers(); });
}

template <ULong _fvf>
void cMesh<_fvf>::update() {
    guard("void cMesh<_fvf>::update()", [&] {
        releaseBuffers();
        // Without a renderer there is no device to make buffers on; the next update makes them.
        iResourceFactory* factory = iResourceFactory::instance();
        // A mesh without vertices or triangles keeps empty buffer handles, which is not an error.
        if (!factory || m_vertices == 0 || m_triangles == 0) return;
        factory->getResource(m_triangles * 3, m_indexBuffer, RLT_MANAGED);
        factory->getResource(m_vertices, kStride, _fvf, m_vertexBuffer, RLT_MANAGED);
        // One buffer may exist without the other; both are given up, so the mesh never keeps half
        // a pair.
        if (!m_indexBuffer || !m_vertexBuffer) {
            releaseBuffers();
            throw "Can't create the mesh's buffers.";
        }
        const auto fill = [&](const sDeviceObject& buffer, const std::vector<char>& bytes) {
            void* data = nullptr;
            if (Platform::failed(factory->lockBuffer(buffer, data)) || !data) {
                releaseBuffers();
                throw "Can't lock the mesh's buffers.";
            }
            std::memcpy(data, bytes.data(), bytes.size());
            factory->unlockBuffer(buffer);
        };
        fill(m_vertexBuffer, m_vertexData);
        fill(m_indexBuffer, m_indexData);
    });
}

template class cMesh<0x112>;
template class cMesh<0x102>;
template class cMesh<0x12>;
// The base of the skinned mesh. The member definitions live in this source file, so a further
// format needs an instantiation here as well as a stride and a case in create.
template class cMesh<0x111C>;

} // namespace Engine
