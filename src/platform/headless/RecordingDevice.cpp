// The recording GPU device: a shadow of every state and a log of every call.
#include "platform/headless/Headless.h"

#include <cstring>

namespace Platform::Headless {

namespace {
UInt floatBits(Float f) {
    UInt u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
} // namespace

cRecordingDevice::cRecordingDevice(const sDeviceParams& params) : m_params(params) {
    for (auto& m : m_transforms) {
        m.fill(0);
        m[0] = m[5] = m[10] = m[15] = 1;
    }
}

void cRecordingDevice::setRenderState(eRenderState state, UInt value) {
    m_renderStates[static_cast<std::size_t>(state)] = value;
    m_log.push_back({eGpuCall::RenderState, static_cast<UInt>(state), value});
}

UInt cRecordingDevice::getRenderState(eRenderState state) { return m_renderStates[static_cast<std::size_t>(state)]; }

void cRecordingDevice::setTextureStageState(UInt stage, eTextureStageState state, UInt value) {
    if (stage >= m_stageStates.size()) return;
    m_stageStates[stage][static_cast<std::size_t>(state)] = value;
    m_log.push_back({eGpuCall::TextureStageState, stage, static_cast<UInt>(state), value});
}

UInt cRecordingDevice::getTextureStageState(UInt stage, eTextureStageState state) {
    return stage < m_stageStates.size() ? m_stageStates[stage][static_cast<std::size_t>(state)] : 0;
}

void cRecordingDevice::setTransform(eTransform which, const sMatrix& m) {
    m_transforms[static_cast<std::size_t>(which)] = m;
    m_log.push_back({eGpuCall::Transform, static_cast<UInt>(which)});
}

sMatrix cRecordingDevice::getTransform(eTransform which) { return m_transforms[static_cast<std::size_t>(which)]; }

void cRecordingDevice::setMaterial(const sMaterial& material) {
    m_material = material;
    m_log.push_back({eGpuCall::Material});
}

void cRecordingDevice::setLight(UInt index, const sLight& light) {
    m_lights[index] = light;
    m_log.push_back({eGpuCall::Light, index});
}

void cRecordingDevice::lightEnable(UInt index, Bool enable) {
    if (enable) m_enabledLights.insert(index);
    else m_enabledLights.erase(index);
    m_log.push_back({eGpuCall::LightEnable, index, enable ? 1u : 0u});
}

void cRecordingDevice::setViewport(const sViewport& viewport) {
    m_viewport = viewport;
    m_log.push_back({eGpuCall::Viewport, viewport.x, viewport.y, viewport.width, viewport.height});
}

BufferHandle cRecordingDevice::createVertexBuffer(UInt bytes) {
    const BufferHandle h = m_nextHandle++;
    m_buffers[h].assign(bytes, 0);
    m_log.push_back({eGpuCall::CreateVertexBuffer, h, bytes});
    return h;
}

BufferHandle cRecordingDevice::createIndexBuffer(UInt bytes, Bool indices32) {
    const BufferHandle h = m_nextHandle++;
    m_buffers[h].assign(bytes, 0);
    m_log.push_back({eGpuCall::CreateIndexBuffer, h, bytes, indices32 ? 1u : 0u});
    return h;
}

HRESULT cRecordingDevice::writeBuffer(BufferHandle buffer, UInt offset, const void* data, UInt bytes) {
    auto it = m_buffers.find(buffer);
    if (it == m_buffers.end() || offset > it->second.size() || bytes > it->second.size() - offset) return D3DERR_INVALIDCALL;
    if (bytes) std::memcpy(it->second.data() + offset, data, bytes);
    m_log.push_back({eGpuCall::WriteBuffer, buffer, offset, bytes});
    return S_OK;
}

void cRecordingDevice::releaseBuffer(BufferHandle buffer) {
    m_buffers.erase(buffer);
    m_log.push_back({eGpuCall::ReleaseBuffer, buffer});
}

TextureHandle cRecordingDevice::createTexture(UInt width, UInt height, eTextureFormat format) {
    const TextureHandle h = m_nextHandle++;
    m_textures[h].assign(static_cast<std::size_t>(width) * height, 0);
    m_log.push_back({eGpuCall::CreateTexture, h, width, height, static_cast<UInt>(format)});
    return h;
}

HRESULT cRecordingDevice::updateTexture(TextureHandle texture, const UInt* pixels, UInt pitchPixels) {
    auto it = m_textures.find(texture);
    if (it == m_textures.end()) return D3DERR_INVALIDCALL;
    (void)pitchPixels;
    if (pixels) std::memcpy(it->second.data(), pixels, it->second.size() * sizeof(UInt));
    m_log.push_back({eGpuCall::UpdateTexture, texture});
    return S_OK;
}

void cRecordingDevice::releaseTexture(TextureHandle texture) {
    m_textures.erase(texture);
    m_log.push_back({eGpuCall::ReleaseTexture, texture});
}

ShaderHandle cRecordingDevice::createInertShader() {
    const ShaderHandle h = m_nextHandle++;
    m_shaders.insert(h);
    m_log.push_back({eGpuCall::CreateShader, h});
    return h;
}

void cRecordingDevice::releaseShader(ShaderHandle shader) {
    m_shaders.erase(shader);
    m_log.push_back({eGpuCall::ReleaseShader, shader});
}

void cRecordingDevice::setTexture(UInt stage, TextureHandle texture) { m_log.push_back({eGpuCall::SetTexture, stage, texture}); }
void cRecordingDevice::setStreamSource(BufferHandle vertices, UInt stride) { m_log.push_back({eGpuCall::StreamSource, vertices, stride}); }
void cRecordingDevice::setIndices(BufferHandle indices) { m_log.push_back({eGpuCall::Indices, indices}); }
void cRecordingDevice::setVertexFormat(UInt fvf) { m_log.push_back({eGpuCall::VertexFormat, fvf}); }

HRESULT cRecordingDevice::drawIndexed(ePrimitive type, UInt baseVertex, UInt numVertices, UInt startIndex, UInt primitiveCount) {
    m_log.push_back({eGpuCall::DrawIndexed, static_cast<UInt>(type), baseVertex, numVertices, startIndex, primitiveCount});
    return S_OK;
}

HRESULT cRecordingDevice::drawPrimitive(ePrimitive type, UInt startVertex, UInt primitiveCount) {
    m_log.push_back({eGpuCall::DrawPrimitive, static_cast<UInt>(type), startVertex, primitiveCount});
    return S_OK;
}

HRESULT cRecordingDevice::clear(UInt flags, UInt color, Float z, UInt stencil) {
    if (flags & CLEAR_TARGET) m_clearColor = color;
    m_log.push_back({eGpuCall::Clear, flags, color, floatBits(z), stencil});
    return S_OK;
}

HRESULT cRecordingDevice::beginScene() { m_log.push_back({eGpuCall::BeginScene}); return S_OK; }
HRESULT cRecordingDevice::endScene() { m_log.push_back({eGpuCall::EndScene}); return S_OK; }

HRESULT cRecordingDevice::present() {
    m_log.push_back({eGpuCall::Present});
    return m_cooperativeLevel == S_OK ? S_OK : D3DERR_DEVICELOST;
}

HRESULT cRecordingDevice::reset(const sDeviceParams& params) {
    m_log.push_back({eGpuCall::Reset, static_cast<UInt>(params.backBufferWidth), static_cast<UInt>(params.backBufferHeight), params.fullscreen ? 1u : 0u});
    if (succeeded(m_resetResult)) {
        m_params = params;
        m_cooperativeLevel = S_OK;
    }
    return m_resetResult;
}

HRESULT cRecordingDevice::readBackBuffer(std::vector<UInt>& pixels, Int& width, Int& height) {
    width = m_params.backBufferWidth;
    height = m_params.backBufferHeight;
    pixels.assign(static_cast<std::size_t>(width > 0 ? width : 0) * static_cast<std::size_t>(height > 0 ? height : 0), m_clearColor);
    return S_OK;
}

namespace {
// Lets cGpu know when the device it made goes away.
class cOwnedDevice : public cRecordingDevice {
public:
    using cRecordingDevice::cRecordingDevice;
    ~cOwnedDevice() override {
        if (gpu().m_device == this) gpu().m_device = nullptr;
    }
};
} // namespace

std::unique_ptr<iGpuDevice> cGpu::createDevice(iWindow&, const sDeviceParams& params) {
    if (m_failCreate) throw String("No graphics device could be created.");
    auto device = std::make_unique<cOwnedDevice>(params);
    m_device = device.get();
    return device;
}

} // namespace Platform::Headless
