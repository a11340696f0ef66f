// The resource cache: one entry per lower-cased path, kinds, reference counts and clearing,
// rewritten files, resource logs.
#include "engine/resource/ResourceManager.h"

#include "engine/core/StringFile.h"
#include "engine/core/Strings.h"
#include "engine/core/XML.h"
#include "support/Errors.h"
#include "support/FileFixture.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace TestSupport;

namespace {

// Stands in for a kind built elsewhere: the file's bytes, read through the file manager.
template <Int Type>
class cFakeResource : public iResource {
public:
    explicit cFakeResource(const String& path) : iResource(path) {
        std::unique_ptr<iFile> file(cFileManager::instance()->open(path));
        const std::vector<char> bytes = readWholeFile(file.get(), path);
        m_content.assign(bytes.begin(), bytes.end());
        ++s_made;
    }
    Int getType() override { return Type; }
    void preUpdate() override { ++s_preUpdates; }
    void update() override { ++s_updates; }

    std::string m_content;
    // Each instantiation has its own three counters, so loading a mesh leaves cFakeTexture's
    // numbers alone. They are static and outlive a test, which is why SetUp zeroes the texture
    // ones.
    inline static int s_made = 0;
    inline static int s_preUpdates = 0;
    inline static int s_updates = 0;
};

using cFakeTexture = cFakeResource<RT_TEXTURE>;
using cFakeMesh = cFakeResource<RT_MESH>;
using cFakeSound = cFakeResource<RT_SOUND>;

class ResourceManagerTest : public cFileFixture {
protected:
    void SetUp() override {
        cFileFixture::SetUp();
        standInResourceKind({RT_TEXTURE, [](const String& p) -> iResource* { return new cFakeTexture(p); }, true});
        standInResourceKind({RT_MESH, [](const String& p) -> iResource* { return new cFakeMesh(p); }, true});
        standInResourceKind({RT_SOUND, [](const String& p) -> iResource* { return new cFakeSound(p); }, false});
        cFakeTexture::s_made = cFakeTexture::s_preUpdates = cFakeTexture::s_updates = 0;
        writeFile(root() / "Textures/Back.png", "back");
        writeFile(root() / "UI/Menu.xml", "<menu title='old'><b/></menu>");
    }
    void TearDown() override {
        m_cache.reset();
        standInResourceKind({RT_TEXTURE, nullptr, false});
        standInResourceKind({RT_MESH, nullptr, false});
        standInResourceKind({RT_SOUND, nullptr, false});
        cFileFixture::TearDown();
    }
    // Built on first use, so a test can write its files before the file manager starts. After
    // m_cache.reset() the next call makes a new, empty cache over the file manager that is already
    // running, as the log test does.
    cResourceManager& cache() {
        if (!m_cache) {
            if (!cFileManager::instance()) start();
            m_cache = std::make_unique<cResourceManager>();
        }
        return *m_cache;
    }
    // The tests compare whole vectors, which relies on the map handing out its entries in path
    // order and not in the order of loading: SingleDeletions loads the texture first and still
    // expects the sound first.
    std::vector<String> cachedPaths() {
        RESOURCE_MAP list;
        cache().getResourceList(list);
        std::vector<String> paths;
        for (const auto& [path, resource] : list) paths.push_back(path);
        return paths;
    }

    std::unique_ptr<cResourceManager> m_cache;
};

// Both spellings lower-case to textures/back.png, so the second get finds the entry of the first
// and raises its count from 1 to 2.
TEST_F(ResourceManagerTest, OnePathOneEntryCountedPerGet) {
    iResource* a = cache().getTexture("Textures/Back.PNG");
    iResource* b = cache().getTexture("textures/back.png");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->getCount(), 2);
    EXPECT_EQ(a->getName(), "textures/back.png");
    EXPECT_EQ(cache().getResourceName(a), "textures/back.png");
    EXPECT_EQ(cachedPaths(), (std::vector<String> {"textures/back.png"}));
    // No other normalisation: a backslash names another, here missing, file.
    EXPECT_EQ(errorOf([&] { cache().getTexture("textures\\back.png"); }), "File \"textures\\back.png\" not found.");
    EXPECT_EQ(cachedPaths(), (std::vector<String> {"textures/back.png"}));
}

TEST_F(ResourceManagerTest, AnotherKindIsRefusedAndChangesNothing) {
    iResource* texture = cache().getTexture("textures/back.png");
    // Each refusal has to leave the count alone: it is still 1 after two refused gets, and would
    // be 3 if both had added a reference.
    EXPECT_EQ(errorOf([&] { cache().getMesh("Textures/Back.png"); }), "Wrong resource type.");
    EXPECT_EQ(errorOf([&] { cache().getXML("textures/back.png"); }), "Wrong resource type.");
    EXPECT_EQ(texture->getCount(), 1);
    EXPECT_EQ(cachedPaths(), (std::vector<String> {"textures/back.png"}));
    EXPECT_EQ(cache().getTexture("textures/back.png"), texture);
}

