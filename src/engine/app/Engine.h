// The engine object: the single-instance rule, the data root, the services in their order of
// creation and deletion, the one window, its events and the message loop.
#pragma once

#include "engine/core/Context.h"
#include "engine/core/Singleton.h"
#include "engine/core/Types.h"
#include "platform/iWindowSystem.h"

#include <memory>

namespace Engine {

class cEngine : public cSingleton<cEngine> {
public:
    // Told of each service as the engine creates it (true) and deletes it (false), by class name,
    // and of each save step at shutdown (the operation's name, false).
    using fServiceObserver = void (*)(const char* _service, Bool _created);
    static void setServiceObserver(fServiceObserver _observer);

    // Claims the single instance (when the context asks for it), then creates cFileManager,
    // cResourceManager, cConstants, cSettings, the window, cGraphics, cInput, cTimer, cSoundManager
    // (unless sound is off), cLogic and cStringManager in this order. When another instance runs,
    // it has been asked to show its window and nothing is created: see isSecondInstance.
    explicit cEngine(sContext& _context);
    // Saves and deletes the services in the reverse order, each failure logged to "error" and the
    // rest still done; then closes the window and gives the single instance up.
    ~cEngine() override;

    // The message loop: handles every waiting event and runs a frame whenever none waits; returns
    // when the quit request is taken.
    virtual void process();
    virtual Platform::iWindow* getHWND();
    virtual void* getHInstance();

    // One window event: activation, minimise, restore, maximise, close, Alt+Enter, keys, characters.
    void windowEvent(const Platform::sEvent& _event);

    // Another instance runs: this process must end at once with code 0.
    Bool isSecondInstance() const { return m_secondInstance; }
    // "quorvin_" and the executable's file name, lower-cased; empty when the name is unknown.
    const WString& getWindowClassName() const { return m_windowClassName; }

private:
    Platform::iWindow* createWindow(void* _h_instance, const WString& _window_class_name);
    void activate();
    void deactivate();
    void toggleFullScreen();
    void maximizeToFullScreen();
    // Deletes every service that exists, in the shutdown order; with save, each service's save
    // step runs before its deletion.
    void releaseServices(Bool _save);

    void* m_hInstance = nullptr;
    Platform::iWindow* m_hWnd = nullptr;
    std::unique_ptr<Platform::iWindow> m_ownWindow;
    WString m_windowClassName;
    Bool m_secondInstance = false;
    Bool m_claimed = false;
};

// Constructs the engine; the constructor's exceptions pass on.
cEngine* createEngine(sContext& _context);

// 'A' to 'Z' become 'a' to 'z' in place; every other character stays.
String& toLower(String& _text);

} // namespace Engine
