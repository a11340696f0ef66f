// The GPU device: the operations the renderer needs, shaped after a fixed-function pipeline with
// render and texture-stage states. Every state set is kept in a shadow copy that answers reads.
//
// Conventions every implementation keeps:
// - Screen space as the renderer computes it: the projection maps x 0 to W and y 0 to H of the back
//   buffer with y growing downwards, a pixel's centre lies on integer coordinates, and depth runs
//   from 0 to 1 after projection. A backend whose pixel centres lie elsewhere corrects that itself.
// - Colours are packed 0xAARRGGBB; in memory (vertices, textures, read-back) the bytes are B, G, R, A.
// - Culling judges the winding as seen on the screen: CULL_CCW removes triangles whose corners run
//   counter-clockwise on the screen.
// - A stage without a texture reads the texture as opaque white.
// - Lighting is per vertex: emissive + material ambient × (ambient + the lights' ambient) + material
//   diffuse × the lights' diffuse × max(0, N·L), with point and spot attenuation and the spot cone;
//   no specular; normals are transformed but not renormalised; the alpha is the material's diffuse
//   alpha. Without lighting a vertex without colour is opaque white.
// - Vertex blending: the renderer blends on the CPU. While VertexBlend is not VBF_DISABLE the
//   vertices drawn are already in world space, so the world matrix is not applied to them; the world
//   matrices of the blend are kept and answered but not used for drawing.
// - Shaders from data are never compiled or run: a shader handle is inert, and a draw with one set
//   uses the built-in pipeline on the shader's fixed vertex layout (position, colour, one texture
//   coordinate pair, as FVF_XYZ | FVF_DIFFUSE | FVF_TEX1).
// - Reset keeps every buffer, texture and shader, and puts every state, transform, the material, the
//   lights and the bindings back to their defaults (defaultRenderState, defaultTextureStageState,
//   identity transforms, all-zero material, no lights).
#pragma once

#include "platform/DxResult.h"
#include "platform/Image.h"
#include "platform/Types.h"

#include <array>
#include <memory>

