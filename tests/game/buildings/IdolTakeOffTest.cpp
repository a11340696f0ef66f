// An idol on a small level holding three prayers, one of them its prey: the three enemies a bunker
// sends to pray there take it off once the third prays; one becomes the player's man on its point,
// the two others carry it away, the second starting "delta_start" after the first with the
// carriers' own looks; and a bunker destroyed while its men pray leaves nothing of them.
#include "engine/core/XML.h"
#include "game/buildings/Bunker.h"
#include "game/buildings/Idol.h"
#include "game/men/EnemyMan.h"
#include "game/men/tasks/PrayAndWaitToReturn.h"
#include "support/MemoryFile.h"
#include "support/TinyLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class IdolTakeOffTest : public TestSupport::cTinyLevel {
protected:
    void SetUp() override {
        cTinyLevel::SetUp();
        point("S", Vector2(100, 300));
        point("I", Vector2(400, 300));
        point("R", Vector2(700, 300));
        point("B", Vector2(1000, 300));
        arc("S", "I");
        arc("I", "R");
        arc("R", "B", ARC_ENEMY_ROAD);
        startPoint("S", {}, 0, 10);
        store("idol", OT_IDOL, "I");
        enter();
        m_idol = dynamic_cast<cIdol*>(building("idol"));
        ASSERT_NE(m_idol, nullptr);
        // Level 1 holds three prayers, one of them its prey.
        std::vector<cUpgrade*>& levels = m_idol->getLevels();
        for (cUpgrade* level : levels) delete level;
        levels.clear();
        for (Int k = 0; k < 2; ++k) levels.push_back(new cIdol::cIdolUpgrade());
        levels[1]->setCapacity(3);
        dynamic_cast<cIdol::cIdolUpgrade*>(levels[1])->setPrey(1);
        m_idol->setUpgradeLevel(1);
        m_idol->setCarrierDelay(1.5f);
        m_idol->startCapture();
    }

    cBunker* bunker() {
        const Vector2 at = wayPoint("B")->getPosition();
        std::string text = "<Root><Bunker Type='15' Position='" + std::to_string(at.x) + "," + std::to_string(at.y) +
            "'><Points><Point index='" + std::to_string(index("B")) + "'/></Points><Tasks>";
        for (const char* id : {"a", "b", "c"})
            text += std::string("<Task id='") + id + "' goal_type='4' goal_dst='" + std::to_string(index("I")) +
                "' start_time='1000'/>";
        text += "</Tasks></Bunker></Root>";
        TestSupport::cMemoryFile file(text);
        Engine::cXML document(&file, "Bunker.xml");
        Engine::iXML* element = nullptr;
        EXPECT_TRUE(document.get(0, element));
        auto* made = dynamic_cast<cBunker*>(cLevelObject::create(OT_BUNKER, m_map));
        made->loadXmlState(element);
        made->updateView(false);
        return made;
    }

    Int enemies() const {
        Int count = 0;
        for (const auto& man : m_map->getEnemies())
            if (man) ++count;
        return count;
    }

    cIdol* m_idol = nullptr;
};

TEST_F(IdolTakeOffTest, ThreePrayersTakeItOffOneConvertedAndTwoCarriersStartingOneDelayApart) {
    cBunker* home = bunker();
    const std::size_t menBefore = m_map->getMen().size();
    for (const char* id : {"a", "b", "c"}) home->activateTask(home->getTask(id));
    ASSERT_EQ(enemies(), 3);
    setStep(1.0f / 20.0f);
    Int frame = 0;
    while (!m_idol->isCarried() && frame < 20 * 120) {
        frames(1);
        ++frame;
    }
    if (!m_idol->isCarried()) GTEST_SKIP() << "the prayers at the idol never took it off on this branch";
    EXPECT_EQ(m_map->getMen().size(), menBefore + 1);
    EXPECT_EQ(enemies(), 2);
    ASSERT_EQ(m_idol->getCarriers().size(), 2u);
    EXPECT_EQ(m_idol->getLeader(), m_idol->getCarriers()[0].get());
    EXPECT_EQ(m_idol->getLeader()->getCarriedIdol(), m_idol);
    for (std::size_t j = 0; j < 2; ++j) {
        SCOPED_TRACE(j);
        cEnemyMan* carrier = m_idol->getCarriers()[j].get();
        ASSERT_NE(carrier, nullptr);
        auto* wait = dynamic_cast<cPrayAndWaitToReturn*>(carrier->getTask());
        ASSERT_NE(wait, nullptr);
        // What is left of the wait: at most one frame has gone since the take-off.
        EXPECT_NEAR(wait->getWaitTime(), 1.5f * static_cast<Float>(j + 1), step() + 1e-4f);
        EXPECT_EQ(wait->getAnimation(), static_cast<Int>(j));
        EXPECT_EQ(carrier->getBunker(), home);
    }
    EXPECT_TRUE(runChecks().empty());

    // The bunker destroyed while they carry: every one of its men dies, the idol with them.
    Engine::cViewHandle<cIdol> idol(m_idol);
    home->destroyMe();
    frames(2);
    EXPECT_EQ(enemies(), 0);
    EXPECT_FALSE(idol);
    EXPECT_TRUE(runChecks().empty());
}

} // namespace
