// The widget kit's tests: the renderer on the recording device, the input, the frame clock (steps
// of up to half a second pass unbounded), the sound service on the memory audio device and the frame
// driver, over a data root with the sample sounds and a few sample textures. Frames move the clock
// by the step asked for; the vertices a frame drew are read back from the recording device.
#pragma once

#include "engine/app/Logic.h"
#include "engine/core/Timer.h"
#include "engine/core/XML.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/input/Input.h"
#include "engine/sound/SoundManager.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"
#include "support/GraphicsFixture.h"
#include "support/MemoryFile.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

inline std::unique_ptr<Engine::cXML> parseXml(const std::string& _text) {
    cMemoryFile file(_text);
    return std::make_unique<Engine::cXML>(&file, "widget.xml");
}

class cWidgetFixture : public cGraphicsFixture {
protected:
    void SetUp() override {
        cGraphicsFixture::SetUp();
        const std::filesystem::path data = QUORVIN_DATA_DIR;
        std::filesystem::create_directories(root() / "Textures");
        std::filesystem::copy(data / "Sounds", root() / "Sounds", std::filesystem::copy_options::recursive);
        for (const char* name : {"card.png", "solid.png", "mask.png", "grey.jpg"}) {
            std::filesystem::copy(data / "Textures" / name, root() / "Textures" / name);
        }
        for (const std::string& dir : m_dataDirs) {
            std::filesystem::copy(data / dir, root() / dir, std::filesystem::copy_options::recursive);
        }
        start();
        m_input = std::make_unique<Engine::cInput>(m_context);
        m_input->acquireDevices();
        m_timer = std::make_unique<Engine::cTimer>(Engine::cTimer::CLOCK_MILLISECONDS);
        m_timer->setMinFps(2);
        m_sounds = std::make_unique<Engine::cSoundManager>();
        m_logic = std::make_unique<Engine::cLogic>();
        Engine::UI::getCursorPosition() = Vector2(0, 0);
    }
    void TearDown() override {
        for (Engine::cView* view : Engine::cView::getLiveViews()) discard(view, ENGINE_WHERE);
        Engine::cScavenger::free();
        m_logic.reset();
        m_sounds.reset();
        m_timer.reset();
        m_input.reset();
        cGraphicsFixture::TearDown();
    }

    // A view of that kind read from the element, with the given parent.
    template <class T>
    T* make(const std::string& _element, Engine::cView* _parent = nullptr) {
        auto* view = new T(_parent);
        view->loadXML(parseXml(_element).get());
        return view;
    }

    // One frame, the clock moved by that many milliseconds; the recording device's log holds only
    // this frame's calls afterwards.
    void frame(UInt _milliseconds = 250) {
        device().m_log.clear();
        Platform::Headless::clock().m_now += _milliseconds;
        m_logic->process();
    }
    void moveTo(Float _x, Float _y) {
        Engine::UI::getCursorPosition() = Vector2(_x, _y);
        Platform::Headless::input().mouseMove(1, 0);
        frame(50);
    }
    void press() {
        Platform::Headless::input().mouseButton(0, true);
        frame(50);
    }
    void release() {
        Platform::Headless::input().mouseButton(0, false);
        frame(50);
    }
    // Sounds started and still playing: the memory device never runs them out.
    std::size_t playing() { return m_sounds->getMixer().channelCount(); }

    Platform::Headless::cRecordingDevice& device() { return *Platform::Headless::gpu().m_device; }
    // The sprite vertices of every draw of the last frame, in draw order.
    std::vector<Engine::sSpriteVertex> drawnVertices() {
        std::vector<Engine::sSpriteVertex> out;
        UInt buffer = 0, stride = 0;
        for (const Platform::Headless::sGpuRecord& r : device().m_log) {
            if (r.call == Platform::Headless::eGpuCall::StreamSource) {
                buffer = r.a;
                stride = r.b;
            }
            if (r.call != Platform::Headless::eGpuCall::DrawIndexed || stride != sizeof(Engine::sSpriteVertex))
                continue;
            const auto* vertices =
                reinterpret_cast<const Engine::sSpriteVertex*>(device().m_buffers.at(buffer).bytes.get());
            for (UInt k = r.b; k < r.b + r.c; ++k) out.push_back(vertices[k]);
        }
        return out;
    }

    // Further folders of the sample data that a test wants in its data root, named before SetUp.
    std::vector<std::string> m_dataDirs;
    std::unique_ptr<Engine::cInput> m_input;
    std::unique_ptr<Engine::cTimer> m_timer;
    std::unique_ptr<Engine::cSoundManager> m_sounds;
    std::unique_ptr<Engine::cLogic> m_logic;
};

} // namespace TestSupport
