// Attack targets over the test level object on the level screen's stand-in: the marker and the
// icon loaded hidden and scrolling with the map, the icon placed by its offset, damage, a bullet in
// flight when its target goes, the view update, the marker's click choosing the target, the
// tutorial's tips 37 and 46, no target without a level screen, and no view left behind by a
// thousand targets.
#include "game/level/Target.h"

#include "game/buildings/Bullet.h"
#include "game/level/TutorialTargetUI.h"
#include "game/level/TutuorialPicture.h"
#include "support/LevelFixture.h"

using namespace Engine;
using TestSupport::cTestLevelObject;
using TestSupport::parseXml;

namespace {

class TargetTest : public TestSupport::cLevelFixture {
protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        startLevel();
        m_target =
            makeObject("<L Visible='1' Enable='1' position='300,300' size='37,37' Picture='Textures/card.png'/>");
        m_target->aTarget::loadXML();
    }
    cTestLevelObject* m_target = nullptr;
};

TEST_F(TargetTest, AfterLoadingBothViewsAreHiddenAndScrollWithTheMapAndTheIconStandsAtItsOffset) {
    cTutorialTargetUI* button = m_target->getTargetButton();
    cTutuorialPicture* icon = m_target->getAttackIcon();
    ASSERT_TRUE(button && icon);
    EXPECT_FALSE(button->getVisible());
    EXPECT_FALSE(icon->getVisible());
    EXPECT_EQ(button->getParent(), m_map);
    EXPECT_EQ(button->getOwner(), m_target);
    EXPECT_EQ(m_target->getAttackIconOffset(), Vector2(0, -40));
    m_target->showAttack(true);
    EXPECT_TRUE(icon->getVisible());
    EXPECT_EQ(icon->getPosition(), Vector2(300, 260));
    m_target->showTarget(true);
    EXPECT_TRUE(button->getVisible());
    EXPECT_EQ(button->getPosition(), Vector2(300, 300));
    m_map->dragMap(-25);
    EXPECT_EQ(icon->getPosition(), Vector2(275, 260));
    EXPECT_EQ(button->getPosition(), Vector2(275, 300));
    m_target->setAttackIconOffset(Vector2(5, 5));
    m_target->showTarget(Vector2(0, 0), 10, false);
    EXPECT_FALSE(button->getVisible());
}

TEST_F(TargetTest, DamageHidesTheShownIconAndPlaysDestroy) {
    m_target->showAttack(true);
    const std::size_t before = playing();
    m_target->damage();
    EXPECT_FALSE(m_target->getAttackIcon()->getVisible());
    EXPECT_EQ(playing(), before + 1);
}

TEST_F(TargetTest, ATargetDestroyedOrDeletedWithABulletInFlightLeavesTheBulletWithoutATarget) {
    auto* bullet = new cBullet(m_target, m_map);
    EXPECT_EQ(m_target->getIncomingBullet(), bullet);
    m_target->destroyMe();
    EXPECT_EQ(bullet->getTarget(), nullptr);

    cTestLevelObject* other = makeObject("<L/>");
    auto* second = new cBullet(other, m_map);
    delete other;
    EXPECT_EQ(second->getTarget(), nullptr);
    // A bullet that goes first leaves its target.
    auto* third = new cBullet(m_target, m_map);
    delete third;
    EXPECT_EQ(m_target->getIncomingBullet(), nullptr);
}

TEST_F(TargetTest, TheViewUpdateChangesNothingWhenShowingAndHidesIconAndMarkerWhenHiding) {
    m_target->showAttack(true);
    m_target->showTarget(true);
    m_target->aTarget::updateView(false);
    EXPECT_TRUE(m_target->getAttackIcon()->getVisible());
    EXPECT_TRUE(m_target->getTargetButton()->getVisible());
    m_target->aTarget::updateView(true);
    EXPECT_FALSE(m_target->getAttackIcon()->getVisible());
    EXPECT_FALSE(m_target->getTargetButton()->getVisible());
}

