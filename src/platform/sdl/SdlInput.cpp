// SDL keyboard, mouse and joystick events turned into the devices' buffered events and states.
#include "platform/sdl/SdlInput.h"

#include "platform/sdl/SdlKeys.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL2/SDL.h>

namespace Platform::Sdl {

namespace {

// One wheel notch reports this much on the z axis, so two notches in one event give 240.
constexpr Int WHEEL_STEP = 120;

// SDL's axes run from -32768 to 32767; the device's from -32768 to 32768.
Int joystickAxisValue(Sint16 v) { return v == 32767 ? 32768 : v; }

// A hat position in hundredths of a degree clockwise from up, or -1 when centred.
Int hatValue(Uint8 hat) {
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return -1;
    }
}

} // namespace

cSdlInputDevices::cSdlInputDevices(cSdlWindowSystem& windows) {
    // The lambda captures nothing, so the object travels as the user pointer. pollEvent calls the
    // hook for each SDL event before translating it.
    windows.setEventHook([](void* self, const SDL_Event& e) { static_cast<cSdlInputDevices*>(self)->onEvent(e); }, this);
}

cSdlInputDevices::~cSdlInputDevices() {
    // The open handle needs the joystick subsystem, so it is closed before the subsystem quits.
    closeJoystick();
    if (m_joystickStarted) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void cSdlInputDevices::startJoystick() {
    if (m_joystickStarted) return;
    // Set before the attempt, so a failed start is not repeated on later calls. The flag also
    // decides which error the joystick readers return when no joystick is open.
    m_joystickStarted = true;
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return;
    if (SDL_NumJoysticks() > 0) openJoystick(0);
}

void cSdlInputDevices::openJoystick(Int deviceIndex) {
    if (m_joystick) return;
    // Opening takes a device index, but later events name the joystick by its instance id, so that
    // id is kept for matching them.
    m_joystick = SDL_JoystickOpen(deviceIndex);
    m_joystickId = m_joystick ? SDL_JoystickInstanceID(m_joystick) : -1;
}

void cSdlInputDevices::closeJoystick() {
    if (m_joystick) SDL_JoystickClose(m_joystick);
    m_joystick = nullptr;
    // Instance ids are never negative, so -1 matches no event while no joystick is open.
    m_joystickId = -1;
    sDevice& d = device(eDevice::Joystick);
    // A joystick plugged in again starts unacquired and must be acquired anew; events from the old
    // one are dropped.
    d.acquired = false;
    d.queue.clear();
}

Bool cSdlInputDevices::hasJoystick() {
    startJoystick();
    return m_joystick != nullptr;
}

Bool cSdlInputDevices::acquire(eDevice which) {
    // hasJoystick starts the subsystem on demand, so acquiring a joystick works without an earlier
    // query.
    if (which == eDevice::Joystick && !hasJoystick()) return false;
    // Devices serve the active window only.
    if (!m_foreground) return false;
    device(which).acquired = true;
    if (which == eDevice::Mouse) applyRelativeMode();
    return true;
}

Bool cSdlInputDevices::unacquire(eDevice which) {
    // Without an open joystick there is nothing to release, and the call reports failure. Other
    // devices succeed even when they were not acquired.
    if (which == eDevice::Joystick && !m_joystick) return false;
    sDevice& d = device(which);
    d.acquired = false;
    // Unread events are discarded, so the next acquisition does not replay old input.
    d.queue.clear();
    if (which == eDevice::Mouse) {
        // Movement not yet read goes too, or it would show up as a jump after the mouse is
        // acquired again.
        m_dx = m_dy = m_dz = 0;
        applyRelativeMode();
    }
    return true;
}

void cSdlInputDevices::setExclusive(eDevice which, Bool exclusive) {
    device(which).exclusive = exclusive;
    // Exclusivity may be set before or after acquiring; the cursor mode is worked out again from
    // both flags each time either changes.
    if (which == eDevice::Mouse) applyRelativeMode();
}

// An exclusive mouse, while acquired, is the game's alone: the cursor is hidden and held in the window.
void cSdlInputDevices::applyRelativeMode() {
    const sDevice& d = device(eDevice::Mouse);
    // The mouse mode belongs to the video subsystem, so the call is skipped while that is not
    // running.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(d.acquired && d.exclusive ? SDL_TRUE : SDL_FALSE);
}

HRESULT cSdlInputDevices::readEvents(eDevice which, sInputEvent* out, std::size_t max, std::size_t& count) {
    count = 0;
    // The joystick is "not initialized" until something has started the subsystem, and "not
    // acquired" once started but absent or unplugged.
    if (which == eDevice::Joystick && !m_joystick) return m_joystickStarted ? DIERR_NOTACQUIRED : DIERR_NOTINITIALIZED;
    sDevice& d = device(which);
    if (!d.acquired) return DIERR_NOTACQUIRED;
    return d.queue.read(out, max, count);
}

HRESULT cSdlInputDevices::getKeyboardState(std::array<unsigned char, 256>& keys) {
    if (!device(eDevice::Keyboard).acquired) return DIERR_NOTACQUIRED;
    // Indexed by the codes of scanCodeOf; 0x80 means held, 0 released.
    keys = m_keys;
    return S_OK;
}

HRESULT cSdlInputDevices::getMouseState(sMouseState& state) {
    if (!device(eDevice::Mouse).acquired) return DIERR_NOTACQUIRED;
    state.x = m_dx;
    state.y = m_dy;
    state.z = m_dz;
    state.buttons = m_buttons;
    // Movement is relative to the previous read, so reading uses it up: a second call with no
    // motion between gives zeros. Buttons keep their state, and the buffered events are
    // unaffected.
    m_dx = m_dy = m_dz = 0;
    return S_OK;
}

HRESULT cSdlInputDevices::getJoystickState(sJoystickState& state) {
    if (!m_joystick) return m_joystickStarted ? DIERR_NOTACQUIRED : DIERR_NOTINITIALIZED;
    if (!device(eDevice::Joystick).acquired) return DIERR_NOTACQUIRED;
    // Controls the joystick lacks keep the defaults of sJoystickState. The loops below stop at the
    // smaller of what the device has and what the state can hold.
    state = sJoystickState {};
    const Int axes = SDL_JoystickNumAxes(m_joystick);
    for (Int k = 0; k < axes && k < static_cast<Int>(state.axes.size()); ++k) state.axes[k] = joystickAxisValue(SDL_JoystickGetAxis(m_joystick, k));
    const Int hats = SDL_JoystickNumHats(m_joystick);
    for (Int k = 0; k < hats && k < static_cast<Int>(state.pov.size()); ++k) state.pov[k] = hatValue(SDL_JoystickGetHat(m_joystick, k));
    const Int buttons = SDL_JoystickNumButtons(m_joystick);
    for (Int k = 0; k < buttons && k < static_cast<Int>(state.buttons.size()); ++k) state.buttons[k] = SDL_JoystickGetButton(m_joystick, k) != 0;
    return S_OK;
}

void cSdlInputDevices::queue(eDevice which, eInputKind kind, UInt index, Int value) {
    sDevice& d = device(which);
    if (!d.acquired) return;
    sInputEvent e;
    e.kind = kind;
    e.index = index;
    e.value = value;
    // One counter serves all devices, so events read from separate queues can be put back in order
    // of arrival. Events for unacquired devices are dropped above and use no number.
    e.sequence = m_sequence++;
    d.queue.push(e);
}

void cSdlInputDevices::onEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_WINDOWEVENT:
        // Focus gates new acquisitions only; devices already acquired keep their flag until
        // unacquire is called.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) m_foreground = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) m_foreground = false;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeats reach the window's key and character queues, never the device.
        if (e.key.repeat) break;
        const UInt code = scanCodeOf(e.key.keysym.scancode);
        // Zero marks a key without a device code; it gets neither a state nor an event.
        if (code == 0) break;
        const Bool down = e.type == SDL_KEYDOWN;
        // Tracked even while the keyboard is not acquired, so a key already held is reported as
        // down right after acquiring. queue does its own acquired check.
        m_keys[code] = down ? 0x80 : 0;
        queue(eDevice::Keyboard, eInputKind::Button, code, down ? 0x80 : 0);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const Int button = mouseButtonOf(e.button.button);
        if (button < 0) break;
        const Bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // Like the keys, button states are followed whether or not the mouse is acquired.
        m_buttons[static_cast<std::size_t>(button)] = down;
        queue(eDevice::Mouse, eInputKind::Button, static_cast<UInt>(button), down ? 0x80 : 0);
        break;
    }
    case SDL_MOUSEMOTION:
        // Unlike buttons, movement is ignored while unacquired; otherwise it would pile up and
        // arrive in one lump at the first read.
        if (!device(eDevice::Mouse).acquired) break;
        m_dx += e.motion.xrel;
        m_dy += e.motion.yrel;
        // Axis 0 is x, 1 is y and 2 the wheel. A purely horizontal move makes one event, a
        // diagonal one makes two.
        if (e.motion.xrel) queue(eDevice::Mouse, eInputKind::Axis, 0, e.motion.xrel);
        if (e.motion.yrel) queue(eDevice::Mouse, eInputKind::Axis, 1, e.motion.yrel);
        break;
    case SDL_MOUSEWHEEL: {
        if (!device(eDevice::Mouse).acquired) break;
        Int steps = e.wheel.y;
        // With the flipped direction SDL reports reversed values; negating them gives the same
        // sign for the same wheel turn on every setup.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        if (steps == 0) break;
        m_dz += steps * WHEEL_STEP;
        queue(eDevice::Mouse, eInputKind::Axis, 2, steps * WHEEL_STEP);
        break;
    }
    case SDL_JOYAXISMOTION:
        // Events from other joysticks are ignored, as are axes numbered 8 and up; hats stop at 4
        // and buttons at 32 in the same way.
        if (e.jaxis.which != m_joystickId || e.jaxis.axis >= 8) break;
        queue(eDevice::Joystick, eInputKind::Axis, e.jaxis.axis, joystickAxisValue(e.jaxis.value));
        break;
    case SDL_JOYHATMOTION:
        if (e.jhat.which != m_joystickId || e.jhat.hat >= 4) break;
        queue(eDevice::Joystick, eInputKind::Pov, e.jhat.hat, hatValue(e.jhat.value));
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        if (e.jbutton.which != m_joystickId || e.jbutton.button >= 32) break;
        queue(eDevice::Joystick, eInputKind::Button, e.jbutton.button, e.type == SDL_JOYBUTTONDOWN ? 0x80 : 0);
        break;
    case SDL_JOYDEVICEADDED:
        // For an added device "which" is a device index, as openJoystick expects; for a removed
        // one it is the instance id. A joystick already in use is not replaced by a new one.
        if (m_joystickStarted && !m_joystick) openJoystick(e.jdevice.which);
        break;
    case SDL_JOYDEVICEREMOVED:
        if (e.jdevice.which == m_joystickId) closeJoystick();
        break;
    default: break;
    }
}

} // namespace Platform::Sdl
