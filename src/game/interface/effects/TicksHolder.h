// A row of order ticks: pictures copied from one prototype and laid out at a fixed step under a
// parent view, one per queued order. Not a view itself: mills and market tasks derive from it.
#pragma once

#include "engine/core/Types.h"
#include "engine/ui/Picture.h"
#include "engine/ui/ViewHandle.h"

#include <vector>

namespace Engine {
class iXML;
}

class cTicksHolder {
public:
    // An empty row, an empty prototype picture without a parent, offset (0, 0), no parent.
    cTicksHolder();
    cTicksHolder(const cTicksHolder&) = delete;
    cTicksHolder& operator=(const cTicksHolder&) = delete;
    // The holder's own clearAllTicks, then the prototype is disabled, hidden and discarded.
    virtual ~cTicksHolder();

    // Hands every tick, from the last to the first, to the deferred deletion and empties the row.
    virtual void clearAllTicks();

    // "tick_offset" (absent keeps the offset) and the prototype from the child "TickProto". The
    // prototype never gets a parent and stays hidden: it belongs to the holder alone.
    void loadXML(Engine::iXML* _xml);
    // Stores the parent; with one, every tick joins it and tick i moves to prototype position +
    // parent position + i × offset; with none, the ticks are detached where they stand.
    void setTicksParent(Engine::cView* _parent);
    // Shows or hides every tick, from the last to the first.
    void showTicks(Bool _show);
    // Appends a copy of the prototype under the parent at prototype position + parent position +
    // i × offset, i its index, and shows it. Without a parent the tick stays a root, owned by the
    // holder, at prototype position + i × offset.
    void addTick();
    // Hands the last tick to the deferred deletion (it is drawn until the frame ends) and removes
    // it from the row; an empty row stays empty.
    void deleteTick();

    // The ticks still alive, in the order they were added.
    std::vector<Engine::cPicture*> getTicks();
    Engine::cPicture* getTickProto() const { return m_tickProto.get(); }
    const Vector2& getTickOffset() const { return m_tickOffset; }
    Engine::cView* getTicksParent() const { return m_parent.get(); }

private:
    // Drops the entries whose tick died (with the parent that held it) without touching them.
    void dropDeadTicks();
    // Where tick i stands under the current parent.
    Vector2 tickPosition(std::size_t _index) const;

    Engine::cViewHandle<Engine::cPicture> m_tickProto;
    // Weak: a tick under a parent dies with that parent's subtree.
    std::vector<Engine::cViewHandle<Engine::cPicture>> m_ticks;
    Vector2 m_tickOffset;
    Engine::cViewHandle<Engine::cView> m_parent;
};
