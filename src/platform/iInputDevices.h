// Keyboard, mouse and joystick: buffered events and current states. Keys carry the classic PC
// scan-code numbers; mouse buttons are numbered left 0, right 1, middle 2; wheel steps are 120.
#pragma once

#include "platform/DxResult.h"
#include "platform/Types.h"

#include <array>
#include <cstddef>

namespace Platform {

enum class eDevice { Keyboard, Mouse, Joystick };

enum class eInputKind {
    Button,   // a key or button; index is the scan code or button number, value 0x80 pressed, 0 released
    Axis,     // index 0 x, 1 y, 2 wheel (mouse: relative delta); joystick: 0 to 7 axes and sliders, absolute
    Pov,      // joystick hat: index 0 to 3, value in hundredths of a degree, or -1 when centred
};

struct sInputEvent {
    eInputKind kind = eInputKind::Button;
    UInt index = 0;
    Int value = 0;
    UInt sequence = 0;   // increases with every event of every device, so events of several devices can be merged
};

struct sMouseState {
    Int x = 0, y = 0, z = 0;   // deltas since the last state read
    std::array<Bool, 8> buttons{};
};

struct sJoystickState {
    std::array<Int, 8> axes{};   // x, y, z, rx, ry, rz, slider 0, slider 1, each -32768 to 32768
    std::array<Int, 4> pov{-1, -1, -1, -1};
    std::array<Bool, 32> buttons{};
};

// A device holds up to this many buffered events; later ones are dropped and the next read
// answers DI_BUFFEROVERFLOW.
constexpr std::size_t INPUT_BUFFER_SIZE = 1024;
constexpr HRESULT DI_BUFFEROVERFLOW = S_FALSE;

// Reads answer S_OK or DI_BUFFEROVERFLOW (both success), DIERR_NOTACQUIRED while the device is not
// acquired, DIERR_INPUTLOST when it was lost; a device that does not exist answers
// DIERR_NOTINITIALIZED.
class iInputDevices {
public:
    virtual ~iInputDevices() = default;
    virtual Bool hasJoystick() = 0;
    // Acquired devices deliver events; an unacquired device delivers none and its queue is dropped.
    // Acquiring fails while the window is not the active one.
    virtual Bool acquire(eDevice device) = 0;
    virtual Bool unacquire(eDevice device) = 0;
    virtual void setExclusive(eDevice device, Bool exclusive) = 0;
    // Moves up to max buffered events of the device, oldest first, into out; count says how many.
    virtual HRESULT readEvents(eDevice device, sInputEvent* out, std::size_t max, std::size_t& count) = 0;
    virtual HRESULT getKeyboardState(std::array<unsigned char, 256>& keys) = 0;   // 0x80 where down
    virtual HRESULT getMouseState(sMouseState& state) = 0;
    virtual HRESULT getJoystickState(sJoystickState& state) = 0;
};

} // namespace Platform