namespace Platform {

class iWindow;

enum class eRenderState : UInt {
    ZEnable, ZWriteEnable, ZFunc,
    AlphaBlendEnable, SrcBlend, DestBlend, BlendOp,
    AlphaTestEnable, AlphaRef, AlphaFunc,
    CullMode, FillMode, DitherEnable,
    Lighting, Ambient,
    StencilEnable, StencilFunc, StencilRef, StencilMask, StencilWriteMask,
    StencilFail, StencilZFail, StencilPass,
    VertexBlend, IndexedVertexBlendEnable,
    Count
};

enum class eTextureStageState : UInt {
    ColorOp, ColorArg1, ColorArg2, AlphaOp, AlphaArg1, AlphaArg2, TexCoordIndex,
    AddressU, AddressV, MagFilter, MinFilter,
    Count
};

// The device has one texture stage.
constexpr UInt kTextureStages = 1;

// Values of the states above.
enum eCompare : UInt { CMP_NEVER = 1, CMP_LESS, CMP_EQUAL, CMP_LESSEQUAL, CMP_GREATER, CMP_NOTEQUAL, CMP_GREATEREQUAL, CMP_ALWAYS };
enum eBlend : UInt { BLEND_ZERO = 1, BLEND_ONE, BLEND_SRCCOLOR, BLEND_INVSRCCOLOR, BLEND_SRCALPHA, BLEND_INVSRCALPHA, BLEND_DESTALPHA, BLEND_INVDESTALPHA, BLEND_DESTCOLOR, BLEND_INVDESTCOLOR };
enum eBlendOp : UInt { BLENDOP_ADD = 1, BLENDOP_SUBTRACT, BLENDOP_REVSUBTRACT, BLENDOP_MIN, BLENDOP_MAX };
enum eCull : UInt { CULL_NONE = 1, CULL_CW, CULL_CCW };
enum eFill : UInt { FILL_POINT = 1, FILL_WIREFRAME, FILL_SOLID };
enum eStencilOp : UInt { STENCILOP_KEEP = 1, STENCILOP_ZERO, STENCILOP_REPLACE, STENCILOP_INCRSAT, STENCILOP_DECRSAT, STENCILOP_INVERT, STENCILOP_INCR, STENCILOP_DECR };
enum eTextureFilter : UInt { TEXF_NONE = 0, TEXF_POINT, TEXF_LINEAR, TEXF_ANISOTROPIC };
enum eTextureOp : UInt { TOP_DISABLE = 1, TOP_SELECTARG1, TOP_SELECTARG2, TOP_MODULATE };
// On the one stage the current colour is the vertex colour.
enum eTextureArg : UInt { TA_DIFFUSE = 0, TA_CURRENT = 1, TA_TEXTURE = 2 };
enum eTextureAddress : UInt { TADDRESS_WRAP = 1, TADDRESS_MIRROR, TADDRESS_CLAMP };
enum eVertexBlend : UInt { VBF_DISABLE = 0, VBF_1WEIGHTS, VBF_2WEIGHTS, VBF_3WEIGHTS };
enum eZBuffer : UInt { ZB_FALSE = 0, ZB_TRUE = 1 };

// The value a state has on a new device and after a reset.
UInt defaultRenderState(eRenderState state);
UInt defaultTextureStageState(eTextureStageState state);

// Flexible vertex format bits: which fields a vertex holds, in this order: position (with blend
// weights), normal, colour, texture coordinates.
enum eVertexFormat : UInt {
    FVF_XYZ = 0x002,      // position, 3 floats
    FVF_XYZB1 = 0x006,    // position and 1 to 5 blend weights, 1 float each
    FVF_XYZB2 = 0x008,
    FVF_XYZB3 = 0x00A,
    FVF_XYZB4 = 0x00C,
    FVF_XYZB5 = 0x00E,
    FVF_POSITION_MASK = 0x00E,
    FVF_NORMAL = 0x010,   // normal, 3 floats
    FVF_DIFFUSE = 0x040,  // colour, 0xAARRGGBB
    FVF_TEX1 = 0x100,     // one pair of texture coordinates, 2 floats
    FVF_TEXCOUNT_MASK = 0xF00,
    FVF_LASTBETA_UBYTE4 = 0x1000,   // the last blend weight holds four matrix indices
};

// The size in bytes of a vertex of the format; 0 for a format the device does not draw.
UInt vertexFormatSize(UInt fvf);

enum class ePrimitive : UInt { TriangleList };

enum eClearFlags : UInt { CLEAR_TARGET = 1, CLEAR_ZBUFFER = 2, CLEAR_STENCIL = 4 };

// Where a buffer or texture lives. The device's own memory can run out (D3DERR_OUTOFVIDEOMEMORY);
// managed objects are kept by the runtime and survive everything.
enum class ePool : UInt { Default, Managed };

enum eUsage : UInt { USAGE_WRITEONLY = 0x8, USAGE_DYNAMIC = 0x200 };

enum class eIndexFormat : UInt { Index16, Index32 };

enum eLockFlags : UInt { LOCK_READONLY = 0x10, LOCK_NOSYSLOCK = 0x800, LOCK_DISCARD = 0x2000 };

enum class eLightType : UInt { Point = 1, Spot = 2, Directional = 3 };

enum class eDepthStencilFormat : UInt { D24S8, D15S1 };

enum class eTransform : UInt { View, Projection, World };

struct sColorValue {
    Float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const sColorValue&) const = default;
};
struct sFloat3 {
    Float x = 0, y = 0, z = 0;
    bool operator==(const sFloat3&) const = default;
};
using sMatrix = std::array<Float, 16>;   // row-major, row vectors, translation in the fourth row

sMatrix identityMatrix();

struct sMaterial {
    sColorValue diffuse, ambient, specular, emissive;
    Float power = 0;
    bool operator==(const sMaterial&) const = default;
};

