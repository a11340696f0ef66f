// The start point on a small level: the caravan's drive over the bridge it lays to beyond the screen
// (its time, its sound, its looks, the men it brings and the panel), the drives that cannot be
// driven, the bridge's tiles by their projected lengths and their cap, the pause, the store without
// a capacity test and its tooltip, tip 55 and the move that closes it.
#include "game/buildings/StartPoint.h"

#include "StartPointFixture.h"
#include "engine/core/LiveViews.h"
#include "game/interface/effects/TimedEffect.h"
#include "support/TinyLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace Engine;
using namespace TestSupport;

namespace {

class StartPointTest : public cStartPointLevel {};

constexpr Float kStep = cTinyLevel::DEFAULT_STEP;

// Speed 50 over a drive of 200: the start point's ellipse point at x 220, the bridge pointing left,
// tiles of 40 laid at 180, 140, 100, 60 and 20 up to the screen's left edge, the caravan starting on
// the last of them.
TEST_F(StartPointTest, TheCaravanDrivesFourSecondsThenItsMenAreBornAndThePanelShows) {
    prototype({});
    hearOnly({"caravan_coming"});
    tacticMap()->getControlPanel()->hide();
    enterWith(Vector2(240, 300), 180, 3);
    EXPECT_GT(playing(), 0u) << "\"caravan_coming\" plays as the caravan sets out";
    cStartPoint* s = start();
    ASSERT_EQ(s->getTiles().size(), 6u);
    EXPECT_NEAR(s->getCaravan()->getPosition().x, 20, 1e-3f);
    EXPECT_NEAR(s->getArrivalTimeLeft(), 4, 1e-5f);
    EXPECT_TRUE(s->getCaravan()->getVisible());
    EXPECT_EQ(s->getVisualStateName(), "init_state");

    Int count = 0;
    while (s->getMenBorn() == 0 && count < 600) {
        ASSERT_TRUE(frame());
        ++count;
        if (count == 120) {
            // Halfway: the caravan is on the bridge, halfway to the start point.
            EXPECT_NEAR(s->getCaravan()->getPosition().x, 120, 0.5f);
            EXPECT_TRUE(tacticMap()->getMen().empty());
            EXPECT_FALSE(tacticMap()->getControlPanel()->getVisible());
        }
    }
    // Born within one frame step after 4 s: the frame of the birth began after count - 1 steps.
    const Float elapsed = static_cast<Float>(count - 1) * kStep;
    EXPECT_GE(elapsed, 4 - 1e-4f);
    EXPECT_LE(elapsed, 4 + kStep + 1e-4f);
    ASSERT_EQ(tacticMap()->getMen().size(), 3u);
    for (const auto& man : tacticMap()->getMen()) EXPECT_EQ(man->getCurrentPoint(), index("S"));
    EXPECT_EQ(s->getMenBorn(), 1);
    EXPECT_TRUE(tacticMap()->getControlPanel()->getVisible());
    EXPECT_FALSE(s->isArriving());
    EXPECT_FALSE(s->getCaravan()->getVisible());
    EXPECT_EQ(s->getVisualStateName(), "normal_state");
    const cState* normal = s->findVisualState("normal_state");
    ASSERT_NE(normal, nullptr);
    EXPECT_FALSE(static_cast<const cState&>(*s) != *normal);
    // Nobody more later.
    ASSERT_TRUE(frames(60));
    EXPECT_EQ(tacticMap()->getMen().size(), 3u);
}

TEST_F(StartPointTest, NoMenToBringStillCountsThemBornAndShowsThePanel) {
    prototype({});
    tacticMap()->getControlPanel()->hide();
    enterWith(Vector2(240, 300), 180, 0);
    ASSERT_TRUE(untilBorn(600));
    EXPECT_TRUE(tacticMap()->getMen().empty());
    EXPECT_TRUE(tacticMap()->getControlPanel()->getVisible());
}

// A speed that cannot be driven at, and a drive of no length, come in the first frame with nothing
// that is not finite.
struct sArrivalRow {
    const char* what;
    const char* prototypeSpeed;
    Float speed; // set after loading, where a prototype cannot say it
    Bool setSpeed;
    Vector2 at;
    Float degrees;
};

class StartPointArrivalTest : public cStartPointLevel, public ::testing::WithParamInterface<sArrivalRow> {};

const Float kInf = std::numeric_limits<Float>::infinity();
const sArrivalRow kArrivalRows[] = {
    {"Speed0", "0", 0, false, {240, 300}, 180},
    {"NegativeSpeed", "-5", 0, false, {240, 300}, 180},
    {"NoSpeed", "", 0, false, {240, 300}, 180},
    {"InfiniteSpeed", "50", kInf, true, {240, 300}, 180},
    {"SpeedNoNumber", "50", std::numeric_limits<Float>::quiet_NaN(), true, {240, 300}, 180},
    // Off the right edge with the back button and the tile of one length: the caravan starts on
    // the start point's own ellipse point.
    {"DriveOfLength0", "50", 0, false, {790, 300}, 0},
};

TEST_P(StartPointArrivalTest, TheCaravanComesInItsFirstFrame) {
    const sArrivalRow& row = GetParam();
    sProto proto;
    proto.speed = row.prototypeSpeed;
    prototype(proto);
    enterWith(row.at, row.degrees, 2);
    if (row.setSpeed) {
        start()->setSpeed(row.speed);
        start()->stretchBridge();
    }
    EXPECT_EQ(start()->getArrivalTimeLeft(), 0);
    EXPECT_TRUE(finite(start()->getCaravanVelocity()));
    EXPECT_TRUE(finite(start()->getCaravan()->getPosition()));
    EXPECT_EQ(start()->getMenBorn(), 0);
    ASSERT_TRUE(frame());
    EXPECT_EQ(start()->getMenBorn(), 1);
    EXPECT_EQ(tacticMap()->getMen().size(), 2u);
    EXPECT_TRUE(finite(start()->getCaravan()->getPosition()));
}

INSTANTIATE_TEST_SUITE_P(Drives, StartPointArrivalTest, ::testing::ValuesIn(kArrivalRows),
    [](const auto& _info) { return std::string(_info.param.what); });

// The pieces from the start point outwards: how many tiles, where the caravan starts.
struct sBridgeRow {
    const char* what;
    Vector2 at;
    Float degrees;
    cStartPointLevel::sProto proto;
    std::size_t tiles; // the copies, the back button not counted
    Float caravanX; // from the start point's ellipse point P along the bridge
};

class StartPointBridgeTest : public cStartPointLevel, public ::testing::WithParamInterface<sBridgeRow> {};

const sBridgeRow kBridgeRows[] = {
    // P at 220; tiles at 180 ... 20; the next at -20 is off the screen.
    {"ToTheLeftEdge", {240, 300}, 180, {}, 5, 200},
    // A margin of 60 lays tiles down to x -60: -20 and -60 too.
    {"WithAMargin", {240, 300}, 180, {"50", 60, 40, 40, 0}, 7, 280},
    // P beyond the right edge: nothing is copied, the caravan starts at P + n (Lb - Lt) / 2.
    {"POutsideTheScreen", {790, 300}, 0, {"50", 0, 60, 40, 0}, 0, 10},
    // A tile width of 0 ends the laying: the caravan starts at P + n Lb / 2.
    {"ATileOfWidth0", {240, 300}, 180, {"50", 0, 40, 0, 0}, 0, 20},
    // Straight across the screen the tilt changes no length.
    {"ATiltedCaravan", {240, 300}, 180, {"50", 0, 40, 40, 60}, 5, 200},
};

TEST_P(StartPointBridgeTest, TheBridgeIsLaidByTheProjectedTileLengthToBeyondTheScreenAndItsMargin) {
    const sBridgeRow& row = GetParam();
    prototype(row.proto);
    enterWith(row.at, row.degrees);
    cStartPoint* s = start();
    ASSERT_EQ(s->getTiles().size(), row.tiles + 1);
    EXPECT_EQ(s->getTiles().front().get(), static_cast<cTileButton*>(s->getBackButton()));
    const Vector2 p = s->getEllipsePoint(s->getBridgeAngle());
    const Vector2 n(std::cos(s->getBridgeAngle()), std::sin(s->getBridgeAngle()));
    const Vector2 caravan = s->getCaravan()->getPosition();
    EXPECT_NEAR((caravan.x - p.x) * n.x + (caravan.y - p.y) * n.y, row.caravanX, 1e-3f);
    EXPECT_NEAR(s->getArrivalTimeLeft(), row.caravanX / 50, 1e-5f);
    // Every copy one projected tile length beyond the one before.
    for (std::size_t k = 2; k < s->getTiles().size(); ++k) {
        const Vector2 a = s->getTiles()[k - 1]->getPosition();
        const Vector2 b = s->getTiles()[k]->getPosition();
        EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), tileLength(), 1e-3f) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Bridges, StartPointBridgeTest, ::testing::ValuesIn(kBridgeRows),
    [](const auto& _info) { return std::string(_info.param.what); });

