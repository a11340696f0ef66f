// The celebration burst at the level's exit: comets fly out from one point, each with its tail,
// and after "show_time" the burst removes the comets still flying and itself. Its look is
// "Effects/AwardEffect.xml".
#pragma once

#include "engine/ui/Control.h"
#include "engine/ui/ViewHandle.h"
#include "game/interface/effects/Comet.h"

#include <vector>

class cAwardEffect : public Engine::cControl {
public:
    static constexpr const char* DOCUMENT = "Effects/AwardEffect.xml";

    // A burst under the parent (none for the bridge's): reads the document, moves to position + the
    // document's position, its comets with it, and starts every comet there.
    cAwardEffect(Engine::cView* _parent, Vector2 _position);
    ~cAwardEffect() override;

    // The control's keys, "show_time", then, when there is "Comets": one comet per child of it, in
    // child order, each a child of the burst read from its element.
    void loadXML(Engine::iXML* _xml_doc) override;
    // The control's process; while show time is left it counts down, and once none is left the
    // comets still flying and the burst go to the deferred deletion (on the first frame for a show
    // time of 0 or less).
    void process() override;

    // Hands comet i to the deferred deletion and empties its entry; an index outside the vector or
    // an empty entry is ignored.
    void deleteComet(Int _index);
    // The same for the entry that holds this comet, found by identity.
    void deleteComet(cComet* _comet);
    // Hands every comet still held to the deferred deletion.
    void deleteAllComets();

    Int getCometCount() const { return m_cometCount; }
    // The entries in child order; none where a comet was removed or could not be read.
    std::vector<cComet*> getComets() const;
    Float getShowTime() const { return m_showTime; }
    const Vector2& getStartPosition() const { return m_startPosition; }

private:
    Int m_cometCount = 3;
    // Held weakly: the comets are children, which die before the burst's own parts.
    std::vector<Engine::cViewHandle<cComet>> m_comets;
    Float m_showTime = 0;
    Vector2 m_startPosition;
    Bool m_done = false;
};