// Position and direction are in world space; the direction need not be of unit length. Theta and
// phi are the full angles of the spot's inner and outer cone, in radians.
struct sLight {
    eLightType type = eLightType::Point;
    sColorValue diffuse, specular, ambient;
    sFloat3 position, direction;
    Float range = 0, falloff = 0, attenuation0 = 0, attenuation1 = 0, attenuation2 = 0, theta = 0, phi = 0;
    bool operator==(const sLight&) const = default;
};

// Handles of device objects; 0 is "none". A handle is never reused while the device lives.
using BufferHandle = UInt;
using TextureHandle = UInt;
using ShaderHandle = UInt;

struct sDeviceParams {
    Int backBufferWidth = 800;
    Int backBufferHeight = 600;
    Bool fullscreen = false;
    Bool vsync = false;   // wait for the display's refresh when presenting
    eDepthStencilFormat depthStencil = eDepthStencilFormat::D24S8;
};

struct sDeviceCaps {
    Bool anisotropic = false;      // anisotropic filtering is available; without it TEXF_ANISOTROPIC filters linearly
    UInt maxAnisotropy = 1;
    UInt maxTextureSize = 4096;    // largest width and height of a texture
    Bool pow2Textures = false;     // texture sizes are rounded up to powers of two
    UInt maxActiveLights = 8;      // lights beyond the first this many enabled ones (by index) are not used
    UInt maxWorldMatrices = 256;   // world matrices 0 to this minus 1
    UInt maxShaderConstants = 96;  // vertex-shader constant registers of four floats
};

class iGpuDevice {
public:
    virtual ~iGpuDevice() = default;

    virtual sDeviceCaps getCaps() = 0;

    // ---- state ----
    virtual void setRenderState(eRenderState state, UInt value) = 0;
    virtual UInt getRenderState(eRenderState state) = 0;
    // Stages from kTextureStages up are ignored and read as 0.
    virtual void setTextureStageState(UInt stage, eTextureStageState state, UInt value) = 0;
    virtual UInt getTextureStageState(UInt stage, eTextureStageState state) = 0;
    virtual void setTransform(eTransform which, const sMatrix& m) = 0;
    virtual sMatrix getTransform(eTransform which) = 0;
    // World matrix 0 is the World transform; the others serve vertex blending. Indices from
    // maxWorldMatrices up give D3DERR_INVALIDCALL.
    virtual HRESULT setWorldMatrix(UInt index, const sMatrix& m) = 0;
    virtual sMatrix getWorldMatrix(UInt index) = 0;
    virtual void setMaterial(const sMaterial& material) = 0;
    virtual sMaterial getMaterial() = 0;
    virtual void setLight(UInt index, const sLight& light) = 0;
    // D3DERR_INVALIDCALL for a light never set.
    virtual HRESULT getLight(UInt index, sLight& light) = 0;
    // Enabling a light never set first sets it to the default light: directional, diffuse
    // (1, 1, 1, 0), direction (0, 0, 1), everything else 0.
    virtual void lightEnable(UInt index, Bool enable) = 0;
    virtual Bool getLightEnable(UInt index) = 0;

    // ---- buffers ----
    // Creation gives D3DERR_OUTOFVIDEOMEMORY when the pool cannot hold the object, and
    // D3DERR_INVALIDCALL for a size of 0. A vertex buffer's format is informative only.
    virtual HRESULT createVertexBuffer(UInt bytes, UInt usage, UInt fvf, ePool pool, BufferHandle& buffer) = 0;
    virtual HRESULT createIndexBuffer(UInt bytes, UInt usage, eIndexFormat format, ePool pool, BufferHandle& buffer) = 0;
    // Bytes from offset (0 bytes: to the end) to fill in place until unlockBuffer. LOCK_DISCARD gives
    // up the old contents. A range outside the buffer, or a second lock, gives D3DERR_INVALIDCALL.
    virtual HRESULT lockBuffer(BufferHandle buffer, UInt offset, UInt bytes, UInt flags, void*& data) = 0;
    virtual HRESULT unlockBuffer(BufferHandle buffer) = 0;
    virtual void releaseBuffer(BufferHandle buffer) = 0;

