// The fence plan.
#include "game/roads/FencePlan.h"

#include "engine/core/Guard.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/Storage.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/roads/ConnectedSegments.h"
#include "game/roads/EnemyFence.h"
#include "game/roads/PlayerFence.h"

using namespace Engine;

namespace {

// The live fences of one side, in creation order.
template <class T>
std::vector<cFence*> sideOf() {
    std::vector<cFence*> out;
    for (T* fence : cStorage<T, 0>::snapshot()) out.push_back(fence);
    return out;
}

} // namespace

// A null fence leaves the plan empty: no fences, no points and a default price, so the later calls
// loop over nothing.
cFencePlan::cFencePlan(cFence* _fence) {
    guard("cFencePlan::cFencePlan(cFence* _fence)", [&] {
        if (!_fence) return;
        // Player and enemy fences are never joined in one plan, because the search gets only the
        // fences of the given fence's own type.
        const std::vector<cFence*> side =
            _fence->getType() == cEnemyFence::TYPE ? sideOf<cEnemyFence>() : sideOf<cPlayerFence>();
        collectConnected(_fence, side, m_fences, m_points);
        // The price is a copy taken now, so a later change to the fence's needed goods does not
        // reach the plan.
        m_price = *_fence->getNeededCargo();
        for (cFence* fence : m_fences) m_handles.emplace_back(fence);
    });
}

// Works from the handles and not from m_fences, whose raw pointers may outlive their fences. A
// fence already given to the scavenger but not yet deleted still has a live handle, hence the
// second test.
std::vector<cFence*> cFencePlan::liveFences() const {
    std::vector<cFence*> out;
    for (const cViewHandle<cFence>& handle : m_handles)
        if (cFence* fence = handle.get(); fence && !cScavenger::isDiscarded(fence)) out.push_back(fence);
    return out;
}

void cFencePlan::setGroundLevel(Float _time) {
    guard("void cFencePlan::setGroundLevel(Float _time)", [&] {
        for (cFence* fence : liveFences()) fence->setGroundLevel(_time);
    });
}

void cFencePlan::growingUp(Float _dt) {
    guard("void cFencePlan::growingUp(Float _dt)", [&] {
        for (cFence* fence : liveFences()) fence->growingUp(_dt);
    });
}
