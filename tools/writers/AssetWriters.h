// Writers of the binary asset files the engine reads (bitmap fonts, meshes, animations) and the
// simple models of the sample data: used by the generators of the data set and by the tests, which
// make their fixtures, damaged ones included, from the same bytes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Assets {

using Bytes = std::vector<char>;
// 16 floats, row-major, row vectors multiplied from the left, translation in the fourth row.
using Matrix16 = std::array<float, 16>;

Matrix16 identity();
Matrix16 translation(float _x, float _y, float _z);
Matrix16 scaling(float _x, float _y, float _z);
// Rotation by angle radians about the x, y or z axis (row-vector convention: p × R).
Matrix16 rotationX(float _angle);
Matrix16 rotationY(float _angle);
Matrix16 rotationZ(float _angle);
// a × b.
Matrix16 multiply(const Matrix16& _a, const Matrix16& _b);

// ---- bitmap fonts ------------------------------------------------------------------------------

struct sFontRange {
    std::uint16_t first = 0, last = 0, firstGlyph = 0;
};
struct sGlyph {
    float s0 = 0, t0 = 0, s1 = 0, t1 = 0, advance = 0;
};
// "tnof", the range count, the ranges, the glyph count, the glyphs.
Bytes fontFile(const std::vector<sFontRange>& _ranges, const std::vector<sGlyph>& _glyphs);

// ---- meshes --------------------------------------------------------------------------------------

// The vertex formats of mesh files.
constexpr std::uint32_t kFvfPositionNormalTex = 0x112;
constexpr std::uint32_t kFvfPositionTex = 0x102;
constexpr std::uint32_t kFvfPositionNormal = 0x12;
constexpr std::uint32_t kFvfSkinned = 0x111C;
constexpr std::uint32_t kMarker = 0x76726F6Bu; // 'vrok': the bytes "korv"

// A vertex with every field a format may hold; each format writes its own fields of it.
struct sVertex {
    float x = 0, y = 0, z = 0;
    float weights[3] = {1, 0, 0};
    std::uint8_t bones[4] = {0, 0, 0, 0};
    float nx = 0, ny = 0, nz = 0;
    float u = 0, v = 0;
};
struct sMesh {
    std::uint32_t format = kFvfPositionNormalTex;
    std::vector<sVertex> vertices;
    std::vector<std::uint16_t> indices; // three per triangle
    std::vector<Matrix16> bones; // bind poses, for the skinned format only
};
// Bytes per vertex of the format; 0 for another format.
std::uint32_t stride(std::uint32_t _format);
Bytes vertexBytes(std::uint32_t _format, const std::vector<sVertex>& _vertices);
// The whole file: marker, format, vertex count, index count, marker, vertices, marker, indices,
// marker, and for the skinned format the bone count, the bind matrices and a marker.
Bytes meshFile(const sMesh& _mesh);
// Where the fields of a mesh file start, for cutting and patching one.
struct sMeshLayout {
    std::size_t vertices = 20; // after the header and its marker
    std::size_t vertexMarker = 0, indices = 0, indexMarker = 0, boneCount = 0, bones = 0, boneMarker = 0, end = 0;
};
sMeshLayout meshLayout(const sMesh& _mesh);

// ---- animations ------------------------------------------------------------------------------------

struct sKey {
    Matrix16 matrix = identity();
    float time = 0;
};
struct sBone {
    std::uint32_t parent = 0xFFFFFFFFu; // none
    std::vector<sKey> keys;
};
struct sAnimation {
    float duration = 1;
    std::vector<sBone> bones;
};
// Marker, bone count, duration, then per bone: key count, parent, the keys (matrix, time), marker.
Bytes animationFile(const sAnimation& _animation);

// ---- the sample models -----------------------------------------------------------------------------

// A box of side 2 × half centred on the origin in one of the static formats (or the skinned one,
// every vertex on bone 0): 24 vertices, 12 triangles, outward normals, each face wound so that the
// cross product of its edges points outwards.
sMesh box(std::uint32_t _format, float _half);
// A man-like figure of boxes on five bones: 0 the body (root), 1 and 2 the legs, 3 and 4 the arms,
// standing on y = 0 with its head up (+y).
sMesh figure();
// The figure walking: the legs and arms swing about their joints, the body bobs; one second.
sAnimation walk();

// The figure's other looks, each over one second of its own time, on the same five bones (the limbs
// children of the body), beginning and ending in the same pose so that each may loop. Forward is -z.
// Standing: a slow lean from side to side about the soles, the arms hanging.
sAnimation sway();
// Walking bent forward at the hips with short steps, the arms hanging before the body.
sAnimation stoopedWalk();
// Walking with both arms held forward round a load (carriedBox), the legs swinging.
sAnimation carry();
// Falling on the back about the soles, lying still, getting up again.
sAnimation fallAndRise();
// Bent forward, the right arm raised high slowly and struck down in front (handBox).
sAnimation hammer();
// Both arms thrown up sideways with two hops.
sAnimation cheer();

// Boxes held by the figure, skinned on its skeleton (the figure's five bind poses, every vertex on
// one bone), so that they follow its animations. The one carried before the chest, on the body,
// between the arms as carry() holds them:
sMesh carriedBox();
// The one in the right hand, on the right arm (bone 4).
sMesh handBox();

// The start point's caravan: a cart on six bones, 0 the body (root) with its load, 1 to 4 the
// wheels (front left, front right, back left, back right; children of the body, their axles along
// x), 5 the ox before it; standing on y = 0, its front towards -z, 2.4 long.
sMesh caravan();
// The caravan driving, one second that loops: the wheels turn a quarter turn (their square sides
// make it seamless) under the level body, and the ox nods twice.
sAnimation drive();
// The exit bridge's caravan: the start point's cart with a cover over its load on a seventh bone
// (6, a child of the body) hinged at the back edge of the load's top; the cover lies closed in its
// bind pose.
sMesh coveredCaravan();
// The cover closing, one second meant to be held at its end: it swings down about its hinge from
// open (its front edge raised and turned back, 110 degrees) to closed; the cart stands still.
sAnimation closeCover();
// The covered caravan driving: the drive, the cover closed.
sAnimation coveredDrive();

// The mesh placed by a rigid transform (turns and a shift, p × M): its vertices, their normals and
// its bind poses.
sMesh placed(sMesh _mesh, const Matrix16& _placement);
// The animation placed alike: the keys of its root bones (those without a parent), which carry the
// others. A mesh and an animation placed alike pose the same figure placed.
sAnimation placed(sAnimation _animation, const Matrix16& _placement);

} // namespace Assets
