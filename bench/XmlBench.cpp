// Reading one large generated document (about 8 MB of text) through the XML reader in its text
// form and in its binary cache form, and through pugixml for comparison; each reports MB/s of the
// bytes it reads.
#include "engine/core/RealFile.h"
#include "engine/core/XML.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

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

void report(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

// The whole document read from its file through the XML reader, in whichever form the file holds.
void readThroughXml(benchmark::State& state, const std::string& path, std::size_t bytes) {
    for (auto _ : state) {
        cRealFile in(path, FA_READ, FC_OPEN_EXISTING);
        cXML tree(&in, path);
        benchmark::DoNotOptimize(tree.getChildCount());
    }
    report(state, bytes);
}

void BM_XmlText(benchmark::State& state) { readThroughXml(state, files().text, files().textBytes); }
BENCHMARK(BM_XmlText)->Unit(benchmark::kMillisecond);

void BM_XmlBinary(benchmark::State& state) { readThroughXml(state, files().binary, files().binaryBytes); }
BENCHMARK(BM_XmlBinary)->Unit(benchmark::kMillisecond);

void BM_Pugixml(benchmark::State& state) {
    for (auto _ : state) {
        pugi::xml_document document;
        const pugi::xml_parse_result result = document.load_file(files().text.c_str());
        if (!result) state.SkipWithError(result.description());
        benchmark::DoNotOptimize(document.first_child());
    }
    report(state, files().textBytes);
}
BENCHMARK(BM_Pugixml)->Unit(benchmark::kMillisecond);

} // namespace
