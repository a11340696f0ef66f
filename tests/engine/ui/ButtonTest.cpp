// Buttons under a scripted mouse through the real frame driver: hover, press, click and their
// sounds, the lock, deep buttons competing by depth, the hit mask, the state textures, callbacks
// that change screens, and the check box and the slider built on them.
#include "engine/ui/Button.h"
#include "engine/ui/AnimButton.h"
#include "engine/ui/ButtonPrototype.h"
#include "engine/ui/CheckButton.h"
#include "engine/ui/OverlayButton.h"
#include "engine/ui/ScrollBox.h"

#include "engine/app/Logic.h"
#include "engine/core/Timer.h"
#include "engine/core/XML.h"
#include "engine/input/Input.h"
#include "engine/sound/Channel.h"
#include "engine/sound/SoundManager.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"
#include "support/GraphicsFixture.h"
#include "support/MemoryFile.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// The callbacks below are plain functions with no link to the fixture, so they meet the tests in
// this one list. SetUp and each frame() empty it, which means a call made outside a frame, as from
// enable(), has to be read from here directly.
std::vector<std::string> g_log;

// The user word stands for the button's name, so one log can tell several buttons apart; a view
// that is no cControl reads as a question mark.
std::string nameOf(cView* _view) {
    auto* control = dynamic_cast<cControl*>(_view);
    return control ? std::to_string(control->getUserData()) : "?";
}
void logClick(cView* _view) { g_log.push_back(nameOf(_view) + " click"); }
void logPress(cView* _view) { g_log.push_back(nameOf(_view) + " press"); }
void logHover(cView* _view) { g_log.push_back(nameOf(_view) + " hover"); }
void logUnhover(cView* _view) { g_log.push_back(nameOf(_view) + " unhover"); }
void logCheck(cView* _view, Bool _checked) { g_log.push_back(nameOf(_view) + " check " + std::to_string(_checked)); }
// std::to_string writes a float with six decimals, so a value of 2.5 is logged as change 2.500000.
void logChange(cScrollBox*, Float _value) { g_log.push_back("change " + std::to_string(_value)); }
void logDrag(cScrollBox*, Bool _pressed) { g_log.push_back("drag " + std::to_string(_pressed)); }

// The memory file ends with this function, so the document must have read all it needs in its
// constructor.
std::unique_ptr<cXML> parse(const std::string& _text) {
    TestSupport::cMemoryFile file(_text);
    return std::make_unique<cXML>(&file, "button.xml");
}

class ButtonTest : public TestSupport::cGraphicsFixture {
protected:
    void SetUp() override {
        cGraphicsFixture::SetUp();
        g_log.clear();
        const std::filesystem::path data = QUORVIN_DATA_DIR;
        std::filesystem::create_directories(root() / "Textures");
        std::filesystem::copy(data / "Sounds", root() / "Sounds", std::filesystem::copy_options::recursive);
        for (const char* name : {"mask.png", "card.png", "solid.png"}) {
            std::filesystem::copy(data / "Textures" / name, root() / "Textures" / name);
        }
        start();
        m_input = std::make_unique<cInput>(m_context);
        m_input->acquireDevices();
        m_timer = std::make_unique<cTimer>(cTimer::CLOCK_MILLISECONDS);
        m_sounds = std::make_unique<cSoundManager>();
        m_logic = std::make_unique<cLogic>();
        UI::getCursorPosition() = Vector2(0, 0);
    }
    void TearDown() override {
        // discard leaves the deletion to the scavenger, so free() follows at once. The views go
        // while the logic, sounds, timer and input they work with still exist.
        for (cView* view : cView::getLiveViews()) discard(view, ENGINE_WHERE);
        cScavenger::free();
        m_logic.reset();
        m_sounds.reset();
        m_timer.reset();
        m_input.reset();
        cGraphicsFixture::TearDown();
    }

