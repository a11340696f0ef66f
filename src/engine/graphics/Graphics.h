// The renderer: the logical screen shown in a window or on the whole desktop, the frame brackets,
// the mode change that the next frame applies, and the cursor's conversion to logical coordinates.
#pragma once

#include "engine/core/Context.h"
#include "engine/core/Singleton.h"
#include "engine/core/Types.h"

namespace Platform {
class iWindow;
}

namespace Engine {

// The renderer as the frame driver, the window events and game code use it.
class iGraphics : public cSingleton<iGraphics> {
public:
    ~iGraphics() override = default;
    // Opens the next frame (applying a pending mode change first); endRender closes it.
    virtual void beginRender() = 0;
    virtual void endRender() = 0;
    // The logical screen's size.
    virtual Int getHeight() = 0;
    virtual Int getWidth() = 0;
    // True: the next beginRender rebuilds the display from the settings as they stand then.
    virtual void setNeedReset(Bool _need) = 0;
    virtual Bool isNeedReset() = 0;
    virtual void screenshot() = 0;
    // The drawable area in the coordinates that cursor positions are read in.
    virtual void getScreenPosition(Rect& _rect) = 0;
    virtual void screenToLogical(const Vector2& _in, Vector2& _out) = 0;
    virtual void logicalToScreen(const Vector2& _in, Vector2& _out) = 0;
};

class cGraphics : public iGraphics {
public:
    // Takes the window of the context and shows it in the mode the settings name.
    explicit cGraphics(sContext& _context);
    ~cGraphics() override = default;

    void beginRender() override;
    void endRender() override;
    Int getHeight() override { return m_height; }
    Int getWidth() override { return m_width; }
    void setNeedReset(Bool _need) override { m_needReset = _need; }
    Bool isNeedReset() override { return m_needReset; }
    // Forms the time-stamped name of the picture (month-day-year and hours-minutes-seconds, two
    // digits each, then ".dds").
    void screenshot() override;
    void getScreenPosition(Rect& _rect) override;
    void screenToLogical(const Vector2& _in, Vector2& _out) override;
    void logicalToScreen(const Vector2& _in, Vector2& _out) override;

    Bool isFullScreen() const { return m_isFullScreen; }
    const String& getScreenshotName() const { return m_screenshotName; }

private:
    // Reads the settings and puts the window into the mode they name.
    void prepareParameters();
    void reset();

    Platform::iWindow* m_window = nullptr;
    Int m_width = 800;
    Int m_height = 600;
    Bool m_isFullScreen = false;
    Bool m_needReset = false;
    Bool m_frameOpen = false;
    // The largest 4:3 box of the desktop, centred: where the logical screen goes in full screen.
    Int m_displayWidth = 800;
    Int m_displayHeight = 600;
    Float m_offsetX = 0;
    Float m_offsetY = 0;
    Float m_scaleX = 1;
    Float m_scaleY = 1;
    String m_screenshotName;
};

} // namespace Engine
