// iObservable and iListener: a level object tells the listeners of an event type that the event
// happened (a destroyed building notifies event 0). Listeners are kept by their creation serial, so
// they are called in the same order in every run; one that is a view is held by weak handle.
#pragma once

#include "engine/core/Types.h"
#include "engine/ui/ViewHandle.h"

#include <map>

class iListener;

// What an event carries: at least its type, answered as a listener answers the type it listens for.
class iEvent {
public:
    virtual Int getEventType() = 0;

protected:
    ~iEvent() = default;
};

class iObservable {
public:
    iObservable();
    iObservable(const iObservable&) = delete;
    iObservable& operator=(const iObservable&) = delete;

    // Joins or leaves the listeners; a listener joins once.
    virtual void addListener(iListener* _listener);
    virtual void removeListener(iListener* _listener);
    // Calls onEvent with the event on every listener of the event's type.
    virtual void notifyEvent(iEvent* _event);
    // Calls onNotify on every listener of that type.
    virtual void notify(Int _type);

    std::size_t getListenerCount() const { return m_listeners.size(); }
    LongLong getObservableSerial() const { return m_serial; }

    // Leaves every listener's list of observables. Not noexcept, as a view's destructor is not: a
    // level object is both.
    virtual ~iObservable() noexcept(false);

protected:
    void removeAllListeners();

private:
    struct sEntry {
        iListener* listener = nullptr;
        // Set when the listener is a view: a dead view is never called.
        Engine::cViewHandle<Engine::cView> view;
        Bool isView = false;
    };
    // Calls the function on every listener of the type that is still registered and alive when
    // its turn comes, over a snapshot: a listener may remove others, or itself, while it is called.
    template <class F>
    void forListeners(Int _type, F&& _call);

    LongLong m_serial = 0;
    std::map<LongLong, sEntry> m_listeners;
};

class iListener {
public:
    iListener();
    iListener(const iListener&) = delete;
    iListener& operator=(const iListener&) = delete;

    // The event type it listens for.
    virtual Int getEventType() = 0;
    virtual void onEvent(iEvent* _event) { (void)_event; }
    virtual void onNotify() {}

    LongLong getListenerSerial() const { return m_serial; }

    // Leaves every observable it joined.
    virtual ~iListener() noexcept(false);

private:
    friend class iObservable;
    LongLong m_serial = 0;
    std::map<LongLong, iObservable*> m_observables;
};
