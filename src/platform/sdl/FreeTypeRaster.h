// The text raster of the game: FreeType over the DejaVu fonts.
#pragma once

#include "platform/iTextRaster.h"

#include <map>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace Platform::Sdl {

// Faces by family: "DejaVu Sans Mono" (also for Courier-like names), "DejaVu Serif", and
// "DejaVu Sans" for every other name. Bold uses the bold font; italic slants the glyphs.
// Throws a narrow message when the fonts are not installed.
class cFreeTypeRaster : public iTextRaster {
public:
    cFreeTypeRaster() = default;
    ~cFreeTypeRaster() override;
    cFreeTypeRaster(const cFreeTypeRaster&) = delete;
    cFreeTypeRaster& operator=(const cFreeTypeRaster&) = delete;

    void measure(const sFontDesc& font, const WString& text, Int& width, Int& height) override;
    sTextBitmap render(const sFontDesc& font, const WString& text) override;

private:
    FT_FaceRec_* face(const sFontDesc& font);
    // Lays the text out; with a bitmap, also draws it.
    void layout(const sFontDesc& font, const WString& text, Int& width, Int& height, sTextBitmap* bitmap);

    FT_LibraryRec_* m_library = nullptr;
    std::map<String, FT_FaceRec_*> m_faces;   // by file
};

} // namespace Platform::Sdl
