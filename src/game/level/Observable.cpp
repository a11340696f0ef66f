// The listeners of level objects: joining, leaving on either side's destruction, and the walks.
#include "game/level/Observable.h"

#include "engine/core/Guard.h"

#include <vector>

using namespace Engine;

namespace {

// Serials start at 1 and are not reused. Listeners count separately, so an observable and a
// listener may share a number; each map holds only one kind.
LongLong nextObservableSerial() {
    static LongLong s_serial = 0;
    return ++s_serial;
}

LongLong nextListenerSerial() {
    static LongLong s_serial = 0;
    return ++s_serial;
}

} // namespace

// ---- iObservable ---------------------------------------------------------------------------------

iObservable::iObservable() : m_serial(nextObservableSerial()) {}

iObservable::~iObservable() noexcept(false) { removeAllListeners(); }

// Erases this object from the listeners' maps directly, since removeListener() would change
// m_listeners during the loop.
void iObservable::removeAllListeners() {
    for (auto& [serial, entry] : m_listeners) entry.listener->m_observables.erase(m_serial);
    m_listeners.clear();
}

// Both sides record the link, so whichever dies first can undo it. Joining again overwrites the
// same key.
void iObservable::addListener(iListener* _listener) {
    guard("void iObservable::addListener(iListener* _listener)", [&] {
        if (!_listener) return;
        sEntry entry;
        entry.listener = _listener;
        if (auto* view = dynamic_cast<cView*>(_listener)) {
            entry.view = view;
            entry.isView = true;
        }
        m_listeners[_listener->m_serial] = entry;
        _listener->m_observables[m_serial] = this;
    });
}

void iObservable::removeListener(iListener* _listener) {
    guard("void iObservable::removeListener(iListener* _listener)", [&] {
        if (!_listener) return;
        auto it = m_listeners.find(_listener->m_serial);
        if (it == m_listeners.end() || it->second.listener != _listener) return;
        m_listeners.erase(it);
        _listener->m_observables.erase(m_serial);
    });
}

// If listener 3 removes 5 while being called, 5 is skipped and 8 still gets its turn; one that
// joins meanwhile waits for the next walk. The lookup by serial comes before the pointer is used,
// because a removed listener may already be deleted.
template <class F>
void iObservable::forListeners(Int _type, F&& _call) {
    std::vector<std::pair<LongLong, iListener*>> snapshot;
    snapshot.reserve(m_listeners.size());
    for (const auto& [serial, entry] : m_listeners) snapshot.emplace_back(serial, entry.listener);
    for (const auto& [serial, listener] : snapshot) {
        auto it = m_listeners.find(serial);
        if (it == m_listeners.end() || it->second.listener != listener) continue;
        if (it->second.isView && !it->second.view.isValid()) continue;
        if (listener->getEventType() == _type) _call(listener);
    }
}

void iObservable::notifyEvent(iEvent* _event) {
    guard("void iObservable::notifyEvent(iEvent* _event)", [&] {
        if (!_event) return;
        forListeners(_event->getEventType(), [&](iListener* _listener) { _listener->onEvent(_event); });
    });
}

void iObservable::notify(Int _type) {
    guard("void iObservable::notify(Int _type)",
        [&] { forListeners(_type, [&](iListener* _listener) { _listener->onNotify(); }); });
}

// ---- iListener -----------------------------------------------------------------------------------

iListener::iListener() : m_serial(nextListenerSerial()) {}

// The pointers in this map are alive, because a dying observable erases itself from it first.
iListener::~iListener() noexcept(false) {
    // A copy: leaving an observable changes the map.
    const std::map<LongLong, iObservable*> observables = m_observables;
    for (const auto& [serial, observable] : observables) observable->removeListener(this);
}