    // A shown, enabled root button of that kind read from the attributes, named by its user word.
    template <class T = cButton>
    T* button(int _name, const std::string& _attributes, const std::string& _children = "") {
        // It has no parent to own it; TearDown discards whatever a test leaves. The callbacks are
        // set after loadXML, so a hover caused by loading under the cursor changes the state
        // without a log entry.
        auto* b = new T(nullptr);
        b->loadXML(parse("<B Visible='1' Enable='1' " + _attributes + ">" + _children + "</B>").get());
        b->setUserData(static_cast<std::uintptr_t>(_name));
        b->setOnClick(&logClick);
        b->setOnPress(&logPress);
        b->setOnHover(&logHover);
        b->setOnUnhover(&logUnhover);
        return b;
    }

    // One frame 50 ms after the last; the log of what it called.
    std::vector<std::string> frame() {
        // The log is emptied first, so the result holds just this frame's calls. Events queued
        // since the last frame are handled together in process().
        g_log.clear();
        Platform::Headless::clock().m_now += 50;
        m_logic->process();
        return g_log;
    }
    std::vector<std::string> moveTo(Float _x, Float _y) {
        // The position is set directly; the mouse move is there to give the frame an event on
        // which the buttons look at it.
        UI::getCursorPosition() = Vector2(_x, _y);
        Platform::Headless::input().mouseMove(1, 0);
        return frame();
    }
    std::vector<std::string> press() {
        Platform::Headless::input().mouseButton(0, true);
        return frame();
    }
    std::vector<std::string> release() {
        Platform::Headless::input().mouseButton(0, false);
        return frame();
    }
    // Sounds started and still playing: the headless device never runs them out.
    std::size_t playing() { return m_sounds->getMixer().channelCount(); }

    using Log = std::vector<std::string>;

    std::unique_ptr<cInput> m_input;
    std::unique_ptr<cTimer> m_timer;
    std::unique_ptr<cSoundManager> m_sounds;
    std::unique_ptr<cLogic> m_logic;
};

const std::string kSounds = "<Sounds Click='Sounds/click.wav' Hover='Sounds/coin.wav'/>";
// The position is the centre: 40 by 40 at (100, 100) covers 80 to 120 both ways. An x of 85 is
// therefore still inside, and (300, 300) is outside.
const std::string kAt100 = "position='100,100' size='40,40' Picture='Textures/card.png'";

// ---- the prototype ------------------------------------------------------------------------------

TEST_F(ButtonTest, HoverPressAndReleaseInsideCallWhatTheyShouldWithTheirSounds) {
    ASSERT_FALSE(m_sounds->isDisabled());
    cButton* b = button(1, kAt100, kSounds);
    EXPECT_EQ(b->getState(), eButtonState::Normal);
    EXPECT_EQ(moveTo(100, 100), (Log{"1 hover"}));
    EXPECT_EQ(b->getState(), eButtonState::Hover);
    EXPECT_EQ(playing(), 1u); // the hover sound
    EXPECT_EQ(moveTo(105, 100), Log{});
    // A press leaves the hover state, so unhover comes before press; the release inside goes the
    // other way, hover and then click.
    EXPECT_EQ(press(), (Log{"1 unhover", "1 press"}));
    EXPECT_EQ(b->getState(), eButtonState::Pressed);
    EXPECT_EQ(playing(), 2u); // the click sound, on the press
    EXPECT_EQ(release(), (Log{"1 hover", "1 click"}));
    EXPECT_EQ(b->getState(), eButtonState::Hover);
    // Still 2: coming back to hover from a press does not play the hover sound again.
    EXPECT_EQ(playing(), 2u);
    EXPECT_EQ(moveTo(300, 300), (Log{"1 unhover"}));
    EXPECT_EQ(b->getState(), eButtonState::Normal);
}

TEST_F(ButtonTest, PressInsideMoveOutAndReleaseGivesNoClickAndEndsNormal) {
    cButton* b = button(1, kAt100);
    moveTo(100, 100);
    EXPECT_EQ(press(), (Log{"1 unhover", "1 press"}));
    EXPECT_EQ(moveTo(300, 300), Log{});
    // Leaving while pressed called nothing, because the pressed state holds until the release. The
    // unhover comes now, a second one after that of the press, with no hover between them.
    EXPECT_EQ(release(), (Log{"1 unhover"}));
    EXPECT_EQ(b->getState(), eButtonState::Normal);
    // A press outside does nothing.
    EXPECT_EQ(press(), Log{});
    EXPECT_EQ(release(), Log{});
}

