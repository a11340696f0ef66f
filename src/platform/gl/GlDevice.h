// The OpenGL 3.3 core device: the fixed-function pipeline of iGpuDevice on one built-in shader
// program, drawing into a framebuffer object that present shows through the context.
#pragma once

#include "platform/GpuShadow.h"
#include "platform/GpuTextures.h"
#include "platform/iGpu.h"

#include <map>
#include <memory>
#include <vector>

namespace Platform::Gl {

// The context a GL device draws with. It is current when the device is made; the device makes it
// current again whenever another device's context was used in between.
class iGlContext {
public:
    virtual ~iGlContext() = default;
    virtual void makeCurrent() = 0;
    // Shows the back buffer, a framebuffer object of width × height whose row 0 is the top.
    virtual void present(UInt framebuffer, Int width, Int height) = 0;
    virtual void setSwapInterval(Bool vsync) = 0;
};

struct sGlOptions {
    // false: the device behaves as if the anisotropic-filtering extension were missing.
    Bool useAnisotropic = true;
};

class cGlDevice : public iGpuDevice {
public:
    // Throws a narrow message when the context is not OpenGL 3.3 or the back buffer can't be made.
    cGlDevice(std::unique_ptr<iGlContext> context, const sDeviceParams& params, const sGlOptions& options = {});
    ~cGlDevice() override;
    cGlDevice(const cGlDevice&) = delete;
    cGlDevice& operator=(const cGlDevice&) = delete;

    sDeviceCaps getCaps() override { return m_caps; }
    void setRenderState(eRenderState state, UInt value) override;
    UInt getRenderState(eRenderState state) override;
    void setTextureStageState(UInt stage, eTextureStageState state, UInt value) override;
    UInt getTextureStageState(UInt stage, eTextureStageState state) override;
    void setTransform(eTransform which, const sMatrix& m) override;
    sMatrix getTransform(eTransform which) override;
    HRESULT setWorldMatrix(UInt index, const sMatrix& m) override;
    sMatrix getWorldMatrix(UInt index) override;
    void setMaterial(const sMaterial& material) override;
    sMaterial getMaterial() override { return m_state.material; }
    void setLight(UInt index, const sLight& light) override;
    HRESULT getLight(UInt index, sLight& light) override;
    void lightEnable(UInt index, Bool enable) override;
    Bool getLightEnable(UInt index) override;
    HRESULT createVertexBuffer(UInt bytes, UInt usage, UInt fvf, ePool pool, BufferHandle& buffer) override;
    HRESULT createIndexBuffer(UInt bytes, UInt usage, eIndexFormat format, ePool pool, BufferHandle& buffer) override;
    HRESULT lockBuffer(BufferHandle buffer, UInt offset, UInt bytes, UInt flags, void*& data) override;
    HRESULT unlockBuffer(BufferHandle buffer) override;
    void releaseBuffer(BufferHandle buffer) override;
    HRESULT createTexture(UInt width, UInt height, ePool pool, TextureHandle& texture) override;
    HRESULT getTextureSize(TextureHandle texture, UInt& width, UInt& height) override;
    HRESULT updateTexture(TextureHandle texture, UInt width, UInt height, const UInt* pixels, UInt pitchPixels) override;
    void releaseTexture(TextureHandle texture) override;
    HRESULT createInertShader(ShaderHandle& shader) override;
    void releaseShader(ShaderHandle shader) override;
    HRESULT setVertexShaderConstant(UInt reg, const Float* data, UInt registers) override;
    void setTexture(UInt stage, TextureHandle texture) override;
    TextureHandle getTexture(UInt stage) override { return stage < kTextureStages ? m_state.texture : 0; }
    void setStreamSource(BufferHandle vertices, UInt stride) override;
    void setIndices(BufferHandle indices, UInt baseVertex) override;
    void setVertexFormat(UInt fvf) override;
    void setVertexShader(ShaderHandle shader) override;
    HRESULT drawIndexedPrimitive(ePrimitive type, UInt minIndex, UInt numVertices, UInt startIndex, UInt primitiveCount) override;
    HRESULT drawPrimitive(ePrimitive type, UInt startVertex, UInt primitiveCount) override;
    HRESULT clear(UInt flags, UInt color, Float z, UInt stencil) override;
    HRESULT beginScene() override { return S_OK; }
    HRESULT endScene() override { return S_OK; }
    HRESULT present() override;
    HRESULT testCooperativeLevel() override { return S_OK; }
    HRESULT reset(const sDeviceParams& params) override;
    HRESULT readBackBuffer(sImage& image) override;

private:
    struct sBuffer {
        UInt name = 0;
        std::unique_ptr<unsigned char[]> shadow;   // what the buffer holds, for locks and draw checks
        UInt size = 0;
        Bool index = false;
        eIndexFormat format = eIndexFormat::Index16;
        Bool dynamic = false;
        Bool locked = false;
        UInt lockOffset = 0, lockBytes = 0;
        Bool lockDiscard = false;
        // A dynamic buffer's bytes reach GL when a draw reads them: those from dirtyBegin to
        // dirtyEnd are not there yet, and the storage is renewed first when orphan is set.
        UInt dirtyBegin = 0, dirtyEnd = 0;
        Bool orphan = false;
        // A dynamic index buffer keeps what GL holds, so indices written again unchanged (the quad
        // pattern of every frame) are not sent again.
        std::unique_ptr<unsigned char[]> uploaded;
    };
    struct sTexture {
        UInt name = 0;
        UInt width = 0, height = 0;
    };
    struct sUniforms;
    struct sSpriteUniforms;

