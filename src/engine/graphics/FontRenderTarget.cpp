// The text texture: measuring, cutting to the device's largest texture, drawing and uploading.
#include "engine/graphics/FontRenderTarget.h"

#include "engine/core/Guard.h"
#include "platform/Platform.h"

#include <algorithm>

namespace Engine {

cFontRenderTarget::cFontRenderTarget(const WString& _text) : cTexture(TEXTURE()), m_text(_text) {
    guard("cFontRenderTarget::cFontRenderTarget(const WString &_text)", [&] { blit(); });
}

Platform::sFontDesc cFontRenderTarget::font() {
    Platform::sFontDesc f;
    f.face = "Curier New";
    f.height = 13; // 10 points at 96 dots per inch
    f.bold = true;
    f.antialiased = false;
    return f;
}

void cFontRenderTarget::setText(const WString& _text) {
    guard("void cFontRenderTarget::setText(const WString &_text)", [&] {
        m_text = _text;
        blit();
    });
}

void cFontRenderTarget::blit() {
    guard("void cFontRenderTarget::blit()", [&] {
        releaseTexture();
        iResourceFactory* factory = iResourceFactory::instance();
        if (!factory) throw "No renderer.";
        WString line;
        std::copy_if(m_text.begin(), m_text.end(), std::back_inserter(line),
            [](char16_t c) { return c != u'\n' && c != u'\r'; });
        const Platform::sFontDesc f = font();
        Platform::iTextRaster& raster = Platform::text();
        // A text wider than the largest texture is cut: only the characters up to the first one
        // that reaches the edge are drawn, and the picture ends there. Prefixes of doubling length
        // are measured until one reaches the edge, so a long text is never measured whole.
        const Int largest = static_cast<Int>(std::max<UInt>(factory->getMaxTextureSize(), 1));
        Int width = 0, height = 0;
        std::size_t measured = std::min<std::size_t>(line.size(), 64), shorter = 0;
        const auto widthOf = [&](std::size_t n) {
            Int w = 0;
            raster.measure(f, line.substr(0, n), w, height);
            return w;
        };
        while (measured > 0) {
            width = widthOf(measured);
            if (width >= largest || measured == line.size()) break;
            shorter = measured;
            measured = std::min(2 * measured, line.size());
        }
        if (width > largest || (width == largest && measured < line.size())) {
            // The first prefix that reaches the edge is longer than the last one that did not.
            std::size_t lo = shorter + 1, hi = measured;
            while (lo < hi) {
                const std::size_t mid = lo + (hi - lo) / 2;
                if (widthOf(mid) >= largest)
                    hi = mid;
                else
                    lo = mid + 1;
            }
            // A surrogate pair stays whole.
            if (lo < line.size() && line[lo - 1] >= 0xD800 && line[lo - 1] <= 0xDBFF) ++lo;
            line.resize(lo);
        }
        // Nothing to show: one transparent texel, so a sprite of it shows nothing either.
        const auto transparentDot = [&] {
            TEXTURE empty;
            factory->getResource(nullptr, 0, empty, RLT_MANAGED, nullptr, 1, 1);
            setTexture(empty, 1, 1, 1, 1);
        };
        if (width <= 0 || height <= 0) return transparentDot();
        const Platform::sTextBitmap bitmap = raster.render(f, line);
        const UInt w = static_cast<UInt>(std::min(bitmap.width, largest)),
                   h = static_cast<UInt>(std::min(bitmap.height, largest));
        if (w == 0 || h == 0) return transparentDot();
        TEXTURE texture;
        factory->getResource(nullptr, 0, texture, RLT_MANAGED, nullptr, w, h);
        // White and opaque where a glyph covers the pixel, transparent black elsewhere.
        std::vector<UInt> pixels(std::size_t(w) * h, 0);
        for (UInt y = 0; y < h; ++y) {
            for (UInt x = 0; x < w; ++x) {
                if (bitmap.coverage[std::size_t(y) * static_cast<std::size_t>(bitmap.width) + x] >= 128)
                    pixels[std::size_t(y) * w + x] = 0xFFFFFFFFu;
            }
        }
        if (Platform::failed(factory->updateTexture(texture, w, h, pixels.data(), w))) {
            factory->releaseTexture(texture);
            throw "Can't draw the text texture.";
        }
        UInt textureWidth = 0, textureHeight = 0;
        factory->getTextureSize(texture, textureWidth, textureHeight);
        setTexture(texture, static_cast<Float>(w) / static_cast<Float>(std::max<UInt>(textureWidth, 1)),
            static_cast<Float>(h) / static_cast<Float>(std::max<UInt>(textureHeight, 1)), w, h);
    });
}

} // namespace Engine
