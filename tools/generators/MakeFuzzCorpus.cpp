// Writes the seed corpora of the asset readers' fuzz targets (tests/fuzz/corpus/<target>/): well-formed
// files and the damaged forms the tests refuse. Run by hand when the formats change:
//   make-fuzz-corpus tests/fuzz/corpus
#include "writers/AssetWriters.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::filesystem::path g_root;

void write(const std::string& _target, const std::string& _name, const Assets::Bytes& _bytes) {
    const std::filesystem::path dir = g_root / _target;
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / _name, std::ios::binary | std::ios::trunc);
    out.write(_bytes.data(), static_cast<std::streamsize>(_bytes.size()));
}

Assets::Bytes cut(const Assets::Bytes& _b, std::size_t _size) {
    return Assets::Bytes(_b.begin(), _b.begin() + static_cast<std::ptrdiff_t>(_size));
}

Assets::Bytes patched(Assets::Bytes _b, std::size_t _at, std::uint32_t _v) {
    std::memcpy(&_b[_at], &_v, 4);
    return _b;
}

void fonts() {
    std::vector<Assets::sGlyph> glyphs;
    for (float k = 0; k < 8; ++k) glyphs.push_back({k / 8, 1, (k + 1) / 8, 0, 1.0f / 8});
    const Assets::Bytes good = Assets::fontFile({{32, 35, 0}, {0x410, 0x413, 4}}, glyphs);
    write("FontFuzz", "good.fnt", good);
    write("FontFuzz", "range_past_glyphs.fnt", Assets::fontFile({{32, 126, 4}}, glyphs));
    write("FontFuzz", "same_last.fnt", Assets::fontFile({{30, 40, 0}, {38, 40, 2}}, glyphs));
    write("FontFuzz", "cut_in_glyphs.fnt", cut(good, good.size() - 7));
    write("FontFuzz", "huge_ranges.fnt", patched(good, 4, 0xFFFFFFFFu));
    write("FontFuzz", "huge_glyphs.fnt", patched(good, 8 + 12, 0x40000000u));
}

void meshes() {
    const Assets::sMesh figure = Assets::figure();
    const Assets::Bytes good = Assets::meshFile(figure);
    const Assets::sMeshLayout at = Assets::meshLayout(figure);
    write("MeshFuzz", "figure.mesh", good);
    write("MeshFuzz", "box.mesh", Assets::meshFile(Assets::box(Assets::kFvfPositionNormalTex, 1)));
    write("MeshFuzz", "box_textured.mesh", Assets::meshFile(Assets::box(Assets::kFvfPositionTex, 1)));
    write("MeshFuzz", "box_plain.mesh", Assets::meshFile(Assets::box(Assets::kFvfPositionNormal, 1)));
    write("MeshFuzz", "format_142.mesh", patched(good, 4, 0x142));
    write("MeshFuzz", "cut_after_vertices.mesh", cut(good, at.vertexMarker));
    write("MeshFuzz", "cut_in_bones.mesh", cut(good, at.bones + 70));
    write("MeshFuzz", "wrong_marker.mesh", patched(good, at.indexMarker, 0));
    write("MeshFuzz", "huge_vertex_count.mesh", patched(good, 8, 0xFFFFFFFFu));
    write("MeshFuzz", "huge_bone_count.mesh", patched(good, at.boneCount, 0x7FFFFFFFu));
    Assets::sMesh past = Assets::box(Assets::kFvfPositionNormal, 1);
    past.indices[0] = 24;
    write("MeshFuzz", "index_past_vertices.mesh", Assets::meshFile(past));
}

void animations() {
    const Assets::sAnimation walk = Assets::walk();
    const Assets::Bytes good = Assets::animationFile(walk);
    write("AnimationFuzz", "walk.anim", good);
    write("AnimationFuzz", "cut_in_key.anim", cut(good, 100));
    write("AnimationFuzz", "huge_bone_count.anim", patched(good, 4, 0xFFFFFFFFu));
    write("AnimationFuzz", "huge_key_count.anim", patched(good, 12, 0x7FFFFFFFu));
    Assets::sAnimation cycle = walk;
    cycle.bones[0].parent = 2;
    cycle.bones[2].parent = 0;
    write("AnimationFuzz", "cycle.anim", Assets::animationFile(cycle));
    Assets::sAnimation outside = walk;
    outside.bones[1].parent = 5;
    write("AnimationFuzz", "parent_out_of_range.anim", Assets::animationFile(outside));
    Assets::sAnimation still = walk;
    still.duration = 0;
    write("AnimationFuzz", "duration_0.anim", Assets::animationFile(still));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-fuzz-corpus <corpus directory>\n");
        return 2;
    }
    g_root = argv[1];
    fonts();
    meshes();
    animations();
    return 0;
}