    // ---- textures ----
    // One level of 32-bit pixels 0xAARRGGBB, all 0 at first. Sizes above maxTextureSize give
    // D3DERR_INVALIDCALL; with pow2Textures the sizes are rounded up.
    virtual HRESULT createTexture(UInt width, UInt height, ePool pool, TextureHandle& texture) = 0;
    // The size of the texture as made.
    virtual HRESULT getTextureSize(TextureHandle texture, UInt& width, UInt& height) = 0;
    // Replaces the top-left width × height pixels; rows are pitchPixels apart in the source.
    virtual HRESULT updateTexture(TextureHandle texture, UInt width, UInt height, const UInt* pixels, UInt pitchPixels) = 0;
    virtual void releaseTexture(TextureHandle texture) = 0;

    // ---- shaders (inert) ----
    virtual HRESULT createInertShader(ShaderHandle& shader) = 0;
    virtual void releaseShader(ShaderHandle shader) = 0;
    // Registers from reg on, four floats each; registers past maxShaderConstants give D3DERR_INVALIDCALL.
    virtual HRESULT setVertexShaderConstant(UInt reg, const Float* data, UInt registers) = 0;

    // ---- drawing ----
    virtual void setTexture(UInt stage, TextureHandle texture) = 0;
    virtual TextureHandle getTexture(UInt stage) = 0;
    virtual void setStreamSource(BufferHandle vertices, UInt stride) = 0;
    // Index values are relative to baseVertex.
    virtual void setIndices(BufferHandle indices, UInt baseVertex) = 0;
    // The vertex layout of the next draws; replaces a shader set before.
    virtual void setVertexFormat(UInt fvf) = 0;
    // An inert shader instead of a vertex format; 0 goes back to the last vertex format.
    virtual void setVertexShader(ShaderHandle shader) = 0;
    // Draws from the stream and index buffer: primitiveCount triangles from startIndex. minIndex and
    // numVertices bound the vertices used. Every index and vertex read is checked against the
    // buffers: a draw that would read outside them, from a locked buffer or without a layout gives
    // D3DERR_INVALIDCALL and draws nothing.
    virtual HRESULT drawIndexedPrimitive(ePrimitive type, UInt minIndex, UInt numVertices, UInt startIndex, UInt primitiveCount) = 0;
    virtual HRESULT drawPrimitive(ePrimitive type, UInt startVertex, UInt primitiveCount) = 0;

    // ---- frame ----
    // Clears whatever the flags name, regardless of the write-enable states.
    virtual HRESULT clear(UInt flags, UInt color, Float z, UInt stencil) = 0;
    virtual HRESULT beginScene() = 0;
    virtual HRESULT endScene() = 0;
    // Shows the back buffer; D3DERR_DEVICELOST while the device is lost.
    virtual HRESULT present() = 0;
    // S_OK, D3DERR_DEVICELOST (not yet resettable) or D3DERR_DEVICENOTRESET (reset it now).
    virtual HRESULT testCooperativeLevel() = 0;
    // Rebuilds the back buffer with new parameters (see the conventions above for what it keeps).
    virtual HRESULT reset(const sDeviceParams& params) = 0;
    // The back buffer's pixels, rows top-down; the back buffer has no alpha, so every pixel is opaque.
    virtual HRESULT readBackBuffer(sImage& image) = 0;
};

class iGpu {
public:
    virtual ~iGpu() = default;
    // Whether a device can have a depth-stencil buffer of the format.
    virtual Bool checkDepthStencilFormat(eDepthStencilFormat format) = 0;
    // A device drawing into the window; throws a narrow message saying why when none can be made.
    virtual std::unique_ptr<iGpuDevice> createDevice(iWindow& window, const sDeviceParams& params) = 0;
};

} // namespace Platform
