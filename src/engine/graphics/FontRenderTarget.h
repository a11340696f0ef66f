// The text texture: a whole text drawn once by the platform's text raster into a texture of its own,
// white where the glyphs are and transparent elsewhere, for text lines that show their text as one
// picture. Never cached: it belongs to the text line that made it.
#pragma once

#include "engine/graphics/Texture.h"
#include "platform/iTextRaster.h"

namespace Engine {

class cFontRenderTarget : public cTexture {
public:
    // Keeps the text and draws it.
    explicit cFontRenderTarget(const WString& _text);

    Int getType() override { return RT_TEXT_TEXTURE; }
    // preUpdate gives the texture back as a texture does; update draws the text again.
    void update() override { blit(); }

    // Replaces the text and draws it.
    virtual void setText(const WString& _text);
    // Draws the text into a new texture. The text is one line: line feeds and carriage returns take
    // no room. Its size is the raster's measure of that line, cut to the largest texture the device
    // takes; an empty text gives a fully transparent texture of 1 × 1.
    virtual void blit();

    const WString& getText() const { return m_text; }
    // Bold "Curier New" of 10 points at 96 dots per inch, every pixel either covered or not.
    static Platform::sFontDesc font();

private:
    WString m_text;
};

} // namespace Engine
