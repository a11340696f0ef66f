// Writes the seed corpora of the asset readers' and the save file reader's fuzz targets
// (tests/fuzz/corpus/<target>/): well-formed files and the damaged forms the tests refuse. Run by
// hand when the formats change:
//   make-fuzz-corpus tests/fuzz/corpus
#include "writers/AssetWriters.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Builds well-formed files in memory and derives most of the broken seeds from them, by shortening
// the bytes or overwriting four-byte fields, so that such a seed stays valid up to its damage.
// Defects of structure, such as a cycle of parents, are set in the source object before it is
// serialised. The functions for the four formats pass their results to write, which stores them
// under this root, so main has to set it before calling them.
std::filesystem::path g_root;

// Replaces a seed of the same name but leaves other files in the directory, so a renamed seed's
// old file stays behind. Empty bytes still create a file, of length zero.
void write(const std::string& _target, const std::string& _name, const Assets::Bytes& _bytes) {
    const std::filesystem::path dir = g_root / _target;
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / _name, std::ios::binary | std::ios::trunc);
    out.write(_bytes.data(), static_cast<std::streamsize>(_bytes.size()));
}

// Keeps the first _size bytes; _size must not exceed the length of _b.
Assets::Bytes cut(const Assets::Bytes& _b, std::size_t _size) {
    return Assets::Bytes(_b.begin(), _b.begin() + static_cast<std::ptrdiff_t>(_size));
}

// Takes its bytes by value, so the caller's good file stays intact for the next seed. The four
// bytes from _at on must lie inside the buffer, because the field is overwritten and never
// appended.
Assets::Bytes patched(Assets::Bytes _b, std::size_t _at, std::uint32_t _v) {
    std::memcpy(&_b[_at], &_v, 4);
    return _b;
}

void fonts() {
    std::vector<Assets::sGlyph> glyphs;
    // Eighths are exact in a float, so neighbouring glyphs share an edge exactly: k = 2 spans 0.25
    // to 0.375.
    for (float k = 0; k < 8; ++k) glyphs.push_back({k / 8, 1, (k + 1) / 8, 0, 1.0f / 8});
    const Assets::Bytes good = Assets::fontFile({{32, 35, 0}, {0x410, 0x413, 4}}, glyphs);
    write("FontFuzz", "good.fnt", good);
    // 95 characters starting at glyph 4 would need glyphs up to 98, but there are only 8.
    write("FontFuzz", "range_past_glyphs.fnt", Assets::fontFile({{32, 126, 4}}, glyphs));
    write("FontFuzz", "same_last.fnt", Assets::fontFile({{30, 40, 0}, {38, 40, 2}}, glyphs));
    write("FontFuzz", "cut_in_glyphs.fnt", cut(good, good.size() - 7));
    write("FontFuzz", "huge_ranges.fnt", patched(good, 4, 0xFFFFFFFFu));
    // The 12 skips the two ranges of good, so adding a range there moves this offset. Multiplied
    // by any record size divisible by four, 0x40000000 gives 0 in 32 bits.
    write("FontFuzz", "huge_glyphs.fnt", patched(good, 8 + 12, 0x40000000u));
}

void meshes() {
    const Assets::sMesh figure = Assets::figure();
    const Assets::Bytes good = Assets::meshFile(figure);
    // These offsets fit only the bytes made from the same figure, so the patches and cuts that use
    // them must be applied to good.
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
    // This is out of range only while the box has no more than 24 vertices.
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
    // Bones 0 and 2 now name each other as parent, so following parents from either never reaches
    // a root.
    cycle.bones[2].parent = 0;
    write("AnimationFuzz", "cycle.anim", Assets::animationFile(cycle));
    Assets::sAnimation outside = walk;
    // Stays out of range only while the walk has at most five bones.
    outside.bones[1].parent = 5;
    write("AnimationFuzz", "parent_out_of_range.anim", Assets::animationFile(outside));
    Assets::sAnimation still = walk;
    still.duration = 0;
    write("AnimationFuzz", "duration_0.anim", Assets::animationFile(still));
}

