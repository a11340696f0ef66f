// Value parsing and text conversions.
#include "engine/core/Strings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>
#include <variant>

using namespace Engine;

namespace {

// Every case runs under a comma-decimal locale: the readers must not care.
class cCommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        // setlocale returns null when the system lacks the locale, and the assertion then ends
        // SetUp.
        const char* set = std::setlocale(LC_ALL, "de_DE.UTF-8");
        ASSERT_NE(set, nullptr) << "the de_DE.UTF-8 locale is needed (tools/install-deps generates it)";
        // setlocale reaches the C functions only; C++ streams take their locale from the global
        // std::locale.
        std::locale::global(std::locale("de_DE.UTF-8"));
        char buffer[16];
        // Shows that the locale is really in force. If 2.5 still printed with a point, the table
        // would pass without testing anything about commas.
        std::snprintf(buffer, sizeof buffer, "%.1f", 2.5);
        ASSERT_STREQ(buffer, "2,5") << "the locale does not use a decimal comma";
    }
    void TearDown() override {
        // Both settings hold for the whole process, so they are put back for the tests that run
        // afterwards.
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
    }
};

WString w(const char* s) { return charsToWString(s); }

using Value = std::variant<Float, Double, Int, UInt, Long, ULong, LongLong, UInt16, Bool, Vector2, Vector3, DXColor, String>;

// One row of the table. The type held in before picks the fromString overload, and after must hold
// the same type, because sameValue compares the types first.
struct sCase {
    const char* text;
    Value before;   // the value's type and its old content
    Value after;    // what fromString leaves
};

::testing::AssertionResult sameValue(const Value& a, const Value& b) {
    // With the types known to be equal, the std::get below cannot throw.
    if (a.index() != b.index()) return ::testing::AssertionFailure() << "type differs";
    const bool equal = std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            const T& y = std::get<T>(b);
            if constexpr (std::is_same_v<T, DXColor>) {
                // Colour channels come from scaled bytes, so a small rounding difference is
                // allowed. The other types must match exactly.
                return std::fabs(x.r - y.r) < 1e-6f && std::fabs(x.g - y.g) < 1e-6f && std::fabs(x.b - y.b) < 1e-6f && std::fabs(x.a - y.a) < 1e-6f;
            } else {
                return x == y;
            }
        },
        a);
    return equal ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "value differs";
}

// Half in each channel, so a channel the reader leaves alone is easy to tell: "FF0000" sets red,
// green and blue and keeps alpha at 0.5.
const DXColor kGrey(0.5f, 0.5f, 0.5f, 0.5f);
constexpr Float k = DXColor::kByteScale;