TEST_F(ButtonTest, SoundOnUnclickPlaysTheClickOnTheReleaseInsideOrOutside) {
    button(1, kAt100 + " SoundOnUnclick='1'", "<Sounds Click='Sounds/click.wav'/>");
    moveTo(100, 100);
    press();
    EXPECT_EQ(playing(), 0u);
    release();
    EXPECT_EQ(playing(), 1u);
    press();
    moveTo(300, 300);
    release();
    EXPECT_EQ(playing(), 2u);
}

TEST_F(ButtonTest, ALockedButtonIgnoresTheMouse) {
    cButton* b = button(1, kAt100, kSounds);
    b->lock();
    EXPECT_EQ(moveTo(100, 100), Log{});
    EXPECT_EQ(press(), Log{});
    EXPECT_EQ(release(), Log{});
    EXPECT_EQ(b->getState(), eButtonState::Normal);
    EXPECT_EQ(playing(), 0u);
    b->unlock();
    EXPECT_EQ(moveTo(101, 100), (Log{"1 hover"}));
}

TEST_F(ButtonTest, SoundsOffPlaysNothingAndAHundredHoversLeaveNoChannel) {
    cButton* b = button(1, kAt100, kSounds);
    b->setSoundEnabled(false);
    moveTo(100, 100);
    press();
    EXPECT_EQ(playing(), 0u);
    release();
    b->setSoundEnabled(true);
    for (int k = 0; k < 100; ++k) {
        moveTo(300, 300);
        moveTo(100, 100);
    }
    EXPECT_EQ(b->getState(), eButtonState::Hover);
    EXPECT_GT(playing(), 0u);
    // Hover sounds play as one-shots, so a hundred of them leave no cChannel object to own. The
    // check above asks just for more than 0, since the mixer has a limited number of channels.
    EXPECT_EQ(cChannel::getLiveCount(), 0u);
}

// A sound service whose sounds cannot play.
class cFailingSounds : public cSoundManager {
public:
    // The thrown value is a string literal and no std::exception, so a handler for that class
    // alone would let it through into the frame.
    void playSoundImmediately(iResource*) override { throw "Invalid handle."; }
};

TEST_F(ButtonTest, ASoundThatCannotPlayNeverFailsTheButton) {
    cButton* b = button(1, kAt100, kSounds);
    // Reset first, because the assignment alone would build the new service while the old one
    // still exists.
    m_sounds.reset();
    m_sounds = std::make_unique<cFailingSounds>();
    EXPECT_EQ(moveTo(100, 100), (Log {"1 hover"}));
    EXPECT_EQ(press(), (Log {"1 unhover", "1 press"}));
    EXPECT_EQ(release(), (Log {"1 hover", "1 click"}));
    EXPECT_EQ(b->getState(), eButtonState::Hover);
}

TEST_F(ButtonTest, AButtonMadeActiveUnderTheCursorIsHoveredAtOnce) {
    UI::getCursorPosition() = Vector2(100, 100);
    auto* b = new cButton(nullptr);
    b->loadXML(parse("<B Visible='1' " + kAt100 + "/>").get());
    b->setUserData(1);
    b->setOnHover(&logHover);
    EXPECT_EQ(b->getState(), eButtonState::None);
    b->enable();
    // No frame has run since enable(), so the hover is called from within it; a button waiting for
    // the next mouse move would leave the log empty.
    EXPECT_EQ(g_log, (Log{"1 hover"}));
    EXPECT_EQ(b->getState(), eButtonState::Hover);
    b->disable();
    EXPECT_EQ(b->getState(), eButtonState::Disabled);
    EXPECT_EQ(moveTo(101, 100), Log{}); // unbound
}

// ---- deep processing ----------------------------------------------------------------------------

