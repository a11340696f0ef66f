// cPriceList: loading the items, the line and the compact layouts, the smart position and the
// pulse of the missing icons.
#include "game/interface/PriceList.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/ui/Scavenger.h"
#include "game/interface/BuyButton.h"
#include "game/interface/IconText.h"
#include "game/interface/ScaleOscillator.h"
#include "game/interface/ScreenCentre.h"
#include "game/interface/Tips.h"

#include <cmath>
#include <cstdint>

using namespace Engine;

namespace {

// An item's price lives in its control's user word, as an Int.
std::uintptr_t toUserData(Int _price) { return static_cast<std::uintptr_t>(static_cast<std::intptr_t>(_price)); }
// The way through the signed type keeps negative prices: -3 is stored sign-extended and reads back
// as -3.
Int fromUserData(std::uintptr_t _data) { return static_cast<Int>(static_cast<std::intptr_t>(_data)); }

} // namespace

cPriceList::cPriceList(cView* _parent) : cControl(_parent) {
    // The centre is taken once, at construction, and setSmartPosition measures every point against
    // it.
    m_screenCentre = screenCentre();
    // Its items are laid out again before they show: a hidden list moves alone.
    setChildrenFollowWhenShown(true);
}

cPriceList::~cPriceList() = default;

void cPriceList::loadXML(iXML* _xml_doc) {
    guard("void cPriceList::loadXML(iXML* _xml_doc)", [&] {
        // Items may have stayed behind while the list moved hidden, so they catch up before
        // loading can move the list again.
        bringChildrenAlong();
        cControl::loadXML(_xml_doc);
        iXML& xml = *_xml_doc;
        fromString(m_disableTextColor, xml[u"DisableTextColor"]);
        fromString(m_enableTextColor, xml[u"EnableTextColor"]);
        fromString(m_showIfZero, xml[u"ShowIfZero"]);
        fromString(m_showWithX, xml[u"ShowWithX"]);
        fromString(m_showWithPlus, xml[u"ShowWithPlus"]);
        fromString(m_showOnlyIcons, xml[u"ShowOnlyIcons"]);
        fromString(m_offset, xml[u"Offset"]);
        fromString(m_base, xml[u"Base"]);
        fromString(m_compact, xml[u"Compact"]);
        fromString(m_cursorOffset, xml[u"cursor_offset"]);

        iXML* prices = nullptr;
        // A document without prices changes only the list's own keys; items loaded earlier stay.
        if (!xml.getChild("Prices", prices) || !prices) return;
        const UInt count = prices->getNodeCount();
        if (count == 0) return;
        // A list read again lets its earlier items go after the frame.
        for (const cViewHandle<cIconText>& old : m_items) {
            if (cIconText* item = old.get()) {
                // Hidden at once, because the discarded item lives on until the frame is over.
                item->hide();
                discard(item, ENGINE_WHERE);
            }
        }
        // Both arrays get their full size first, so an item's index is its place in the document.
        // An entry that cannot be read leaves an empty handle, which the layouts skip.
        m_items.assign(count, {});
        m_available.assign(count, 0);
        for (UInt i = 0; i < count; ++i) {
            iXML* element = nullptr;
            if (!prices->get(i, element) || !element) continue;
            auto* item = new cIconText(this);
            m_items[i] = item;
            item->loadXML(element);
            // The user word is the only store of the price, so a new item has to start with a
            // defined 0. It stays hidden until updateView lays it out.
            item->setUserData(toUserData(0));
            item->hide();
        }
    });
}

// The result is null for an index outside the list and also for an item that no longer lives, so
// callers have to check it.
cIconText* cPriceList::getItem(Int _item) const {
    return hasItem(_item) ? m_items[static_cast<std::size_t>(_item)].get() : nullptr;
}

// Only the number is stored; the text, colour and place follow at the next updateView. An unknown
// item is ignored.
void cPriceList::setPrice(Int _item, Int _price) {
    if (cIconText* item = getItem(_item)) item->setUserData(toUserData(_price));
}

