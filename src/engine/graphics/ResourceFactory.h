// The renderer's second face: the device objects that resources of the cache are made of (index and
// vertex buffers, vertex shaders, textures), created on the one GPU device and given back through it.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/core/Types.h"
#include "platform/iGpu.h"

namespace Engine {

// Where a device object is created: in the device's own memory (the default) or kept by the runtime.
enum eResourceLoadType : Int {
    RLT_VIDEOMEM = 0,
    RLT_MANAGED = 1,
};

// A device object as the factory hands it out: its handle on the device that made it. The device
// number tells apart objects of a device that has since gone (a handle of a later device may have
// the same value); an object of a device that has gone is gone with it.
struct sDeviceObject {
    UInt handle = 0;
    UInt device = 0;
    explicit operator bool() const { return handle != 0; }
    bool operator==(const sDeviceObject&) const = default;
};

// One type per kind of object, so the factory's overloads stay apart.
template <int Kind>
struct tDeviceObject : sDeviceObject {
    tDeviceObject() = default;
    tDeviceObject(UInt _handle, UInt _device) : sDeviceObject {_handle, _device} {}
};
using INDEX_BUFFER = tDeviceObject<0>;
using VERTEX_BUFFER = tDeviceObject<1>;
using SHADER = tDeviceObject<2>;
using TEXTURE = tDeviceObject<3>;

// What texture creation found out about the image.
struct sImageInfo {
    UInt width = 0;
    UInt height = 0;
};

class iResourceFactory : public cSingleton<iResourceFactory> {
public:
    ~iResourceFactory() override = default;

    // An index buffer of count 16-bit indices; stays none when it cannot be made.
    virtual void getResource(UInt _count, INDEX_BUFFER& _result, eResourceLoadType _load_type = RLT_VIDEOMEM) = 0;
    // A vertex buffer of count vertices of the size and format; stays none when it cannot be made.
    virtual void getResource(UInt _count, UInt _size, ULong _format, VERTEX_BUFFER& _result,
                             eResourceLoadType _load_type = RLT_VIDEOMEM) = 0;
    // A vertex shader for the function bytes: an inert handle, the bytes are never compiled or run.
    virtual void getResource(const void* _function, const ULong& _size, SHADER& _handle) = 0;
    // A texture from image file bytes (decoded by their content), sized as the image; the device may
    // round the size up. Without a source, an empty texture of width × height, every pixel 0.
    virtual void getResource(const void* _source, const ULong& _source_size, TEXTURE& _result,
                             eResourceLoadType _load_type = RLT_VIDEOMEM, sImageInfo* _info = nullptr, ULong _width = 0,
                             ULong _height = 0) = 0;
    virtual void releaseResource(const SHADER& _handle) = 0;

    // Giving back buffers and textures, and what the owners of buffers and textures need of them.
    virtual void releaseBuffer(const sDeviceObject& _buffer) = 0;
    virtual void releaseTexture(const TEXTURE& _texture) = 0;
    virtual Platform::HRESULT lockBuffer(const sDeviceObject& _buffer, void*& _data) = 0;
    virtual Platform::HRESULT unlockBuffer(const sDeviceObject& _buffer) = 0;
    // The size of the texture as the device made it; 0 × 0 for a texture that is gone.
    virtual void getTextureSize(const TEXTURE& _texture, UInt& _width, UInt& _height) = 0;
    // Replaces the top-left width × height pixels (0xAARRGGBB, rows pitch pixels apart).
    virtual Platform::HRESULT updateTexture(
        const TEXTURE& _texture, UInt _width, UInt _height, const UInt* _pixels, UInt _pitch) = 0;
    // The largest width and height a texture may have.
    virtual UInt getMaxTextureSize() = 0;
};

} // namespace Engine
