// The frame driver: one frame each time the message loop finds no event waiting, the paused and
// minimised states the window events set, the logical cursor position and the close request.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/core/Types.h"

namespace Engine {

class cControl;
class cView;

class cLogic : public cSingleton<cLogic> {
public:
    using fFrameHandler = void (*)();

    // Binds both Alt keys to nothing and the release of PrintScreen to the screenshot.
    cLogic();
    // Unbinds the same keys.
    ~cLogic() override;

    // Paused: the window is inactive.
    virtual void setPause(Bool _pause);
    virtual Bool isPaused();
    // One frame.
    virtual void process();
    // The cursor in logical screen coordinates, updated every frame; the UI registry keeps it, so
    // that controls hit-test against the same value.
    virtual Vector2& getCursorPosition();
    // Asks the window to close; the loop then ends.
    virtual void exit();
    // Runs once per frame, before drawing.
    virtual void setFrameHandler(fFrameHandler _handler);
    virtual void setMinimized(Bool _minimized);
    Bool isMinimized() const { return m_minimized; }

    // Draws one visible control.
    static void draw(cControl* _control);
    static void onPrintScreen(cView* _view);
    void updateSysCursor();

private:
    void processPasses();
    void advanceFades();
    void advanceTasks();

    fFrameHandler m_frameHandler = nullptr;
    Bool m_paused = false;
    Bool m_minimized = false;
};

} // namespace Engine