// Where before and after are equal, the text is mostly one that must be refused: "2147483648" does
// not fit Int, so the 5 stays. Long and ULong are held to 32 bits whatever the platform's width.
// For ULong the hexadecimal prefix counts only in lower case and at the very start, so "0X1F" and
// " 0x1F" both stop after the 0 and give 0.
const sCase kCases[] = {
    // Float: grammar, locale, junk after the number, no inf or nan
    {"1.5", Float(7), Float(1.5f)},
    {"2.5px", Float(7), Float(2.5f)},
    {"  -0.25", Float(7), Float(-0.25f)},
    {"+3", Float(7), Float(3)},
    {"1e3", Float(7), Float(1000)},
    {"1,5", Float(7), Float(1)},
    {".5", Float(7), Float(0.5f)},
    {"", Float(7), Float(7)},
    {"   ", Float(7), Float(7)},
    {"abc", Float(7), Float(7)},
    {"inf", Float(7), Float(7)},
    {"nan", Float(7), Float(7)},
    {"-inf", Float(7), Float(7)},
    {"1e99", Float(7), Float(7)},
    {"1e99", Double(7), Double(1e99)},
    {"0.1", Double(7), Double(0.1)},
    // integers: sign, range of the type
    {"-12", Int(5), Int(-12)},
    {"+12", Int(5), Int(12)},
    {"2147483647", Int(5), Int(2147483647)},
    {"2147483648", Int(5), Int(5)},
    {"-2147483648", Int(5), Int(-2147483647 - 1)},
    {"12abc", Int(5), Int(12)},
    {"- 1", Int(5), Int(5)},
    {"4294967295", UInt(5), UInt(4294967295u)},
    {"4294967296", UInt(5), UInt(5)},
    {"-1", UInt(5), UInt(5)},
    {"-0", UInt(5), UInt(0)},
    {"4294967296", Long(5), Long(5)},
    {"2147483648", Long(5), Long(5)},
    {"-2147483648", Long(5), Long(-2147483648L)},
    {"4294967295", ULong(5), ULong(4294967295ul)},
    {"4294967296", ULong(5), ULong(5)},
    {"0x1F", ULong(5), ULong(31)},
    {"0X1F", ULong(5), ULong(0)},
    {" 0x1F", ULong(5), ULong(0)},
    {"0xFFFFFFFF", ULong(5), ULong(0xFFFFFFFFul)},
    {"0x100000000", ULong(5), ULong(5)},
    {"9223372036854775807", LongLong(5), LongLong(9223372036854775807LL)},
    {"9223372036854775808", LongLong(5), LongLong(5)},
    {"65535", UInt16(5), UInt16(65535)},
    {"65536", UInt16(5), UInt16(5)},
    // Bool: an integer that is 0 or 1
    {"1", Bool(false), Bool(true)},
    {"0", Bool(true), Bool(false)},
    {"+1", Bool(false), Bool(true)},
    {"1x", Bool(false), Bool(true)},
    {"true", Bool(false), Bool(false)},
    {"2", Bool(true), Bool(true)},
    {"", Bool(true), Bool(true)},
    // compound values: one character between fields, earlier fields kept on failure
    {"3", Vector2(8, 9), Vector2(3, 9)},
    {"3 4", Vector2(8, 9), Vector2(3, 4)},
    {"3;4", Vector2(8, 9), Vector2(3, 4)},
    {"3, 4", Vector2(8, 9), Vector2(3, 4)},
    {"3 , 4", Vector2(8, 9), Vector2(3, 9)},
    {"10x20", Vector2(8, 9), Vector2(10, 20)},
    {"x", Vector2(8, 9), Vector2(8, 9)},
    {"1,2,3", Vector3(7, 8, 9), Vector3(1, 2, 3)},
    {"1,2", Vector3(7, 8, 9), Vector3(1, 2, 9)},
    {"1,,3", Vector3(7, 8, 9), Vector3(1, 8, 9)},
    // colours: by the text's length
    {"FF0000", kGrey, DXColor(1, 0, 0, 0.5f)},
    {"80FF0000", kGrey, DXColor(1, 0, 0, 128 * k)},
    {"0xFF0000", kGrey, DXColor(1, 0, 0, 0)},
    {"0X00FF00", kGrey, DXColor(0, 1, 0, 0)},
    {"ff8000", kGrey, DXColor(1, 128 * k, 0, 0.5f)},
    {"zz", kGrey, kGrey},
    {"", kGrey, kGrey},
    // narrow strings: the first word
    {"  two words", String("old"), String("two")},
    {"   ", String("old"), String("old")},
};

// GoogleTest finds this function by the parameter's type and prints the row's text in its messages
// instead of raw bytes.
void PrintTo(const sCase& c, std::ostream* os) { *os << "'" << c.text << "'"; }

// cCommaLocale already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class cFromStringTable : public cCommaLocale, public ::testing::WithParamInterface<sCase> {};

} // namespace

TEST_P(cFromStringTable, readsAsSpecified) {
    const sCase& c = GetParam();
    Value v = c.before;
    // visit passes the held value by reference, so its type selects the overload and the result is
    // written into v itself.
    std::visit([&](auto& x) { fromString(x, w(c.text)); }, v);
    EXPECT_TRUE(sameValue(v, c.after)) << "text '" << c.text << "' (wide)";

    // Every type but Vector2, DXColor and String also takes a narrow text, by the same rules.
    Value n = c.before;
    std::visit(
        [&](auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (!std::is_same_v<T, Vector2> && !std::is_same_v<T, DXColor> && !std::is_same_v<T, String>) {
                fromString(x, String(c.text));
            } else {
                // These types have no narrow form to test, so n gets the expected value and the
                // check below passes for them.
                n = c.after;
            }
        },
        n);
    EXPECT_TRUE(sameValue(n, c.after)) << "text '" << c.text << "' (narrow)";
}

// Rows are named by index, as in "row0", because test names may hold only letters, digits and
// underscores, which the texts do not keep to.
INSTANTIATE_TEST_SUITE_P(AllTypes, cFromStringTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<sCase>& p) { return "row" + std::to_string(p.index); });

TEST_F(cCommaLocale, fourFloatsAndTwoInts) {
    Rect r(9, 9, 9, 9);
    fromString(r, String("1,2,3,4"));
    EXPECT_EQ(r, Rect(1, 2, 3, 4));
    // Two of the four fields are given, so the last two keep the 3 and 4 of the read before.
    fromString(r, String("5 6"));
    EXPECT_EQ(r, Rect(5, 6, 3, 4));
    std::array<Int, 2> ints {7, 7};
    fromString(ints, w("3,4"));
    EXPECT_EQ(ints, (std::array<Int, 2> {3, 4}));
    // Only the first element is given; the second keeps its 4.
    fromString(ints, String("-1"));
    EXPECT_EQ(ints, (std::array<Int, 2> {-1, 4}));
}

