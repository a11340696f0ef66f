// The input service over scripted devices: which handlers each event reaches and in what order,
// binding from within handlers, queues, key state, key names, device results and the cursor.
#include "engine/input/Input.h"

#include "engine/core/LiveViews.h"
#include "engine/core/String.h"
#include "platform/ScanCodes.h"
#include "platform/headless/Headless.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using Platform::Headless::input;

namespace {

// One handler call as the test saw it. Handlers that get no argument record value 0. The defaulted
// equality lets a test compare the whole list at once, so a missing, extra or misplaced call fails
// just as a wrong value does.
struct sCall {
    std::string what;
    cView* view;
    Long value;
    bool operator==(const sCall&) const = default;
};

// Handlers are bound as plain functions that carry no test state, so they report here. SetUp
// empties the list, and a test with several phases clears it before each new expectation.
std::vector<sCall> g_calls;

// Distinct view identities, entered in the live-view table by each test; the service never looks
// inside a view.
char g_viewStorage[4];
cView* const A = reinterpret_cast<cView*>(&g_viewStorage[0]);
cView* const B = reinterpret_cast<cView*>(&g_viewStorage[1]);

// Each N is a separate function with its own address, so binding and unbinding can tell handler<1>
// from handler<2>, and the recorded name shows which of them ran.
template <int N>
void handler(cView* view) { g_calls.push_back({"h" + std::to_string(N), view, 0}); }
void anyInput(cView* view) { g_calls.push_back({"any", view, 0}); }
void onChar(wchar_t c, cView* view) { g_calls.push_back({"char", view, static_cast<Long>(c)}); }
void onKey(UInt key, cView* view) { g_calls.push_back({"key", view, static_cast<Long>(key)}); }
// The axis code becomes part of the name in decimal: code 0x210 is recorded as "mouse528".
void onMouse(eControl axis, Long delta, cView* view) { g_calls.push_back({"mouse" + std::to_string(axis), view, delta}); }
void onJoystick(eControl axis, Long value, cView* view) { g_calls.push_back({"joy" + std::to_string(axis), view, value}); }

// Lets a test pass a computed code such as DIK_RETURN + 0x100 where an eControl is required.
eControl ctl(UInt v) { return static_cast<eControl>(v); }

class InputTest : public ::testing::Test {
protected:
    // The scripted platform is reset before the window is made, and the window exists before the
    // service, which gets it through the context. The context holds only a raw pointer, so the
    // window must outlive the service.
    void SetUp() override {
        Platform::Headless::reset();
        g_calls.clear();
        m_window = Platform::windows().createWindow({});
        m_context.h_wnd = m_window.get();
        m_input = std::make_unique<cInput>(m_context);
        m_input->acquireDevices();
        m_serialA = cLiveViews::enter(A);
        m_serialB = cLiveViews::enter(B);
    }
    // The service goes before the window because its destructor puts the window's cursor back. The
    // final reset leaves no scripted device state for the next test.
    void TearDown() override {
        cLiveViews::leave(A);
        cLiveViews::leave(B);
        m_input.reset();
        m_window.reset();
        Platform::Headless::reset();
    }
    std::unique_ptr<Platform::iWindow> m_window;
    sContext m_context;
    std::unique_ptr<cInput> m_input;
    LongLong m_serialA = 0;
    // Test-owned copy of what enter returned for B; killB overwrites it through g_serialOfB when
    // it enters B again.
    LongLong m_serialB = 0;
};

TEST_F(InputTest, keyMouseAndJoystickButtonsReachTheirHandlersAndTheAnyInputOnes) {
    // The fixture's service was built while no joystick was present, so the flag is set first and
    // the service built anew.
    input().m_joystickPresent = true;
    // Destroyed explicitly first: with a plain assignment the new service would be constructed
    // while the old one was still alive, and the old destructor would run after it.
    m_input.reset();
    m_input = std::make_unique<cInput>(m_context);
    m_input->acquireDevices();

    // A key has two codes: the bare scan code is its release, and the scan code plus 0x100 its
    // press. Hence h1 is expected at the press and h2 at the release.
    m_input->bind(ctl(Platform::DIK_RETURN + 0x100), handler<1>, A);
    m_input->bind(ctl(Platform::DIK_RETURN), handler<2>, A);
    m_input->bind(ctl(Platform::DIK_SPACE), handler<9>, A);     // never pressed
    m_input->bind(CONTROL_MOUSE_PRESSED, handler<3>, A);        // left
    m_input->bind(CONTROL_MOUSE_RELEASED, handler<4>, A);
    m_input->bind(ctl(CONTROL_MOUSE_PRESSED + 1), handler<9>, A);   // right, never pressed
    // Buttons count up from the base code, so + 3 matches joystickButton(3, ...) below. The same
    // holds for the mouse, where + 1 is the right button.
    m_input->bind(ctl(CONTROL_JOYSTICK_PRESSED + 3), handler<5>, B);
    m_input->bind(ctl(CONTROL_JOYSTICK_RELEASED + 3), handler<6>, B);
    m_input->bind(CONTROL_ANY, anyInput, B);

    input().pressKey(Platform::DIK_RETURN);
    input().releaseKey(Platform::DIK_RETURN);
    input().mouseMove(4, 5, 120);   // motion: no button handler and no any-input handler
    input().mouseButton(0, true);
    input().mouseButton(0, false);
    input().joystickButton(3, true);
    input().joystickAxis(0, 1000);
    input().joystickButton(3, false);
    // Scripted events only wait in the devices until this call, so one frame covers keyboard,
    // mouse and joystick together.
    m_input->process();

    // For each button event the handler bound to its code comes first and the any-input handler
    // second, although they belong to different views.
    const std::vector<sCall> expected {
        {"h1", A, 0}, {"any", B, 0}, {"h2", A, 0}, {"any", B, 0},
        {"h3", A, 0}, {"any", B, 0}, {"h4", A, 0}, {"any", B, 0},
        {"h5", B, 0}, {"any", B, 0}, {"h6", B, 0}, {"any", B, 0},
    };
    std::vector<sCall> buttons;
    for (const sCall& c : g_calls) {
        // rfind with position 0 can match only at the start, so this is a prefix test that keeps
        // axis records out of the comparison.
        if (c.what.rfind("mouse", 0) != 0 && c.what.rfind("joy", 0) != 0) buttons.push_back(c);
    }
    EXPECT_EQ(buttons, expected);

    g_calls.clear();
    // A second frame without new input calls nothing: the first one used up the events.
    m_input->process();
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(InputTest, mouseAxisHandlersGetOnlyTheDeltasThatAreNotZero) {
    m_input->bindMouse(onMouse, A);
    input().mouseMove(5, 0);
    m_input->process();
    EXPECT_EQ(g_calls, (std::vector<sCall> {{"mouse528", A, 5}}));

    g_calls.clear();
    // x is 0 and is left out, while y and the wheel each get a call of their own, in axis order:
    // 529 with -3, then 530 with 240.
    input().mouseMove(0, -3, 240);
    m_input->process();
    EXPECT_EQ(g_calls, (std::vector<sCall> {{"mouse529", A, -3}, {"mouse530", A, 240}}));

    g_calls.clear();
    m_input->process();
    EXPECT_TRUE(g_calls.empty());

    // The synthetic refresh: the wheel axis with delta 0, once.
    m_input->changeCursor();
    // Two frames but one expected record: the request made by changeCursor is spent once it is
    // delivered.
    m_input->process();
    m_input->process();
    EXPECT_EQ(g_calls, (std::vector<sCall> {{"mouse530", A, 0}}));
}

// A mouse handler that unbinds another's pair, or binds a new one, during the motion walk: the pair
// unbound is not called, the new one only from the next frame; with nothing changed every pair is.
cInput* g_mouseInput = nullptr;
// Records under the same name as onMouse, so in the expectations the two differ only by their
// number and view. It runs in every frame with motion, so from the second frame on it unbinds a
// pair already gone and binds one already present.
void unbindsB(eControl axis, Long delta, cView* view) {
    onMouse(axis, delta, view);
    g_mouseInput->unbindMouse(onMouse, B);
    g_mouseInput->bindMouse(onMouse, A);
}

TEST_F(InputTest, aMouseHandlerUnboundDuringTheMotionWalkIsNotCalled) {
    g_mouseInput = m_input.get();
    m_input->bindMouse(unbindsB, A);
    m_input->bindMouse(onMouse, B);
    input().mouseMove(2, 0);
    m_input->process();
    // B's pair was bound when the walk began but is removed before its turn. The onMouse pair
    // added for A is not called yet either, which leaves a single record.
    EXPECT_EQ(g_calls, (std::vector<sCall>{{"mouse528", A, 2}}));
    g_calls.clear();
    input().mouseMove(1, 0);
    m_input->process();
    // Now both pairs of A run, unbindsB and the onMouse bound in the previous frame, each with
    // delta 1.
    EXPECT_EQ(g_calls, (std::vector<sCall>{{"mouse528", A, 1}, {"mouse528", A, 1}}));
}

TEST_F(InputTest, theSyntheticClickCallsPressThenReleaseButNotTheAnyInputHandlers) {
    // The release is bound before the press, so the expected h1, h2 order must come from the click
    // itself and not from the order of binding.
    m_input->bind(CONTROL_MOUSE_RELEASED, handler<2>, A);
    m_input->bind(CONTROL_MOUSE_PRESSED, handler<1>, A);
    m_input->bind(CONTROL_ANY, anyInput, A);
    m_input->clickCursor();
    m_input->process();
    // The second frame shows that one request gives one press and one release in all, not a click
    // per frame.
    m_input->process();
    EXPECT_EQ(g_calls, (std::vector<sCall> {{"h1", A, 0}, {"h2", A, 0}}));
}

// ---- binding from within handlers ------------------------------------------------------------

cInput* g_input = nullptr;
// Removes a pair that stands later in the walk now running. Character handlers are looked up as
// the walk goes on, so B's is skipped already for the current character.
void unbindTheOtherCharHandler(wchar_t c, cView* view) {
    g_calls.push_back({"first", view, static_cast<Long>(c)});
    g_input->unbindKeyboard(onChar, B);
}
// The same attempt on an event binding has no effect in the current frame, because the handlers of
// that frame's events were listed before this one ran.
void unbindTheOtherKeyHandler(cView* view) {
    g_calls.push_back({"first", view, 0});
    g_input->unbind(ctl(Platform::DIK_ESCAPE), {handler<2>, B});
}

TEST_F(InputTest, aCharacterHandlerUnboundDuringTheWalkIsNotCalledButAListedEventEntryIs) {
    g_input = m_input.get();
    m_input->bindKeyboard(unbindTheOtherCharHandler, A);
    m_input->bindKeyboard(onChar, B);
    m_input->insertChar(L'x');
    m_input->insertChar(L'y');
    m_input->process();
    // Neither character reaches onChar: B's pair is gone before its turn at 'x' and is still gone
    // at 'y'.
    EXPECT_EQ(g_calls, (std::vector<sCall> {{"first", A, 'x'}, {"first", A, 'y'}}));

    g_calls.clear();
    m_input->bind(ctl(Platform::DIK_ESCAPE), unbindTheOtherKeyHandler, A);
    m_input->bind(ctl(Platform::DIK_ESCAPE), handler<2>, B);
    // The press has code DIK_ESCAPE + 0x100, to which nothing is bound; only the release below
    // triggers the two handlers.
    input().pressKey(Platform::DIK_ESCAPE);
    input().releaseKey(Platform::DIK_ESCAPE);
    m_input->process();
    EXPECT_EQ(g_calls, (std::vector<sCall> {{"first", A, 0}, {"h2", B, 0}}));

    // From the next frame on the unbound pair is gone.
    g_calls.clear();
    input().releaseKey(Platform::DIK_ESCAPE);
    m_input->process();
    EXPECT_EQ(g_calls, (std::vector<sCall> {{"first", A, 0}}));
    // TearDown destroys the service, so the global would be left dangling.
    g_input = nullptr;
}

TEST_F(InputTest, bindingsAreUniquePerSourceAndEachViewCounts) {
    m_input->bind(ctl(Platform::DIK_SPACE), handler<1>, A);
    // A binding is identified by handler and view together. This repeat adds nothing, while the
    // same handler for B on the next line is a second binding.
    m_input->bind(ctl(Platform::DIK_SPACE), handler<1>, A);
    m_input->bind(ctl(Platform::DIK_SPACE), handler<1>, B);
    // A null handler is ignored; the frame below neither calls it nor fails on it.
    m_input->bind(ctl(Platform::DIK_SPACE), nullptr, A);
    m_input->bindKey(onKey, A);
    m_input->bindKey(onKey, A);
    m_input->bindMouse(onMouse, A);
    m_input->bindMouse(onMouse, A);
    input().releaseKey(Platform::DIK_SPACE);
    input().mouseMove(1, 0);
    m_input->insertKey(0x20);
    m_input->process();
    // The key inserted last comes first: within a frame the inserted keys are handled before the
    // button events, and mouse motion follows those.
    EXPECT_EQ(g_calls, (std::vector<sCall> {{"key", A, 0x20}, {"h1", A, 0}, {"h1", B, 0}, {"mouse528", A, 1}}));

    g_calls.clear();
    // Removes just the pair of handler and view, so handler<1> remains bound for B.
    m_input->unbind(ctl(Platform::DIK_SPACE), {handler<1>, A});
    m_input->unbindKeys();
    m_input->unbindMouse(onMouse, A);
    input().releaseKey(Platform::DIK_SPACE);
    m_input->insertKey(0x20);
    input().mouseMove(1, 0);
    m_input->process();
    EXPECT_EQ(g_calls, (std::vector<sCall> {{"h1", B, 0}}));

    g_calls.clear();
    m_input->unbindAll();
    input().releaseKey(Platform::DIK_SPACE);
    m_input->process();
    EXPECT_TRUE(g_calls.empty());
}

// A view that dies with its handlers still bound; a new view may take its address at once.
LongLong* g_serialOfB = nullptr;
void killB(cView* view) {
    g_calls.push_back({"kill", view, 0});
    // Leaving and entering at once reuses the address, so a comparison of pointers could not tell
    // the dead view from the new one.
    cLiveViews::leave(B);
    *g_serialOfB = cLiveViews::enter(B);
}

TEST_F(InputTest, aViewThatDiedWithoutUnbindingIsNeverCalledAlsoWhenItsAddressIsTaken) {
    g_serialOfB = &m_serialB;
    // The handlers of this frame's events are listed before the first one runs and kills B.
    m_input->bind(ctl(Platform::DIK_SPACE), killB, A);
    // This handler is already listed when killB runs, yet it must not be called. An unbound entry
    // on that list is still called, but one whose view has died is not, so liveness has to be
    // checked right before the call.
    m_input->bind(ctl(Platform::DIK_SPACE), handler<1>, B);
    m_input->bind(CONTROL_ANY, anyInput, B);
    m_input->bindKeyboard(onChar, B);
    m_input->bindKey(onKey, B);
    m_input->bindMouse(onMouse, B);
    m_input->bindJoystick(onJoystick, B);
    input().releaseKey(Platform::DIK_SPACE);
    m_input->process();
    EXPECT_EQ(g_calls, (std::vector<sCall> {{"kill", A, 0}}));

    g_calls.clear();
    // Without this, killB would run again and add a record. The frame then offers events to B's
    // remaining key, any-input, mouse, character and inserted-key bindings, and none may fire for
    // the new view.
    m_input->unbind(ctl(Platform::DIK_SPACE), {killB, A});
    input().releaseKey(Platform::DIK_SPACE);
    input().mouseMove(1, 0);
    m_input->insertChar(L'x');
    m_input->insertKey(0x20);
    m_input->process();
    EXPECT_TRUE(g_calls.empty());

    // The view now at that address binds for itself and is called.
    m_input->bind(ctl(Platform::DIK_SPACE), handler<1>, B);
    input().releaseKey(Platform::DIK_SPACE);
    m_input->process();
    EXPECT_EQ(g_calls, (std::vector<sCall> {{"h1", B, 0}}));
    g_serialOfB = nullptr;
}

// ---- queues, key state, names ----------------------------------------------------------------

TEST_F(InputTest, queuesKeepOrderAndDropWhatIsBeyondTheirSize) {
    m_input->bindKeyboard(onChar, A);
    // The queue holds 1024 characters. Indices 0 to 1023 insert 'a' and the last one 'z', so a
    // final 'a' proves that the newest character is dropped and not the oldest.
    for (int k = 0; k < 1025; ++k) m_input->insertChar(static_cast<wchar_t>(k < 1024 ? u'a' : u'z'));
    m_input->process();
    ASSERT_EQ(g_calls.size(), 1024u);
    EXPECT_EQ(g_calls.back().value, 'a');

    // Queued without a handler: emptied all the same.
    g_calls.clear();
    m_input->unbindKeyboard();
    m_input->insertChar(L'q');
    // This frame discards 'q' although nobody listens; otherwise the handler bound afterwards
    // would receive stale input.
    m_input->process();
    m_input->bindKeyboard(onChar, A);
    m_input->process();
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(InputTest, keyStateIsReadOncePerFrameAndCodesAboveTheKeyRangeAreNeverDown) {
    input().pressKey(0x1E);
    // The first query after the press takes the snapshot, and later queries in the same frame
    // reuse it.
    EXPECT_TRUE(m_input->isKeyPresed(ctl(0x1E)));
    EXPECT_FALSE(m_input->isKeyPresed(ctl(0x1F)));
    // 0x11E is the press code of key 0x1E. It lies beyond the 256 key states and is answered with
    // false, though that key is down.
    EXPECT_FALSE(m_input->isKeyPresed(ctl(0x11E)));
    EXPECT_FALSE(m_input->isKeyPresed(CONTROL_ANY));
    input().releaseKey(0x1E);
    EXPECT_TRUE(m_input->isKeyPresed(ctl(0x1E)));   // the snapshot of this frame
    m_input->process();
    EXPECT_FALSE(m_input->isKeyPresed(ctl(0x1E)));
}

TEST_F(InputTest, keyNames) {
    EXPECT_EQ(m_input->getKeyName(ctl(0x01)), "Esc");
    EXPECT_EQ(m_input->getKeyName(ctl(0x26)), "L");
    EXPECT_EQ(m_input->getKeyName(ctl(0x1C)), "Enter");
    EXPECT_EQ(m_input->getKeyName(ctl(0xB3)), "NumPad .");
    EXPECT_EQ(m_input->getKeyName(ctl(0xED)), "MediaSelect");
    EXPECT_EQ(m_input->getKeyName(ctl(0x11C)), "");   // a press code has no name
    EXPECT_EQ(m_input->getKeyName(ctl(0x54)), "");
    int named = 0;
    for (UInt code = 0; code < 0x100; ++code) named += m_input->getKeyName(ctl(code)).empty() ? 0 : 1;
    // The count over all 256 codes notices a name lost or added anywhere in the table, beyond the
    // few spelled out above.
    EXPECT_EQ(named, 144);
}

// ---- devices -----------------------------------------------------------------------------------

TEST_F(InputTest, aDeviceThatIsNotAcquiredAcquiresAgainAndGivesNothingThatFrame) {
    m_input->bind(ctl(Platform::DIK_SPACE), handler<1>, A);
    m_input->unacquireDevices();
    input().releaseKey(Platform::DIK_SPACE);   // not buffered while given up
    // This frame finds the keyboard given up, acquires it and delivers nothing; events arrive
    // again from the next frame on.
    m_input->process();
    EXPECT_TRUE(g_calls.empty());
    // Index 0 is the keyboard and index 1 the mouse in the per-device arrays of the scripted
    // input.
    EXPECT_TRUE(input().m_acquired[0]);
    input().releaseKey(Platform::DIK_SPACE);
    m_input->process();
    EXPECT_EQ(g_calls, (std::vector<sCall> {{"h1", A, 0}}));

    // An inactive window cannot take the devices back.
    g_calls.clear();
    m_input->unacquireDevices();
    input().m_foreground = false;
    EXPECT_FALSE(m_input->acquireDevices());
    input().releaseKey(Platform::DIK_SPACE);
    // Each frame tries to acquire again and fails quietly, without an exception.
    m_input->process();
    m_input->process();
    EXPECT_TRUE(g_calls.empty());
    input().m_foreground = true;
    EXPECT_TRUE(m_input->acquireDevices());
    input().releaseKey(Platform::DIK_SPACE);
    m_input->process();
    // One call, not two: the release scripted while the devices were given up is lost and not
    // delivered late.
    EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(InputTest, aLostDeviceIsADeviceErrorWithTheCallText) {
    input().m_failure[1] = Platform::DIERR_INPUTLOST;
    try {
        m_input->process();
        FAIL() << "no error";
    } catch (const cString& e) {
        const String text = e;
        // rfind at position 0 checks that the text begins this way; only the start is fixed, as
        // the call's arguments and position follow.
        EXPECT_EQ(text.rfind("Direct3D function call failed\nm_mouse->GetDeviceData(", 0), 0u) << text;
        EXPECT_NE(text.find("DIERR_INPUTLOST"), String::npos) << text;
        EXPECT_NE(text.find("void cInput::process()"), String::npos) << text;
    }
    // Other failures only skip the device.
    input().m_failure[1] = Platform::E_FAIL;
    EXPECT_NO_THROW(m_input->process());
}

// Throws a bare string literal, while the test catches cString: process has to convert the error
// as it adds its trace.
void throwingHandler(cView*) { throw "handler failed"; }

TEST_F(InputTest, aHandlerErrorPassesOnWithTheCallInTheTrace) {
    m_input->bind(ctl(Platform::DIK_ESCAPE), throwingHandler, A);
    input().releaseKey(Platform::DIK_ESCAPE);
    try {
        m_input->process();
        FAIL() << "no error";
    } catch (const cString& e) {
        const String text = e;
        // The handler's own message stays first, followed by the text of the failing call and its
        // source file; the enclosing function comes on a later line.
        EXPECT_EQ(text.rfind("handler failed\ncall.m_handler(call.m_instance) \"engine/input/Input.cpp\" ", 0), 0u) << text;
        EXPECT_NE(text.find("\nvoid cInput::process()"), String::npos) << text;
    }
}

TEST_F(InputTest, joystickHandlersGetEveryAxisAndTheHatsThatAreNotCentred) {
    m_input->bindJoystick(onJoystick, A);
    input().joystickButton(0, true);
    m_input->process();
    EXPECT_TRUE(g_calls.empty());   // no joystick: nothing
    EXPECT_FALSE(m_input->hasJoystick());

    input().m_joystickPresent = true;
    m_input.reset();
    m_input = std::make_unique<cInput>(m_context);
    m_input->acquireDevices();
    m_input->bindJoystick(onJoystick, A);
    EXPECT_TRUE(m_input->hasJoystick());
    input().joystickAxis(1, -32768);
    input().joystickAxis(6, 500);
    input().joystickPov(2, 9000);
    m_input->process();
    std::vector<sCall> expected;
    // All eight axes report every frame, even at rest with 0, under codes 0x440 to 0x447.
    for (UInt axis = 0; axis < 8; ++axis) {
        expected.push_back({"joy" + std::to_string(0x440 + axis), A, axis == 1 ? -32768 : axis == 6 ? 500 : 0});
    }
    // Hats follow the axes from 0x448, so hat 2 is 0x44A. The centred hats add no record.
    expected.push_back({"joy" + std::to_string(0x44A), A, 9000});
    EXPECT_EQ(g_calls, expected);
}

TEST_F(InputTest, exclusiveUseSwitchesOnlyOnAChange) {
    EXPECT_FALSE(m_input->isExclusiveMouse());
    // Counts acquisitions of the mouse, which reveals whether a call really switched the device:
    // asking for the current mode must leave the count alone, and a real change adds exactly one.
    const Int before = input().m_acquireCalls[1];
    m_input->exclusiveMouse(false);
    EXPECT_EQ(input().m_acquireCalls[1], before);
    m_input->exclusiveMouse(true);
    EXPECT_TRUE(m_input->isExclusiveMouse());
    EXPECT_TRUE(input().m_exclusive[1]);
    EXPECT_TRUE(input().m_acquired[1]);
    EXPECT_EQ(input().m_acquireCalls[1], before + 1);
    m_input->exclusiveJoystick(true);   // no joystick: nothing
    EXPECT_FALSE(m_input->isExclusiveJoystick());
}

// ---- cursor ----------------------------------------------------------------------------------

TEST_F(InputTest, cursorOperationsAndTheCursorFoundAtConstructionComingBack) {
    auto& window = *Platform::Headless::windows().m_window;
    // Nothing has changed the cursor since the fixture built the service, so this is also the one
    // the service found at construction.
    const auto found = window.m_cursor;
    const auto hand = window.getSystemCursor(Platform::eSystemCursor::Hand);
    EXPECT_EQ(m_input->getCursor(), found);
    m_input->setCursor(hand);
    EXPECT_EQ(m_input->getCursor(), hand);
    EXPECT_EQ(window.m_cursor, hand);
    m_input->restoreCursor();
    EXPECT_EQ(window.m_cursor, found);
    m_input->setCursor(hand);
    // Destroying the service restores the cursor without a call to restoreCursor. TearDown then
    // resets an empty pointer, which does nothing.
    m_input.reset();
    EXPECT_EQ(window.m_cursor, found);
}

} // namespace
