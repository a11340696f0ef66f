// cPriceList: a few amounts, each an icon with a number (the five resources of a price or a cargo,
// often followed by a men count). Each number is coloured by whether it is covered by its available
// amount; zero items hide unless told otherwise; the items stand in a line or in a compact block;
// placed near a point the list opens toward the screen centre; missing icons can be made to pulse.
// While hidden the list moves alone: its items follow when it shows or lays them out.
#pragma once

#include "engine/math/DXColor.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Control.h"
#include "engine/ui/ViewHandle.h"
#include "game/level/graph/ResourceCargo.h"

#include <vector>

class cIconText;

class cPriceList : public Engine::cControl {
public:
    // No items; the colours, flags and steps of the defaults.
    explicit cPriceList(Engine::cView* _parent = nullptr);
    ~cPriceList() override;

    // The control's keys, then "DisableTextColor", "EnableTextColor", "ShowIfZero", "ShowWithX",
    // "ShowWithPlus", "ShowOnlyIcons", "Offset", "Base", "Compact" and "cursor_offset" (absent: the
    // value stays), then one item per child of "Prices" in document order, each hidden with price
    // and available amount 0. An item without "Icon" throws "Can't find Icon".
    void loadXML(Engine::iXML* _xml_doc) override;

    // Moves the list near the point, shifted by "cursor_offset" toward the screen centre.
    virtual void setSmartPosition(const Engine::Vector2& _point);
    virtual const Bool& getCompact() const { return m_compact; }
    virtual void setCompact(Bool _compact) { m_compact = _compact; }
    virtual const Engine::Vector2& getBase() const { return m_base; }
    virtual void setBase(const Engine::Vector2& _base) { m_base = _base; }
    virtual const Engine::Vector2& getOffset() const { return m_offset; }
    virtual void setOffset(const Engine::Vector2& _offset) { m_offset = _offset; }

    // The price of item i, kept in the item's user word. An index outside the items sets nothing
    // and reads 0.
    void setPrice(Int _item, Int _price);
    Int getPrice(Int _item) const;
    // The amount item i's price is compared with; an index outside the items likewise.
    void setAvailable(Int _item, Int _amount);
    Int getAvailable(Int _item) const;
    Int getItemCount() const { return static_cast<Int>(m_items.size()); }
    // The item while it lives, else none (also for an index outside the items).
    cIconText* getItem(Int _item) const;

    // Formats, colours, shows or hides and places every item; callers run it after changing
    // prices, available amounts or flags.
    void updateView();
    // The compact block instead of the line; updateView runs it when the list is compact.
    void compactLayout();
    // The items shown by the compact layout: all with "ShowIfZero", else those priced above or
    // below 0.
    Int countShownItems() const;
    // The step from the previous running point to shown item j of k in the compact block.
    Engine::Vector2 compactItemPosition(Int _j, Int _k) const;

    // Starts the pulse of the icon of each of the first five items whose price is below the needed
    // amount of its resource; a list of fewer items pulses only the items it has.
    void blinkMissing(const sResourceCargo& _needed);

    // The prefix followed by the number in decimal digits, a minus sign before a negative one.
    static WString getStaticWString(const String& _prefix, Int _value);

    Int getTotal() const { return m_total; }
    Int getQuadrant() const { return m_quadrant; }
    const Engine::Vector2& getScreenCentre() const { return m_screenCentre; }
    Bool getShowOnlyIcons() const { return m_showOnlyIcons; }
    void setShowOnlyIcons(Bool _show) { m_showOnlyIcons = _show; }
    Bool getShowWithPlus() const { return m_showWithPlus; }
    void setShowWithPlus(Bool _show) { m_showWithPlus = _show; }
    Bool getShowWithX() const { return m_showWithX; }
    Bool getShowIfZero() const { return m_showIfZero; }
    const Engine::DXColor& getEnableTextColor() const { return m_enableTextColor; }
    const Engine::DXColor& getDisableTextColor() const { return m_disableTextColor; }
    const Engine::Vector2& getCursorOffset() const { return m_cursorOffset; }

private:
    Bool hasItem(Int _item) const { return _item >= 0 && _item < getItemCount(); }
    // The item's text becomes the given one unless it shows that already.
    static void showText(cIconText& _item, const WString& _text);
    // The item shown or hidden unless it is so already.
    static void setShown(cIconText& _item, Bool _shown);

    Engine::DXColor m_disableTextColor{0xFFFF6060u};
    Engine::DXColor m_enableTextColor{0xFFE0E000u};
    Bool m_showIfZero = false;
    Bool m_showWithX = false;
    Bool m_showWithPlus = false;
    Bool m_compact = false;
    Engine::Vector2 m_base;
    Engine::Vector2 m_offset{0, 20};
    std::vector<Engine::cViewHandle<cIconText>> m_items;
    std::vector<Int> m_available;
    Int m_total = 0; // the sum of every item's price at the last updateView
    Engine::Vector2 m_cursorOffset;
    Engine::Vector2 m_screenCentre; // half the logical screen, taken by the constructor
    Bool m_showOnlyIcons = false;
    // Where the last smart position lay: 0 lower right, 1 lower left, 2 upper right, 3 upper left.
    Int m_quadrant = 3;
};
