// The effects' world for one test: a data root with the whole sample data set, the renderer on the
// recording device, the sound service, a clock whose every frame is one fixed step, and the frame
// driver. A test writes documents of its own before begin() indexes the root. The particles'
// shared gravities are set back at the end.
#pragma once

#include "engine/app/Logic.h"
#include "engine/core/Timer.h"
#include "engine/sound/SoundManager.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/View.h"
#include "game/interface/effects/TailParticle.h"
#include "game/interface/effects/WaterParticle.h"
#include "support/GraphicsFixture.h"
#include "support/StepTimer.h"

#include <filesystem>
#include <memory>
#include <string>

namespace TestSupport {

class cEffectsFixture : public cGraphicsFixture {
protected:
    void SetUp() override {
        cGraphicsFixture::SetUp();
        using std::filesystem::copy_options;
        std::filesystem::copy(QUORVIN_DATA_DIR, root(), copy_options::recursive | copy_options::overwrite_existing);
    }
    void TearDown() override {
        for (Engine::cView* view : Engine::cView::getLiveViews()) Engine::discard(view, ENGINE_WHERE);
        Engine::cScavenger::free();
        m_logic.reset();
        m_sound.reset();
        m_timer.reset();
        // The particles' gravities are process-wide, and documents replace them.
        cWaterParticle::setGravity(cWaterParticle::DEFAULT_GRAVITY);
        cTailParticle::setGravity(cTailParticle::DEFAULT_GRAVITY);
        cGraphicsFixture::TearDown();
    }

    // A document of the data root, replacing a sample one of that path; before begin().
    void document(const std::string& _path, const std::string& _text) { writeFile(root() / _path, _text); }
    void begin(Float _step = 0.25f) {
        start();
        m_timer = std::make_unique<cStepTimer>(_step);
        m_sound = std::make_unique<Engine::cSoundManager>();
        m_logic = std::make_unique<Engine::cLogic>();
    }
    // One frame of the frame driver: both process passes, the drawing, the deferred deletion.
    void frame() { m_logic->process(); }
    void frames(Int _count) {
        for (Int k = 0; k < _count; ++k) frame();
    }
    static std::size_t liveCount() { return Engine::cView::getLiveViews().size(); }

    std::unique_ptr<cStepTimer> m_timer;
    std::unique_ptr<Engine::cSoundManager> m_sound;
    std::unique_ptr<Engine::cLogic> m_logic;
};

} // namespace TestSupport
