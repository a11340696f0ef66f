// The checked reference to an upgradable unit.
#include "game/level/UnitHandle.h"

#include "engine/ui/Scavenger.h"
#include "game/level/UpgradableUnit.h"

using namespace Engine;

// Pairs a plain unit pointer with its life token and, for a unit that is a view, a view handle;
// get() consults them before answering the pointer.
cUnitHandle::cUnitHandle(cUpgradableUnit* _unit) : m_unit(_unit) {
    if (!_unit) return;
    m_life = _unit->getLifeToken();
    if (auto* view = dynamic_cast<cView*>(_unit)) m_view = view;
}

cUpgradableUnit* cUnitHandle::get() const {
    if (!m_unit || m_life.expired()) return nullptr;
    // Serial 0 means no view was recorded, so the token alone decides.
    if (m_view.getSerial() != 0) {
        const cView* view = m_view.get();
        if (!view || cScavenger::isDiscarded(view)) return nullptr;
    }
    return m_unit;
}
