// One upgrade level read from its element (absent keys, the mask's offset, the price) and moved
// through the binary archive: its 36 bytes, each field a little-endian value, and what a load keeps.
#include "game/buildings/Upgrade.h"

#include "engine/core/BufferReader.h"
#include "engine/core/BufferWriter.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Engine;

namespace {

using BYTES = std::vector<unsigned char>;

// The parsed element is a temporary that dies at the end of the loadXML statement, so whatever the
// record keeps must be its own copy by the time it is returned.
cUpgrade read(const std::string& _element) {
    cUpgrade record;
    record.loadXML(TestSupport::parseXml(_element).get());
    return record;
}

TEST(UpgradeTest, TheElementGivesEachFieldAndAnAbsentKeyKeepsItsZero) {
    struct sCase {
        const char* element;
        Int number;
        Float time;
        Int men;
        Int capacity;
        const char* mask;
        Vector2 offset;
        sResourceCargo price;
    };
    // A price is listed as money, food, wood, stone, iron, so {30, 1, 5, 2, 3} in the second case
    // answers Money 30, Food 1, Wood 5, Stone 2 and Iron 3. The first case gives the capacity
    // alone, which leaves the other fields to their zeros and the mask empty.
    const sCase cases[] = {
        {R"(<Upgrade Capacity="40"/>)", 0, 0, 0, 40, "", {0, 0}, {}},
        {R"(<Upgrade UpgradeNumber="2" UpgradeTime="2.5" MenAmount="2" Capacity="60" texture_mask="Textures/m.png"
                    mask_offset="10;-5" Money="30" Food="1" Wood="5" Stone="2" Iron="3"/>)",
            2, 2.5f, 2, 60, "Textures/m.png", {10, -5}, {30, 1, 5, 2, 3}},
        // Any one character parts the offset's numbers.
        {R"(<Upgrade mask_offset="-3,7.5"/>)", 0, 0, 0, 0, "", {-3, 7.5f}, {}},
    };
    for (const sCase& c : cases) {
        cUpgrade record = read(c.element);
        EXPECT_EQ(record.getUpgradeNumber(), c.number) << c.element;
        EXPECT_FLOAT_EQ(record.getUpgradeTime(), c.time) << c.element;
        EXPECT_EQ(record.getMenAmount(), c.men) << c.element;
        EXPECT_EQ(record.getCapacity(), c.capacity) << c.element;
        EXPECT_EQ(record.getTextureMask(), c.mask) << c.element;
        EXPECT_EQ(record.getMaskOffset(), c.offset) << c.element;
        EXPECT_EQ(record.getPrice(), c.price) << c.element;
    }
}

TEST(UpgradeTest, ARecordMovesItsThirtySixBytesFieldByFieldAndALoadKeepsItsOwnMask) {
    // The numbers are picked to show sign and byte order: -7 becomes F9 FF FF FF, 258 is 0x0102
    // and becomes 2, 1, 0, 0, and 65536 puts its one in the third byte. The time 2.0 is the float
    // 0x40000000, so its only non-zero byte comes last. Four fields and five goods of four bytes
    // make the 36.
    cUpgrade saved = read(R"(<Upgrade UpgradeNumber="3" UpgradeTime="2" MenAmount="2" Capacity="80"
                                      texture_mask="Textures/a.png" mask_offset="1,2"
                                      Money="-7" Food="1" Wood="258" Stone="0" Iron="65536"/>)");
    BYTES bytes;
    cBufferWriter writer(&bytes);
    saved.saveBinState(writer);
    // Little-endian, in the order number, time, men, capacity, money ... iron.
    const BYTES expected = {3, 0, 0, 0, 0, 0, 0, 0x40, 2, 0, 0, 0, 80, 0, 0, 0, 0xF9, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 2,
        1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    EXPECT_EQ(bytes, expected);

    // The target starts with another capacity and another mask, so a capacity of 80 proves that
    // the load wrote it, and the old mask proves that the load left it alone.
    cUpgrade loaded = read(R"(<Upgrade texture_mask="Textures/b.png" mask_offset="4,5" Capacity="1"/>)");
    cBufferReader reader(&bytes);
    loaded.loadBinState(reader);
    // A load must use up exactly what a save wrote, or whatever follows the record in an archive
    // would be read from the wrong place.
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(loaded.getUpgradeNumber(), 3);
    EXPECT_FLOAT_EQ(loaded.getUpgradeTime(), 2.0f);
    EXPECT_EQ(loaded.getMenAmount(), 2);
    EXPECT_EQ(loaded.getCapacity(), 80);
    EXPECT_EQ(loaded.getPrice(), sResourceCargo(-7, 1, 258, 0, 65536));
    // The mask and its offset are not part of the bytes.
    EXPECT_EQ(loaded.getTextureMask(), "Textures/b.png");
    EXPECT_EQ(loaded.getMaskOffset(), Vector2(4, 5));

    BYTES again;
    cBufferWriter rewriter(&again);
    loaded.saveBinState(rewriter);
    EXPECT_EQ(again, bytes);
}

TEST(UpgradeTest, ARecordCutShortIsRefusedAndKeepsWhatItHad) {
    cUpgrade saved = read(R"(<Upgrade UpgradeNumber="1" Capacity="40" Money="10"/>)");
    BYTES whole;
    cBufferWriter writer(&whole);
    saved.saveBinState(writer);
    ASSERT_EQ(whole.size(), 36u);
    // The cuts are an empty buffer, one inside the first field, one on a field border (20 bytes
    // are number, time, men, capacity and money) and one a single byte short of the whole.
    for (std::size_t cut : {std::size_t(0), std::size_t(1), std::size_t(20), std::size_t(35)}) {
        const BYTES bytes(whole.begin(), whole.begin() + static_cast<long>(cut));
        cUpgrade loaded = read(R"(<Upgrade Capacity="99"/>)");
        cBufferReader reader(&bytes);
        EXPECT_ANY_THROW(loaded.loadBinState(reader)) << cut;
        // A refused load must change nothing, even where the first fields could be read: at cut 20
        // both the number 1 and the capacity 40 are complete, yet the record still has 0 and 99.
        // Fields therefore cannot be assigned one by one as they are read.
        EXPECT_EQ(loaded.getCapacity(), 99) << cut;
        EXPECT_EQ(loaded.getUpgradeNumber(), 0) << cut;
    }
}

} // namespace
