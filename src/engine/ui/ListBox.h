// A scrolling list of text rows: each row a captioned button copied from a prototype row, a fixed
// number shown one above the other, an up and a down button scrolling by one row; pressing a row
// tells the owner its index.
#pragma once

#include "engine/ui/Picture.h"
#include "engine/ui/TextButton.h"
#include "engine/ui/ViewHandle.h"

#include <vector>

namespace Engine {

class cListBox : public cPicture {
public:
    using fSelect = void (*)(UInt _index, cListBox* _list);

    explicit cListBox(cView* _parent = nullptr);
    ~cListBox() override;

    // The picture's keys, "Interlinear", "MaxRows", "TopLeft", "BottomRight", the children
    // "UpButton", "DownButton" and "Button" (the prototype row, kept hidden) and the items of
    // "Strings" ("Count", then "str0", "str1", ...).
    void loadXML(iXML* _xml_doc) override;

    // A copy of the prototype with that caption, appended.
    void addItem(const WString& _text);
    // Deletes that row (hidden and detached now); the rows after it move up and take the indices
    // of their new places. An index past the end changes nothing.
    void removeItem(UInt _index);
    // The first row with that caption, as removeItem; no match changes nothing.
    void removeItemByText(const WString& _text);
    void clearItems();
    void setFirstLine(UInt _line);
    // Lays the visible rows out and shows the scroll buttons that can scroll.
    void updateList();

    void setOnSelect(fSelect _callback) { m_onSelect = _callback; }
    UInt getFirstLine() const { return m_firstLine; }
    UInt getMaxRows() const { return m_maxRows; }
    Float getInterlinear() const { return m_interlinear; }
    // The interlinear and the row area take effect at the next layout.
    void setInterlinear(Float _interlinear) { m_interlinear = _interlinear; }
    void setRowArea(const Vector2& _top_left, const Vector2& _bottom_right) {
        m_topLeft = _top_left;
        m_bottomRight = _bottom_right;
    }
    std::size_t getCount() const { return m_rows.size(); }
    // The row at that index, or none.
    cTextButton* getRow(UInt _index) const;
    // The index of the row, or -1 for a view that is not one of the rows.
    Int indexOf(const cView* _row) const;
    cButton* getUpButton() const { return m_up.get(); }
    cButton* getDownButton() const { return m_down.get(); }
    cTextButton* getPrototype() const { return m_prototype.get(); }

    // The click handlers of the scroll buttons and of the rows.
    static void onUp(cView* _button);
    static void onDown(cView* _button);
    static void onItemSelect(cView* _row);

private:
    void dropRow(std::size_t _at);

    std::vector<cViewHandle<cTextButton>> m_rows;
    cViewHandle<cButton> m_up;
    cViewHandle<cButton> m_down;
    UInt m_maxRows = 10;
    Vector2 m_topLeft{0, 0};
    Vector2 m_bottomRight{0, 0};
    Float m_interlinear = 50;
    UInt m_firstLine = 0;
    cViewHandle<cTextButton> m_prototype;
    fSelect m_onSelect = nullptr;
};

} // namespace Engine
