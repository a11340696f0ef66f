// cBunker: the enemy's bunker (object type 15), as far as the level world uses it until its
// subsystem builds it: it answers its id, and its saved state holds no task men and its destroyed
// flag.
#pragma once

#include "game/buildings/Building.h"
#include "game/level/graph/ObjectType.h"

class cBunker : public cBuilding {
public:
    static constexpr Int TYPE = OT_BUNKER;

    explicit cBunker(Engine::cView* _parent = nullptr) : cBuilding(_parent) {}

    Int getType() override { return TYPE; }

    // The building's state, the task men (a count of 0: it keeps none) and the destroyed flag as
    // a short. A count of task men other than 0 throws.
    void saveBinState(Engine::iArch& _arch) override;
    void loadBinState(Engine::iArch& _arch) override;
    Bool isDestroyed() const { return m_destroyed; }

private:
    void transferOwn(Engine::iArch& _arch);

    Bool m_destroyed = false;
};