Int cPriceList::getPrice(Int _item) const {
    const cIconText* item = getItem(_item);
    return item ? fromUserData(item->getUserData()) : 0;
}

void cPriceList::setAvailable(Int _item, Int _amount) {
    if (hasItem(_item)) m_available[static_cast<std::size_t>(_item)] = _amount;
}

Int cPriceList::getAvailable(Int _item) const {
    return hasItem(_item) ? m_available[static_cast<std::size_t>(_item)] : 0;
}

WString cPriceList::getStaticWString(const String& _prefix, Int _value) {
    return stringToWString(_prefix + toString(_value));
}

void cPriceList::showText(cIconText& _item, const WString& _text) {
    if (_item.getText() != _text) _item.setText(_text);
}

void cPriceList::setShown(cIconText& _item, Bool _shown) {
    // Showing or hiding runs the hooks of the item and its icon again; an item that stands as asked
    // is left alone.
    if (_item.getVisible() == _shown) return;
    if (_shown) {
        _item.show();
    } else {
        _item.hide();
    }
}

void cPriceList::updateView() {
    guard("void cPriceList::updateView()", [&] {
        bringChildrenAlong();
        // Cleared here for both layouts, because compactLayout only adds to the total.
        m_total = 0;
        if (m_compact) {
            compactLayout();
            return;
        }
        const Vector2 start(getPosition().x + m_base.x, getPosition().y + m_base.y);
        Vector2 run = start;
        String prefix;
        // With both flags the signs add up: a price of 5 reads "x+5", and with icons only the text
        // is just "x+".
        if (m_showWithX) prefix += "x";
        if (m_showWithPlus) prefix += "+";
        const WString iconsOnly = stringToWString(prefix);
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            cIconText* item = m_items[i].get();
            if (!item) continue;
            const Int price = fromUserData(item->getUserData());
            m_total += price;
            if (!m_showIfZero && price == 0) {
                setShown(*item, false);
                continue;
            }
            showText(*item, m_showOnlyIcons ? iconsOnly : getStaticWString(prefix, price));
            setShown(*item, true);
            // An amount that just covers the price is enough: with 5 available a price of 5 is
            // enabled and 6 is disabled.
            if (price > m_available[i]) {
                item->setEnabledState(false, m_disableTextColor);
            } else {
                item->setEnabledState(true, m_enableTextColor);
            }
            // Only shown items advance the run, so an item hidden for its zero price leaves no
            // gap.
            run = Vector2(run.x + m_offset.x, run.y + m_offset.y);
        }
        // The run of shown items moves left by half its length, whatever the direction of the step.
        const Float length = std::sqrt((run.x - start.x) * (run.x - start.x) + (run.y - start.y) * (run.y - start.y));
        // The length counts one step per shown item. Three items with the offset (40, 0) from x
        // 200 give 120, so they stand at 140, 180 and 220.
        Vector2 at(start.x - length / 2, start.y);
        for (const cViewHandle<cIconText>& handle : m_items) {
            cIconText* item = handle.get();
            // Visibility was settled by the first loop, so this pass places just the items counted
            // in the run.
            if (!item || !item->getVisible()) continue;
            item->setPosition(at);
            at = Vector2(at.x + m_offset.x, at.y + m_offset.y);
        }
    });
}

// The rule for zero prices has to match the one in compactLayout, which picks its pattern by this
// count.
Int cPriceList::countShownItems() const {
    if (m_showIfZero) return getItemCount();
    Int shown = 0;
    for (const cViewHandle<cIconText>& handle : m_items) {
        if (const cIconText* item = handle.get(); item && fromUserData(item->getUserData()) != 0) ++shown;
    }
    return shown;
}

