// cPlayerCatapult: the player's catapult (object type 6), as far as the level world uses it until its
// subsystem builds it: a catapult with a damage-area picture ("DamageArea") that shows its reach and
// the targets within it; its reset after a shot or a cancelled charge is recorded.
#pragma once

#include "engine/ui/ViewHandle.h"
#include "game/buildings/Catapult.h"
#include "game/level/graph/ObjectType.h"

namespace Engine {
class cPicture;
}

class cPlayerCatapult : public cCatapult {
public:
    static constexpr Int TYPE = OT_PLAYER_CATAPULT;

    // The damage-area picture, a hidden child of the level screen (so that it scrolls with it).
    explicit cPlayerCatapult(Engine::cView* _parent = nullptr);
    ~cPlayerCatapult() noexcept override;

    Int getType() override { return TYPE; }
    // The catapult's keys, then "DamageArea" into the damage-area picture (hidden).
    void loadXML(Engine::iXML* _xml_doc) override;

    // The picture sized to twice the reach, centred on the catapult's way point and shown; the level
    // shows the enemy's targets within reach.
    void showDamageArea();
    // When the level shows this catapult's targets and no target is being chosen, the targets and
    // the picture are hidden; the catapult's view is refreshed in every case.
    void hideDamageArea();
    Engine::cPicture* getDamageArea() const;

    // Ready to be charged again, after a shot or a cancelled delivery of its charge: counted.
    void reset() { ++m_resetCount; }
    Int getResetCount() const { return m_resetCount; }

private:
    Int m_resetCount = 0;
    Engine::cViewHandle<Engine::cPicture> m_damageArea;
};
