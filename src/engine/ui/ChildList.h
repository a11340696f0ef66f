// The children of a view, by creation serial: a sorted array, so that walking them reads one block
// of memory. Children join mostly at the end (a new view has the highest serial) and leave mostly
// from the front (a parent deletes them in serial order), so both ends cost nothing: the entries
// before the head are gone, and the array closes up once they make half of it.
#pragma once

#include "engine/core/Types.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace Engine {

class cView;

class cChildList {
public:
    using value_type = std::pair<LongLong, cView*>;
    using const_iterator = const value_type*;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    const_iterator begin() const { return m_items.data() + m_head; }
    const_iterator end() const { return m_items.data() + m_items.size(); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    std::size_t size() const { return m_items.size() - m_head; }
    bool empty() const { return size() == 0; }
    const value_type& front() const { return m_items[m_head]; }

    // The child of that serial; null when there is none.
    cView* find(LongLong _serial) const {
        const auto it = position(_serial);
        return it != end() && it->first == _serial ? it->second : nullptr;
    }

    // Puts the child at the place of its serial, in place of one there under the same serial.
    void insert(LongLong _serial, cView* _child) {
        if (empty() || m_items.back().first < _serial) {
            // Room for a few at once: most views have a handful of children or none.
            if (m_items.capacity() == 0) m_items.reserve(4);
            m_items.emplace_back(_serial, _child);
            return;
        }
        const auto at = static_cast<std::size_t>(position(_serial) - m_items.data());
        if (at < m_items.size() && m_items[at].first == _serial) {
            m_items[at].second = _child;
            return;
        }
        if (at == m_head && m_head > 0) {
            m_items[--m_head] = {_serial, _child};
            return;
        }
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), value_type {_serial, _child});
    }

    // Takes out the child of that serial; nothing when there is none.
    void erase(LongLong _serial) {
        const auto at = static_cast<std::size_t>(position(_serial) - m_items.data());
        if (at == m_items.size() || m_items[at].first != _serial) return;
        if (at == m_head) {
            ++m_head;
        } else if (at + 1 == m_items.size()) {
            m_items.pop_back();
        } else {
            m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(at));
        }
        if (m_head == m_items.size()) {
            m_items.clear();
            m_head = 0;
        } else if (2 * m_head >= m_items.size()) {
            m_items.erase(m_items.begin(), m_items.begin() + static_cast<std::ptrdiff_t>(m_head));
            m_head = 0;
        }
    }

private:
    const value_type* position(LongLong _serial) const {
        return std::lower_bound(begin(), end(), _serial, [](const value_type& _item, LongLong _s) { return _item.first < _s; });
    }

    std::vector<value_type> m_items;
    std::size_t m_head = 0;
};

} // namespace Engine
