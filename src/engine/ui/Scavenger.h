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
    // Deletes every discarded view, in the order they were created.
    static void free();
    // Registers the view for deletion; a second registration only replaces the place text.
    static void add(cView* _view, const String& _where);
    // Called by a view's destructor.
    static void forget(const cView* _view);
    static Bool isDiscarded(const cView* _view);
};

// Hands the view to the deferred deletion; where names the calling place (source path and line).
template <class T>
void discard(T* _instance, const String& _where) {
    guard("void discard(_Inherited *instance)", [&] {
        if (!_instance) throw "discard";
        cScavenger::add(_instance, _where);
    });
}

} // namespace Engine

// The calling place for discard: the source file's path immediately followed by the line number.
#define ENGINE_WHERE (String(__FILE__) + std::to_string(__LINE__))
