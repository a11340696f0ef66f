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
    t.bySerial.emplace(serial, _view);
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

Bool cLiveViews::isLive(const cView* _view, LongLong _serial) {
    if (!_view) return false;
    const sTable& t = table();
    const auto it = t.bySerial.find(_serial);
    return it != t.bySerial.end() && it->second == _view;
}

const cLiveViews::VIEW_MAP& cLiveViews::views() { return table().bySerial; }

} // namespace Engine
