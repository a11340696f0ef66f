// The overlay button: a tint within the button's shape while hovered or pressed.
#include "engine/ui/OverlayButton.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"

namespace Engine {

namespace {

// Flag 4: the button's opaque pixels are marked in the stencil buffer; 9 (8 and 1): drawn only on
// marked pixels, multiplying the colours beneath.
constexpr ULong kMaskFlag = 4;
constexpr ULong kOverlayRenderType = 9;
// 0xBDBDBDFF read as AARRGGBB.
constexpr DXColor kOverlayColor{0xBD / 255.0f, 0xBD / 255.0f, 1.0f, 0xBD / 255.0f};

} // namespace

cOverlayButton::cOverlayButton(cView* _parent) : cButton(_parent), m_overlay(new cPicture(this)) {}

cOverlayButton::cOverlayButton(const cOverlayButton& _other) : cButton(_other) {
    if (cPicture* source = _other.m_overlay.get()) {
        auto* overlay = new cPicture(*source);
        overlay->setParent(this);
        if (source->getVisible()) {
            overlay->show();
        } else {
            overlay->hide();
        }
        m_overlay = overlay;
    }
}

cOverlayButton::~cOverlayButton() { deleteChildren(); }

void cOverlayButton::loadXML(iXML* _xml_doc) {
    guard("void cOverlayButton::loadXML(iXML* _xml_doc)", [&] {
        cButton::loadXML(_xml_doc);
        cPicture* overlay = m_overlay.get();
        if (!overlay) return;
        overlay->setSize(getSize());
        overlay->setPosition(getPosition());
        overlay->setDeep(getDeep() + 0.001f);
        DXColor color = kOverlayColor;
        fromString(color, (*_xml_doc)[u"OverlayColor"]);
        overlay->setColor(color);
        overlay->setRenderType(kOverlayRenderType);
        overlay->hide();
        // The base took the state the cursor gives before the overlay was set up: show that state
        // now, so that a button loaded under the cursor tints at once.
        setStatePicture(getState());
    });
}

void cOverlayButton::setStatePicture(eButtonState _state) {
    guard("void cOverlayButton::setStatePicture(eButtonState _state)", [&] {
        cButton::setStatePicture(_state);
        cPicture* overlay = m_overlay.get();
        switch (_state) {
            case eButtonState::Disabled:
            case eButtonState::Normal:
                if (overlay) overlay->hide();
                setRenderType(getRenderType() & ~kMaskFlag);
                break;
            case eButtonState::Hover:
            case eButtonState::Pressed:
                if (overlay) overlay->show();
                setRenderType(getRenderType() | kMaskFlag);
                break;
            default: break;
        }
    });
}

void cOverlayButton::makeTransform() {
    if (cPicture* overlay = m_overlay.get()) overlay->setPosition(getPosition());
    cControl::makeTransform();
}

} // namespace Engine
