// Meshes through the cache on the recording device: every vertex format of the files, the kept
// bytes and the managed buffers made from them, their release and remaking, and one table of
// damaged files with the message each one fails with.
#include "engine/graphics/AniMesh.h"
#include "support/Errors.h"
#include "support/GraphicsFixture.h"
#include "writers/AssetWriters.h"

#include <cstring>

using namespace Engine;
using namespace TestSupport;
using Platform::Headless::eGpuCall;

namespace {

// Writes generated mesh files under the fixture's root, starts the engine, loads them through the
// cache and compares what each mesh reports with the bytes the recording device holds. The
// expected values come from the same Assets model that the file was written from, so a test alters
// either the model or the finished bytes. A mesh's buffer handle is the key to the device's record
// of that buffer, which is how contents, pool and release are checked.
void writeBytes(const std::filesystem::path& _path, const Assets::Bytes& _bytes) {
    std::filesystem::create_directories(_path.parent_path());
    std::ofstream out(_path, std::ios::binary);
    out.write(_bytes.data(), static_cast<std::streamsize>(_bytes.size()));
}

// _size must not exceed the length of _b, because the end iterator is computed from it unchecked.
Assets::Bytes cut(const Assets::Bytes& _b, std::size_t _size) {
    return Assets::Bytes(_b.begin(), _b.begin() + static_cast<std::ptrdiff_t>(_size));
}

// Takes the file by value, so the caller's good bytes stay intact for the next case. _at + 4 must
// lie within the file.
Assets::Bytes patched(Assets::Bytes _b, std::size_t _at, std::uint32_t _v) {
    std::memcpy(&_b[_at], &_v, 4);
    return _b;
}

} // namespace

class MeshTest : public cGraphicsFixture {
protected:
    Platform::Headless::cRecordingDevice& device() { return *Platform::Headless::gpu().m_device; }
    // Copies the contents out of the device's record, so the result stays usable after the mesh
    // gives its buffer back. The handle must be live: after preUpdate() the mesh has none until
    // update() has run.
    const std::vector<unsigned char> bufferBytes(const sDeviceObject& _buffer) {
        const auto& b = device().m_buffers.at(_buffer.handle);
        return {b.bytes.get(), b.bytes.get() + b.size};
    }
};

