// The skeletal animation: reading and checking the bones, and evaluating the pose.
#include "engine/graphics/Animation.h"

#include "engine/core/Guard.h"
#include "engine/graphics/ByteSource.h"

#include <cmath>

namespace Engine {

namespace {
// A bone block without keys: key count, parent, marker.
constexpr std::uint64_t kBoneBytes = 12;
constexpr std::uint64_t kKeyBytes = 68;

Matrix readMatrix(cByteSource& _in) {
    Matrix m;
    for (auto& row : m.m) {
        for (Float& f : row) f = _in.f32();
    }
    return m;
}
} // namespace

cAnimation::cAnimation(const String& _name) : iResource(_name) {
    guard("cAnimation::cAnimation(const String &_name)", [&] {
        const std::vector<char> bytes = readResourceFile(_name);
        read(bytes.data(), bytes.size());
    });
}

cAnimation::cAnimation(const String& _name, const char* _data, std::size_t _size) : iResource(_name) {
    guard("cAnimation::cAnimation(const String &_name, const char *_data, std::size_t _size)",
        [&] { read(_data, _size); });
}

void cAnimation::read(const char* _data, std::size_t _size) {
    cByteSource in(_data, _size);
    in.marker();
    const UInt bones = in.u32();
    m_duration = in.f32();
    // Every bone block takes at least its three fields: a count the file cannot hold is refused
    // before the lists are sized for it.
    in.need(bones * kBoneBytes);
    m_bones.resize(bones);
    for (sBone& bone : m_bones) {
        const UInt keys = in.u32();
        bone.parent = in.u32();
        in.need(keys * kKeyBytes + 4);
        bone.keys.resize(keys);
        for (sKey& key : bone.keys) {
            key.matrix = readMatrix(in);
            key.time = in.f32();
        }
        in.marker();
    }
    // Every chain of parents must end at a root within the bone count; a longer one runs in a cycle.
    for (UInt k = 0; k < bones; ++k) {
        UInt bone = k;
        for (UInt steps = 0; m_bones[bone].parent != kNoParent; ++steps) {
            bone = m_bones[bone].parent;
            if (bone >= bones || steps >= bones) throw "Invalid resource format";
        }
    }
    m_pose.assign(bones, Matrix());
    m_done.assign(bones, false);
}

void cAnimation::setTime(Float _t, const std::vector<Matrix>* _bind) {
    if (!_bind || _t == m_currentTime) return;
    // t minus the whole durations it holds, truncated toward zero: the result keeps t's sign. A
    // duration of 0 leaves the time as it is.
    m_currentTime = m_duration != 0 ? std::fmod(_t, m_duration) : _t;
    const Float now = m_currentTime;
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        m_done[i] = false;
        const std::vector<sKey>& keys = m_bones[i].keys;
        if (keys.empty()) {
            m_pose[i] = Matrix();
            continue;
        }
        std::size_t next = 0;
        while (next < keys.size() && !(keys[next].time > now)) ++next;
        if (next == keys.size()) {
            m_pose[i] = keys.back().matrix;
        } else if (next == 0) {
            m_pose[i] = keys.front().matrix;
        } else {
            // Linear on the elements, with the rows' lengths interpolated on their own and put back.
            const sKey& a = keys[next - 1];
            const sKey& b = keys[next];
            const Float span = b.time - a.time;
            const Float wa = 1 - (now - a.time) / span;
            const Float wb = 1 - (b.time - now) / span;
            Vector3 sa, sb;
            a.matrix.getScale(sa);
            b.matrix.getScale(sb);
            const Vector3 s(sa.x * wa + sb.x * wb, sa.y * wa + sb.y * wb, sa.z * wa + sb.z * wb);
            Matrix r = a.matrix;
            r *= wa;
            Matrix rb = b.matrix;
            rb *= wb;
            r += rb;
            r.setScale(s);
            m_pose[i] = r;
        }
    }
    for (UInt i = 0; i < m_bones.size(); ++i) applyHierarchy(i);
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        // A bone beyond the mesh's bind poses is left without the bind correction.
        if (m_bones[i].keys.empty() || i >= _bind->size()) continue;
        Matrix inverse = (*_bind)[i];
        inverse.inverse();
        m_pose[i] = inverse * m_pose[i];
    }
}

void cAnimation::applyHierarchy(UInt _bone) {
    if (_bone >= m_bones.size()) return;
    // The undone ancestors first, root-most first; the chains were checked for cycles on reading,
    // so walking them ends, and walking them instead of recursing keeps deep chains off the stack.
    std::vector<UInt>& chain = m_chain;
    chain.clear();
    for (UInt b = _bone; b != kNoParent && !m_done[b]; b = m_bones[b].parent) chain.push_back(b);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const UInt parent = m_bones[*it].parent;
        if (parent != kNoParent) m_pose[*it] = m_pose[*it] * m_pose[parent];
        m_done[*it] = true;
    }
}

const Matrix& cAnimation::getBoneMatrix(Int _bone) const {
    static const Matrix identity;
    return _bone >= 0 && static_cast<std::size_t>(_bone) < m_pose.size() ? m_pose[_bone] : identity;
}

} // namespace Engine
