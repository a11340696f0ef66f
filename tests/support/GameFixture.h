// A whole installation for one test on the headless platform: the executable's directory with a
// copy of the sample data as the build makes it (documents, pictures, sounds) as "Data", a per-user data home, and the current directory, where the
// error log goes. The window system can run a test's step on every poll of the message loop.
#pragma once

#include "platform/headless/Headless.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace TestSupport {

// The headless window system, with a step run before every poll.
class cScriptedWindows : public Platform::Headless::cWindowSystem {
public:
    Bool pollEvent(Platform::sEvent& event) override {
        ++m_polls;
        if (m_onPoll) m_onPoll(m_polls);
        return cWindowSystem::pollEvent(event);
    }
    std::function<void(int poll)> m_onPoll;
    int m_polls = 0;
};

class cGameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Headless::reset();
        std::filesystem::create_directories(bin());
        std::filesystem::copy(QUORVIN_DATA_DIR, data(), std::filesystem::copy_options::recursive);
        Platform::Headless::paths().m_executable = (bin() / "quorvin").string();
        Platform::Headless::paths().m_userDataHome = (m_dir.path() / "home").string();
        Platform::services().windows = &m_windows;
    }
    void TearDown() override { Platform::Headless::reset(); }

    std::filesystem::path bin() const { return m_dir.path() / "bin"; }
    std::filesystem::path data() const { return bin() / "Data"; }
    // The shared directory the game writes to.
    std::filesystem::path common() const { return m_dir.path() / "home" / "Quorvin"; }
    std::string errorLog() const { return readFile(m_dir.path() / "error.log"); }
    bool hasErrorLog() const { return std::filesystem::exists(m_dir.path() / "error.log"); }

    cTempDir m_dir {true};
    cScriptedWindows m_windows;
};

} // namespace TestSupport