// The strides follow from the fields of a vertex: position 12 bytes, normal 12, texture
// coordinates 8. So 0x112 takes 32, 0x102 without the normal 20, and 0x12 without the coordinates
// 24. The skinned figure adds three float weights and four index bytes: 32 + 12 + 4 = 48.
TEST_F(MeshTest, everyFormatLoadsThroughTheCacheWithItsBytesInManagedBuffers) {
    struct sCase {
        const char* name;
        Assets::sMesh mesh;
        UInt stride;
    } cases[] = {
        {"Models/box.mesh", Assets::box(0x112, 1), 32},
        {"Models/box_textured.mesh", Assets::box(0x102, 1), 20},
        {"Models/box_plain.mesh", Assets::box(0x12, 1), 24},
        {"Models/figure.mesh", Assets::figure(), 48},
    };
    for (const sCase& c : cases) writeBytes(root() / c.name, Assets::meshFile(c.mesh));
    start();
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        iMesh* mesh = static_cast<iMesh*>(cache().getMesh(c.name));
        // The static_cast above checks nothing at run time, so the type is asserted before the
        // mesh is used.
        ASSERT_EQ(mesh->getType(), RT_MESH);
        EXPECT_EQ(mesh->getVertexFormat(), c.mesh.format);
        EXPECT_EQ(mesh->getStride(), c.stride);
        EXPECT_EQ(mesh->getVertexCount(), c.mesh.vertices.size());
        EXPECT_EQ(mesh->getTriangleCount(), c.mesh.indices.size() / 3);
        const Assets::Bytes vertices = Assets::vertexBytes(c.mesh.format, c.mesh.vertices);
        EXPECT_EQ(mesh->getVertexData(), std::vector<char>(vertices.begin(), vertices.end()));
        // The file's bytes are the buffers' contents, both in the managed pool.
        const auto vb = bufferBytes(mesh->getVertexBuffer());
        EXPECT_EQ(std::memcmp(vb.data(), vertices.data(), vertices.size()), 0);
        EXPECT_EQ(vb.size(), vertices.size());
        const auto ib = bufferBytes(mesh->getIndexBuffer());
        // Indices are 16-bit, hence two bytes each. The size is asserted first because memcmp
        // reads ib.size() bytes from the model's indices too.
        ASSERT_EQ(ib.size(), c.mesh.indices.size() * 2);
        EXPECT_EQ(std::memcmp(ib.data(), c.mesh.indices.data(), ib.size()), 0);
        EXPECT_EQ(device().m_buffers.at(mesh->getVertexBuffer().handle).pool, Platform::ePool::Managed);
        EXPECT_EQ(device().m_buffers.at(mesh->getIndexBuffer().handle).pool, Platform::ePool::Managed);
        if (c.mesh.format == 0x111C) {
            ASSERT_NE(mesh->getAnimationData(), nullptr);
            ASSERT_EQ(mesh->getAnimationData()->size(), 5u);
            // Row 3 of a matrix holds its translation, so this is the x offset of the last of the
            // five bones.
            EXPECT_EQ((*mesh->getAnimationData())[4].m[3][0], 0.37f);
        } else {
            EXPECT_EQ(mesh->getAnimationData(), nullptr);
        }
        // preUpdate gives both buffers back, update makes them again from the kept bytes.
        const UInt handle = mesh->getVertexBuffer().handle;
        mesh->preUpdate();
        EXPECT_FALSE(mesh->getVertexBuffer());
        EXPECT_FALSE(mesh->getIndexBuffer());
        EXPECT_EQ(device().m_buffers.count(handle), 0u);
        mesh->update();
        EXPECT_EQ(bufferBytes(mesh->getVertexBuffer()).size(), vertices.size());
        mesh->release();
    }
    // The sample data's meshes are the same models.
    std::ifstream in(std::string(QUORVIN_DATA_DIR) + "/Models/figure.mesh", std::ios::binary);
    // The whole file is compared byte for byte, so a change to figure() or to the mesh writer also
    // calls for a new sample file.
    const Assets::Bytes sample{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(sample, Assets::meshFile(Assets::figure()));
}

TEST_F(MeshTest, aPartialTriangleIsNotReadAndASkinnedMeshMayHaveNoBones) {
    Assets::sMesh ten = Assets::box(0x12, 1);
    // Ten indices give 10 / 3 = 3 triangles and the tenth is dropped: 9 indices of 2 bytes leave
    // an 18-byte buffer.
    ten.indices.resize(10);
    Assets::sMesh boneless = Assets::box(0x111C, 1);
    boneless.bones.clear();
    writeBytes(root() / "ten.mesh", Assets::meshFile(ten));
    writeBytes(root() / "boneless.mesh", Assets::meshFile(boneless));
    start();
    iMesh* mesh = static_cast<iMesh*>(cache().getMesh("ten.mesh"));
    EXPECT_EQ(mesh->getTriangleCount(), 3u);
    EXPECT_EQ(bufferBytes(mesh->getIndexBuffer()).size(), 18u);
    iMesh* skinned = static_cast<iMesh*>(cache().getMesh("boneless.mesh"));
    // A skinned mesh without bones answers an empty list, not the null that marks an unskinned
    // format.
    ASSERT_NE(skinned->getAnimationData(), nullptr);
    EXPECT_TRUE(skinned->getAnimationData()->empty());
    // Meshes are a kind with device objects: the cache's device reset gives their buffers up and
    // makes them again.
    cache().preResetGraphics();
    EXPECT_FALSE(mesh->getVertexBuffer());
    EXPECT_FALSE(skinned->getIndexBuffer());
    cache().restoreGraphics();
    EXPECT_EQ(bufferBytes(mesh->getIndexBuffer()).size(), 18u);
    EXPECT_TRUE(skinned->getVertexBuffer());
}