    void buildProgram();
    void buildSpriteProgram();
    // Whether a draw of that layout, in the present state, is a plain sprite draw: lit by nothing,
    // not blended, the texture modulated by the vertex colour.
    Bool isSpriteDraw(UInt _layout) const;
    void applySpriteUniforms();
    // Sends to GL what a draw reads of a dynamic buffer: the bytes up to end that are not there.
    void flushBuffer(sBuffer& _b, UInt _begin, UInt _end);
    HRESULT buildBackBuffer(Int width, Int height);
    void releaseBackBuffer();
    void restoreDefaults();
    HRESULT checkStream(UInt& vertices, UInt& layout);
    void prepareDraw(UInt layout);
    void applyRasterState();
    void applySampler();
    void applyTransforms();
    void applyLighting();
    void applyFragment();
    void bindTarget();
    // Makes this device's context the current one, when it is not.
    void use();
    HRESULT createBuffer(UInt bytes, UInt usage, Bool index, eIndexFormat format, BufferHandle& handle);

    std::unique_ptr<iGlContext> m_context;
    sDeviceParams m_params;
    sDeviceCaps m_caps;
    UInt m_maxRenderbufferSize = 0;

    UInt m_program = 0, m_spriteProgram = 0, m_currentProgram = 0, m_vertexArray = 0, m_sampler = 0;
    UInt m_framebuffer = 0, m_colourBuffer = 0, m_depthBuffer = 0;
    std::unique_ptr<sUniforms> m_uniforms;
    std::unique_ptr<sSpriteUniforms> m_spriteUniforms;

    UInt m_nextHandle = 1;
    std::map<BufferHandle, sBuffer> m_buffers;
    tGpuTextures<sTexture> m_textures;
    std::map<ShaderHandle, Bool> m_shaders;

    sGpuShadow m_state;

    // What has changed since the last draw.
    Bool m_rasterDirty = true, m_samplerDirty = true, m_transformDirty = true, m_lightingDirty = true, m_fragmentDirty = true;
    // The same for the uniforms of the sprite program.
    Bool m_spriteTransformDirty = true, m_spriteFragmentDirty = true;
    // The layout the vertex array was last set up for.
    BufferHandle m_layoutStream = 0;
    UInt m_layoutStride = 0, m_layoutFvf = 0;
    Bool m_layoutValid = false;
    Bool m_targetBound = false;
    UInt m_boundTexture = 0;
    std::vector<UInt> m_zeros;
};

} // namespace Platform::Gl
