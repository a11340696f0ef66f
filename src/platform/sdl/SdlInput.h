// The keyboard, mouse and joystick devices of the real backend, fed with SDL's events by the
// window system's event pump.
#pragma once

#include "platform/InputQueue.h"

union SDL_Event;
struct _SDL_Joystick;

namespace Platform::Sdl {

class cSdlWindowSystem;

class cSdlInputDevices : public iInputDevices {
public:
    explicit cSdlInputDevices(cSdlWindowSystem& windows);
    ~cSdlInputDevices() override;
    Bool hasJoystick() override;
    Bool acquire(eDevice device) override;
    Bool unacquire(eDevice device) override;
    void setExclusive(eDevice device, Bool exclusive) override;
    HRESULT readEvents(eDevice device, sInputEvent* out, std::size_t max, std::size_t& count) override;
    HRESULT getKeyboardState(std::array<unsigned char, 256>& keys) override;
    HRESULT getMouseState(sMouseState& state) override;
    HRESULT getJoystickState(sJoystickState& state) override;

    // One event taken from SDL's queue.
    void onEvent(const SDL_Event& e);

private:
    struct sDevice {
        Bool acquired = false;
        Bool exclusive = false;
        cInputQueue queue;
    };

    sDevice& device(eDevice d) { return m_devices[static_cast<std::size_t>(d)]; }
    void queue(eDevice d, eInputKind kind, UInt index, Int value);
    void startJoystick();
    void openJoystick(Int deviceIndex);
    void closeJoystick();
    void applyRelativeMode();

    std::array<sDevice, 3> m_devices;
    Bool m_foreground = true;   // the window has not lost activation since it last had it
    std::array<unsigned char, 256> m_keys {};
    Int m_dx = 0, m_dy = 0, m_dz = 0;
    std::array<Bool, 8> m_buttons {};
    Bool m_joystickStarted = false;
    _SDL_Joystick* m_joystick = nullptr;
    Int m_joystickId = -1;
    UInt m_sequence = 0;
};

} // namespace Platform::Sdl