TEST_F(ButtonTest, OfTwoOverlappingDeepButtonsOnlyTheDeeperReacts) {
    // The shallower one is made first, so its handler runs first and it captures first.
    cButton* low = button(5, kAt100 + " deep='5' IsDeepProcessing='1'");
    cButton* high = button(7, "position='110,100' size='40,40' deep='7' IsDeepProcessing='1'");
    // low covers x 80 to 120 and high 90 to 130, so 105 is in both. low captures first and loses
    // to depth 7, and its unhover is called although no hover of its own was. A handler must cope
    // with an unhover that had no hover before it.
    EXPECT_EQ(moveTo(105, 100), (Log{"5 unhover", "7 hover"}));
    EXPECT_EQ(high->getState(), eButtonState::Hover);
    EXPECT_EQ(low->getState(), eButtonState::Normal);
    EXPECT_EQ(cButtonPrototype::getCaptured(), high);
    EXPECT_EQ(press(), (Log{"7 unhover", "7 press"}));
    EXPECT_EQ(release(), (Log{"7 hover", "7 click"}));
    EXPECT_EQ(low->getState(), eButtonState::Normal);
    // Off the upper one, onto the lower one alone.
    // The lower one's handler ran first and found the upper one still captured: it takes the
    // cursor at the next move.
    EXPECT_EQ(moveTo(85, 100), (Log{"7 unhover"}));
    EXPECT_EQ(moveTo(86, 100), (Log{"5 hover"}));
    EXPECT_EQ(cButtonPrototype::getCaptured(), low);
}

TEST_F(ButtonTest, ADeepButtonTakesAPressAndReleaseOfOneFrameAsAClick) {
    cButton* b = button(1, kAt100 + " deep='5' IsDeepProcessing='1'");
    EXPECT_EQ(moveTo(100, 100), (Log{"1 hover"}));
    Platform::Headless::input().mouseButton(0, true);
    Platform::Headless::input().mouseButton(0, false);
    // Both events fall in one frame, at whose end the button is up again; going by that final
    // state alone would lose the click.
    EXPECT_EQ(frame(), (Log{"1 unhover", "1 press", "1 hover", "1 click"}));
    EXPECT_EQ(b->getState(), eButtonState::Hover);
    // The next quick click is one more click, not a press left hanging.
    Platform::Headless::input().mouseButton(0, true);
    Platform::Headless::input().mouseButton(0, false);
    EXPECT_EQ(frame(), (Log{"1 unhover", "1 press", "1 hover", "1 click"}));
    EXPECT_EQ(release(), Log{});
}

TEST_F(ButtonTest, AtEqualDepthsTheFirstToCaptureKeepsTheHover) {
    cButton* first = button(1, kAt100 + " deep='5' IsDeepProcessing='1'");
    cButton* second = button(2, kAt100 + " deep='5' IsDeepProcessing='1'");
    // Taking over the capture needs a greater depth, and 5 is not greater than 5, so second stays
    // Normal on the later move too.
    EXPECT_EQ(moveTo(100, 100), (Log{"1 hover"}));
    EXPECT_EQ(moveTo(101, 100), Log{});
    EXPECT_EQ(cButtonPrototype::getCaptured(), first);
    EXPECT_EQ(second->getState(), eButtonState::Normal);
    EXPECT_EQ(press(), (Log{"1 unhover", "1 press"}));
}

TEST_F(ButtonTest, APlainButtonUnderADeepOneReactsOnItsOwn) {
    // A plain button takes no part in the capture, so the depth of 9 above it does not silence it.
    cButton* plain = button(1, kAt100 + " deep='1'");
    button(2, kAt100 + " deep='9' IsDeepProcessing='1'");
    // The plain one at once in the input dispatch, the deep one in its process.
    EXPECT_EQ(moveTo(100, 100), (Log{"1 hover", "2 hover"}));
    EXPECT_EQ(press(), (Log{"1 unhover", "1 press", "2 unhover", "2 press"}));
    EXPECT_EQ(release(), (Log{"1 hover", "1 click", "2 hover", "2 click"}));
    EXPECT_EQ(plain->getState(), eButtonState::Hover);
}

