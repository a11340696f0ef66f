// The renderer: the logical screen shown in a window or in a 4:3 box on the whole desktop, the frame
// brackets (beginRender presents the previous frame, endRender draws what was queued), sprites
// batched into chunks of equal state, 3D units queued as chunks of their own, the overlay text, the
// device reset after a mode change, and the device objects of the resource cache.
#pragma once

#include "engine/core/Context.h"
#include "engine/core/Singleton.h"
#include "engine/core/Types.h"
#include "engine/graphics/ResourceFactory.h"
#include "engine/graphics/Skinning.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/Texture.h"
#include "engine/math/Matrix.h"
#include "platform/iGpu.h"
#include "platform/iWindowSystem.h"

#include <memory>
#include <vector>

namespace Platform {
class iWindow;
}

namespace Engine {

class cOverlayText;

// A light configuration of the constants: an ambient colour and its lights, in index order.
struct sLightConfig {
    DXColor ambient;
    std::vector<Platform::sLight> lights;
};

// The renderer as the frame driver, the window events, the controls and game code use it.
class iGraphics : public cSingleton<iGraphics> {
public:
    using sSprite = Engine::sSprite;
    using sUnit = Engine::sUnit;

    ~iGraphics() override = default;
    // Presents the previous frame and opens the next (applying a pending mode change first);
    // endRender draws what was queued and closes it.
    virtual void beginRender() = 0;
    virtual void endRender() = 0;
    // The logical screen's size.
    virtual Int getHeight() = 0;
    virtual Int getWidth() = 0;
    // True: the next beginRender rebuilds the display from the settings as they stand then.
    virtual void setNeedReset(Bool _need) = 0;
    virtual Bool isNeedReset() = 0;
    // The capacity of the sprite buffers in quads, as the settings name it.
    virtual UInt getReserveSpriteCount() = 0;
    // Recreates the sprite buffers for that many quads.
    virtual void resizeBuffers(UInt _count) = 0;
    // Saves the back buffer under a time-stamped name.
    virtual void screenshot() = 0;
    // Queues a 3D unit as a chunk of its own; the record must stay valid until endRender.
    virtual void render(const sUnit& _unit, Int _flags) = 0;
    // Writes a sprite into the frame with the texture (or none) and the render flags.
    virtual void render(const sSprite& _sprite, cTexture* _texture, Int _flags) = 0;
    // The same with the texture of the cache's path (an empty path: none); the Bool is the flags.
    virtual void render(const sSprite& _sprite, const String& _texture, Bool _flags) = 0;
    // Adds a line to the overlay text of this frame.
    virtual void textOut(const WString& _text) = 0;
    // The drawable area in the coordinates that cursor positions are read in.
    virtual void getScreenPosition(Rect& _rect) = 0;
    // Wireframe drawing on or off.
    virtual void showTriangles(Bool _show) = 0;
    virtual void emptyOperation(UInt _value) = 0;
    virtual Bool isShowTriangles() = 0;
    // The hit mask of an image file.
    virtual void getMask(const String& _path, VECTOR_VECTOR_BOOL& _result) = 0;
    virtual void screenToLogical(const Vector2& _in, Vector2& _out) = 0;
    virtual void logicalToScreen(const Vector2& _in, Vector2& _out) = 0;
    virtual Matrix& getScreenTransform() = 0;
    virtual Matrix& getProjection() = 0;
    virtual Matrix& getView() = 0;
};

class cGraphics : public iGraphics, public iResourceFactory {
public:
    // Takes the window of the context, shows it in the mode the settings name and creates the
    // device; a device that cannot be made fails with the reason.
    explicit cGraphics(sContext& _context);
    // Writes the four display settings back and gives every device object up.
    ~cGraphics() override;

