// The straight leg, over a test mover on a small level at fixed steps: a leg that is no leg, the
// short way round, turns that never pass their target, the turn time of speeds that are no speeds,
// legs at speeds that are no speeds, a destination that moves with the map's scroll, the leg's end
// at the frame clock's steps, and no allocation while moving.
#include "game/men/tasks/MoveTask.h"

#include "engine/ui/Control.h"
#include "engine/ui/UI.h"
#include "game/level/Utils.h"
#include "game/men/Movable.h"
#include "support/AllocationCounter.h"
#include "support/TinyLevel.h"

#include <cmath>
#include <limits>
#include <memory>

using namespace Engine;

namespace {

// A mover that is a plain control of the level screen, scrolled with the map like a man.
class cTestMover : public iMovable {
public:
    explicit cTestMover(cTacticMap* _map) : m_control(new cControl(_map)) {
        m_control->hide();
        _map->registerControl(m_control);
    }
    virtual ~cTestMover() = default;
    const Vector2& getPosition() override { return m_control->getPosition(); }
    void setPosition(const Vector2& _position) override { m_control->setPosition(_position); }
    Float getYaw() const override { return m_yaw; }
    void setYaw(const Float& _yaw) override {
        m_yaw = _yaw;
        if (!std::isfinite(_yaw)) m_allFinite = false;
    }
    Float getDeltaYaw() const override { return 0.1f; }
    Float getTurnDistance() const override { return m_turnDistance; }
    Float getMovingSpeed(Int, Int) override { return m_speed; }

    cControl* m_control;
    Float m_yaw = 0;
    Float m_turnDistance = 10;
    Float m_speed = 100;
    Bool m_allFinite = true;
};

// A leg from where the mover stands to a fixed point, or to a control that may move.
class cTestLeg : public cMoveTask {
public:
    cTestLeg(cTestMover& _mover, Vector2 _to, Float _target_yaw = 0, cControl* _target = nullptr)
        : cMoveTask(&_mover, 0, false), m_to(_to), m_target(_target) {
        m_targetYaw = _target_yaw;
    }
    void onStart() override {
        setUpObjectSpeed(0, 1);
        Vector2 to;
        getDstPosition(to);
        setUpMovement(m_mover->getPosition(), to);
        setUpTimeFactor(m_speed);
    }
    void getDstPosition(Vector2& _position) override { _position = m_target ? m_target->getPosition() : m_to; }

private:
    Vector2 m_to;
    cControl* m_target;
};

class MoveTaskTest : public TestSupport::cTinyLevel {
protected:
    void SetUp() override {
        cTinyLevel::SetUp();
        point("a", Vector2(200, 300));
        point("b", Vector2(600, 300));
        arc("a", "b");
        enter();
        m_mover = std::make_unique<cTestMover>(m_map);
        m_mover->setPosition(Vector2(100, 100));
    }
    // A leg given to a holder, stepped frame by frame.
    cTestLeg* give(cTestLeg* _leg) {
        m_holder.setTask(_leg);
        return _leg;
    }
    Bool finished() const { return m_holder.getTask() == nullptr; }
    static Bool finite(const Vector2& _v) { return std::isfinite(_v.x) && std::isfinite(_v.y); }
    static Float distance(const Vector2& _a, const Vector2& _b) { return std::hypot(_a.x - _b.x, _a.y - _b.y); }

