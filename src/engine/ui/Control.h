// The drawable view: a view that is also a visual state. It places its picture or mesh by a centre
// position, a size, an angle, a colour and a depth, and turns them into the records the renderer
// draws: a textured quad (two when frames are cross-faded) or a 3D unit. Records are rebuilt when
// asked for after a change. Shown, a control is a member of the draw set, which the frame driver
// walks in depth order.
//
//   construction, loading .......... cControl, loadXML
//   accessors ....................... the get/set pairs, setPosition, setDeep, setAnimFrame
//   records ......................... getSprite, getUnit, makeTransform, makeSprite, makeUnit
//   hit test, effects ............... pointInControl, getRect, addEffect, runEffects
#pragma once

#include "engine/graphics/Graphics.h"
#include "engine/ui/State.h"
#include "engine/ui/View.h"

#include <cstdint>
#include <vector>

namespace Engine {

class cTexture;

class cControl : public cView, public cState {
public:
    // Run once per processed frame until it answers true (pictures run them).
    using fEffect = Bool (*)(cControl* _control);

    // White, opaque, 1 × 1 at the origin, at depth 0, without a picture; its view alpha is 1.
    explicit cControl(cView* _parent = nullptr);
    // The view part as a view's copy, the state part with its references, and every setting; the
    // copy's view alpha is 0 until it is shown.
    cControl(const cControl& _other);
    // Leaves the draw set; the children go first, while the control is whole.
    ~cControl() override;

    Int getViewType() override { return 1; }
    cControl* asControl() override { return this; }
    // Counts a running animation blend down, then the view's process.
    void process() override;
    // The view keys, "deep" (absent: 0), the control's keys, then the state's.
    void loadXML(iXML* _xml_doc) override;

    // ---- the get/set pairs: a setter stores a value that differs and marks the records for a rebuild
    virtual const Float& getAngle() const { return m_angle; }
    virtual void setAngle(const Float& _angle);
    // The colour's alpha, not the view's fade alpha.
    virtual const Float& getAlpha() const { return m_color.a; }
    virtual void setAlpha(const Float& _alpha);
    virtual const Vector2& getSize() const { return m_size; }
    // A negative component mirrors the picture along that axis.
    virtual void setSize(const Vector2& _size);
    virtual const Float& getAnimTime() const { return m_animTime; }
    virtual void setAnimTime(const Float& _time);
    virtual const Bool& getInverceX() const { return m_inverceX; }
    virtual void setInverceX(const Bool& _inverse);
    virtual const Bool& getInverceY() const { return m_inverceY; }
    virtual void setInverceY(const Bool& _inverse);
    // The second sprite (the next frame, cross-faded in) is drawn after the first when set.
    virtual const Bool& getDoubleAnimRender() const { return m_doubleAnimRender; }
    virtual void setDoubleAnimRender(const Bool& _double);
    virtual const DXColor& getColor() const { return m_color; }
    virtual void setColor(const DXColor& _color);
    virtual const Vector3& getScale() const { return m_scale; }
    virtual void setScale(const Vector3& _scale);
    // Radians.
    virtual const Float& getYaw() const { return m_yaw; }
    virtual void setYaw(const Float& _yaw);
    virtual const Float& getPitch() const { return m_pitch; }
    virtual void setPitch(const Float& _pitch);
    virtual const Bool& getLightingEnable() const { return m_lightingEnable; }
    virtual void setLightingEnable(const Bool& _enable);
    virtual const Int& getLightTable() const { return m_lightTable; }
    virtual void setLightTable(const Int& _table);
    virtual const DXColor& getAmbientColor() const { return m_ambientColor; }
    virtual void setAmbientColor(const DXColor& _color);
    virtual const DXColor& getSpecularColor() const { return m_specularColor; }
    virtual void setSpecularColor(const DXColor& _color);
    virtual const DXColor& getEmissiveColor() const { return m_emissiveColor; }
    virtual void setEmissiveColor(const DXColor& _color);
    virtual const Float& getPower() const { return m_power; }
    virtual void setPower(const Float& _power);
    // These three store without comparing and without a rebuild.
    virtual const Bool& getIsAniblend() const { return m_isAniblend; }
    virtual void setIsAniblend(const Bool& _blend) { m_isAniblend = _blend; }
    virtual const Float& getBlendTimeLeft() const { return m_blendTimeLeft; }
    virtual void setBlendTimeLeft(const Float& _time) { m_blendTimeLeft = _time; }
    virtual const Float& getAnimBlendTime() const { return m_animBlendTime; }
    virtual void setAnimBlendTime(const Float& _time) { m_animBlendTime = _time; }