TEST_F(MeshTest, aDamagedFileFailsWithItsMessageAndTheCacheKeepsNothing) {
    const Assets::sMesh skinned = Assets::figure();
    const Assets::Bytes good = Assets::meshFile(skinned);
    const Assets::sMeshLayout at = Assets::meshLayout(skinned);
    const std::string end = "Unexpected end of source", invalid = "Invalid resource format";
    Assets::sMesh pastVertices = Assets::box(0x112, 1);
    // The box has 24 vertices, so 23 is the highest valid index and 24 the first one past the end.
    pastVertices.indices[5] = 24;
    // The header fields are four bytes each: marker at 0, format at 4, vertex count at 8, index
    // count at 12, second marker at 16. So 7 bytes end inside the format and 10 inside the vertex
    // count. Further on, vertices + 100 stops 4 bytes into the third 48-byte vertex, and bones +
    // 64 * 4 + 10 stops 10 bytes into the fifth matrix.
    struct sCase {
        const char* what;
        Assets::Bytes bytes;
        std::string error;
    } cases[] = {
        {"shorter than the marker and format", cut(good, 7), "Invalid mesh format. File: bad.mesh"},
        {"a wrong first marker", patched(good, 0, 0x6B6F7276), "Invalid mesh format. File: bad.mesh"},
        {"format 0x142", patched(good, 4, 0x142), "Undefined vertex format. Resource: bad.mesh"},
        {"cut in the vertex count", cut(good, 10), end},
        {"cut in the index count", cut(good, 14), end},
        {"cut before the second marker", cut(good, 16), end},
        {"a wrong second marker", patched(good, 16, 0), invalid},
        {"cut in the vertices", cut(good, at.vertices + 100), end},
        {"ending right after the vertices", cut(good, at.vertexMarker), end},
        {"a wrong marker after the vertices", patched(good, at.vertexMarker, 1), invalid},
        {"cut in the indices", cut(good, at.indices + 3), end},
        {"a wrong marker after the indices", patched(good, at.indexMarker, 1), invalid},
        {"cut before the bone count", cut(good, at.boneCount), end},
        {"cut in the bind matrices", cut(good, at.bones + 64 * 4 + 10), end},
        {"cut before the last marker", cut(good, at.boneMarker), end},
        {"a wrong last marker", patched(good, at.boneMarker, 1), invalid},
        {"an index past the vertices", Assets::meshFile(pastVertices), invalid},
        {"a huge vertex count", patched(good, 8, 0xFFFFFFFFu), end},
        {"a huge index count", patched(good, 12, 0xFFFFFFFFu), end},
        {"a huge bone count", patched(good, at.boneCount, 0x7FFFFFFFu), end},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k)
        writeBytes(root() / ("bad" + std::to_string(k) + ".mesh"), cases[k].bytes);
    start();
    // Counted after start(), so buffers made by the start itself do not enter the comparison at
    // the end.
    const Int buffersBefore = device().count(eGpuCall::CreateVertexBuffer);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].what);
        // Each case has its own file name, so no load can be answered by an earlier one. Messages
        // that quote the name get bad.mesh replaced to match, such as bad0.mesh for the first
        // case.
        const String name = "bad" + std::to_string(k) + ".mesh";
        std::string expected = cases[k].error;
        if (const auto p = expected.find("bad.mesh"); p != std::string::npos) expected.replace(p, 8, name);
        EXPECT_EQ(errorOf([&] { cache().getMesh(name); }), expected);
    }
    RESOURCE_MAP cached;
    cache().getResourceList(cached);
    EXPECT_TRUE(cached.empty());
    // No buffer was made for any of them.
    EXPECT_EQ(device().count(eGpuCall::CreateVertexBuffer), buffersBefore);
}
