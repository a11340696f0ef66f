// The file index: precedence of the four sources, letter case, packs, the shared directory's
// create, delete, move and listings, unsafe names, the safe writer of player files, its stale
// temporary files and the damaged copies set aside.
#include "engine/core/FileManager.h"

#include "engine/core/StringFile.h"
#include "support/Errors.h"
#include "support/FileFixture.h"
#include "support/ZipWriter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Engine;
using namespace TestSupport;

namespace {

// Filled by the change hook with the keys of changed files, in the order of the calls. Tests clear
// it after their preparations so that only the step under test is recorded.
std::vector<String> s_changed;

void recordChange(const String& key) { s_changed.push_back(key); }

std::vector<String> asVector(const FILE_NAME_LIST& list) { return {list.begin(), list.end()}; }

UInt modeOf(const std::filesystem::path& path) {
    struct stat st {};
    // A path that cannot be read gives 0, which matches none of the expected modes, so a missing
    // file fails the check. The mask drops the file type bits.
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

class FileManagerTest : public cFileFixture {
protected:
    // The manager is not started here: the index is built at the start, so each test lays out its
    // files on disk first and then calls start().
    void SetUp() override {
        cFileFixture::SetUp();
        s_changed.clear();
        cFileManager::setFileChangedHook(recordChange);
    }
};

// ---- precedence -------------------------------------------------------------------------------

struct sSources {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* label;
    bool rootFile, rootPack, commonPack, commonFile;
    const char* first;   // what the name opens as
    const char* after;   // and after deleteFile of the shared file ("" when that fails)
};

class FileManagerPrecedenceTest : public FileManagerTest, public ::testing::WithParamInterface<sSources> {};

TEST_P(FileManagerPrecedenceTest, OneNameResolvesToTheHighestSource) {
    const sSources& s = GetParam();
    // Each source spells the name in a different letter case, so the case rules are tested along
    // with the precedence.
    if (s.rootFile) writeFile(root() / "Maps/Level.txt", "root file");
    if (s.rootPack) writeZip((root() / "base.pack").string(), {{"maps/level.txt", "root pack"}});
    // The manager has not started yet, so the shared directory may not exist when the pack is
    // written into it.
    std::filesystem::create_directories(common());
    if (s.commonPack) writeZip((common() / "user.pack").string(), {{"MAPS/LEVEL.TXT", "shared pack"}});
    if (s.commonFile) writeFile(common() / "maps/level.txt", "shared file");
    start();
    EXPECT_EQ(contentOf("maps/level.txt"), s.first);
    // Only a loose file in the shared directory can be deleted. With a pack or the root as the
    // sole source the call returns false and the name opens as before.
    EXPECT_EQ(files().deleteFile("maps/level.txt"), s.commonFile);
    if (*s.after) EXPECT_EQ(contentOf("Maps/Level.txt"), s.after);
    else EXPECT_FALSE(files().isExist("maps/level.txt"));
}

// The order, highest first, is shared file, shared pack, root pack, root file. In the first row,
// deleting the shared file uncovers the shared pack although both root sources hold the name too.
INSTANTIATE_TEST_SUITE_P(Sources, FileManagerPrecedenceTest,
    ::testing::Values(
        sSources {"AllFour", true, true, true, true, "shared file", "shared pack"},
        sSources {"NoSharedPack", true, true, false, true, "shared file", "root pack"},
        sSources {"NoPacks", true, false, false, true, "shared file", "root file"},
        sSources {"SharedFileOnly", false, false, false, true, "shared file", ""},
        sSources {"RootPackOverRootFile", true, true, false, false, "root pack", "root pack"},
        sSources {"SharedPackOverRootPack", false, true, true, false, "shared pack", "shared pack"}),
    [](const auto& param) { return std::string(param.param.label); });

// ---- names and packs --------------------------------------------------------------------------

TEST_F(FileManagerTest, LookupsIgnoreLetterCaseButNotTheSeparator) {
    writeFile(root() / "Sounds/Click.OGG", "click");
    start();
    EXPECT_EQ(contentOf("sounds/click.ogg"), "click");
    EXPECT_EQ(contentOf("SOUNDS/CLICK.OGG"), "click");
    // A lookup does not turn a backslash into a slash, though create, deleteFile and getFilesNames
    // accept one.
    EXPECT_FALSE(files().isExist("sounds\\click.ogg"));
    // The message quotes the lower-case key that was searched for, not the spelling passed in.
    EXPECT_EQ(errorOf([&] { files().open("Sounds/Missing.ogg"); }), "File \"sounds/missing.ogg\" not found.");
}

TEST_F(FileManagerTest, PacksDotFilesAndTheLaterPack) {
    // The pack's extension is recognised in capitals as well. Its "UI/" entry is a directory and
    // must not become a key, as the listing below shows.
    writeZip((root() / "X.PACK").string(), {{"UI/MainMenu.xml", "menu"}, {"UI/", ""}});
    writeZip((root() / "b.pack").string(), {{"same.txt", "from b"}});
    // This pack is written after b.pack but still loses to it, so the order comes from the names
    // and not from the time of writing.
    writeZip((root() / "a.pack").string(), {{"Same.txt", "from a"}});
    writeZip((root() / "empty.pack").string(), {});
    writeFile(root() / ".hidden.txt", "h");
    writeFile(root() / ".git/config", "c");
    writeFile(root() / "sub/.also.txt", "h");
    start();
    EXPECT_EQ(contentOf("ui/mainmenu.xml"), "menu");
    EXPECT_EQ(contentOf("same.txt"), "from b");   // of two packs the later name wins
    FILE_NAME_LIST keys;
    files().getIndexedFilenames("", keys, true);
    // Names starting with a dot, and everything in a folder starting with one, stay out of the
    // index, and so do the packs themselves. The constants file comes from the fixture.
    EXPECT_EQ(asVector(keys), (std::vector<String> {"same.txt", "sys/constants.xml", "ui/mainmenu.xml"}));
}

TEST_F(FileManagerTest, IndexedNameListings) {
    // uix.xml begins with the same two letters but lies outside the folder, so it shows that the
    // slash takes part in the match.
    for (const char* name : {"ui/a.xml", "ui/b.xml", "ui/deep/c.xml", "uix.xml"}) writeFile(root() / name, "x");
    start();
    FILE_NAME_LIST recursive, direct;
    files().getIndexedFilenames("UI/", recursive, true);
    files().getIndexedFilenames("ui/", direct, false);
    EXPECT_EQ(asVector(recursive), (std::vector<String> {"ui/a.xml", "ui/b.xml", "ui/deep/c.xml"}));
    // Without recursion, a key with a further slash after the prefix is left out.
    EXPECT_EQ(asVector(direct), (std::vector<String> {"ui/a.xml", "ui/b.xml"}));
}

TEST_F(FileManagerTest, FileNameAndExtension) {
    start();
    EXPECT_EQ(files().getFileName("A/B/Click.OGG"), "click.ogg");
    EXPECT_EQ(files().getFileName("Click"), "click");
    // The dot in the folder name does not count; only the file name is searched for an extension.
    EXPECT_EQ(files().getFileExt("a.b/Click.OGG"), "ogg");
    EXPECT_EQ(files().getFileExt("noext"), "");
}

// ---- the shared directory ---------------------------------------------------------------------

TEST_F(FileManagerTest, CreateMakesTheFileInTheSharedDirectoryAndShadowsAShippedOne) {
    writeFile(root() / "profiles/player.xml", "shipped");
    start();
    {
        // The name is stored in lower case with slashes. The inner block closes the file before
        // its content is read back.
        std::unique_ptr<iFile> file(files().create("Profiles\\Player.XML", true));
        file->write("mine", 4);
    }
    EXPECT_EQ(readFile(common() / "profiles/player.xml"), "mine");
    EXPECT_EQ(contentOf("profiles/player.xml"), "mine");
    // The hook receives the normalised key, once for the creation.
    EXPECT_EQ(s_changed, (std::vector<String> {"profiles/player.xml"}));
    EXPECT_TRUE(files().isCommonExist("profiles/player.xml"));
    // Unlike isExist, this check does not fold the letter case, so callers must pass the
    // lower-case key.
    EXPECT_FALSE(files().isCommonExist("Profiles/Player.XML"));
    // The folder and the file made by create are open to their owner only.
    EXPECT_EQ(modeOf(common() / "profiles"), 0700u);
    EXPECT_EQ(modeOf(common() / "profiles/player.xml"), 0600u);

    // Not truncating keeps the content; the wide form names the same file.
    std::unique_ptr<iFile>(files().create(u"PROFILES/player.xml", false)).reset();
    EXPECT_EQ(contentOf("profiles/player.xml"), "mine");
    // Deleting the shared copy brings the shipped one back.
    EXPECT_TRUE(files().deleteFile("Profiles/Player.xml"));
    EXPECT_EQ(contentOf("profiles/player.xml"), "shipped");
}

TEST_F(FileManagerTest, FilesNamesListsTheFilesOfOneIdOnly) {
    start();
    for (const char* name : {"profiles/00000001.xml", "profiles/00000001.save", "profiles/00000002.xml"}) {
        // The temporary pointer closes the new file at once; only its existence matters here.
        std::unique_ptr<iFile>(files().create(name, true)).reset();
    }
    // A folder, a pack and a dot file, all carrying the same id, must not be taken for files of
    // that id.
    std::filesystem::create_directories(common() / "profiles/00000001.dir");
    writeFile(common() / "profiles/00000001.pack", "");
    writeFile(common() / "profiles/.00000001.xml.tmp", "");
    // The last part of the argument is not a folder but the beginning of the file names wanted;
    // only what comes before it is the folder.
    for (const char* dir : {"profiles/00000001", "Profiles/00000001", "PROFILES\\00000001"}) {
        FILE_NAME_LIST names;
        files().getFilesNames(dir, names);
        EXPECT_EQ(asVector(names), (std::vector<String> {"00000001.save", "00000001.xml"})) << dir;
    }
    FILE_NAME_LIST all;
    files().getFilesNames("profiles/", all);
    // A trailing slash leaves an empty beginning, which matches the three created files but still
    // not the folder, the pack or the dot file.
    EXPECT_EQ(all.size(), 3u);
}

TEST_F(FileManagerTest, FileListWalksADiskDirectory) {
    start();
    for (const char* name : {"list/b.txt", "list/a.txt", "list/sub/c.txt", "list/.hidden", "list/.dir/d.txt"}) writeFile(common() / name, "");
    // getFileList takes a disk path, not a key, and puts it in front of each result unchanged, so
    // it ends with a slash here.
    const String base = files().getCommonDirectory() + "list/";
    FILE_NAME_LIST direct, all;
    files().getFileList(base, direct, false);
    files().getFileList(base, all, true);
    // The hidden file is left out of both lists, and the recursive one does not enter the hidden
    // folder.
    EXPECT_EQ(asVector(direct), (std::vector<String> {base + "a.txt", base + "b.txt"}));
    EXPECT_EQ(asVector(all), (std::vector<String> {base + "a.txt", base + "b.txt", base + "sub/c.txt"}));
}

TEST_F(FileManagerTest, NamesResolveThroughTheSpellingOnDisk) {
    // A directory made with capitals before the start: later files go into it, however spelt.
    writeFile(common() / "Profiles/Old.xml", "old");
    start();
    std::unique_ptr<iFile>(files().create("profiles/new.xml", true)).reset();
    // The new file joins the existing folder with the capital; a second folder in lower case would
    // split the files on a disk that tells the two apart.
    EXPECT_TRUE(std::filesystem::exists(common() / "Profiles/new.xml"));
    FILE_NAME_LIST names;
    files().getFilesNames("profiles/", names);
    // This listing returns the spelling on disk, unlike the index listing with its lower-case
    // keys, and so "Old.xml" sorts before "new.xml".
    EXPECT_EQ(asVector(names), (std::vector<String> {"Old.xml", "new.xml"}));
    EXPECT_TRUE(files().deleteFile("PROFILES/OLD.XML"));
    EXPECT_FALSE(std::filesystem::exists(common() / "Profiles/Old.xml"));
    EXPECT_FALSE(files().isExist("profiles/old.xml"));
    // A second deletion finds nothing and returns false without an error.
    EXPECT_FALSE(files().deleteFile("profiles/old.xml"));
}

TEST_F(FileManagerTest, UnsafeNamesAreRefusedAndTouchNothing) {
    writeFile(root() / "victim.txt", "safe");
    start();
    // This is the very place that "../outside.txt" leads to from the shared directory, so a name
    // that escaped would hit a real file.
    const std::filesystem::path outside = common().parent_path() / "outside.txt";
    writeFile(outside, "outside");
    // The names cover steps to the parent at the start and in the middle, an absolute path, an
    // empty part, a missing file name, an empty name and the backslash form.
    for (const char* name : {"../outside.txt", "a/../../outside.txt", "/tmp/x.txt", "a//b.txt", "a/", "", "..\\outside.txt"}) {
        // The message repeats the name as it was given, before any normalisation.
        EXPECT_EQ(errorOf([&] { files().create(name, true); }), String("File \"") + name + "\" can't be creating.") << name;
        // Deleting reports a refused name through its result, while create, moveFile and the XML
        // writer throw.
        EXPECT_FALSE(files().deleteFile(name)) << name;
        EXPECT_EQ(errorOf([&] { files().moveFile(name, "x.txt"); }).substr(0, 5), "File ") << name;
        EXPECT_EQ(errorOf([&] { writeWStringAsXml(name, u"<a/>"); }).substr(0, 5), "File ") << name;
    }
    EXPECT_EQ(readFile(outside), "outside");
    EXPECT_TRUE(files().isExist("victim.txt"));
    EXPECT_TRUE(s_changed.empty());
}

TEST_F(FileManagerTest, MoveFileStaysInTheSharedDirectory) {
    writeFile(root() / "a.txt", "shipped a");
    start();
    // The temporary lives until the end of the statement, so the file is written and closed before
    // it is moved.
    std::unique_ptr<iFile>(files().create("a.txt", true))->write("mine", 4);
    s_changed.clear();
    // Both names are normalised, and the missing target folder is created on the way.
    files().moveFile("A.txt", "Backup/B.TXT");
    EXPECT_EQ(readFile(common() / "backup/b.txt"), "mine");
    EXPECT_EQ(contentOf("backup/b.txt"), "mine");
    EXPECT_EQ(contentOf("a.txt"), "shipped a");   // what the moved file hid shows again
    // The hook hears of both keys, source first: the old name now opens as another file and the
    // new one has appeared.
    EXPECT_EQ(s_changed, (std::vector<String> {"a.txt", "backup/b.txt"}));
    EXPECT_EQ(errorOf([&] { files().moveFile("missing.txt", "c.txt"); }), "File \"missing.txt\" can't be moved into \"c.txt\".");
}

TEST_F(FileManagerTest, TheApplicationDirectoryComesFromTheConstants) {
    // With both attributes empty there is nothing to name the shared directory after, so the start
    // must fail.
    writeConstants("app_directory=\"\" window_title=\"\"");
    EXPECT_EQ(errorOf([&] { start(); }), "app_directory not defined.");
    // A failed start leaves no half-built manager behind as the instance.
    EXPECT_EQ(cFileManager::instance(), nullptr);
    writeConstants("window_title=\"Studio\\Game\"");
    // With app_directory absent the window title takes its place, and its backslash separates two
    // folder levels under the user's data directory.
    EXPECT_EQ(start().getCommonDirectory(), Platform::Headless::paths().m_userDataHome + "/Studio/Game/");
    EXPECT_TRUE(std::filesystem::is_directory(Platform::Headless::paths().m_userDataHome + "/Studio/Game"));
    EXPECT_EQ(files().getRootDirectory().back(), '/');
}

TEST_F(FileManagerTest, TheConstantsAreReadBeforeTheSharedDirectoryIsIndexed) {
    // A shared copy naming another directory cannot move the shared directory.
    writeFile(common() / "sys/constants.xml", "<c><game app_directory=\"Elsewhere\"/></c>");
    EXPECT_EQ(start().getCommonDirectory(), common().string() + "/");
}

// ---- the safe writer --------------------------------------------------------------------------

TEST_F(FileManagerTest, TheXmlWriterReplacesTheWholeFile) {
    start();
    // The first text is longer, so any part of it surviving the second write would show in the
    // size.
    writeWStringAsXml("sys/settings.xml", u"<a>a much longer old text</a>");
    s_changed.clear();
    writeWStringAsXml("sys/settings.xml", u"<b/>");
    // Two bytes of byte-order mark and four characters of two bytes each make 10. The length is
    // passed explicitly because the text contains zero bytes.
    EXPECT_EQ(readFile(common() / "sys/settings.xml"), std::string("\xff\xfe<\0b\0/\0>\0", 10));
    EXPECT_EQ(contentOf("sys/settings.xml").size(), 10u);
    EXPECT_EQ(s_changed, (std::vector<String> {"sys/settings.xml"}));
    EXPECT_EQ(modeOf(common() / "sys/settings.xml"), 0600u);
    // A single entry in the folder means that the writer's temporary file was renamed and not left
    // beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(common() / "sys"), std::filesystem::directory_iterator()), 1);
}

// Runs the write in a child process whose file-size limit stops it part-way.
int writeUnderSizeLimit(bool killed) {
    // The limits apply to a whole process and cannot be raised again without privileges, so they
    // are set in a child that inherits the started manager.
    const pid_t child = fork();
    if (child == 0) {
        // Keeps a child killed by the signal from writing a core file.
        const rlimit none {0, 0};
        setrlimit(RLIMIT_CORE, &none);
        // The text needs about 2000 bytes, so a limit of 64 is certain to stop it part-way.
        const rlimit small {64, 64};
        setrlimit(RLIMIT_FSIZE, &small);
        // By default the signal ends the process in the middle of the write. Ignored, it lets the
        // write call fail instead, and the writer's own error handling runs.
        if (!killed) signal(SIGXFSZ, SIG_IGN);
        const std::string message = errorOf([] { writeWStringAsXml("sys/settings.xml", WString(1000, u'x')); });
        // _exit ends the child without the destructors and exit handlers inherited from the
        // parent, which would otherwise run a second time. Status 0 stands for the expected
        // message alone.
        _exit(message == "File \"sys/settings.xml\" can't be creating." ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // This is the raw wait status; callers decode it with WIFSIGNALED or WIFEXITED.
    return status;
}

TEST_F(FileManagerTest, AWriteStoppedPartWayLeavesTheOldFileWhole) {
    start();
    writeWStringAsXml("sys/settings.xml", u"<old/>");
    const std::string old = readFile(common() / "sys/settings.xml");

    const int killed = writeUnderSizeLimit(true);
    EXPECT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGXFSZ) << killed;
    EXPECT_EQ(readFile(common() / "sys/settings.xml"), old);

    // Failing instead of dying: the temporary file goes too.
    for (const auto& e : std::filesystem::directory_iterator(common() / "sys")) {
        // The killed child could not remove its temporary file. It is cleared here so that the
        // count at the end speaks for the failing write alone.
        if (e.path().filename() != "settings.xml") std::filesystem::remove(e.path());
    }
    const int failed = writeUnderSizeLimit(false);
    // An exit status of 0 means that the writer threw the expected message in the child.
    EXPECT_TRUE(WIFEXITED(failed) && WEXITSTATUS(failed) == 0) << failed;
    EXPECT_EQ(readFile(common() / "sys/settings.xml"), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(common() / "sys"), std::filesystem::directory_iterator()), 1);
}

TEST_F(FileManagerTest, TheNextStartRemovesTheWritersStaleTemporaryFilesOnly) {
    start();
    writeWStringAsXml("sys/settings.xml", u"<old/>");
    // A write killed between the temporary file and its rename leaves the temporary file behind.
    const int killed = writeUnderSizeLimit(true);
    // An ASSERT, because everything after it depends on the temporary file that a killed write
    // leaves.
    ASSERT_TRUE(WIFSIGNALED(killed)) << killed;
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(common() / "sys")) left.push_back(e.path().filename());
    // The settings file and the temporary one.
    ASSERT_EQ(left.size(), 2u);
    // Beside it: the writer's pattern in another folder, and names that only look like it.
    writeFile(common() / "profiles/.profiles.xml.a1B2c3", "stale");
    // Each name breaks the pattern in one place: a suffix of five characters, a dash in the
    // suffix, no leading dot, a further extension after the suffix, and nothing between the two
    // dots.
    const char* const kept[] = {".profiles.xml.a1B2c", ".profiles.xml.a1-2c3", "profiles.xml.a1B2c3", ".x.a1B2c3.txt", "..a1B2c3"};
    for (const char* name : kept) writeFile(common() / "profiles" / name, "kept");
    // A folder stays even when its name fits the pattern, since only files are removed.
    std::filesystem::create_directories(common() / "profiles/.dir.a1B2c3");
    // A link is never followed out of the tree, nor removed.
    cTempDir outside;
    writeFile(outside.path() / ".outside.xml.a1B2c3", "elsewhere");
    // Following this link would lead the clean-up to a matching name outside the shared directory.
    std::filesystem::create_directory_symlink(outside.path(), common() / "link");
    // The link's own name fits the pattern too, so it would go if the clean-up judged by name
    // alone.
    std::filesystem::create_symlink(outside.path() / ".outside.xml.a1B2c3", common() / ".linked.xml.a1B2c3");

    restart();
    left.clear();
    for (const auto& e : std::filesystem::directory_iterator(common() / "sys")) left.push_back(e.path().filename());
    // The writer's leftover is gone and the real file remains.
    EXPECT_EQ(left, (std::vector<std::string> {"settings.xml"}));
    EXPECT_FALSE(std::filesystem::exists(common() / "profiles/.profiles.xml.a1B2c3"));
    for (const char* name : kept) EXPECT_TRUE(std::filesystem::exists(common() / "profiles" / name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(common() / "profiles/.dir.a1B2c3"));
    EXPECT_TRUE(std::filesystem::exists(outside.path() / ".outside.xml.a1B2c3"));
    EXPECT_TRUE(std::filesystem::is_symlink(common() / ".linked.xml.a1B2c3"));
}

TEST_F(FileManagerTest, DamagedCopiesTakeTheFirstFreeNameAndReplaceNone) {
    start();
    for (const char* content : {"first", "second", "third"}) {
        writeFile(common() / "Sys/Settings.xml", content);
        // The file was written straight to disk, so the manager has to build its index anew before
        // it knows the name.
        restart();
        s_changed.clear();
        files().setAside("sys/settings.xml");
        EXPECT_FALSE(files().isExist("sys/settings.xml"));
        // Only the first report is checked: the key that has disappeared comes before anything
        // else.
        EXPECT_EQ(s_changed.front(), "sys/settings.xml");
    }
    // The spelling on disk is kept.
    EXPECT_EQ(readFile(common() / "Sys/Settings.xml.damaged"), "first");
    // The first copy gets the bare suffix and numbering starts at 1 for the second, so each round
    // finds the earlier names taken and leaves those files as they are.
    EXPECT_EQ(readFile(common() / "Sys/Settings.xml.damaged.1"), "second");
    EXPECT_EQ(readFile(common() / "Sys/Settings.xml.damaged.2"), "third");
    // The copy set aside is indexed at once, under its lower-case key.
    EXPECT_TRUE(files().isCommonExist("sys/settings.xml.damaged.2"));
    EXPECT_EQ(errorOf([&] { files().setAside("sys/none.xml"); }), "File \"sys/none.xml\" can't be moved aside.");
    // A name leading out of the directory gets the same message as a missing file.
    EXPECT_EQ(errorOf([&] { files().setAside("../x.xml"); }), "File \"../x.xml\" can't be moved aside.");
}

} // namespace
