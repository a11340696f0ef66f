// The button that shows a texture per state: its picture when normal, and "texture_pressed",
// "texture_hover" and "texture_disabled", each standing in for the picture when absent.
#pragma once

#include "engine/ui/ButtonPrototype.h"

namespace Engine {

class cButton : public cButtonPrototype {
public:
    explicit cButton(cView* _parent = nullptr);
    // Takes a new reference on each texture.
    cButton(const cButton& _other);
    // Gives the four textures back.
    ~cButton() override;

    // The button keys; the normal texture is the picture just read, and an absent or empty path
    // of the other three is the picture too.
    void loadXML(iXML* _xml_doc) override;
    // The picture becomes the state's texture; a state without one keeps the picture it has.
    void setStatePicture(eButtonState _state) override;
    // The normal texture becomes the given one (a new reference; none keeps it), and so do the
    // hover, pressed and disabled textures that stood in for the old one: a look that changes with
    // the object's state keeps the other looks it had of its own.
    void setNormalTexture(iResource* _texture);

    iResource* getNormalTexture() const { return m_normal; }
    iResource* getPressedTexture() const { return m_pressed; }
    iResource* getHoverTexture() const { return m_hover; }
    iResource* getDisabledTexture() const { return m_disabled; }

private:
    iResource* m_normal = nullptr;
    iResource* m_pressed = nullptr;
    iResource* m_hover = nullptr;
    iResource* m_disabled = nullptr;
};

} // namespace Engine
