// Makes the sample data's meshes and animations: a box in each static vertex format, the demo
// screen's box, the man-like figure on five bones and its walk, and the level's men: the figure,
// the boxes he holds and an animation per look; the start point's caravan and its drive; the exit
// bridge's covered caravan, its cover closing and its drive.
//
// Usage: make-models <output directory>
#include "writers/AssetWriters.h"

#include <cmath>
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
        // The level's men: the figure (2 tall) moved down by half its height, so that it is centred
        // on the point a man is drawn at, as his hit box (his size) is, and turned to face +x, the
        // heading 0 of a man whose yaw offset is 0; the boxes he holds and his looks placed alike.
        const Assets::Matrix16 onPoint =
            Assets::multiply(Assets::rotationY(-std::acos(-1.0f) / 2), Assets::translation(0, -1, 0));
        const auto man = [&](const Assets::sAnimation& _look) { return Assets::placed(_look, onPoint); };
        write(dir / "man.mesh", Assets::meshFile(Assets::placed(Assets::figure(), onPoint)));
        write(dir / "man_load.mesh", Assets::meshFile(Assets::placed(Assets::carriedBox(), onPoint)));
        write(dir / "man_hammer.mesh", Assets::meshFile(Assets::placed(Assets::handBox(), onPoint)));
        write(dir / "man_stand.anim", Assets::animationFile(man(Assets::sway())));
        write(dir / "man_walk.anim", Assets::animationFile(man(Assets::walk())));
        write(dir / "man_offroad.anim", Assets::animationFile(man(Assets::stoopedWalk())));
        write(dir / "man_carry.anim", Assets::animationFile(man(Assets::carry())));
        write(dir / "man_fall.anim", Assets::animationFile(man(Assets::fallAndRise())));
        write(dir / "man_hammer.anim", Assets::animationFile(man(Assets::hammer())));
        write(dir / "man_cheer.anim", Assets::animationFile(man(Assets::cheer())));
        // The caravan (1.45 high) centred on its point and facing heading 0 as the men do.
        const Assets::Matrix16 cartOnPoint =
            Assets::multiply(Assets::rotationY(-std::acos(-1.0f) / 2), Assets::translation(0, -0.72f, 0));
        write(dir / "caravan.mesh", Assets::meshFile(Assets::placed(Assets::caravan(), cartOnPoint)));
        write(dir / "caravan_drive.anim", Assets::animationFile(Assets::placed(Assets::drive(), cartOnPoint)));
        // The exit bridge's caravan placed as the start point's: its cover closing, and its drive.
        write(dir / "bridge_caravan.mesh", Assets::meshFile(Assets::placed(Assets::coveredCaravan(), cartOnPoint)));
        write(dir / "bridge_caravan_close.anim",
            Assets::animationFile(Assets::placed(Assets::closeCover(), cartOnPoint)));
        write(dir / "bridge_caravan_drive.anim",
            Assets::animationFile(Assets::placed(Assets::coveredDrive(), cartOnPoint)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-models: %s\n", e.what());
        return 1;
    }
    return 0;
}
