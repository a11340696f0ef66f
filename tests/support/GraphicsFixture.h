// The renderer with what it needs around it, for one test: a data root of its own with the settings
// and constants the test writes, the file manager, the resource cache, settings, constants, a
// headless window on a desktop of the test's size, and cGraphics on whatever GPU the platform has
// (the recording one unless the test puts another in place).
#pragma once

#include "engine/core/Constants.h"
#include "engine/core/FileManager.h"
#include "engine/core/Settings.h"
#include "engine/graphics/Graphics.h"
#include "engine/resource/ResourceManager.h"
#include "platform/headless/Headless.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace TestSupport {

class cGraphicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Headless::reset();
        Platform::Headless::paths().m_userDataHome = m_home.str();
    }
    void TearDown() override {
        stop();
        Platform::Headless::reset();
    }

    // Attributes of the "graphics" element of the settings, and the inner elements of the constants.
    void settings(const std::string& graphics) { m_settings = graphics; }
    void constants(const std::string& elements) { m_constants = elements; }
    void desktop(Int width, Int height) { Platform::Headless::windows().m_desktop = {width, height, 60}; }

    Engine::cGraphics& start() {
        writeFile(root() / "sys/settings.xml", "<main><graphics " + m_settings + "/></main>");
        writeFile(root() / "sys/constants.xml", "<constants><game app_directory='Quorvin'/>" + m_constants + "</constants>");
        m_files = std::make_unique<Engine::cFileManager>(root().string(), "pack");
        m_cache = std::make_unique<Engine::cResourceManager>();
        m_constantStore = std::make_unique<Engine::cConstants>("sys/constants.xml");
        m_settingStore = std::make_unique<Engine::cSettings>("sys/settings.xml");
        m_window = Platform::windows().createWindow({});
        m_context.h_wnd = m_window.get();
        m_graphics = std::make_unique<Engine::cGraphics>(m_context);
        return *m_graphics;
    }
    // Everything goes in the engine's order: the renderer before the cache and the file manager.
    void stop() {
        m_graphics.reset();
        m_window.reset();
        m_settingStore.reset();
        m_constantStore.reset();
        m_cache.reset();
        m_files.reset();
    }

    std::filesystem::path root() const { return m_root.path(); }
    std::filesystem::path common() const { return m_home.path() / "Quorvin"; }
    Engine::cGraphics& graphics() { return *m_graphics; }
    Engine::cResourceManager& cache() { return *m_cache; }
    Engine::cSettings& settingStore() { return *m_settingStore; }
    Platform::Headless::cWindow& window() { return static_cast<Platform::Headless::cWindow&>(*m_window); }

    Engine::cTexture* texture(const std::string& path) { return static_cast<Engine::cTexture*>(m_cache->getTexture(path)); }

    // A sprite over the logical rectangle, corners 0 to 3 as the renderer takes them.
    static Engine::sSprite quad(Float left, Float top, Float right, Float bottom, UInt color = 0xFFFFFFFFu) {
        Engine::sSprite s;
        s.corners[0] = {left, top, color};
        s.corners[1] = {right, top, color};
        s.corners[2] = {left, bottom, color};
        s.corners[3] = {right, bottom, color};
        return s;
    }

    cTempDir m_root;
    cTempDir m_home;
    std::string m_settings;
    std::string m_constants;
    std::unique_ptr<Engine::cFileManager> m_files;
    std::unique_ptr<Engine::cResourceManager> m_cache;
    std::unique_ptr<Engine::cConstants> m_constantStore;
    std::unique_ptr<Engine::cSettings> m_settingStore;
    std::unique_ptr<Platform::iWindow> m_window;
    Engine::sContext m_context;
    std::unique_ptr<Engine::cGraphics> m_graphics;
};

} // namespace TestSupport
