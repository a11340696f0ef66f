// Headless text raster, input devices, audio output, clock, paths and single instance.
#include "platform/headless/Headless.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace Platform::Headless {

// ---- text ------------------------------------------------------------------------------------

// Lines of fixed boxes: each character but a line feed is a box half as wide as the font is high.
void cTextRaster::measure(const sFontDesc& font, const WString& text, Int& width, Int& height) {
    // Integer halving: height 15 gives boxes 7 wide, while heights of 1, 0 or below still give a
    // width of 1.
    const Int glyph = font.height > 1 ? font.height / 2 : 1;
    Int lines = 1, column = 0, widest = 0;
    for (char16_t c : text) {
        if (c == u'\n') {
            ++lines;
            // Characters below 0x20 other than the line feed take no column; render must skip the
            // same ones.
            column = 0;
        } else if (c >= 0x20) {
            widest = std::max(widest, ++column);
        }
    }
    // Blanks count towards the widest line, and empty text is still one line high. At height 20,
    // "ab\nabc" has 2 lines and a widest of 3, so it measures 30 × 40.
    width = glyph * widest;
    height = (font.height > 0 ? font.height : 0) * lines;
}

// The coverage is sized by measure and then filled without bounds checks, so both methods must
// agree on glyph width, line height and skipped characters, or the writes run past the end. With a
// height of 0 or less the coverage is empty and the row loop never runs.
sTextBitmap cTextRaster::render(const sFontDesc& font, const WString& text) {
    sTextBitmap bitmap;
    measure(font, text, bitmap.width, bitmap.height);
    bitmap.coverage.assign(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height), 0);
    // A blank leaves its box empty.
    const Int glyph = font.height > 1 ? font.height / 2 : 1;
    const Int lineHeight = font.height > 0 ? font.height : 0;
    Int line = 0, column = 0;
    for (char16_t c : text) {
        if (c == u'\n') {
            ++line;
            column = 0;
            continue;
        }
        if (c < 0x20) continue;
        if (c != u' ') {
            for (Int y = line * lineHeight; y < (line + 1) * lineHeight; ++y) {
                for (Int x = column * glyph; x < (column + 1) * glyph; ++x) {
                    bitmap.coverage[static_cast<std::size_t>(y) * bitmap.width + x] = 255;
                }
            }
        }
        ++column;
    }
    return bitmap;
}

// ---- input -----------------------------------------------------------------------------------

Bool cInputDevices::acquire(eDevice device) {
    const auto k = static_cast<std::size_t>(device);
    // Counted before the checks, so refused attempts show up too.
    ++m_acquireCalls[k];
    if (device == eDevice::Joystick && !m_joystickPresent) return false;
    // A refusal here leaves m_acquired as it was: a device acquired earlier stays acquired.
    if (!m_foreground) return false;
    m_acquired[k] = true;
    return true;
}

// Events still queued are dropped, while the key, button and axis states stay. Unacquiring a
// device that was not acquired also succeeds.
Bool cInputDevices::unacquire(eDevice device) {
    const auto k = static_cast<std::size_t>(device);
    if (device == eDevice::Joystick && !m_joystickPresent) return false;
    m_acquired[k] = false;
    m_queues[k].clear();
    return true;
}

void cInputDevices::setExclusive(eDevice device, Bool exclusive) { m_exclusive[static_cast<std::size_t>(device)] = exclusive; }

// The gate of every read. The order decides which error wins: an absent joystick first, then the
// failure set in m_failure, and only then the missing acquisition.
HRESULT cInputDevices::readable(eDevice device) const {
    const auto k = static_cast<std::size_t>(device);
    if (device == eDevice::Joystick && !m_joystickPresent) return DIERR_NOTINITIALIZED;
    if (m_failure[k] != S_OK) return m_failure[k];
    if (!m_acquired[k]) return DIERR_NOTACQUIRED;
    return S_OK;
}

HRESULT cInputDevices::readEvents(eDevice device, sInputEvent* out, std::size_t max, std::size_t& count) {
    // Set before the check so that a failed read reports no events.
    count = 0;
    if (const HRESULT r = readable(device); r != S_OK) return r;
    return m_queues[static_cast<std::size_t>(device)].read(out, max, count);
}

HRESULT cInputDevices::getKeyboardState(std::array<unsigned char, 256>& keys) {
    if (const HRESULT r = readable(eDevice::Keyboard); r != S_OK) return r;
    keys = m_keys;
    return S_OK;
}

HRESULT cInputDevices::getMouseState(sMouseState& state) {
    if (const HRESULT r = readable(eDevice::Mouse); r != S_OK) return r;
    state = m_mouse;
    // Movement is relative, so reading consumes it and the buttons stay. Moves of 3 and 4 read as
    // 7, then as 0. Queued axis events are not affected.
    m_mouse.x = m_mouse.y = m_mouse.z = 0;
    return S_OK;
}

HRESULT cInputDevices::getJoystickState(sJoystickState& state) {
    if (const HRESULT r = readable(eDevice::Joystick); r != S_OK) return r;
    state = m_joystick;
    return S_OK;
}

