// The mouse on level 0 through the input service, with the scripted cursor and left button: a road
// dragged from point 1 to point 3 and built, refused and left unbuilt; the map dragged with its
// cursor, a release outside the window, a level as wide as the screen and a tip refusing the
// release mid-drag; the drag cursor made or replaced; the catapult's targets on a level of its own;
// the removal of roads.
#include "game/level/TacticMap.h"

#include "engine/core/Profile.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/ui/Storage.h"
#include "game/buildings/PlayerCatapult.h"
#include "game/buildings/StartPoint.h"
#include "game/buildings/Upgrade.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/UpgradePrice.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/GoalsList.h"
#include "game/level/TutorialTargetUI.h"
#include "game/level/UpgradableUnit.h"
#include "game/level/WayPoint.h"
#include "game/men/Goal.h"
#include "game/men/Man.h"
#include "game/roads/DraggedRoad.h"
#include "game/roads/EnemyBridgeRoad.h"
#include "game/roads/EnemyFence.h"
#include "game/roads/Road.h"
#include "game/roads/RoadEnemy.h"
#include "game/roads/RoadPlan.h"
#include "game/roads/TransRoad.h"
#include "game/services/GameSounds.h"
#include "game/services/TutorialManager.h"
#include "game/shell/Game.h"
#include "game/shell/GameMenu.h"
#include "game/shell/StrategicMap.h"
#include "support/LevelFixture.h"
#include "support/ShellFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Engine;
using namespace TestSupport;

namespace {

class MapInputTest : public cShellFixture {
protected:
    void SetUp() override {
        cShellFixture::SetUp();
        startShell();
        if (!cGameSounds::instance()) m_gameSounds = std::make_unique<cGameSounds>();
        new cProfile(u"Ann");
        new cGame(nullptr, false);
        ASSERT_TRUE(frames(40, [] { return cStrategicMap::instance() != nullptr; }));
        frame();
        m_world = cStrategicMap::instance();
        m_level = cTacticMap::instance();
        ASSERT_TRUE(m_level);
    }
    // Level 0 entered from its node, once its zoom has ended and the map's handlers are bound.
    void enterLevel() {
        click(m_world->getNode(0));
        // The zoom stepped to its end as frames would.
        for (int k = 0; k < 1000 && m_level->isZoomingIn(); ++k) m_level->rollIncreaseEffect(0.25f);
        ASSERT_TRUE(m_level->isBound());
        frame();
    }
    cWayPoint* wayPoint(Int _point) { return m_level->getPoints()[static_cast<std::size_t>(_point)].wayPoint; }
    // Where the point is shown.
    Vector2 at(Int _point) { return wayPoint(_point)->getPosition(); }
    // The cursor moved to the point and the frame run.
    void moveTo(const Vector2& _at) {
        placeCursor(_at);
        frame();
    }
    // The cursor moved there in that many steps, a frame each.
    void moveInSteps(const Vector2& _to, int _steps) {
        const Vector2 from = UI::getCursorPosition();
        for (int k = 1; k <= _steps; ++k) {
            const Float f = static_cast<Float>(k) / static_cast<Float>(_steps);
            moveTo(Vector2(from.x + (_to.x - from.x) * f, from.y + (_to.y - from.y) * f));
        }
    }
    void press() {
        Platform::Headless::input().mouseButton(0, true);
        frame();
    }
    void release() {
        Platform::Headless::input().mouseButton(0, false);
        frame();
    }
    UInt cursor() { return window().m_cursor; }
    // Every live dragged road.
    std::size_t draggedRoads() {
        std::size_t count = 0;
        for (cView* view : cView::getLiveViews())
            if (auto* road = dynamic_cast<cDraggedRoad*>(view); road && !cScavenger::isDiscarded(road)) ++count;
        return count;
    }
    // A road of the registry of that kind between the points, first end first.
    cRoad* makeRoad(Int _type, Int _first, Int _second) {
        auto* road = dynamic_cast<cRoad*>(cLevelObject::create(_type, m_level));
        road->setConnectionPoint(_first, _second);
        return road;
    }
    template <class T>
    static std::set<std::pair<Int, Int>> ends() {
        std::set<std::pair<Int, Int>> out;
        for (T* road : cStorage<T, 0>::snapshot()) out.insert({road->getPoint1(), road->getPoint2()});
        return out;
    }

    // The game sounds go before the resource cache that holds their sounds.
    void TearDown() override {
        for (cView* view : cView::getLiveViews()) discard(view, ENGINE_WHERE);
        cScavenger::free();
        m_gameSounds.reset();
        cShellFixture::TearDown();
    }

