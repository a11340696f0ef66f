// The widget panel and the callbacks of its buttons, which find the panel as the pressed button's
// parent.
#include "demo/WidgetDemo.h"

#include "engine/core/Guard.h"
#include "engine/resource/ResourceManager.h"

using namespace Engine;

namespace {

// Builds a panel of sample widgets from an XML document, gives them sample prices and lets its
// buttons and check box change them. The constructor makes the children one by one with create(),
// attaches the callbacks and calls fill() once the widgets it needs exist. A click then runs from
// a free callback through panelOf() to a public method of the panel, which reaches the target
// widget by its view handle. A child whose element is absent from the document leaves its handle
// empty, so each use tests the handle first and skips a missing widget.
cWidgetDemo* panelOf(cView* _button) { return _button ? dynamic_cast<cWidgetDemo*>(_button->getParent()) : nullptr; }

void onToggleClick(cView* _button) {
    if (cWidgetDemo* panel = panelOf(_button)) panel->toggleBuyable();
}

void onUsableCheck(cView* _button, Bool _checked) {
    // The check box hands over its new state, so the flag is set to that value and not flipped as
    // in onToggleClick().
    if (cWidgetDemo* panel = panelOf(_button)) panel->setUpgradeUsable(_checked);
}

void onPulseClick(cView* _button) {
    if (cWidgetDemo* panel = panelOf(_button)) panel->pulseBomb();
}

void onBlinkClick(cView* _button) {
    if (cWidgetDemo* panel = panelOf(_button)) panel->blinkMissing();
}

// Fields not set here keep the record's defaults. fill() turns on showWithPlus itself for the one
// record that needs it.
sInfoTipData tipRecord(const char16_t* _text, const sResourceCargo& _amounts, Int _men, Bool _level_stock) {
    sInfoTipData data;
    for (Int i = 0; i < sResourceCargo::COUNT; ++i) data.amounts[static_cast<std::size_t>(i)] = _amounts[i];
    data.men = _men;
    data.useLevelStock = _level_stock;
    data.text = _text;
    return data;
}

// Prices from the amounts (and the men as the last item when there is one), each compared with the
// stock's amount of its resource.
void fillList(
    cPriceList& _list, const sResourceCargo& _prices, Int _men, const sResourceCargo& _stock, Int _stock_men) {
    for (Int i = 0; i < _list.getItemCount(); ++i) {
        // Indexes below COUNT are resources, index COUNT is the men, and a later item gets 0 for
        // both price and stock. The cargo is therefore never read past its end, and a list with
        // fewer items just drops the tail.
        const Bool men = i == sResourceCargo::COUNT;
        _list.setPrice(i, men ? _men : i < sResourceCargo::COUNT ? _prices[i] : 0);
        _list.setAvailable(i, men ? _stock_men : i < sResourceCargo::COUNT ? _stock[i] : 0);
    }
}

} // namespace

// Works only while m_document is set, that is, during the constructor. The child gets this panel
// as its parent, which is what panelOf() later relies on to find the panel from a button.
template <class T>
T* cWidgetDemo::create(const char* _tag) {
    iXML* element = nullptr;
    if (!m_document->getChild(_tag, element) || !element) return nullptr;
    auto* view = new T(this);
    addCreated(view);
    view->loadXML(element);
    return view;
}

