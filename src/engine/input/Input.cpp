// The input service: device reads, the dispatch of one frame, handler binding, key names, cursor.
#include "engine/input/Input.h"

#include "engine/core/FatalError.h"
#include "engine/core/Guard.h"
#include "platform/Platform.h"

namespace Engine {

using Platform::eDevice;
using Platform::eInputKind;
using Platform::HRESULT;

namespace {

// The # operator takes its argument unexpanded, so used directly on __LINE__ it would give the
// text "__LINE__".
#define INPUT_STRINGIZE2(x) #x
// This extra step expands the argument before INPUT_STRINGIZE2 quotes it, so a call trace carries
// the line as digits. Merging the two macros would lose the number.
#define INPUT_STRINGIZE(x) INPUT_STRINGIZE2(x)
// The trace text of a handler call: the call's source text, this file and the line.
#define INPUT_CALL_TRACE(text) text " \"engine/input/Input.cpp\" " INPUT_STRINGIZE(__LINE__)

// These four constants are text, not code: readSucceeded passes them to dxErrorReport to tell
// which read lost its device.
constexpr const char* KEYBOARD_READ = "m_keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), m_keyboard_buffer, &event_count, 0)";
constexpr const char* MOUSE_READ = "m_mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), m_mouse_buffer, &event_count, 0)";
constexpr const char* JOYSTICK_READ = "m_joystick->GetDeviceData(m_joystick_buffer, &event_count)";
constexpr const char* JOYSTICK_STATE_READ = "m_joystick->GetDeviceData(joystick_state, &joystick_state)";

} // namespace

// Takes the window and its cursor from the context, fills the key names and sets the devices to
// shared use. Nothing is acquired here; that is left to acquireDevices, or to the first read that
// finds a device not acquired.
cInput::cInput(sContext& context) : m_devices(Platform::input()) {
    guard("cInput::cInput(sContext &context)", [&] {
        m_window = context.h_wnd;
        // The cursor found here is the default that restoreCursor and the destructor put back.
        // Without a window it stays 0.
        if (m_window) m_initialCursor = m_window->getCursor();
        m_cursor = m_initialCursor;
        makeKeyNames();
        unbindAll();
        // Keyboard and mouse are shared and serve the active window only; the joystick may be absent.
        m_devices.setExclusive(eDevice::Keyboard, false);
        m_devices.setExclusive(eDevice::Mouse, false);
        // The answer is kept for the life of the object, and the joystick calls in the other
        // methods depend on it.
        m_hasJoystick = m_devices.hasJoystick();
        if (m_hasJoystick) m_devices.setExclusive(eDevice::Joystick, false);
    });
}

// Gives the devices up and puts the starting cursor back. Handles from createCursor are not
// tracked, so whoever made them has to pass them to freeCursor.
cInput::~cInput() {
    unacquireDevices();
    if (m_window) m_window->setCursor(m_initialCursor);
}

// ---- binding ---------------------------------------------------------------------------------

void cInput::bind(eControl control, fHandler handler, cView* view) {
    // The control is used directly as an index into m_controls, which has CONTROL_COUNT entries,
    // so a larger value must stop here. For the press of Enter, code 0x1C, the index is 0x100 +
    // 0x1C = 0x11C.
    if (!handler || control >= CONTROL_COUNT) return;
    m_controls[control].add({handler, view});
}

// The serial inside the passed pair does not matter: the set replaces it with that of the view now
// at the address, so a handler and a view are enough.
void cInput::unbind(eControl control, ControlHandler handler) {
    if (!handler.m_handler || control >= CONTROL_COUNT) return;
    m_controls[control].remove(handler);
}

// Drops the handlers of all views for this control, not just those of one caller.
void cInput::unbindControl(eControl control) {
    if (control < CONTROL_COUNT) m_controls[control].clear();
}

// Clears the per-control sets alone. The character, key, mouse and joystick handlers stay bound
// and have their own unbind methods.
void cInput::unbindAll() {
    for (auto& set : m_controls) set.clear();
}

void cInput::bindKeyboard(fCharHandler handler, cView* view) {
    if (handler) m_charHandlers.add({handler, view});
}

void cInput::unbindKeyboard() { m_charHandlers.clear(); }

// No null test is needed: bindKeyboard refuses a null handler, so the set holds none and the
// removal finds nothing.
void cInput::unbindKeyboard(fCharHandler handler, cView* view) { m_charHandlers.remove({handler, view}); }

void cInput::bindMouse(fMouseHandler handler, cView* view) {
    if (handler) m_mouseHandlers.add({handler, view});
}

void cInput::unbindMouse(fMouseHandler handler, cView* view) { m_mouseHandlers.remove({handler, view}); }

void cInput::bindKey(fKeyHandler handler, cView* view) {
    if (handler) m_keyHandlers.add({handler, view});
}

void cInput::unbindKey(fKeyHandler handler, cView* view) { m_keyHandlers.remove({handler, view}); }

void cInput::unbindKeys() { m_keyHandlers.clear(); }

void cInput::bindJoystick(fJoystickHandler handler, cView* view) {
    if (handler) m_joystickHandlers.add({handler, view});
}

void cInput::unbindJoystick(fJoystickHandler handler, cView* view) { m_joystickHandlers.remove({handler, view}); }

// ---- queues and one-shot requests ------------------------------------------------------------

void cInput::insertChar(const wchar_t character) {
    // The test keeps the index inside the array; a full queue drops the newest characters and
    // keeps the earlier ones.
    if (m_charCount < m_chars.size()) m_chars[m_charCount++] = character;
}

void cInput::insertKey(const UInt key) {
    if (m_keyCount < m_keys.size()) m_keys[m_keyCount++] = key;
}

// A flag and not a counter: several calls before the next process give one click.
void cInput::clickCursor() { m_click = true; }

void cInput::changeCursor() { m_refresh = true; }

// ---- devices ---------------------------------------------------------------------------------

Bool cInput::acquireDevices() {
    return guard("bool cInput::acquireDevices()", [&] {
        Bool ok = m_devices.acquire(eDevice::Keyboard);
        // The device call stands before "&& ok" so that it is made even when an earlier one
        // failed. With the operands swapped, a keyboard failure would leave the mouse unacquired.
        ok = m_devices.acquire(eDevice::Mouse) && ok;
        if (m_hasJoystick) ok = m_devices.acquire(eDevice::Joystick) && ok;
        return ok;
    });
}

Bool cInput::unacquireDevices() {
    Bool ok = m_devices.unacquire(eDevice::Keyboard);
    // As in acquireDevices, the call comes first so that one failure does not keep the remaining
    // devices from being given up.
    ok = m_devices.unacquire(eDevice::Mouse) && ok;
    if (m_hasJoystick) ok = m_devices.unacquire(eDevice::Joystick) && ok;
    return ok;
}

Bool cInput::readSucceeded(HRESULT result, eDevice device, const char* call) {
    if (Platform::succeeded(result)) return true;   // buffer overflow included: what was read is used
    if (result == Platform::DIERR_NOTACQUIRED) {
        // The current read still counts as failed, whatever this acquire gives; the next process
        // simply tries the device again.
        m_devices.acquire(device);
    } else if (result == Platform::DIERR_INPUTLOST) {
        dxErrorReport(result, call);
    }
    return false;
}

// Appends copies in binding order, so later changes to the set do not reach the list. The control
// is not checked: callers must pass one below CONTROL_COUNT.
void cInput::listHandlers(UInt control) {
    const auto& pairs = m_controls[control].pairs();
    m_callList.insert(m_callList.end(), pairs.begin(), pairs.end());
}

void cInput::listButtonEvents(eDevice device, std::array<Platform::sInputEvent, BUFFER_SIZE>& buffer, const char* call,
                              UInt lastButton, UInt released, UInt pressed) {
    std::size_t count = 0;
    // On a failed read nothing is listed, and old entries left in the buffer are not looked at.
    if (!readSucceeded(m_devices.readEvents(device, buffer.data(), buffer.size(), count), device, call)) return;
    for (std::size_t k = 0; k < count; ++k) {
        const auto& e = buffer[k];
        // The limit keeps base + index inside its own block: mouse button 7 released is 0x207,
        // just below the presses at 0x208, and joystick button 31 released is 0x41F, just below
        // 0x420. Axis events are skipped because process reads movement as a state.
        if (e.kind != eInputKind::Button || e.index > lastButton) continue;
        // Bit 0x80 of the value tells a press from a release. For key 0x1C, a value of 0x80 lists
        // control 0x11C and a value of 0 lists control 0x1C.
        listHandlers(((e.value & 0x80) ? pressed : released) + e.index);
        // Added once per event, so a key pressed and released within one frame puts the any-input
        // handlers in the list twice.
        listHandlers(CONTROL_ANY);
    }
}

// The order is fixed: queued characters, queued keys, buffered button events with the requested
// click after them, the cursor refresh, mouse movement, then joystick state. Handlers called early
// can therefore change what the later steps find bound.
void cInput::process() {
    guard("void cInput::process()", [&] {
        // Typed characters and key codes, in queue order; each handler call sees the set as it is now.
        if (!m_charHandlers.empty()) {
            // The count is read again on each pass, so a character that a handler inserts here is
            // still delivered in this frame, if the queue has room.
            for (std::size_t k = 0; k < m_charCount; ++k) m_charHandlers.callEach(m_chars[k]);
        }
        // Emptied even when no handler is bound; otherwise old typing would reach the first view
        // that binds later.
        m_charCount = 0;
        if (!m_keyHandlers.empty()) {
            for (std::size_t k = 0; k < m_keyCount; ++k) m_keyHandlers.callEach(m_keys[k]);
        }
        m_keyCount = 0;

        // The handlers of this frame's device events are listed first and called afterwards, so
        // binding and unbinding from within them changes nothing for this frame.
        m_callList.clear();
        // The release base is 0, so a key's release control is its bare code.
        listButtonEvents(eDevice::Keyboard, m_keyboard_buffer, KEYBOARD_READ, 0xFF, 0, CONTROL_KEY_PRESSED);
        // The desktop has applied its button swap already; there is nothing to swap here.
        listButtonEvents(eDevice::Mouse, m_mouse_buffer, MOUSE_READ, 7, CONTROL_MOUSE_RELEASED, CONTROL_MOUSE_PRESSED);
        if (m_hasJoystick) {
            listButtonEvents(eDevice::Joystick, m_joystick_buffer, JOYSTICK_READ, 31, CONTROL_JOYSTICK_RELEASED, CONTROL_JOYSTICK_PRESSED);
        }

        if (m_click) {
            // Cleared before any listed handler runs, so a clickCursor call from one of them
            // counts for the next process. The click goes to the left-button controls and not to
            // the any-input handlers.
            m_click = false;
            listHandlers(CONTROL_MOUSE_PRESSED);
            listHandlers(CONTROL_MOUSE_RELEASED);
        }

        // Every listed entry is called, even one whose pair was unbound by an earlier call, but
        // never one whose view has died.
        std::vector<ControlHandler> calls;
        // The list moves to a local, so the loop does not walk a member that handlers could reach
        // through this object.
        calls.swap(m_callList);
        for (const ControlHandler& call : calls) {
            // Tested right before the call, not when listing, because an earlier handler in this
            // loop may have destroyed the view.
            if (!call.isCallable()) continue;
            guard(INPUT_CALL_TRACE("call.m_handler(call.m_instance)"), [&] { call.m_handler(call.m_instance); });
        }
        calls.clear();
        // Hands the emptied vector back with its capacity, so the next frame can list without
        // allocating again.
        m_callList.swap(calls);

        if (m_refresh) {
            // Reset first, so that a handler asking for another refresh gets it in the next
            // process. Real wheel movement below is passed on only when it is not 0, so a wheel
            // delta of 0 marks this refresh.
            m_refresh = false;
            m_mouseHandlers.callEach(CONTROL_MOUSE_Z, Long {0});
        }

        Platform::sMouseState mouse;
        HRESULT r = m_devices.getMouseState(mouse);
        if (readSucceeded(r, eDevice::Mouse, MOUSE_READ)) {
            std::vector<sHandlerPair<fMouseHandler>>& handlers = m_mouseCalls;
            handlers = m_mouseHandlers.pairs();
            // Must belong to the same moment as the copy above: while the version is unchanged,
            // isBound skips the lookup and checks the view alone.
            const auto since = m_mouseHandlers.version();
            for (const auto& h : handlers) {
                // The binding is tested again for each axis, since the call for x may unbind the
                // pair or end its view. With x = 3, y = 0 and z = -1 a handler gets two calls, x
                // and then the wheel, before the next handler has its turn.
                if (mouse.x != 0 && m_mouseHandlers.isBound(h, since))
                    h.m_handler(CONTROL_MOUSE_X, mouse.x, h.m_instance);
                if (mouse.y != 0 && m_mouseHandlers.isBound(h, since))
                    h.m_handler(CONTROL_MOUSE_Y, mouse.y, h.m_instance);
                if (mouse.z != 0 && m_mouseHandlers.isBound(h, since))
                    h.m_handler(CONTROL_MOUSE_Z, mouse.z, h.m_instance);
            }
        }

        if (m_hasJoystick) {
            Platform::sJoystickState joystick;
            r = m_devices.getJoystickState(joystick);
            if (readSucceeded(r, eDevice::Joystick, JOYSTICK_STATE_READ)) {
                const std::vector<sHandlerPair<fJoystickHandler>> handlers = m_joystickHandlers.pairs();
                const auto since = m_joystickHandlers.version();
                for (const auto& h : handlers) {
                    // Unlike mouse deltas, axis values are passed on in every frame, zero
                    // included. Index 2 goes out as control 0x442.
                    for (UInt axis = 0; axis < joystick.axes.size(); ++axis) {
                        if (m_joystickHandlers.isBound(h, since))
                            h.m_handler(
                                static_cast<eControl>(CONTROL_JOYSTICK_X + axis), joystick.axes[axis], h.m_instance);
                    }
                    for (UInt hat = 0; hat < joystick.pov.size(); ++hat) {
                        // A hat that reads -1 gives no call, so a handler that needs to know about
                        // it has to notice the missing call.
                        if (joystick.pov[hat] != -1 && m_joystickHandlers.isBound(h, since)) {
                            h.m_handler(static_cast<eControl>(CONTROL_JOYSTICK_POV + hat), joystick.pov[hat], h.m_instance);
                        }
                    }
                }
            }
        }

        // Ends the life of the keyboard snapshot: the next isKeyPresed reads the device anew.
        // Queries between two ends of process share one snapshot, so they agree with one another.
        m_keyboardStateTaken = false;
    });
}

// ---- keyboard state and key names ------------------------------------------------------------

void cInput::getKeyboardStates() {
    // Zeroed first, so that if the read fills nothing in, all keys count as up instead of keeping
    // their former state.
    m_keyboardState.fill(0);
    m_devices.getKeyboardState(m_keyboardState);
    m_keyboardStateTaken = true;
}

Bool cInput::isKeyPresed(eControl key) {
    // Guards the 256-entry array. It also means that a press control such as 0x11C gives false;
    // callers pass the bare code, 0x1C.
    if (key > 0xFF) return false;
    if (!m_keyboardStateTaken) getKeyboardStates();
    return (m_keyboardState[key] & 0x80) != 0;
}

// The map's operator[] adds a default String for a control without a name, so the reference is
// valid for any control. A press control such as 0x11C does not find the name stored under 0x1C.
const String& cInput::getKeyName(eControl control) { return m_keyNames[control]; }

void cInput::makeKeyNames() {
    static const std::pair<UInt, const char*> names[] = {
        {0x01, "Esc"}, {0x02, "1"}, {0x03, "2"}, {0x04, "3"}, {0x05, "4"}, {0x06, "5"}, {0x07, "6"},
        {0x08, "7"}, {0x09, "8"}, {0x0A, "9"}, {0x0B, "0"}, {0x0C, "-"}, {0x0D, "="}, {0x0E, "Back"},
        {0x0F, "Tab"}, {0x10, "Q"}, {0x11, "W"}, {0x12, "E"}, {0x13, "R"}, {0x14, "T"}, {0x15, "Y"},
        {0x16, "U"}, {0x17, "I"}, {0x18, "O"}, {0x19, "P"}, {0x1A, "["}, {0x1B, "]"}, {0x1C, "Enter"},
        {0x1D, "L Ctr"}, {0x1E, "A"}, {0x1F, "S"}, {0x20, "D"}, {0x21, "F"}, {0x22, "G"}, {0x23, "H"},
        {0x24, "J"}, {0x25, "K"}, {0x26, "L"}, {0x27, ";"}, {0x28, "'"}, {0x29, "`"}, {0x2A, "L Shift"},
        {0x2B, "\\"}, {0x2C, "Z"}, {0x2D, "X"}, {0x2E, "C"}, {0x2F, "V"}, {0x30, "B"}, {0x31, "N"},
        {0x32, "M"}, {0x33, ","}, {0x34, "."}, {0x35, "/"}, {0x36, "R Shift"}, {0x37, "*"},
        {0x38, "L Menu"}, {0x39, "Space"}, {0x3A, "Caps Lock"}, {0x3B, "F1"}, {0x3C, "F2"}, {0x3D, "F3"},
        {0x3E, "F4"}, {0x3F, "F5"}, {0x40, "F6"}, {0x41, "F7"}, {0x42, "F8"}, {0x43, "F9"}, {0x44, "F10"},
        {0x45, "Num Lock"}, {0x46, "Scrol"}, {0x47, "NumPad 7"}, {0x48, "NumPad 8"}, {0x49, "NumPad 9"},
        {0x4A, "NumPad -"}, {0x4B, "NumPad 4"}, {0x4C, "NumPad 5"}, {0x4D, "NumPad 6"}, {0x4E, "NumPad +"},
        {0x4F, "NumPad 1"}, {0x50, "NumPad 2"}, {0x51, "NumPad 3"}, {0x52, "NumPad 0"}, {0x53, "NumPad ."},
        {0x56, "OEM_102"}, {0x57, "F11"}, {0x58, "F12"}, {0x64, "F13"}, {0x65, "F14"}, {0x66, "F15"},
        {0x70, "KANA"}, {0x73, "Abnt C1"}, {0x79, "Convert"}, {0x7B, "No Convert"}, {0x7D, "Yen"},
        {0x7E, "Abnt C2"}, {0x8D, "NumPad ="}, {0x90, "Pre Vtrack"}, {0x91, "At"}, {0x92, "Colon"},
        {0x93, "Underline"}, {0x94, "Kanji"}, {0x95, "Stop"}, {0x96, "Ax"}, {0x97, "Unlabeled"},
        {0x99, "Next Track"}, {0x9C, "NumPad Enter"}, {0x9D, "R Ctr"}, {0xA0, "Mute"}, {0xA1, "Calculator"},
        {0xA2, "PlayPause"}, {0xA4, "MediaStop"}, {0xAE, "Volume Down"}, {0xB0, "Volume Up"},
        {0xB2, "Webhome"}, {0xB3, "NumPad ."}, {0xB5, "NumPad /"}, {0xB7, "SYSRQ"}, {0xB8, "R Alt"},
        {0xC5, "Pause"}, {0xC7, "Home"}, {0xC8, "Up"}, {0xC9, "PgUp"}, {0xCB, "Left"}, {0xCD, "Right"},
        {0xCF, "End"}, {0xD0, "Down"}, {0xD1, "PgDn"}, {0xD2, "Insert"}, {0xD3, "Delete"}, {0xDB, "L Win"},
        {0xDC, "R Win"}, {0xDD, "Menu"}, {0xDE, "Power"}, {0xDF, "Sleep"}, {0xE3, "Wake"},
        {0xE5, "WebSearch"}, {0xE6, "WebFavorites"}, {0xE7, "WebRefresh"}, {0xE8, "WebStop"},
        {0xE9, "WebForward"}, {0xEA, "WebBack"}, {0xEB, "MyComputer"}, {0xEC, "Mail"}, {0xED, "MediaSelect"},
    };
    m_keyNames.clear();
    for (const auto& [code, name] : names) m_keyNames[static_cast<eControl>(code)] = name;
}

// ---- exclusive use ---------------------------------------------------------------------------

Bool cInput::isExclusiveMouse() { return m_exclusiveMouse; }

void cInput::exclusiveMouse(Bool exclusive) {
    guard("void cInput::exclusiveMouse(bool exclusive)", [&] {
        // Without this early return, asking for the current mode again would still make the device
        // go through being given up and acquired.
        if (exclusive == m_exclusiveMouse) return;
        m_exclusiveMouse = exclusive;
        // The mode is changed between giving the mouse up and taking it again; keep these three
        // calls in this order. The flag above records the mode asked for, not an answer from the
        // device.
        m_devices.unacquire(eDevice::Mouse);
        m_devices.setExclusive(eDevice::Mouse, exclusive);
        m_devices.acquire(eDevice::Mouse);
    });
}

Bool cInput::hasJoystick() { return m_hasJoystick; }

Bool cInput::isExclusiveJoystick() { return m_exclusiveJoystick; }

void cInput::exclusiveJoystick(Bool exclusive) {
    guard("void cInput::exclusiveJoystick(bool exclusive)", [&] {
        // Without a joystick the flag stays false, so isExclusiveJoystick does not report a mode
        // that was never set.
        if (!m_hasJoystick || exclusive == m_exclusiveJoystick) return;
        m_exclusiveJoystick = exclusive;
        m_devices.unacquire(eDevice::Joystick);
        m_devices.setExclusive(eDevice::Joystick, exclusive);
        m_devices.acquire(eDevice::Joystick);
    });
}

// ---- cursor ----------------------------------------------------------------------------------

Platform::CursorHandle cInput::createCursor(const UInt* pixels, Int width, Int height, Int hotX, Int hotY) {
    // The new cursor is not shown yet: the caller passes the handle to setCursor, and later to
    // freeCursor.
    if (!m_window) throw String("No window.");
    return m_window->createCursor(pixels, width, height, hotX, hotY);
}

void cInput::freeCursor(Platform::CursorHandle cursor) {
    if (!m_window || cursor == 0) return;
    // Has to come before the free, so that neither the window nor m_cursor is left with a handle
    // that is gone.
    if (cursor == m_cursor) restoreCursor();
    m_window->freeCursor(cursor);
}

Platform::CursorHandle cInput::getSystemCursor(Platform::eSystemCursor which) {
    return m_window ? m_window->getSystemCursor(which) : 0;
}

void cInput::setCursor(Platform::CursorHandle cursor) {
    if (cursor == m_cursor) return;
    // Recorded even without a window, so getCursor returns the last cursor asked for.
    m_cursor = cursor;
    if (m_window) m_window->setCursor(cursor);
}

// Sets the window's cursor without comparing first, unlike setCursor, so it is applied again even
// when m_cursor is the default already.
void cInput::restoreCursor() {
    m_cursor = m_initialCursor;
    if (m_window) m_window->setCursor(m_cursor);
}

Platform::CursorHandle cInput::getCursor() { return m_cursor; }

} // namespace Engine
