// The skinned mesh: the geometry, then the bone count, the bind matrices and the closing marker.
#include "engine/graphics/AniMesh.h"

#include "engine/core/Guard.h"
#include "engine/graphics/ByteSource.h"

namespace Engine {

template <ULong _fvf>
cAniMesh<_fvf>::cAniMesh(const String& _name, const char* _data, std::size_t _size) : cMesh<_fvf>(_name) {
    guard("cAniMesh<_fvf>::cAniMesh(const String &_name, const char *_data, std::size_t _size)", [&] {
        cByteSource in(_data, _size, this->readGeometry(_data, _size));
        const UInt bones = in.u32();
        in.need(std::uint64_t(bones) * 64 + 4);
        m_bones.resize(bones);
        for (Matrix& m : m_bones) {
            for (auto& row : m.m) {
                for (Float& f : row) f = in.f32();
            }
        }
        in.marker();
        this->update();
    });
}

template class cAniMesh<0x111C>;

} // namespace Engine
