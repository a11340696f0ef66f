// cPort: the port (object type 16), a market, as far as the level world uses it until its
// subsystem builds it: it answers its id and nothing more.
#pragma once

#include "game/buildings/Market.h"
#include "game/level/graph/ObjectType.h"

class cPort : public cMarket {
public:
    static constexpr Int TYPE = OT_PORT;

    explicit cPort(Engine::cView* _parent = nullptr) : cMarket(_parent) {}

    Int getType() override { return TYPE; }
};
