// The drawable view: its place in the draw set and its sprite.
#include "engine/ui/Control.h"

#include "engine/core/Guard.h"
#include "engine/ui/UI.h"

namespace Engine {

cControl::cControl(cView* _parent) : cView(_parent) { m_alpha = 1; }

cControl::~cControl() {
    deleteChildren();
    UI::removeDraw(this);
    if (m_picture) m_picture->release();
}

void cControl::showed() {
    UI::addDraw(this);
    cView::showed();
}

void cControl::hid() {
    UI::removeDraw(this);
    cView::hid();
}

void cControl::parentTransparenty() {
    m_dirty = true;
    cView::parentTransparenty();
}

void cControl::setPicture(cTexture* _picture) {
    if (_picture) _picture->addRef();
    if (m_picture) m_picture->release();
    m_picture = _picture;
    m_dirty = true;
}

void cControl::setPosition(const Vector2& _position) {
    m_position = _position;
    m_dirty = true;
}

void cControl::setSize(const Vector2& _size) {
    m_size = _size;
    m_dirty = true;
}

void cControl::setColor(const DXColor& _color) {
    m_color = _color;
    m_dirty = true;
}

void cControl::setDeep(Float _deep) {
    guard("void cControl::setDeep(const Float& v)", [&] {
        const Bool member = UI::removeDraw(this);
        m_deep = _deep;
        if (member) UI::addDraw(this);
        m_dirty = true;
    });
}

const iGraphics::sSprite& cControl::getSprite() {
    return guard("const iGraphics::sSprite& cControl::getSprite()", [&]() -> const iGraphics::sSprite& {
        const Float alpha = getFadeAlpha();
        if (m_dirty || m_madeAlpha != alpha) {
            makeSprite(m_sprite);
            m_madeAlpha = alpha;
            m_dirty = false;
        }
        return m_sprite;
    });
}

void cControl::makeSprite(iGraphics::sSprite& _sprite) {
    DXColor color = m_color;
    color.a *= getFadeAlpha();
    const UInt packed = color.pack();
    const Float left = m_position.x - m_size.x / 2, top = m_position.y - m_size.y / 2;
    const Float right = left + m_size.x, bottom = top + m_size.y;
    _sprite.corners[0] = {left, top, packed};
    _sprite.corners[1] = {right, top, packed};
    _sprite.corners[2] = {left, bottom, packed};
    _sprite.corners[3] = {right, bottom, packed};
}

} // namespace Engine
