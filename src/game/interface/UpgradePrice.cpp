// cUpgradePrice: the background and caption around the list, and the mirroring by quadrant.
#include "game/interface/UpgradePrice.h"

#include "engine/core/Guard.h"
#include "engine/core/iXML.h"

using namespace Engine;

// Wraps a price list in a picture whose visibility follows the total and whose orientation follows
// the quadrant. Loading must come first, because it records the unflipped size from which
// setSmartPosition derives each orientation. The child views sit in handles, so each method tests
// the background before touching it.
cUpgradePrice::cUpgradePrice(cView* _parent) : cPriceList(_parent) {
    guard("cUpgradePrice::cUpgradePrice(cView* _parent)", [&] { m_background = new cPicture(this); });
}

cUpgradePrice::~cUpgradePrice() = default;

void cUpgradePrice::loadXML(iXML* _xml_doc) {
    guard("void cUpgradePrice::loadXML(iXML* _xml_doc)", [&] {
        cPriceList::loadXML(_xml_doc);
        cPicture* background = m_background.get();
        if (!background) return;
        iXML* element = nullptr;
        // The base has already read its own keys from the same node; without this child the
        // background keeps its constructed look.
        if (_xml_doc->getChild("Background", element) && element) background->loadXML(element);
        background->hide();
        m_backgroundSize = background->getSize();
        // The call's result is tested first because element may still hold the Background node
        // from the earlier lookup.
        if (_xml_doc->getChild("Text", element) && element) {
            auto* caption = new cTextLine(background);
            m_caption = caption;
            caption->loadXML(element);
        }
    });
}

void cUpgradePrice::updateView() {
    guard("void cUpgradePrice::updateView()", [&] {
        cPriceList::updateView();
        cPicture* background = m_background.get();
        if (!background) return;
        if (getTotal() != 0) {
            background->show();
        } else {
            background->hide();
        }
    });
}

void cUpgradePrice::setSmartPosition(const Vector2& _point) {
    guard("void cUpgradePrice::setSmartPosition(const Vector2& _point)", [&] {
        // The base runs first, since the quadrant read below belongs to the position it has just
        // handled.
        cPriceList::setSmartPosition(_point);
        cPicture* background = m_background.get();
        if (!background) return;
        // Starting from the stored size rather than the current one keeps flips from accumulating:
        // a loaded 200 by 80 gives (-200, -80) in quadrant 1, however often it is called.
        const Float w = m_backgroundSize.x, h = m_backgroundSize.y;
        switch (getQuadrant()) {
            case 0: background->setSize(Vector2(w, -h)); break;
            case 1: background->setSize(Vector2(-w, -h)); break;
            case 2: background->setSize(Vector2(w, h)); break;
            default: background->setSize(Vector2(-w, h)); break;
        }
    });
}