// A profile save file as the game writes it: sixteen award records, the 61 tip states, 34
// products, then the level records (id, byte count, bytes) ascending by id.
Assets::Bytes saveFile(const std::vector<std::pair<std::int32_t, Assets::Bytes>>& _levels) {
    Assets::Bytes b;
    auto put = [&](std::int32_t v) {
        // Writes the low byte first; the unsigned cast makes the shift work on the bit pattern, so
        // -3 becomes FD FF FF FF.
        for (int k = 0; k < 4; ++k) b.push_back(static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * k) & 0xFF));
    };
    put(16);
    for (std::int32_t k = 0; k < 16; ++k) {
        // Six values make a record of 24 bytes; record 3 is 3, 0, 1, 1, 103, 203.
        for (std::int32_t v : {k, 0, k % 2, k % 3 == 0 ? 1 : 0, 100 + k, 200 + k}) put(v);
    }
    // The first and last states are among those set, so a reader that is off by one at either end
    // shows up.
    for (std::int32_t k = 0; k < 61; ++k) put(k == 0 || k == 5 || k == 60 ? 2 : 0);
    put(34);
    for (std::int32_t k = 0; k < 34; ++k) put(7 * k - 3);
    put(static_cast<std::int32_t>(_levels.size()));
    // Records are written in the order given, so the caller has to pass them ascending by id.
    for (const auto& [id, bytes] : _levels) {
        put(id);
        put(static_cast<std::int32_t>(bytes.size()));
        b.insert(b.end(), bytes.begin(), bytes.end());
    }
    return b;
}

void saveFiles() {
    Assets::Bytes five(300);
    // The cast keeps the low byte, so the pattern wraps: k = 37 gives 259, stored as 3.
    for (std::size_t k = 0; k < five.size(); ++k) five[k] = static_cast<char>(k * 7);
    // Sections at 0, 4, 388, 632, 636, 772 and 776; the records of levels 2, 5 and 7 at 776, 784 and 1092.
    const Assets::Bytes good = saveFile({{2, {}}, {5, five}, {7, {1, 2, 3}}});
    write("SaveFileFuzz", "written", good);
    write("SaveFileFuzz", "written_no_levels", saveFile({}));
    // The 327 bytes of level records stay in place behind a count of zero.
    write("SaveFileFuzz", "level_count_0_then_bytes", patched(good, 772, 0));
    Assets::Bytes trailing = good;
    trailing.insert(trailing.end(), {'m', 'o', 'r', 'e'});
    write("SaveFileFuzz", "trailing_bytes", trailing);
    // Five whole records end at 124, so this stops 10 bytes into the sixth.
    write("SaveFileFuzz", "cut_in_award_record", cut(good, 134));
    // Offsets 76 and 220 are 4 + 24 * 3 and 4 + 24 * 9, the ids of records 3 and 9; 16 is one past
    // the highest id.
    write("SaveFileFuzz", "award_ids_16_and_minus_1", patched(patched(good, 76, 16), 220, 0xFFFFFFFFu));
    write("SaveFileFuzz", "award_count_negative", patched(good, 0, 0xFFFFFFFFu));
    write("SaveFileFuzz", "product_count_1e9", patched(good, 632, 1000000000u));
    write("SaveFileFuzz", "level_count_1e9", patched(good, 772, 1000000000u));
    // Level 5 has its id at 784 and its byte count at 788; only 311 bytes follow the count.
    write("SaveFileFuzz", "level_bytes_past_end", patched(good, 788, 100000u));
    write("SaveFileFuzz", "level_bytes_negative", patched(good, 788, 0xFFFFFFFFu));
    // 0xFFFFFFFB is -5, which also breaks the ascending order: 2, -5, 7.
    write("SaveFileFuzz", "level_id_negative", patched(good, 784, 0xFFFFFFFBu));
    write("SaveFileFuzz", "empty", {});
    write("SaveFileFuzz", "ends_after_tips", cut(good, 632));
    // 28 whole tip states fit between 388 and 500, so the cut falls between two states.
    write("SaveFileFuzz", "ends_inside_tips", cut(good, 500));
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
    saveFiles();
    return 0;
}
