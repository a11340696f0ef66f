// The tutorial manager: its tip records from "Tutorial/Tutorial.xml" (the last element as tip 62
// too), the switch from the constants, the tips' states new, done, reset and cleared, and their 244
// bytes read back; the stand-ins of the pointed control, the show requests and stopping the tip.
#include "game/services/TutorialManager.h"

#include "engine/core/BufferReader.h"
#include "engine/core/BufferWriter.h"
#include "engine/core/Constants.h"
#include "engine/core/Strings.h"
#include "engine/resource/ResourceManager.h"
#include "support/Errors.h"
#include "support/FileFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;
using namespace TestSupport;

namespace {

class TutorialManagerTest : public cFileFixture {
protected:
    void TearDown() override {
        m_tutorial.reset();
        m_constants.reset();
        m_cache.reset();
        cFileFixture::TearDown();
    }
    // The manager over a document whose "Tips" holds these elements, with these constants of
    // section "Tutorial" (none: no such section).
    cTutorialManager& tutorial(const std::string& tips, const std::string& section = "") {
        m_tutorial.reset();
        m_constants.reset();
        m_cache.reset();
        writeFile(root() / "sys/constants.xml",
                  "<constants><game app_directory='Quorvin'/>" + (section.empty() ? "" : "<Tutorial " + section + "/>") + "</constants>");
        writeFile(root() / "Tutorial/Tutorial.xml", "<T Visible='1' Enable='1'>" + tips + "</T>");
        restart();
        m_cache = std::make_unique<cResourceManager>();
        m_constants = std::make_unique<cConstants>("sys/constants.xml");
        m_tutorial = std::make_unique<cTutorialManager>();
        return *m_tutorial;
    }
    // n tip elements, element k with the timer k.
    static std::string tipList(int n) {
        std::string out = "<Tips>";
        for (int k = 0; k < n; ++k) out += "<Tip Timer='" + std::to_string(k) + "'><Text>tip " + std::to_string(k) + "</Text></Tip>";
        return out + "</Tips>";
    }

    std::unique_ptr<cResourceManager> m_cache;
    std::unique_ptr<cConstants> m_constants;
    std::unique_ptr<cTutorialManager> m_tutorial;
};

TEST_F(TutorialManagerTest, aTipsAttributesAndTextAreLoadedAndAViewWithoutParentIsMade) {
    cTutorialManager& t = tutorial("<Tips><Tip Center='400 300' TextMult='1.5' TextInterlinear='0.8' Timer='2.5'><Text>Build a road</Text></Tip>"
                                   "<Tip/></Tips>");
    const sTipData& first = t.getTip(0);
    EXPECT_EQ(first.index, 0);
    EXPECT_EQ(first.text, u"Build a road");
    EXPECT_EQ(first.center, Vector2(400.0f, 300.0f));
    EXPECT_EQ(first.textMult, 1.5f);
    EXPECT_EQ(first.textInterlinear, 0.8f);
    EXPECT_EQ(first.timer, 2.5f);
    EXPECT_EQ(first.timeLeft, 2.5f);
    EXPECT_FALSE(first.armed);
    // An element without attributes or text keeps the defaults.
    const sTipData& second = t.getTip(1);
    EXPECT_EQ(second.index, 1);
    EXPECT_TRUE(second.text.empty());
    EXPECT_EQ(second.textMult, -1.0f);
    EXPECT_EQ(second.timer, 0.0f);
    EXPECT_EQ(t.getTip(2).index, -1);
    EXPECT_EQ(t.getParent(), nullptr);
    EXPECT_TRUE(t.getVisible());
    EXPECT_TRUE(t.isEnabled());
    EXPECT_EQ(cTutorialManager::instance(), &t);
}

TEST_F(TutorialManagerTest, theLastElementIsAlsoTip62AndWith62ElementsTip61StaysUnloaded) {
    struct sCase {
        int elements;
        Float tip62Timer;   // the timer of the last element
    };
    for (const sCase& c : {sCase {62, 61.0f}, sCase {61, 60.0f}, sCase {3, 2.0f}, sCase {70, 69.0f}}) {
        SCOPED_TRACE(c.elements);
        cTutorialManager& t = tutorial(tipList(c.elements));
        EXPECT_EQ(t.getTip(61).index, -1);
        EXPECT_EQ(t.getTip(62).index, 62);
        EXPECT_EQ(t.getTipTimer(62), c.tip62Timer);
        EXPECT_EQ(t.getTip(62).text, u"tip " + stringToWString(std::to_string(static_cast<int>(c.tip62Timer))));
        const int loaded = std::min(c.elements, 61);
        EXPECT_EQ(t.getTip(loaded - 1).index, loaded - 1);
        EXPECT_EQ(t.getTipTimer(loaded - 1), static_cast<Float>(loaded - 1));
        if (loaded < 61) {
            EXPECT_EQ(t.getTip(loaded).index, -1);
        }
    }
}

TEST_F(TutorialManagerTest, theSwitchComesFromTheConstantsAndAMissingTipListLeavesTheDefaults) {
    EXPECT_TRUE(tutorial("").getEnable());   // no key: enabled
    EXPECT_EQ(m_tutorial->getTip(62).index, -1);
    EXPECT_FALSE(tutorial(tipList(1), "enable='0'").getEnable());
    m_tutorial->setEnable(true);
    EXPECT_TRUE(m_tutorial->getEnable());
}

TEST_F(TutorialManagerTest, aMissingDocumentIsAnErrorNamingIt) {
    start();
    m_cache = std::make_unique<cResourceManager>();
    std::string error;
    try {
        cTutorialManager t;
    } catch (const std::string& e) {
        error = e;
    }
    EXPECT_NE(error.find("File \"tutorial/tutorial.xml\" not found."), std::string::npos) << error;
    EXPECT_NE(error.find("\ncTutorialManager::cTutorialManager()"), std::string::npos) << error;
    EXPECT_EQ(cTutorialManager::instance(), nullptr);
}

TEST_F(TutorialManagerTest, doneResetAndClearedTipsAndTheStatesReadBackFromTheirBytes) {
    cTutorialManager& t = tutorial(tipList(62));
    EXPECT_FALSE(t.isDone(0));
    t.setDone(0);
    t.setDone(60);
    t.setDone(61);   // no state: nothing happens
    t.setDone(-1);
    t.setDone(63);
    EXPECT_TRUE(t.isDone(0));
    EXPECT_TRUE(t.isDone(60));
    EXPECT_FALSE(t.isDone(61));
    EXPECT_FALSE(t.isDone(62));

    std::vector<unsigned char> bytes;
    cBufferWriter out(&bytes);
    t.save(out);
    ASSERT_EQ(bytes.size(), cTutorialManager::STATE_BYTES);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[240], 2);

