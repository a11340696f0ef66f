// The overlay font: the text raster's coverage as the alpha of a white texture, drawn as one quad.
#include "engine/graphics/OverlayText.h"

#include "engine/graphics/SpriteBatch.h"
#include "platform/Platform.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Engine {

using namespace Platform;

namespace {

// What the overlay sets for its draw, put back afterwards.
constexpr eRenderState kSavedRenderStates[] = {
    eRenderState::AlphaBlendEnable, eRenderState::SrcBlend, eRenderState::DestBlend, eRenderState::BlendOp,
    eRenderState::AlphaTestEnable, eRenderState::AlphaFunc, eRenderState::AlphaRef, eRenderState::StencilEnable,
    eRenderState::ZEnable, eRenderState::Lighting, eRenderState::CullMode, eRenderState::FillMode,
};
// Read and written on stage 0. A stage state that draw changes but this list lacks would stay
// changed after the overlay.
constexpr eTextureStageState kSavedStageStates[] = {
    eTextureStageState::ColorOp, eTextureStageState::ColorArg1, eTextureStageState::ColorArg2, eTextureStageState::AlphaOp,
    eTextureStageState::AlphaArg1, eTextureStageState::AlphaArg2, eTextureStageState::TexCoordIndex, eTextureStageState::MagFilter,
    eTextureStageState::MinFilter, eTextureStageState::AddressU, eTextureStageState::AddressV,
};

// Two triangles without an index buffer, so two of the four corners are stored twice.
constexpr UInt kQuadVertices = 6;

} // namespace

cOverlayText::cOverlayText() {
    m_font.face = "Curier New";
    m_font.height = 16;
    m_font.bold = true;
}

cOverlayText::~cOverlayText() { release(); }

// Releases through the remembered device, which must therefore still exist. Everything cached is
// forgotten, and the next prepare builds it anew.
void cOverlayText::release() {
    if (m_device) {
        if (m_texture) m_device->releaseTexture(m_texture);
        if (m_vertices) m_device->releaseBuffer(m_vertices);
    }
    m_device = nullptr;
    m_texture = 0;
    m_vertices = 0;
    m_textureWidth = m_textureHeight = 0;
    m_text.clear();
    m_width = m_height = 0;
}

// Makes the texture and the vertex buffer ready for the text and answers whether there is
// something to draw. Unchanged text costs only a comparison, so it can be called for each draw.
Bool cOverlayText::prepare(iGpuDevice& _device, const WString& _text) {
    // The handles belong to the device that made them and mean nothing to another.
    if (m_device && m_device != &_device) release();
    m_device = &_device;
    if (_text == m_text && m_texture) return m_width > 0 && m_height > 0;
    m_text = _text;
    const sTextBitmap bitmap = Platform::text().render(m_font, _text);
    const UInt limit = std::max<UInt>(_device.getCaps().maxTextureSize, 1);
    // A negative size becomes 0 before the cast, which would otherwise turn it into a huge number.
    // Text larger than the device's texture limit is cut off at the right and the bottom.
    const UInt width = std::min<UInt>(static_cast<UInt>(std::max(bitmap.width, 0)), limit);
    const UInt height = std::min<UInt>(static_cast<UInt>(std::max(bitmap.height, 0)), limit);
    // Zeroed before the steps that can fail and set again only at the end, so a nonzero size means
    // that texture and buffer are both ready.
    m_width = m_height = 0;
    if (width == 0 || height == 0) return false;
    // The texture grows and does not shrink. Text 100 wide asks for a width of 164, limit
    // permitting, and a later line of 110 fits into it. Shorter text uses the top left part.
    if (width > m_textureWidth || height > m_textureHeight) {
        if (m_texture) _device.releaseTexture(m_texture);
        m_texture = 0;
        // Room to spare, so a line that grows by a digit needs no new texture.
        const UInt w = std::min(limit, std::max(width + 64, m_textureWidth)), h = std::min(limit, std::max(height, m_textureHeight));
        if (failed(_device.createTexture(w, h, ePool::Managed, m_texture))) {
            m_texture = 0;
            m_textureWidth = m_textureHeight = 0;
            return false;
        }
        // Read back rather than assumed, because draw divides by this size to get its texture
        // coordinates.
        _device.getTextureSize(m_texture, m_textureWidth, m_textureHeight);
    }
    std::vector<UInt> pixels(std::size_t(width) * height);
    for (UInt y = 0; y < height; ++y) {
        for (UInt x = 0; x < width; ++x) {
            // Source rows are as long as the bitmap, target rows as long as the possibly cut
            // width, hence the two strides. Coverage 80 hex becomes 80FFFFFF.
            pixels[std::size_t(y) * width + x] = UInt(bitmap.coverage[std::size_t(y) * bitmap.width + x]) << 24 | 0x00FFFFFFu;
        }
    }
    if (failed(_device.updateTexture(m_texture, width, height, pixels.data(), width))) return false;
    // Made once and kept until release, as the quad has six vertices whatever the text.
    if (!m_vertices && failed(_device.createVertexBuffer(kQuadVertices * sizeof(sSpriteVertex), USAGE_DYNAMIC | USAGE_WRITEONLY, kSpriteFvf,
                                                         ePool::Managed, m_vertices))) {
        m_vertices = 0;
        return false;
    }
    m_width = static_cast<Int>(width);
    m_height = static_cast<Int>(height);
    return true;
}

