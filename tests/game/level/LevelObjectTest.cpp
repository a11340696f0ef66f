// The level-object base over a test level object read from its prototype, on the level screen's
// stand-in with a fixed frame step: the kit's pulse, tooltip and height offset on this instance,
// the visual states, the look by connection, the tutorial's gate on the mouse, the view update, the
// initial state, a tip stopped when its object is hidden, the enemy buildings, and the listeners.
#include "game/level/LevelObject.h"

#include "game/interface/Tips.h"
#include "support/LevelFixture.h"
#include "support/TipsFixture.h"

#include <cmath>

using namespace Engine;
using TestSupport::cTestLevelObject;
using TestSupport::parseXml;

namespace {

// Each test starts with one object from the shared prototype under the running level. It is 37 by
// 37 with a height offset of 20, and the tests find it at (200, 100), where it is drawn and hit
// around (200, 80).
class LevelObjectTest : public TestSupport::cLevelFixture {
protected:
    void SetUp() override {
        cLevelFixture::SetUp();
        startLevel();
        m_object = makeObject(prototype());
    }
    // The centre of the drawn sprite of that width, less the renderer's own shift of every vertex,
    // taken from a reference picture that stands where it is.
    Vector2 drawnCentre(Float _width) {
        // Three units wide, so its width tells it apart from the 37-wide object in the vertex
        // list. Its place is known, which makes the difference between (400, 500) and its drawn
        // centre the renderer's shift.
        auto* reference = make<cPicture>(
            "<R Visible='1' position='400,500' size='3,3' deep='200' Picture='Textures/card.png'/>", m_map);
        frame(125);
        Vector2 centre(-1000, -1000), shift(-1000, -1000);
        const std::vector<sSpriteVertex> vertices = drawnVertices();
        // Four vertices make one sprite. The first and the fourth are opposite corners, so their
        // mean is the centre; the first and the second give the width.
        for (std::size_t k = 0; k + 3 < vertices.size(); k += 4) {
            const Vector2 c((vertices[k].x + vertices[k + 3].x) / 2, (vertices[k].y + vertices[k + 3].y) / 2);
            const Float w = vertices[k + 1].x - vertices[k].x;
            if (w == _width) centre = c;
            if (w == 3) shift = Vector2(c.x - 400, c.y - 500);
        }
        // Removed at once, so that later frames do not draw it and a second call does not meet two
        // references.
        discardAtOnce(reference, ENGINE_WHERE);
        // If the renderer moved every vertex by -0.5, an object at x 200 would be found at 199.5
        // and the reference at 399.5; 199.5 - (-0.5) gives 200 again.
        return Vector2(centre.x - shift.x, centre.y - shift.y);
    }

