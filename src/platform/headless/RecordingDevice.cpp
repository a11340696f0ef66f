// The recording GPU device: a shadow of every state, the contents of every object, and a log of
// every call; draws are checked against the buffers but draw nothing.
#include "platform/headless/Headless.h"

#include <algorithm>
#include <cstring>

namespace Platform::Headless {

namespace {

// Answers the renderer's device calls from memory: setters write to the shadow state m_state,
// creations fill the buffer, texture and shader tables, and a log entry is kept of calls while
// m_recording is on. Creations, locks, draws, present and reset first ask scripted() for a planned
// failure, then do their own checks, and log() stores the outcome and hands it back as the return
// value. Draws combine the shadow state with the tables, so stream, indices and layout must be set
// before them. Buffers, textures and shaders share one handle counter, so a handle names one
// object across the three tables.
UInt floatBits(Float f) {
    UInt u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Gives 8 for both 5 and 8, and 1 for 0. The loop stops at 0x80000000 because one more shift would
// make p 0, and the loop would then never end for a larger v.
UInt roundUpToPow2(UInt v) {
    UInt p = 1;
    while (p < v && p < 0x80000000u) p <<= 1;
    return p;
}

std::vector<Float> matrixValues(const sMatrix& m) { return std::vector<Float>(m.begin(), m.end()); }

} // namespace

cRecordingDevice::cRecordingDevice(const sDeviceParams& params) : m_params(params) {}

cRecordingDevice::~cRecordingDevice() = default;

// Takes the next planned result for this kind of call, one per call in queue order. With S_OK then
// D3DERR_OUTOFVIDEOMEMORY queued, the first call goes on to its ordinary checks and the second
// fails. Callers act on failures alone, so a queued success is used up but does not skip those
// checks.
HRESULT cRecordingDevice::scripted(eGpuCall call) {
    auto it = m_results.find(call);
    if (it == m_results.end() || it->second.empty()) return S_OK;
    const HRESULT r = it->second.front();
    it->second.pop_front();
    return r;
}

// Returns the result it was given, so callers can end with "return log(...)". Turning m_recording
// off drops the entry but changes neither the result nor the state.
HRESULT cRecordingDevice::log(sGpuRecord record, HRESULT result) {
    record.result = result;
    if (m_recording) m_log.push_back(std::move(record));
    return result;
}

std::vector<sGpuRecord> cRecordingDevice::calls(eGpuCall call) const {
    std::vector<sGpuRecord> out;
    for (const sGpuRecord& r : m_log) {
        if (r.call == call) out.push_back(r);
    }
    return out;
}

Int cRecordingDevice::count(eGpuCall call) const {
    return static_cast<Int>(std::count_if(m_log.begin(), m_log.end(), [call](const sGpuRecord& r) { return r.call == call; }));
}

// ---- state -------------------------------------------------------------------------------------

void cRecordingDevice::setRenderState(eRenderState state, UInt value) {
    // Count is the number of states and no state itself; such a value is dropped without a log
    // entry.
    if (state >= eRenderState::Count) return;
    m_state.setRenderState(state, value);
    log({eGpuCall::RenderState, static_cast<UInt>(state), value}, S_OK);
}

UInt cRecordingDevice::getRenderState(eRenderState state) { return m_state.renderState(state); }

void cRecordingDevice::setTextureStageState(UInt stage, eTextureStageState state, UInt value) {
    if (stage >= kTextureStages || state >= eTextureStageState::Count) return;
    m_state.setStageState(stage, state, value);
    log({eGpuCall::TextureStageState, stage, static_cast<UInt>(state), value}, S_OK);
}

UInt cRecordingDevice::getTextureStageState(UInt stage, eTextureStageState state) { return m_state.stageState(stage, state); }

void cRecordingDevice::setTransform(eTransform which, const sMatrix& m) {
    m_state.setTransform(which, m);
    sGpuRecord r {eGpuCall::Transform, static_cast<UInt>(which)};
    // The sixteen floats are copied only while recording, which spares an allocation per call
    // otherwise.
    if (m_recording) r.values = matrixValues(m);
    log(std::move(r), S_OK);
}

sMatrix cRecordingDevice::getTransform(eTransform which) { return m_state.transform(which); }

HRESULT cRecordingDevice::setWorldMatrix(UInt index, const sMatrix& m) {
    sGpuRecord r {eGpuCall::WorldMatrix, index};
    if (m_recording) r.values = matrixValues(m);
    // The refusal is logged with the matrix that was passed, and the shadow state stays as it was.
    if (index >= m_caps.maxWorldMatrices) return log(std::move(r), D3DERR_INVALIDCALL);
    m_state.world[index] = m;
    return log(std::move(r), S_OK);
}

sMatrix cRecordingDevice::getWorldMatrix(UInt index) { return m_state.worldMatrix(index); }

void cRecordingDevice::setMaterial(const sMaterial& material) {
    m_state.material = material;
    log({eGpuCall::Material}, S_OK);
}

void cRecordingDevice::setLight(UInt index, const sLight& light) {
    m_state.lights[index] = light;
    log({eGpuCall::Light, index}, S_OK);
}

HRESULT cRecordingDevice::getLight(UInt index, sLight& light) { return m_state.getLight(index, light); }

void cRecordingDevice::lightEnable(UInt index, Bool enable) {
    m_state.enableLight(index, enable);
    log({eGpuCall::LightEnable, index, enable ? 1u : 0u}, S_OK);
}

// ---- buffers -----------------------------------------------------------------------------------

HRESULT cRecordingDevice::createBuffer(sGpuRecord record, UInt bytes, Bool index, eIndexFormat format, ePool pool, BufferHandle& buffer) {
    // A planned failure comes before the size check and leaves the caller's handle untouched, as
    // does a size of 0.
    if (const HRESULT s = scripted(record.call); failed(s)) return log(std::move(record), s);
    if (bytes == 0) return log(std::move(record), D3DERR_INVALIDCALL);
    buffer = m_nextHandle++;
    sBuffer& b = m_buffers[buffer];
    // make_unique zeroes the array, so a new buffer reads as zeros until it is filled.
    b.bytes = std::make_unique<unsigned char[]>(bytes);
    b.size = bytes;
    b.index = index;
    b.format = format;
    b.pool = pool;
    // The callers leave the first field 0 because the handle is known only here; a failed creation
    // keeps that 0 in the log.
    record.a = buffer;
    return log(std::move(record), S_OK);
}

HRESULT cRecordingDevice::createVertexBuffer(UInt bytes, UInt usage, UInt fvf, ePool pool, BufferHandle& buffer) {
    return createBuffer({eGpuCall::CreateVertexBuffer, 0, bytes, usage, fvf, static_cast<UInt>(pool)}, bytes, false, eIndexFormat::Index16, pool, buffer);
}

HRESULT cRecordingDevice::createIndexBuffer(UInt bytes, UInt usage, eIndexFormat format, ePool pool, BufferHandle& buffer) {
    return createBuffer({eGpuCall::CreateIndexBuffer, 0, bytes, usage, format == eIndexFormat::Index32 ? 32u : 16u, static_cast<UInt>(pool)},
                        bytes, true, format, pool, buffer);
}

// Hands out a pointer straight into the buffer's own storage, so writes take effect at once. The
// pointer is good until releaseBuffer frees that storage, and draws refuse the buffer until
// unlockBuffer. The flags are only logged: LOCK_DISCARD leaves the old bytes in place.
HRESULT cRecordingDevice::lockBuffer(BufferHandle buffer, UInt offset, UInt bytes, UInt flags, void*& data) {
    sGpuRecord r {eGpuCall::LockBuffer, buffer, offset, bytes, flags};
    if (const HRESULT s = scripted(eGpuCall::LockBuffer); failed(s)) return log(std::move(r), s);
    auto it = m_buffers.find(buffer);
    // The offset must be tested before the subtractions below, which would wrap around for an
    // offset past the end.
    if (it == m_buffers.end() || it->second.locked || offset > it->second.size) return log(std::move(r), D3DERR_INVALIDCALL);
    // With a size of 100 and an offset of 40, 0 bytes becomes 60, and a request for 61 is refused
    // below. The record was filled earlier and keeps the 0 that was asked for.
    if (bytes == 0) bytes = it->second.size - offset;
    if (bytes > it->second.size - offset) return log(std::move(r), D3DERR_INVALIDCALL);
    it->second.locked = true;
    data = it->second.bytes.get() + offset;
    return log(std::move(r), S_OK);
}

HRESULT cRecordingDevice::unlockBuffer(BufferHandle buffer) {
    auto it = m_buffers.find(buffer);
    if (it == m_buffers.end() || !it->second.locked) return log({eGpuCall::UnlockBuffer, buffer}, D3DERR_INVALIDCALL);
    it->second.locked = false;
    return log({eGpuCall::UnlockBuffer, buffer}, S_OK);
}

void cRecordingDevice::releaseBuffer(BufferHandle buffer) {
    m_buffers.erase(buffer);
    // Unbinding here keeps the shadow state from naming a buffer that is gone; a later draw then
    // fails its lookup until another one is bound.
    if (m_state.stream == buffer) m_state.stream = 0;
    if (m_state.indices == buffer) m_state.indices = 0;
    log({eGpuCall::ReleaseBuffer, buffer}, S_OK);
}

// ---- textures ----------------------------------------------------------------------------------

HRESULT cRecordingDevice::createTexture(UInt width, UInt height, ePool pool, TextureHandle& texture) {
    sGpuRecord r {eGpuCall::CreateTexture, 0, width, height, static_cast<UInt>(pool)};
    if (const HRESULT s = scripted(eGpuCall::CreateTexture); failed(s)) return log(std::move(r), s);
    // The limits apply to the size asked for, before any rounding.
    if (width == 0 || height == 0 || width > m_caps.maxTextureSize || height > m_caps.maxTextureSize) {
        return log(std::move(r), D3DERR_INVALIDCALL);
    }
    // A request for 300 × 200 makes a 512 × 256 texture. The log keeps 300 × 200, while
    // getTextureSize reports the size made.
    if (m_caps.pow2Textures) {
        width = roundUpToPow2(width);
        height = roundUpToPow2(height);
    }
    texture = m_nextHandle++;
    sTexture& t = m_textures.add(texture, {width, height, pool, {}});
    t.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    r.a = texture;
    return log(std::move(r), S_OK);
}

HRESULT cRecordingDevice::getTextureSize(TextureHandle texture, UInt& width, UInt& height) {
    return m_textures.size(texture, width, height);
}

HRESULT cRecordingDevice::updateTexture(TextureHandle texture, UInt width, UInt height, const UInt* pixels, UInt pitchPixels) {
    sGpuRecord r {eGpuCall::UpdateTexture, texture, width, height};
    sTexture* t = m_textures.updatable(texture, width, height, pixels, pitchPixels);
    if (!t) return log(std::move(r), D3DERR_INVALIDCALL);
    // Rows are copied one at a time because source and texture may have different row lengths. For
    // a 5-pixel-wide update of a texture 8 wide with a pitch of 6, row 2 goes from source pixel 12
    // to texture pixel 16, and the last 3 pixels of each texture row keep their contents.
    for (UInt y = 0; y < height; ++y) {
        std::memcpy(t->pixels.data() + static_cast<std::size_t>(y) * t->width, pixels + static_cast<std::size_t>(y) * pitchPixels, width * sizeof(UInt));
    }
    return log(std::move(r), S_OK);
}

void cRecordingDevice::releaseTexture(TextureHandle texture) {
    m_textures.release(texture, m_state);
    log({eGpuCall::ReleaseTexture, texture}, S_OK);
}

// ---- shaders -----------------------------------------------------------------------------------

HRESULT cRecordingDevice::createInertShader(ShaderHandle& shader) {
    if (const HRESULT s = scripted(eGpuCall::CreateShader); failed(s)) return log({eGpuCall::CreateShader}, s);
    shader = m_nextHandle++;
    m_shaders.insert(shader);
    return log({eGpuCall::CreateShader, shader}, S_OK);
}

void cRecordingDevice::releaseShader(ShaderHandle shader) {
    m_shaders.erase(shader);
    if (m_state.shader == shader) m_state.shader = 0;
    log({eGpuCall::ReleaseShader, shader}, S_OK);
}

HRESULT cRecordingDevice::setVertexShaderConstant(UInt reg, const Float* data, UInt registers) {
    sGpuRecord r {eGpuCall::ShaderConstant, reg, registers};
    const HRESULT result = m_state.setShaderConstants(reg, data, registers, m_caps.maxShaderConstants);
    // The data is copied to the log only after the range was accepted, four floats per register,
    // so 3 registers give 12 values.
    if (succeeded(result) && m_recording) r.values.assign(data, data + static_cast<std::size_t>(registers) * 4);
    return log(std::move(r), result);
}

// ---- drawing -----------------------------------------------------------------------------------

void cRecordingDevice::setTexture(UInt stage, TextureHandle texture) {
    if (stage < kTextureStages) m_state.texture = texture;
    log({eGpuCall::SetTexture, stage, texture}, S_OK);
}

void cRecordingDevice::setStreamSource(BufferHandle vertices, UInt stride) {
    m_state.stream = vertices;
    m_state.stride = stride;
    log({eGpuCall::StreamSource, vertices, stride}, S_OK);
}

void cRecordingDevice::setIndices(BufferHandle indices, UInt baseVertex) {
    m_state.indices = indices;
    m_state.baseVertex = baseVertex;
    log({eGpuCall::Indices, indices, baseVertex}, S_OK);
}

void cRecordingDevice::setVertexFormat(UInt fvf) {
    m_state.fvf = fvf;
    // A shader left set would go on deciding the layout, so choosing a format has to drop it.
    m_state.shader = 0;
    log({eGpuCall::VertexFormat, fvf}, S_OK);
}

void cRecordingDevice::setVertexShader(ShaderHandle shader) {
    // The vertex format is left alone, so that handle 0 can go back to it. The handle is not
    // checked here; checkStream refuses an unknown one at the draw.
    m_state.shader = shader;
    log({eGpuCall::VertexShader, shader}, S_OK);
}

// The number of whole vertices the stream holds for the current layout, or an error.
HRESULT cRecordingDevice::checkStream(UInt& vertices) {
    if (m_state.shader && !m_shaders.count(m_state.shader)) return D3DERR_INVALIDCALL;
    const UInt size = vertexFormatSize(m_state.layout());
    auto it = m_buffers.find(m_state.stream);
    // A stride of at least the vertex size, which is not 0, also keeps the division below from
    // dividing by 0.
    if (size == 0 || it == m_buffers.end() || it->second.index || it->second.locked || m_state.stride < size) return D3DERR_INVALIDCALL;
    // The last vertex needs only its own bytes, not a full stride. With 120 bytes, a stride of 32
    // and 24-byte vertices this gives (120 - 24) / 32 + 1 = 4, the last one filling bytes 96 to
    // 119, where 120 / 32 would give 3.
    vertices = it->second.size < size ? 0 : (it->second.size - size) / m_state.stride + 1;
    return S_OK;
}

HRESULT cRecordingDevice::drawIndexedPrimitive(ePrimitive type, UInt minIndex, UInt numVertices, UInt startIndex, UInt primitiveCount) {
    sGpuRecord r {eGpuCall::DrawIndexed, static_cast<UInt>(type), minIndex, numVertices, startIndex, primitiveCount};
    if (const HRESULT s = scripted(eGpuCall::DrawIndexed); failed(s)) return log(std::move(r), s);
    UInt vertices = 0;
    if (failed(checkStream(vertices))) return log(std::move(r), D3DERR_INVALIDCALL);
    auto it = m_buffers.find(m_state.indices);
    if (it == m_buffers.end() || !it->second.index || it->second.locked) return log(std::move(r), D3DERR_INVALIDCALL);
    const sBuffer& ib = it->second;
    const UInt indexSize = ib.format == eIndexFormat::Index32 ? 4 : 2;
    // The sums are done in 64 bits because in 32 bits 0x55555556 triangles would wrap around to 2
    // indices and pass the check.
    const std::uint64_t count = static_cast<std::uint64_t>(primitiveCount) * 3;
    if (static_cast<std::uint64_t>(startIndex) + count > ib.size / indexSize) return log(std::move(r), D3DERR_INVALIDCALL);
    if (static_cast<std::uint64_t>(minIndex) + numVertices + m_state.baseVertex > vertices) return log(std::move(r), D3DERR_INVALIDCALL);
    // Every index is read, since the range given by the caller says nothing about the values in
    // the buffer. With 10 vertices and a baseVertex of 4, index 5 reaches vertex 9 and passes,
    // while 6 is refused.
    for (std::uint64_t k = startIndex; k < startIndex + count; ++k) {
        UInt index;
        if (indexSize == 4) {
            std::memcpy(&index, ib.bytes.get() + 4 * k, 4);
        } else {
            UInt16 i16;
            std::memcpy(&i16, ib.bytes.get() + 2 * k, 2);
            index = i16;
        }
        if (static_cast<std::uint64_t>(index) + m_state.baseVertex >= vertices) return log(std::move(r), D3DERR_INVALIDCALL);
    }
    return log(std::move(r), S_OK);
}

HRESULT cRecordingDevice::drawPrimitive(ePrimitive type, UInt startVertex, UInt primitiveCount) {
    sGpuRecord r {eGpuCall::DrawPrimitive, static_cast<UInt>(type), startVertex, primitiveCount};
    if (const HRESULT s = scripted(eGpuCall::DrawPrimitive); failed(s)) return log(std::move(r), s);
    UInt vertices = 0;
    if (failed(checkStream(vertices))) return log(std::move(r), D3DERR_INVALIDCALL);
    // With 10 vertices, 3 triangles from vertex 1 end exactly at 10 and pass; from vertex 2 they
    // are refused.
    if (static_cast<std::uint64_t>(startVertex) + static_cast<std::uint64_t>(primitiveCount) * 3 > vertices) {
        return log(std::move(r), D3DERR_INVALIDCALL);
    }
    return log(std::move(r), S_OK);
}

// ---- frame -------------------------------------------------------------------------------------

HRESULT cRecordingDevice::clear(UInt flags, UInt color, Float z, UInt stencil) {
    // The colour is all that a clear leaves behind, for readBackBuffer to return; depth and
    // stencil values go only to the log, the depth as its raw float bits.
    if (flags & CLEAR_TARGET) m_clearColor = color;
    return log({eGpuCall::Clear, flags, color, floatBits(z), stencil}, S_OK);
}

HRESULT cRecordingDevice::beginScene() { return log({eGpuCall::BeginScene}, S_OK); }
HRESULT cRecordingDevice::endScene() { return log({eGpuCall::EndScene}, S_OK); }

HRESULT cRecordingDevice::present() {
    if (const HRESULT s = scripted(eGpuCall::Present); failed(s)) return log({eGpuCall::Present}, s);
    // Any level other than S_OK is reported as lost, and m_presents counts only the presents that
    // succeed.
    if (m_cooperativeLevel != S_OK) return log({eGpuCall::Present}, D3DERR_DEVICELOST);
    ++m_presents;
    return log({eGpuCall::Present}, S_OK);
}

HRESULT cRecordingDevice::reset(const sDeviceParams& params) {
    sGpuRecord r {eGpuCall::Reset, static_cast<UInt>(params.backBufferWidth), static_cast<UInt>(params.backBufferHeight), params.fullscreen ? 1u : 0u};
    if (const HRESULT s = scripted(eGpuCall::Reset); failed(s)) return log(std::move(r), s);
    // A lost device cannot be reset yet, but one at D3DERR_DEVICENOTRESET can. A refused reset
    // changes neither the parameters nor the state.
    if (m_cooperativeLevel == D3DERR_DEVICELOST || params.backBufferWidth <= 0 || params.backBufferHeight <= 0) {
        return log(std::move(r), D3DERR_INVALIDCALL);
    }
    m_params = params;
    m_cooperativeLevel = S_OK;
    // Only the state and its bindings go back to defaults; the buffer, texture and shader tables
    // are not touched, so their handles stay valid.
    m_state.restoreDefaults();
    return log(std::move(r), S_OK);
}

HRESULT cRecordingDevice::readBackBuffer(sImage& image) {
    image.width = m_params.backBufferWidth;
    image.height = m_params.backBufferHeight;
    image.hasAlpha = false;
    // Draws paint nothing, so the whole image has the last clear colour made opaque: 0x00336699
    // reads back as 0xFF336699. A negative size counts as 0, as the cast would turn it into a huge
    // one.
    image.pixels.assign(static_cast<std::size_t>(std::max(image.width, 0)) * static_cast<std::size_t>(std::max(image.height, 0)), m_clearColor | 0xFF000000u);
    return log({eGpuCall::ReadBackBuffer}, S_OK);
}

// ---- the GPU -----------------------------------------------------------------------------------

namespace {
// Lets cGpu know when the device it made goes away.
class cOwnedDevice : public cRecordingDevice {
public:
    using cRecordingDevice::cRecordingDevice;
    ~cOwnedDevice() override {
        // A newer device may have taken the place already, and its pointer must stay.
        if (gpu().m_device == this) gpu().m_device = nullptr;
    }
};
} // namespace

std::unique_ptr<iGpuDevice> cGpu::createDevice(iWindow&, const sDeviceParams& params) {
    if (m_failCreate) throw String("No graphics device could be created.");
    if (!checkDepthStencilFormat(params.depthStencil)) throw String("The graphics device has no depth-stencil buffer of the format asked for.");
    auto device = std::make_unique<cOwnedDevice>(params);
    // The device gets its own copy, so changing the GPU's caps later affects only devices made
    // afterwards.
    device->m_caps = m_caps;
    // This pointer does not own the device; the caller does, and the destructor above clears it.
    m_device = device.get();
    return device;
}

} // namespace Platform::Headless
