// The loading screen over the sample data: the log loaded a step a frame under a bar that shows the
// part loaded before the frame, the continuation run once and never from the constructor (also for
// an empty or a missing log), one screen at a time, the shared music switched or left alone, and
// the two shipped logs loading every entry as its kind.
#include "game/shell/LogLoad.h"

#include "engine/core/FileManager.h"
#include "engine/core/Strings.h"
#include "engine/sound/Channel.h"
#include "support/Errors.h"
#include "support/ShellFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;
using namespace TestSupport;

namespace {

Int g_continued = 0;
// The bar when the continuation runs, in the frame the screen ends.
Float g_barAtEnd = -1;
void onLoaded() {
    ++g_continued;
    if (cLogLoad* screen = cLogLoad::instance()) g_barAtEnd = screen->getProgress()->m_currentValue;
}

class LogLoadTest : public cShellFixture {
protected:
    void SetUp() override {
        cShellFixture::SetUp();
        g_continued = 0;
        writeLog("ten.xml", 10);
        writeLog("empty.xml", 0);
        startShell();
    }
    // A log of that many small documents.
    void writeLog(const char* _name, int _entries) {
        std::string log = "<ResourceLog>";
        for (int k = 0; k < _entries; ++k) {
            const std::string path = "Logged/d" + std::to_string(k) + ".xml";
            writeFile(root() / path, "<D/>");
            log += "<Tag Path='" + path + "' Type='1'/>";
        }
        writeFile(root() / _name, log + "</ResourceLog>");
    }
    // The path of the music playing now, empty for none.
    static String musicPlaying() {
        cChannel* channel = cLogLoad::getMusicChannel();
        return channel && channel->isPlaying() ? channel->getSound()->getName() : String();
    }
};

TEST_F(LogLoadTest, TenEntriesAtStepThreeLoadOnFourFramesUnderTheBarOfTheFrameBefore) {
    auto* screen = new cLogLoad("ten.xml", &onLoaded, 3, 0);
    EXPECT_EQ(screen->getTotal(), 10u);
    std::vector<Float> bar;
    std::vector<UInt> loaded;
    std::vector<Int> continued;
    for (int k = 0; k < 3; ++k) {
        frame();
        bar.push_back(screen->getProgress()->m_currentValue);
        loaded.push_back(screen->getLoaded());
        continued.push_back(g_continued);
    }
    frame(); // the last entry; the screen goes after this frame
    bar.push_back(g_barAtEnd);
    continued.push_back(g_continued);
    EXPECT_EQ(bar, (std::vector<Float>{0, 30, 60, 90}));
    EXPECT_EQ(loaded, (std::vector<UInt>{3, 6, 9}));
    EXPECT_EQ(continued, (std::vector<Int>{0, 0, 0, 1}));
    EXPECT_FALSE(cLogLoad::instance());
    frame();
    EXPECT_EQ(g_continued, 1);
    // Every entry is cached now: the next get takes it up without reading the file again.
    std::filesystem::remove(root() / "Logged/d9.xml");
    cache().getXML("Logged/d9.xml")->release();
}

TEST_F(LogLoadTest, AnEmptyOrAMissingLogContinuesOnceOnTheFirstFrameWithAFullBar) {
    for (const char* log : {"empty.xml", "missing.xml"}) {
        SCOPED_TRACE(log);
        g_continued = 0;
        g_barAtEnd = -1;
        new cLogLoad(log, &onLoaded, 3, 0);
        EXPECT_EQ(g_continued, 0); // never from within the constructor
        frame();
        EXPECT_EQ(g_continued, 1);
        EXPECT_EQ(g_barAtEnd, 100); // a log without entries shows a full bar
        frame();
        frame();
        EXPECT_EQ(g_continued, 1);
        EXPECT_FALSE(cLogLoad::instance());
    }
    // Another loading screen follows, and it runs as well.
    new cLogLoad("missing.xml", &onLoaded, 3, 0);
    frame();
    EXPECT_EQ(g_continued, 2);
}

TEST_F(LogLoadTest, ASecondScreenWhileOneExistsThrows) {
    new cLogLoad("missing.xml", &onLoaded, 3, 0);
    EXPECT_EQ(errorOf([] { new cLogLoad("missing.xml", &onLoaded, 3, 0); }), "Object already exist.");
}

TEST_F(LogLoadTest, MusicOneRestartsTheMainMenuMusicZeroLeavesItAndTheOtherValuesPlayTheGameMusic) {
    new cLogLoad("missing.xml", nullptr, 3, 1);
    EXPECT_EQ(musicPlaying(), "sounds/music_loop.ogg");
    const Int first = cLogLoad::getMusicChannel()->getChannelId();
    frame();
    frame();
    new cLogLoad("missing.xml", nullptr, 3, 1);
    EXPECT_EQ(musicPlaying(), "sounds/music_loop.ogg");
    const Int restarted = cLogLoad::getMusicChannel()->getChannelId();
    EXPECT_NE(restarted, first);
    EXPECT_EQ(cChannel::getLiveCount(), 1u); // the first channel stopped and went
    frame();
    frame();
    new cLogLoad("missing.xml", nullptr, 3, 0);
    EXPECT_EQ(cLogLoad::getMusicChannel()->getChannelId(), restarted);
    frame();
    frame();
    new cLogLoad("missing.xml", nullptr, 8, 2);
    EXPECT_EQ(musicPlaying(), "sounds/game_loop.ogg");
}

TEST_F(LogLoadTest, ADocumentWithoutTheMusicStopsTheOldAndStartsNone) {
    new cLogLoad("missing.xml", nullptr, 3, 1);
    ASSERT_TRUE(cLogLoad::getMusicChannel());
    frame();
    frame();
    writeFile(root() / "UI/Load.xml", "<Load Visible='1' Enable='1'/>");
    cache().releaseResource("ui/load.xml");
    for (Int music : {1, 2}) {
        new cLogLoad("missing.xml", &onLoaded, 3, music);
        EXPECT_FALSE(cLogLoad::getMusicChannel());
        EXPECT_EQ(cChannel::getLiveCount(), 0u);
        frame();
        frame();
    }
    EXPECT_EQ(g_continued, 2);
}

TEST_F(LogLoadTest, EveryEntryOfTheShippedLogsLoadsAsItsType) {
    for (const char* log : {"reslog_mainmenu.xml", "reslog_strategic.xml"}) {
        SCOPED_TRACE(log);
        new cLogLoad(log, &onLoaded, 3, 0);
        ASSERT_TRUE(frames(40, [] { return cLogLoad::instance() == nullptr; }));
        iXML* document = cache().getXML(log);
        ASSERT_GT(document->getChildCount(), 5u);
        RESOURCE_MAP cached;
        cache().getResourceList(cached);
        for (UInt k = 0; k < document->getChildCount(); ++k) {
            iXML* tag = nullptr;
            ASSERT_TRUE(document->get(k, tag));
            String path;
            Int type = -1;
            fromString(path, (*tag)[u"Path"]);
            fromString(type, (*tag)[u"Type"]);
            const auto it = cached.find(lowerCase(path));
            ASSERT_NE(it, cached.end()) << path;
            EXPECT_EQ(it->second->getType(), type) << path;
        }
        document->release();
    }
}

} // namespace
