// cMarket: the base of the port and the shop, as far as the level world uses it until the markets
// exist: a building.
#pragma once

#include "game/buildings/Building.h"

class cMarket : public cBuilding {
public:
    explicit cMarket(Engine::cView* _parent = nullptr) : cBuilding(_parent) {}
};
