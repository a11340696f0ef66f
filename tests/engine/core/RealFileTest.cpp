// Files on disk: opening, seeking the system's way, reading and writing, closed files.
#include "engine/core/RealFile.h"

#include "support/Errors.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Engine;
using namespace TestSupport;

// One file is taken through creation, seeking, reading and closing, then opened again to see that
// its ten bytes are still there. Opening failures are compared by their message.
TEST(RealFileTest, OpensExistingFilesOnlyAndSeeksFromTheEndBySizePlusOffset) {
    cTempDir dir;
    const std::string path = (dir.path() / "a.bin").string();
    EXPECT_EQ(errorOf([&] { cRealFile(path, FA_READ, FC_OPEN_EXISTING); }), "Can't open file \"" + path + "\".");
    // A directory exists but is refused with the same message as a missing file.
    EXPECT_EQ(errorOf([&] { cRealFile(dir.str(), FA_READ, FC_OPEN_EXISTING); }), "Can't open file \"" + dir.str() + "\".");

    {
        cRealFile file(path, FA_READ | FA_WRITE, FC_CREATE_ALWAYS);
        EXPECT_EQ(file.write("0123456789", 10), 10u);
        EXPECT_EQ(file.getSize(), 10u);
        // Size plus offset: 10 - 3 = 7, which leaves three bytes for the read of eight below.
        EXPECT_EQ(file.seek(-3, SF_END), 7u);
        char buffer[8] = {};
        EXPECT_EQ(file.read(buffer, 8), 3u);
        EXPECT_EQ(std::string(buffer, 3), "789");
        EXPECT_EQ(file.seek(-100, SF_BEGIN), 10u);   // refused: the position stays
        file.close();
        // A closed file answers 0 to each call and does not throw.
        EXPECT_EQ(file.getSize(), 0u);
        EXPECT_EQ(file.read(buffer, 1), 0u);
        EXPECT_EQ(file.write("x", 1), 0u);
    }
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // Read and write for the owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    cRealFile again(path, FA_READ | FA_WRITE, FC_OPEN_ALWAYS);
    EXPECT_EQ(again.getSize(), 10u);
}
