// Windows-1252, UTF-8 and UTF-16 conversions of the platform layer.
#include "platform/CodePage.h"

#include <gtest/gtest.h>

using namespace Platform;

TEST(CodePage, windows1252RoundTripsThroughUtf8) {
    String all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
    EXPECT_EQ(cp1252ToUtf8("\x80"), "\xE2\x82\xAC");          // the euro sign
    EXPECT_EQ(cp1252ToUtf8("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(utf8ToCp1252("\xE4\xB8\xAD"), "?");             // not in the code page
    EXPECT_EQ(utf8ToCp1252("a\xFF" "b"), "a?b");               // not UTF-8
}

TEST(CodePage, utf16AndUtf8) {
    const WString text {u'a', 0xE9, 0x4E2D, 0xD83D, 0xDE00};
    EXPECT_EQ(utf16ToUtf8(text), "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(utf8ToUtf16(utf16ToUtf8(text)), text);
    EXPECT_EQ(utf16ToUtf8(WString {0xD800}), "\xEF\xBF\xBD");   // an unpaired surrogate
    EXPECT_EQ(utf16ToCp1252(WString {0x20AC, 0x0153, 0x4E2D}), "\x80\x9C?");
}
