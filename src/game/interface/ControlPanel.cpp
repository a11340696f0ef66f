// The control panel.
#include "game/interface/ControlPanel.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/ui/Control.h"
#include "game/level/TacticMap.h"

#include <array>

using namespace Engine;

namespace {

// The names of the five resources on the stock line, in cargo order.
constexpr std::array<const char*, sResourceCargo::COUNT> kResourceNames = {"Money", "Food", "Wood", "Stone", "Iron"};

} // namespace

cControlPanel::cControlPanel(cView* _parent) : cBack(_parent) {
    guard("cControlPanel::cControlPanel(cView* _parent)", [&] {
        // The children exist from here on, so the setters and updateView may use them before
        // loadXML has given them their looks.
        m_stockLine = new cTextLine(this);
        m_menLine = new cTextLine(this);
        m_mainMenuButton = new cCaptionButton(this);
        m_mainMenuButton->setOnClick(&cControlPanel::onMainMenu);
        m_goBackButton = new cGoBackButton(this);
        m_buyManButton = new cManButton(this);
        m_buyManButton->setOnClick(&cControlPanel::onBuyManClick);
    });
}

// The children go while the panel's own members still stand; the handles are destroyed only after
// this body has ended.
cControlPanel::~cControlPanel() noexcept { deleteChildren(); }

void cControlPanel::loadXML(iXML* _xml_doc) {
    guard("void cControlPanel::loadXML(iXML* _xml_doc)", [&] {
        cBack::loadXML(_xml_doc);
        iXML* element = nullptr;
        if (_xml_doc->getChild("GlobalResources", element) && element) {
            // The list's place, and the looks of its first item's number.
            Vector2 place;
            fromString(place, (*element)[u"position"]);
            iXML* prices = nullptr;
            iXML* item = nullptr;
            // One line shows all five resources, so only the first item of "Prices" is read and
            // the others are ignored.
            if (element->getChild("Prices", prices) && prices && prices->get(0, item) && item) m_stockLine->loadXML(item);
            // The item's position is relative to the list. A list at (100, 20) with its first item
            // at (5, 3) puts the line at (105, 23).
            const Vector2 offset = m_stockLine->getPosition();
            m_stockLine->setPosition(Vector2(place.x + offset.x, place.y + offset.y));
            m_stockLine->show();
        }
        element = nullptr;
        if (_xml_doc->getChild("MenAmount", element) && element) {
            m_menLine->loadXML(element);
            m_menLine->show();
        }
        element = nullptr;
        if (_xml_doc->getChild("MainMenuButton", element) && element) m_mainMenuButton->loadXML(element);
        element = nullptr;
        if (_xml_doc->getChild("GoBackButton", element) && element) m_goBackButton->loadXML(element);
        // Hidden whether or not the document has the element, and after loading, so that the
        // loaded keys have no say in it.
        m_goBackButton->hide();
        element = nullptr;
        if (_xml_doc->getChild("BuyManButton", element) && element) m_buyManButton->loadXML(element);
        // This sets the button's flag alone. The next updateView overwrites it with m_canBuyMan
        // and then refreshes the picture.
        m_buyManButton->setBuyable(false);
    });
}

void cControlPanel::setGlobalResources(const sResourceCargo& _stock, Int _men, Int _capacity) {
    guard("void cControlPanel::setGlobalResources(const sResourceCargo& _stock, Int _men, Int _capacity)", [&] {
        m_stock = _stock;
        m_capacity = _capacity;
        String text;
        for (Int i = 0; i < sResourceCargo::COUNT; ++i) {
            // Two spaces part the entries, none before the first: "Money 100  Food 20  Wood 5" and
            // so on.
            if (i > 0) text += "  ";
            text += String(kResourceNames[static_cast<size_t>(i)]) + " " + std::to_string(_stock[i]);
        }
        // A line is laid out again only when its text changes: the stock is shown after every refresh.
        const WString shown = stringToWString(text);
        // The line's own text is compared too: if something else, such as loading, changed it, the
        // stored copy alone would still match and the stock would not come back.
        if (shown != m_stockText || m_stockLine->getText() != shown) {
            m_stockText = shown;
            m_stockLine->setText(m_stockText);
        }
        // Only the number is stored here; the men line is rewritten by updateView, which therefore
        // has to follow.
        setMen(_men);
    });
}

void cControlPanel::setManCost(sResourceCargo _cost) {
    guard("void cControlPanel::setManCost(sResourceCargo _cost)", [&] {
        m_manCost = _cost;
        sInfoTipData price;
        // The tooltip record uses the cargo's resource order, so the index carries over. The
        // button gets its own copy, and a new price needs another call of this method.
        for (Int i = 0; i < sResourceCargo::COUNT; ++i) price.amounts[static_cast<size_t>(i)] = _cost[i];
        price.men = 0;
        m_buyManButton->setInfoTipPrice(price);
    });
}

void cControlPanel::updateView() {
    guard("void cControlPanel::updateView()", [&] {
        // The flag goes in before refreshStatePicture, which reads it to choose between the normal
        // and the disabled frame.
        m_buyManButton->setBuyable(m_canBuyMan);
        m_buyManButton->show();
        m_buyManButton->refreshStatePicture();
        m_stockLine->show();
        String text = std::to_string(m_men);
        // 7 men with a limit of 20 show "7/20"; with a limit of 0 they show "7".
        if (m_maxMen >= 1) text += "/" + std::to_string(m_maxMen);
        const WString shown = stringToWString(text);
        if (shown != m_menText || m_menLine->getText() != shown) {
            m_menText = shown;
            m_menLine->setText(m_menText);
        }
        m_menLine->show();
    });
}

// Refusals are kept in the order they came, repeats included.
void cControlPanel::wrongAction(const sResourceCargo& _price, Int _men) { m_wrongActions.push_back({_price, _men}); }

Bool cControlPanel::pointInRect(const Vector2& _point) {
    return guard("Bool cControlPanel::pointInRect(const Vector2& _point)", [&] {
        for (cView* view : getCreated()) {
            // Children that are not controls have no rectangle to test and are passed over.
            const auto* control = dynamic_cast<const cControl*>(view);
            if (!control) continue;
            const Float dx = _point.x - control->getPosition().x;
            const Float dy = _point.y - control->getPosition().y;
            // The position is the centre of the control, hence the half sizes: a control at (100,
            // 50) of size (40, 20) covers x 80 to 120 and y 40 to 60. Visibility is not asked
            // here.
            const Float w = control->getSize().x * 0.5f;
            const Float h = control->getSize().y * 0.5f;
            if (-w <= dx && dx <= w && -h <= dy && dy <= h) return true;
        }
        return false;
    });
}

void cControlPanel::onMainMenu(cView*) {
    guard("static void cControlPanel::onMainMenu(cView* _button)", [&] {
        // The callback is static and has no panel at hand, so it goes through the running level;
        // without one the click does nothing.
        if (cTacticMap* level = cTacticMap::instance()) level->showGameMenu();
    });
}

void cControlPanel::onBuyManClick(cView*) {
    guard("static void cControlPanel::onBuyManClick(cView* _button)", [&] {
        // m_canBuyMan is not asked here: it only greys the button, which still reports clicks, so
        // buyMan can be called while the flag is false.
        if (cTacticMap* level = cTacticMap::instance()) level->buyMan();
    });
}
