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

// The entry of a view that is still registered, or none.
std::pair<cView*, String>* entryOf(LongLong serial, const cView* view) {
    const auto it = registry().find(serial);
    return it != registry().end() && it->second.first == view ? &it->second : nullptr;
}

} // namespace

void cScavenger::add(cView* _view, const String& _where) { registry()[_view->getSerial()] = {_view, _where}; }

void cScavenger::retire(cView* _view, const String& _where) {
    _view->hide();
    _view->detachSilently();
    add(_view, _where);
}

void cScavenger::forget(const cView* _view) { registry().erase(_view->getSerial()); }

Bool cScavenger::isDiscarded(const cView* _view) { return registry().count(_view->getSerial()) != 0; }

void cScavenger::free() {
    guard("cScavenger::free()", [&] {
        if (registry().empty()) return;
        // A snapshot: a destructor may discard other views, which then wait for the next frame.
        std::vector<std::pair<LongLong, cView*>> views;
        views.reserve(registry().size());
        for (const auto& [serial, entry] : registry()) views.emplace_back(serial, entry.first);
        // No hook runs on a view about to die.
        for (const auto& [serial, view] : views) {
            if (entryOf(serial, view)) view->detachSilently();
        }
        for (const auto& [serial, view] : views) {
            // A view deleted by an earlier one's destructor has left the registry already.
            const std::pair<cView*, String>* entry = entryOf(serial, view);
            if (!entry) continue;
            const String where = entry->second;
            try {
                view->deleteChildren();
                delete view;
            } catch (...) {
                rethrowWithTrace(where.c_str());
            }
        }
    });
}

} // namespace Engine
