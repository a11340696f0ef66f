// The widget panel of the demo program's game kit screen: "GameUI/WidgetDemo.xml" read as a panel
// of the widget kit's pieces. A buyable and a not-buyable buy button with a button that toggles the
// second's flag, an upgrade button whose usable flag a check box sets, a tile button, a picture
// standing on the field lifted by its height offset beside a marker at its position, and a bomb
// with a button that starts its pulse. Tooltips on three buy buttons (affordable, buyable but
// short, not buyable) and on the upgrade and tile buttons, filled as their owners in the game fill
// them (the affordable one costs nothing, so it stays affordable with no stock); the stock the
// tooltips compare with as a price list whose missing icons a button makes pulse; a compact price
// list; a road's price.
#pragma once

#include "engine/ui/Back.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckButton.h"
#include "engine/ui/Picture.h"
#include "engine/ui/ViewHandle.h"
#include "game/interface/BuyButton.h"
#include "game/interface/FieldObject.h"
#include "game/interface/PriceList.h"
#include "game/interface/ScaleOscillator.h"
#include "game/interface/TileButton.h"
#include "game/interface/Tips.h"
#include "game/interface/UpgradeButton.h"
#include "game/interface/UpgradePrice.h"

class cWidgetDemo : public Engine::cBack {
public:
    static constexpr const char* DOCUMENT = "GameUI/WidgetDemo.xml";

    // Reads the document through the resource cache; the buttons get their callbacks.
    explicit cWidgetDemo(Engine::cView* _parent);
    ~cWidgetDemo() noexcept override;

    cBuyButton* getBuyButton() const { return m_buyButton.get(); }
    cBuyButton* getLockedBuyButton() const { return m_lockedBuyButton.get(); }
    Engine::cButton* getToggleButton() const { return m_toggleButton.get(); }
    cTips<cUpgradeButton>* getUpgradeButton() const { return m_upgradeButton.get(); }
    Engine::cCheckButton* getUsableCheck() const { return m_usableCheck.get(); }
    cTips<cTileButton>* getTileButton() const { return m_tileButton.get(); }
    cFieldObject<Engine::cPicture>* getFieldPicture() const { return m_fieldPicture.get(); }
    Engine::cPicture* getMarker() const { return m_marker.get(); }
    cScaleOscillator<Engine::cPicture>* getBomb() const { return m_bomb.get(); }
    Engine::cButton* getPulseButton() const { return m_pulseButton.get(); }
    cTips<cBuyButton>* getTipBuyButton() const { return m_tipBuyButton.get(); }
    cTips<cBuyButton>* getShortBuyButton() const { return m_shortBuyButton.get(); }
    cTips<cBuyButton>* getLockedTipButton() const { return m_lockedTipButton.get(); }
    Engine::cButton* getBlinkButton() const { return m_blinkButton.get(); }
    cPriceList* getStockPrices() const { return m_stockPrices.get(); }
    cPriceList* getCompactPrices() const { return m_compactPrices.get(); }
    cUpgradePrice* getUpgradePrice() const { return m_upgradePrice.get(); }

    // The second buy button becomes buyable, or not, and shows it at once.
    void toggleBuyable();
    // The upgrade button becomes usable, or not, and shows it at once.
    void setUpgradeUsable(Bool _usable);
    // The bomb starts its pulse.
    void pulseBomb();
    // The stock list's icons pulse where the short buy button's price needs more than the stock.
    void blinkMissing();
    // The short buy button's price.
    static sResourceCargo shortPrice() { return sResourceCargo(80, 0, 10, 0, 20); }

private:
    // A child of the kind read from the document's element of that tag, when there is one.
    template <class T>
    T* create(const char* _tag);
    // The tooltip records and the lists, from the stock the tooltips compare with (zero stock and men
    // without a level screen).
    void fill();

    Engine::cViewHandle<cBuyButton> m_buyButton;
    Engine::cViewHandle<cBuyButton> m_lockedBuyButton;
    Engine::cViewHandle<Engine::cButton> m_toggleButton;
    Engine::cViewHandle<cTips<cUpgradeButton>> m_upgradeButton;
    Engine::cViewHandle<Engine::cCheckButton> m_usableCheck;
    Engine::cViewHandle<cTips<cTileButton>> m_tileButton;
    Engine::cViewHandle<cFieldObject<Engine::cPicture>> m_fieldPicture;
    Engine::cViewHandle<Engine::cPicture> m_marker;
    Engine::cViewHandle<cScaleOscillator<Engine::cPicture>> m_bomb;
    Engine::cViewHandle<Engine::cButton> m_pulseButton;
    Engine::cViewHandle<cTips<cBuyButton>> m_tipBuyButton;
    Engine::cViewHandle<cTips<cBuyButton>> m_shortBuyButton;
    Engine::cViewHandle<cTips<cBuyButton>> m_lockedTipButton;
    Engine::cViewHandle<Engine::cButton> m_blinkButton;
    Engine::cViewHandle<cPriceList> m_stockPrices;
    Engine::cViewHandle<cPriceList> m_compactPrices;
    Engine::cViewHandle<cUpgradePrice> m_upgradePrice;
    // The element the children are read from while the constructor runs.
    Engine::iXML* m_document = nullptr;
};