void hideAndDiscardParent(cView* _view) {
    g_log.push_back("swap");
    cView* screen = _view->getParent();
    screen->hide();
    // This runs inside the click of a button that belongs to screen, so the deletion has to wait
    // until the callback has returned and the frame is done with the button.
    discard(screen, ENGINE_WHERE);
    auto* next = new cView(nullptr);
    auto* b = new cButton(next);
    b->setPosition(100, 100);
    b->setSize(Vector2(40, 40));
    b->setDeepProcessing(true);
    b->setUserData(2);
    b->setOnHover(&logHover);
    b->enable();
    b->show();
    next->enable();
    next->show();
}

TEST_F(ButtonTest, AClickThatSwapsScreensReachesNoDeadView) {
    auto* screen = new cView(nullptr);
    auto* b = new cButton(screen);
    b->loadXML(parse("<B Visible='1' Enable='1' " + kAt100 + " IsDeepProcessing='1' deep='3'/>").get());
    b->setUserData(1);
    b->setOnClick(&hideAndDiscardParent);
    screen->show();
    screen->enable();
    moveTo(100, 100);
    EXPECT_EQ(cButtonPrototype::getCaptured(), b);
    press();
    // The release swaps the screens; the new deep button under the cursor takes the hover in its
    // first process, the old one is gone after the frame.
    EXPECT_EQ(release(), (Log{"swap", "2 hover"}));
    // b may already be deleted, so it is passed to isValid and not dereferenced.
    EXPECT_FALSE(cView::isValid(b));
    EXPECT_EQ(moveTo(101, 100), Log{});
    press();
    release();
}

// ---- hit mask and looks -------------------------------------------------------------------------

TEST_F(ButtonTest, TheMaskLetsPressesThroughTransparentPixels) {
    // 16 × 8 pixels, the left half transparent, over a 160 × 80 button at (200, 200).
    cButton* b = button(1, "position='200,200' size='160,80' texture_mask='Textures/mask.png'");
    ASSERT_TRUE(b->hasMask());
    ASSERT_EQ(b->getMask().size(), 16u);
    // Each mask pixel covers 10 by 10 units, and the button spans x 120 to 280 and y 160 to 240. x
    // = 150 falls in column 3, transparent; 250 in column 13, opaque. The corner (280, 240) counts
    // as inside, but 160 / 10 gives column 16, one past the last, so the index must be held to 15.
    const struct {
        Float x, y;
        Bool hit;
    } cases[] = {{150, 200, false}, {121, 161, false}, {250, 200, true}, {280, 240, true}, {279.9f, 160, true},
        {300, 200, false}};
    for (const auto& c : cases) EXPECT_EQ(b->pointInRect(Vector2(c.x, c.y)), c.hit) << c.x << "," << c.y;
    EXPECT_EQ(moveTo(150, 200), Log{});
    EXPECT_EQ(press(), Log{});
    EXPECT_EQ(moveTo(250, 200), (Log{"1 hover"}));
    EXPECT_EQ(press(), (Log{"1 unhover", "1 press"}));
}

TEST_F(ButtonTest, AButtonShowsTheTextureOfItsStateAndKeepsItsPictureWhereItHasNone) {
    cButton* b = button(1, kAt100 + " texture_pressed='Textures/solid.png'");
    iResource* normal = b->getPicture();
    // A state without a texture of its own answers with the normal picture, so hovering changes
    // nothing.
    EXPECT_EQ(b->getHoverTexture(), normal);
    moveTo(100, 100);
    EXPECT_EQ(b->getPicture(), normal);
    press();
    EXPECT_NE(b->getPicture(), normal);
    EXPECT_EQ(b->getPicture(), b->getPressedTexture());
    moveTo(300, 300);
    release();
    EXPECT_EQ(b->getPicture(), normal);
}

