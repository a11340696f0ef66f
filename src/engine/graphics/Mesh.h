// Meshes: the geometry of 3D units, read from "mesh" files. A mesh keeps its file's vertex and
// 16-bit index bytes and makes its vertex and index buffers from them through the renderer's
// factory, in the managed pool. Three vertex formats are static; the skinned one (AniMesh.h) adds
// blend weights, bone indices and the bones' bind poses.
//
// The file, little-endian, M the marker 'vrok' (the bytes "korv"): M, vertex format, vertex count V,
// index count I, M, V vertices of the format, M, I / 3 triangles of three indices, M; the skinned
// format goes on with the bone count, the bind matrices (16 floats each) and M.
#pragma once

#include "engine/graphics/ResourceFactory.h"
#include "engine/resource/iResource.h"
#include "engine/math/Matrix.h"

#include <vector>

namespace Engine {

// The bytes per vertex of a mesh format: position, then (skinned) three blend weights and four bone
// indices, then the normal, then the texture coordinates; 0 for a format meshes do not have.
constexpr UInt meshStride(ULong _fvf) {
    switch (_fvf) {
        case 0x112: return 32; // position, normal, texture coordinates
        case 0x102: return 20; // position, texture coordinates
        case 0x12: return 24; // position, normal
        case 0x111C: return 48; // position, weights, bone indices, normal, texture coordinates
        default: return 0;
    }
}

class iMesh : public iResource {
public:
    explicit iMesh(const String& _name) : iResource(_name) {}

    Int getType() override { return RT_MESH; }
    virtual const ULong& getVertexFormat() = 0;
    virtual VERTEX_BUFFER getVertexBuffer() = 0;
    virtual INDEX_BUFFER getIndexBuffer() = 0;
    virtual UInt getTriangleCount() = 0;
    virtual UInt getVertexCount() = 0;
    virtual UInt getStride() = 0;
    // The bones' bind poses in model space; null for a static mesh.
    virtual const std::vector<Matrix>* getAnimationData() = 0;
    // The file's vertex bytes, kept as they were read (the renderer skins from them).
    virtual const std::vector<char>& getVertexData() = 0;
    // The farthest a vertex of the file lies from the model's origin (each vertex begins with its
    // position); 0 without vertices. Worked out once for the bytes kept.
    Float getBoundingRadius();

    // The mesh of the file of that name (read through the file manager), of the class its vertex
    // format names, with a count of 1.
    static iMesh* create(const String& _name);
    // The same from the file's bytes.
    static iMesh* create(const String& _name, const char* _data, std::size_t _size);

private:
    Float m_boundingRadius = 0;
    std::size_t m_boundedBytes = 0;
};

template <ULong _fvf>
class cMesh : public iMesh {
public:
    static constexpr UInt kStride = meshStride(_fvf);

    // Reads the file's bytes and makes the buffers.
    cMesh(const String& _name, const char* _data, std::size_t _size);
    ~cMesh() override;

    // Give the buffers back, and make them again from the kept bytes.
    void preUpdate() override;
    void update() override;

    const ULong& getVertexFormat() override { return m_format; }
    VERTEX_BUFFER getVertexBuffer() override { return m_vertexBuffer; }
    INDEX_BUFFER getIndexBuffer() override { return m_indexBuffer; }
    UInt getTriangleCount() override { return m_triangles; }
    UInt getVertexCount() override { return m_vertices; }
    UInt getStride() override { return kStride; }
    const std::vector<Matrix>* getAnimationData() override { return nullptr; }
    const std::vector<char>& getVertexData() override { return m_vertexData; }
    const std::vector<char>& getIndexData() const { return m_indexData; }

protected:
    // Nothing read yet: the skinned mesh reads the geometry and its bones itself.
    explicit cMesh(const String& _name) : iMesh(_name) {}
    // Reads the geometry, up to the marker after the indices; answers where the file goes on.
    std::size_t readGeometry(const char* _data, std::size_t _size);
    void releaseBuffers();

    VERTEX_BUFFER m_vertexBuffer;
    INDEX_BUFFER m_indexBuffer;
    UInt m_triangles = 0;
    UInt m_vertices = 0;
    std::vector<char> m_indexData;
    std::vector<char> m_vertexData;
    ULong m_format = _fvf;
};

extern template class cMesh<0x112>;
extern template class cMesh<0x102>;
extern template class cMesh<0x12>;
extern template class cMesh<0x111C>;

} // namespace Engine
