// The engine's exception text: a narrow string, so a handler of narrow strings also receives it.
#pragma once

#include "platform/Types.h"

namespace Engine {

class cString : public String {
public:
    using String::String;
    cString() = default;
    explicit cString(const String& text) : String(text) {}
    explicit cString(String&& text) : String(std::move(text)) {}
};

} // namespace Engine
