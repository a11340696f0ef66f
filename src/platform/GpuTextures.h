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
    T& add(TextureHandle handle, T texture) { return m_textures.insert_or_assign(handle, std::move(texture)).first->second; }
    // The texture of the handle, or null when the device has none of it.
    T* find(TextureHandle handle) {
        const auto it = m_textures.find(handle);
        return it == m_textures.end() ? nullptr : &it->second;
    }
    // The size the device made the texture in; D3DERR_INVALIDCALL for a handle it has not.
    HRESULT size(TextureHandle handle, UInt& width, UInt& height) const {
        const auto it = m_textures.find(handle);
        if (it == m_textures.end()) return D3DERR_INVALIDCALL;
        width = it->second.width;
        height = it->second.height;
        return S_OK;
    }
    // The texture that an update of width × height pixels, rows pitch pixels apart, may write: the
    // top left of the texture, inside it; null when the handle, the pixels or the sizes do not fit.
    T* updatable(TextureHandle handle, UInt width, UInt height, const UInt* pixels, UInt pitchPixels) {
        T* texture = find(handle);
        if (!texture || !pixels || width > texture->width || height > texture->height || pitchPixels < width) return nullptr;
        return texture;
    }
    // Takes the texture out; a stage that had it bound has none from then on. False when the
    // device had no texture of the handle.
    Bool release(TextureHandle handle, sGpuShadow& state) {
        if (!m_textures.erase(handle)) return false;
        if (state.texture == handle) state.texture = 0;
        return true;
    }

    const T& at(TextureHandle handle) const { return m_textures.at(handle); }
    std::size_t count(TextureHandle handle) const { return m_textures.count(handle); }
    Bool empty() const { return m_textures.empty(); }
    std::size_t size() const { return m_textures.size(); }
    typename Map::iterator begin() { return m_textures.begin(); }
    typename Map::iterator end() { return m_textures.end(); }
    void clear() { m_textures.clear(); }

private:
    Map m_textures;
};

} // namespace Platform