TEST_F(StartPointTest, TheCopiedTilesAreCappedAtTenThousand) {
    sProto tiny;
    tiny.tileWidth = 0.01f;
    prototype(tiny);
    enterWith(Vector2(240, 300), 180);
    ASSERT_EQ(start()->getTiles().size(), static_cast<std::size_t>(cStartPoint::MAX_TILES) + 1);
    EXPECT_TRUE(finite(start()->getCaravan()->getPosition()));
    // Laid again, the old copies go: still the cap.
    start()->stretchBridge();
    EXPECT_EQ(start()->getTiles().size(), static_cast<std::size_t>(cStartPoint::MAX_TILES) + 1);
}

TEST_F(StartPointTest, WhileTheLevelIsPausedOrTheGameMenuOpenTheCaravanStandsStill) {
    prototype({});
    enterWith(Vector2(240, 300), 180, 1);
    ASSERT_TRUE(frames(30));
    const Vector2 at = start()->getCaravan()->getPosition();
    const Float left = start()->getArrivalTimeLeft();
    pause(true);
    ASSERT_TRUE(frames(600));
    EXPECT_EQ(start()->getCaravan()->getPosition(), at);
    EXPECT_EQ(start()->getArrivalTimeLeft(), left);
    EXPECT_EQ(start()->getMenBorn(), 0);
    pause(false);
    tacticMap()->showGameMenu();
    ASSERT_TRUE(frames(600));
    EXPECT_EQ(start()->getCaravan()->getPosition(), at);
    EXPECT_EQ(start()->getMenBorn(), 0);
}

