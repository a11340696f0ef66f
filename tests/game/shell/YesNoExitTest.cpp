// The exit question over the sample data, with a scripted cursor: where the Yes button is pushed,
// how fast it moves, that it rests under a hovering cursor so a click confirms, the bees that
// follow the hovered answer, and one answer however many arrive in a frame.
#include "game/shell/YesNoExit.h"

#include "support/ShellFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;
using namespace TestSupport;

namespace {

Float distance(const Vector2& _a, const Vector2& _b) { return std::hypot(_a.x - _b.x, _a.y - _b.y); }

int s_yes = 0;
int s_no = 0;
void countYes(cView*) { ++s_yes; }
void countNo(cView*) { ++s_no; }

class YesNoExitTest : public cShellFixture {
protected:
    void SetUp() override {
        cShellFixture::SetUp();
        startShell();
        s_yes = s_no = 0;
        m_dialog = new cYesNoExit(nullptr);
        m_dialog->setYesCallback(&countYes);
        m_dialog->setNoCallback(&countNo);
        m_home = m_dialog->getHome();
        placeCursor(Vector2(20, 20));
        frame();
    }
    Vector2 yes() const { return m_dialog->getYesButton()->getPosition(); }
    // Which bees are visible, first to third.
    std::string bees() const {
        std::string shown;
        for (std::size_t k = 0; k < cYesNoExit::BEE_COUNT; ++k) shown += m_dialog->getBee(k)->isVisible() ? '1' : '0';
        return shown;
    }

    cYesNoExit* m_dialog = nullptr;
    Vector2 m_home;
};

TEST_F(YesNoExitTest, TheTargetLiesOnTheLineFromTheCursorAndFallsHomeFromEightyUnits) {
    EXPECT_EQ(m_home, Vector2(310, 360));
    EXPECT_EQ(yes(), m_home);
    struct sCase {
        Vector2 cursor;
        Vector2 target;
    };
    const sCase cases[] = {
        {{270, 360}, {325, 360}}, // 40 units to the left: pushed 15 to the right
        {{310, 400}, {310, 345}}, // 40 below: 15 up
        {{230, 360}, {310, 360}}, // 80 away: home
        {{100, 100}, {310, 360}}, // far away: home
        {{310, 360}, {310, 360}}, // right on the centre: no direction, no push
    };
    for (const sCase& c : cases) {
        const Vector2 target = m_dialog->targetFor(c.cursor);
        EXPECT_NEAR(target.x, c.target.x, 1e-4) << c.cursor.x << "," << c.cursor.y;
        EXPECT_NEAR(target.y, c.target.y, 1e-4) << c.cursor.x << "," << c.cursor.y;
    }
}

TEST_F(YesNoExitTest, ACursorMovingStraightAtTheButtonPushesItAtMostThirtyUnitsAtTheSpeedLimit) {
    // The cursor comes from the left along the button's line to its home, 2 units a frame, without
    // a mouse event, so the button never takes its hover state.
    Float furthest = 0;
    for (Int k = 0; k < 60; ++k) {
        const Vector2 before = yes();
        placeCursor(Vector2(std::min(static_cast<Float>(230 + 2 * k), m_home.x), 360), false);
        frame(50);
        EXPECT_LE(distance(before, yes()), 120 * 0.05f + 1e-3f);
        furthest = std::max(furthest, distance(yes(), m_home));
        EXPECT_LE(distance(yes(), m_home), 30 + 1e-3f);
        EXPECT_GE(yes().x, m_home.x); // away from the cursor
    }
    EXPECT_GT(furthest, 20);
    // Far away, it drifts home at no more than 120 units a second.
    placeCursor(Vector2(700, 100), false);
    for (Int k = 0; k < 20; ++k) {
        const Vector2 before = yes();
        frame(50);
        EXPECT_LE(distance(before, yes()), 6 + 1e-3f);
    }
    EXPECT_EQ(yes(), m_home);
}

TEST_F(YesNoExitTest, AHoveringCursorHoldsTheButtonSoAClickConfirmsOnce) {
    placeCursor(Vector2(290, 360), false);
    for (Int k = 0; k < 10; ++k) frame();
    const Vector2 pushed = yes();
    EXPECT_GT(distance(pushed, m_home), 5);
    // The cursor put on the button with a mouse event: the button is hovered and stays.
    placeCursor(pushed);
    for (Int k = 0; k < 5; ++k) frame();
    EXPECT_EQ(m_dialog->getYesButton()->getState(), eButtonState::Hover);
    EXPECT_EQ(yes(), pushed);
    click(m_dialog->getYesButton());
    EXPECT_EQ(s_yes, 1);
    EXPECT_EQ(s_no, 0);
}

TEST_F(YesNoExitTest, TheBeesFollowTheHoveredAnswer) {
    EXPECT_EQ(bees(), "100");
    const Vector2 no = m_dialog->getNoButton()->getPosition();
    placeCursor(no);
    frame();
    EXPECT_EQ(bees(), "010");
    placeCursor(Vector2(400, 550));
    frame();
    EXPECT_EQ(bees(), "100");
    placeCursor(yes());
    frame();
    EXPECT_EQ(bees(), "001");
    placeCursor(Vector2(400, 550));
    frame();
    EXPECT_EQ(bees(), "100");
}

TEST_F(YesNoExitTest, YesAndNoInOneFrameAnswerOnce) {
    // What the input service does with two answers listed for the same frame.
    cYesNoExit::onYes(m_dialog->getYesButton());
    cYesNoExit::onNo(m_dialog->getNoButton());
    cYesNoExit::onYes(m_dialog->getYesButton());
    EXPECT_EQ(s_yes, 1);
    EXPECT_EQ(s_no, 0);
}

TEST_F(YesNoExitTest, WithoutFunctionsEitherAnswerHidesTheDialog) {
    auto* dialog = new cYesNoExit(nullptr);
    EXPECT_TRUE(dialog->isVisible());
    cYesNoExit::onNo(dialog->getNoButton());
    EXPECT_FALSE(dialog->isVisible());
}

} // namespace
