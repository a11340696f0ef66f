// The call trace: every guarded operation, while an exception passes, turns the process-wide call
// stack into the message followed by "\n" and its own trace text, and throws that on as a cString.
#pragma once

#include "engine/core/String.h"

#include <utility>

namespace Engine {

// The one process-wide call-stack text.
String& callStack();

// Called from inside a catch block: extends the call stack with the trace text and throws it on.
// An engine message (cString, narrow string, plain narrow or wide text) or a standard exception
// (its what()) becomes the stack's first line; anything else appends to the stack as it was.
[[noreturn]] void rethrowWithTrace(const char* trace);

// Runs body under the guard of the operation whose trace text is given (its full signature).
template <class F>
decltype(auto) guard(const char* trace, F&& body) {
    try {
        return std::forward<F>(body)();
    } catch (...) {
        rethrowWithTrace(trace);
    }
}

} // namespace Engine

// Guards one statement (or a short block) with its own source text as trace text.
#define ENGINE_GUARD_STATEMENT(...) ::Engine::guard(#__VA_ARGS__, [&]() -> void { __VA_ARGS__; })
