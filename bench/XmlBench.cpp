// Reading one large generated document (about 8 MB of text) through the XML reader in its text
// form and in its binary cache form, and through pugixml into its own tree for comparison; every
// iteration builds the document and destroys it. Each reports MB/s of the bytes it reads; a summary
// after the runs gives time per document, the ratios to pugixml, the allocations per document
// (operator new, and pugixml's own blocks counted apart) and the peak memory per document.
#include "engine/core/RealFile.h"
#include "engine/core/XML.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <vector>

// ---- counting allocations -----------------------------------------------------------------------

namespace {

struct sCounts {
    std::atomic<unsigned long long> news {0};    // through operator new
    std::atomic<unsigned long long> blocks {0};  // pugixml's own blocks
    std::atomic<long long> live {0};             // bytes held
    std::atomic<long long> peak {0};
};

sCounts& counts() {
    static sCounts c;
    return c;
}

void held(long long _bytes) {
    const long long now = counts().live.fetch_add(_bytes, std::memory_order_relaxed) + _bytes;
    long long peak = counts().peak.load(std::memory_order_relaxed);
    while (now > peak && !counts().peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {}
}

void* counted(std::size_t _size) {
    void* p = std::malloc(_size ? _size : 1);
    if (!p) throw std::bad_alloc();
    counts().news.fetch_add(1, std::memory_order_relaxed);
    held(static_cast<long long>(malloc_usable_size(p)));
    return p;
}

void uncounted(void* _p) {
    if (!_p) return;
    held(-static_cast<long long>(malloc_usable_size(_p)));
    std::free(_p);
}

void* countedAligned(std::size_t _size, std::align_val_t _align) {
    const std::size_t a = std::max<std::size_t>(static_cast<std::size_t>(_align), sizeof(void*));
    void* p = nullptr;
    if (posix_memalign(&p, a, _size ? _size : 1) != 0) throw std::bad_alloc();
    counts().news.fetch_add(1, std::memory_order_relaxed);
    held(static_cast<long long>(malloc_usable_size(p)));
    return p;
}

void* pugiAllocate(std::size_t _size) {
    void* p = std::malloc(_size);
    if (p) {
        counts().blocks.fetch_add(1, std::memory_order_relaxed);
        held(static_cast<long long>(malloc_usable_size(p)));
    }
    return p;
}

} // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) { return countedAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return countedAligned(size, align); }
void operator delete(void* p, std::align_val_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::align_val_t) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { uncounted(p); }
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { uncounted(p); }

using namespace Engine;

namespace {

// A level-like document: many objects with attributes, nested states and short texts.
std::string generatedDocument() {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Level Name=\"Generated\" Version=\"3\">\n";
    UInt x = 12345;
    const char* const kinds[] = {"WayPoint", "Road", "Mill", "Warehouse", "Cloud"};
    for (int k = 0; s.size() < 8u * 1000 * 1000; ++k) {
        x = x * 1103515245u + 12345u;
        s += "  <" + std::string(kinds[x % 5]) + " Id=\"" + std::to_string(k) + "\" Pos=\"" + std::to_string(x % 4096) + "," +
             std::to_string((x >> 12) % 4096) + "\" Visible=\"1\" Enable=\"1\" Picture=\"Textures/Objects/obj" + std::to_string(x % 97) +
             ".png\">\n";
        s += "    <State Name=\"normal\" Frame=\"" + std::to_string(x % 16) + "\"/>\n";
        s += "    <State Name=\"hover\" Frame=\"" + std::to_string((x >> 4) % 16) + "\"/>\n";
        s += "    <Cargo Money=\"" + std::to_string(x % 500) + "\" Food=\"10\" Wood=\"20\" Stone=\"0\" Iron=\"5\"/>\n";
        s += "    <Tip>Caf\xc3\xa9 number " + std::to_string(k) + " &amp; more</Tip>\n";
        s += "  </" + std::string(kinds[x % 5]) + ">\n";
    }
    return s + "</Level>\n";
}

struct sFiles {
    std::filesystem::path directory;
    std::string text;     // the text form's path
    std::string binary;   // the binary form's path
    std::size_t textBytes = 0;
    std::size_t binaryBytes = 0;

