// Zip pack entries: lookup without regard to case, chunked reads, seeking, damaged entries, the walk.
#include "engine/core/ZipFile.h"

#include "engine/core/StringFile.h"
#include "support/Errors.h"
#include "support/TempDir.h"
#include "support/ZipWriter.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;
using namespace TestSupport;

namespace {

// Text that compresses, but not to nothing.
std::string sampleContent(std::size_t size) {
    std::string s;
    // The fixed seed makes the sequence the same in each call, so one size always gives the same
    // text and a failure can be repeated.
    UInt x = 7;
    while (s.size() < size) {
        x = x * 1103515245u + 12345u;
        s += "line " + std::to_string(x % 1000) + "\n";
    }
    // The loop stops at or just past size, so the last line may be cut in the middle; a size of 0
    // gives an empty string.
    s.resize(size);
    return s;
}

class ZipFileTest : public ::testing::Test {
protected:
    cTempDir m_dir;
    std::string pack(const char* name) const { return (m_dir.path() / name).string(); }
};

TEST_F(ZipFileTest, ReadsAnEntryInChunksFoundWithoutRegardToCase) {
    const std::string content = sampleContent(100000);
    writeZip(pack("p.pack"), {{"UI/MainMenu.xml", content}, {"other.txt", "x"}});
    cZipFile file(pack("p.pack"), "ui/mainmenu.xml");
    ASSERT_EQ(file.getSize(), content.size());
    std::string got;
    // 777 doesn't divide the content: 100000 = 128 × 777 + 544, so reads that fill the buffer end
    // with a partial one of 544 bytes.
    char buffer[777];
    UInt total = 0;
    // A return of 0 ends the loop whether the entry is finished or a read failed; the checks on
    // total and content tell the two apart.
    while (const UInt n = file.read(buffer, sizeof buffer)) {
        total += n;
        got.append(buffer, n);
    }
    EXPECT_EQ(total, file.getSize());
    EXPECT_EQ(got, content);

    // Back to the start: the entry reads again from its first byte.
    EXPECT_EQ(file.seek(0, SF_BEGIN), 0u);
    EXPECT_EQ(file.read(buffer, 5), 5u);
    EXPECT_EQ(std::string(buffer, 5), content.substr(0, 5));
}

TEST_F(ZipFileTest, SeeksLikeARealFileAndWritesNothing) {
    const std::string content = sampleContent(5000);
    writeZip(pack("p.pack"), {{"a.bin", content}});
    cZipFile file(pack("p.pack"), "a.bin");
    // From the end is size + offset, as for files on disk.
    EXPECT_EQ(file.seek(-10, SF_END), 4990u);
    char buffer[10];
    EXPECT_EQ(file.read(buffer, 10), 10u);
    EXPECT_EQ(std::string(buffer, 10), content.substr(4990));
    // The read of ten bytes left the position at 5000, so going back 20 gives 4980.
    EXPECT_EQ(file.seek(-20, SF_CURRENT), 4980u);
    EXPECT_EQ(file.seek(100, SF_BEGIN), 100u);
    EXPECT_EQ(file.read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), content.substr(100, 3));
    EXPECT_EQ(file.write("x", 1), 0u);
    // After close the object can still be asked: it reports size 0 and reads nothing.
    file.close();
    EXPECT_EQ(file.getSize(), 0u);
    EXPECT_EQ(file.read(buffer, 1), 0u);
}

TEST_F(ZipFileTest, ADamagedEntryDeliversNothingAndAWholeReadFails) {
    const std::string content = sampleContent(20000);
    writeZip(pack("p.pack"), {{"bad.xml", content}});
    std::string bytes = readFile(pack("p.pack"));
    // The first byte of the deflate stream after the local header: a block of the reserved type.
    const std::size_t nameLength = static_cast<unsigned char>(bytes[26]) | static_cast<unsigned char>(bytes[27]) << 8;
    const std::size_t extraLength = static_cast<unsigned char>(bytes[28]) | static_cast<unsigned char>(bytes[29]) << 8;
    // 0x07 is binary 111: the low bit marks the last block and the next two, 11, are the reserved
    // type. The fixed local header takes 30 bytes, so with the 7 letters of bad.xml and no extra
    // field this is byte 37.
    bytes[30 + nameLength + extraLength] = '\x07';
    writeFile(pack("p.pack"), bytes);

    cZipFile file(pack("p.pack"), "bad.xml");
    // Only the stream was changed, not the recorded sizes, so the entry opens and reports its full
    // size.
    EXPECT_EQ(file.getSize(), content.size());
    EXPECT_EQ(errorOf([&] { readWholeFile(&file, "bad.xml"); }), "Can't read file \"bad.xml\".");
    char buffer[64];
    // Rewinding after the failure must not make the damaged stream readable.
    file.seek(0, SF_BEGIN);
    EXPECT_EQ(file.read(buffer, sizeof buffer), 0u);
}