    std::unique_ptr<cGameSounds> m_gameSounds;
    // The quads the last frame drew, each as its centre and its first edge's length.
    struct sQuad {
        Vector2 centre;
        Float width;
    };
    std::vector<sQuad> drawnQuads() {
        std::vector<sQuad> out;
        Platform::Headless::cRecordingDevice& device = *Platform::Headless::gpu().m_device;
        UInt buffer = 0, stride = 0;
        for (const Platform::Headless::sGpuRecord& r : device.m_log) {
            if (r.call == Platform::Headless::eGpuCall::StreamSource) {
                buffer = r.a;
                stride = r.b;
            }
            if (r.call != Platform::Headless::eGpuCall::DrawIndexed || stride != sizeof(sSpriteVertex)) continue;
            const auto* v = reinterpret_cast<const sSpriteVertex*>(device.m_buffers.at(buffer).bytes.get());
            for (UInt k = r.b; k + 3 < r.b + r.c; k += 4)
                out.push_back({Vector2((v[k].x + v[k + 3].x) / 2, (v[k].y + v[k + 3].y) / 2),
                    std::hypot(v[k + 1].x - v[k].x, v[k + 1].y - v[k].y)});
        }
        return out;
    }
    // One frame drawn afresh; whether a quad of about that width (any, when below 0) was drawn
    // centred within a pixel of the place.
    void drawFrame() {
        Platform::Headless::gpu().m_device->m_log.clear();
        frame();
    }
    bool drawnAt(const std::vector<sQuad>& _quads, const Vector2& _centre, Float _width = -1) {
        for (const sQuad& q : _quads)
            if (std::hypot(q.centre.x - _centre.x, q.centre.y - _centre.y) <= 1.0f &&
                (_width < 0 || std::fabs(q.width - _width) <= 1.0f))
                return true;
        return false;
    }

    cStrategicMap* m_world = nullptr;
    cTacticMap* m_level = nullptr;
};

// ---- the dragged road ------------------------------------------------------------------------

TEST_F(MapInputTest, ARoadDraggedFromPointOneToPointThreeIsPricedShownAndBuilt) {
    enterLevel();
    const Long lastTransaction = cGoalsList::newTransaction();
    cStartPoint* start = m_level->getStartPoint();
    ASSERT_TRUE(start);
    moveTo(at(1));
    press();
    cDraggedRoad* road = m_level->getDraggedRoad();
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->getType(), OT_DRAGGED_ROAD);
    EXPECT_EQ(road->getPoint1(), 1);
    EXPECT_TRUE(road->getVisible());
    // The preview is laid in view coordinates: it is not one of the scrolled controls.
    const std::vector<cView*> scrolled = m_level->getCreated();
    EXPECT_EQ(std::count(scrolled.begin(), scrolled.end(), road), 0);
    const Vector2 halfway((at(1).x + at(3).x) / 2, (at(1).y + at(3).y) / 2);
    moveInSteps(halfway, 3);
    EXPECT_TRUE(m_level->isRoadMoved());
    EXPECT_TRUE(road->getVisible());
    EXPECT_EQ(wayPoint(3)->getRoadPlan(), nullptr);

    // Over point 3 the preview gives way to the plan 3 -> 1 and its price at the cursor.
    moveInSteps(at(3), 3);
    EXPECT_FALSE(road->getVisible());
    cRoadPlan* plan = wayPoint(3)->getRoadPlan();
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->getSegments().size(), 1u);
    EXPECT_EQ(plan->getPrice(), sResourceCargo(10, 0, 2, 0, 0));
    cUpgradePrice* price = wayPoint(3)->getRoadPrice();
    ASSERT_TRUE(price && price->getVisible());
    EXPECT_EQ(price->getPrice(sResourceCargo::MONEY), 10);
    EXPECT_EQ(price->getPrice(sResourceCargo::WOOD), 2);
    // Each amount is available: the stock covers it.
    EXPECT_EQ(price->getAvailable(sResourceCargo::MONEY), 300);
    EXPECT_EQ(price->getAvailable(sResourceCargo::WOOD), 20);

    release();
    EXPECT_EQ(m_level->getPoints()[1].getArcType(3), ARC_ROAD_UNDER_CONSTRUCTION);
    EXPECT_EQ(m_level->getPoints()[3].getArcType(1), ARC_ROAD_UNDER_CONSTRUCTION);
    // One transaction: 10 money in one goal and the wood one unit a goal, all from the start
    // point, and one build goal; the segment may be built at once, so the men may have taken some.
    std::vector<cGoal*> goals;
    for (cGoal* goal : m_level->getGoalsList()->getGoals())
        if (goal->getTransaction() > lastTransaction) goals.push_back(goal);
    for (const auto& handle : m_level->getMen())
        if (cMan* man = handle.get(); man && man->getGlobalGoal() && man->getGlobalGoal()->getTransaction() > lastTransaction)
            goals.push_back(man->getGlobalGoal());
    Int money = 0, wood = 0, builds = 0;
    std::set<Long> transactions;
    for (cGoal* goal : goals) {
        transactions.insert(goal->getTransaction());
        if (goal->getType() == 1) {
            ++builds;
            continue;
        }
        EXPECT_EQ(goal->getSrcPoint(), 0);
        if (goal->getCargoType() == sResourceCargo::MONEY) money += goal->getIndex();
        if (goal->getCargoType() == sResourceCargo::WOOD) ++wood;
    }
    EXPECT_EQ(transactions.size(), 1u);
    EXPECT_EQ(money, 10);
    EXPECT_EQ(wood, 2);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(start->getCargo()[sResourceCargo::MONEY], 290);
    EXPECT_EQ(start->getCargo()[sResourceCargo::WOOD], 18);
    EXPECT_EQ(start->getLockedCargo()[sResourceCargo::MONEY], 10);
    EXPECT_EQ(start->getLockedCargo()[sResourceCargo::WOOD], 2);
    EXPECT_EQ(m_level->getControlPanel()->getStock()[sResourceCargo::MONEY], 290);
    EXPECT_EQ(m_level->getControlPanel()->getStock()[sResourceCargo::WOOD], 18);
    frame();
    EXPECT_EQ(m_level->getDraggedRoad(), nullptr);
    EXPECT_EQ(draggedRoads(), 0u);
    EXPECT_EQ(wayPoint(3)->getRoadPlan(), nullptr);
    EXPECT_FALSE(price->getVisible());
    EXPECT_FALSE(m_level->isRoadMoved());
}