// Returns the step from the previous shown item, not a place of its own; _j is the index among the
// shown items and _k their number, with patterns for one to six.
Vector2 cPriceList::compactItemPosition(Int _j, Int _k) const {
    const Float ox = m_offset.x, oy = m_offset.y;
    switch (_k) {
        case 1: return Vector2(0, oy);
        case 2: return _j == 0 ? Vector2(-ox / 2, oy) : Vector2(ox, 0);
        case 3: return _j == 0 ? Vector2(-ox, oy) : Vector2(ox, 0);
        case 4: {
            // Two columns, each filled downwards. With the offset (40, 30) the summed steps give
            // (-20, 15), (-20, 45), (20, 15) and (20, 45).
            const Vector2 steps[4] = {{-ox / 2, oy / 2}, {0, oy}, {ox, -oy}, {0, oy}};
            return _j >= 0 && _j < 4 ? steps[_j] : Vector2();
        }
        case 5:
        case 6: {
            // One item on top, two columns of two below it, and a sixth centred at the bottom.
            // With the offset (40, 30) the places are (0, 0), (-20, 30), (-20, 60), (20, 30), (20,
            // 60) and (0, 90).
            const Vector2 steps[6] = {{0, 0}, {-ox / 2, oy}, {0, oy}, {ox, -oy}, {0, oy}, {-ox / 2, oy}};
            return _j >= 0 && _j < _k ? steps[_j] : Vector2();
        }
        default: return Vector2();
    }
}

void cPriceList::compactLayout() {
    guard("void cPriceList::compactLayout()", [&] {
        bringChildrenAlong();
        // Counted before the loop, because even the first item's step depends on how many will be
        // shown.
        const Int shown = countShownItems();
        Vector2 run(getPosition().x + m_base.x, getPosition().y + m_base.y);
        Int j = 0;
        const String prefix = m_showWithX ? "x" : "";
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            cIconText* item = m_items[i].get();
            if (!item) continue;
            const Int price = fromUserData(item->getUserData());
            m_total += price;
            if (!m_showIfZero && price == 0) {
                setShown(*item, false);
                continue;
            }
            showText(*item, getStaticWString(prefix, price));
            // j grows only with shown items, so skipped ones use up no place in the pattern, and
            // the steps add up in run.
            const Vector2 step = compactItemPosition(j, shown);
            run = Vector2(run.x + step.x, run.y + step.y);
            item->setPosition(run);
            setShown(*item, true);
            if (price > m_available[i]) {
                // Here the item itself is disabled, while the line layout only makes its icon not
                // buyable.
                item->disable();
                item->setColor(m_disableTextColor);
            } else {
                item->enable();
                item->setColor(m_enableTextColor);
            }
            ++j;
        }
    });
}

void cPriceList::setSmartPosition(const Vector2& _point) {
    guard("void cPriceList::setSmartPosition(const Vector2& _point)", [&] {
        const Bool right = _point.x > m_screenCentre.x;
        const Bool lower = _point.y > m_screenCentre.y;
        // 0 is right and lower, 1 left and lower, 2 right and upper, 3 left and upper. A point
        // exactly on the centre counts as left and upper.
        m_quadrant = lower ? (right ? 0 : 1) : (right ? 2 : 3);
        // The offset is turned towards the screen's centre on each axis. With the centre (512,
        // 384) and the offset (20, 10), the point (900, 100) puts the list at (880, 110).
        const Float kx = right ? -m_cursorOffset.x : m_cursorOffset.x;
        const Float ky = lower ? -m_cursorOffset.y : m_cursorOffset.y;
        setPosition(Vector2(_point.x + kx, _point.y + ky));
    });
}

void cPriceList::blinkMissing(const sResourceCargo& _needed) {
    guard("void cPriceList::blinkMissing(const sResourceCargo& _needed)", [&] {
        // Item i stands for resource i, so the loop ends with the shorter of the two.
        for (Int i = 0; i < sResourceCargo::COUNT && i < getItemCount(); ++i) {
            // The list's numbers are taken as what is there: 50 needed against 30 shown starts the
            // pulse, while an equal amount does not.
            if (_needed[i] <= getPrice(i)) continue;
            if (cIconText* item = getItem(i)) {
                if (cIconText::cIcon* icon = item->getIcon()) icon->startOscillator();
            }
        }
    });
}
