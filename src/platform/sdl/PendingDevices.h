// Stand-ins of the real backend for the input devices and audio output, until their SDL versions
// exist: no input, no sound.
#pragma once

#include "platform/iAudioDevice.h"
#include "platform/iInputDevices.h"

namespace Platform::Sdl {

class cPendingInput : public iInputDevices {
public:
    Bool hasJoystick() override { return false; }
    Bool acquire(eDevice) override { return false; }
    Bool unacquire(eDevice) override { return false; }
    void setExclusive(eDevice, Bool) override {}
    std::size_t readEvents(eDevice, sInputEvent*, std::size_t) override { return 0; }
    void getKeyboardState(std::array<unsigned char, 256>& keys) override { keys.fill(0); }
    void getMouseState(sMouseState& state) override { state = sMouseState {}; }
    void getJoystickState(sJoystickState& state) override { state = sJoystickState {}; }
};

class cPendingAudio : public iAudioDevice {
public:
    Bool open(UInt, fMix, void*) override { return false; }
    void close() override {}
    Bool isOpen() override { return false; }
    UInt getRate() override { return 0; }
    void lock() override {}
    void unlock() override {}
};

} // namespace Platform::Sdl
