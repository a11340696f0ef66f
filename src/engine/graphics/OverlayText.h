// The renderer's overlay font: lines of text drawn at the top left of the back buffer in one colour,
// rendered by the platform's text raster into a texture of its own.
#pragma once

#include "platform/iGpu.h"
#include "platform/iTextRaster.h"

namespace Engine {

class cOverlayText {
public:
    // A bold monospaced face, 16 pixels high.
    cOverlayText();
    ~cOverlayText();
    cOverlayText(const cOverlayText&) = delete;
    cOverlayText& operator=(const cOverlayText&) = delete;

    // Draws the text (line feeds start new lines) with its top left at (x, y) of the back buffer,
    // each pixel of the glyphs in the colour with the glyph's coverage as alpha. Saves the render
    // and texture-stage states it changes and puts them back afterwards.
    void draw(Platform::iGpuDevice& _device, const WString& _text, UInt _color, Int _x, Int _y);
    // Gives the texture and the vertex buffer back to the device that made them.
    void release();

    const Platform::sFontDesc& getFont() const { return m_font; }

private:
    Bool prepare(Platform::iGpuDevice& _device, const WString& _text);

    Platform::sFontDesc m_font;
    Platform::iGpuDevice* m_device = nullptr;
    Platform::TextureHandle m_texture = 0;
    UInt m_textureWidth = 0, m_textureHeight = 0;
    Platform::BufferHandle m_vertices = 0;
    WString m_text;
    Int m_width = 0, m_height = 0;
};

} // namespace Engine