TEST_F(ResourceManagerTest, UnheldResourcesStayUntilCleared) {
    iResource* texture = cache().getTexture("textures/back.png");
    EXPECT_TRUE(texture->release());
    EXPECT_FALSE(texture->isUsed());
    EXPECT_EQ(cache().getTexture("textures/back.png"), texture);   // still cached, taken up again
    texture->release();
    cache().clearUseless();
    EXPECT_TRUE(cachedPaths().empty());
    cache().getTexture("textures/back.png")->release();
    // One load came from the first get and one from the get after the clear. The get in between
    // found the cached object, otherwise this would be 3.
    EXPECT_EQ(cFakeTexture::s_made, 2);   // read again after the clear

    // A document survives however often it is released.
    iXML* menu = cache().getXML("ui/menu.xml");
    EXPECT_TRUE(menu->release());
    EXPECT_TRUE(menu->release());
    cache().clear();
    cache().clearUseless();
    EXPECT_EQ(cachedPaths(), (std::vector<String> {"ui/menu.xml"}));
    EXPECT_EQ(cache().getXML("UI/Menu.xml"), menu);
}

TEST_F(ResourceManagerTest, SingleDeletions) {
    writeFile(root() / "sounds/click.ogg", "ogg");
    iResource* texture = cache().getTexture("textures/back.png");
    cache().getSound("Sounds/Click.ogg");
    cache().unloadUselessResource("textures/back.png");   // still held
    EXPECT_EQ(cachedPaths(), (std::vector<String> {"sounds/click.ogg", "textures/back.png"}));
    texture->release();
    cache().unloadUselessResource("Textures/Back.png");   // exact paths only
    EXPECT_EQ(cachedPaths().size(), 2u);
    cache().unloadUselessResource("textures/back.png");
    EXPECT_EQ(cachedPaths(), (std::vector<String> {"sounds/click.ogg"}));
    // A deleted resource is not found again: the next get loads it afresh.
    cache().getTexture("Textures/Back.png")->release();
    EXPECT_EQ(cachedPaths(), (std::vector<String> {"sounds/click.ogg", "textures/back.png"}));
    cache().unloadUselessResource("textures/back.png");
    // The sound still has the reference taken by getSound, and goes all the same. A pointer kept
    // from that get would dangle after this call.
    cache().deleteAllSoundResource();   // held or not
    EXPECT_TRUE(cachedPaths().empty());
}

TEST_F(ResourceManagerTest, DeviceResourcesAndKindsByExtension) {
    writeFile(root() / "a.Mesh", "m");
    cache().getTexture("textures/back.png");
    cache().preResetGraphics();
    cache().restoreGraphics();
    cache().refresh();
    EXPECT_EQ(cFakeTexture::s_preUpdates, 2);
    EXPECT_EQ(cFakeTexture::s_updates, 2);

    EXPECT_EQ(cache().getResourceByExtension("Textures/Back.PNG")->getType(), RT_TEXTURE);
    EXPECT_EQ(cache().getResourceByExtension("ui/menu.xml")->getType(), RT_XML);
    EXPECT_EQ(cache().getResourceByExtension("a.Mesh")->getType(), RT_MESH);
    // Neither file was written, yet the answer is null and not a not-found error: the extension
    // decides before a file is looked for.
    EXPECT_EQ(cache().getResourceByExtension("a.txt"), nullptr);
    EXPECT_EQ(cache().getResourceByExtension("noextension"), nullptr);
    // Without the module that loads fonts (the renderer registers them when it starts), none load.
    registerResourceKind({RT_FONT, nullptr, false});
    EXPECT_EQ(errorOf([&] { cache().getFont("x.fnt"); }), "No loader for resource kind 2.");

    // Made directly with the path of a cached texture, this object is still unknown, so the name
    // is found by the object and not by its path.
    cFakeTexture unknown("textures/back.png");
    EXPECT_EQ(errorOf([&] { cache().getResourceName(&unknown); }), "Unknown resource.");
}