TEST_F(TargetTest, AClickOnTheMarkerReachesTheLevelScreenThenStopsTheTipThatPointsAtIt) {
    cTutorialManager* tutorial = startTutorial();
    cTutorialTargetUI* button = m_target->getTargetButton();
    m_target->showTarget(true);
    button->enable();
    tutorial->setPointedNowAt(button);
    // While a target is being chosen the click chooses this one and ends the choice.
    m_map->setTargetMode(true);
    moveTo(300, 300);
    press();
    release();
    EXPECT_EQ(m_target->getChosenCount(), 1);
    EXPECT_FALSE(m_map->getTargetMode());
    EXPECT_EQ(tutorial->getStopCount(), 1);
    // Not pointed at: the click still reaches the screen, no tip is stopped; nothing is being
    // chosen, so nothing is chosen.
    moveTo(600, 500);
    moveTo(300, 300);
    press();
    release();
    EXPECT_EQ(m_target->getChosenCount(), 1);
    EXPECT_EQ(tutorial->getStopCount(), 1);
    // A release off the marker is no click.
    m_map->setTargetMode(true);
    press();
    moveTo(600, 500);
    release();
    EXPECT_EQ(m_target->getChosenCount(), 1);
    EXPECT_TRUE(m_map->getTargetMode());
}

TEST_F(TargetTest, HidingOrDestroyingTheMarkerOrTheIconStopsTheTipThatPointsAtIt) {
    cTutorialManager* tutorial = startTutorial();
    m_target->showTarget(true);
    tutorial->setPointedNowAt(m_target->getAttackIcon());
    m_target->showTarget(false);
    EXPECT_EQ(tutorial->getStopCount(), 0);
    m_target->showTarget(true);
    tutorial->setPointedNowAt(m_target->getTargetButton());
    m_target->showTarget(false);
    EXPECT_EQ(tutorial->getStopCount(), 1);
    tutorial->setPointedNowAt(m_target->getAttackIcon());
    delete m_target;
    m_target = nullptr;
    frame();
    EXPECT_EQ(tutorial->getStopCount(), 2);
}

TEST_F(TargetTest, Tips37And46AreAskedWithTheTablesArgumentsAndOnlyWhenTheyMayBe) {
    cTutorialManager* tutorial = startTutorial();
    cTutorialTargetUI* button = m_target->getTargetButton();
    cTutuorialPicture* icon = m_target->getAttackIcon();
    const auto asked = [&](Int _tip) {
        Int n = 0;
        for (const cTutorialManager::sShowRequest& r : tutorial->getShowRequests()) {
            if (r.tip != _tip) continue;
            ++n;
            EXPECT_EQ(r.kind, _tip == 37 ? 2 : 1);
            EXPECT_EQ(r.control.get(), _tip == 37 ? static_cast<cView*>(button) : static_cast<cView*>(icon));
            EXPECT_TRUE(r.inLevel);
            EXPECT_TRUE(r.hasOffset);
            EXPECT_EQ(r.offset, Vector2(0, 0));
            EXPECT_EQ(r.flag, 0);
        }
        return n;
    };
    // Loaded hidden and inactive: neither is processed.
    frame();
    EXPECT_EQ(asked(37), 0);
    EXPECT_EQ(asked(46), 0);
    // The marker asks on every frame it is processed.
    m_target->showTarget(true);
    frame();
    frame();
    EXPECT_EQ(asked(37), 2);
    // The icon only while it is shown and active with its parents.
    icon->enable();
    frame();
    EXPECT_EQ(asked(46), 0);
    m_target->showAttack(true);
    frame();
    EXPECT_EQ(asked(46), 1);
    m_map->disable();
    tutorial->clearShowRequests();
    frame();
    EXPECT_EQ(asked(46), 0);
    EXPECT_EQ(asked(37), 0);
}

TEST_F(TargetTest, WithoutALevelScreenATargetCannotBeMadeAndTheErrorSaysWhy) {
    delete m_target;
    m_target = nullptr;
    delete m_map;
    m_map = nullptr;
    std::string trace;
    try {
        new cTestLevelObject(nullptr);
    } catch (const std::string& e) {
        trace = e;
    }
    EXPECT_EQ(trace.substr(0, trace.find('\n')), "An attack target needs the level screen, and there is none.");
    EXPECT_NE(trace.find("aTarget::aTarget()"), std::string::npos) << trace;
}

TEST_F(TargetTest, AThousandTargetsMadeAndDeletedLeaveNoViewAliveOnceTheFrameEnds) {
    frame();
    const std::size_t before = cView::getLiveViews().size();
    const std::size_t registered = m_map->getCreated().size();
    for (int k = 0; k < 1000; ++k) {
        cTestLevelObject* object = makeObject("<L Visible='1' Enable='1'/>");
        object->aTarget::loadXML();
        object->showAttack(true);
        delete object;
    }
    frame();
    EXPECT_EQ(cView::getLiveViews().size(), before);
    EXPECT_EQ(m_map->getCreated().size(), registered);
}

} // namespace
