// Dialogs over the sample data: the renderer on the recording device with the sample documents,
// pictures, fonts and sounds copied into the test's data root, the input service, the clock, the
// frame driver, and scripted keys and characters.
#pragma once

#include "engine/app/Logic.h"
#include "engine/core/Profile.h"
#include "engine/core/Timer.h"
#include "engine/input/Input.h"
#include "engine/sound/SoundKinds.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/View.h"
#include "platform/headless/Headless.h"
#include "support/GraphicsFixture.h"

#include <filesystem>
#include <memory>
#include <string>

namespace TestSupport {

class cDialogFixture : public cGraphicsFixture {
protected:
    // The "game" constants' attributes (for example "TTFUsage='1'") and further sections of the
    // constants (for example "<graphics only_windowed='1'/>"); profiles go to "Profiles".
    void startDialogs(const std::string& _game = "", const std::string& _sections = "") {
        constants("<game profiles='Profiles' " + _game + "/>" + _sections);
        const std::filesystem::path data = QUORVIN_DATA_DIR;
        for (const char* folder : {"UI", "Textures/Demo", "Fonts", "Sounds"}) {
            std::filesystem::create_directories(root() / folder);
            std::filesystem::copy(data / folder, root() / folder,
                                  std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        }
        Engine::registerSoundResourceKinds();
        start();
        m_input = std::make_unique<Engine::cInput>(m_context);
        m_input->acquireDevices();
        m_timer = std::make_unique<Engine::cTimer>(Engine::cTimer::CLOCK_MILLISECONDS);
        m_logic = std::make_unique<Engine::cLogic>();
    }
    void TearDown() override {
        for (Engine::cView* view : Engine::cView::getLiveViews()) Engine::discard(view, ENGINE_WHERE);
        Engine::cScavenger::free();
        delete Engine::cProfile::instance();
        m_logic.reset();
        m_timer.reset();
        m_input.reset();
        cGraphicsFixture::TearDown();
    }
    void frame(UInt _milliseconds = 50) {
        Platform::Headless::clock().m_now += _milliseconds;
        m_logic->process();
    }
    // A key pressed in one frame and released in the next (scan codes: Enter 0x1C, Space 0x39,
    // Escape 0x01, Backspace 0x0E).
    void key(UInt _code) {
        Platform::Headless::input().pressKey(_code);
        frame();
        Platform::Headless::input().releaseKey(_code);
        frame();
    }
    void type(const std::u16string& _chars) {
        for (char16_t c : _chars) m_input->insertChar(static_cast<wchar_t>(c));
        frame();
    }

    std::filesystem::path profiles() const { return common() / "profiles"; }

    std::unique_ptr<Engine::cInput> m_input;
    std::unique_ptr<Engine::cTimer> m_timer;
    std::unique_ptr<Engine::cLogic> m_logic;
};

} // namespace TestSupport