TEST_F(MapInputTest, ADragThePlayerCannotPayForPostsNothingAndSignalsThePrice) {
    enterLevel();
    cStartPoint* start = m_level->getStartPoint();
    start->getCargo()[sResourceCargo::MONEY] = 5;
    m_level->updateGlobalResources(true);
    const std::size_t goals = m_level->getGoalsList()->getGoals().size();
    moveTo(at(1));
    press();
    moveInSteps(at(3), 4);
    ASSERT_NE(wayPoint(3)->getRoadPlan(), nullptr);
    EXPECT_EQ(wayPoint(3)->getRoadPrice()->getAvailable(sResourceCargo::MONEY), 5);
    release();
    EXPECT_EQ(m_level->getGoalsList()->getGoals().size(), goals);
    EXPECT_EQ(m_level->getPoints()[1].getArcType(3), ARC_OPEN_LAND);
    const auto& signalled = m_level->getControlPanel()->getWrongActions();
    ASSERT_EQ(signalled.size(), 1u);
    EXPECT_EQ(signalled.back().price, sResourceCargo(10, 0, 2, 0, 0));
    EXPECT_EQ(signalled.back().men, 1);
    EXPECT_EQ(start->getCargo()[sResourceCargo::MONEY], 5);
}

TEST_F(MapInputTest, AReleaseOverItsOwnStartOrOverNoPointBuildsNothing) {
    enterLevel();
    const std::size_t goals = m_level->getGoalsList()->getGoals().size();
    const Vector2 nowhere(700, 150);
    for (const Vector2& to : {at(1), nowhere}) {
        SCOPED_TRACE(testing::Message() << to.x << ", " << to.y);
        moveTo(at(1));
        press();
        moveInSteps(to, 3);
        release();
        frame();
        EXPECT_EQ(m_level->getGoalsList()->getGoals().size(), goals);
        EXPECT_EQ(draggedRoads(), 0u);
        EXPECT_EQ(wayPoint(6)->getRoadPlan(), nullptr);
        EXPECT_FALSE(m_level->isMapDrag());
    }
}

// Point 6 lies behind the fence place 5-6, and the open land round it (5-7-6) reaches it: a road
// released there goes round, never across the fence place, which stays as it was.
TEST_F(MapInputTest, ARoadReleasedPastTheFencePlaceGoesRoundIt) {
    enterLevel();
    moveTo(at(1));
    press();
    moveInSteps(at(6), 3);
    release();
    frame();
    EXPECT_EQ(m_level->getPoints()[5].getArcType(6), ARC_PLAYER_FENCE_PLACE);
    EXPECT_EQ(m_level->getPoints()[6].getArcType(5), ARC_PLAYER_FENCE_PLACE);
    EXPECT_EQ(m_level->getPoints()[5].getArcType(7), ARC_ROAD_UNDER_CONSTRUCTION);
    EXPECT_EQ(m_level->getPoints()[7].getArcType(6), ARC_ROAD_UNDER_CONSTRUCTION);
}

TEST_F(MapInputTest, ATipThatRefusesTheReleaseStillEndsTheDragAndTheNextDragLeavesOnePreview) {
    enterLevel();
    cTutorialManager* tutorial = cTutorialManager::instance();
    if (!tutorial) tutorial = new cTutorialManager();
    // A road dragged, then a tip points at a control while the button is held.
    moveTo(at(1));
    press();
    moveInSteps(Vector2(at(1).x + 60, at(1).y + 60), 2);
    ASSERT_NE(m_level->getDraggedRoad(), nullptr);
    tutorial->setPointedNowAt(m_level->getControlPanel());
    release();
    EXPECT_EQ(m_level->getDraggedRoad(), nullptr);
    tutorial->setPointedNowAt(nullptr);
    frame();
    EXPECT_EQ(draggedRoads(), 0u);
    moveTo(at(1));
    press();
    moveInSteps(Vector2(at(1).x + 60, at(1).y + 60), 2);
    EXPECT_EQ(draggedRoads(), 1u);
    release();

    // The map drag ends as well, its cursor restored.
    const UInt standard = cursor();
    moveTo(Vector2(700, 150));
    press();
    moveTo(Vector2(650, 150));
    EXPECT_TRUE(m_level->isMapDrag());
    tutorial->setPointedNowAt(m_level->getControlPanel());
    release();
    EXPECT_FALSE(m_level->isMapDrag());
    EXPECT_EQ(cursor(), standard);
    tutorial->setPointedNowAt(nullptr);

    // A press that finds a dragged road still there (its release never came) replaces it.
    moveTo(at(1));
    press();
    Platform::Headless::input().mouseButton(0, false);
    m_level->unbindAll();
    frame();
    m_level->bindAll();
    ASSERT_NE(m_level->getDraggedRoad(), nullptr);
    press();
    EXPECT_EQ(draggedRoads(), 1u);
    release();
}

// ---- what is drawn ----------------------------------------------------------------------------

