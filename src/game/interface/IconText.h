// cIconText: one item of a price list, a number text with an icon. The icon is a buy button with a
// tooltip of its own that can pulse; with "HasDisableView" its picture has a second frame that shows
// while the item is disabled.
#pragma once

#include "engine/math/DXColor.h"
#include "engine/ui/PriceText.h"
#include "engine/ui/ViewHandle.h"

class cBuyButton;
template <class _Button>
class cTips;
template <class _Button>
class cScaleOscillator;

class cIconText : public Engine::cPriceText {
public:
    using cIcon = cScaleOscillator<cTips<cBuyButton>>;

    // No disable view; the icon is a new child of the item.
    explicit cIconText(Engine::cView* _parent = nullptr);
    ~cIconText() override;

    // The price text's keys, then the required child "Icon" (without it: "Can't find Icon"),
    // "HasDisableView", and the icon from "Icon": its button and pulse keys and its own "Tip".
    // The icon's position in the document is relative to the item's.
    void loadXML(Engine::iXML* _xml_doc) override;

    // The icon becomes buyable or not and shows it at once; the text takes the colour.
    void setEnabledState(Bool _enabled, const Engine::DXColor& _color);

    // The icon while it lives, else none.
    cIcon* getIcon() const;
    Bool getHasDisableView() const { return m_hasDisableView; }

protected:
    // The price text's hooks, then, with a disable view, frame 0 of the icon's picture while
    // enabled and frame 1 while disabled.
    void enabled() override;
    void disabled() override;

private:
    Engine::cViewHandle<cIcon> m_icon;
    Bool m_hasDisableView = false;
};
