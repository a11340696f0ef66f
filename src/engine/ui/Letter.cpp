// Letters: the glyph's sprite.
#include "engine/ui/Letter.h"

#include "engine/core/Guard.h"

namespace Engine {

// A letter turns its glyph rectangle, size, position and colour into the one sprite the renderer
// draws. A setter that really changes a value marks the letter dirty, and makeTransform rebuilds
// the sprite and clears the mark, so repeated calls on an unchanged letter do no work.
cLetter::cLetter(cView* _parent) : cPicture(_parent) {}

cLetter::~cLetter() { deleteChildren(); }

void cLetter::setLetterColor(const UInt& _color) {
    if (_color == m_letterColor) return;
    m_letterColor = _color;
    m_dirty = true;
}

void cLetter::setGlyphRect(const Rect& _rect) {
    if (_rect.left == m_glyphRect.left && _rect.top == m_glyphRect.top && _rect.right == m_glyphRect.right &&
        _rect.bottom == m_glyphRect.bottom)
        return;
    m_glyphRect = _rect;
    m_dirty = true;
}

void cLetter::makeTransform() {
    guard("void cLetter::makeTransform()", [&] {
        if (!m_dirty) return;
        m_sprite.left = m_glyphRect.left;
        m_sprite.top = m_glyphRect.top;
        m_sprite.right = m_glyphRect.right;
        m_sprite.bottom = m_glyphRect.bottom;
        const Float w = m_size.x / 2, h = m_size.y / 2;
        // Only red, green and blue survive from the letter colour: 0x80FF0000 with both alphas at
        // 1 is packed as opaque red.
        DXColor color(m_letterColor);
        color.a = m_color.a * getRootAlpha();
        const UInt packed = color.pack();
        // Corner order is left-top, right-top, left-bottom, right-bottom; a centre x of 100 and a
        // width of 20 give 90 and 110.
        m_sprite.corners[0] = {m_position.x - w, m_position.y - h, packed};
        m_sprite.corners[1] = {m_position.x + w, m_position.y - h, packed};
        m_sprite.corners[2] = {m_position.x - w, m_position.y + h, packed};
        m_sprite.corners[3] = {m_position.x + w, m_position.y + h, packed};
        m_dirty = false;
    });
}

} // namespace Engine
