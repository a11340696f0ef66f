// cIconText: the item's icon, read from its "Icon" child, and the looks of a short item.
#include "game/interface/IconText.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "game/interface/BuyButton.h"
#include "game/interface/ScaleOscillator.h"
#include "game/interface/Tips.h"

using namespace Engine;

cIconText::cIconText(cView* _parent) : cPriceText(_parent) {
    guard("cIconText::cIconText(cView* _parent)", [&] { m_icon = new cIcon(this); });
}

// Defined here because the header only forward declares the icon's classes, which are complete in
// this file.
cIconText::~cIconText() = default;

cIconText::cIcon* cIconText::getIcon() const { return m_icon.get(); }

void cIconText::loadXML(iXML* _xml_doc) {
    guard("void cIconText::loadXML(iXML* _xml_doc)", [&] {
        cPriceText::loadXML(_xml_doc);
        iXML* element = nullptr;
        // By now the price text has taken its keys, so a failure here leaves the item partly
        // loaded.
        if (!_xml_doc->getChild("Icon", element) || !element) throw "Can't find Icon";
        fromString(m_hasDisableView, (*_xml_doc)[u"HasDisableView"]);
        cIcon* icon = m_icon.get();
        // The handle is empty once the icon has been deleted elsewhere; the item then goes on as a
        // plain text.
        if (!icon) return;
        icon->loadXML(element);
        const Vector2& at = icon->getPosition();
        // The item's position must already be loaded, since it is added here: an icon at (-20, 0)
        // in an item at (300, 40) stands at (280, 40).
        icon->setPosition(Vector2(at.x + getPosition().x, at.y + getPosition().y));
    });
}

void cIconText::setEnabledState(Bool _enabled, const DXColor& _color) {
    guard("void cIconText::setEnabledState(Bool _enabled, const DXColor& _color)", [&] {
        if (cIcon* icon = m_icon.get()) {
            // The flag alone changes nothing on the screen; the refresh after it picks the frame
            // and the sounds.
            icon->setBuyable(_enabled);
            icon->refreshStatePicture();
        }
        setColor(_color);
    });
}

void cIconText::enabled() {
    guard("void cIconText::enabled()", [&] {
        cPriceText::enabled();
        if (cIcon* icon = m_icon.get(); icon && m_hasDisableView) icon->setAnimFrame(0);
    });
}

void cIconText::disabled() {
    guard("void cIconText::disabled()", [&] {
        cPriceText::disabled();
        // Without a disable view the icon's frame is left alone, since its picture need not have a
        // second one.
        if (cIcon* icon = m_icon.get(); icon && m_hasDisableView) icon->setAnimFrame(1);
    });
}
