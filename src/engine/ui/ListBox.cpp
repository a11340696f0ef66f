// The list box: rows copied from the prototype, their layout and scrolling, selection.
#include "engine/ui/ListBox.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/ui/Scavenger.h"

#include <cmath>

namespace Engine {

// Keeps a column of rows as child views and shows the slice of them that starts at the first line.
// Adding, removing and scrolling change the row handles or the first line and then go through
// updateList, which alone corrects the first line, places the rows and switches the scroll
// buttons. The static click handlers get back to their list through the clicked view's parent, so
// buttons and rows must stay its direct children. Handles are used because a row can be deleted
// from elsewhere while the list still refers to it.
cListBox::cListBox(cView* _parent) : cPicture(_parent) {
    m_rows.reserve(20);
    auto* up = new cButton(this);
    up->setOnClick(&cListBox::onUp);
    m_up = up;
    auto* down = new cButton(this);
    down->setOnClick(&cListBox::onDown);
    m_down = down;
    auto* prototype = new cTextButton(this);
    prototype->setOnClick(&cListBox::onItemSelect);
    m_prototype = prototype;
}

cListBox::~cListBox() { deleteChildren(); }

void cListBox::loadXML(iXML* _xml_doc) {
    guard("void cListBox::loadXML(iXML* _xml_doc)", [&] {
        cPicture::loadXML(_xml_doc);
        iXML& xml = *_xml_doc;
        if (!xml[u"Interlinear"].empty()) fromString(m_interlinear, xml[u"Interlinear"]);
        if (!xml[u"MaxRows"].empty()) fromString(m_maxRows, xml[u"MaxRows"]);
        if (!xml[u"TopLeft"].empty()) fromString(m_topLeft, xml[u"TopLeft"]);
        if (!xml[u"BottomRight"].empty()) fromString(m_bottomRight, xml[u"BottomRight"]);
        iXML* element = nullptr;
        if (xml.getChild("UpButton", element) && element && m_up) m_up->loadXML(element);
        // Cleared before each lookup, so that a missing child cannot be loaded from the element
        // found before it.
        element = nullptr;
        if (xml.getChild("DownButton", element) && element && m_down) m_down->loadXML(element);
        element = nullptr;
        // The prototype must be loaded before the strings below, since addItem copies it as it is
        // at that moment. It is hidden even when the document has no settings for it.
        if (cTextButton* prototype = m_prototype.get()) {
            if (xml.getChild("Button", element) && element) prototype->loadXML(element);
            prototype->hide();
        }
        element = nullptr;
        if (xml.getChild("Strings", element) && element) {
            UInt count = 0;
            fromString(count, (*element)[u"Count"]);
            // A count of 3 reads str0, str1 and str2 in that order, which becomes the row order.
            for (UInt k = 0; k < count; ++k) {
                const String key = "str" + std::to_string(k);
                addItem((*element)[WString(key.begin(), key.end())]);
            }
        }
        // Still needed when no strings were read: the empty list then hides both scroll buttons.
        updateList();
    });
}

void cListBox::addItem(const WString& _text) {
    guard("void cListBox::addItem(const WString& _text)", [&] {
        cTextButton* prototype = m_prototype.get();
        if (!prototype) throw "The list box has no prototype row.";
        auto* row = new cTextButton(*prototype);
        row->setParent(this);
        row->setText(_text);
        m_rows.emplace_back(row);
        updateList();
    });
}

// The index must be below the row count. A handle whose row is already gone is just erased. Later
// rows shift down by one, and the caller has to run updateList afterwards.
void cListBox::dropRow(std::size_t _at) {
    if (cTextButton* row = m_rows[_at].get()) discardAtOnce(row, ENGINE_WHERE);
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(_at));
}

void cListBox::removeItem(UInt _index) {
    guard("void cListBox::removeItem(UInt _index)", [&] {
        if (_index >= m_rows.size()) return;
        dropRow(_index);
        updateList();
    });
}

void cListBox::removeItemByText(const WString& _text) {
    guard("void cListBox::removeItemByText(const WString& _text)", [&] {
        for (std::size_t k = 0; k < m_rows.size(); ++k) {
            cTextButton* row = m_rows[k].get();
            // Dead handles and rows without a caption are passed over. The loop ends at the first
            // match, so the shifted indices are never walked.
            if (row && row->getCaption() && row->getCaption()->getText() == _text) {
                dropRow(k);
                updateList();
                return;
            }
        }
    });
}

