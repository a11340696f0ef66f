// The profile save file of a long game: 40 level states of 64 KB each with the awards, tips and
// products (2.6 MB), written over an older file of the same size through the safe writer (a
// temporary file in the same directory, flushed, renamed over the old one, the directory synced)
// and by a plain overwrite in place (the file truncated, written and closed, with no flush, as a
// crash or a full disk part-way would leave it half-written). Apart: building the image in memory
// and reading it back with every check. The files lie in the temporary directory ($TMPDIR, else
// /tmp): the flush costs what that file system makes it cost. Reported: time per save.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUORVIN_BENCH=ON -DQUORVIN_TESTS=OFF
//   cmake --build build/bench -j6 --target SaveFileBench && build/bench/bench/SaveFileBench
#include "engine/core/FileManager.h"
#include "engine/core/iFile.h"
#include "game/level/LevelState.h"
#include "game/shell/SaveFile.h"
#include "platform/headless/Headless.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

using namespace Engine;

namespace {

constexpr Int kLevels = 40;
constexpr std::size_t kLevelBytes = 64 * 1024;
constexpr const char* kName = "Profiles/00000001.save";

// A data root and a per-user data home of their own, and the file manager over them.
class cInstall {
public:
    cInstall() {
        m_top = std::filesystem::temp_directory_path() / ("savefilebench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_top / "root/sys");
        std::ofstream(m_top / "root/sys/constants.xml")
            << "<constants><game app_directory='Quorvin' profiles='Profiles'/></constants>";
        Platform::Headless::paths().m_userDataHome = (m_top / "home").string();
        m_files = std::make_unique<cFileManager>((m_top / "root").string(), "pack");
        for (Int k = 0; k < kLevels; ++k) {
            auto level = std::make_unique<cLevelState>(k);
            level->getBytes().assign(kLevelBytes, static_cast<unsigned char>(k));
            m_levels[k] = std::move(level);
        }
    }
    ~cInstall() {
        m_files.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_top, ec);
    }
    cFileManager& files() { return *m_files; }
    const cSaveFile::LEVEL_MAP& levels() const { return m_levels; }

private:
    std::filesystem::path m_top;
    std::unique_ptr<cFileManager> m_files;
    cSaveFile::LEVEL_MAP m_levels;
};

cInstall& install() {
    static cInstall s_install;
    return s_install;
}

std::string imageText() {
    const std::vector<unsigned char> image = cSaveFile::image(install().levels());
    return std::string(image.begin(), image.end());
}

void BM_BuildImage(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(cSaveFile::image(install().levels()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(imageText().size()));
}

void BM_ReadImage(benchmark::State& state) {
    const std::vector<unsigned char> image = cSaveFile::image(install().levels());
    for (auto _ : state) {
        cSaveFile save;
        save.read(image);
        if (!save.getProblems().empty() || save.m_levels.size() != kLevels) {
            state.SkipWithError("the image did not read back");
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(image.size()));
}

void BM_WriteThroughSafeWriter(benchmark::State& state) {
    const std::string image = imageText();
    install().files().replaceFile(kName, image);
    for (auto _ : state) install().files().replaceFile(kName, image);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(image.size()));
}

void BM_WritePlainOverwrite(benchmark::State& state) {
    const std::string image = imageText();
    install().files().replaceFile(kName, image);
    for (auto _ : state) {
        std::unique_ptr<iFile> file(install().files().create(kName, true));
        file->write(image.data(), static_cast<UInt>(image.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(image.size()));
}

} // namespace

BENCHMARK(BM_BuildImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteThroughSafeWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePlainOverwrite)->Unit(benchmark::kMillisecond);
