// Deferred deletion of discarded views.
#include "engine/ui/Scavenger.h"

#include "engine/ui/View.h"

#include <map>
#include <utility>
#include <vector>

namespace Engine {

namespace {

// Discarded views by creation serial, with the place each was discarded from.
std::map<LongLong, std::pair<cView*, String>>& registry() {
    static std::map<LongLong, std::pair<cView*, String>> views;
    return views;
}

} // namespace

void cScavenger::add(cView* _view, const String& _where) { registry()[_view->getSerial()] = {_view, _where}; }

void cScavenger::forget(const cView* _view) { registry().erase(_view->getSerial()); }

Bool cScavenger::isDiscarded(const cView* _view) { return registry().count(_view->getSerial()) != 0; }

void cScavenger::free() {
    guard("cScavenger::free()", [&] {
        std::vector<LongLong> serials;
        for (const auto& entry : registry()) serials.push_back(entry.first);
        for (const LongLong serial : serials) {
            // A view deleted with an earlier one has left the registry already.
            const auto it = registry().find(serial);
            if (it == registry().end()) continue;
            delete it->second.first;
        }
    });
}

} // namespace Engine