TEST_F(cCommaLocale, valuesWrittenReadBack) {
    // The text has a decimal point although the locale in force writes a comma. Otherwise
    // fromString, which stops at a comma, would read back 0.
    EXPECT_EQ(toString(0.1f), "0.1");
    EXPECT_EQ(toString(1e7f), "1e+07");
    EXPECT_EQ(toString(-2.5f), "-2.5");
    EXPECT_EQ(toString(true), "1");
    EXPECT_EQ(toString(Long(-5)), "-5");
    EXPECT_EQ(toString(Vector3(1, 2.5f, -3)), "1 2.5 -3");
    // Always eight digits, so a colour with alpha and red 0 reads back as AARRGGBB.
    EXPECT_EQ(toString(DXColor(0, 0, 1, 0)), "0x000000ff");
    // Starts as opaque white, so a channel that the read failed to set would still be 1.
    DXColor c(1, 1, 1, 1);
    fromString(c, stringToWString(toString(DXColor(0, 0, 1, 0))));
    EXPECT_EQ(c, DXColor(0, 0, 1, 0));
    Double d = 0;
    fromString(d, toString(0.1));
    // Compared exactly: the text must lead back to the same double, not to one near it.
    EXPECT_EQ(d, 0.1);
}

TEST(Conversions, wstringToStringKeepsLatin1AndFallsBackToWindows1252) {
    // Latin-1 only: byte for byte, C1 controls included.
    const WString latin {u'A', 0xE9, 0x80, 0xFF};
    // 0x80 stays 0x80 here because no character is above U+00FF. In the mixed text below the same
    // character becomes '?'.
    EXPECT_EQ(wstringToString(latin), (String {'A', '\xE9', '\x80', '\xFF'}));
    // One character above U+00FF sends the whole text through the code page: the euro sign has a
    // byte there, U+0080 does not any more, and a CJK character becomes '?'.
    const WString mixed {u'A', 0xE9, 0x80, 0x20AC, 0x4E2D};
    EXPECT_EQ(wstringToString(mixed), (String {'A', '\xE9', '?', '\x80', '?'}));
    // A surrogate pair is one character.
    EXPECT_EQ(wstringToString(WString {u'x', 0xD83D, 0xDE00, u'y'}), "x?y");
    // The result ends at the first zero.
    EXPECT_EQ(wstringToString(WString {u'a', 0, u'b'}), "a");
    // No length cap.
    EXPECT_EQ(wstringToString(WString(1000, u'q')).size(), 1000u);
}

TEST(Conversions, widenLowerCaseAndDecimal) {
    // The byte must widen as unsigned. With its sign extended, 0xE9 would become U+FFE9.
    EXPECT_EQ(stringToWString(String("\xE9")), WString(1, char16_t(0xE9)));
    EXPECT_EQ(charsToWString("abc"), u"abc");
    WString t = u"ABC\u00C4z";
    // Only A to Z change; the capital A with diaeresis stays as it is.
    EXPECT_EQ(lowerCaseWString(t), u"abc\u00C4z");
    // The largest UInt, which a detour through a signed type would print as -1.
    EXPECT_EQ(uintToString(4294967295u), "4294967295");
    EXPECT_EQ(uintToString(0), "0");
    DXColor c(0, 0, 0, 0.25f);
    // The top byte, 0x12, is ignored and alpha keeps its 0.25. FF gives red 1 and 80 gives green
    // 128 * k.
    colorFromRGB(c, 0x12FF8000);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 128 * k);
    EXPECT_FLOAT_EQ(c.a, 0.25f);
    // Alpha goes into the top byte. With 255 standing for 1, the green 0.5 is 127.5 and goes up to
    // 128, hexadecimal 80; cutting off the fraction would give 7F.
    EXPECT_EQ(DXColor(1, 0.5f, 0, 1).pack(), 0xFFFF8000u);
}

TEST(Conversions, typeNames) {
    EXPECT_EQ(typeName<Float>(), "Float");
    EXPECT_EQ(typeName<Long>(), "Long");
    EXPECT_EQ(typeName<ULong>(), "ULong");
    EXPECT_EQ(typeName<LongLong>(), "LongLong");
    EXPECT_EQ(typeName<WString>(), "WString");
    // The addresses are compared: both calls must return the same object, not two equal ones.
    EXPECT_EQ(&typeName<Int>(), &typeName<Int>());
}