// Places the text's top left corner at the given pixel. The states listed above are put back
// afterwards; the texture, vertex format and vertex stream set here stay bound.
void cOverlayText::draw(iGpuDevice& _device, const WString& _text, UInt _color, Int _x, Int _y) {
    if (_text.empty() || !prepare(_device, _text)) return;
    void* data = nullptr;
    // Discarding leaves the old contents undefined, so all six vertices are written on each draw.
    if (failed(_device.lockBuffer(m_vertices, 0, 0, LOCK_DISCARD, data))) return;
    // Pixel centres on integer coordinates: the quad's edges lie half a pixel before them.
    const Float left = static_cast<Float>(_x) - 0.5f, top = static_cast<Float>(_y) - 0.5f;
    // At x 10 and width 100 the quad runs from 9.5 to 109.5 and covers the pixel centres 10 to
    // 109.
    const Float right = left + static_cast<Float>(m_width), bottom = top + static_cast<Float>(m_height);
    // Only the filled part of the texture is shown: 100 of 164 texels gives about 0.61. Each texel
    // then falls on exactly one pixel.
    const Float u = static_cast<Float>(m_width) / static_cast<Float>(m_textureWidth);
    const Float v = static_cast<Float>(m_height) / static_cast<Float>(m_textureHeight);
    const sSpriteVertex quad[kQuadVertices] = {
        {left, top, 0, _color, 0, 0},     {right, top, 0, _color, u, 0},     {left, bottom, 0, _color, 0, v},
        {right, top, 0, _color, u, 0},    {right, bottom, 0, _color, u, v},  {left, bottom, 0, _color, 0, v},
    };
    std::copy(std::begin(quad), std::end(quad), static_cast<sSpriteVertex*>(data));
    _device.unlockBuffer(m_vertices);

    std::pair<eRenderState, UInt> renderStates[std::size(kSavedRenderStates)];
    // Saved before the first change below; reading later would record the overlay's own values.
    for (std::size_t k = 0; k < std::size(kSavedRenderStates); ++k) renderStates[k] = {kSavedRenderStates[k], _device.getRenderState(kSavedRenderStates[k])};
    std::pair<eTextureStageState, UInt> stageStates[std::size(kSavedStageStates)];
    for (std::size_t k = 0; k < std::size(kSavedStageStates); ++k) stageStates[k] = {kSavedStageStates[k], _device.getTextureStageState(0, kSavedStageStates[k])};
    const auto set = [&](eRenderState s, UInt value) {
        if (_device.getRenderState(s) != value) _device.setRenderState(s, value);
    };
    const auto setStage = [&](eTextureStageState s, UInt value) {
        if (_device.getTextureStageState(0, s) != value) _device.setTextureStageState(0, s, value);
    };
    set(eRenderState::AlphaBlendEnable, 1);
    set(eRenderState::SrcBlend, BLEND_SRCALPHA);
    set(eRenderState::DestBlend, BLEND_INVSRCALPHA);
    set(eRenderState::BlendOp, BLENDOP_ADD);
    set(eRenderState::AlphaTestEnable, 1);
    set(eRenderState::AlphaFunc, CMP_GREATER);
    set(eRenderState::AlphaRef, 0);
    set(eRenderState::StencilEnable, 0);
    set(eRenderState::ZEnable, ZB_FALSE);
    set(eRenderState::Lighting, 0);
    set(eRenderState::CullMode, CULL_NONE);
    set(eRenderState::FillMode, FILL_SOLID);
    for (const sStageSetting& setting : kSpriteStageStates) setStage(setting.state, setting.value);
    // Set after the shared sprite settings so that point filtering has the last word; with one
    // texel to a pixel, no smoothing is wanted.
    setStage(eTextureStageState::MagFilter, TEXF_POINT);
    setStage(eTextureStageState::MinFilter, TEXF_POINT);
    _device.setTexture(0, m_texture);
    _device.setVertexFormat(kSpriteFvf);
    _device.setStreamSource(m_vertices, sizeof(sSpriteVertex));
    _device.drawPrimitive(ePrimitive::TriangleList, 0, 2);
    // Goes through the same helpers, so a state that already has its saved value is not set again.
    for (const auto& [state, value] : renderStates) set(state, value);
    for (const auto& [state, value] : stageStates) setStage(state, value);
}

} // namespace Engine
