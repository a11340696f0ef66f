// Makes the sample data's meshes and animation: a box in each static vertex format, the demo
// screen's box, the man-like figure on five bones and its walk.
//
// Usage: make-models <output directory>
#include "writers/AssetWriters.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

void write(const std::filesystem::path& _path, const Assets::Bytes& _bytes) {
    std::ofstream out(_path, std::ios::binary | std::ios::trunc);
    out.write(_bytes.data(), static_cast<std::streamsize>(_bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + _path.string());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-models <output directory>\n");
        return 2;
    }
    try {
        const std::filesystem::path dir(argv[1]);
        std::filesystem::create_directories(dir);
        write(dir / "box.mesh", Assets::meshFile(Assets::box(Assets::kFvfPositionNormalTex, 1)));
        write(dir / "box_textured.mesh", Assets::meshFile(Assets::box(Assets::kFvfPositionTex, 1)));
        write(dir / "box_plain.mesh", Assets::meshFile(Assets::box(Assets::kFvfPositionNormal, 1)));
        // The demo screen's box, modelled at its size on the screen: a unit scaled up would be lit
        // through normals scaled down, as the fixed-function lighting does without renormalising.
        write(dir / "demo_box.mesh", Assets::meshFile(Assets::box(Assets::kFvfPositionNormal, 40)));
        write(dir / "figure.mesh", Assets::meshFile(Assets::figure()));
        write(dir / "walk.anim", Assets::animationFile(Assets::walk()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-models: %s\n", e.what());
        return 1;
    }
    return 0;
}
