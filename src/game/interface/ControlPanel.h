// The strip over a running level, as far as it goes until the panel's widgets are built: "GameUI/
// ControlPanel.xml" read as a panel root, its main-menu button (the game menu), its buy-man button
// (the level buys a man), its go-back button loaded and kept hidden, and the level's stock, men and
// men limit shown as two text lines where the stock list ("GlobalResources") and the men count
// ("MenAmount") stand. It keeps what the level gives it: the stock, the capacity, the price of a
// man, whether a man may be bought, whether the idol and catapult plans are owned; refused actions
// are recorded.
#pragma once

#include "engine/ui/AnimButton.h"
#include "engine/ui/Back.h"
#include "engine/ui/OverlayButton.h"
#include "engine/ui/TextButton.h"
#include "engine/ui/TextLine.h"
#include "engine/ui/ViewHandle.h"
#include "game/interface/BuyButton.h"
#include "game/interface/Tips.h"
#include "game/level/graph/ResourceCargo.h"

#include <vector>

class cControlPanel : public Engine::cBack {
public:
    using cCaptionButton = Engine::cTextButtonT<Engine::cAnimButton, Engine::cTextLine>;
    using cGoBackButton = cTips<Engine::cOverlayButton>;
    using cManButton = cTips<cBuyButton>;
    static constexpr const char* DOCUMENT = "GameUI/ControlPanel.xml";

    // A refused action as recorded: the price and the men it needed.
    struct sWrongAction {
        sResourceCargo price;
        Int men = 0;
    };

    // A child of the level screen; the screen reads the document into it.
    explicit cControlPanel(Engine::cView* _parent);
    ~cControlPanel() noexcept override;

    // The background keys, then each element present: "GlobalResources" (its place; the stock
    // line takes the text keys of the list's first item), "MenAmount" (a text line's keys),
    // "MainMenuButton", "GoBackButton" (then hidden with its tooltip), "BuyManButton" (then not
    // buyable).
    void loadXML(Engine::iXML* _xml_doc) override;

    // The stock and the capacity kept, the stock line rewritten, the men count set.
    void setGlobalResources(const sResourceCargo& _stock, Int _men, Int _capacity);
    // The price of a man, for the buy button's tooltip.
    void setManCost(sResourceCargo _cost);
    // The buy button takes the buy flag, both lines are shown and the men line is rewritten: the
    // count, then "/" and the limit when the limit is at least 1.
    void updateView();
    // Recorded.
    void wrongAction(const sResourceCargo& _price, Int _men);
    const std::vector<sWrongAction>& getWrongActions() const { return m_wrongActions; }

    // The men shown and their limit (below 1: none); nothing shows them until updateView.
    virtual Int& getMen() { return m_men; }
    virtual void setMen(const Int& _men) { m_men = _men; }
    virtual Int& getMaxMen() { return m_maxMen; }
    virtual void setMaxMen(const Int& _max) { m_maxMen = _max; }
    // Whether the point lies in the rectangle of one of the panel's loaded controls (edges
    // included; the controls' angles are not taken into account).
    virtual Bool pointInRect(const Engine::Vector2& _point);

    Bool getCanBuyMan() const { return m_canBuyMan; }
    void setCanBuyMan(Bool _can) { m_canBuyMan = _can; }
    Bool getIdolAllowed() const { return m_idolAllowed; }
    void setIdolAllowed(Bool _allowed) { m_idolAllowed = _allowed; }
    Bool getCatapultAllowed() const { return m_catapultAllowed; }
    void setCatapultAllowed(Bool _allowed) { m_catapultAllowed = _allowed; }
    const sResourceCargo& getStock() const { return m_stock; }
    Int getCapacity() const { return m_capacity; }
    const sResourceCargo& getManCost() const { return m_manCost; }

    // The main-menu button: the level opens its game menu.
    static void onMainMenu(Engine::cView* _button);
    // The buy-man button: the level buys a man.
    static void onBuyManClick(Engine::cView* _button);

    cCaptionButton* getMainMenuButton() const { return m_mainMenuButton.get(); }
    cManButton* getBuyManButton() const { return m_buyManButton.get(); }
    cGoBackButton* getGoBackButton() const { return m_goBackButton.get(); }
    Engine::cTextLine* getStockLine() const { return m_stockLine.get(); }
    Engine::cTextLine* getMenLine() const { return m_menLine.get(); }
    // What the two lines show.
    const WString& getStockText() const { return m_stockText; }
    const WString& getMenText() const { return m_menText; }

private:
    Engine::cViewHandle<Engine::cTextLine> m_stockLine;
    Engine::cViewHandle<Engine::cTextLine> m_menLine;
    Engine::cViewHandle<cCaptionButton> m_mainMenuButton;
    Engine::cViewHandle<cGoBackButton> m_goBackButton;
    Engine::cViewHandle<cManButton> m_buyManButton;
    sResourceCargo m_stock;
    Int m_capacity = 0;
    sResourceCargo m_manCost;
    Bool m_canBuyMan = false;
    Bool m_idolAllowed = false;
    Bool m_catapultAllowed = false;
    Int m_men = 0;
    Int m_maxMen = 0;
    WString m_stockText;
    WString m_menText;
    std::vector<sWrongAction> m_wrongActions;
};