TEST_F(MapInputTest, ThePreviewThePlanItsPriceAndTheIdolIconAreDrawnWhereTheyBelong) {
    enterLevel();
    // The level dragged 100 to the left first.
    moveTo(Vector2(700, 150));
    press();
    moveInSteps(Vector2(600, 150), 2);
    release();
    ASSERT_FLOAT_EQ(m_level->getScrollOffset(), 100);

    // The preview: a row of tiles from point 1 (where it is shown now) to the cursor, 100 away, the
    // first a whole tile half a tile along.
    const auto shown = [&](Int _point) {
        const Vector2& p = m_level->getPoints()[static_cast<std::size_t>(_point)].Pos;
        return Vector2(p.x - m_level->getScrollOffset(), p.y);
    };
    moveTo(at(1));
    press();
    const Vector2 cursor(shown(1).x + 80, shown(1).y + 60);
    moveTo(cursor);
    drawFrame();
    std::vector<sQuad> quads = drawnQuads();
    cDraggedRoad* dragged = m_level->getDraggedRoad();
    ASSERT_NE(dragged, nullptr);
    const Float width = dragged->getTilePrototype()->getSize().x;
    ASSERT_GT(width, 0.0f);
    EXPECT_EQ(dragged->getTiles().size(), static_cast<std::size_t>(std::ceil(100 / width)));
    EXPECT_TRUE(drawnAt(quads, Vector2(shown(1).x + 0.8f * width / 2, shown(1).y + 0.6f * width / 2), width))
        << "no preview from point 1 to the cursor";

    // Over point 3: the plan's one segment between the two points, a row of tiles from point 3, and
    // the price by the cursor.
    moveInSteps(at(3), 2);
    drawFrame();
    quads = drawnQuads();
    cRoadPlan* plan = wayPoint(3)->getRoadPlan();
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(plan->getSegments().size(), 1u);
    const Float length = std::hypot(shown(3).x - shown(1).x, shown(3).y - shown(1).y);
    const std::vector<cProgressFloat*> tiles = plan->getSegments().front()->getTiles();
    EXPECT_EQ(tiles.size(), static_cast<std::size_t>(std::ceil(length / width)));
    ASSERT_FALSE(tiles.empty());
    EXPECT_TRUE(drawnAt(quads, tiles.front()->getPosition(), width)) << "no tile along the path";
    cPicture* back = wayPoint(3)->getRoadPrice()->getBackground();
    ASSERT_TRUE(back && back->isVisible());
    EXPECT_LT(std::hypot(back->getPosition().x - at(3).x, back->getPosition().y - at(3).y), 100);
    EXPECT_TRUE(drawnAt(quads, back->getPosition(), back->getSize().x)) << "no price beside the cursor";
    release();

    // The idol icon at the cursor.
    moveTo(Vector2(500, 120));
    m_level->showIdols(true);
    drawFrame();
    EXPECT_TRUE(drawnAt(drawnQuads(), Vector2(500, 120), 40));
}

// ---- the map drag and its cursor --------------------------------------------------------------

TEST_F(MapInputTest, APressOnOpenGroundDragsTheMapWithTheDragCursorAndTheReleaseRestoresTheDefault) {
    enterLevel();
    const UInt standard = cursor();
    ASSERT_TRUE(m_level->isDragCursorMade());
    moveTo(Vector2(700, 150));
    press();
    EXPECT_TRUE(m_level->isMapDrag());
    EXPECT_EQ(cursor(), m_level->getDragCursor());
    EXPECT_EQ(m_level->getDraggedRoad(), nullptr);
    const Vector2 start = at(1);
    moveInSteps(Vector2(600, 150), 4);
    EXPECT_FLOAT_EQ(m_level->getScrollOffset(), 100);
    EXPECT_EQ(at(1), Vector2(start.x - 100, start.y));
    release();
    EXPECT_FALSE(m_level->isMapDrag());
    EXPECT_FALSE(m_level->isScrollHold());
    EXPECT_EQ(cursor(), standard);
    // Moves without the button drag nothing.
    moveTo(Vector2(500, 150));
    EXPECT_FLOAT_EQ(m_level->getScrollOffset(), 100);
}

TEST_F(MapInputTest, AReleaseOutsideTheWindowHoldsEdgeScrollingUntilTheCursorIsBack) {
    enterLevel();
    moveTo(Vector2(400, 150));
    press();
    moveTo(Vector2(-30, 150));
    release();
    EXPECT_FALSE(m_level->isMapDrag());
    EXPECT_TRUE(m_level->isScrollHold());
    const Float offset = m_level->getScrollOffset();
    ASSERT_FLOAT_EQ(offset, 430);
    // At the left edge, outside: no edge scrolling.
    for (int k = 0; k < 10; ++k) moveTo(Vector2(-10, 160));
    EXPECT_TRUE(m_level->isScrollHold());
    EXPECT_FLOAT_EQ(m_level->getScrollOffset(), offset);
    moveTo(Vector2(300, 160));
    EXPECT_FALSE(m_level->isScrollHold());
    // Back on the screen the edge scrolls again.
    for (int k = 0; k < 10; ++k) moveTo(Vector2(2, 160));
    EXPECT_LT(m_level->getScrollOffset(), offset);
}

