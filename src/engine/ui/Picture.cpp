// Pictures: the frame animation that plays by itself, effects and callbacks.
#include "engine/ui/Picture.h"

#include "engine/core/Guard.h"
#include "engine/core/Timer.h"

namespace Engine {

cPicture::cPicture(cView* _parent) : cControl(_parent) {}

cPicture::cPicture(const cPicture& _other)
    : cControl(_other), m_onHide(_other.m_onHide), m_onShow(_other.m_onShow), m_onProcess(_other.m_onProcess) {}

cPicture::~cPicture() { deleteChildren(); }

void cPicture::process() {
    guard("void cPicture::process()", [&] {
        if (m_onProcess) m_onProcess(this);
        if (m_playAnimation) {
            // Wrapping or stopping at the end happens when the sprite is rebuilt.
            m_animTime += cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f;
            m_dirty = true;
        }
        runEffects();
        cControl::process();
    });
}

void cPicture::loadXML(iXML* _xml_doc) {
    guard("void cPicture::loadXML(iXML* _xml_doc)", [&] { cControl::loadXML(_xml_doc); });
}

// A change of the tree may run these hooks more than once on one picture: the effect is added
// once, so it runs once after each show or hide.
void cPicture::showed() {
    cControl::showed();
    if (!hasEffect(m_onShow)) addEffect(m_onShow);
}

void cPicture::hid() {
    cControl::hid();
    // Effects run while the picture is processed: this one first runs when it is active again.
    if (!hasEffect(m_onHide)) addEffect(m_onHide);
}

} // namespace Engine