    sFiles() {
        directory = std::filesystem::temp_directory_path() / ("quorvin-xmlbench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory);
        text = (directory / "level.xml").string();
        binary = (directory / "level.bin").string();
        const std::string document = generatedDocument();
        std::ofstream(text, std::ios::binary) << document;
        textBytes = document.size();
        cRealFile in(text, FA_READ, FC_OPEN_EXISTING);
        cXML tree(&in, text);
        cRealFile out(binary, FA_READ | FA_WRITE, FC_CREATE_ALWAYS);
        tree.writeBinary(&out, true);
        binaryBytes = out.getSize();
    }
    ~sFiles() {
        std::error_code ec;
        std::filesystem::remove_all(directory, ec);
    }
};

sFiles& files() {
    static sFiles f;
    return f;
}

// What one benchmark measured in its last (timed) pass, for the summary.
struct sResult {
    std::size_t bytes = 0;
    double seconds = 0;        // per document
    double news = 0;           // operator new calls per document
    double blocks = 0;         // pugixml's blocks per document
    double peakBytes = 0;      // most bytes held at once while one document lived
};

std::map<std::string, sResult>& results() {
    static std::map<std::string, sResult> r;
    return r;
}

// Runs one document read per iteration and keeps the figures of the pass.
template <class F>
void measure(benchmark::State& _state, const std::string& _name, std::size_t _bytes, F _read_one) {
    unsigned long long news = 0, blocks = 0;
    long long peak = 0;
    double seconds = 0;
    for (auto _ : _state) {
        const unsigned long long news0 = counts().news.load(), blocks0 = counts().blocks.load();
        const long long live0 = counts().live.load();
        counts().peak.store(live0);
        const auto start = std::chrono::steady_clock::now();
        _read_one();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        news += counts().news.load() - news0;
        blocks += counts().blocks.load() - blocks0;
        peak = std::max(peak, counts().peak.load() - live0);
    }
    const double n = static_cast<double>(_state.iterations());
    results()[_name] = {_bytes, seconds / n, static_cast<double>(news) / n, static_cast<double>(blocks) / n, static_cast<double>(peak)};
    _state.SetBytesProcessed(static_cast<int64_t>(_state.iterations() * _bytes));
    _state.counters["MB/s"] = benchmark::Counter(static_cast<double>(_bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    _state.counters["MB"] = static_cast<double>(_bytes) / 1e6;
    _state.counters["news/doc"] = static_cast<double>(news) / n;
    _state.counters["pugi_blocks/doc"] = static_cast<double>(blocks) / n;
    _state.counters["peak_MB/doc"] = static_cast<double>(peak) / 1e6;
}

// The whole document read from its file through the XML reader, in whichever form the file holds.
void readThroughXml(benchmark::State& _state, const std::string& _name, const std::string& _path, std::size_t _bytes) {
    measure(_state, _name, _bytes, [&] {
        cRealFile in(_path, FA_READ, FC_OPEN_EXISTING);
        cXML tree(&in, _path);
        benchmark::DoNotOptimize(tree.getChildCount());
    });
}

void BM_XmlText(benchmark::State& state) { readThroughXml(state, "cXML text", files().text, files().textBytes); }
BENCHMARK(BM_XmlText)->Unit(benchmark::kMillisecond);

void BM_XmlBinary(benchmark::State& state) { readThroughXml(state, "cXML binary", files().binary, files().binaryBytes); }
BENCHMARK(BM_XmlBinary)->Unit(benchmark::kMillisecond);

void BM_Pugixml(benchmark::State& state) {
    measure(state, "pugixml", files().textBytes, [&] {
        pugi::xml_document document;
        const pugi::xml_parse_result result = document.load_file(files().text.c_str());
        if (!result) state.SkipWithError(result.description());
        benchmark::DoNotOptimize(document.first_child());
    });
}
BENCHMARK(BM_Pugixml)->Unit(benchmark::kMillisecond);

double mbPerSecond(std::size_t _bytes, double _seconds) { return _seconds > 0 ? static_cast<double>(_bytes) / 1e6 / _seconds : 0; }

double median(std::vector<double> _v) {
    std::sort(_v.begin(), _v.end());
    return _v.empty() ? 0 : _v[_v.size() / 2];
}

// The three readers side by side: rounds in which each reader in turn reads a few documents (the
// first two settle its memory, the next three are timed), so that the load of a shared machine falls
// on all three alike; medians of the rounds, and the allocation and memory figures of the benchmark
// passes.
void summary() {
    constexpr int kRounds = 15, kSettle = 2, kTimed = 3;
    const char* const names[] = {"cXML text", "cXML binary", "pugixml"};
    std::vector<double> times[3];
    const auto readOne = [](int which) {
        if (which < 2) {
            const std::string& path = which == 0 ? files().text : files().binary;
            cRealFile in(path, FA_READ, FC_OPEN_EXISTING);
            cXML tree(&in, path);
            benchmark::DoNotOptimize(tree.getChildCount());
        } else {
            pugi::xml_document document;
            document.load_file(files().text.c_str());
            benchmark::DoNotOptimize(document.first_child());
        }
    };
    for (int round = 0; round < kRounds; ++round) {
        for (int which = 0; which < 3; ++which) {
            for (int k = 0; k < kSettle; ++k) readOne(which);
            const auto start = std::chrono::steady_clock::now();
            for (int k = 0; k < kTimed; ++k) readOne(which);
            times[which].push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kTimed);
        }
    }
    const std::size_t bytes[] = {files().textBytes, files().binaryBytes, files().textBytes};
    double rate[3];
    std::printf("\nSide by side, median of %d rounds of %d documents each:\n", kRounds, kTimed);
    std::printf("%-12s %8s %10s %8s %10s %10s %10s\n", "reader", "MB", "MB/s", "ms/doc", "news/doc", "pugi/doc", "peak MB");
    for (int which = 0; which < 3; ++which) {
        const double seconds = median(times[which]);
        rate[which] = mbPerSecond(bytes[which], seconds);
        const auto found = results().find(names[which]);
        const sResult r = found == results().end() ? sResult {} : found->second;
        std::printf("%-12s %8.2f %10.1f %8.2f %10.1f %10.1f %10.1f\n", names[which], static_cast<double>(bytes[which]) / 1e6, rate[which], seconds * 1e3,
                    r.news, r.blocks, r.peakBytes / 1e6);
    }
    std::printf("cXML-text/pugixml   %.3f\ncXML-binary/pugixml %.3f\n", rate[0] / rate[2], rate[1] / rate[2]);
}

} // namespace

int main(int argc, char** argv) {
    // pugixml's blocks are counted apart from operator new; the engine leaves them to malloc.
    pugi::set_memory_management_functions(pugiAllocate, uncounted);
    files();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    summary();
    return 0;
}