TEST_F(MapInputTest, ALevelAsWideAsTheScreenDragsWithTheDefaultCursor) {
    // Level 0 cut to the screen's width: the start point and point 1 only.
    cFileManager::instance()->replaceFile("LevelMap.lvl",
        "<LevelMap><Level Size='800,600'><Points><Point Pos='160,420'/><Point Pos='320,400'/></Points>"
        "<Arcs><Arc p1='0' p2='1' Type='1'/></Arcs><Buildings><StartPoint Type='8' Position='160,420' "
        "PrevLevel='-1' MenAmount='0'><Points><Point index='0'/></Points></StartPoint></Buildings></Level></LevelMap>");
    enterLevel();
    EXPECT_FALSE(m_level->isWiderThanScreen());
    const UInt standard = cursor();
    moveTo(Vector2(600, 150));
    press();
    EXPECT_TRUE(m_level->isMapDrag());
    EXPECT_EQ(cursor(), standard);
    moveTo(Vector2(500, 150));
    EXPECT_FLOAT_EQ(m_level->getScrollOffset(), 0);
    release();
    EXPECT_EQ(cursor(), standard);
}

// ---- idol proposals ---------------------------------------------------------------------------

TEST_F(MapInputTest, IdolPlacesAreProposedWithTheIconFollowingTheCursorAndStartedByAPress) {
    enterLevel();
    // Arc 1-3 a road: the idol place on 3 joins the network.
    for (const auto& [a, b] : {std::pair<Int, Int>{1, 3}, {3, 1}})
        m_level->getPoints()[static_cast<std::size_t>(a)].setArcType(b, ARC_PLAYER_ROAD);
    m_level->updateView(false);
    ASSERT_TRUE(m_level->getPoints()[3].playerConnected);
    moveTo(Vector2(700, 150));
    m_level->showIdols(true);
    EXPECT_TRUE(m_level->getIdolsShown());
    ASSERT_TRUE(wayPoint(3)->hasProposedIdol());
    cPicture* icon = m_level->getIdolIcon();
    EXPECT_TRUE(icon->getVisible());
    EXPECT_EQ(icon->getPosition(), Vector2(700, 150));
    moveTo(Vector2(650, 160));
    EXPECT_EQ(icon->getPosition(), Vector2(650, 160));
    // Withdrawn: only proposals go.
    m_level->showIdols(false);
    EXPECT_FALSE(wayPoint(3)->hasProposedIdol());
    EXPECT_FALSE(icon->getVisible());

    // A press on a proposal the stock cannot pay for (the sample idol has no further step) is
    // refused with "wrong_action"; the press closes the proposals.
    m_level->showIdols(true);
    cLevelObject* idol = wayPoint(3)->getIdol();
    ASSERT_NE(idol, nullptr);
    moveTo(idol->getPosition());
    ASSERT_EQ(m_level->getPointByPosition(idol->getPosition()), 3);
    const std::size_t sounds = m_sound->getMixer().channelCount();
    press();
    release();
    EXPECT_EQ(m_sound->getMixer().channelCount(), sounds + 1);
    EXPECT_FALSE(m_level->getIdolsShown());
    EXPECT_FALSE(wayPoint(3)->hasProposedIdol());

    // One with two steps that the stock covers is started: its goods ordered, the price and the
    // way point hidden, and it stays when the proposals close.
    m_level->showIdols(true);
    auto* unit = dynamic_cast<cUpgradableUnit*>(wayPoint(3)->getIdol());
    ASSERT_NE(unit, nullptr);
    for (const char* step :
        {"<Upgrade UpgradeNumber='1' MenAmount='1' Money='20'/>", "<Upgrade UpgradeNumber='2' MenAmount='1'/>"}) {
        auto* made = new cUpgrade();
        made->loadXML(parseXml(step).get());
        unit->getLevels().push_back(made);
    }
    ASSERT_TRUE(unit->isUpgradeAllowed());
    // The goods' goals stay listed: no man is offered them meanwhile.
    m_level->setDispatching(false);
    const std::size_t goals = m_level->getGoalsList()->getGoals().size();
    moveTo(wayPoint(3)->getIdol()->getPosition());
    press();
    release();
    EXPECT_GT(m_level->getGoalsList()->getGoals().size(), goals);
    EXPECT_NE(wayPoint(3)->getIdol(), nullptr);
    EXPECT_FALSE(wayPoint(3)->getVisible());
    EXPECT_FALSE(wayPoint(3)->isPriceShown());
    EXPECT_FALSE(m_level->getIdolsShown());
}

TEST_F(MapInputTest, ProposalsMadeAndWithdrawnAHundredTimesLeaveNoPointNamingAGoneObject) {
    enterLevel();
    for (const auto& [a, b] : {std::pair<Int, Int>{1, 3}, {3, 1}, {4, 5}, {5, 4}, {1, 4}, {4, 1}})
        m_level->getPoints()[static_cast<std::size_t>(a)].setArcType(b, ARC_PLAYER_ROAD);
    m_level->updateView(false);
    for (int round = 0; round < 100; ++round) {
        m_level->showIdols(true);
        m_level->showCatapults(true);
        m_level->showIdols(false);
        m_level->showCatapults(false);
        frame();
    }
    EXPECT_FALSE(wayPoint(3)->hasProposedIdol());
    EXPECT_FALSE(wayPoint(5)->hasProposedCatapult());
    for (const sPointInfo& point : m_level->getPoints())
        if (point.building) {
            EXPECT_TRUE(cView::isValid(point.building)) << point.index;
        }
}

