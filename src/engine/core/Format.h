// Engine::format: a text made from a format string fixed in the code, each "{}" replaced by the next
// argument as its type writes it; "{{" and "}}" stand for one brace. A format string whose fields
// do not match the arguments does not compile, and no format string is ever taken from data.
#pragma once

#include "engine/core/Strings.h"
#include "engine/core/Types.h"

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace Engine {

// A format string checked when it is compiled: only "{}", "{{" and "}}" are fields or escapes,
// and there are as many fields as arguments.
namespace FormatDetail {

// A text, a number (but a truth value or a character), anything else written through toString.
template <class T>
concept TextArgument = std::convertible_to<const T&, std::string_view>;
template <class T>
concept NumberArgument = std::is_arithmetic_v<T> && !std::same_as<T, bool> && !std::same_as<T, char>;
template <class T>
concept OtherArgument = !std::is_arithmetic_v<T> && !std::is_pointer_v<T> && !TextArgument<T>;

} // namespace FormatDetail

template <class... Args>
class cFormatString {
public:
    template <FormatDetail::TextArgument T>
    consteval cFormatString(const T& _text) : m_text(_text) {
        std::size_t fields = 0;
        for (std::size_t i = 0; i < m_text.size(); ++i) {
            const char c = m_text[i];
            if (c == '{' && i + 1 < m_text.size() && m_text[i + 1] == '{') {
                ++i;
            } else if (c == '{' && i + 1 < m_text.size() && m_text[i + 1] == '}') {
                ++fields;
                ++i;
            } else if (c == '}' && i + 1 < m_text.size() && m_text[i + 1] == '}') {
                ++i;
            } else if (c == '{' || c == '}') {
                throw "a lone brace in a format string";
            }
        }
        if (fields != sizeof...(Args)) throw "the format string's fields do not match its arguments";
    }
    std::string_view get() const { return m_text; }

private:
    std::string_view m_text;
};

namespace FormatDetail {

inline void append(String& _out, std::string_view _text) { _out.append(_text); }
inline void append(String& _out, const char* _text) { _out.append(_text ? _text : "(null)"); }
inline void append(String& _out, const String& _text) { _out.append(_text); }
inline void append(String& _out, char _c) { _out.push_back(_c); }
inline void append(String& _out, bool _value) { _out.append(_value ? "true" : "false"); }
inline void append(String& _out, std::nullptr_t) { _out.append("0x0"); }

// Integers in decimal, floating-point numbers in the shortest form that reads back the same value.
template <NumberArgument T>
void append(String& _out, T _value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, _value);
    _out.append(buffer, result.ptr);
}

// An address in lower-case hexadecimal after "0x".
template <class T>
void append(String& _out, T* _pointer) {
    char buffer[2 + 2 * sizeof(std::uintptr_t)] = {'0', 'x'};
    const auto result = std::to_chars(buffer + 2, buffer + sizeof buffer,
        reinterpret_cast<std::uintptr_t>(static_cast<const volatile void*>(_pointer)), 16);
    _out.append(buffer, result.ptr);
}

// Any other type through its toString (the engine's value types, or one found by argument lookup).
template <OtherArgument T>
void append(String& _out, const T& _value) {
    using Engine::toString;
    _out.append(toString(_value));
}

// The text from the first field on: each field takes the next argument in turn.
inline void appendFields(String& _out, std::string_view _format) {
    for (std::size_t i = 0; i < _format.size(); ++i) {
        _out.push_back(_format[i]);
        if ((_format[i] == '{' || _format[i] == '}') && i + 1 < _format.size() && _format[i + 1] == _format[i]) ++i;
    }
}

template <class First, class... Rest>
void appendFields(String& _out, std::string_view _format, const First& _first, const Rest&... _rest) {
    for (std::size_t i = 0; i < _format.size(); ++i) {
        const char c = _format[i];
        const char next = i + 1 < _format.size() ? _format[i + 1] : '\0';
        if (c == '{' && next == '}') {
            append(_out, _first);
            appendFields(_out, _format.substr(i + 2), _rest...);
            return;
        }
        _out.push_back(c);
        if ((c == '{' || c == '}') && next == c) ++i;
    }
}

} // namespace FormatDetail

template <class... Args>
String format(cFormatString<std::type_identity_t<Args>...> _format, const Args&... _args) {
    String out;
    FormatDetail::appendFields(out, _format.get(), _args...);
    return out;
}

} // namespace Engine