    void beginRender() override;
    void endRender() override;
    Int getHeight() override { return m_height; }
    Int getWidth() override { return m_width; }
    void setNeedReset(Bool _need) override { m_needReset = _need; }
    Bool isNeedReset() override { return m_needReset; }
    UInt getReserveSpriteCount() override { return m_reserveSpriteCount; }
    void resizeBuffers(UInt _count) override;
    // Reads the back buffer and writes it as an uncompressed 32-bit DDS into the shared directory,
    // named by the date (month-day-year) and the time (hours-minutes-seconds), two digits each,
    // then ".dds". A file that cannot be written is logged to "error" and the game goes on.
    void screenshot() override;
    void render(const sUnit& _unit, Int _flags) override;
    void render(const sSprite& _sprite, cTexture* _texture, Int _flags) override;
    void render(const sSprite& _sprite, const String& _texture, Bool _flags) override;
    void textOut(const WString& _text) override;
    void getScreenPosition(Rect& _rect) override;
    void showTriangles(Bool _show) override;
    void emptyOperation(UInt) override {}
    Bool isShowTriangles() override { return m_wireframe; }
    void getMask(const String& _path, VECTOR_VECTOR_BOOL& _result) override;
    void screenToLogical(const Vector2& _in, Vector2& _out) override;
    void logicalToScreen(const Vector2& _in, Vector2& _out) override;
    Matrix& getScreenTransform() override { return m_screenTransform; }
    Matrix& getProjection() override { return m_projection; }
    Matrix& getView() override { return m_view; }

    void getResource(UInt _count, INDEX_BUFFER& _result, eResourceLoadType _load_type = RLT_VIDEOMEM) override;
    void getResource(UInt _count, UInt _size, ULong _format, VERTEX_BUFFER& _result, eResourceLoadType _load_type = RLT_VIDEOMEM) override;
    void getResource(const void* _function, const ULong& _size, SHADER& _handle) override;
    void getResource(const void* _source, const ULong& _source_size, TEXTURE& _result, eResourceLoadType _load_type = RLT_VIDEOMEM,
                     sImageInfo* _info = nullptr, ULong _width = 0, ULong _height = 0) override;
    void releaseResource(const SHADER& _handle) override;
    void releaseBuffer(const sDeviceObject& _buffer) override;
    void releaseTexture(const TEXTURE& _texture) override;
    Platform::HRESULT lockBuffer(const sDeviceObject& _buffer, void*& _data) override;
    Platform::HRESULT unlockBuffer(const sDeviceObject& _buffer) override;
    void getTextureSize(const TEXTURE& _texture, UInt& _width, UInt& _height) override;
    Platform::HRESULT updateTexture(
        const TEXTURE& _texture, UInt _width, UInt _height, const UInt* _pixels, UInt _pitch) override;
    UInt getMaxTextureSize() override { return m_caps.maxTextureSize; }

    // What the engine and the tests read of the display and the frame.
    Bool isFullScreen() const { return m_isFullScreen; }
    const String& getScreenshotName() const { return m_screenshotName; }
    Int getDisplayWidth() const { return m_displayWidth; }
    Int getDisplayHeight() const { return m_displayHeight; }
    Float getOffsetX() const { return m_offsetX; }
    Float getOffsetY() const { return m_offsetY; }
    Float getScaleX() const { return m_scaleX; }
    Float getScaleY() const { return m_scaleY; }
    const std::vector<sLightConfig>& getLightConfigs() const { return m_lightConfigs; }
    // The chunks of the last frame, in drawing order; kept until the next beginRender.
    const std::vector<sChunk>& getChunks() const { return m_batch.getChunks(); }
    const cSpriteBatch& getBatch() const { return m_batch; }
    // Triangles drawn so far in the frame being drawn.
    UInt getTriangleCount() const { return m_triangleCounter; }
    const Matrix& getViewProjection() const { return m_viewProjection; }
    // The overlay text the last frame drew.
    const WString& getOverlayText() const { return m_overlayText; }
    Platform::iGpuDevice* getDevice() { return m_device.get(); }
    Platform::BufferHandle getSkinBuffer() const { return m_skinBuffer; }
    // The logical cursor position the overlay shows when the cursor line is on; the frame driver
    // names its own while it exists, null hides the line.
    void setOverlayCursor(const Vector2* _cursor) { m_overlayCursor = _cursor; }

