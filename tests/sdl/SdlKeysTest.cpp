// The SDL scancode table against the key codes the game binds, and the mouse-button order.
#include "platform/sdl/SdlKeys.h"

#include "engine/input/Input.h"
#include "platform/ScanCodes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace Platform;
using Platform::Sdl::scanCodeOf;

TEST(SdlKeys, theKeysTheGameNamesHaveTheirClassicCodes) {
    // Keys that double one on the keypad differ from it by 0x80: keypad 7 is 0x47 and Home is
    // 0xC7. Mixing up such a pair would give one key the action of the other.
    const std::pair<SDL_Scancode, UInt> cases[] = {
        {SDL_SCANCODE_ESCAPE, DIK_ESCAPE},        {SDL_SCANCODE_RETURN, DIK_RETURN},
        {SDL_SCANCODE_SPACE, DIK_SPACE},          {SDL_SCANCODE_LALT, DIK_LMENU},
        {SDL_SCANCODE_RALT, DIK_RMENU},           {SDL_SCANCODE_PRINTSCREEN, DIK_SYSRQ},
        {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER}, {SDL_SCANCODE_LCTRL, DIK_LCONTROL},
        {SDL_SCANCODE_RCTRL, DIK_RCONTROL},       {SDL_SCANCODE_LSHIFT, DIK_LSHIFT},
        {SDL_SCANCODE_RSHIFT, DIK_RSHIFT},        {SDL_SCANCODE_F1, DIK_F1},
        {SDL_SCANCODE_UP, DIK_UP},                {SDL_SCANCODE_DOWN, DIK_DOWN},
        {SDL_SCANCODE_LEFT, DIK_LEFT},            {SDL_SCANCODE_RIGHT, DIK_RIGHT},
        // Rows of the main block and the keypad, by position.
        {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_0, 0x0B}, {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_P, 0x19},
        {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_L, 0x26}, {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_M, 0x32},
        {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F}, {SDL_SCANCODE_F10, 0x44},
        {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58}, {SDL_SCANCODE_KP_7, 0x47},
        {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_KP_MULTIPLY, 0x37},
        {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_DELETE, 0xD3},
        {SDL_SCANCODE_PAUSE, 0xC5}, {SDL_SCANCODE_LGUI, 0xDB},
    };
    for (const auto& [sdl, code] : cases) EXPECT_EQ(scanCodeOf(sdl), code) << "scancode " << static_cast<int>(sdl);
    // Zero means that the key has no code. A scancode past SDL's last one must give it too, and
    // not be looked up beyond the end of a table.
    EXPECT_EQ(scanCodeOf(SDL_SCANCODE_UNKNOWN), 0u);
    EXPECT_EQ(scanCodeOf(SDL_SCANCODE_F24), 0u);
    EXPECT_EQ(scanCodeOf(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES + 5)), 0u);
}

TEST(SdlKeys, everyTranslatedKeyHasANameAndOnlyKnownAliasesShareACode) {
    Engine::sContext context;
    Engine::cInput input(context);
    std::map<UInt, std::set<SDL_Scancode>> byCode;
    for (const auto& [sdl, code] : Sdl::SCAN_CODE_TABLE) {
        // Zero is kept for keys without a code, and a code has to fit the 256 entries of the
        // keyboard state.
        ASSERT_GT(code, 0u);
        ASSERT_LE(code, 0xFFu);
        // The same number is used as the engine's control, so each code in the table must have a
        // name there.
        EXPECT_FALSE(input.getKeyName(static_cast<Engine::eControl>(code)).empty()) << std::hex << code;
        // Collecting the keys by code brings together those that share one; a set keeps a repeated
        // table row from looking like a second key.
        byCode[code].insert(sdl);
    }
    // Codes that more than one SDL key may produce. A new shared code fails the test until it is
    // added here, which catches a mistyped table row.
    const std::map<UInt, std::set<SDL_Scancode>> aliases {
        {0x2B, {SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_NONUSHASH}},
        {0xA0, {SDL_SCANCODE_MUTE, SDL_SCANCODE_AUDIOMUTE}},
        {0xB7, {SDL_SCANCODE_PRINTSCREEN, SDL_SCANCODE_SYSREQ}},
    };
    for (const auto& [code, sdls] : byCode) {
        // A code that comes from one key needs no entry.
        if (sdls.size() > 1) {
            EXPECT_EQ(aliases.count(code), 1u) << std::hex << code;
        }
    }
}

TEST(SdlKeys, mouseButtonsComeInTheOrderLeftRightMiddle) {
    // SDL numbers the middle button 2 and the right one 3, so these two change places. From 4 on
    // the index is the number less one, up to 8 giving 7; numbers outside 1 to 8 give -1.
    EXPECT_EQ(Sdl::mouseButtonOf(1), 0);   // SDL_BUTTON_LEFT
    EXPECT_EQ(Sdl::mouseButtonOf(3), 1);   // SDL_BUTTON_RIGHT
    EXPECT_EQ(Sdl::mouseButtonOf(2), 2);   // SDL_BUTTON_MIDDLE
    EXPECT_EQ(Sdl::mouseButtonOf(4), 3);
    EXPECT_EQ(Sdl::mouseButtonOf(5), 4);
    EXPECT_EQ(Sdl::mouseButtonOf(8), 7);
    EXPECT_EQ(Sdl::mouseButtonOf(0), -1);
    EXPECT_EQ(Sdl::mouseButtonOf(9), -1);
}
