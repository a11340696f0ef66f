// The format helper: each field takes the next argument as its type writes it, braces doubled
// stand for one, pointers are addresses.
#include "engine/core/Format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FormatTest, EachFieldTakesTheNextArgumentAsItsTypeWritesIt) {
    const Int value = -42;
    const Float half = 0.5f;
    const int* none = nullptr;
    EXPECT_EQ(Engine::format("man = {}, dst point = {}", 7, value), "man = 7, dst point = -42");
    EXPECT_EQ(Engine::format("{} {} {} {}", half, true, 'x', std::string("text")), "0.5 true x text");
    EXPECT_EQ(Engine::format("{{}} {}", "kept"), "{} kept");
    EXPECT_EQ(Engine::format("goal = {}", none), "goal = 0x0");
    EXPECT_EQ(Engine::format("at {}", Vector2(1.5f, 2)), "at 1.5 2");
    EXPECT_EQ(Engine::format("no fields"), "no fields");
    const int object = 0;
    const std::string address = Engine::format("{}", &object);
    EXPECT_EQ(address.substr(0, 2), "0x");
    EXPECT_EQ(std::stoull(address.substr(2), nullptr, 16), reinterpret_cast<std::uintptr_t>(&object));
}

} // namespace