// ---- the catapult's targets ------------------------------------------------------------------

// The player's catapult on point 1 at (400, 300), its reach 100. A player road 0-1 runs into it from
// the start point; around it: an enemy road 2-3 passing 40 below, one 4-5 far away, an enemy fence
// 6-7 and an enemy bridge road 8-9 in reach, an enemy catapult exactly 100 away, a bunker, a wood
// mill and the bridge in reach, a warehouse 101 away.
const char* const kTargetsLevel = R"(
<Level Size='1600,600'>
  <Points>
    <Point Pos='350,300'/><Point Pos='400,300'/><Point Pos='380,340'/><Point Pos='420,340'/>
    <Point Pos='900,300'/><Point Pos='950,300'/><Point Pos='380,380'/><Point Pos='440,380'/>
    <Point Pos='350,250'/><Point Pos='330,230'/><Point Pos='400,200'/><Point Pos='330,300'/>
    <Point Pos='501,300'/><Point Pos='450,250'/><Point Pos='380,320'/>
  </Points>
  <Arcs>
    <Arc p1='0' p2='1' Type='1'/><Arc p1='2' p2='3' Type='2'/><Arc p1='4' p2='5' Type='2'/>
    <Arc p1='6' p2='7' Type='4'/><Arc p1='8' p2='9' Type='13'/>
  </Arcs>
  <Buildings>
    <StartPoint Type='8' Position='350,300' PrevLevel='-1' MenAmount='0'><Points><Point index='0'/></Points></StartPoint>
    <PlayerCatapult Type='6' Position='400,300' Level='1'><Points><Point index='1'/></Points></PlayerCatapult>
    <EnemyCatapult Type='7' Position='400,200' Level='1'><Points><Point index='10'/></Points></EnemyCatapult>
    <Bunker Type='15' Position='330,300'><Points><Point index='11'/></Points></Bunker>
    <Warehouse Type='9' Position='501,300' Level='1'><Points><Point index='12'/></Points></Warehouse>
    <WoodMill Type='12' Position='450,250'><Points><Point index='13'/></Points></WoodMill>
    <Bridge Type='14' Position='380,320' NextLevel='1'><Points><Point index='14'/></Points>
      <Upgrades><Upgrade/><Upgrade/><Upgrade/></Upgrades></Bridge>
  </Buildings>
</Level>)";

class MapTargetsTest : public cLevelFixture {
protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        startLevel();
        writeLevels(kTargetsLevel);
        profileValues["CurrentLevel"] = 0;
        enterLevel(false);
        ASSERT_TRUE(Platform::Headless::windows().m_messageBoxes.empty());
        m_catapult = dynamic_cast<cPlayerCatapult*>(building(1));
        ASSERT_NE(m_catapult, nullptr);
        m_catapult->setDamageRadius(100);
        frame(50);
    }
    cBuilding* building(Int _point) {
        return dynamic_cast<cBuilding*>(m_map->getPoints()[static_cast<std::size_t>(_point)].building);
    }
    // What the shown targets are, by kind and point: "road 1" (its first point), "enemy road 3",
    // "enemy fence 7", "enemy bridge 9", a building by its type and point ("7@10"); "-" for none.
    static std::string label(aTarget* _target) {
        if (!_target) return "-";
        if (auto* road = dynamic_cast<cRoadEnemy*>(_target)) return "enemy road " + std::to_string(road->getPoint1());
        if (auto* road = dynamic_cast<cRoad*>(_target)) return "road " + std::to_string(road->getPoint1());
        if (auto* fence = dynamic_cast<cEnemyFence*>(_target))
            return "enemy fence " + std::to_string(fence->getPoint1());
        if (auto* bridge = dynamic_cast<cEnemyBridgeRoad*>(_target))
            return "enemy bridge " + std::to_string(bridge->getPoint1());
        if (auto* building = dynamic_cast<cBuilding*>(_target))
            return std::to_string(building->getType()) + "@" + std::to_string(building->getUnderPointIndex());
        return "?";
    }
    std::multiset<std::string> shown() {
        std::multiset<std::string> out;
        for (aTarget* target : m_map->getShownTargets()) out.insert(label(target));
        return out;
    }
    // Target mode as the catapult's choice enters it: aimed, its targets shown, a target awaited.
    void choose() {
        m_map->showTargets(m_catapult, true);
        m_map->setTargetMode(true);
    }
    void pressAt(const Vector2& _at) {
        moveTo(_at.x, _at.y);
        press();
    }
    cPlayerCatapult* m_catapult = nullptr;
};

