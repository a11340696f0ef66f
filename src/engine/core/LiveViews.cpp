// The table of live views: an open-addressing table by address (linear probing, no tombstones),
// so that making and destroying a view costs no allocation and a check costs a probe or two.
#include "engine/core/LiveViews.h"

#include <algorithm>
#include <cstdint>

namespace Engine {

namespace {

// Maps each view's address to the serial it was given on entering, so that a kept pointer can be
// told apart from a newer view at the same address. Views enter with the next serial and leave by
// address, and the queries read that same table, which the whole process shares. The table stays
// at most half full, so a search meets either its entry or an empty slot and ends.
struct sEntry {
    const cView* view = nullptr;
    LongLong serial = 0;
};

class cTable {
public:
    LongLong next = 1;

    void insert(const cView* _view, LongLong _serial) {
        // Growth comes before hashing, as slotOf needs a sized table. With 1024 slots, the 513th
        // entry doubles them.
        if (2 * (m_count + 1) > m_slots.size()) grow();
        std::size_t k = slotOf(_view);
        while (m_slots[k].view && m_slots[k].view != _view) k = (k + 1) & m_mask;
        if (!m_slots[k].view) ++m_count;
        m_slots[k] = {_view, _serial};
    }

    // The entry pointer holds only until the next insert or erase, which may move entries.
    const sEntry* find(const cView* _view) const {
        if (m_slots.empty()) return nullptr;
        for (std::size_t k = slotOf(_view);; k = (k + 1) & m_mask) {
            if (m_slots[k].view == _view) return &m_slots[k];
            if (!m_slots[k].view) return nullptr;
        }
    }

    void erase(const cView* _view) {
        if (m_slots.empty()) return;
        std::size_t hole = slotOf(_view);
        while (m_slots[hole].view != _view) {
            if (!m_slots[hole].view) return;
            hole = (hole + 1) & m_mask;
        }
        // Entries after the hole that would no longer be found move back into it.
        for (std::size_t k = (hole + 1) & m_mask; m_slots[k].view; k = (k + 1) & m_mask) {
            const std::size_t home = slotOf(m_slots[k].view);
            // True when the entry's home is not between the hole and k, so its search would stop
            // at the hole. With 1024 slots, hole 1023 and k 1, home 1022 gives 3 >= 2 and moves;
            // home 0 gives 1 < 2 and stays.
            if (((k - home) & m_mask) >= ((k - hole) & m_mask)) {
                m_slots[hole] = m_slots[k];
                hole = k;
            }
        }
        m_slots[hole] = {};
        --m_count;
    }

    std::size_t count() const { return m_count; }

    template <class F>
    void forEach(F _visit) const {
        for (const sEntry& e : m_slots) {
            if (e.view) _visit(e);
        }
    }

private:
    std::size_t slotOf(const cView* _view) const {
        // The product's top bits pick the slot: a shift of 54 for 1024 slots. While the table is
        // empty the shift is 64, which is undefined, so callers test for that first.
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(_view) * 0x9E3779B97F4A7C15ull) >> m_shift) & m_mask;
    }

    void grow() {
        std::vector<sEntry> old;
        old.swap(m_slots);
        const std::size_t size = old.empty() ? 1024 : 2 * old.size();
        m_slots.assign(size, sEntry {});
        m_mask = size - 1;
        m_shift = 64;
        for (std::size_t s = size; s > 1; s >>= 1) --m_shift;
        // Reset because insert counts each entry again.
        m_count = 0;
        for (const sEntry& e : old) {
            if (e.view) insert(e.view, e.serial);
        }
    }

    std::vector<sEntry> m_slots;
    std::size_t m_mask = 0;
    unsigned m_shift = 64;
    std::size_t m_count = 0;
};

cTable& table() {
    static cTable t;
    return t;
}

} // namespace

LongLong cLiveViews::enter(cView* _view) {
    cTable& t = table();
    const LongLong serial = t.next++;
    t.insert(_view, serial);
    return serial;
}

void cLiveViews::leave(const cView* _view) { table().erase(_view); }

LongLong cLiveViews::serialOf(const cView* _view) {
    if (!_view) return 0;
    const sEntry* e = table().find(_view);
    return e ? e->serial : 0;
}

// A live view's address names its serial; a view made later at the same address has another.
Bool cLiveViews::isLive(const cView* _view, LongLong _serial) {
    // Without this test, find would match null with an empty slot, and serial 0 would pass as
    // live.
    if (!_view) return false;
    const sEntry* e = table().find(_view);
    return e && e->serial == _serial;
}

std::vector<cView*> cLiveViews::views() {
    std::vector<sEntry> entries;
    entries.reserve(table().count());
    table().forEach([&](const sEntry& e) { entries.push_back(e); });
    // Slots lie in hash order; sorting by serial restores creation order.
    std::sort(entries.begin(), entries.end(), [](const sEntry& a, const sEntry& b) { return a.serial < b.serial; });
    std::vector<cView*> out;
    out.reserve(entries.size());
    for (const sEntry& e : entries) out.push_back(const_cast<cView*>(e.view));
    return out;
}

std::size_t cLiveViews::count() { return table().count(); }

} // namespace Engine
