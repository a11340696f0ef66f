// The skinned mesh: the geometry of the static meshes with three blend weights and four bone
// indices per vertex, and the bind pose of every bone in model space.
#pragma once

#include "engine/graphics/Mesh.h"

namespace Engine {

template <ULong _fvf>
class cAniMesh : public cMesh<_fvf> {
public:
    cAniMesh(const String& _name, const char* _data, std::size_t _size);

    const std::vector<Matrix>* getAnimationData() override { return &m_bones; }

private:
    std::vector<Matrix> m_bones;
};

extern template class cAniMesh<0x111C>;

} // namespace Engine