cWidgetDemo::cWidgetDemo(cView* _parent) : cBack(_parent) {
    guard("cWidgetDemo::cWidgetDemo(cView* _parent)", [&] {
        cResourceManager* cache = cResourceManager::instance();
        if (!cache) throw "No resource cache.";
        iXML* document = cache->getXML(DOCUMENT);
        // create() reads from this member, so it must be set before the first child is made.
        m_document = document;
        loadXML(document);

        m_buyButton = create<cBuyButton>("BuyButton");
        if (cBuyButton* buy = m_buyButton.get()) {
            buy->setBuyable(true);
            buy->refreshStatePicture();
        }
        m_lockedBuyButton = create<cBuyButton>("LockedBuyButton");
        // Only the picture is refreshed: the buyable flag stays as it was after loading, unlike
        // the first button's, which is forced to true.
        if (cBuyButton* locked = m_lockedBuyButton.get()) locked->refreshStatePicture();
        m_toggleButton = create<cButton>("ToggleButton");
        if (cButton* toggle = m_toggleButton.get()) toggle->setOnClick(&onToggleClick);

        m_upgradeButton = create<cTips<cUpgradeButton>>("UpgradeButton");
        m_usableCheck = create<cCheckButton>("UsableCheck");
        if (cCheckButton* check = m_usableCheck.get()) {
            check->setOnCheck(&onUsableCheck);
            // The upgrade button is made before the check box so that the box can start with the
            // flag the button already has.
            if (cUpgradeButton* upgrade = m_upgradeButton.get()) check->setChecked(upgrade->getUsable());
        }
        m_tileButton = create<cTips<cTileButton>>("TileButton");

        // The post takes its depth from its field position; the marker shows that position.
        m_fieldPicture = create<cFieldObject<cPicture>>("FieldPicture");
        m_marker = create<cPicture>("Marker");
        if (cFieldObject<cPicture>* post = m_fieldPicture.get()) {
            post->setPosition(Vector2(post->getPosition()));
            if (cPicture* marker = m_marker.get()) marker->setPosition(post->getPosition());
        }

        m_bomb = create<cScaleOscillator<cPicture>>("Bomb");
        m_pulseButton = create<cButton>("PulseButton");
        if (cButton* pulse = m_pulseButton.get()) pulse->setOnClick(&onPulseClick);

        m_tipBuyButton = create<cTips<cBuyButton>>("TipBuyButton");
        m_shortBuyButton = create<cTips<cBuyButton>>("ShortBuyButton");
        m_lockedTipButton = create<cTips<cBuyButton>>("LockedTipButton");
        m_blinkButton = create<cButton>("BlinkButton");
        if (cButton* blink = m_blinkButton.get()) blink->setOnClick(&onBlinkClick);
        m_stockPrices = create<cPriceList>("StockPrices");
        m_compactPrices = create<cPriceList>("CompactPrices");
        m_upgradePrice = create<cUpgradePrice>("UpgradePrice");
        // Comes after the last create(), because fill() skips a widget whose handle is still empty
        // and nothing calls it again later.
        fill();

        // The member is cleared before the document is released, so no pointer to it outlives the
        // constructor's use.
        m_document = nullptr;
        document->release();
    });
}

// The children are deleted in the destructor's body, while the panel's own members still exist.
cWidgetDemo::~cWidgetDemo() noexcept { deleteChildren(); }

void cWidgetDemo::toggleBuyable() {
    guard("void cWidgetDemo::toggleBuyable()", [&] {
        cBuyButton* locked = m_lockedBuyButton.get();
        if (!locked) return;
        // Flips the current flag, so two clicks bring the button back to where it began. The
        // picture is refreshed separately afterwards.
        locked->setBuyable(!locked->getBuyable());
        locked->refreshStatePicture();
    });
}

void cWidgetDemo::setUpgradeUsable(Bool _usable) {
    guard("void cWidgetDemo::setUpgradeUsable(Bool _usable)", [&] {
        cUpgradeButton* upgrade = m_upgradeButton.get();
        if (!upgrade) return;
        upgrade->setUsable(_usable);
        // The state itself does not change. Setting the picture for the current state again makes
        // it follow the new usable flag.
        upgrade->setStatePicture(upgrade->getState());
    });
}