    // Moves the control and its children by the same offset (children of a control are controls).
    virtual void setPosition(const Vector2& _position);
    void setPosition(Float _x, Float _y) { setPosition(Vector2(_x, _y)); }
    const Vector2& getPosition() const { return m_position; }
    // Stores the position and marks the records for a rebuild; the children stay where they are.
    void storePosition(const Vector2& _position) {
        m_position = _position;
        m_dirty = true;
    }
    virtual ULong getRenderType() { return m_renderType; }
    virtual void setRenderType(ULong _type) { m_renderType = _type; }
    // The frame the animation time shows.
    virtual UInt getCurrentFrame();
    // Shows that frame of the grid.
    virtual void setAnimFrame(UInt _frame);
    // Lower depths are drawn first, so higher ones cover them; the children shift with the control
    // and the draw set stays ordered.
    virtual void setDeep(const Float& _deep);
    Float getDeep() const { return m_deep; }
    // Inside the control's rectangle turned by its angle, edges included.
    virtual Bool pointInControl(const Vector2& _point);

    // A frame animation that does not loop has run past its end (called by makeTransform).
    virtual void animationEnded() {}
    // Hooks of animation events; nothing calls them.
    virtual void animationEvent() {}
    virtual void animationEvent(Int _event) { (void)_event; }

    // The records, rebuilt first when something changed.
    const iGraphics::sSprite& getSprite();
    const iGraphics::sSprite& getSecondSprite() const { return m_secondSprite; }
    const iGraphics::sUnit& getUnit();
    // The picture the sprites are drawn with, when it is a texture.
    cTexture* getTexture();

    // Left, top, right, bottom of the unrotated rectangle.
    void getRect(Rect& _rect) const;

    // A null function is ignored.
    void addEffect(fEffect _effect);
    // Calls each effect in order and drops those that answer true.
    void runEffects();
    std::size_t getEffectCount() const { return m_effects.size(); }
    Bool hasEffect(fEffect _effect) const;

    // A word that owners keep what they like in (their object, a price, a level id); the engine
    // never reads it.
    std::uintptr_t getUserData() const { return m_userData; }
    void setUserData(std::uintptr_t _data) { m_userData = _data; }

    // Brings the children to where the control's moves and depth changes put them, when it leaves
    // them behind while hidden (see setChildrenFollowWhenShown).
    void bringChildrenAlong();

    // Marks the records for a rebuild.
    void markChanged() { m_dirty = true; }
    Bool isChanged() const { return m_dirty; }

    // The state part's resources; a changed mesh stops a blend, a new animation starts one.
    void setMesh(iResource* _resource) override;
    void setAnimation(iResource* _resource) override;

    // Assigning a state onto a control marks it for a rebuild.
    cControl& operator=(const cState& _state);

protected:
    // A control with many children that it lays out again before it shows them (a price list)
    // may leave them where they are while it is hidden: its moves and depth changes reach them
    // when it shows, when it is moved or deepened while shown, or when it lays them out and calls
    // bringChildrenAlong first. A man walks with such a list hidden over his head.
    void setChildrenFollowWhenShown(Bool _follow) { m_childrenFollowWhenShown = _follow; }

    // The point relative to the control's centre, turned back by the control's angle.
    Vector2 toLocal(const Vector2& _point);
    void showed() override;
    void hid() override;
    void parentTransparenty() override;

    virtual void makeUnit(iGraphics::sUnit& _unit);
    virtual void makeTransform();
    virtual void makeSprite(iGraphics::sSprite& _sprite, UInt _frame, Float _weight = 1);

    // The animation time brought into 0..length: wrapped with looping, held at the ends without.
    void normaliseAnimTime();
    // The colour packed with its alpha times the root's alpha times weight, each channel clamped.
    UInt packedColor(Float _weight);

    Float m_angle = 0;   // degrees
    Vector2 m_position;
    Vector2 m_size {1, 1};
    ULong m_renderType = 0;
    iGraphics::sSprite m_sprite;
    iGraphics::sSprite m_secondSprite;
    iGraphics::sUnit m_unit;
    Float m_animTime = 0;   // seconds into the frame animation
    Bool m_dirty = true;
    std::vector<fEffect> m_effects;
    Bool m_inverceX = false;
    Bool m_inverceY = false;
    Bool m_doubleAnimRender = false;
    Vector3 m_scale {1, 1, 1};
    Float m_yaw = 0;
    Float m_pitch = 0;
    Bool m_lightingEnable = false;
    Int m_lightTable = 0;
    DXColor m_ambientColor {1, 1, 1, 1};
    DXColor m_specularColor {1, 1, 1, 1};
    DXColor m_emissiveColor {1, 1, 1, 1};
    Float m_power = 0;
    DXColor m_color {1, 1, 1, 1};
    Float m_blendTimeLeft = 0;
    Float m_animBlendTime = 0.15f;
    Bool m_isAniblend = false;
    Float m_deep = 0;
    std::uintptr_t m_userData = 0;
    Bool m_childrenFollowWhenShown = false;
    // The move and depth shift the children have still to make.
    Vector2 m_childrenOffset;
    Float m_childrenDeepShift = 0;
};

// The point at distance d along the rectangle's edge, clockwise from its left-top corner.
Vector2 rectPerimeterPoint(const Rect& _rect, Float _distance);

} // namespace Engine
