// sInfoTipData: the content of one part of a tooltip (what an object holds, or what its next action
// costs), which the object fills through iExtendedInfoTip and the tooltip shows.
#pragma once

#include "engine/core/Types.h"
#include "engine/math/Vector2.h"

#include <array>
#include <vector>

struct sInfoTipData {
    // Resource amounts in the order of sResourceCargo: money, food, wood, stone, iron.
    std::array<Int, 5> amounts{};
    // Men needed or held; -1: the record has no men.
    Int men = 0;
    // The text of the part's text view; an empty text leaves the view's text as it is.
    WString text;
    // Compare the amounts and men with the level's stock and men, else with the record's own.
    Bool useLevelStock = false;
    // The list shows its icons without numbers.
    Bool showOnlyIcons = false;
    // The cargo list's numbers get a leading "+".
    Bool showWithPlus = false;
    // Where the list's items start, relative to the list.
    Engine::Vector2 base;
    // The extended price list's values, one per item from the first.
    std::vector<Int> extValues;
    // Show the extended price list; a price record that sets it counts as not affordable.
    Bool showExt = false;

    // Every field back to its default: amounts and men 0, the text and the values empty, the flags
    // false, the base (0, 0).
    void clear() { *this = sInfoTipData(); }

    bool operator==(const sInfoTipData&) const = default;
};
