// cShop: the shop (object type 17), a market, as far as the level world uses it until its
// subsystem builds it: it answers its id and nothing more.
#pragma once

#include "game/buildings/Market.h"
#include "game/level/graph/ObjectType.h"

class cShop : public cMarket {
public:
    static constexpr Int TYPE = OT_SHOP;

    explicit cShop(Engine::cView* _parent = nullptr) : cMarket(_parent) {}

    Int getType() override { return TYPE; }
};
