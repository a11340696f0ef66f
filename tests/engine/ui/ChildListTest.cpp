// The child list against an ordered map: the same entries in the same order after any mix of
// joins at either end and in the middle, replacements and leaves from the front, the back and
// between, and a long run of leaves from the front (a parent deleting its children).
#include "engine/ui/ChildList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

using namespace Engine;

namespace {

cView* viewOf(LongLong _n) { return reinterpret_cast<cView*>(static_cast<std::uintptr_t>(0x1000 + 16 * _n)); }

std::vector<std::pair<LongLong, cView*>> entriesOf(const cChildList& _list) { return {_list.begin(), _list.end()}; }

std::vector<std::pair<LongLong, cView*>> entriesOf(const std::map<LongLong, cView*>& _map) { return {_map.begin(), _map.end()}; }

TEST(ChildListTest, KeepsTheOrderOfAMapThroughAnyJoinsAndLeaves) {
    std::mt19937 random(7);
    cChildList list;
    std::map<LongLong, cView*> model;
    LongLong next = 1000;
    for (int step = 0; step < 20000; ++step) {
        const int what = static_cast<int>(random() % 10);
        if (what < 4) {
            const LongLong serial = next++;   // a new view: the highest serial
            list.insert(serial, viewOf(serial));
            model[serial] = viewOf(serial);
        } else if (what < 5) {
            const LongLong serial = static_cast<LongLong>(random() % static_cast<unsigned>(next));   // an older view moved here
            list.insert(serial, viewOf(serial + 1));
            model[serial] = viewOf(serial + 1);
        } else if (what < 7 && !model.empty()) {
            list.erase(model.begin()->first);
            model.erase(model.begin());
        } else if (what < 8 && !model.empty()) {
            list.erase(model.rbegin()->first);
            model.erase(std::prev(model.end()));
        } else {
            const LongLong serial = static_cast<LongLong>(random() % static_cast<unsigned>(next));   // present or not
            list.erase(serial);
            model.erase(serial);
        }
        ASSERT_EQ(list.size(), model.size()) << "step " << step;
        ASSERT_EQ(list.empty(), model.empty());
        if (step % 97 == 0) {
            ASSERT_EQ(entriesOf(list), entriesOf(model)) << "step " << step;
        }
        const LongLong probe = static_cast<LongLong>(random() % static_cast<unsigned>(next));
        const auto it = model.find(probe);
        ASSERT_EQ(list.find(probe), it == model.end() ? nullptr : it->second);
    }
    EXPECT_EQ(entriesOf(list), entriesOf(model));
    using ENTRIES = std::vector<std::pair<LongLong, cView*>>;
    EXPECT_EQ(ENTRIES(list.rbegin(), list.rend()), ENTRIES(model.rbegin(), model.rend()));
}

TEST(ChildListTest, LeavingFromTheFrontEmptiesAndRefills) {
    cChildList list;
    for (LongLong s = 1; s <= 5000; ++s) list.insert(s, viewOf(s));
    for (LongLong s = 1; s <= 5000; ++s) {
        ASSERT_EQ(list.front().first, s);
        list.erase(s);
        ASSERT_EQ(list.size(), static_cast<std::size_t>(5000 - s));
    }
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
    list.insert(9, viewOf(9));
    list.insert(3, viewOf(3));
    EXPECT_EQ(entriesOf(list), (std::vector<std::pair<LongLong, cView*>> {{3, viewOf(3)}, {9, viewOf(9)}}));
}

} // namespace