// Changes the CRC that the pack records for one entry, in its local header and in the central
// directory alike, so that the entry still opens.
void changeCrc(std::string& bytes, const std::string& name) {
    // Zip fields are little-endian. The casts keep a byte of 0x80 or more from being sign-extended
    // where char is signed.
    const auto u16 = [&](std::size_t at) { return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8); };
    int changed = 0;
    // 46 is the fixed length of a central directory header; the bound keeps every index below in
    // range and at + 46 a valid start for compare, which throws past the end.
    for (std::size_t at = 0; at + 46 <= bytes.size(); ++at) {
        // The recorded length must match too, or a longer name that begins with this one would
        // also be changed.
        if (bytes.compare(at, 4, "PK\x03\x04") == 0 && bytes.compare(at + 30, name.size(), name) == 0 && u16(at + 26) == name.size()) {
            // XOR with a nonzero value always changes the byte, and the same mask in both headers
            // keeps the two checksums equal to each other.
            bytes[at + 14] = static_cast<char>(bytes[at + 14] ^ 0x5A);
            ++changed;
        } else if (bytes.compare(at, 4, "PK\x01\x02") == 0 && bytes.compare(at + 46, name.size(), name) == 0 && u16(at + 28) == name.size()) {
            bytes[at + 16] = static_cast<char>(bytes[at + 16] ^ 0x5A);
            ++changed;
        }
    }
    // One local header and one central one; any other count means the pack isn't in the state the
    // test relies on.
    ASSERT_EQ(changed, 2);
}

TEST_F(ZipFileTest, AnEntryWhoseChecksumDoesNotMatchFailsItsReadAndTheOthersRead) {
    // Stored entries have no decoder to notice damage, so the checksum has to be tested on both
    // kinds.
    for (const bool deflate : {true, false}) {
        SCOPED_TRACE(deflate ? "deflated" : "stored");
        const std::string content = sampleContent(30000);
        // a.txt and b.txt hold the same content, so only the changed checksum can make their
        // results differ.
        writeZip(pack("p.pack"), {{"a.txt", content}, {"b.txt", content}, {"c.txt", "short"}}, deflate);
        std::string bytes = readFile(pack("p.pack"));
        changeCrc(bytes, "b.txt");
        writeFile(pack("p.pack"), bytes);

        cZipFile bad(pack("p.pack"), "b.txt");
        EXPECT_EQ(errorOf([&] { readWholeFile(&bad, "b.txt"); }), "Can't read file \"b.txt\".");
        // Read again from the start, in small pieces: the end is still refused.
        bad.seek(0, SF_BEGIN);
        char buffer[4096];
        UInt total = 0;
        while (const UInt n = bad.read(buffer, sizeof buffer)) total += n;
        // The checksum can be judged only once the last byte is in, so earlier pieces may be
        // delivered. 30000 = 7 × 4096 + 1328: handing out the seven full pieces, 28672 bytes,
        // passes; handing out the last 1328 as well does not.
        EXPECT_LT(total, content.size());
        for (const char* name : {"a.txt", "c.txt"}) {
            cZipFile good(pack("p.pack"), name);
            const std::vector<char> got = readWholeFile(&good, name);
            // The std::string makes this a comparison of text, not of pointers.
            EXPECT_EQ(std::string(got.begin(), got.end()), name == std::string("a.txt") ? content : "short");
        }
    }
}

TEST_F(ZipFileTest, OpeningFailuresNameThePackAndTheEntry) {
    writeZip(pack("p.pack"), {{"a.txt", "a"}});
    // The constructor itself fails, and the message is compared whole, including the full path of
    // the pack.
    EXPECT_EQ(errorOf([&] { cZipFile(pack("p.pack"), "b.txt"); }), "Cant't find file 'b.txt' in the '" + pack("p.pack") + "' pack.");
    EXPECT_EQ(errorOf([&] { cZipFile(pack("none.pack"), "a.txt"); }), "Cant't open pack file '" + pack("none.pack") + "'");
}

TEST_F(ZipFileTest, TheWalkListsEntriesInPackOrder) {
    // The names are in neither alphabetical order nor one case, so a walk that sorted or lowered
    // them would fail; the directory entry is listed like a file.
    writeZip(pack("p.pack"), {{"b.txt", "1"}, {"dir/", ""}, {"A/c.txt", "2"}});
    cZipFile::ZIP_FILE walk = cZipFile::findOpen(pack("p.pack"));
    std::vector<String> names;
    String name;
    for (Bool more = cZipFile::findFirstFile(walk, name); more; more = cZipFile::findNextFile(walk, name)) names.push_back(name);
    cZipFile::findClose(walk);
    EXPECT_EQ(names, (std::vector<String> {"b.txt", "dir/", "A/c.txt"}));

    // A pack without entries still opens; it is the first step of the walk that reports there is
    // nothing.
    writeZip(pack("empty.pack"), {});
    walk = cZipFile::findOpen(pack("empty.pack"));
    EXPECT_FALSE(cZipFile::findFirstFile(walk, name));
    cZipFile::findClose(walk);

    // A name longer than the walk takes is cut to its first 255 characters, never read past.
    const std::string longName(300, 'n');
    writeZip(pack("long.pack"), {{longName, "x"}});
    walk = cZipFile::findOpen(pack("long.pack"));
    ASSERT_TRUE(cZipFile::findFirstFile(walk, name));
    cZipFile::findClose(walk);
    EXPECT_EQ(name, longName.substr(0, 255));

    writeFile(pack("text.pack"), "not a zip at all");
    // A file that is no zip fails in findOpen, so there is no walk to close.
    EXPECT_EQ(errorOf([&] { cZipFile::findOpen(pack("text.pack")); }), pack("text.pack") + " is cannot be opened.");
}

} // namespace