TEST_F(MapTargetsTest, TheTargetsOfferedFollowTheSideAndTheCatapultsLevel) {
    struct sCase {
        Int level;
        Bool forEnemy;
        std::multiset<std::string> offered;
    };
    const sCase cases[] = {
        {0, true, {"enemy road 3"}},
        {1, true, {"enemy road 3"}},
        {2, true, {"enemy road 3", "enemy fence 7", "enemy bridge 9", "7@10"}},
        {3, true, {"enemy road 3", "enemy fence 7", "enemy bridge 9", "7@10", "15@11"}},
        // The player's side: from level 2 its buildings, the catapult's own among them.
        {1, false, {"road 1"}},
        {2, false, {"road 1", "12@13", "6@1"}},
        {3, false, {"road 1", "12@13", "6@1"}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.forEnemy ? ", for the enemy" : ""));
        m_catapult->setUpgradeLevel(c.level);
        m_map->showTargets(m_catapult, c.forEnemy);
        EXPECT_EQ(shown(), c.offered);
        EXPECT_EQ(m_map->getAimedCatapult(), m_catapult);
        for (aTarget* target : m_map->getShownTargets()) EXPECT_TRUE(target->getTargetButton()->getVisible());
        const std::vector<aTarget*> targets = m_map->getShownTargets();
        m_map->hideTargets();
        EXPECT_TRUE(m_map->getShownTargets().empty());
        EXPECT_EQ(m_map->getAimedCatapult(), nullptr);
        for (aTarget* target : targets) EXPECT_FALSE(target->getTargetButton()->getVisible());
    }
    // The list is not emptied first.
    m_catapult->setUpgradeLevel(1);
    m_map->showTargets(m_catapult, true);
    m_map->showTargets(m_catapult, true);
    EXPECT_EQ(m_map->getShownTargets().size(), 2u);
}

TEST_F(MapTargetsTest, APressOnAMarkerShootsAndActsAsAPressOnWhatLiesUnderIt) {
    choose();
    ASSERT_EQ(shown(), std::multiset<std::string>{"enemy road 3"});
    aTarget* road = m_map->getShownTargets().front();
    // Its marker stands on the road where it passes nearest the catapult: open ground.
    const Vector2 marker = road->getTargetButton()->getPosition();
    EXPECT_EQ(marker, Vector2(400, 340));
    pressAt(marker);
    ASSERT_EQ(m_catapult->getShots().size(), 1u);
    EXPECT_EQ(m_catapult->getShots().front(), road);
    EXPECT_FALSE(m_map->getTargetMode());
    EXPECT_EQ(m_catapult->getPrepareShots(), 0);
    EXPECT_TRUE(m_map->isMapDrag());
    release();
}

TEST_F(MapTargetsTest, APressOnNoMarkerCancelsTheChoiceAndHidesTheArea) {
    choose();
    m_catapult->showDamageArea();
    pressAt(Vector2(700, 500));
    EXPECT_FALSE(m_map->getTargetMode());
    EXPECT_EQ(m_catapult->getPrepareShots(), 1);
    EXPECT_TRUE(m_catapult->getShots().empty());
    EXPECT_TRUE(m_map->getShownTargets().empty());
    EXPECT_FALSE(m_catapult->getDamageArea()->getVisible());
    release();
}

TEST_F(MapTargetsTest, ADamagedOrDeadTargetIsSkippedByEveryWalk) {
    m_catapult->setUpgradeLevel(2);
    choose();
    ASSERT_EQ(m_map->getShownTargets().size(), 4u);
    auto* enemyCatapult = dynamic_cast<aTarget*>(building(10));
    const Vector2 marker = enemyCatapult->getTargetButton()->getPosition();
    enemyCatapult->damage();
    EXPECT_FALSE(enemyCatapult->getTargetButton()->getVisible());
    EXPECT_EQ(m_map->getShownTargets().size(), 4u);
    EXPECT_EQ(shown().count("-"), 1u);
    // A press on where its marker stood hits nothing.
    pressAt(marker);
    release();
    EXPECT_TRUE(m_catapult->getShots().empty());
    EXPECT_EQ(m_catapult->getPrepareShots(), 1);

    // A target destroyed another way while it is listed, and deleted after the frame.
    choose();
    m_map->deleteRoad(2, 3, true, true);
    frame(50);
    EXPECT_EQ(shown().count("enemy road 3"), 0u);
    EXPECT_EQ(shown().count("-"), 1u);
    pressAt(Vector2(400, 340));
    release();
    EXPECT_TRUE(m_catapult->getShots().empty());
    m_map->hideTargets();
    // Its catapult gone, the choice shoots nothing and only ends.
    choose();
    m_catapult->destroyPhantom();
    m_catapult = nullptr;
    frame(50);
    EXPECT_EQ(m_map->getAimedCatapult(), nullptr);
    m_map->targetClicked(m_map->getShownTargets().front());
    EXPECT_FALSE(m_map->getTargetMode());
}

// ---- roads lost ------------------------------------------------------------------------------

