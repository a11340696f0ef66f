// The input service: keyboard, mouse and joystick events dispatched once per frame to the handlers
// that views bind per input source, the typed-character and key queues, key names and the cursor.
#pragma once

#include "engine/core/Context.h"
#include "engine/core/Singleton.h"
#include "engine/core/Types.h"
#include "engine/input/HandlerSet.h"
#include "platform/iInputDevices.h"
#include "platform/iWindowSystem.h"

#include <array>
#include <map>

namespace Engine {

class cView;

// Input sources, one number space: key codes (the classic PC scan codes) for key releases and the
// code + 0x100 for presses, then mouse buttons and axes, joystick buttons, axes and hats, and the
// any-input source whose handlers see every key and button event.
enum eControl : UInt {
    CONTROL_KEY_PRESSED = 0x100,          // + key code
    CONTROL_MOUSE_RELEASED = 0x200,       // + button (0 left, 1 right, 2 middle)
    CONTROL_MOUSE_PRESSED = 0x208,        // + button
    CONTROL_MOUSE_X = 0x210,
    CONTROL_MOUSE_Y = 0x211,
    CONTROL_MOUSE_Z = 0x212,              // the wheel
    CONTROL_JOYSTICK_RELEASED = 0x400,    // + button (0 to 31)
    CONTROL_JOYSTICK_PRESSED = 0x420,     // + button
    CONTROL_JOYSTICK_X = 0x440,           // then y, z, x rotation, y rotation, z rotation, slider 0, slider 1
    CONTROL_JOYSTICK_POV = 0x448,         // + hat (0 to 3)
    CONTROL_ANY = 0x44C,
    CONTROL_COUNT = 0x44D,
};

using fHandler = void (*)(cView* view);
using fCharHandler = void (*)(wchar_t character, cView* view);
using fKeyHandler = void (*)(UInt key, cView* view);
using fMouseHandler = void (*)(eControl axis, Long delta, cView* view);
using fJoystickHandler = void (*)(eControl axis, Long value, cView* view);

using ControlHandler = sHandlerPair<fHandler>;

class cInput : public cSingleton<cInput> {
public:
    static constexpr std::size_t BUFFER_SIZE = Platform::INPUT_BUFFER_SIZE;
    static constexpr std::size_t QUEUE_SIZE = 1024;

    explicit cInput(sContext& context);
    ~cInput() override;

    virtual void bind(eControl control, fHandler handler, cView* view);
    virtual void unbind(eControl control, ControlHandler handler);
    virtual void unbindControl(eControl control);
    virtual void unbindAll();
    virtual void bindKeyboard(fCharHandler handler, cView* view);
    virtual void unbindKeyboard();
    virtual void unbindKeyboard(fCharHandler handler, cView* view);
    virtual void bindMouse(fMouseHandler handler, cView* view);
    virtual void unbindMouse(fMouseHandler handler, cView* view);
    virtual void bindKey(fKeyHandler handler, cView* view);
    virtual void unbindKey(fKeyHandler handler, cView* view);
    virtual void unbindKeys();
    virtual void bindJoystick(fJoystickHandler handler, cView* view);
    virtual void unbindJoystick(fJoystickHandler handler, cView* view);
    // The window's typed characters (UTF-16 units) and key-down virtual-key codes; beyond 1024
    // queued in one frame they are dropped.
    virtual void insertChar(const wchar_t character);
    virtual void insertKey(const UInt key);
    // The next process calls the left-button press handlers, then the release handlers.
    virtual void clickCursor();
    // The next process calls every mouse handler with the wheel axis and delta 0.
    virtual void changeCursor();
    // One frame of input dispatch.
    virtual void process();
    // The key is down now; false for codes above 0xFF.
    virtual Bool isKeyPresed(eControl key);
    virtual const String& getKeyName(eControl control);
    virtual Bool isExclusiveMouse();
    virtual void exclusiveMouse(Bool exclusive);
    virtual Bool hasJoystick();
    // A colour cursor made by the window from 32-bit pixels (0xAARRGGBB, rows top-down) and its hot
    // spot; throws the window's message, or "No window." without one. freeCursor gives it back (a
    // cursor freed while set gives way to the default one).
    virtual Platform::CursorHandle createCursor(const UInt* pixels, Int width, Int height, Int hotX, Int hotY);
    virtual void freeCursor(Platform::CursorHandle cursor);
    // The system's cursor of that kind; 0 without a window.
    virtual Platform::CursorHandle getSystemCursor(Platform::eSystemCursor which);
    virtual void setCursor(Platform::CursorHandle cursor);
    virtual void restoreCursor();
    virtual Platform::CursorHandle getCursor();
    virtual Bool isExclusiveJoystick();
    virtual void exclusiveJoystick(Bool exclusive);

    // Called when the window is activated and deactivated; true when every device call succeeded.
    Bool acquireDevices();
    Bool unacquireDevices();

private:
    // A device read's result: true to use what was read; a device that is not acquired acquires
    // again and gives nothing this frame; a lost device is a device error.
    Bool readSucceeded(Platform::HRESULT result, Platform::eDevice device, const char* call);
    void listHandlers(UInt control);
    // Reads a device's buffered events and lists, for each button event, the handlers of its
    // control (released or pressed base + button) and then those of the any-input control.
    void listButtonEvents(Platform::eDevice device, std::array<Platform::sInputEvent, BUFFER_SIZE>& buffer, const char* call,
                          UInt lastButton, UInt released, UInt pressed);
    void getKeyboardStates();
    void makeKeyNames();

    Platform::iInputDevices& m_devices;
    Platform::iWindow* m_window = nullptr;
    Bool m_hasJoystick = false;

    std::array<Platform::sInputEvent, BUFFER_SIZE> m_keyboard_buffer {};
    std::array<Platform::sInputEvent, BUFFER_SIZE> m_mouse_buffer {};
    std::array<Platform::sInputEvent, BUFFER_SIZE> m_joystick_buffer {};

    std::array<wchar_t, QUEUE_SIZE> m_chars {};
    std::size_t m_charCount = 0;
    std::array<UInt, QUEUE_SIZE> m_keys {};
    std::size_t m_keyCount = 0;

    std::array<cHandlerSet<fHandler>, CONTROL_COUNT> m_controls;
    cHandlerSet<fCharHandler> m_charHandlers;
    cHandlerSet<fKeyHandler> m_keyHandlers;
    cHandlerSet<fMouseHandler> m_mouseHandlers;
    cHandlerSet<fJoystickHandler> m_joystickHandlers;
    std::vector<ControlHandler> m_callList;
    // The mouse handlers as the frame's mouse move found them, kept so that a frame allocates nothing.
    std::vector<sHandlerPair<fMouseHandler>> m_mouseCalls;

    std::array<unsigned char, 256> m_keyboardState {};
    Bool m_keyboardStateTaken = false;
    std::map<eControl, String> m_keyNames;

    Bool m_exclusiveMouse = false;
    Bool m_exclusiveJoystick = false;
    Platform::CursorHandle m_cursor = 0;
    Platform::CursorHandle m_initialCursor = 0;
    Bool m_click = false;
    Bool m_refresh = false;
};

} // namespace Engine
