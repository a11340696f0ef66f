// The GPU device: the few operations the renderer needs, shaped after a fixed-function pipeline with
// render and texture-stage states. Every state set is kept in a shadow copy that answers reads.
#pragma once

#include "platform/DxResult.h"
#include "platform/Types.h"

#include <array>
#include <memory>
#include <vector>

namespace Platform {

class iWindow;

enum class eRenderState : UInt {
    ZEnable, ZWriteEnable, ZFunc,
    AlphaBlendEnable, SrcBlend, DestBlend, BlendOp,
    AlphaTestEnable, AlphaRef, AlphaFunc,
    CullMode, FillMode, ShadeMode,
    Lighting, Ambient, NormalizeNormals, SpecularEnable, ColorVertex,
    DiffuseMaterialSource, AmbientMaterialSource, EmissiveMaterialSource,
    StencilEnable, StencilFunc, StencilRef, StencilMask, StencilWriteMask,
    StencilFail, StencilZFail, StencilPass,
    ColorWriteEnable, FogEnable, DitherEnable, TextureFactor,
    VertexBlend, IndexedVertexBlendEnable,
    Count
};

enum class eTextureStageState : UInt {
    ColorOp, ColorArg1, ColorArg2, AlphaOp, AlphaArg1, AlphaArg2,
    MinFilter, MagFilter, MipFilter, MaxAnisotropy, AddressU, AddressV, TexCoordIndex,
    Count
};

enum class eTransform : UInt { World, View, Projection, World1, World2, World3, Count };

// Values of the states above.
enum eCompare : UInt { CMP_NEVER = 1, CMP_LESS, CMP_EQUAL, CMP_LESSEQUAL, CMP_GREATER, CMP_NOTEQUAL, CMP_GREATEREQUAL, CMP_ALWAYS };
enum eBlend : UInt { BLEND_ZERO = 1, BLEND_ONE, BLEND_SRCCOLOR, BLEND_INVSRCCOLOR, BLEND_SRCALPHA, BLEND_INVSRCALPHA, BLEND_DESTALPHA, BLEND_INVDESTALPHA, BLEND_DESTCOLOR, BLEND_INVDESTCOLOR };
enum eBlendOp : UInt { BLENDOP_ADD = 1, BLENDOP_SUBTRACT, BLENDOP_REVSUBTRACT, BLENDOP_MIN, BLENDOP_MAX };
enum eCull : UInt { CULL_NONE = 1, CULL_CW, CULL_CCW };
enum eFill : UInt { FILL_POINT = 1, FILL_WIREFRAME, FILL_SOLID };
enum eStencilOp : UInt { STENCILOP_KEEP = 1, STENCILOP_ZERO, STENCILOP_REPLACE, STENCILOP_INCRSAT, STENCILOP_DECRSAT, STENCILOP_INVERT, STENCILOP_INCR, STENCILOP_DECR };
enum eTextureFilter : UInt { TEXF_NONE = 0, TEXF_POINT, TEXF_LINEAR, TEXF_ANISOTROPIC };
enum eTextureOp : UInt { TOP_DISABLE = 1, TOP_SELECTARG1, TOP_SELECTARG2, TOP_MODULATE };
enum eTextureArg : UInt { TA_DIFFUSE = 0, TA_CURRENT = 1, TA_TEXTURE = 2, TA_TFACTOR = 3 };
enum eTextureAddress : UInt { TADDRESS_WRAP = 1, TADDRESS_MIRROR, TADDRESS_CLAMP };
enum eMaterialSource : UInt { MCS_MATERIAL = 0, MCS_COLOR1, MCS_COLOR2 };
enum eVertexBlend : UInt { VBF_DISABLE = 0, VBF_1WEIGHTS, VBF_2WEIGHTS, VBF_3WEIGHTS };

// Flexible vertex format bits: which fields a vertex holds, in this order.
enum eVertexFormat : UInt {
    FVF_XYZ = 0x002,      // position, 3 floats
    FVF_XYZRHW = 0x004,   // pre-transformed position, 4 floats
    FVF_XYZB1 = 0x006,    // position and one blend weight
    FVF_XYZB2 = 0x008,
    FVF_XYZB3 = 0x00A,
    FVF_NORMAL = 0x010,   // normal, 3 floats
    FVF_DIFFUSE = 0x040,  // colour, 0xAARRGGBB
    FVF_TEX1 = 0x100,     // one pair of texture coordinates
    FVF_LASTBETA_UBYTE4 = 0x1000,   // the last blend weight holds four matrix indices
};

enum class ePrimitive : UInt { TriangleList, TriangleStrip, LineList };

enum eClearFlags : UInt { CLEAR_TARGET = 1, CLEAR_ZBUFFER = 2, CLEAR_STENCIL = 4 };

enum class eTextureFormat : UInt { A8R8G8B8, X8R8G8B8 };

enum class eLightType : UInt { Point = 1, Spot = 2, Directional = 3 };

struct sColorValue { Float r = 0, g = 0, b = 0, a = 0; };
struct sFloat3 { Float x = 0, y = 0, z = 0; };
using sMatrix = std::array<Float, 16>;   // row-major, row vectors, translation in the fourth row

struct sMaterial {
    sColorValue diffuse, ambient, specular, emissive;
    Float power = 0;
};

struct sLight {
    eLightType type = eLightType::Point;
    sColorValue diffuse, specular, ambient;
    sFloat3 position, direction;
    Float range = 0, falloff = 0, attenuation0 = 0, attenuation1 = 0, attenuation2 = 0, theta = 0, phi = 0;
};

struct sViewport { UInt x = 0, y = 0, width = 0, height = 0; Float minZ = 0, maxZ = 1; };

// Handles of device objects; 0 is "none". A handle is never reused while the device lives.
using BufferHandle = UInt;
using TextureHandle = UInt;
using ShaderHandle = UInt;

struct sDeviceParams {
    Int backBufferWidth = 800;
    Int backBufferHeight = 600;
    Bool fullscreen = false;
    Bool vsync = false;
};

struct sDeviceCaps {
    Bool anisotropic = false;   // anisotropic filtering is available
    UInt maxAnisotropy = 1;
    UInt maxTextureSize = 4096;
};

class iGpuDevice {
public:
    virtual ~iGpuDevice() = default;

