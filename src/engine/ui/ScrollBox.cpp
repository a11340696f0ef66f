// The slider: its knob, the drag and the mapping between cursor places and values.
#include "engine/ui/ScrollBox.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/ui/UI.h"

#include <algorithm>

namespace Engine {

// ---- the knob -----------------------------------------------------------------------------------

cScrollBox::cSlider::cSlider(cScrollBox* _parent) : cButton(_parent) {}

cScrollBox::cSlider::~cSlider() { deleteChildren(); }

// Null when the knob has no parent or its parent is not a cScrollBox, which the callers test.
cScrollBox* cScrollBox::cSlider::getBox() { return dynamic_cast<cScrollBox*>(getParent()); }

void cScrollBox::cSlider::clicked() {
    guard("void cScrollBox::cSlider::clicked()", [&] {
        cButton::clicked();
        // The state is read after the button's own reaction, which decides whether the press took.
        if (getState() != eButtonState::Pressed) return;
        if (cScrollBox* box = getBox()) box->startDrag();
    });
}

void cScrollBox::cSlider::unclicked() {
    guard("void cScrollBox::cSlider::unclicked()", [&] {
        cButton::unclicked();
        if (cScrollBox* box = getBox()) box->endDrag();
    });
}

void cScrollBox::cSlider::hid() {
    // Without this m_pressed would stay set if no release reached the hidden knob, and the value
    // would go on following the cursor.
    if (cScrollBox* box = getBox()) box->endDrag();
    cButton::hid();
}

// ---- the bar ------------------------------------------------------------------------------------

cScrollBox::cScrollBox(cView* _parent) : cButton(_parent), m_slider(new cSlider(this)) {}

cScrollBox::~cScrollBox() { deleteChildren(); }

void cScrollBox::loadXML(iXML* _xml_doc) {
    guard("void cScrollBox::loadXML(iXML* _xml_doc)", [&] {
        cButton::loadXML(_xml_doc);
        iXML& xml = *_xml_doc;
        iXML* element = nullptr;
        if (xml.getChild("Slider", element) && element && m_slider) m_slider->loadXML(element);
        fromString(m_max, xml[u"Max"]);
        fromString(m_min, xml[u"Min"]);
        fromString(m_value, xml[u"Value"]);
        // Back to 0 before reading, so a second load without the key does not keep an earlier
        // layout.
        m_layout = 0;
        fromString(m_layout, xml[u"Layout"]);
        // Needs the bar's place, size and range, all read above, and replaces the position the
        // knob's own element gave it.
        placeSlider();
    });
}

void cScrollBox::placeSlider() {
    guard("void cScrollBox::placeSlider()", [&] {
        cSlider* slider = m_slider.get();
        if (!slider) return;
        const Vector2& p = getPosition();
        const Vector2& size = getSize();
        // With a bar 200 wide centred at x 100, minimum 0, maximum 10 and value 2.5, f is 0.25 and
        // the knob goes to x 50.
        const Float f = m_max != m_min ? (m_value - m_min) / (m_max - m_min) : 0.0f;
        switch (m_layout) {
            case 0: slider->setPosition(Vector2(p.x - size.x / 2 + f * size.x, p.y)); break;
            case 1: slider->setPosition(Vector2(p.x, p.y - size.y / 2 + f * size.y)); break;
            default: slider->setPosition(p); break;
        }
    });
}

void cScrollBox::process() {
    guard("void cScrollBox::process()", [&] {
        if (!m_pressed) return;
        // The signed cursor: a cursor left of or above the window holds the value at its minimum.
        const Vector2& cursor = UI::getCursorPosition();
        const Vector2& p = getPosition();
        const Vector2& size = getSize();
        Float t = 0, first = 0, second = 0;
        if (m_layout == 0) {
            t = cursor.x;
            first = p.x - size.x / 2;
            second = p.x + size.x / 2;
        } else if (m_layout == 1) {
            t = cursor.y;
            first = p.y - size.y / 2;
            second = p.y + size.y / 2;
        }
        const Float lo = std::min(first, second), hi = std::max(first, second);
        // A bar without extent, an empty range or an unknown layout has only its minimum.
        Float value = m_min;
        // The inverse of placeSlider: on a bar from x 0 to 200 with the range 0 to 10, the cursor
        // at 50 gives 2.5 and at -30 gives the minimum. The sign of the range carries through, so
        // a maximum below the minimum works as well.
        if (hi > lo && m_max != m_min) value = m_min + (std::clamp(t, lo, hi) - lo) * (m_max - m_min) / (hi - lo);
        if (value == m_value) return;
        m_value = value;
        // The owner is told first, so a value it changes in the callback is the one the knob then
        // shows.
        if (m_onChange) m_onChange(this, m_value);
        placeSlider();
    });
}

void cScrollBox::clicked() {
    guard("void cScrollBox::clicked()", [&] {
        cButton::clicked();
        if (getState() == eButtonState::Pressed) startDrag();
    });
}

void cScrollBox::unclicked() {
    guard("void cScrollBox::unclicked()", [&] {
        cButton::unclicked();
        endDrag();
    });
}

void cScrollBox::startDrag() {
    if (m_pressed) return;
    // Set before the callback, so isPressed already answers true in it and a nested call returns
    // above.
    m_pressed = true;
    if (m_onPressed) m_onPressed(this, true);
}

void cScrollBox::endDrag() {
    // A release can arrive without a drag, as both unclicked methods call this whatever the state;
    // the owner hears nothing then.
    if (!m_pressed) return;
    m_pressed = false;
    if (m_onPressed) m_onPressed(this, false);
}

} // namespace Engine
