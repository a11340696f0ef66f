// A data root and a per-user data home of their own for one test, and the file manager over them.
#pragma once

#include "engine/core/FileManager.h"
#include "engine/core/StringFile.h"
#include "platform/headless/Headless.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace TestSupport {

class cFileFixture : public ::testing::Test {
protected:
    static constexpr const char* kAppDirectory = "Quorvin";

    void SetUp() override {
        Platform::Headless::reset();
        Platform::Headless::paths().m_userDataHome = m_home.str();
        writeConstants(std::string("app_directory=\"") + kAppDirectory + "\"");
    }
    void TearDown() override {
        m_files.reset();
        Engine::cFileManager::setFileChangedHook(nullptr);
        Platform::Headless::reset();
    }

    // The data root, and the shared directory the file manager makes in the data home.
    std::filesystem::path root() const { return m_root.path(); }
    std::filesystem::path common() const { return m_home.path() / kAppDirectory; }

    // The data root's "sys/constants.xml" with these attributes on its "game" element.
    void writeConstants(const std::string& gameAttributes) {
        writeFile(root() / "sys/constants.xml", "<constants><game " + gameAttributes + "/></constants>");
    }

    Engine::cFileManager& start() {
        m_files = std::make_unique<Engine::cFileManager>(m_root.str(), "pack");
        return *m_files;
    }
    // A new file manager, as the next start of the game makes it.
    Engine::cFileManager& restart() {
        m_files.reset();
        return start();
    }
    Engine::cFileManager& files() { return *m_files; }

    // The whole content of an indexed file.
    std::string contentOf(const String& name) {
        std::unique_ptr<Engine::iFile> file(m_files->open(name));
        const std::vector<char> bytes = Engine::readWholeFile(file.get(), name);
        return std::string(bytes.begin(), bytes.end());
    }

private:
    cTempDir m_root;
    cTempDir m_home;
    std::unique_ptr<Engine::cFileManager> m_files;
};

} // namespace TestSupport
