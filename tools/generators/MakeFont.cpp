// Makes the sample data's bitmap font: the characters of the game's texts rasterised from DejaVu
// Sans into one glyph texture ("<name>.dds", white with the coverage as alpha) and the font file
// ("<name>.fnt") that places each character in it.
//
// Usage: make-font <output directory> <name>
#include "platform/codecs/DdsWriter.h"
#include "platform/sdl/FreeTypeRaster.h"
#include "writers/AssetWriters.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// The characters covered, as ranges: printable ASCII (the underscore is the text box's caret), the
// no-break space, the Cyrillic capitals and small letters, and the Hebrew letters.
const std::uint16_t kRanges[][2] = {{0x20, 0x7E}, {0xA0, 0xA0}, {0x410, 0x44F}, {0x5D0, 0x5EA}};
constexpr int kTextureWidth = 512;
constexpr int kEm = 20;

void write(const std::filesystem::path& _path, const void* _data, std::size_t _size) {
    std::ofstream out(_path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(_data), static_cast<std::streamsize>(_size));
    if (!out) throw std::runtime_error("cannot write " + _path.string());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-font <output directory> <name>\n");
        return 2;
    }
    try {
        const std::filesystem::path dir(argv[1]);
        std::filesystem::create_directories(dir);
        Platform::Sdl::cFreeTypeRaster raster;
        Platform::sFontDesc font;
        font.face = "DejaVu Sans";
        font.height = kEm;

        // Each glyph is drawn alone: a box as wide as its advance and as high as the line.
        struct sCell {
            Platform::sTextBitmap bitmap;
            int x = 0, y = 0;
        };
        std::vector<sCell> cells;
        std::vector<Assets::sFontRange> ranges;
        int x = 0, y = 0, rowHeight = 0;
        for (const auto& r : kRanges) {
            ranges.push_back({r[0], r[1], static_cast<std::uint16_t>(cells.size())});
            for (unsigned c = r[0]; c <= r[1]; ++c) {
                sCell cell;
                cell.bitmap = raster.render(font, WString(1, static_cast<char16_t>(c)));
                if (x + cell.bitmap.width + 1 > kTextureWidth) {
                    x = 0;
                    y += rowHeight + 1;
                    rowHeight = 0;
                }
                cell.x = x;
                cell.y = y;
                x += cell.bitmap.width + 1; // a pixel between glyphs, so filtering never bleeds
                rowHeight = std::max(rowHeight, cell.bitmap.height);
                cells.push_back(std::move(cell));
            }
        }
        int height = 1;
        while (height < y + rowHeight) height *= 2;

        Platform::sImage image;
        image.width = kTextureWidth;
        image.height = height;
        image.hasAlpha = true;
        image.pixels.assign(std::size_t(kTextureWidth) * height, 0x00FFFFFFu);
        std::vector<Assets::sGlyph> glyphs;
        const float w = static_cast<float>(kTextureWidth), h = static_cast<float>(height);
        for (const sCell& cell : cells) {
            const auto& b = cell.bitmap;
            for (int row = 0; row < b.height; ++row) {
                for (int col = 0; col < b.width; ++col) {
                    const unsigned a = b.coverage[std::size_t(row) * b.width + col];
                    image.pixels[std::size_t(cell.y + row) * kTextureWidth + cell.x + col] = (a << 24) | 0x00FFFFFFu;
                }
            }
            // s runs along the width, t from the bottom of the texture up.
            Assets::sGlyph g;
            const auto f = [](int v) { return static_cast<float>(v); };
            g.s0 = f(cell.x) / w;
            g.s1 = f(cell.x + b.width) / w;
            g.t0 = 1 - f(cell.y) / h;
            g.t1 = 1 - f(cell.y + b.height) / h;
            g.advance = f(b.width) / w;
            glyphs.push_back(g);
        }
        const std::vector<unsigned char> dds = Platform::encodeDds(image);
        write(dir / (std::string(argv[2]) + ".dds"), dds.data(), dds.size());
        const Assets::Bytes fnt = Assets::fontFile(ranges, glyphs);
        write(dir / (std::string(argv[2]) + ".fnt"), fnt.data(), fnt.size());
    } catch (const std::string& e) {
        std::fprintf(stderr, "make-font: %s\n", e.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-font: %s\n", e.what());
        return 1;
    }
    return 0;
}
