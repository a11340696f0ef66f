// The drawable view: shown, it is a member of the draw set, which the frame driver walks in depth
// order and draws as a sprite with its picture or, with a mesh, as a 3D unit. It places its picture
// by a centre position, a size and a colour; the fade alpha of the view multiplies the colour's.
#pragma once

#include "engine/graphics/Graphics.h"
#include "engine/ui/View.h"

namespace Engine {

class cControl : public cView {
public:
    // A control starts fully opaque, white, 1 × 1 at the origin, at depth 0, without a picture.
    explicit cControl(cView* _parent = nullptr);
    // Leaves the draw set; gives the picture back.
    ~cControl() override;

    Int getViewType() override { return 1; }

    // The records the frame driver draws, rebuilt when something changed.
    virtual const iGraphics::sSprite& getSprite();
    virtual const iGraphics::sSprite& getSecondSprite() { return m_secondSprite; }
    virtual const iGraphics::sUnit& getUnit() { return m_unit; }
    // A control with a mesh is drawn as its unit.
    virtual iMesh* getMesh() { return m_unit.mesh; }
    // The picture the sprite is drawn with (none: the vertex colours only).
    virtual cTexture* getPicture() { return m_picture; }
    // Takes a reference of the picture, giving the previous one back.
    virtual void setPicture(cTexture* _picture);
    virtual Int getRenderType() { return m_renderType; }
    virtual void setRenderType(Int _type) { m_renderType = _type; }
    // The second sprite is drawn after the first when set.
    virtual Bool getDoubleAnimRender() { return m_doubleAnimRender; }

    virtual void setPosition(const Vector2& _position);
    const Vector2& getPosition() const { return m_position; }
    virtual void setSize(const Vector2& _size);
    const Vector2& getSize() const { return m_size; }
    virtual void setColor(const DXColor& _color);
    const DXColor& getColor() const { return m_color; }
    // Lower depths are drawn first, so higher ones cover them; the draw set stays ordered.
    virtual void setDeep(Float _deep);
    Float getDeep() const { return m_deep; }

    // The fade alpha the sprite is drawn with: the root's.
    virtual Float getFadeAlpha() { return getRootAlpha(); }

protected:
    void showed() override;
    void hid() override;
    void parentTransparenty() override;
    virtual void makeSprite(iGraphics::sSprite& _sprite);

    iGraphics::sSprite m_sprite;
    iGraphics::sSprite m_secondSprite;
    iGraphics::sUnit m_unit;
    cTexture* m_picture = nullptr;
    Int m_renderType = 0;
    Bool m_doubleAnimRender = false;
    Vector2 m_position;
    Vector2 m_size {1, 1};
    DXColor m_color {1, 1, 1, 1};
    Float m_deep = 0;
    Bool m_dirty = true;
    Float m_madeAlpha = -1;
};

} // namespace Engine