TEST_F(ResourceManagerTest, ARewrittenFileIsReadAgain) {
    iXML* old = cache().getXML("ui/menu.xml");
    EXPECT_EQ((*old)[u"title"], u"old");
    {
        // The block closes the file before the next get. The path has a backslash and capitals,
        // and creating it must still reach the entry kept as ui/menu.xml, or the next get would
        // return the old document.
        std::unique_ptr<iFile> file(files().create("UI\\Menu.xml", true));
        const std::string text = "<menu title='new'/>";
        file->write(text.data(), static_cast<UInt>(text.size()));
    }
    iXML* fresh = cache().getXML("ui/menu.xml");
    EXPECT_EQ((*fresh)[u"title"], u"new");
    writeWStringAsXml("ui/menu.xml", u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><menu title='newer'/>");
    EXPECT_EQ((*cache().getXML("ui/menu.xml"))[u"title"], u"newer");
    // A reader still holding the old document finds it whole until the cache goes.
    EXPECT_EQ((*old)[u"title"], u"old");
}

TEST_F(ResourceManagerTest, ALogWrittenAndReadBackLoadsEveryEntry) {
    writeFile(root() / "textures/a&b.png", "amp");
    cache().getTexture("textures/back.png");
    cache().getTexture("Textures/A&B.png");
    cache().getXML("ui/menu.xml");
    cache().resourcesToLog("reslog_test.xml");
    // In UTF-16 little-endian each character here takes two bytes. The length 4 is spelled out
    // because a string built from the literal alone would stop at the first null.
    EXPECT_EQ(readFile(common() / "reslog_test.xml").substr(0, 4), std::string("<\0?\0", 4));   // no byte-order mark

    m_cache.reset();
    cache();
    // The log is built directly and not through getXML, so it is no entry of the cache and the
    // list can be expected empty afterwards.
    std::unique_ptr<cXML> log(new cXML("reslog_test.xml"));
    ASSERT_EQ(log->getNodeCount("Tag"), 3u);
    cache().logToResources(log.get(), 0, 0);
    EXPECT_TRUE(cachedPaths().empty());
    // A last argument of 10 goes beyond the three tags and loading just stops at the final one,
    // while the 0 above loads nothing.
    cache().logToResources(log.get(), 0, 10);
    EXPECT_EQ(cachedPaths(), (std::vector<String> {"textures/a&b.png", "textures/back.png", "ui/menu.xml"}));
    EXPECT_EQ(cache().getTexture("textures/back.png")->getCount(), 1);   // the log's reference was given back
}

TEST_F(ResourceManagerTest, LogChildrenWithoutAKindAreSkipped) {
    // ui/menu.xml exists, so its absence from the list comes from the tags: one has no Type, one
    // the unknown 7 and one an empty Type. Only the first tag loads. log.xml is listed because
    // getXML caches it.
    writeFile(root() / "log.xml", "<ResourceLog><Tag Path='textures/back.png' Type='0'/><Tag Path='ui/menu.xml'/>"
                                  "<Tag Path='ui/menu.xml' Type='7'/><Tag Path='ui/menu.xml' Type=''/></ResourceLog>");
    iXML* log = cache().getXML("log.xml");
    cache().logToResources(log, 0, log->getNodeCount());
    EXPECT_EQ(cachedPaths(), (std::vector<String> {"log.xml", "textures/back.png"}));
}

TEST_F(ResourceManagerTest, AnEmptyCacheWritesAnEmptyLog) {
    cache().resourcesToLog("empty.xml");
    const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<ResourceLog>\n</ResourceLog>";
    EXPECT_EQ(readFile(common() / "empty.xml"), toUtf16LeBytes(stringToWString(expected)));
}

} // namespace

// A module's kind loads until a stand-in is put before it, and again once the stand-in is gone;
// documents need no module; a kind taken out of the registry has no loader.
TEST_F(ResourceManagerTest, KindsComeFromTheModulesThatRegisterThem) {
    using cModuleFont = cFakeResource<RT_FONT>;
    using cStandInFont = cFakeResource<RT_ANIMATION>;   // another class, to tell the two apart
    writeFile(root() / "Fonts/A.fnt", "a");
    writeFile(root() / "Fonts/B.fnt", "b");
    registerResourceKind({RT_FONT, [](const String& p) -> iResource* { return new cModuleFont(p); }, false});
    EXPECT_NE(dynamic_cast<cModuleFont*>(cache().getFont("fonts/a.fnt")), nullptr);
    // The second font is used because fonts/a.fnt is already cached and would come back as the
    // module's object without a loader being asked.
    standInResourceKind({RT_FONT, [](const String& p) -> iResource* { return new cStandInFont(p); }, false});
    EXPECT_NE(dynamic_cast<cStandInFont*>(cache().getFont("fonts/b.fnt")), nullptr);
    standInResourceKind({RT_FONT, nullptr, false});
    cache().releaseResource(String("fonts/b.fnt"));
    EXPECT_NE(dynamic_cast<cModuleFont*>(cache().getFont("fonts/b.fnt")), nullptr);
    registerResourceKind({RT_FONT, nullptr, false});
    EXPECT_EQ(errorOf([&] { cache().getFont("fonts/c.fnt"); }), "No loader for resource kind 2.");
    EXPECT_NE(dynamic_cast<cXML*>(cache().getXML("UI/Menu.xml")), nullptr);
}
