// cMarket: the base of the port and the shop, as far as the level world uses it until the markets
// exist: a building whose saved state holds no operations and its ordered flag.
#pragma once

#include "game/buildings/Building.h"

class cMarket : public cBuilding {
public:
    explicit cMarket(Engine::cView* _parent = nullptr) : cBuilding(_parent) {}

    // The building's state, the operations (a count of 0: it keeps none) and the ordered flag as
    // an Int. A count of operations other than 0 throws.
    void saveBinState(Engine::iArch& _arch) override;
    void loadBinState(Engine::iArch& _arch) override;
    Bool isOrdered() const { return m_ordered; }

private:
    void transferOwn(Engine::iArch& _arch);

    Bool m_ordered = false;
};
