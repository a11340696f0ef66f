// What an engine operation throws, for tests: the message, that is the trace's first line.
#pragma once

#include "engine/core/String.h"

#include <string>

namespace TestSupport {

template <class F>
std::string errorOf(F&& body) {
    try {
        body();
    } catch (const std::string& e) {   // an engine message, or a file layer's text
        return e.substr(0, e.find('\n'));
    } catch (const char* e) {   // a plain text thrown outside any guard
        return e;
    } catch (...) {
        return "<not an engine message>";
    }
    return "<no error>";
}

} // namespace TestSupport
