// Raw and length-prefixed strings in files, damaged lengths, and the XML text helpers.
#include "engine/core/StringFile.h"

#include "engine/core/XML.h"
#include "support/Errors.h"
#include "support/MemoryFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Engine;
using namespace TestSupport;

TEST(StringFileTest, LengthPrefixedStringsHaveTheirFileForm) {
    cMemoryFile file;
    writeWStringAsPascal(&file, u"\u00e9\U0001F600");   // one unit, then a surrogate pair
    writeStringAsPascal(&file, "ab");
    EXPECT_EQ(file.bytes(), std::string("\x03\0\0\0\xe9\0\x3d\xd8\x00\xde", 10) + std::string("\x02\0\0\0ab", 6));

    file.seek(0, SF_BEGIN);
    WString wide;
    String narrow;
    EXPECT_EQ(readWStringAsPascal(&file, wide), 10u);
    EXPECT_EQ(readStringAsPascal(&file, narrow), 6u);
    EXPECT_EQ(wide, u"\u00e9\U0001F600");
    EXPECT_EQ(narrow, "ab");
}

TEST(StringFileTest, ZeroLengthsAndZeroUnits) {
    cMemoryFile zeros(std::string("\0\0\0\0\0\0\0\0", 8));
    String narrow = "kept";
    WString wide = u"gone";
    readStringAsPascal(&zeros, narrow);
    readWStringAsPascal(&zeros, wide);
    EXPECT_EQ(narrow, "kept");
    EXPECT_EQ(wide, u"");

    cMemoryFile cut(std::string("\x03\0\0\0a\0\0\0b\0", 10));
    readWStringAsPascal(&cut, wide);
    EXPECT_EQ(wide, u"a");
}

TEST(StringFileTest, DamagedLengthsFailBeforeAllocating) {
    const std::string kPastEnd = "Length-prefixed string runs past the end of the file.";
    // A wide length of 0xFFFFFFFF would wrap a buffer of n + 1 units.
    cMemoryFile huge(std::string("\xff\xff\xff\xff" "abcd", 8));
    WString wide;
    EXPECT_EQ(errorOf([&] { readWStringAsPascal(&huge, wide); }), kPastEnd);
    cMemoryFile hugeNarrow(std::string("\xff\xff\xff\x7f" "abcd", 8));
    String narrow;
    EXPECT_EQ(errorOf([&] { readStringAsPascal(&hugeNarrow, narrow); }), kPastEnd);
    // One unit short.
    cMemoryFile shortWide(std::string("\x02\0\0\0a\0b", 7));
    EXPECT_EQ(errorOf([&] { readWStringAsPascal(&shortWide, wide); }), kPastEnd);
    cMemoryFile cutLength(std::string("\x02\0", 2));
    EXPECT_EQ(errorOf([&] { readStringAsPascal(&cutLength, narrow); }), "Length-prefixed string cut off in its length.");
}

TEST(StringFileTest, XmlEscapeAndReplaceAll) {
    EXPECT_EQ(xmlEscape(u"a<b & \"c\""), u"a&lt;b &amp; &quot;c&quot;");
    EXPECT_EQ(xmlEscape(u"&amp; it's >"), u"&amp;amp; it&apos;s &gt;");
    // White space other than the blank survives a parse of an attribute value only as a reference.
    EXPECT_EQ(xmlEscape(u"a\tb\nc\r"), u"a&#9;b&#10;c&#13;");
    WString text = u"aaa";
    replaceAll(text, u"a", u"aa");
    EXPECT_EQ(text, u"aaaaaa");
}

TEST(StringFileTest, WhatXmlCannotHoldIsWrittenAsTheReplacementCharacter) {
    // Values that reach a writer from the binary form or typed in: each escaped text, as an
    // attribute value and as the text of an element of a UTF-16 document, reads back as
    // xmlHoldable gives it.
    // Controls, the non-characters, surrogates without their pair (alone, in the wrong order, cut
    // off at the end), and characters that are kept as they are.
    const std::pair<WString, WString> cases[] = {
        {WString(u"a\u0001b\u001fc", 5), WString(u"a\uFFFDb\uFFFDc", 5)},
        {u"\uFFFE\uFFFF", u"\uFFFD\uFFFD"},
        {WString(u"\xD83Dx\xDE00", 3), u"\uFFFDx\uFFFD"},
        {WString(u"\xDE00\xD83D", 2), u"\uFFFD\uFFFD"},
        {WString(u"x\xD83D", 2), u"x\uFFFD"},
        {u"\U0001F600 \t\r\n\u00e9<&>\uFFFD", u"\U0001F600 \t\r\n\u00e9<&>\uFFFD"},
    };
    for (const auto& [text, held] : cases) {
        EXPECT_EQ(xmlHoldable(text), held);
        EXPECT_EQ(xmlHoldable(held), held);
        const WString escaped = xmlEscape(text);
        const WString document =
            u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a k=\"" + escaped + u"\"><b>" + escaped + u"</b></a>";
        cMemoryFile file("\xff\xfe" + toUtf16LeBytes(document));
        cXML parsed(&file, "held.xml");
        EXPECT_EQ(parsed[u"k"], held);
        iXML* b = nullptr;
        ASSERT_TRUE(parsed.getChild("b", b));
        EXPECT_EQ(b->getWText(), held);
    }
}

TEST(StringFileTest, TimeToStringBoundsItsInput) {
    const std::pair<Float, const char16_t*> cases[] = {
        {65.9f, u"01:05"},
        {600.0f, u"10:00"},
        {6000.0f, u"100:00"},
        {0.5f, u"00:00"},
        {-5.0f, u"00:00"},
        {std::numeric_limits<Float>::quiet_NaN(), u"00:00"},
        {1e30f, u"71582788:15"},
        {std::numeric_limits<Float>::infinity(), u"71582788:15"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(timeToString(seconds), text) << seconds;
}
