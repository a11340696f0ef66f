// cTutuorialBackButton: the first piece of the start point's bridge back to the previous level, a
// tile button standing on the field that, in every frame in which it is enabled and shown and its
// start point leads back to a level, asks the tutorial to show tip 30 with an arrow pointing at it.
// The start point tells it whether it leads back, so the button needs nothing of its owner.
#pragma once

#include "game/interface/FieldObject.h"
#include "game/interface/TileButton.h"

class cTutuorialBackButton : public cFieldObject<cTileButton> {
public:
    static constexpr Int TIP = 30;

    explicit cTutuorialBackButton(Engine::cView* _parent = nullptr) : cFieldObject<cTileButton>(_parent) {}

    // The button's frame, then the request for tip 30 (pointer mode 1, at itself, in the level, no
    // offset) while the button is enabled and visible, in its own and its parents' sense, and its
    // bridge leads back to a level.
    void process() override;

    // Whether the bridge leads back to a level (its start point's previous level is not -1); false
    // until the start point says so.
    Bool getLeadsBack() const { return m_leadsBack; }
    void setLeadsBack(Bool _leads_back) { m_leadsBack = _leads_back; }

private:
    Bool m_leadsBack = false;
};