    cTestLevelObject* m_object = nullptr;
};

// ---- the kit's templates on this instance ----------------------------------------------------------

TEST_F(LevelObjectTest, ThePulseSwingsBetween55And75AndGivesTheSavedSizeBackOnTheFirstFrameAfterOneSecond) {
    m_object->startOscillator();
    // A frame lasts 0.125 s and the values repeat after four frames, so one swing takes half a
    // second. The eight entries are two swings, or one second.
    const Float expected[] = {75, 65, 55, 65, 75, 65, 55, 65};
    for (std::size_t k = 0; k < 8; ++k) {
        frame(125);
        SCOPED_TRACE(k);
        EXPECT_TRUE(m_object->isOscillating());
        EXPECT_NEAR(m_object->getSize().x, expected[k], 1e-3f);
    }
    // The ninth frame ends the pulse. The size must be exactly the 37 by 37 from before the start,
    // not the last value of the swing, so it is compared without a tolerance.
    frame(125);
    EXPECT_FALSE(m_object->isOscillating());
    EXPECT_EQ(m_object->getSize(), Vector2(37, 37));
}

TEST_F(LevelObjectTest, APeriodOfZeroPutsNothingThatIsNotFiniteIntoTheDrawList) {
    // A period of zero would be a divisor in the swing's phase, and an infinite or undefined size
    // would spread to the vertices. The size is expected to stay 37 by 37 instead.
    m_object->setOscScalePeriod(0);
    m_object->startOscillator();
    for (int k = 0; k < 3; ++k) {
        frame(125);
        for (const sSpriteVertex& v : drawnVertices()) {
            ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        }
        EXPECT_EQ(m_object->getSize(), Vector2(37, 37));
    }
}

TEST_F(LevelObjectTest, InBothProcessSetsItsOwnProcessRunsOnceAFrameAndThePulseTwice) {
    // Adds the object to the second process set while it stays in the first, so a frame reaches it
    // twice.
    m_object->absoluteEnable();
    m_object->startOscillator();
    frame(125);
    EXPECT_EQ(m_object->getProcessCount(), 1);
    // Two steps of 0.125 s in one frame: the pulse advances with each visit, while the object's
    // own process is held to one run. After the second frame the figures are 0.5 s and 2 runs.
    EXPECT_FLOAT_EQ(m_object->getOscElapsed(), 0.25f);
    frame(125);
    EXPECT_EQ(m_object->getProcessCount(), 2);
    EXPECT_FLOAT_EQ(m_object->getOscElapsed(), 0.5f);
}

TEST_F(LevelObjectTest, UnderATooltipInBothProcessSetsItsOwnProcessRunsOnceAFrameAndThePulseTwice) {
    std::string element = prototype();
    // The tooltip's element goes in just before the closing tag, so it becomes a child of the
    // object's element, where cTips reads it during loadXML().
    element.insert(element.find("</TestObject>"), TestSupport::tipElement());
    auto* o = new cTips<cTestLevelObject>(m_map);
    o->loadXML(parseXml(element).get());
    o->absoluteEnable();
    o->startOscillator();
    for (Int k = 1; k <= 3; ++k) {
        frame(125);
        EXPECT_EQ(o->getProcessCount(), k);
        EXPECT_FLOAT_EQ(o->getOscElapsed(), 0.25f * static_cast<Float>(k));
    }
    // The tooltip's refresh is the level object's own, reached through the base.
    sInfoTipData cargo;
    cargo.amounts[2] = 9;
    cargo.text = u"Wood";
    o->setCargo(cargo);
    cLevelObject* base = o;
    // Called through a pointer to the base, as level code holds its objects. The call must still
    // reach the tooltip's version, which copies the cargo set above into the panel: amount 9 at
    // index 2 and the text.
    base->updateTipData();
    EXPECT_EQ(o->getCargoList()->getPrice(2), 9);
    EXPECT_EQ(o->getCargoText()->getText(), u"Wood");
}

TEST_F(LevelObjectTest, AHeightOffsetOf20AtY100GivesDepth120AndIsDrawnAndHitAsAtY80) {
    m_object->setPlayerConnected(true);
    m_object->setPosition(Vector2(200, 100));
    // The offset is added to y for the depth, 100 + 20, and taken from y for drawing, 100 - 20.
    // The object is thus sorted as if it stood lower on the map while it appears higher.
    EXPECT_FLOAT_EQ(m_object->getDeep(), 120);
    const Vector2 drawn = drawnCentre(37);
    EXPECT_FLOAT_EQ(drawn.x, 200);
    EXPECT_FLOAT_EQ(drawn.y, 80);
    // Half the height is 18.5, so around y 80 the object reaches from 61.5 to 98.5. The point at
    // 63 is inside. The point at 117 is outside, although it would lie inside a rectangle around
    // the plain position, 81.5 to 118.5.
    EXPECT_TRUE(m_object->pointInRect(Vector2(200, 80 - 17)));
    EXPECT_FALSE(m_object->pointInRect(Vector2(200, 100 + 17)));
    EXPECT_EQ(m_object->getPosition(), Vector2(200, 100));
}

// ---- visual states ---------------------------------------------------------------------------------

TEST_F(LevelObjectTest, OfTwoStatesWithOneIdTheLaterWinsAndASecondLoadRebuildsThem) {
    // Two states remain after loading, as entries with the same id share one place. The picture
    // checked below belongs to the later of them.
    ASSERT_EQ(m_object->getVisualStates().size(), 2u);
    ASSERT_TRUE(m_object->findVisualState("normal"));
    cState normal = *m_object->findVisualState("normal");
    ASSERT_TRUE(normal.getPicture());
    EXPECT_EQ(normal.getPicture()->getName(), "textures/solid.png");
    EXPECT_TRUE(m_object->findVisualState("busy"));
    // Loading again on the same object replaces the states: "normal" and "busy" go and "idle" is
    // left. An element without any states, loaded further down, empties the set.
    m_object->loadXML(
        parseXml("<L Visible='1' Enable='1'><States><S id='idle' Picture='Textures/card.png'/></States></L>").get());
    EXPECT_EQ(m_object->getVisualStates().size(), 1u);
    EXPECT_TRUE(m_object->findVisualState("idle"));
    m_object->loadXML(parseXml("<L Visible='1' Enable='1'/>").get());
    EXPECT_TRUE(m_object->getVisualStates().empty());
}

TEST_F(LevelObjectTest, ChangingToAnEqualStateDoesNotRestartASkeletalAnimation) {
    m_object->loadXML(parseXml("<L Visible='1' Enable='1' IsAniblend='1' AnimBlendTime='0.25'><States>"
                               "<S id='walk' Mesh='Models/figure.mesh' Animation='Models/walk.anim' PlayAnimation='1'/>"
                               "<S id='stand' Mesh='Models/figure.mesh'/></States></L>")
                          .get());
    // Copies, so the states can be passed back to the object while it changes its current one.
    const cState walk = *m_object->findVisualState("walk");
    const cState stand = *m_object->findVisualState("stand");
    m_object->setVisualState(walk);
    frame(125);
    m_object->changeVisualState(stand);
    // Two changes without a frame between them. The animation differs from the one just set, so
    // the full blend time of 0.25 s starts again.
    m_object->changeVisualState(walk);
    EXPECT_FLOAT_EQ(m_object->getBlendTimeLeft(), 0.25f); // a changed animation blends in anew
    // Four frames are 0.5 s, twice the blend time, so the blend has run out before the same state
    // is asked for again. A restart would show as 0.25 instead of 0 below.
    for (int k = 0; k < 4; ++k) frame(125);
    EXPECT_FLOAT_EQ(m_object->getBlendTimeLeft(), 0);
    m_object->changeVisualState(walk);
    EXPECT_FLOAT_EQ(m_object->getBlendTimeLeft(), 0);
    EXPECT_EQ(m_object->getAnimation(), walk.getAnimation());
}

// ---- the look and the mouse ------------------------------------------------------------------------

TEST_F(LevelObjectTest, AnObjectNotConnectedToThePlayerShowsItsDisabledLookWhateverTheMouseDoes) {
    auto* object = makeObject("<L Visible='1' Enable='1' position='300,300' size='37,37' Picture='Textures/card.png' "
                              "texture_hover='Textures/solid.png' texture_pressed='Textures/mask.png' "
                              "texture_disabled='Textures/grey.jpg'/>");
    // The fixture's own object is 37 wide too and would be counted among the sprites below.
    m_object->hide();
    object->updateView(false);
    EXPECT_FALSE(object->getDeepProcessing());
    // The sprites drawn 37 wide: the object's alone, or with its stencil mark and its tint while
    // hovered or pressed.
    const auto drawn37 = [&] {
        Int n = 0;
        const std::vector<sSpriteVertex> vertices = drawnVertices();
        // Four vertices make a sprite, and the comparison adds 1 for each one that is exactly 37
        // wide.
        for (std::size_t k = 0; k + 3 < vertices.size(); k += 4) n += vertices[k + 1].x - vertices[k].x == 37;
        return n;
    };
    // One full visit of the mouse: in, press, a frame while held, release, out. The checks run
    // after each step, so a look that changes for just one of them is caught.
    const std::vector<std::function<void()>> steps = {
        [&] { moveTo(300, 300); }, [&] { press(); }, [&] { frame(50); }, [&] { release(); }, [&] { moveTo(600, 300); }};
    for (std::size_t k = 0; k < steps.size(); ++k) {
        steps[k]();
        SCOPED_TRACE(k);
        EXPECT_EQ(object->getPicture(), object->getDisabledTexture());
        // A single sprite means the bare picture: a stencil mark or a tint would raise the count.
        EXPECT_EQ(drawn37(), 1);
        EXPECT_FALSE(object->getDeepProcessing());
    }
    // Connected, it takes the hover look with its tint and competes by depth.
    object->setPlayerConnected(true);
    // The new connection does not reach the look by itself; the view update applies it.
    object->updateView(false);
    moveTo(300, 300);
    frame(50);
    EXPECT_TRUE(object->getDeepProcessing());
    EXPECT_EQ(object->getPicture(), object->getHoverTexture());
    EXPECT_GT(drawn37(), 1); // with its stencil mark and its tint
}

TEST_F(LevelObjectTest, APressAndReleaseClickOnlyWhileTheTutorialAllowsIt) {
    auto* object =
        makeObject("<L Visible='1' Enable='1' position='300,300' size='37,37' Picture='Textures/card.png'/>");
    object->setPlayerConnected(true);
    object->updateView(false);
    // Static, because the click handler captures nothing and can still use it. It keeps its value
    // between runs of the test, hence the reset that follows.
    static Int s_clicks = 0;
    s_clicks = 0;
    object->setOnClick([](cView*) { ++s_clicks; });
    auto* other = make<cPicture>("<P Visible='1' Enable='1' position='50,50' size='4,4'/>", m_map);
    const auto clickIt = [&] {
        moveTo(300, 300);
        press();
        release();
        // Moves off the object, so that the next call enters it afresh with the mouse.
        moveTo(600, 500);
    };
    clickIt(); // no tutorial manager
    EXPECT_EQ(s_clicks, 0);
    cTutorialManager* tutorial = startTutorial();
    // While the tutorial points at something, a click on another object is swallowed. Pointing at
    // the object itself lets the click through, and so does pointing at nothing, which brings the
    // counts 1 and 2 below. With no manager at all the click was refused.
    tutorial->setPointedNowAt(other);
    clickIt();
    EXPECT_EQ(s_clicks, 0);
    tutorial->setPointedNowAt(object);
    clickIt();
    EXPECT_EQ(s_clicks, 1);
    tutorial->setPointedNowAt(nullptr);
    clickIt();
    EXPECT_EQ(s_clicks, 2);
}

TEST_F(LevelObjectTest, TheViewUpdateHidesOrShowsAndAppliesTheLookOfTheButtonStateAgain) {
    m_object->setPlayerConnected(true);
    m_object->updateView(false);
    // The mouse goes to y 80, where the object is drawn and hit, not to its position at y 100.
    moveTo(200, 100 - 20);
    ASSERT_EQ(m_object->getState(), eButtonState::Hover);
    EXPECT_TRUE(m_object->getOverlay()->isVisible());
    // Cut off from the player: the same state now shows the disabled look.
    m_object->setPlayerConnected(false);
    // The argument tells whether to hide: false shows the object and applies the look of its
    // present button state, true hides it. The mouse does not move during the rest of the test, so
    // the changes of look come from these calls alone.
    m_object->updateView(false);
    EXPECT_TRUE(m_object->getVisible());
    EXPECT_FALSE(m_object->getOverlay()->isVisible());
    EXPECT_FALSE(m_object->getDeepProcessing());
    m_object->updateView(true);
    EXPECT_FALSE(m_object->getVisible());
    m_object->setPlayerConnected(true);
    m_object->updateView(false);
    EXPECT_TRUE(m_object->getVisible());
    EXPECT_TRUE(m_object->getDeepProcessing());
    EXPECT_TRUE(m_object->getOverlay()->isVisible());
}

TEST_F(LevelObjectTest, TheInitialStateHidesTheObject) {
    // Makes sure the object is visible first, since otherwise the check after setInitState() would
    // prove nothing.
    ASSERT_TRUE(m_object->getVisible());
    m_object->setInitState();
    EXPECT_FALSE(m_object->getVisible());
}

TEST_F(LevelObjectTest, HidingAnObjectStopsTheTipThatPointsAtItAndNoOther) {
    cTutorialManager* tutorial = startTutorial();
    auto* other = makeObject("<L Visible='1' Enable='1'/>");
    tutorial->setPointedNowAt(other);
    m_object->hide();
    EXPECT_EQ(tutorial->getStopCount(), 0);
    // Shown again, so that the second hide is a real change from visible to hidden.
    m_object->show();
    tutorial->setPointedNowAt(m_object);
    m_object->hide();
    EXPECT_EQ(tutorial->getStopCount(), 1);
    // Stopping the tip also clears what it pointed at.
    EXPECT_FALSE(tutorial->getPointed());
}

TEST_F(LevelObjectTest, ExactlyBunkersAndEnemyCatapultsAreEnemyBuildings) {
    // Goes beyond the known ids on both sides, so numbers that name no kind are covered as well.
    // The objects live on the stack without a parent, one per pass.
    for (Int type = -1; type <= 30; ++type) {
        cTestLevelObject object(nullptr, type);
        EXPECT_EQ(object.isEnemyBuilding(), type == 15 || type == 7) << type;
    }
}

// ---- listeners -------------------------------------------------------------------------------------

class cTestListener : public iListener {
public:
    explicit cTestListener(Int _type) : m_type(_type) {}
    Int getEventType() override { return m_type; }
    void onNotify() override {
        ++m_notified;
        // Lets a test change the list of listeners in the middle of a walk.
        if (m_onNotify) m_onNotify();
    }
    void onEvent(iEvent* _event) override {
        ++m_events;
        m_lastEvent = _event;
    }
    Int m_type;
    Int m_notified = 0;
    Int m_events = 0;
    iEvent* m_lastEvent = nullptr;
    std::function<void()> m_onNotify;
};

// A listener that is a view, as an enemy catapult is.
class cListenerView : public cView, public iListener {
public:
    using cView::cView;
    Int getEventType() override { return 0; }
    void onNotify() override { ++m_notified; }
    Int m_notified = 0;
};

class cTestEvent final : public iEvent {
public:
    explicit cTestEvent(Int _type) : m_type(_type) {}
    Int getEventType() override { return m_type; }
    Int m_type;
};

TEST_F(LevelObjectTest, OnlyListenersOfTheEventsTypeAreCalled) {
    cTestListener a(0), b(1), c(0);
    for (iListener* l : {static_cast<iListener*>(&a), static_cast<iListener*>(&b), static_cast<iListener*>(&c)})
        m_object->addListener(l);
    // Adding a listener a second time changes nothing: the count stays 3, and the next
    // notification reaches it once, not twice.
    m_object->addListener(&a); // once only
    EXPECT_EQ(m_object->getListenerCount(), 3u);
    m_object->notify(0);
    EXPECT_EQ(a.m_notified, 1);
    EXPECT_EQ(b.m_notified, 0);
    EXPECT_EQ(c.m_notified, 1);
    cTestEvent event(1);
    // An event is matched by its own type, here 1, so b receives it, and with the very same
    // pointer. The counts of events and of plain notifications are separate.
    m_object->notifyEvent(&event);
    EXPECT_EQ(b.m_events, 1);
    EXPECT_EQ(b.m_lastEvent, &event);
    EXPECT_EQ(a.m_events + c.m_events, 0);
    m_object->removeListener(&a);
    m_object->notify(0);
    EXPECT_EQ(a.m_notified, 1);
    EXPECT_EQ(c.m_notified, 2);
}

TEST_F(LevelObjectTest, AListenerRemovedByAnotherDuringTheWalkIsNotCalled) {
    cTestListener first(0), second(0);
    m_object->addListener(&first);
    m_object->addListener(&second);
    // Works because listeners are called in the order they were added: the first one runs while
    // the second is still to come. The walk must look at the list as it is now and not at a copy
    // made at its start.
    first.m_onNotify = [&] { m_object->removeListener(&second); };
    m_object->notify(0);
    EXPECT_EQ(first.m_notified, 1);
    EXPECT_EQ(second.m_notified, 0);
}

TEST_F(LevelObjectTest, ADestroyedListenerIsNeverCalled) {
    {
        cTestListener gone(0);
        m_object->addListener(&gone);
        EXPECT_EQ(m_object->getListenerCount(), 1u);
    }
    // The listener's destructor ran at the end of the block and took it off the list. Were it
    // still there, the notification below would call into a dead object.
    EXPECT_EQ(m_object->getListenerCount(), 0u);
    m_object->notify(0);
    // A view listener discarded and deleted after the frame.
    auto* view = new cListenerView(nullptr);
    m_object->addListener(view);
    discard(view, ENGINE_WHERE);
    // The discarded view is deleted during this frame, and its listener side leaves the list then.
    frame(125);
    EXPECT_EQ(m_object->getListenerCount(), 0u);
    m_object->notify(0);
    // And an observable that dies first leaves its listeners with nothing to leave.
    cTestListener stays(0);
    auto* observable = makeObject("<L/>");
    observable->addListener(&stays);
    delete observable;
    observable = nullptr;
    // There is no value to compare. The test passes if the listener's destructor, which runs after
    // this line, gets through.
    SUCCEED();
}

} // namespace
