// The animated button: a frame of the picture grid per state.
#include "engine/ui/AnimButton.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"

namespace Engine {

cAnimButton::cAnimButton(cView* _parent) : cButtonPrototype(_parent) {}

void cAnimButton::loadXML(iXML* _xml_doc) {
    guard("void cAnimButton::loadXML(iXML* _xml_doc)", [&] {
        cButtonPrototype::loadXML(_xml_doc);
        iXML& xml = *_xml_doc;
        fromString(m_frameNormal, xml[u"frame_normal"]);
        fromString(m_framePressed, xml[u"frame_pressed"]);
        fromString(m_frameHover, xml[u"frame_hover"]);
        fromString(m_frameDisabled, xml[u"frame_disabled"]);
        // The base took the state the cursor gives before the frames were read: show its frame now.
        setStatePicture(getState());
    });
}

void cAnimButton::setStatePicture(eButtonState _state) {
    guard("void cAnimButton::setStatePicture(eButtonState _state)", [&] {
        switch (_state) {
            case eButtonState::Disabled: setAnimFrame(m_frameDisabled); break;
            case eButtonState::Normal: setAnimFrame(m_frameNormal); break;
            case eButtonState::Hover: setAnimFrame(m_frameHover); break;
            case eButtonState::Pressed: setAnimFrame(m_framePressed); break;
            default: break;
        }
    });
}

} // namespace Engine
