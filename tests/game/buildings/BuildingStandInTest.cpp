// The buildings' parts the men and the level use until their subsystem is built: the waiting
// ellipse from the prototype and where it lies on the screen, and the start point's caravan, which
// comes at once, bears the first men on the start point's way point and shows the control panel.
#include "game/buildings/StartPoint.h"

#include "game/buildings/Warehouse.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/TacticMap.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/Man.h"
#include "support/LevelFixture.h"

#include <cmath>

using namespace Engine;

namespace {

class BuildingStandInTest : public TestSupport::cLevelFixture {
protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        startLevel();
        cTacticMap::POINT_TABLE& points = m_map->getPoints();
        points.assign(2, sPointInfo());
        for (Int i = 0; i < 2; ++i) {
            points[static_cast<std::size_t>(i)].index = i;
            points[static_cast<std::size_t>(i)].Pos = Vector2(300.0f * static_cast<Float>(i + 1), 300);
        }
    }
    template <class T>
    T* make(Int _type, const std::string& _entry) {
        auto* object = dynamic_cast<T*>(cLevelObject::create(_type, m_map));
        EXPECT_NE(object, nullptr);
        if (object) object->loadXmlState(TestSupport::parseXml(_entry).get());
        return object;
    }
};

TEST_F(BuildingStandInTest, TheWaitingEllipseLiesAroundTheBuildingAsTheMapShowsIt) {
    auto* start = make<cStartPoint>(OT_START_POINT, R"(<B Position="300,200"><Points><Point index="0"/></Points></B>)");
    ASSERT_NE(start, nullptr);
    // The shipped prototype's half-axes.
    EXPECT_FLOAT_EQ(start->getEllipseA(), 36.0f);
    EXPECT_FLOAT_EQ(start->getEllipseB(), 18.0f);
    struct sCase {
        Float angle;
        Vector2 viewOffset;
        Vector2 expected;
    };
    const Float pi = 3.14159265f;
    const sCase cases[] = {
        {0, {0, 0}, {336, 200}},
        {pi / 2, {0, 0}, {300, 218}},
        {pi, {40, 10}, {224, 190}},
        {-pi / 2, {-20, 5}, {320, 177}},
    };
    for (const sCase& c : cases) {
        m_map->setViewOffset(c.viewOffset);
        const Vector2 at = start->getEllipsePoint(c.angle);
        EXPECT_NEAR(at.x, c.expected.x - m_map->getScrollOffset(), 1e-3f) << c.angle;
        EXPECT_NEAR(at.y, c.expected.y, 1e-3f) << c.angle;
    }
}

TEST_F(BuildingStandInTest, TheCaravanThatHasComeBearsTheFirstMenAndShowsThePanel) {
    auto* start = make<cStartPoint>(
        OT_START_POINT, R"(<B Position="300,300" MenAmount="3" MaxAmount="8"><Points><Point index="0"/></Points></B>)");
    ASSERT_NE(start, nullptr);
    cControlPanel* panel = m_map->getControlPanel();
    ASSERT_NE(panel, nullptr);
    panel->hide();
    start->startCaravan();
    EXPECT_TRUE(start->isArriving());
    EXPECT_EQ(start->getMenBorn(), 0);
    start->onCaravanCame();
    EXPECT_FALSE(start->isArriving());
    EXPECT_EQ(start->getMenBorn(), 1);
    ASSERT_EQ(m_map->getMen().size(), 3u);
    for (const auto& man : m_map->getMen()) {
        ASSERT_TRUE(man.isValid());
        EXPECT_EQ(man->getCurrentPoint(), 0);
        EXPECT_TRUE(man->getVisible());
    }
    // They wait around the start point, free.
    EXPECT_EQ(start->cArrangementUnit::getMen().size(), 3u);
    EXPECT_EQ(m_map->getFreeMen().size(), 3u);
    EXPECT_EQ(m_map->getMenAmount(), 3);
    // The level's stock counted again: the panel shows the men against the start point's limit.
    EXPECT_EQ(panel->getMenText(), u"3/8");
    EXPECT_TRUE(panel->getVisible());
    EXPECT_EQ(panel->getMen(), 3);
}

} // namespace
