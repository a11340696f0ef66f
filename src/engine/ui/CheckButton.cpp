// The check box: toggled by every release of a press.
#include "engine/ui/CheckButton.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"

namespace Engine {

cCheckButton::cCheckButton(cView* _parent) : cButton(_parent), m_tick(new cPicture(this)) {}

// A copied button does not bring the tick member along, so the picture is cloned and given this
// box as its parent. When the source's handle is already empty, the copy has no tick either, and
// the other methods allow for that.
cCheckButton::cCheckButton(const cCheckButton& _other)
    : cButton(_other), m_onCheck(_other.m_onCheck), m_ticked(_other.m_ticked) {
    if (cPicture* source = _other.m_tick.get()) {
        auto* tick = new cPicture(*source);
        tick->setParent(this);
        m_tick = tick;
    }
}

// Runs while m_tick and the rest of the box still exist; in a base destructor these members would
// already be gone.
cCheckButton::~cCheckButton() { deleteChildren(); }

void cCheckButton::showTick() {
    cPicture* tick = m_tick.get();
    if (!tick || tick->isVisible() == m_ticked) return;
    if (m_ticked) {
        tick->show();
    } else {
        tick->hide();
    }
}

void cCheckButton::loadXML(iXML* _xml_doc) {
    guard("void cCheckButton::loadXML(iXML* _xml_doc)", [&] {
        cButton::loadXML(_xml_doc);
        iXML* element = nullptr;
        if (_xml_doc->getChild("Tick", element) && element && m_tick) m_tick->loadXML(element);
        fromString(m_ticked, (*_xml_doc)[u"Checked"]);
        // Hidden unless ticked, whatever the tick's own "Visible" said.
        if (cPicture* tick = m_tick.get()) {
            if (tick->getVisible() != m_ticked) {
                if (m_ticked) {
                    tick->show();
                } else {
                    tick->hide();
                }
            }
        }
    });
}

void cCheckButton::process() {
    guard("void cCheckButton::process()", [&] {
        cButton::process();
        showTick();
    });
}

void cCheckButton::unclicked() {
    guard("void cCheckButton::unclicked()", [&] {
        // The base ignores a locked button by itself, but without this test the toggle below would
        // still happen.
        if (isLocked()) return;
        // Whatever the base reaction calls still reads the old value; m_onCheck gets the new one.
        cButton::unclicked();
        m_ticked = !m_ticked;
        if (m_onCheck) m_onCheck(this, m_ticked);
    });
}

} // namespace Engine
