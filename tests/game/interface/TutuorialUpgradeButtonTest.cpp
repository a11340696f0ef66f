// The upgrade button with a tutorial tip: it asks for its tip, an arrow at itself in the level,
// in every frame in which it is enabled and buyable, and closes the tip pointing at it when it is
// destroyed.
#include "game/interface/TutuorialUpgradeButton.h"

#include "game/services/TutorialManager.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class TutuorialUpgradeButtonTest : public TestSupport::cLevelFixture {
protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        m_tutorial = startTutorial();
        m_button = new cTutuorialUpgradeButton(nullptr);
        m_button->setTipIndex(60);
        m_button->show();
        m_button->enable();
    }
    Int asked() const {
        Int count = 0;
        for (const auto& request : m_tutorial->getShowRequests())
            if (request.tip == 60) ++count;
        return count;
    }

    cTutorialManager* m_tutorial = nullptr;
    cTutuorialUpgradeButton* m_button = nullptr;
};

TEST_F(TutuorialUpgradeButtonTest, ItAsksForItsTipAtItselfOnlyWhileEnabledAndBuyable) {
    m_button->process();
    EXPECT_EQ(asked(), 0);
    m_button->setBuyable(true);
    m_button->process();
    m_button->process();
    ASSERT_EQ(asked(), 2);
    const cTutorialManager::sShowRequest& request = m_tutorial->getShowRequests().back();
    EXPECT_EQ(request.kind, 1);
    EXPECT_EQ(request.control.get(), m_button);
    EXPECT_TRUE(request.inLevel);
    EXPECT_TRUE(request.hasOffset);
    EXPECT_EQ(request.offset, Vector2(0, 0));
    EXPECT_EQ(request.flag, 0);
    m_button->disable();
    m_button->process();
    EXPECT_EQ(asked(), 2);
}

TEST_F(TutuorialUpgradeButtonTest, DestroyedItClosesTheTipPointingAtItAndNoOther) {
    auto* other = new cTutuorialUpgradeButton(nullptr);
    delete other;
    EXPECT_EQ(m_tutorial->getStopCount(), 0);
    m_tutorial->setPointedNowAt(m_button);
    delete m_button;
    EXPECT_EQ(m_tutorial->getStopCount(), 1);
    EXPECT_EQ(m_tutorial->getPointed(), nullptr);
}

} // namespace
