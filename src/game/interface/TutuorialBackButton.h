// cTutuorialBackButton: the first piece of the start point's bridge back to the previous level, a
// tile button standing on the field that, in every frame in which it is enabled and shown and its
// start point leads back to a level, asks the tutorial to show tip 30 with an arrow pointing at it.
#pragma once

#include "game/interface/FieldObject.h"
#include "game/interface/TileButton.h"

class cTutuorialBackButton : public cFieldObject<cTileButton> {
public:
    static constexpr Int TIP = 30;

    explicit cTutuorialBackButton(Engine::cView* _parent = nullptr) : cFieldObject<cTileButton>(_parent) {}

    // The button's frame, then the request for tip 30 (pointer mode 1, at itself, in the level, no
    // offset) while the button is enabled and visible, in its own and its parents' sense, and its
    // parent is a start point whose previous level is not -1.
    void process() override;
};