TEST_F(MapInputTest, DeleteRoadTakesTheFirstMatchingRoadOfTheRegistryThatTheFlagNames) {
    enterLevel();
    // Level 0's own roads, stored larger index first: (1, 0) and (2, 1).
    const std::set<std::pair<Int, Int>> own = ends<cRoad>();
    ASSERT_EQ(own, (std::set<std::pair<Int, Int>>{{1, 0}, {2, 1}}));
    struct sCase {
        Int p1, p2;
        Bool enemy;
        std::set<std::pair<Int, Int>> playerLeft, enemyLeft;
    };
    const sCase cases[] = {
        {-1, 4, false, {{7, 6}}, {{5, 4}}}, // only a second end 4
        {-1, 5, false, {{5, 4}, {7, 6}}, {{5, 4}}}, // 5 is only a first end
        {5, -1, false, {{7, 6}}, {{5, 4}}}, // only a first end 5
        {4, -1, false, {{5, 4}, {7, 6}}, {{5, 4}}},
        {4, 5, false, {{7, 6}}, {{5, 4}}}, // either order
        {6, 7, false, {{5, 4}}, {{5, 4}}},
        {6, 4, false, {{5, 4}, {7, 6}}, {{5, 4}}},
        {4, 5, true, {{5, 4}, {7, 6}}, {}}, // the enemy's registry only
        {7, 6, true, {{5, 4}, {7, 6}}, {{5, 4}}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p1 << ", " << c.p2 << (c.enemy ? " enemy" : ""));
        std::vector<cRoad*> made = {makeRoad(OT_ROAD, 5, 4), makeRoad(OT_ROAD, 7, 6), makeRoad(OT_ENEMY_ROAD, 5, 4)};
        m_level->deleteRoad(c.p1, c.p2, c.enemy, false);
        std::set<std::pair<Int, Int>> player = ends<cRoad>();
        for (const auto& road : own) player.erase(road);
        EXPECT_EQ(player, c.playerLeft);
        EXPECT_EQ(ends<cRoadEnemy>(), c.enemyLeft);
        // The test's roads go again.
        for (cRoad* road : made) {
            cStorage<cRoad, 0>::storage().erase(road->getSerial());
            cStorage<cRoadEnemy, 0>::storage().erase(road->getSerial());
            discard(road, ENGINE_WHERE);
        }
        frame();
    }
    // Two roads that one wildcard matches: the older goes.
    cRoad* older = makeRoad(OT_ROAD, 5, 4);
    cRoad* newer = makeRoad(OT_ROAD, 6, 4);
    m_level->deleteRoad(-1, 4, false, false);
    EXPECT_TRUE(cScavenger::isDiscarded(older));
    EXPECT_FALSE(cScavenger::isDiscarded(newer));
}

TEST_F(MapInputTest, DeleteRoadFreesTheArcAndRefreshesAllOrOnlyTheConnections) {
    enterLevel();
    // The road 1-2 goes with only the connection maps: the wood mill leaves the network, the
    // cached stock stays as it was.
    m_level->setGlobalCargo(sResourceCargo());
    m_level->deleteRoad(2, 1, false, false);
    EXPECT_EQ(m_level->getPoints()[1].getArcType(2), ARC_OPEN_LAND);
    EXPECT_EQ(m_level->getPoints()[2].getArcType(1), ARC_OPEN_LAND);
    EXPECT_FALSE(m_level->getPoints()[2].playerConnected);
    EXPECT_EQ(m_level->getGlobalCargo(false).getSum(true), 0);
    // The full refresh counts the stock again.
    m_level->deleteRoad(1, 0, false, true);
    EXPECT_FALSE(m_level->getPoints()[1].playerConnected);
    EXPECT_GT(m_level->getGlobalCargo(false).getSum(true), 0);
    EXPECT_TRUE(ends<cRoad>().empty());
}

TEST_F(MapInputTest, AfterARoadIsLostShownProposalsFollowTheNetworkAndHiddenOnesStayHidden) {
    enterLevel();
    // A road 1-3 joins the idol place on 3.
    makeRoad(OT_ROAD, 3, 1);
    m_level->getPoints()[1].setArcType(3, ARC_PLAYER_ROAD);
    m_level->getPoints()[3].setArcType(1, ARC_PLAYER_ROAD);
    m_level->updateView(false);
    makeRoad(OT_ROAD, 5, 4);
    // Proposals hidden: a road lost proposes nothing.
    m_level->deleteRoad(5, 4, false, true);
    EXPECT_FALSE(wayPoint(3)->hasProposedIdol());
    EXPECT_FALSE(m_level->getIdolsShown());
    // Shown: the proposal on 3 goes with the road that joined it.
    m_level->showIdols(true);
    ASSERT_TRUE(wayPoint(3)->hasProposedIdol());
    m_level->deleteRoad(1, 3, false, true);
    EXPECT_FALSE(m_level->getPoints()[3].playerConnected);
    EXPECT_FALSE(wayPoint(3)->hasProposedIdol());
    EXPECT_TRUE(m_level->getIdolsShown());
}

// The level screen made on its own, as the world map makes it.
class DragCursorTest : public cLevelFixture {};

TEST_F(DragCursorTest, TheCursorMadeFromItsPictureIsFreedWithTheScreenAndARefusedOneGivesWayToTheMoveCursor) {
    startHiddenLevel();
    ASSERT_TRUE(m_map->isDragCursorMade());
    ASSERT_EQ(window().m_colorCursors.count(m_map->getDragCursor()), 1u);
    const auto& made = window().m_colorCursors.at(m_map->getDragCursor());
    EXPECT_EQ(made.width, 32);
    EXPECT_EQ(made.height, 32);
    EXPECT_EQ(made.hotX, 16);
    EXPECT_EQ(made.hotY, 16);
    EXPECT_EQ(made.pixels[0] >> 24, 0u);
    EXPECT_EQ(made.pixels[16 * 32 + 16], 0xFFFFFFFFu);
    delete m_map;
    delete cGameMenu::instance();
    EXPECT_EQ(window().m_cursorsFreed, 1);
    EXPECT_TRUE(window().m_colorCursors.empty());

    window().m_refuseCursors = true;
    startHiddenLevel();
    EXPECT_FALSE(m_map->isDragCursorMade());
    EXPECT_EQ(m_map->getDragCursor(), window().getSystemCursor(Platform::eSystemCursor::Move));
    delete m_map;
    EXPECT_EQ(window().m_cursorsFreed, 1);
}

} // namespace
