// The skeletal animation: for every bone its parent and a list of timed key matrices, read from an
// "anim" file; setTime evaluates one skinning matrix per bone (the pose) for a mesh's bind poses.
//
// The file, little-endian, M the marker of meshes: M, bone count B, duration (float), then B bone
// blocks: key count K, parent index (0xFFFFFFFF for a root), K keys of a matrix (16 floats) and a
// time (float), M. Parents must lie inside the bone list and form no cycle.
#pragma once

#include "engine/resource/iResource.h"
#include "engine/math/Matrix.h"

#include <vector>

namespace Engine {

class cAnimation : public iResource {
public:
    static constexpr UInt kNoParent = 0xFFFFFFFFu;

    struct sKey {
        Matrix matrix;
        Float time = 0;
    };
    struct sBone {
        std::vector<sKey> keys; // in file order, expected in ascending time
        UInt parent = kNoParent;
    };

    // Reads the animation file of that name through the file manager.
    explicit cAnimation(const String& _name);
    // Reads the animation from the file's bytes.
    cAnimation(const String& _name, const char* _data, std::size_t _size);

    Int getType() override { return RT_ANIMATION; }

    // Evaluates the pose at time t (wrapped into the duration) for the bind poses (a mesh's
    // getAnimationData); nothing happens without bind poses or when t is the time evaluated last.
    void setTime(Float _t, const std::vector<Matrix>* _bind);
    // Composes the bone's pose with its ancestors' (each bone once per evaluation).
    void applyHierarchy(UInt _bone);
    // The bone's pose matrix; the identity for a bone the animation does not have.
    const Matrix& getBoneMatrix(Int _bone) const;

    const std::vector<Matrix>& getPose() const { return m_pose; }
    const std::vector<sBone>& getBones() const { return m_bones; }
    Float getDuration() const { return m_duration; }
    // The wrapped time of the last evaluation; -1 before the first.
    Float getCurrentTime() const { return m_currentTime; }

private:
    void read(const char* _data, std::size_t _size);

    Float m_currentTime = -1.0f;
    Float m_duration = 1.0f;
    std::vector<sBone> m_bones;
    std::vector<Matrix> m_pose;
    std::vector<bool> m_done;
    // The chain of ancestors applyHierarchy walks, kept so that posing allocates nothing.
    std::vector<UInt> m_chain;
};

} // namespace Engine