TEST_F(StartPointTest, TipFiftyFiveIsOfferedEveryFrameAtTheScreensRightEdgeAndClosesWhenTheStartPointMoves) {
    prototype({});
    enterWith(Vector2(240, 300), 180);
    tutorial().clearShowRequests();
    ASSERT_TRUE(frames(3));
    const auto requests = requestsOf(cStartPoint::CARAVAN_TIP);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests.back().kind, 2);
    EXPECT_EQ(requests.back().control.get(), start()->getTilePrototype());
    iGraphics* graphics = iGraphics::instance();
    EXPECT_EQ(requests.back().offset,
        Vector2(static_cast<Float>(graphics->getWidth()) - 10, static_cast<Float>(graphics->getHeight()) * 0.5f));

    // Another tip stays; tip 55 closes as the map scrolls the start point, unless the go-back
    // question is open.
    const Vector2 at = start()->getPosition();
    tutorial().setCurrentTip(30, start()->getBackButton());
    start()->setPosition(Vector2(at.x - 5, at.y));
    EXPECT_EQ(tutorial().getCurrentTipIndex(), 30);
    tutorial().setCurrentTip(cStartPoint::CARAVAN_TIP, start()->getTilePrototype());
    tacticMap()->setDialogOpen(true);
    start()->setPosition(Vector2(at.x - 10, at.y));
    EXPECT_EQ(tutorial().getCurrentTipIndex(), cStartPoint::CARAVAN_TIP);
    tacticMap()->setDialogOpen(false);
    const Int stops = tutorial().getStopCount();
    start()->setPosition(at);
    EXPECT_EQ(tutorial().getCurrentTipIndex(), -1);
    EXPECT_EQ(tutorial().getStopCount(), stops + 1);
    EXPECT_EQ(start()->getPosition(), at);
}

// The store takes all it is given and answers it; what it cannot take it answers as 0.
TEST_F(StartPointTest, TheStoreTakesWithoutACapacityTestAndItsTooltipLeavesMoneyOut) {
    prototype({});
    enterWith(Vector2(240, 300), 180, 0, -1, {}, 20);
    cStartPoint* s = start();
    const auto effects = [] {
        std::size_t count = 0;
        for (cView* view : cView::getLiveViews()) count += dynamic_cast<cTimedEffect*>(view) ? 1 : 0;
        return count;
    };
    const std::size_t before = effects();
    EXPECT_EQ(s->addResourceItems(2, 30), 30);
    EXPECT_EQ(s->getCargo()[2], 30);
    EXPECT_EQ(effects(), before + 1);
    sInfoTipData price;
    s->updateInfoTipPrice(price);
    EXPECT_EQ(price.text, u"30/20");
    sInfoTipData cargo;
    s->updateInfoTipCargo(cargo);
    EXPECT_EQ(cargo.amounts[2], 30);
    EXPECT_EQ(cargo.men, 0);

    struct sRow {
        const char* what;
        Int type, amount;
    };
    const sRow refused[] = {{"a negative amount", 1, -4}, {"none", 1, 0}, {"type 5", 5, 3}, {"type -1", -1, 3}};
    for (const sRow& row : refused) {
        SCOPED_TRACE(row.what);
        const sResourceCargo held = s->getCargo();
        EXPECT_EQ(s->addResourceItems(row.type, row.amount), 0);
        EXPECT_EQ(s->getCargo(), held);
    }
    // The effect shows whatever the amount.
    EXPECT_EQ(effects(), before + 1 + std::size(refused));
    rebaseLedger();

    s->getCargo() = sResourceCargo(100, 5, 0, 0, 0);
    s->setCapacity(50);
    s->updateInfoTipPrice(price);
    EXPECT_EQ(price.text, u"5/50");
    EXPECT_TRUE(s->hasFreeSpace());
    s->getCargo() = sResourceCargo(0, 50, 0, 0, 0);
    EXPECT_FALSE(s->hasFreeSpace());
    rebaseLedger();
}

} // namespace