    std::unique_ptr<cTestMover> m_mover;
    cTaskDealer m_holder;
};

TEST_F(MoveTaskTest, ALegThatIsNoLegEndsAtOnceAndTheHeadingTurnsTheShortWayWithoutPassingItsTarget) {
    // Ends that coincide within 0.0001: no time, no move, finished in the first frame.
    const Vector2 start = m_mover->getPosition();
    cTestLeg* none = give(new cTestLeg(*m_mover, Vector2(start.x + 0.00005f, start.y)));
    EXPECT_EQ(none->getTimeLeft(), 0);
    m_holder.process();
    EXPECT_TRUE(finished());
    EXPECT_EQ(m_mover->getPosition(), start);

    struct sCase {
        const char* name;
        Float from;
        Float target;
        // The speed that sets the turn time: a slow turn, and one shorter than the step.
        Float speed;
        Float reached;
    };
    const sCase cases[] = {
        {"three half-turns away: a quarter-turn back", 0, 3 * cUtils::PI / 2, 20, -cUtils::PI / 2},
        {"a turn time below the step reaches the target in one frame", 0, 1.0f, 10000, 1.0f},
        {"a turn time below the step, the other way", 0.5f, -2.0f, 10000, -2.0f},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_mover->m_yaw = c.from;
        m_mover->m_speed = c.speed;
        give(new cTestLeg(*m_mover, Vector2(start.x + 400, start.y), c.target));
        const Float sense = c.reached > c.from ? 1.0f : -1.0f;
        Float last = c.from;
        for (Int f = 0; f < 200 && !finished(); ++f) {
            m_holder.process();
            // Never beyond the target, always towards it (within the rounding of the wrapped angle).
            EXPECT_LE((m_mover->m_yaw - c.reached) * sense, 1e-5f) << f;
            EXPECT_GE((m_mover->m_yaw - last) * sense, -1e-5f) << f;
            last = m_mover->m_yaw;
        }
        EXPECT_NEAR(m_mover->m_yaw, c.reached, 1e-4f);
        if (c.speed > 1000) {
            // Reached in the first frame already.
            give(new cTestLeg(*m_mover, Vector2(start.x + 400, start.y), c.from));
            m_holder.process();
            EXPECT_NEAR(m_mover->m_yaw, c.from, 1e-5f);
        }
        m_holder.setTask(nullptr);
        m_mover->setPosition(start);
    }
}

TEST_F(MoveTaskTest, SpeedsThatAreNoSpeedsEndTheLegAtOnceOnItsEndWithEveryValueFinite) {
    const Float nan = std::numeric_limits<Float>::quiet_NaN();
    const Float inf = std::numeric_limits<Float>::infinity();
    for (Float speed : {0.0f, -1.0f, nan, inf}) {
        SCOPED_TRACE(speed);
        // The turn time counts such a speed as 1: the turn distance.
        cTestLeg probe(*m_mover, Vector2(0, 0));
        probe.setUpTimeFactor(speed);
        EXPECT_FLOAT_EQ(probe.getTurnTimeLeft(), m_mover->m_turnDistance);

        m_mover->m_speed = speed;
        m_mover->setPosition(Vector2(100, 100));
        m_mover->m_yaw = 0;
        const Vector2 to(300, 250);
        cTestLeg* leg = give(new cTestLeg(*m_mover, to, 1.0f));
        EXPECT_EQ(leg->getTimeLeft(), 0);
        EXPECT_EQ(leg->getTotalTime(), 0);
        EXPECT_TRUE(finite(leg->getVelocity()));
        EXPECT_TRUE(std::isfinite(leg->getTurnTimeLeft()));
        m_holder.process();
        EXPECT_TRUE(finished());
        EXPECT_EQ(m_mover->getPosition(), to);
        EXPECT_TRUE(m_mover->m_allFinite);
    }
}

TEST_F(MoveTaskTest, ADestinationThatMovesWithTheMapsScrollIsStillReachedByTime) {
    // The destination is the way point of "b", which scrolls with the map as the mover does.
    cWayPoint* b = wayPoint("b");
    ASSERT_NE(b, nullptr);
    m_mover->setPosition(Vector2(200, 300));
    m_mover->m_speed = 200;
    cTestLeg* leg = give(new cTestLeg(*m_mover, Vector2(), 0, b));
    const Float total = leg->getTotalTime();
    ASSERT_GT(total, 1.0f);
    // The cursor rests at the right edge: the map scrolls left under the walk.
    UI::getCursorPosition() = Vector2(799, 300);
    Int frames = 0;
    while (!finished() && frames < 1000) {
        frame();
        m_holder.process();
        ++frames;
    }
    UI::getCursorPosition() = Vector2(400, 300);
    EXPECT_GT(m_map->getScrollOffset(), 20.0f);
    EXPECT_EQ(frames, static_cast<Int>(std::ceil(total / step())) + 1);
    // On the point, within one frame's travel.
    EXPECT_LE(distance(m_mover->getPosition(), b->getPosition()), m_mover->m_speed * step() + 1e-3f);
}

TEST_F(MoveTaskTest, ALegOfTwoAndAHalfStepsMovesInThreeFramesPassesItsEndByHalfAStepAndEndsInTheFourth) {
    for (Float dt : {SHORTEST_STEP, DEFAULT_STEP, LONGEST_STEP}) {
        SCOPED_TRACE(dt);
        setStep(dt);
        m_mover->m_speed = 120;
        const Vector2 from(100, 200);
        m_mover->setPosition(from);
        const Float length = m_mover->m_speed * dt * 2.5f;
        const Vector2 to(from.x + length * 0.6f, from.y + length * 0.8f);
        give(new cTestLeg(*m_mover, to));
        Vector2 last = from;
        for (Int f = 1; f <= 3; ++f) {
            m_holder.process();
            EXPECT_FALSE(finished()) << f;
            EXPECT_GT(distance(m_mover->getPosition(), last), 0) << f;
            last = m_mover->getPosition();
        }
        // Half a step's travel beyond the end, along the leg.
        const Float beyond = distance(m_mover->getPosition(), from) - length;
        EXPECT_NEAR(beyond, m_mover->m_speed * dt * 0.5f, 1e-4f);
        m_holder.process();
        EXPECT_TRUE(finished());
        EXPECT_EQ(m_mover->getPosition(), last);
    }
}

TEST_F(MoveTaskTest, AHundredFramesOfALegAllocateNothing) {
    m_mover->m_speed = 10;
    m_mover->m_yaw = 0;
    give(new cTestLeg(*m_mover, Vector2(100 + 10 * 2, 100), 2.0f));
    m_holder.process();
    {
        // The counter sees an allocation.
        TestSupport::cAllocationCounter counter;
        auto probe = std::make_unique<Int>(1);
        EXPECT_GT(counter.count(), 0u);
    }
    std::size_t made = 0;
    {
        TestSupport::cAllocationCounter counter;
        for (Int f = 0; f < 100; ++f) m_holder.process();
        made = counter.count();
    }
    EXPECT_FALSE(finished());
    EXPECT_EQ(made, 0u);
}

} // namespace
