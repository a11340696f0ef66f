// The button that shows one frame of its picture's frame grid per state.
#pragma once

#include "engine/ui/ButtonPrototype.h"

namespace Engine {

class cAnimButton : public cButtonPrototype {
public:
    explicit cAnimButton(cView* _parent = nullptr);
    cAnimButton(const cAnimButton& _other) = default;

    // The button keys, then "frame_normal", "frame_pressed", "frame_hover" and "frame_disabled"
    // (absent: 0).
    void loadXML(iXML* _xml_doc) override;
    // Shows the frame of the state; any other value shows nothing new.
    void setStatePicture(eButtonState _state) override;

    UInt getFrameNormal() const { return m_frameNormal; }
    UInt getFramePressed() const { return m_framePressed; }
    UInt getFrameHover() const { return m_frameHover; }
    UInt getFrameDisabled() const { return m_frameDisabled; }

private:
    UInt m_frameNormal = 0;
    UInt m_framePressed = 0;
    UInt m_frameHover = 0;
    UInt m_frameDisabled = 0;
};

} // namespace Engine
