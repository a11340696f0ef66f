// The textures a GPU device made, by handle, with the checks every device makes of the handles and
// sizes the renderer passes in: what the recording device and the GL device share beside their
// shadow state. T is the device's own record of a texture, with at least its width and height.
#pragma once

#include "platform/GpuShadow.h"
#include "platform/iGpu.h"

#include <map>

namespace Platform {

template <class T>
class tGpuTextures {
public:
    using Map = std::map<TextureHandle, T>;

    // Files the texture under a handle of the device's own numbering.
    T& add(TextureHandle _handle, T _texture) {
        return m_textures.insert_or_assign(_handle, std::move(_texture)).first->second;
    }
    // The texture of the handle, or null when the device has none of it.
    T* find(TextureHandle _handle) {
        const auto it = m_textures.find(_handle);
        return it == m_textures.end() ? nullptr : &it->second;
    }
    // The size the device made the texture in; D3DERR_INVALIDCALL for a handle it has not.
    HRESULT size(TextureHandle _handle, UInt& _width, UInt& _height) const {
        const auto it = m_textures.find(_handle);
        if (it == m_textures.end()) return D3DERR_INVALIDCALL;
        _width = it->second.width;
        _height = it->second.height;
        return S_OK;
    }
    // The texture that an update of width × height pixels, rows pitch pixels apart, may write: the
    // top left of the texture, inside it; null when the handle, the pixels or the sizes do not fit.
    T* updatable(TextureHandle _handle, UInt _width, UInt _height, const UInt* _pixels, UInt _pitch_pixels) {
        T* texture = find(_handle);
        if (!texture || !_pixels || _width > texture->width || _height > texture->height || _pitch_pixels < _width)
            return nullptr;
        return texture;
    }
    // Takes the texture out; a stage that had it bound has none from then on. False when the
    // device had no texture of the handle.
    Bool release(TextureHandle _handle, sGpuShadow& _state) {
        if (!m_textures.erase(_handle)) return false;
        if (_state.texture == _handle) _state.texture = 0;
        return true;
    }

    const T& at(TextureHandle _handle) const { return m_textures.at(_handle); }
    std::size_t count(TextureHandle _handle) const { return m_textures.count(_handle); }
    Bool empty() const { return m_textures.empty(); }
    std::size_t size() const { return m_textures.size(); }
    typename Map::iterator begin() { return m_textures.begin(); }
    typename Map::iterator end() { return m_textures.end(); }
    void clear() { m_textures.clear(); }

private:
    Map m_textures;
};

} // namespace Platform
