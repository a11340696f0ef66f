// The archive's byte format and the buffer archives.
#include "engine/core/BufferReader.h"
#include "engine/core/BufferWriter.h"
#include "engine/core/Guard.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Engine;
using Bytes = std::vector<unsigned char>;

namespace {

// Every operand of the archive, moved by one sequence of calls in either direction.
struct sAll {
    unsigned char uc = 0;
    char c = 0;
    unsigned short us = 0;
    short s = 0;
    UInt u = 0;
    Int i = 0;
    Float f = 0;
    Double d = 0;
    unsigned long long u64 = 0;
    LongLong i64 = 0;
    String str;
    WString wstr;
    Vector2 v;

    // The << operator stores or loads depending on the archive's mode, so one sequence serves both
    // ways. The order of the operands is the byte layout, and changing it breaks data written
    // earlier.
    void transfer(iArch& ar) { ar << uc << c << us << s << u << i << f << d << u64 << i64 << str << wstr << v; }
    // Every field is compared, so a member added to the struct but left out of transfer shows up
    // as a difference once the test gives it a value other than its default.
    bool operator==(const sAll&) const = default;
};

// The value is taken by copy because the archive operator may also load into its operand and so
// needs a variable, not a temporary.
template <class T>
Bytes store(T value) {
    Bytes bytes;
    cBufferWriter w(&bytes);
    w << value;
    return bytes;
}

} // namespace

TEST(Arch, exactBytes) {
    // A string is a four-byte little-endian length followed by its characters, with no terminator.
    EXPECT_EQ(store(String("abc")), (Bytes {3, 0, 0, 0, 'a', 'b', 'c'}));
    EXPECT_EQ(store(WString()), (Bytes {0, 0, 0, 0}));
    // The length counts 16-bit units, not bytes: 2 for this text, followed by four bytes of
    // content, low byte first.
    EXPECT_EQ(store(WString(u"h\u00e9")), (Bytes {2, 0, 0, 0, 'h', 0, 0xE9, 0}));
    EXPECT_EQ(store(Vector2(1.0f, -2.0f)), (Bytes {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0}));
    EXPECT_EQ(store(Int(-2)), (Bytes {0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(store(static_cast<short>(0x1234)), (Bytes {0x34, 0x12}));
    EXPECT_EQ(store(LongLong(1)), (Bytes {1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(store(Double(1.0)), (Bytes {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    char text[] = "hi";
    Bytes z;
    cBufferWriter w(&z);
    // A character array, unlike String, is written without a length and without its terminating
    // zero, so a reader must know its size.
    w << text;
    EXPECT_EQ(z, (Bytes {'h', 'i'}));
}

TEST(Arch, writerToReaderRestoresEveryType) {
    // Several values fit only their own type: 65000 is too large for a short, 4000000000 for an
    // Int, and the last two integers need 64 bits.
    sAll a {200, 'x', 65000, -3000, 4000000000u, -7, 1.25f, -2.5, 1ull << 60, -(1LL << 40), "name", u"wide \u4e2d", {3, 4}};
    Bytes bytes;
    cBufferWriter w(&bytes);
    a.transfer(w);
    // The fixed-size numbers take 42 bytes, "name" 4 + 4, the wide text of six units 4 + 12 and
    // the vector 8, making 74.
    EXPECT_EQ(bytes.size(), 1 + 1 + 2 + 2 + 4 + 4 + 4 + 8 + 8 + 8 + (4 + 4) + (4 + 12) + 8u);

    sAll b;
    // Old text longer than the stored "name" shows that loading replaces the string and leaves no
    // tail.
    b.str = "xxxxx";
    cBufferReader r(&bytes);
    b.transfer(r);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(r.atEnd());
    EXPECT_FALSE(r.isShortRead());
}

TEST(Arch, writerStartsAtZeroOverAnOldVectorAndGrowsByWhatIsMissing) {
    Bytes bytes {9, 9, 9, 9, 9, 9};
    cBufferWriter w(&bytes);
    Int v = 1;
    w << v;
    EXPECT_EQ(bytes, (Bytes {1, 0, 0, 0, 9, 9}));
    w << v;
    // The second write starts at offset 4 and needs 8 bytes in all, so it overwrites the two old
    // ones and adds two more.
    EXPECT_EQ(bytes, (Bytes {1, 0, 0, 0, 1, 0, 0, 0}));
}

TEST(Arch, shortReadsCopyWhatIsLeftAndAreRecorded) {
    Bytes bytes {1, 2};
    cBufferReader r(&bytes);
    Int v = 0;
    r << v;
    // The bytes 1 and 2 fill the low half of the integer; the upper half keeps the zero that v
    // started with.
    EXPECT_EQ(v, 0x0201);
    EXPECT_TRUE(r.isShortRead());
    EXPECT_TRUE(r.atEnd());
    Int w = 5;
    r << w;   // at the end: nothing copied
    EXPECT_EQ(w, 5);
}

TEST(Arch, damagedStringLengthsFailBeforeAllocating) {
    struct sRow {
        Bytes bytes;
        bool wide;
        const char* message;
    };
    // The limit is what remains after the four length bytes. Three wide units need 6 bytes but
    // only 4 are left, and 1073741824 units would be 2147483648 bytes, more than a signed 32-bit
    // size can hold, so the check must not overflow.
    const sRow rows[] = {
        {{0xFF, 0xFF, 0xFF, 0x7F, 'a'}, false, "Damaged archive: string length 2147483647 exceeds the 1 bytes left.\niArch::<<string"},
        {{0xFF, 0xFF, 0xFF, 0xFF}, false, "Damaged archive: negative string length -1.\niArch::<<string"},
        {{0x00, 0x00, 0x00, 0x80}, true, "Damaged archive: negative wide string length -2147483648.\niArch::<<WString"},
        {{0x03, 0x00, 0x00, 0x00, 'a', 0, 'b', 0}, true, "Damaged archive: wide string length 3 exceeds the 4 bytes left.\niArch::<<WString"},
        {{0x00, 0x00, 0x00, 0x40}, true, "Damaged archive: wide string length 1073741824 exceeds the 0 bytes left.\niArch::<<WString"},
    };
    for (const sRow& row : rows) {
        cBufferReader r(&row.bytes);
        String s = "keep";
        WString ws = u"keep";
        try {
            if (row.wide) r << ws;
            else r << s;
            ADD_FAILURE() << "nothing thrown for " << row.message;
        } catch (const cString& e) {
            EXPECT_EQ(e, row.message);
        }
        // Both targets keep their old content, since the length is rejected before either string
        // is resized.
        EXPECT_EQ(s, "keep");
        EXPECT_EQ(ws, u"keep");
    }
}

TEST(Arch, anArchiveWithoutModeMovesNothing) {
    iArch ar;
    Int v = 3;
    ar << v;
    EXPECT_EQ(v, 3);
    EXPECT_FALSE(ar.isLoading());
    EXPECT_FALSE(ar.isStoring());
    // Without a mode there is no buffer behind the archive, and position and size both report the
    // all-ones value.
    EXPECT_EQ(ar.getPosition(), 0xFFFFFFFFu);
    EXPECT_EQ(ar.getSize(), 0xFFFFFFFFu);
    EXPECT_FALSE(ar.atEnd());
    EXPECT_FALSE(ar.isMode4());
}
