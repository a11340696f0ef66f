// A weak view handle: what is kept wherever a view is held across frames. It holds the view's
// address and serial and answers the view only while the live view with that serial is at that
// address, so a dead view is never reached, also when a new view has taken its address.
#pragma once

#include "engine/core/LiveViews.h"
#include "engine/ui/View.h"

namespace Engine {

template <class T>
class cViewHandle {
public:
    cViewHandle() = default;
    cViewHandle(T* _view) : m_view(_view), m_serial(_view ? static_cast<const cView*>(_view)->getSerial() : 0) {}

    // The view while it lives, else none.
    T* get() const { return isValid() ? m_view : nullptr; }
    Bool isValid() const { return m_view && cLiveViews::isLive(static_cast<const cView*>(m_view), m_serial); }
    explicit operator bool() const { return isValid(); }
    // None for a dead view: check first.
    T* operator->() const { return get(); }

    void reset() {
        m_view = nullptr;
        m_serial = 0;
    }
    LongLong getSerial() const { return m_serial; }

    // Two handles are equal when they were taken of the same view.
    friend bool operator==(const cViewHandle& _a, const cViewHandle& _b) { return _a.m_serial == _b.m_serial && _a.m_view == _b.m_view; }
    friend bool operator<(const cViewHandle& _a, const cViewHandle& _b) { return _a.m_serial < _b.m_serial; }

private:
    T* m_view = nullptr;
    LongLong m_serial = 0;
};

} // namespace Engine