void cInputDevices::queue(eDevice device, eInputKind kind, UInt index, Int value) {
    const auto k = static_cast<std::size_t>(device);
    if (!m_acquired[k]) return;
    sInputEvent e;
    e.kind = kind;
    e.index = index;
    e.value = value;
    // One counter serves all devices, so events from different queues can be put in order. Events
    // dropped above use up no number.
    e.sequence = m_sequence++;
    m_queues[k].push(e);
}

void cInputDevices::pressKey(UInt scanCode) {
    // A code of 256 or more has no place in the table but is still queued.
    if (scanCode < 256) m_keys[scanCode] = 0x80;
    queue(eDevice::Keyboard, eInputKind::Button, scanCode, 0x80);
}

void cInputDevices::releaseKey(UInt scanCode) {
    if (scanCode < 256) m_keys[scanCode] = 0;
    queue(eDevice::Keyboard, eInputKind::Button, scanCode, 0);
}

void cInputDevices::mouseButton(UInt button, Bool down) {
    if (button < m_mouse.buttons.size()) m_mouse.buttons[button] = down;
    queue(eDevice::Mouse, eInputKind::Button, button, down ? 0x80 : 0);
}

void cInputDevices::mouseMove(Int dx, Int dy, Int dz) {
    m_mouse.x += dx;
    m_mouse.y += dy;
    m_mouse.z += dz;
    // Each axis that moved gets its own event, numbered 0, 1, 2 for x, y, z; an axis with no
    // movement gets none.
    if (dx) queue(eDevice::Mouse, eInputKind::Axis, 0, dx);
    if (dy) queue(eDevice::Mouse, eInputKind::Axis, 1, dy);
    if (dz) queue(eDevice::Mouse, eInputKind::Axis, 2, dz);
}

void cInputDevices::joystickButton(UInt button, Bool down) {
    if (button < m_joystick.buttons.size()) m_joystick.buttons[button] = down;
    queue(eDevice::Joystick, eInputKind::Button, button, down ? 0x80 : 0);
}

void cInputDevices::joystickAxis(UInt axis, Int value) {
    if (axis < m_joystick.axes.size()) m_joystick.axes[axis] = value;
    queue(eDevice::Joystick, eInputKind::Axis, axis, value);
}

void cInputDevices::joystickPov(UInt hat, Int value) {
    if (hat < m_joystick.pov.size()) m_joystick.pov[hat] = value;
    queue(eDevice::Joystick, eInputKind::Pov, hat, value);
}

// ---- audio -----------------------------------------------------------------------------------

Bool cAudioDevice::open(UInt, fMix mix, void* user) {
    // A refused open leaves an earlier mixer and its user pointer in place.
    if (m_failOpen || !mix) return false;
    m_mix = mix;
    m_user = user;
    return true;
}

void cAudioDevice::close() {
    m_mix = nullptr;
    m_user = nullptr;
}

void cAudioDevice::render(UInt frames) {
    if (!m_mix || frames == 0) return;
    // Kept as an index because the resize may move the samples. Two floats go to each frame, so
    // 480 frames append 960, zeroed before the mixer sees them.
    const std::size_t start = m_output.size();
    m_output.resize(start + static_cast<std::size_t>(frames) * 2, 0.0f);
    m_mix(m_user, m_output.data() + start, frames);
}

// ---- paths -----------------------------------------------------------------------------------

cPaths::cPaths() {
    std::string exe(4096, '\0');
    // readlink adds no terminator and answers the length, or -1 on failure, which leaves the path
    // empty.
    const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    exe.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    m_executable = utf8ToCp1252(exe);

    const char* tmp = std::getenv("TMPDIR");
    // A TMPDIR that is unset, empty or relative falls back to /tmp.
    std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/quorvin-test-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern then names the new directory. On failure both
    // paths stay empty. The data and run directories are only named here, not created.
    if (mkdtemp(pattern.data())) {
        m_userDataHome = utf8ToCp1252(pattern) + "/data";
        m_runtime = utf8ToCp1252(pattern) + "/run";
    }
    // The working paths are public and can be overwritten; these copies are what restoreDefaults
    // goes back to.
    m_defaultExecutable = m_executable;
    m_defaultUserDataHome = m_userDataHome;
    m_defaultRuntime = m_runtime;
}

void cPaths::restoreDefaults() {
    m_executable = m_defaultExecutable;
    m_userDataHome = m_defaultUserDataHome;
    m_runtime = m_defaultRuntime;
}

// ---- single instance -------------------------------------------------------------------------

Bool cSingleInstance::claim(const String& name) {
    // insert reports false for a name already held, so a repeated claim becomes a show request.
    if (m_claimed.insert(name).second) return true;
    ++m_showRequests;
    return false;
}

Bool cSingleInstance::takeShowRequest() {
    if (m_showRequests == 0) return false;
    // Pending requests collapse into one: after three claims of one name the count is 2, and this
    // answers true once, then false.
    m_showRequests = 0;
    return true;
}

} // namespace Platform::Headless
