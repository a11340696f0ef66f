// Deferred deletion: views handed to discard during a frame are deleted after it, so nothing that
// is walked or called this frame meets a deleted view.
#pragma once

#include "engine/core/Guard.h"
#include "engine/core/Types.h"

#include <string>

namespace Engine {

class cView;

class cScavenger {
public:
    // Deletes every discarded view still registered, in the order they were created: first every
    // one leaves its parent without any hook, so that deleting one never deletes another as its
    // child; then each is deleted with its subtree, leaves first. When a destructor throws, the
    // place the view was discarded from joins the trace and the views not yet deleted stay.
    static void free();
    // Registers the view for deletion; a second registration only replaces the place text.
    static void add(cView* _view, const String& _where);
    // Hides the view, takes it out of its parent and registers it: what the screen shows and what
    // can reach the view are as if it were deleted, and it is deleted after the frame.
    static void retire(cView* _view, const String& _where);
    // Called by a view's destructor.
    static void forget(const cView* _view);
    static Bool isDiscarded(const cView* _view);
};

// Hands the view to the deferred deletion; where names the calling place (source path and line).
// The view stays fully alive, shown and in its sets, until the frame ends.
template <class T>
void discard(T* _instance, const String& _where) {
    guard("void discard(_Inherited *instance)", [&] {
        if (!_instance) throw "discard";
        cScavenger::add(_instance, _where);
    });
}

// For a view that is to go at once (a letter, a line, a list row): hidden and detached now, deleted
// after the frame.
template <class T>
void discardAtOnce(T* _instance, const String& _where) {
    guard("void discardAtOnce(_Inherited *instance)", [&] {
        if (!_instance) throw "discard";
        cScavenger::retire(_instance, _where);
    });
}

} // namespace Engine

// The calling place for discard: the source file's path immediately followed by the line number.
#define ENGINE_WHERE (String(__FILE__) + std::to_string(__LINE__))
