// The table of live views: by serial for order and checks, by address for the serial of a pointer.
#include "engine/core/LiveViews.h"

#include <unordered_map>

namespace Engine {

namespace {

struct sTable {
    cLiveViews::VIEW_MAP bySerial;
    std::unordered_map<const cView*, LongLong> byAddress;
    LongLong next = 1;
};

sTable& table() {
    static sTable t;
    return t;
}

} // namespace

LongLong cLiveViews::enter(cView* _view) {
    sTable& t = table();
    const LongLong serial = t.next++;
    // Serials only grow: each new one goes at the end.
    t.bySerial.emplace_hint(t.bySerial.end(), serial, _view);
    t.byAddress[_view] = serial;
    return serial;
}

void cLiveViews::leave(LongLong _serial) {
    sTable& t = table();
    const auto it = t.bySerial.find(_serial);
    if (it == t.bySerial.end()) return;
    t.byAddress.erase(it->second);
    t.bySerial.erase(it);
}

LongLong cLiveViews::serialOf(const cView* _view) {
    if (!_view) return 0;
    const sTable& t = table();
    const auto it = t.byAddress.find(_view);
    return it == t.byAddress.end() ? 0 : it->second;
}

// A live view's address names its serial; a view made later at the same address has another.
Bool cLiveViews::isLive(const cView* _view, LongLong _serial) {
    if (!_view) return false;
    const sTable& t = table();
    const auto it = t.byAddress.find(_view);
    return it != t.byAddress.end() && it->second == _serial;
}

const cLiveViews::VIEW_MAP& cLiveViews::views() { return table().bySerial; }

} // namespace Engine
