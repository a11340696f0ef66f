// Going back over the start point's bridge, one table: with no level to go back to every piece shows
// the disabled look on hover, tip 30 is never asked and a click asks nothing; the cursor on the
// control panel or at the top edge makes a click and a hover do nothing; with a level to go back to
// a click asks "go_back", Yes leaves for it carrying nothing and without the level-completed flag,
// No gives the level its input back.
#include "game/buildings/StartPoint.h"

#include "StartPointFixture.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"
#include "game/interface/ControlPanel.h"
#include "game/shell/YesNoExt.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;
using namespace TestSupport;

namespace {

enum class eCursor { Free, OnPanel, AtTop };
enum class eAnswer { None, Yes, No };

struct sGoBackRow {
    const char* what;
    Int prevLevel;
    eCursor cursor;
    eAnswer answer;
    Bool asks; // the click opens the question
    Bool hovers; // the hover sets the pieces' look
    Bool usable; // the look a hover shows: usable, or the disabled look
    Bool tip30; // the back button asks for tip 30
};

const sGoBackRow kRows[] = {
    {"NoLevelToGoBackTo", -1, eCursor::Free, eAnswer::None, false, true, false, false},
    {"OnThePanel", 0, eCursor::OnPanel, eAnswer::None, false, false, false, true},
    {"AtTheTopEdge", 0, eCursor::AtTop, eAnswer::None, false, false, false, true},
    {"Yes", 0, eCursor::Free, eAnswer::Yes, true, true, true, true},
    {"No", 0, eCursor::Free, eAnswer::No, true, true, true, true},
};

class GoBackTest : public cStartPointLevel, public ::testing::WithParamInterface<sGoBackRow> {
protected:
    // The question's pictures.
    void SetUp() override {
        m_dataDirs.push_back("Textures/Demo");
        cStartPointLevel::SetUp();
    }
    cYesNoExt* question() const {
        for (cView* view : cView::getLiveViews())
            if (auto* dialog = dynamic_cast<cYesNoExt*>(view);
                dialog && !dialog->isFadingOut() && !cScavenger::isDiscarded(dialog))
                return dialog;
        return nullptr;
    }
};

TEST_P(GoBackTest, TheBridgeAsksToGoBackOnlyWhereItLeadsAndTheCursorIsOnTheField) {
    const sGoBackRow& row = GetParam();
    prototype({});
    enterWith(Vector2(240, 300), 180, 0, row.prevLevel);
    ASSERT_TRUE(untilBorn(600));
    cStartPoint* s = start();
    s->showBridge(true);
    ASSERT_GT(s->getTiles().size(), 2u);

    // Tip 30: asked in every frame while the back button shows and the start point leads back.
    tutorial().clearShowRequests();
    ASSERT_TRUE(frames(2));
    const auto tips = requestsOf(cTutuorialBackButton::TIP);
    EXPECT_EQ(tips.size(), row.tip30 ? 2u : 0u);
    if (row.tip30 && !tips.empty()) {
        EXPECT_EQ(tips.back().kind, 1);
        EXPECT_EQ(tips.back().control.get(), s->getBackButton());
    }

    switch (row.cursor) {
        case eCursor::Free: UI::getCursorPosition() = Vector2(400, 300); break;
        case eCursor::OnPanel: {
            const Vector2 onPanel(305, 40);
            ASSERT_TRUE(tacticMap()->getControlPanel()->pointInRect(onPanel));
            UI::getCursorPosition() = onPanel;
            break;
        }
        case eCursor::AtTop: UI::getCursorPosition() = Vector2(400, 0); break;
    }

    // A hover over a copied tile: every piece changes together, or none does.
    for (const auto& tile : s->getTiles()) tile->setUsable(!row.usable);
    cTileButton* piece = s->getTiles()[2].get();
    cStartPoint::onGoBackHover(piece);
    for (const auto& tile : s->getTiles()) EXPECT_EQ(tile->getUsable(), row.hovers ? row.usable : !row.usable);
    cStartPoint::onGoBackUnHover(piece);

    const Int unbinds = tacticMap()->getUnbindAllCount();
    cStartPoint::onGoBackClick(piece);
    EXPECT_EQ(tacticMap()->getDialogOpen(), row.asks);
    cYesNoExt* dialog = question();
    EXPECT_EQ(dialog != nullptr, row.asks);
    EXPECT_EQ(tacticMap()->getUnbindAllCount(), unbinds + (row.asks ? 1 : 0));
    if (!dialog) return;
    EXPECT_FALSE(tacticMap()->isEnabled());
    EXPECT_TRUE(tacticMap()->isPaused());

    const Int binds = tacticMap()->getBindAllCount();
    if (row.answer == eAnswer::Yes)
        cStartPoint::onGoBackConfirmed(dialog);
    else
        cStartPoint::onGoBackDeclided(dialog);
    EXPECT_TRUE(tacticMap()->getControlPanel()->isEnabled() || row.answer == eAnswer::Yes);
    EXPECT_EQ(question(), nullptr);
    EXPECT_FALSE(tacticMap()->getLevelCompleted());
    if (row.answer == eAnswer::Yes) {
        // Leaving for level 0 with nothing carried.
        EXPECT_EQ(tacticMap()->getNextLevel(), 0);
        EXPECT_EQ(tacticMap()->getToMove(), sResourceCargo());
        EXPECT_TRUE(tacticMap()->isZoomingOut());
    } else {
        EXPECT_TRUE(tacticMap()->isEnabled());
        EXPECT_FALSE(tacticMap()->getDialogOpen());
        EXPECT_EQ(tacticMap()->getBindAllCount(), binds + 1);
        EXPECT_TRUE(tacticMap()->isBound());
        EXPECT_FALSE(tacticMap()->isZoomingOut());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, GoBackTest, ::testing::ValuesIn(kRows), [](const auto& _info) { return std::string(_info.param.what); });

} // namespace