void cWidgetDemo::fill() {
    guard("void cWidgetDemo::fill()", [&] {
        // The stock the tooltips compare with: zero stock and men where no level screen runs.
        std::array<Int, sResourceCargo::COUNT> amounts{};
        Int men = 0;
        TipsDetail::levelStock(amounts, men);
        sResourceCargo stock;
        // Copied into a cargo because fillList() takes its stock in that form.
        for (Int i = 0; i < sResourceCargo::COUNT; ++i) stock[i] = amounts[static_cast<std::size_t>(i)];
        // What each button gives and costs, as the control panel and the buildings put it in; the
        // affordable one costs nothing, so it stays affordable with any stock.
        if (cTips<cBuyButton>* buy = m_tipBuyButton.get()) {
            buy->setBuyable(true);
            buy->refreshStatePicture();
            sInfoTipData gives = tipRecord(u"A new man", sResourceCargo(), 1, false);
            gives.showWithPlus = true;
            buy->setInfoTipCargo(gives);
            buy->setInfoTipPrice(tipRecord(u"Costs", sResourceCargo(), -1, true));
        }
        if (cTips<cBuyButton>* buy = m_shortBuyButton.get()) {
            buy->setBuyable(true);
            buy->refreshStatePicture();
            buy->setInfoTipCargo(tipRecord(u"A catapult", sResourceCargo(), -1, false));
            // The price is 80, 0, 10, 0, 20 and two men. Against zero stock the first, third and
            // fifth amounts and the men are short. blinkMissing() uses the same shortPrice(), so a
            // change there alters both the tooltip and the pulsing icons.
            buy->setInfoTipPrice(tipRecord(u"Costs", shortPrice(), 2, true));
        }
        if (cTips<cBuyButton>* buy = m_lockedTipButton.get()) {
            // The buyable flag is not touched here, in contrast to the two buttons above.
            buy->refreshStatePicture();
            buy->setInfoTipCargo(tipRecord(u"An idol", sResourceCargo(), -1, false));
            buy->setInfoTipPrice(tipRecord(u"Costs", sResourceCargo(0, 0, 0, 10, 0), -1, true));
        }
        if (cTips<cUpgradeButton>* upgrade = m_upgradeButton.get()) {
            upgrade->setInfoTipCargo(tipRecord(u"Next level", sResourceCargo(), -1, false));
            upgrade->setInfoTipPrice(tipRecord(u"Costs", sResourceCargo(0, 0, 20, 10, 0), 2, true));
        }
        if (cTips<cTileButton>* tile = m_tileButton.get()) {
            tile->setInfoTipCargo(tipRecord(u"A bridge tile", sResourceCargo(), -1, false));
            tile->setInfoTipPrice(tipRecord(u"Costs", sResourceCargo(0, 0, 5, 5, 0), -1, true));
        }
        // The stock against itself, so every amount is covered.
        if (cPriceList* list = m_stockPrices.get()) {
            fillList(*list, stock, men, stock, men);
            list->updateView();
        }
        if (cPriceList* list = m_compactPrices.get()) {
            // Against zero stock the first four prices, 12, 25, 40 and 3, are not covered, while
            // the fifth price and the men are 0 and so are.
            fillList(*list, sResourceCargo(12, 25, 40, 3, 0), 0, stock, men);
            list->updateView();
        }
        if (cUpgradePrice* price = m_upgradePrice.get()) {
            fillList(*price, sResourceCargo(0, 0, 5, 3, 0), 0, stock, men);
            // As with the lists above, the view is updated once, after all items have their price
            // and stock.
            price->updateView();
            // The road's end lies below and right of the price.
            price->setSmartPosition(Vector2(price->getPosition().x + price->getCursorOffset().x,
                price->getPosition().y + price->getCursorOffset().y));
        }
    });
}

void cWidgetDemo::blinkMissing() {
    guard("void cWidgetDemo::blinkMissing()", [&] {
        // Only the resources are passed on; the two men in the short button's tooltip price play
        // no part here.
        if (cPriceList* list = m_stockPrices.get()) list->blinkMissing(shortPrice());
    });
}

void cWidgetDemo::pulseBomb() {
    guard("void cWidgetDemo::pulseBomb()", [&] {
        if (auto* bomb = m_bomb.get()) bomb->startOscillator();
    });
}