TEST_F(ButtonTest, AnAnimatedButtonShowsTheFrameOfItsState) {
    auto* b = button<cAnimButton>(1,
        kAt100 +
            " anim_columns='2' anim_rows='2' frames_count='4' frame_normal='0' frame_hover='1' frame_pressed='2' "
            "frame_disabled='3'");
    moveTo(100, 100);
    EXPECT_EQ(b->getCurrentFrame(), 1u);
    press();
    EXPECT_EQ(b->getCurrentFrame(), 2u);
    b->disable();
    EXPECT_EQ(b->getCurrentFrame(), 3u);
}

TEST_F(ButtonTest, AnOverlayButtonTintsWithinItsShapeWhileHoveredOrPressed) {
    auto* b = button<cOverlayButton>(1, kAt100 + " deep='2'");
    cPicture* overlay = b->getOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(overlay->getRenderType(), 9u);
    // 0.001 is added to the button's depth of 2, just enough to order the overlay apart from it.
    EXPECT_FLOAT_EQ(overlay->getDeep(), 2.001f);
    EXPECT_EQ(overlay->getColor().b, 1.0f);
    EXPECT_FLOAT_EQ(overlay->getColor().a, 0xBD / 255.0f);
    moveTo(100, 100);
    EXPECT_TRUE(overlay->isVisible());
    // This bit of the button's render type goes on and off together with the overlay; masking
    // leaves its other bits out of the check.
    EXPECT_EQ(b->getRenderType() & 4u, 4u);
    moveTo(300, 300);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(b->getRenderType() & 4u, 0u);
}

TEST_F(ButtonTest, AnOverlayButtonLoadedUnderTheCursorTintsAtOnce) {
    UI::getCursorPosition() = Vector2(100, 100);
    auto* b = button<cOverlayButton>(1, kAt100 + " deep='2'");
    ASSERT_EQ(b->getState(), eButtonState::Hover);
    EXPECT_TRUE(b->getOverlay()->isVisible());
    EXPECT_EQ(b->getRenderType() & 4u, 4u);
    moveTo(300, 300);
    EXPECT_FALSE(b->getOverlay()->isVisible());
}

TEST_F(ButtonTest, AnAnimatedButtonLoadedUnderTheCursorShowsItsHoverFrame) {
    UI::getCursorPosition() = Vector2(100, 100);
    auto* b = button<cAnimButton>(
        1, kAt100 + " anim_columns='2' anim_rows='2' frames_count='4' frame_normal='2' frame_hover='1'");
    // The button reaches Hover while it is loaded, before a mouse event. Neither expected frame is
    // 0, so a frame left at 0 would fail here.
    ASSERT_EQ(b->getState(), eButtonState::Hover);
    EXPECT_EQ(b->getCurrentFrame(), 1u);
    auto* away = button<cAnimButton>(2,
        "position='300,300' size='40,40' Picture='Textures/card.png' anim_columns='2' "
        "anim_rows='2' frames_count='4' frame_normal='2' frame_hover='1'");
    ASSERT_EQ(away->getState(), eButtonState::Normal);
    EXPECT_EQ(away->getCurrentFrame(), 2u);
}

// ---- the check box ------------------------------------------------------------------------------

TEST_F(ButtonTest, TheCheckBoxTogglesOnEveryReleaseAfterTheClickButNotWhenLocked) {
    auto* box = button<cCheckButton>(
        1, kAt100, "<Tick Visible='1' Picture='Textures/solid.png' position='100,100' size='20,20'/>");
    box->setOnCheck(&logCheck);
    ASSERT_NE(box->getTick(), nullptr);
    // The loaded Visible='1' does not count: the tick follows the checked state, which starts
    // false.
    EXPECT_FALSE(box->getTick()->isVisible());
    moveTo(100, 100);
    press();
    EXPECT_EQ(release(), (Log{"1 hover", "1 click", "1 check 1"}));
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(box->getTick()->isVisible());
    press();
    moveTo(300, 300);
    // A release outside gives no click but still toggles, so the check goes back from 1 to 0.
    EXPECT_EQ(release(), (Log{"1 unhover", "1 check 0"}));
    EXPECT_FALSE(box->getTick()->isVisible());
    moveTo(100, 100);
    press();
    // Locked between press and release, so the release that follows must not toggle.
    box->lock();
    EXPECT_EQ(release(), Log{});
    EXPECT_FALSE(box->isChecked());
}

