// The asset writers: little-endian fields in the files' order, and the sample models built from boxes.
#include "writers/AssetWriters.h"

#include <cmath>
#include <cstring>

namespace Assets {

namespace {

void put32(Bytes& _out, std::uint32_t _v) {
    for (int k = 0; k < 4; ++k) _out.push_back(static_cast<char>((_v >> (8 * k)) & 0xFF));
}
void put16(Bytes& _out, std::uint16_t _v) {
    _out.push_back(static_cast<char>(_v & 0xFF));
    _out.push_back(static_cast<char>(_v >> 8));
}
void putFloat(Bytes& _out, float _f) {
    std::uint32_t bits;
    std::memcpy(&bits, &_f, 4);
    put32(_out, bits);
}
void putMatrix(Bytes& _out, const Matrix16& _m) {
    for (float f : _m) putFloat(_out, f);
}

struct sVec {
    float x, y, z;
};

// Appends a box of the centre and half sizes, every vertex on the bone.
void addBox(sMesh& _mesh, sVec _centre, sVec _half, std::uint8_t _bone) {
    // Per face: the outward normal and two edge directions u, v with u × v = normal.
    static const sVec faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    static const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    static const float texture[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (const auto& f : faces) {
        const auto base = static_cast<std::uint16_t>(_mesh.vertices.size());
        for (int k = 0; k < 4; ++k) {
            sVertex v;
            const float a = corners[k][0], b = corners[k][1];
            v.x = _centre.x + _half.x * (f[0].x + a * f[1].x + b * f[2].x);
            v.y = _centre.y + _half.y * (f[0].y + a * f[1].y + b * f[2].y);
            v.z = _centre.z + _half.z * (f[0].z + a * f[1].z + b * f[2].z);
            v.nx = f[0].x, v.ny = f[0].y, v.nz = f[0].z;
            v.u = texture[k][0], v.v = texture[k][1];
            v.bones[0] = _bone;
            _mesh.vertices.push_back(v);
        }
        for (int i : {0, 1, 2, 0, 2, 3}) _mesh.indices.push_back(static_cast<std::uint16_t>(base + i));
    }
}

} // namespace

Matrix16 identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

Matrix16 translation(float _x, float _y, float _z) {
    Matrix16 m = identity();
    m[12] = _x, m[13] = _y, m[14] = _z;
    return m;
}

Matrix16 scaling(float _x, float _y, float _z) {
    Matrix16 m = identity();
    m[0] = _x, m[5] = _y, m[10] = _z;
    return m;
}

Matrix16 rotationX(float _angle) {
    const float c = std::cos(_angle), s = std::sin(_angle);
    return {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
}

Matrix16 rotationY(float _angle) {
    const float c = std::cos(_angle), s = std::sin(_angle);
    return {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
}

Matrix16 rotationZ(float _angle) {
    const float c = std::cos(_angle), s = std::sin(_angle);
    return {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

Matrix16 multiply(const Matrix16& _a, const Matrix16& _b) {
    Matrix16 out{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += _a[r * 4 + k] * _b[k * 4 + c];
            out[r * 4 + c] = sum;
        }
    }
    return out;
}

Bytes fontFile(const std::vector<sFontRange>& _ranges, const std::vector<sGlyph>& _glyphs) {
    Bytes out{'t', 'n', 'o', 'f'};
    put32(out, static_cast<std::uint32_t>(_ranges.size()));
    for (const sFontRange& r : _ranges) {
        put16(out, r.first);
        put16(out, r.last);
        put16(out, r.firstGlyph);
    }
    put32(out, static_cast<std::uint32_t>(_glyphs.size()));
    for (const sGlyph& g : _glyphs) {
        for (float f : {g.s0, g.t0, g.s1, g.t1, g.advance}) putFloat(out, f);
    }
    return out;
}

std::uint32_t stride(std::uint32_t _format) {
    switch (_format) {
        case kFvfPositionNormalTex: return 32;
        case kFvfPositionTex: return 20;
        case kFvfPositionNormal: return 24;
        case kFvfSkinned: return 48;
        default: return 0;
    }
}

Bytes vertexBytes(std::uint32_t _format, const std::vector<sVertex>& _vertices) {
    Bytes out;
    for (const sVertex& v : _vertices) {
        putFloat(out, v.x), putFloat(out, v.y), putFloat(out, v.z);
        if (_format == kFvfSkinned) {
            for (float w : v.weights) putFloat(out, w);
            for (std::uint8_t b : v.bones) out.push_back(static_cast<char>(b));
        }
        if (_format != kFvfPositionTex) putFloat(out, v.nx), putFloat(out, v.ny), putFloat(out, v.nz);
        if (_format != kFvfPositionNormal) putFloat(out, v.u), putFloat(out, v.v);
    }
    return out;
}

Bytes meshFile(const sMesh& _mesh) {
    Bytes out;
    put32(out, kMarker);
    put32(out, _mesh.format);
    put32(out, static_cast<std::uint32_t>(_mesh.vertices.size()));
    put32(out, static_cast<std::uint32_t>(_mesh.indices.size()));
    put32(out, kMarker);
    const Bytes vertices = vertexBytes(_mesh.format, _mesh.vertices);
    out.insert(out.end(), vertices.begin(), vertices.end());
    put32(out, kMarker);
    for (std::size_t k = 0; k < _mesh.indices.size() / 3 * 3; ++k) put16(out, _mesh.indices[k]);
    put32(out, kMarker);
    if (_mesh.format == kFvfSkinned) {
        put32(out, static_cast<std::uint32_t>(_mesh.bones.size()));
        for (const Matrix16& m : _mesh.bones) putMatrix(out, m);
        put32(out, kMarker);
    }
    return out;
}

sMeshLayout meshLayout(const sMesh& _mesh) {
    sMeshLayout l;
    l.vertexMarker = l.vertices + std::size_t(stride(_mesh.format)) * _mesh.vertices.size();
    l.indices = l.vertexMarker + 4;
    l.indexMarker = l.indices + _mesh.indices.size() / 3 * 6;
    l.boneCount = l.indexMarker + 4;
    l.bones = l.boneCount + 4;
    l.boneMarker = l.bones + 64 * _mesh.bones.size();
    l.end = _mesh.format == kFvfSkinned ? l.boneMarker + 4 : l.boneCount;
    return l;
}

Bytes animationFile(const sAnimation& _animation) {
    Bytes out;
    put32(out, kMarker);
    put32(out, static_cast<std::uint32_t>(_animation.bones.size()));
    putFloat(out, _animation.duration);
    for (const sBone& bone : _animation.bones) {
        put32(out, static_cast<std::uint32_t>(bone.keys.size()));
        put32(out, bone.parent);
        for (const sKey& key : bone.keys) {
            putMatrix(out, key.matrix);
            putFloat(out, key.time);
        }
        put32(out, kMarker);
    }
    return out;
}

sMesh box(std::uint32_t _format, float _half) {
    sMesh mesh;
    mesh.format = _format;
    addBox(mesh, {0, 0, 0}, {_half, _half, _half}, 0);
    if (_format == kFvfSkinned) mesh.bones.push_back(identity());
    return mesh;
}

namespace {
// The figure's joints in model space: the hips, the two hips' leg joints, the two shoulders.
const sVec kJoints[5] = {{0, 0.8f, 0}, {-0.12f, 0.8f, 0}, {0.12f, 0.8f, 0}, {-0.37f, 1.6f, 0}, {0.37f, 1.6f, 0}};
} // namespace

sMesh figure() {
    sMesh mesh;
    mesh.format = kFvfSkinned;
    addBox(mesh, {0, 1.2f, 0}, {0.25f, 0.45f, 0.15f}, 0); // body
    addBox(mesh, {0, 1.85f, 0}, {0.15f, 0.15f, 0.15f}, 0); // head
    addBox(mesh, {-0.12f, 0.4f, 0}, {0.1f, 0.4f, 0.1f}, 1); // legs
    addBox(mesh, {0.12f, 0.4f, 0}, {0.1f, 0.4f, 0.1f}, 2);
    addBox(mesh, {-0.37f, 1.25f, 0}, {0.08f, 0.35f, 0.08f}, 3); // arms
    addBox(mesh, {0.37f, 1.25f, 0}, {0.08f, 0.35f, 0.08f}, 4);
    for (const sVec& j : kJoints) mesh.bones.push_back(translation(j.x, j.y, j.z));
    return mesh;
}

sAnimation walk() {
    sAnimation a;
    a.duration = 1;
    a.bones.resize(5);
    const float swing = 0.5f; // radians each way
    const float times[] = {0, 0.25f, 0.5f, 0.75f, 1};
    const float phase[] = {0, 1, 0, -1, 0};
    for (int k = 0; k < 5; ++k) {
        const float t = times[k], p = phase[k];
        // The body bobs up when the legs pass each other.
        const float bob = p == 0 ? 0.03f : 0;
        a.bones[0].keys.push_back({translation(kJoints[0].x, kJoints[0].y + bob, kJoints[0].z), t});
        for (int b = 1; b < 5; ++b) {
            // Relative to the body: each limb's joint offset, the legs in opposite phase, each arm
            // against its leg.
            const float sign = (b == 1 || b == 4) ? 1.0f : -1.0f;
            const sVec& j = kJoints[b];
            const Matrix16 local = translation(j.x - kJoints[0].x, j.y - kJoints[0].y, j.z - kJoints[0].z);
            a.bones[b].parent = 0;
            a.bones[b].keys.push_back({multiply(rotationX(sign * swing * p), local), t});
        }
    }
    return a;
}

namespace {

// One key pose of the figure, angles in radians. The whole figure turns about its soles (fall about
// x, backwards for a positive angle; sway about z) and is then lifted; the body leans about the
// hips (forward for a negative angle) while the legs keep their own angles, positive forward; the
// arms turn with the body, forward about x and outwards about z.
struct sPose {
    float lift = 0, fall = 0, sway = 0, lean = 0;
    float legs[2] = {0, 0};
    float arms[2] = {0, 0};
    float armsOut[2] = {0, 0};
};

// The figure's key matrices of the pose at time t: the body's in model space, each limb's relative
// to the body.
void addPose(sAnimation& _animation, const sPose& _pose, float _t) {
    const sVec& hip = kJoints[0];
    const Matrix16 aroundSoles =
        multiply(multiply(rotationX(_pose.fall), rotationZ(_pose.sway)), translation(0, _pose.lift, 0));
    const Matrix16 body = multiply(multiply(rotationX(_pose.lean), translation(hip.x, hip.y, hip.z)), aroundSoles);
    _animation.bones[0].keys.push_back({body, _t});
    for (int b = 1; b < 5; ++b) {
        const sVec& j = kJoints[b];
        const Matrix16 local = translation(j.x - hip.x, j.y - hip.y, j.z - hip.z);
        Matrix16 turn;
        if (b <= 2) {
            turn = rotationX(_pose.legs[b - 1] - _pose.lean);
        } else {
            const float outwards = b == 3 ? -1.0f : 1.0f; // the left arm (-x) turns the other way
            turn = multiply(rotationZ(outwards * _pose.armsOut[b - 3]), rotationX(_pose.arms[b - 3]));
        }
        _animation.bones[b].parent = 0;
        _animation.bones[b].keys.push_back({multiply(turn, local), _t});
    }
}

struct sTimedPose {
    float time;
    sPose pose;
};

sAnimation animationOf(const std::vector<sTimedPose>& _poses) {
    sAnimation a;
    a.duration = 1;
    a.bones.resize(5);
    for (const sTimedPose& p : _poses) addPose(a, p.pose, p.time);
    return a;
}

// A walk of five keys (legs together, one forward, together, the other forward, together) on a
// pose: the legs swing by stride each way, the arms by swing against them, the body bobs up by bob
// while the legs pass each other.
sAnimation steps(const sPose& _base, float _stride, float _swing, float _bob) {
    std::vector<sTimedPose> poses;
    const float phase[] = {0, 1, 0, -1, 0};
    for (int k = 0; k < 5; ++k) {
        sPose p = _base;
        const float f = phase[k];
        p.legs[0] += _stride * f, p.legs[1] -= _stride * f;
        p.arms[0] -= _swing * f, p.arms[1] += _swing * f;
        if (f == 0) p.lift += _bob;
        poses.push_back({0.25f * static_cast<float>(k), p});
    }
    return animationOf(poses);
}

sPose arms(float _left, float _right) {
    sPose p;
    p.arms[0] = _left, p.arms[1] = _right;
    return p;
}

// Every vertex of a box on the figure's skeleton.
sMesh heldBox(sVec _centre, sVec _half, std::uint8_t _bone) {
    sMesh mesh;
    mesh.format = kFvfSkinned;
    addBox(mesh, _centre, _half, _bone);
    for (const sVec& j : kJoints) mesh.bones.push_back(translation(j.x, j.y, j.z));
    return mesh;
}

} // namespace

sAnimation sway() {
    sPose left, right;
    left.sway = 0.04f, left.armsOut[0] = 0.06f, left.armsOut[1] = 0.02f;
    right.sway = -0.04f, right.armsOut[0] = 0.02f, right.armsOut[1] = 0.06f;
    return animationOf({{0, {}}, {0.25f, left}, {0.5f, {}}, {0.75f, right}, {1, {}}});
}

sAnimation stoopedWalk() {
    sPose bent = arms(0.35f, 0.35f);
    bent.lean = -0.35f;
    return steps(bent, 0.3f, 0.2f, 0.02f);
}

sAnimation carry() { return steps(arms(1.2f, 1.2f), 0.4f, 0, 0.03f); }

sAnimation fallAndRise() {
    sPose falling = arms(0.4f, 0.4f);
    falling.fall = 0.5f, falling.lift = 0.05f, falling.armsOut[0] = falling.armsOut[1] = 0.8f, falling.legs[0] = 0.3f;
    sPose down = arms(0.2f, 0.2f);
    down.fall = 1.05f, down.lift = 0.13f, down.armsOut[0] = down.armsOut[1] = 1.1f, down.legs[0] = 0.25f;
    sPose lying;
    lying.fall = 1.5708f, lying.lift = 0.15f, lying.armsOut[0] = lying.armsOut[1] = 1.4f;
    lying.legs[0] = 0.2f, lying.legs[1] = 0.1f;
    sPose rising = arms(0.9f, 0.9f);
    rising.fall = 0.9f, rising.lift = 0.1f, rising.legs[0] = 0.5f, rising.legs[1] = 0.2f;
    sPose up = arms(0.3f, 0.3f);
    up.fall = 0.25f, up.lift = 0.03f;
    return animationOf(
        {{0, {}}, {0.1f, falling}, {0.17f, down}, {0.25f, lying}, {0.6f, lying}, {0.75f, rising}, {0.9f, up}, {1, {}}});
}

sAnimation hammer() {
    // The left arm hangs before the bent body; the right one rises slowly and falls fast.
    std::vector<sTimedPose> poses;
    const sTimedPose right[] = {{0, arms(0, 0.6f)}, {0.3f, arms(0, 1.6f)}, {0.55f, arms(0, 2.6f)},
        {0.7f, arms(0, 2.7f)}, {0.85f, arms(0, 1.5f)}, {0.92f, arms(0, 0.6f)}, {1, arms(0, 0.6f)}};
    for (sTimedPose p : right) {
        p.pose.lean = -0.3f, p.pose.legs[0] = 0.2f, p.pose.legs[1] = -0.2f, p.pose.arms[0] = 0.6f;
        poses.push_back(p);
    }
    return animationOf(poses);
}

sAnimation cheer() {
    const auto up = [](float _out, float _lift) {
        sPose p;
        p.armsOut[0] = p.armsOut[1] = _out, p.lift = _lift;
        return p;
    };
    return animationOf({{0, {}}, {0.15f, up(1.3f, 0)}, {0.3f, up(2.7f, 0.12f)}, {0.45f, up(2.9f, 0)},
        {0.6f, up(2.7f, 0.12f)}, {0.75f, up(2.9f, 0)}, {0.9f, up(1.3f, 0)}, {1, {}}});
}

sMesh carriedBox() { return heldBox({0, 1.3f, -0.5f}, {0.28f, 0.16f, 0.2f}, 0); }

sMesh handBox() { return heldBox({0.37f, 0.8f, -0.1f}, {0.12f, 0.12f, 0.2f}, 4); }

namespace {
// The caravan's joints in model space: the body's centre, the four axle ends, the ox's shoulders.
const sVec kCartJoints[6] = {{0, 0.75f, 0}, {-0.55f, 0.3f, -0.7f}, {0.55f, 0.3f, -0.7f}, {-0.55f, 0.3f, 0.7f},
    {0.55f, 0.3f, 0.7f}, {0, 0.6f, -1.5f}};
} // namespace

sMesh caravan() {
    sMesh mesh;
    mesh.format = kFvfSkinned;
    addBox(mesh, {0, 0.75f, 0}, {0.5f, 0.2f, 0.95f}, 0); // the bed
    addBox(mesh, {0, 1.2f, 0.15f}, {0.4f, 0.25f, 0.6f}, 0); // the load
    for (std::uint8_t w = 1; w <= 4; ++w) {
        const sVec& j = kCartJoints[w];
        addBox(mesh, j, {0.06f, 0.3f, 0.3f}, w);
    }
    addBox(mesh, {0, 0.45f, -1.4f}, {0.04f, 0.04f, 0.45f}, 0); // the shaft
    addBox(mesh, {0, 0.6f, -1.75f}, {0.22f, 0.22f, 0.35f}, 5); // the ox
    addBox(mesh, {0, 0.75f, -2.15f}, {0.14f, 0.14f, 0.14f}, 5); // its head
    for (const sVec& j : kCartJoints) mesh.bones.push_back(translation(j.x, j.y, j.z));
    return mesh;
}

sAnimation drive() {
    sAnimation a;
    a.duration = 1;
    a.bones.resize(6);
    const float quarter = std::acos(-1.0f) / 2;
    for (int k = 0; k <= 4; ++k) {
        const float t = 0.25f * static_cast<float>(k);
        // The body rides level on its axles.
        const sVec& body = kCartJoints[0];
        a.bones[0].keys.push_back({translation(body.x, body.y, body.z), t});
        for (int w = 1; w <= 5; ++w) {
            const sVec& j = kCartJoints[w];
            const Matrix16 local = translation(j.x - body.x, j.y - body.y, j.z - body.z);
            // Rolling forward (towards -z) turns the wheels' tops forward: a negative turn about x.
            const Matrix16 turn = w <= 4 ? rotationX(-quarter * t) : rotationX(k % 2 == 1 ? 0.08f : 0.0f);
            a.bones[w].parent = 0;
            a.bones[w].keys.push_back({multiply(turn, local), t});
        }
    }
    return a;
}

namespace {
// The cover's hinge in model space, and how far it stands open.
const sVec kCoverHinge{0, 1.5f, 0.95f};
const float kCoverOpen = 1.92f;

// The cart's seven bones at rest, the cover turned open by _cover about its hinge, at time _t.
void addStillCart(sAnimation& _a, float _t, float _cover) {
    const sVec& body = kCartJoints[0];
    _a.bones[0].keys.push_back({translation(body.x, body.y, body.z), _t});
    for (int w = 1; w <= 5; ++w) {
        const sVec& j = kCartJoints[w];
        _a.bones[w].parent = 0;
        _a.bones[w].keys.push_back({translation(j.x - body.x, j.y - body.y, j.z - body.z), _t});
    }
    _a.bones[6].parent = 0;
    const Matrix16 local = translation(kCoverHinge.x - body.x, kCoverHinge.y - body.y, kCoverHinge.z - body.z);
    _a.bones[6].keys.push_back({multiply(rotationX(_cover), local), _t});
}
} // namespace

sMesh coveredCaravan() {
    sMesh mesh = caravan();
    // Closed, the cover's underside rests on the load's top (1.45) and its back edge on the hinge.
    addBox(mesh, {0, 1.5f, 0}, {0.52f, 0.05f, 0.95f}, 6);
    mesh.bones.push_back(translation(kCoverHinge.x, kCoverHinge.y, kCoverHinge.z));
    return mesh;
}

sAnimation closeCover() {
    sAnimation a;
    a.duration = 1;
    a.bones.resize(7);
    // Keys close enough that the turn between two of them stays small: slow at first, then falling
    // shut, the open angle by (1 - t²).
    for (int k = 0; k <= 16; ++k) {
        const float t = static_cast<float>(k) / 16;
        addStillCart(a, t, kCoverOpen * (1 - t * t));
    }
    return a;
}

sAnimation coveredDrive() {
    sAnimation a = drive();
    a.bones.resize(7);
    const sVec& body = kCartJoints[0];
    a.bones[6].parent = 0;
    for (const sKey& key : a.bones[0].keys)
        a.bones[6].keys.push_back(
            {translation(kCoverHinge.x - body.x, kCoverHinge.y - body.y, kCoverHinge.z - body.z), key.time});
    return a;
}

sMesh placed(sMesh _mesh, const Matrix16& _placement) {
    const Matrix16& m = _placement;
    for (sVertex& v : _mesh.vertices) {
        const float x = v.x, y = v.y, z = v.z, nx = v.nx, ny = v.ny, nz = v.nz;
        v.x = x * m[0] + y * m[4] + z * m[8] + m[12];
        v.y = x * m[1] + y * m[5] + z * m[9] + m[13];
        v.z = x * m[2] + y * m[6] + z * m[10] + m[14];
        v.nx = nx * m[0] + ny * m[4] + nz * m[8];
        v.ny = nx * m[1] + ny * m[5] + nz * m[9];
        v.nz = nx * m[2] + ny * m[6] + nz * m[10];
    }
    for (Matrix16& bind : _mesh.bones) bind = multiply(bind, _placement);
    return _mesh;
}

sAnimation placed(sAnimation _animation, const Matrix16& _placement) {
    for (sBone& bone : _animation.bones) {
        if (bone.parent != 0xFFFFFFFFu) continue;
        for (sKey& key : bone.keys) key.matrix = multiply(key.matrix, _placement);
    }
    return _animation;
}

} // namespace Assets