    virtual sDeviceCaps getCaps() = 0;

    virtual void setRenderState(eRenderState state, UInt value) = 0;
    virtual UInt getRenderState(eRenderState state) = 0;
    virtual void setTextureStageState(UInt stage, eTextureStageState state, UInt value) = 0;
    virtual UInt getTextureStageState(UInt stage, eTextureStageState state) = 0;
    virtual void setTransform(eTransform which, const sMatrix& m) = 0;
    virtual sMatrix getTransform(eTransform which) = 0;
    virtual void setMaterial(const sMaterial& material) = 0;
    virtual void setLight(UInt index, const sLight& light) = 0;
    virtual void lightEnable(UInt index, Bool enable) = 0;
    virtual void setViewport(const sViewport& viewport) = 0;

    // Dynamic buffers; a write replaces bytes at an offset and grows nothing.
    virtual BufferHandle createVertexBuffer(UInt bytes) = 0;
    virtual BufferHandle createIndexBuffer(UInt bytes, Bool indices32) = 0;
    virtual HRESULT writeBuffer(BufferHandle buffer, UInt offset, const void* data, UInt bytes) = 0;
    virtual void releaseBuffer(BufferHandle buffer) = 0;

    // Textures hold 32-bit pixels 0xAARRGGBB, rows top-down.
    virtual TextureHandle createTexture(UInt width, UInt height, eTextureFormat format) = 0;
    virtual HRESULT updateTexture(TextureHandle texture, const UInt* pixels, UInt pitchPixels) = 0;
    virtual void releaseTexture(TextureHandle texture) = 0;

    // Shader resources keep their bytes; the handle is inert and draws use the built-in pipeline.
    virtual ShaderHandle createInertShader() = 0;
    virtual void releaseShader(ShaderHandle shader) = 0;

    virtual void setTexture(UInt stage, TextureHandle texture) = 0;
    virtual void setStreamSource(BufferHandle vertices, UInt stride) = 0;
    virtual void setIndices(BufferHandle indices) = 0;
    virtual void setVertexFormat(UInt fvf) = 0;
    virtual HRESULT drawIndexed(ePrimitive type, UInt baseVertex, UInt numVertices, UInt startIndex, UInt primitiveCount) = 0;
    virtual HRESULT drawPrimitive(ePrimitive type, UInt startVertex, UInt primitiveCount) = 0;

    virtual HRESULT clear(UInt flags, UInt color, Float z, UInt stencil) = 0;
    virtual HRESULT beginScene() = 0;
    virtual HRESULT endScene() = 0;
    virtual HRESULT present() = 0;
    // S_OK, D3DERR_DEVICELOST or D3DERR_DEVICENOTRESET.
    virtual HRESULT testCooperativeLevel() = 0;
    // Rebuilds the back buffer with new parameters; device objects survive.
    virtual HRESULT reset(const sDeviceParams& params) = 0;
    // The back buffer's pixels 0xAARRGGBB, rows top-down.
    virtual HRESULT readBackBuffer(std::vector<UInt>& pixels, Int& width, Int& height) = 0;
};

class iGpu {
public:
    virtual ~iGpu() = default;
    // A device drawing into the window; throws a message when no device can be made.
    virtual std::unique_ptr<iGpuDevice> createDevice(iWindow& window, const sDeviceParams& params) = 0;
};

} // namespace Platform
