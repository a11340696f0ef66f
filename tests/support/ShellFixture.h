// The game shell's screens over the whole sample data set: the dialogs' services (renderer on the
// recording device, input, clock, frame driver) and the sound service on the memory mixer, with
// scripted keys, characters and mouse clicks.
#pragma once

#include "engine/sound/SoundManager.h"
#include "engine/ui/Control.h"
#include "engine/ui/UI.h"
#include "game/shell/LogLoad.h"
#include "support/DialogFixture.h"

#include <filesystem>
#include <memory>

namespace TestSupport {

class cShellFixture : public cDialogFixture {
protected:
    // Further sections of the constants as startDialogs takes them.
    void startShell(const std::string& _sections = "") {
        std::filesystem::copy(QUORVIN_DATA_DIR, root(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        startDialogs("", _sections);
        m_sound = std::make_unique<Engine::cSoundManager>();
    }
    void TearDown() override {
        for (Engine::cView* view : Engine::cView::getLiveViews()) Engine::discard(view, ENGINE_WHERE);
        Engine::cScavenger::free();
        Engine::cScavenger::free();
        cLogLoad::releaseMusic();
        m_sound.reset();
        cDialogFixture::TearDown();
    }
    // The cursor put at the point; with a move, the mouse reports it, so controls under it take
    // their hover state in the next frame; without one, only the cursor position changes.
    void placeCursor(const Vector2& _at, bool _move = true) {
        window().m_cursorX = static_cast<Int>(_at.x);
        window().m_cursorY = static_cast<Int>(_at.y);
        Engine::UI::getCursorPosition() = _at;
        if (_move) Platform::Headless::input().mouseMove(1, 0);
    }
    // A left click in the middle of the control: the cursor moved there in one frame, pressed in
    // the next and released in the one after.
    void click(Engine::cControl* _control) {
        ASSERT_TRUE(_control);
        placeCursor(_control->getPosition());
        frame();
        Platform::Headless::input().mouseButton(0, true);
        frame();
        Platform::Headless::input().mouseButton(0, false);
        frame();
    }
    // Frames until the test holds, at most that many; true when it held.
    template <class F>
    bool frames(int _most, F&& _test) {
        for (int k = 0; k < _most; ++k) {
            if (_test()) return true;
            frame();
        }
        return _test();
    }

    std::unique_ptr<Engine::cSoundManager> m_sound;
};

} // namespace TestSupport
