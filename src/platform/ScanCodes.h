// Key codes of the keyboard device: the classic PC scan-code numbers (extended keys have bit 0x80
// set). Only the codes the engine and the game name are listed here.
#pragma once

#include "platform/Types.h"

namespace Platform {

enum eScanCode : UInt {
    DIK_ESCAPE = 0x01,
    DIK_RETURN = 0x1C,
    DIK_LCONTROL = 0x1D,
    DIK_LSHIFT = 0x2A,
    DIK_RSHIFT = 0x36,
    DIK_LMENU = 0x38,     // left Alt
    DIK_SPACE = 0x39,
    DIK_F1 = 0x3B,
    DIK_NUMPADENTER = 0x9C,
    DIK_RCONTROL = 0x9D,
    DIK_SYSRQ = 0xB7,     // Print Screen
    DIK_RMENU = 0xB8,     // right Alt
    DIK_UP = 0xC8,
    DIK_LEFT = 0xCB,
    DIK_RIGHT = 0xCD,
    DIK_DOWN = 0xD0,
};

} // namespace Platform