TEST_F(ButtonTest, SetCheckedShowsTheTickAtTheNextFrameWithoutACallback) {
    auto* box = button<cCheckButton>(1, kAt100, "<Tick Visible='1' size='20,20'/>");
    box->setOnCheck(&logCheck);
    box->setChecked(true);
    // setChecked stores the value and the tick catches up in the next frame, so code reading the
    // tick at once sees the old state. Checked='1' in the attributes shows it already on loading.
    EXPECT_FALSE(box->getTick()->isVisible());
    EXPECT_EQ(frame(), Log{});
    EXPECT_TRUE(box->getTick()->isVisible());
    auto* ticked = button<cCheckButton>(2, kAt100 + " Checked='1'", "<Tick size='20,20'/>");
    EXPECT_TRUE(ticked->getTick()->isVisible());
}

// ---- the slider ---------------------------------------------------------------------------------

TEST_F(ButtonTest, TheSliderFollowsTheCursorClampedToItsBar) {
    // The bar runs from x = 100 to 300, for values 0 to 10.
    auto* box =
        button<cScrollBox>(1, "position='200,100' size='200,20' Min='0' Max='10' Value='5'", "<Slider size='10,30'/>");
    box->setOnChange(&logChange);
    box->setOnPress(&logDrag);
    EXPECT_EQ(box->getSlider()->getPosition(), Vector2(200, 100));
    moveTo(150, 100);
    // The press itself moves the knob: (150 - 100) / 200 of the range 10 is 2.5. The drag is
    // reported before the change.
    EXPECT_EQ(press(), (Log{"1 unhover", "1 press", "drag 1", "change 2.500000"}));
    EXPECT_EQ(box->getSlider()->getPosition(), Vector2(150, 100));
    EXPECT_EQ(moveTo(150, 140), Log{}); // the same value: nothing
    // 400 is held to the bar's end at 300, which is the value 10.
    EXPECT_EQ(moveTo(400, 100), (Log{"change 10.000000"}));
    EXPECT_EQ(box->getSlider()->getPosition(), Vector2(300, 100));
    // Left of the window the cursor is negative: the minimum, not a mirrored place.
    EXPECT_EQ(moveTo(-150, 100), (Log{"change 0.000000"}));
    EXPECT_EQ(moveTo(100, 100), Log{});
    // x = 100 is the bar's left edge and counts as inside, so the release gives a click.
    EXPECT_EQ(release(), (Log{"1 hover", "1 click", "drag 0"}));
    EXPECT_EQ(moveTo(250, 100), Log{});
    EXPECT_EQ(box->getValue(), 0.0f);
}

TEST_F(ButtonTest, AVerticalSliderIgnoresXAndAValueOutsideTheRangePlacesTheKnobBeyondTheBar) {
    auto* box = button<cScrollBox>(1, "position='200,200' size='20,100' Min='-1' Max='1' Value='3' Layout='1'");
    box->setOnChange(&logChange);
    // The bar runs from y = 150 to 250 for -1 to 1. The value 3 is two ranges above the minimum,
    // so the knob lands two lengths down, 150 + 200 = 350. It is not held to the bar as a dragged
    // one is.
    EXPECT_EQ(box->getSlider()->getPosition(), Vector2(200, 350));
    moveTo(200, 175);
    // 25 of 100 down the bar: -1 + 0.25 * 2 = -0.5.
    EXPECT_EQ(press(), (Log{"1 unhover", "1 press", "change -0.500000"}));
    EXPECT_EQ(moveTo(205, 175), Log{});
    EXPECT_EQ(moveTo(195, 175), Log{});
}

