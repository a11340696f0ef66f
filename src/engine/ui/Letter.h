// One character of a glyph-mode text line: a picture control showing the character's rectangle of
// the glyph texture, in the letter's own colour, placed by its centre and never turned or scaled.
#pragma once

#include "engine/math/Rect.h"
#include "engine/ui/Picture.h"

namespace Engine {

class cLetter : public cPicture {
public:
    // The whole texture, in opaque white.
    explicit cLetter(cView* _parent = nullptr);
    ~cLetter() override;

    // Packed 0xAARRGGBB; its alpha is replaced by the control's alpha when the letter is drawn.
    virtual const UInt& getLetterColor() const { return m_letterColor; }
    virtual void setLetterColor(const UInt& _color);
    // Left, top, right, bottom in image coordinates of the glyph texture.
    virtual const Rect& getGlyphRect() const { return m_glyphRect; }
    virtual void setGlyphRect(const Rect& _rect);

protected:
    // The glyph rectangle over the control's rectangle; angle and scale are not used.
    void makeTransform() override;

private:
    Rect m_glyphRect{0, 0, 1, 1};
    UInt m_letterColor = 0xFFFFFFFFu;
};

} // namespace Engine