    // Attempts of one device reset before it gives up (in full screen, then once more in a window).
    static constexpr Int kResetAttempts = 10;

private:
    // Whether the quad or the unit lies wholly outside the logical screen.
    Bool isOffScreen(const sSprite& _sprite);
    Bool isOffScreen(const sUnit& _unit);
    // Reads the settings and constants, puts the window into the mode they name and fills the
    // device parameters.
    void prepareD3DParameters();
    void getGraphicsParameters();
    void saveGraphicsParameters();
    Platform::eDepthStencilFormat chooseDepthStencilFormat();
    void setupDevice();
    void prepareFullscreenBorder();
    void reset();
    // One round of attempts to reset the device with freshly prepared parameters.
    Platform::HRESULT tryReset();
    void createSysFont();
    void releaseSysFont();
    void renderScene();
    void drawChunk(const sChunk& _chunk);
    // The unit's geometry: its buffers, the world transform or, for an animated skinned mesh, the
    // bones' world matrices and the vertices skinned into the skin buffer, and the draw. The mask
    // pass draws it without texture, lights or material, with the animation's current pose.
    void drawUnit(const sUnit& _unit, Bool _mask_pass);
    // Skins the mesh's vertices with the world matrices into the skin buffer; false when there is
    // no buffer to draw them from.
    Bool skin(iMesh& _mesh, const std::vector<sSkinMatrix>& _matrices, const sSkinMatrix& _fallback);
    void switchTo3D(Int _light_table, Bool _lighting);
    void switchTo2D();
    void drawBorders();
    void drawOverlay();
    void releaseDeviceObjects();

    // Device state changes: read first, set only when the value differs.
    void setRenderState(Platform::eRenderState _state, UInt _value);
    void setStageState(Platform::eTextureStageState _state, UInt _value);
    void setStageFilters(Int _flags, Bool _sprites);

    TEXTURE makeTexture(Platform::HRESULT _result, Platform::TextureHandle _handle) const { return {_result >= 0 ? _handle : 0u, m_deviceSerial}; }
    Bool isCurrent(const sDeviceObject& _object) const { return m_device && _object.handle && _object.device == m_deviceSerial; }

    Platform::iWindow* m_window = nullptr;
    std::unique_ptr<Platform::iGpuDevice> m_device;
    UInt m_deviceSerial = 0;
    Platform::sDeviceParams m_params;
    Platform::sDeviceCaps m_caps;
    Bool m_needReset = false;
    Bool m_isFullScreen = false;
    Bool m_nothingToPresent = true;
    Bool m_frameOpen = false;
    UInt m_backColor = 0xFF000000u;
    Platform::sMaterial m_defaultMaterial;
    cSpriteBatch m_batch;
    Platform::BufferHandle m_borderBuffer = 0;
    // The dynamic buffer skinned vertices are drawn from, grown to the largest skinned mesh.
    Platform::BufferHandle m_skinBuffer = 0;
    UInt m_skinCapacity = 0;
    std::vector<sSkinMatrix> m_skinMatrices;
    UInt m_reserveSpriteCount = 1024;
    std::unique_ptr<cOverlayText> m_sysFont;
    WString m_queuedText;
    WString m_overlayText;
    UInt m_triangleCounter = 0;
    Bool m_showTriangles = false, m_showFps = false, m_showCursorPos = false;
    const Vector2* m_overlayCursor = nullptr;
    Bool m_wireframe = false;
    UInt m_sysFontColor = 0xFFFFFFFFu;
    Platform::sDisplayMode m_desktop;
    Platform::eDepthStencilFormat m_depthStencilFormat = Platform::eDepthStencilFormat::D24S8;
    Platform::eDepthStencilFormat m_foundDepthStencilFormat = Platform::eDepthStencilFormat::D24S8;
    Int m_width = 800;
    Int m_height = 600;
    // The largest 4:3 box of the desktop, centred: where the logical screen goes in full screen.
    Int m_displayWidth = 800;
    Int m_displayHeight = 600;
    Float m_scaleX = 1, m_scaleY = 1, m_offsetX = 0, m_offsetY = 0;
    Matrix m_projection, m_view, m_viewProjection, m_screenTransform;
    std::vector<sLightConfig> m_lightConfigs;
    String m_screenshotName;
};

} // namespace Engine
