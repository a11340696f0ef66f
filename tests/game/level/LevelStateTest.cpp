// A level's saved state: its bytes through the archives, its record's file form read back byte for
// byte, and damaged records refused before anything is allocated.
#include "game/level/LevelState.h"

#include "engine/core/BufferReader.h"
#include "engine/core/BufferWriter.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;

namespace {

// Each value becomes four bytes, lowest first: 7 gives 07 00 00 00. The shift works on the
// unsigned form, so -1 gives FF four times.
std::vector<unsigned char> le(std::initializer_list<Int> values) {
    std::vector<unsigned char> out;
    for (Int v : values)
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<unsigned char>(static_cast<UInt>(v) >> (8 * k) & 0xFF));
    return out;
}

TEST(LevelState, theBytesGoThroughTheArchivesAndTheRecordReadsBackWhole) {
    cLevelState state(7);
    {
        std::unique_ptr<cBufferWriter> writer(state.createWriter());
        Int a = 0x01020304;
        short b = -2;
        *writer << a << b;
    }
    // Four bytes for the Int and two for the short, with no padding or type tags between them.
    ASSERT_EQ(state.getBytes().size(), 6u);
    {
        std::unique_ptr<cBufferReader> reader(state.createReader());
        Int a = 0;
        short b = 0;
        *reader << a << b;
        EXPECT_EQ(a, 0x01020304);
        EXPECT_EQ(b, -2);
        EXPECT_FALSE(reader->isShortRead());
    }

    std::vector<unsigned char> file;
    cBufferWriter out(&file);
    state.save(out);
    // The record is the level id, the byte count, then the bytes themselves, 4 + 4 + 6 = 14 in
    // all.
    std::vector<unsigned char> expected = le({7, 6});
    expected.insert(expected.end(), state.getBytes().begin(), state.getBytes().end());
    EXPECT_EQ(file, expected);

    cLevelState back;
    cBufferReader in(&file);
    unsigned long long failedAt = 99;
    EXPECT_EQ(back.load(in, failedAt), cLevelState::LOAD_OK);
    EXPECT_EQ(back.getLevel(), 7);
    EXPECT_EQ(back.getBytes(), state.getBytes());
    // The load must take exactly its own 14 bytes, so that whatever follows a record can be read
    // next.
    EXPECT_TRUE(in.atEnd());
}

TEST(LevelState, damagedRecordsAreRefusedAndANegativeIdIsReadPast) {
    struct sCase {
        const char* name;
        std::vector<unsigned char> bytes;
        cLevelState::eLoad result;
        unsigned long long failedAt;
        std::size_t leftAfter;
    };
    // The vector is taken by value, so the tail of 0xAB filler bytes grows a copy.
    auto withTail = [](std::vector<unsigned char> v, std::size_t n) { v.resize(v.size() + n, 0xAB); return v; };
    // A bad count is reported at offset 4, where it is stored, with the header consumed: 10 is
    // claimed, 9 follow, 9 stay unread. A header cut short consumes nothing. The negative id still
    // has its 2 bytes skipped, leaving 1 of 3.
    const sCase cases[] = {
        {"empty", {}, cLevelState::LOAD_DAMAGED, 0, 0},
        {"cut in the header", {1, 0, 0, 0, 2}, cLevelState::LOAD_DAMAGED, 0, 5},
        {"count past the end", withTail(le({3, 10}), 9), cLevelState::LOAD_DAMAGED, 4, 9},
        {"negative count", withTail(le({3, -1}), 4), cLevelState::LOAD_DAMAGED, 4, 4},
        {"huge count", le({3, 1000000000}), cLevelState::LOAD_DAMAGED, 4, 0},
        {"negative id", withTail(le({-4, 2}), 3), cLevelState::LOAD_BAD_ID, 0, 1},
    };
    for (const sCase& c : cases) {
        // Level 5 and the single byte 9 match no case's data, so a partial overwrite would show.
        cLevelState state(5);
        state.getBytes() = {9};
        cBufferReader in(&c.bytes);
        // No case expects 99, so the check passes only if load sets the offset itself.
        unsigned long long failedAt = 99;
        EXPECT_EQ(state.load(in, failedAt), c.result) << c.name;
        EXPECT_EQ(failedAt, c.failedAt) << c.name;
        EXPECT_EQ(in.bytesLeft(), c.leftAfter) << c.name;
        // A refused record keeps what it held.
        EXPECT_EQ(state.getLevel(), 5) << c.name;
        EXPECT_EQ(state.getBytes(), std::vector<unsigned char> {9}) << c.name;
    }
}

} // namespace
