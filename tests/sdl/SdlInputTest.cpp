// The SDL input devices fed with SDL events: key codes, repeats, buttons, wheel steps, the joystick
// and acquisition.
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

using namespace Platform;
using Platform::Sdl::cSdlInputDevices;

namespace {

// Zeroing the event first gives every field not set here a known value. A repeat other than 0
// marks a key-down that SDL sends while the key is held.
SDL_Event key(Uint32 type, SDL_Scancode sc, Uint8 repeat = 0) {
    SDL_Event e {};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat;
    return e;
}

SDL_Event button(Uint32 type, Uint8 b) {
    SDL_Event e {};
    e.type = type;
    e.button.button = b;
    return e;
}

SDL_Event focus(Uint8 event) {
    SDL_Event e {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

// The vector has more room than the device's buffer, so a single read empties it. A test that
// drains twice sees only what arrived in between.
std::vector<sInputEvent> drain(cSdlInputDevices& d, eDevice device) {
    std::vector<sInputEvent> out(INPUT_BUFFER_SIZE + 8);
    std::size_t n = 0;
    EXPECT_TRUE(succeeded(d.readEvents(device, out.data(), out.size(), n)));
    out.resize(n);
    return out;
}

struct SdlInput : ::testing::Test {
    // Declared before the devices, which are built from it: members are constructed in this order
    // and destroyed in reverse.
    Sdl::cSdlWindowSystem windows;
    cSdlInputDevices devices {windows};
};

TEST_F(SdlInput, keysArriveAsClassicCodesAndRepeatsNeverReachTheDevice) {
    ASSERT_TRUE(devices.acquire(eDevice::Keyboard));
    devices.onEvent(key(SDL_KEYDOWN, SDL_SCANCODE_RETURN));
    // Only the first press and the release count, so of the five events sent here two come out.
    devices.onEvent(key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, 1));
    devices.onEvent(key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, 1));
    devices.onEvent(key(SDL_KEYUP, SDL_SCANCODE_RETURN));
    devices.onEvent(key(SDL_KEYDOWN, SDL_SCANCODE_F24));   // no code: not reported
    const auto events = drain(devices, eDevice::Keyboard);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].index, 0x1Cu);
    // A press has the value 0x80 and a release 0, the same values the keyboard state uses below.
    EXPECT_EQ(events[0].value, 0x80);
    EXPECT_EQ(events[1].index, 0x1Cu);
    EXPECT_EQ(events[1].value, 0);
    EXPECT_LT(events[0].sequence, events[1].sequence);

    std::array<unsigned char, 256> keys {};
    devices.onEvent(key(SDL_KEYDOWN, SDL_SCANCODE_A));
    // The state shows what is down now: A is held, and Return has been released since.
    ASSERT_EQ(devices.getKeyboardState(keys), S_OK);
    EXPECT_EQ(keys[0x1E], 0x80);
    EXPECT_EQ(keys[0x1C], 0);
}

TEST_F(SdlInput, mouseButtonsInTheOrderLeftRightMiddleAndWheelStepsOf120) {
    ASSERT_TRUE(devices.acquire(eDevice::Mouse));
    devices.onEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT));
    // A release with no press before it is still reported, with value 0.
    devices.onEvent(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE));
    devices.onEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    SDL_Event wheel {};
    wheel.type = SDL_MOUSEWHEEL;
    // Each wheel step counts 120, so -2 becomes -240 in the state.
    wheel.wheel.y = -2;
    devices.onEvent(wheel);
    SDL_Event motion {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = 3;
    motion.motion.yrel = -4;
    devices.onEvent(motion);
    // Sent twice to show that movement adds up between reads: 2 * 3 = 6 and 2 * -4 = -8.
    devices.onEvent(motion);

    const auto events = drain(devices, eDevice::Mouse);
    std::vector<std::pair<UInt, Int>> buttons;
    for (const auto& e : events) {
        // Movement and wheel events share the buffer with the buttons, so only the buttons are
        // kept, in their order of arrival.
        if (e.kind == eInputKind::Button) buttons.push_back({e.index, e.value});
    }
    EXPECT_EQ(buttons, (std::vector<std::pair<UInt, Int>> {{1, 0x80}, {2, 0}, {0, 0x80}}));

    sMouseState state;
    // Reading the buffered events above did not use up the movement. This read does, so the next
    // one finds the axes at 0.
    ASSERT_EQ(devices.getMouseState(state), S_OK);
    EXPECT_EQ(state.x, 6);
    EXPECT_EQ(state.y, -8);
    EXPECT_EQ(state.z, -240);
    EXPECT_TRUE(state.buttons[0]);
    EXPECT_TRUE(state.buttons[1]);
    ASSERT_EQ(devices.getMouseState(state), S_OK);
    EXPECT_EQ(state.x, 0);
    EXPECT_EQ(state.z, 0);
}

TEST_F(SdlInput, anInactiveWindowCannotAcquireAndAGivenUpDeviceBuffersNothing) {
    std::size_t n = 0;
    sInputEvent e[4];
    // Reading needs an acquired device, and nothing has been acquired yet.
    EXPECT_EQ(devices.readEvents(eDevice::Keyboard, e, 4, n), DIERR_NOTACQUIRED);
    // Acquiring is refused without focus and works again once focus is back.
    devices.onEvent(focus(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(devices.acquire(eDevice::Keyboard));
    devices.onEvent(focus(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(devices.acquire(eDevice::Keyboard));
    devices.onEvent(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    // The press of Space is still unread when the device is given up, and the release comes while
    // it is not acquired. Neither may appear after acquiring again.
    EXPECT_TRUE(devices.unacquire(eDevice::Keyboard));
    devices.onEvent(key(SDL_KEYUP, SDL_SCANCODE_SPACE));
    EXPECT_TRUE(devices.acquire(eDevice::Keyboard));
    EXPECT_TRUE(drain(devices, eDevice::Keyboard).empty());
}

TEST_F(SdlInput, aFullBufferDropsLaterEventsAndSaysSoOnce) {
    ASSERT_TRUE(devices.acquire(eDevice::Keyboard));
    // Presses and releases alternate, so each event is a real change of the key and none is
    // dropped as a repeat. Three more are sent than fit.
    for (std::size_t k = 0; k < INPUT_BUFFER_SIZE + 3; ++k) devices.onEvent(key(k % 2 ? SDL_KEYUP : SDL_KEYDOWN, SDL_SCANCODE_B));
    std::vector<sInputEvent> out(INPUT_BUFFER_SIZE + 8);
    std::size_t n = 0;
    // The overflow is reported together with the events that did fit. That read clears both, so
    // the next one succeeds with nothing to return.
    EXPECT_EQ(devices.readEvents(eDevice::Keyboard, out.data(), out.size(), n), DI_BUFFEROVERFLOW);
    EXPECT_EQ(n, INPUT_BUFFER_SIZE);
    EXPECT_EQ(devices.readEvents(eDevice::Keyboard, out.data(), out.size(), n), S_OK);
    EXPECT_EQ(n, 0u);
}

} // namespace
