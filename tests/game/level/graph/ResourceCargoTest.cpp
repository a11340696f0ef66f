// The resource record: its comparisons, sum, product, XML form and 20-byte block.
#include "game/level/graph/ResourceCargo.h"

#include "AttributeNode.h"
#include "engine/core/BufferReader.h"
#include "engine/core/BufferWriter.h"

#include <gtest/gtest.h>

using Bytes = std::vector<unsigned char>;

namespace {

// Each row states both expected results separately, so an operator that is wrong on its own fails
// even if the other one is right.
struct sCompareCase {
    const char* name;
    sResourceCargo a;
    sResourceCargo b;
    Bool less;
    Bool atLeast;
};

// One short amount is enough to make a less than b, and surplus in the others does not offset it:
// {9, 9, 9, 9, 2} is less than {1, 1, 1, 1, 3} because 2 < 3. Two records can therefore each be
// less than the other, as the money and food rows show, so this is no ordering to sort by.
const sCompareCase kCompareCases[] = {
    {"equal", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, false, true},
    {"moneyOverFood", {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, true, false},
    {"foodOverMoney", {0, 1, 0, 0, 0}, {1, 0, 0, 0, 0}, true, false},
    {"negativeAmount", {-1, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, true, false},
    {"coversNegative", {0, 0, 0, 0, 0}, {-1, 0, 0, 0, -7}, false, true},
    {"ironShort", {9, 9, 9, 9, 2}, {1, 1, 1, 1, 3}, true, false},
    {"coversEverything", {9, 9, 9, 9, 9}, {1, 2, 3, 4, 5}, false, true},
};

class ResourceCargoCompare : public ::testing::TestWithParam<sCompareCase> {};

} // namespace

TEST_P(ResourceCargoCompare, lessIsTheNegationOfAtLeast) {
    const sCompareCase& c = GetParam();
    EXPECT_EQ(c.a < c.b, c.less);
    EXPECT_EQ(c.a >= c.b, c.atLeast);
}

// The row names become test name suffixes, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ResourceCargoCompare, ::testing::ValuesIn(kCompareCases),
                         [](const ::testing::TestParamInfo<sCompareCase>& p) { return std::string(p.param.name); });

TEST(ResourceCargo, sumAndProduct) {
    const sResourceCargo money(100, 0, 0, 0, 0);
    // The flag decides whether money counts; without it, 1, 2, 3, 4, 5 gives 2 + 3 + 4 + 5 = 14.
    EXPECT_EQ(money.getSum(false), 0);
    EXPECT_EQ(money.getSum(true), 100);
    EXPECT_EQ(sResourceCargo(1, 2, 3, 4, 5).getSum(false), 14);
    // A sum beyond 2^31 wraps like the product.
    EXPECT_EQ(sResourceCargo(0, 0x7FFFFFFF, 1, 0, 0).getSum(false), static_cast<Int>(0x80000000u));

    EXPECT_EQ(sResourceCargo(1, -2, 3, 0, 5) * 3, sResourceCargo(3, -6, 9, 0, 15));
    // Beyond 2^31 the amounts wrap around in 32 bits (and UBSan stays silent).
    const sResourceCargo big = sResourceCargo(100000, 0x40000000, -0x7FFFFFFF - 1, 7, 0x7FFFFFFF) * 100000;
    // 100000 * 100000 is 10000000000, less 2 * 2^32 leaves 1410065408. The next two products are
    // multiples of 2^32 and give 0; the last is 2^31 * 100000 - 100000, which leaves -100000.
    EXPECT_EQ(big, sResourceCargo(1410065408, 0, 0, 700000, -100000));
    EXPECT_EQ((sResourceCargo(0x7FFFFFFF, 0, 0, 0, 0) * -1)[sResourceCargo::MONEY], -0x7FFFFFFF);
}

TEST(ResourceCargo, loadXmlZeroesEveryAmountFirst) {
    // Starting from sevens exposes an amount that a missing attribute would leave untouched.
    sResourceCargo cargo(7, 7, 7, 7, 7);
    cAttributeNode wood(Engine::ATTRIBUTE_MAP {{u"Wood", u"5"}});
    cargo.loadXML(&wood);
    EXPECT_EQ(cargo, sResourceCargo(0, 0, 5, 0, 0));

    // Text without a leading number gives 0, a leading space is skipped, and parsing stops at the
    // first non-digit, so "12abc" gives 12.
    cAttributeNode mixed(Engine::ATTRIBUTE_MAP {{u"Money", u"x"}, {u"Food", u""}, {u"Stone", u" -3"}, {u"Iron", u"12abc"}, {u"Wood", u"2"}});
    cargo = sResourceCargo(7, 7, 7, 7, 7);
    cargo.loadXML(&mixed);
    EXPECT_EQ(cargo, sResourceCargo(0, 0, 2, -3, 12));
}

TEST(ResourceCargo, binaryBlock) {
    sResourceCargo cargo(1, -2, 3, 0x01020304, 5);
    Bytes bytes;
    Engine::cBufferWriter writer(&bytes);
    writer << cargo;
    // Five 32-bit amounts, lowest byte first, with no header: -2 is FE FF FF FF and 0x01020304 is
    // 4, 3, 2, 1.
    EXPECT_EQ(bytes, (Bytes {1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 4, 3, 2, 1, 5, 0, 0, 0}));

    // The nines differ from every written amount, so a field the reader skipped would show.
    sResourceCargo back(9, 9, 9, 9, 9);
    Engine::cBufferReader reader(&bytes);
    reader << back;
    EXPECT_EQ(back, cargo);
    EXPECT_FALSE(reader.isShortRead());
}