// Rows go from the end, so no handle has to shift, and the layout runs once, after the last one.
void cListBox::clearItems() {
    guard("void cListBox::clearItems()", [&] {
        while (!m_rows.empty()) dropRow(m_rows.size() - 1);
        updateList();
    });
}

void cListBox::setFirstLine(UInt _line) {
    m_firstLine = _line;
    updateList();
}

cTextButton* cListBox::getRow(UInt _index) const { return _index < m_rows.size() ? m_rows[_index].get() : nullptr; }

Int cListBox::indexOf(const cView* _row) const {
    for (std::size_t k = 0; k < m_rows.size(); ++k)
        if (m_rows[k].get() == _row) return static_cast<Int>(k);
    return -1;
}

void cListBox::updateList() {
    guard("void cListBox::updateList()", [&] {
        // Rows deleted by others leave the list first.
        std::erase_if(m_rows, [](const cViewHandle<cTextButton>& h) { return !h.isValid(); });
        cButton* up = m_up.get();
        cButton* down = m_down.get();
        const Int n = static_cast<Int>(m_rows.size());
        // With no rows left the scroll position starts over, so rows added later show from the
        // top.
        if (n == 0) {
            m_firstLine = 0;
            if (up) up->hide();
            if (down) down->hide();
            return;
        }
        const Float height = m_bottomRight.y - m_topLeft.y;
        const Float step = m_interlinear;
        // No spacing or no room: no row fits.
        const Int visible = step > 0 && height > 0 ? static_cast<Int>(std::trunc(height / step)) : 0;
        Int first = static_cast<Int>(m_firstLine);
        // Too few rows below the first line would leave a gap at the bottom, so the slice moves
        // up: 10 rows, 4 visible and first 8 leave only 2, and first becomes 6. A list shorter
        // than the area starts at 0.
        if (n - first < visible) first = std::max(0, n - visible);
        // Matters when no row fits: the step above then pulls nothing back, and this caps the
        // first line at the row count.
        first = std::min(first, n);
        m_firstLine = static_cast<UInt>(first);
        const Int last = std::min(first + visible, n);
        const Vector2 at = getPosition();
        for (Int k = 0; k < n; ++k) {
            // Not checked for null, because the dead handles were erased at the start of this
            // layout.
            cTextButton* row = m_rows[static_cast<std::size_t>(k)].get();
            if (k < first || k >= last) {
                row->hide();
                continue;
            }
            // Rows are centred on the list's own position, using only the height of the row area.
            // With y 300, height 200 and step 50 the four centres are 225, 275, 325 and 375.
            row->setPosition(Vector2(at.x, at.y - height / 2 + step / 2 + static_cast<Float>(k - first) * step));
            row->show();
            row->enable();
        }
        if (down) {
            if (last < n) down->show();
            else down->hide();
        }
        if (up) {
            if (first > 0) up->show();
            else up->hide();
        }
    });
}

void cListBox::onUp(cView* _button) {
    auto* list = _button ? dynamic_cast<cListBox*>(_button->getParent()) : nullptr;
    // Stopping at 0 also keeps the unsigned first line from wrapping round.
    if (!list || list->m_firstLine == 0) return;
    --list->m_firstLine;
    list->updateList();
}

void cListBox::onDown(cView* _button) {
    auto* list = _button ? dynamic_cast<cListBox*>(_button->getParent()) : nullptr;
    // This only stops at the last row; the layout does the finer limit. With 10 rows, 4 visible
    // and first 6, the step to 7 is pulled back to 6.
    if (!list || list->m_rows.size() <= static_cast<std::size_t>(list->m_firstLine) + 1) return;
    ++list->m_firstLine;
    list->updateList();
}

void cListBox::onItemSelect(cView* _row) {
    auto* list = _row ? dynamic_cast<cListBox*>(_row->getParent()) : nullptr;
    if (!list || !list->m_onSelect) return;
    // The index is looked up at each press, since removals change it. The callback comes last, so
    // nothing here touches the list or the row after it returns.
    const Int index = list->indexOf(_row);
    if (index >= 0) list->m_onSelect(static_cast<UInt>(index), list);
}

} // namespace Engine
