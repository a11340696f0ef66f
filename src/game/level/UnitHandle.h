// cUnitHandle: a checked reference to an upgradable unit, for whatever works on a unit across frames
// (the men's work tasks): it answers the unit while the unit lives and, for a unit that is a view,
// while that view is still on the level (not handed to the deferred deletion).
#pragma once

#include "engine/ui/ViewHandle.h"

#include <memory>

class cUpgradableUnit;

class cUnitHandle {
public:
    cUnitHandle() = default;
    cUnitHandle(cUpgradableUnit* _unit);

    // The unit while it counts, else none.
    cUpgradableUnit* get() const;
    // The unit as that kind while it counts, else none.
    template <class T>
    T* as() const {
        return dynamic_cast<T*>(get());
    }
    // A unit was given (it may be gone since).
    Bool wasGiven() const { return m_unit != nullptr; }

private:
    cUpgradableUnit* m_unit = nullptr;
    std::weak_ptr<const void> m_life;
    // The unit as a view, when it is one.
    Engine::cViewHandle<Engine::cView> m_view;
};