TEST_F(ButtonTest, AnEmptyRangeOrAZeroExtentBarHoldsTheMinimumWithTheKnobAtTheStart) {
    // In the first case Max - Min is 0 and in the second the width is, so turning a value into a
    // place or back must not divide by them. Both knobs sit at the bar's start, 200 - 200 / 2 =
    // 100 and 200 - 0 = 200.
    const struct {
        std::string attributes;
        Vector2 knob;
    } cases[] = {
        {"position='200,100' size='200,20' Min='4' Max='4' Value='4'", {100, 100}},
        {"position='200,100' size='0,20' Min='0' Max='10' Value='3'", {200, 100}},
        {"position='200,100' size='20,20' Min='2' Max='10' Value='3' Layout='2'", {200, 100}},
    };
    for (const auto& c : cases) {
        auto* box = button<cScrollBox>(1, c.attributes);
        box->setOnChange(&logChange);
        box->show();
        moveTo(200, 100);
        press();
        moveTo(203, 100);
        EXPECT_EQ(box->getValue(), box->getMin()) << c.attributes;
        EXPECT_EQ(box->getSlider()->getPosition(), c.knob) << c.attributes;
        release();
        box->hide();
        // Each round ends with a hidden, discarded box and a frame that deletes it, so it cannot
        // answer the next round's mouse at the same place.
        discard(box, ENGINE_WHERE);
        frame();
    }
}

TEST_F(ButtonTest, HidingTheKnobEndsTheDragOnce) {
    auto* box = button<cScrollBox>(
        1, "position='200,100' size='200,20' Min='0' Max='10'", "<Slider Visible='1' size='10,30'/>");
    box->setOnPress(&logDrag);
    moveTo(150, 100);
    EXPECT_EQ(press(), (Log{"1 unhover", "1 press", "drag 1"}));
    g_log.clear();
    // Called outside a frame, so the log is emptied by hand before it. The later release ends the
    // press but reports no second drag 0.
    box->getSlider()->hide();
    EXPECT_EQ(g_log, (Log{"drag 0"}));
    EXPECT_FALSE(box->isPressed());
    EXPECT_EQ(release(), (Log{"1 hover", "1 click"}));
}

// Copies: their own overlay and tick, children of the copy, shown as the source's are, and new
// references on the textures and sounds.
TEST_F(ButtonTest, CopiesHaveTheirOwnOverlayAndTick) {
    auto* overlayButton = button<cOverlayButton>(1, kAt100, kSounds);
    moveTo(100, 100);
    ASSERT_TRUE(overlayButton->getOverlay()->getVisible());
    // Copied while hovered, so the copy has to take over a shown overlay and not start with a
    // hidden one.
    auto* overlayCopy = new cOverlayButton(*overlayButton);
    ASSERT_NE(overlayCopy->getOverlay(), nullptr);
    EXPECT_NE(overlayCopy->getOverlay(), overlayButton->getOverlay());
    EXPECT_EQ(overlayCopy->getOverlay()->getParent(), overlayCopy);
    EXPECT_TRUE(overlayCopy->getOverlay()->getVisible());
    // Still 1: the copy's overlay was not hung under the source.
    EXPECT_EQ(overlayButton->getChildCount(), 1u);
    EXPECT_EQ(overlayCopy->getClickSound(), overlayButton->getClickSound());

    auto* box = button<cCheckButton>(2, kAt100 + " Checked='1'", "<Tick size='20,20'/>");
    auto* boxCopy = new cCheckButton(*box);
    EXPECT_TRUE(boxCopy->isChecked());
    ASSERT_NE(boxCopy->getTick(), nullptr);
    EXPECT_NE(boxCopy->getTick(), box->getTick());
    EXPECT_EQ(boxCopy->getTick()->getParent(), boxCopy);
    EXPECT_EQ(box->getChildCount(), 1u);
    discard(overlayCopy, ENGINE_WHERE);
    discard(boxCopy, ENGINE_WHERE);
    frame();
    // The sources keep what the copies gave back.
    EXPECT_NE(overlayButton->getClickSound(), nullptr);
    // box was loaded under the cursor, so it is hovered as well and both sources leave. The
    // discarded copies add no lines.
    EXPECT_EQ(moveTo(300, 300), (Log{"1 unhover", "2 unhover"}));
}

} // namespace