    t.resetTip(60);
    EXPECT_FALSE(t.isDone(60));
    EXPECT_EQ(t.getState(60), cTutorialManager::STATE_NEW);
    t.clearTips();
    EXPECT_FALSE(t.isDone(0));
    EXPECT_EQ(t.getTip(5).timeLeft, 5.0f);

    bytes[4] = 7;   // neither new nor done
    cBufferReader in(&bytes);
    t.load(in);
    EXPECT_TRUE(t.isDone(0));
    EXPECT_TRUE(t.isDone(60));
    EXPECT_EQ(t.getState(1), 7);
    EXPECT_FALSE(t.isDone(1));
    EXPECT_TRUE(in.atEnd());
}

} // namespace

namespace {

// The stand-ins until tips open: the pointed control that tests set decides which view may be
// pressed, requests to show a tip are recorded and refused, and stopping the tip clears the pointed
// control.
TEST_F(TutorialManagerTest, thePointedControlGatesThePressesRequestsAreRecordedAndStoppingClearsIt) {
    cTutorialManager& t = tutorial("");
    cView a(nullptr), b(nullptr);
    EXPECT_TRUE(t.canPressButton(&a));
    EXPECT_TRUE(t.canPressButton(&b));
    t.setPointedNowAt(&a);
    EXPECT_TRUE(t.canPressButton(&a));
    EXPECT_FALSE(t.canPressButton(&b));
    EXPECT_TRUE(t.isPointedNowAt(&a));
    EXPECT_FALSE(t.isPointedNowAt(&b));
    const Vector2 offset(3, 4);
    EXPECT_FALSE(t.checkAndShow(37, 2, &b, true, &offset, 1));
    EXPECT_FALSE(t.checkAndShow(53, 0, nullptr, false, nullptr, 0));
    ASSERT_EQ(t.getShowRequests().size(), 2u);
    const cTutorialManager::sShowRequest& r = t.getShowRequests().front();
    EXPECT_EQ(r.tip, 37);
    EXPECT_EQ(r.kind, 2);
    EXPECT_EQ(r.control.get(), &b);
    EXPECT_TRUE(r.inLevel);
    EXPECT_TRUE(r.hasOffset);
    EXPECT_EQ(r.offset, offset);
    EXPECT_EQ(r.flag, 1);
    EXPECT_FALSE(t.getShowRequests().back().hasOffset);
    t.stopCurrentTip();
    EXPECT_EQ(t.getStopCount(), 1);
    EXPECT_FALSE(t.getPointed());
    EXPECT_TRUE(t.canPressButton(&b));
    // A pointed control that dies points nowhere.
    {
        cView gone(nullptr);
        t.setPointedNowAt(&gone);
        EXPECT_FALSE(t.canPressButton(&a));
    }
    EXPECT_TRUE(t.canPressButton(&a));
    for (int k = 0; k < 300; ++k) t.checkAndShow(k, 1, nullptr, true, nullptr, 0);
    EXPECT_EQ(t.getShowRequests().size(), cTutorialManager::MAX_SHOW_REQUESTS);
    EXPECT_EQ(t.getShowRequests().back().tip, 299);
}

} // namespace
