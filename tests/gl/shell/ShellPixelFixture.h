// The shell's screens on an offscreen OpenGL context: the "Data" tree that the build makes copied
// under the fixture's root, an 800 x 600 screen, the platform's GPU the real one, and a frame driver
// whose frames a test advances by 50 ms each.
#pragma once

#include "engine/app/Logic.h"
#include "engine/core/Timer.h"
#include "engine/sound/SoundKinds.h"
#include "engine/sound/SoundManager.h"
#include "engine/ui/Scavenger.h"
#include "platform/gl/EglGpu.h"
#include "support/GraphicsFixture.h"

#include <filesystem>
#include <memory>

namespace TestSupport {

class cShellPixelFixture : public cGraphicsFixture {
protected:
    void SetUp() override {
        cGraphicsFixture::SetUp();
        Platform::services().gpu = &m_gpu;
        settings("width='800' height='600'");
        constants("<game profiles='Profiles'/>");
        std::filesystem::copy(QUORVIN_DATA_DIR, root(), std::filesystem::copy_options::recursive);
        Engine::registerSoundResourceKinds();
        start();
        m_timer = std::make_unique<Engine::cTimer>(Engine::cTimer::CLOCK_MILLISECONDS);
        m_logic = std::make_unique<Engine::cLogic>();
    }
    void TearDown() override {
        for (Engine::cView* view : Engine::cView::getLiveViews()) Engine::discard(view, ENGINE_WHERE);
        Engine::cScavenger::free();
        m_sound.reset();
        m_logic.reset();
        m_timer.reset();
        cGraphicsFixture::TearDown();
    }
    // Four frames, then the back buffer read back.
    Platform::sImage draw() {
        for (Int k = 0; k < 4; ++k) {
            Platform::Headless::clock().m_now += 50;
            m_logic->process();
        }
        Platform::sImage out;
        EXPECT_EQ(graphics().getDevice()->readBackBuffer(out), Platform::S_OK);
        EXPECT_EQ(out.width, 800);
        return out;
    }
    static UInt at(const Platform::sImage& _image, Int _x, Int _y) {
        return _image.pixels[std::size_t(_y) * _image.width + _x];
    }

    Platform::Gl::cEglGpu m_gpu;
    std::unique_ptr<Engine::cTimer> m_timer;
    std::unique_ptr<Engine::cLogic> m_logic;
    std::unique_ptr<Engine::cSoundManager> m_sound;
};

} // namespace TestSupport
