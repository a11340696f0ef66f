// The frame driver: the order of one frame.
#include "engine/app/Logic.h"

#include "engine/app/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/SleepingTask.h"
#include "engine/core/SockTransition.h"
#include "engine/core/Timer.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Input.h"
#include "engine/ui/Control.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/UI.h"
#include "engine/ui/View.h"
#include "platform/Platform.h"

#include <vector>

namespace Engine {

namespace {

// Key press and release codes of the left and right Alt keys, and the release of PrintScreen.
constexpr eControl ALT_KEYS[] = {static_cast<eControl>(0x138), static_cast<eControl>(0x1B8), static_cast<eControl>(0x38),
                                 static_cast<eControl>(0xB8)};
constexpr eControl PRINT_SCREEN_RELEASED = static_cast<eControl>(0xB7);

// Alt alone does nothing: bound so that it reaches no other handler's meaning.
void ignoreKey(cView*) {}

} // namespace

// The engine creates the graphics and input services before this one, so both can be reached here;
// one that does not exist is skipped.
cLogic::cLogic() {
    guard("cLogic::cLogic()", [&] {
        if (cInput* input = cInput::instance()) {
            for (const eControl key : ALT_KEYS) input->bind(key, &ignoreKey, nullptr);
            input->bind(PRINT_SCREEN_RELEASED, &cLogic::onPrintScreen, nullptr);
        }
        // The address is handed over, not a value: updateSysCursor writes the same variable every
        // frame. The destructor takes it back by passing null.
        if (auto* graphics = dynamic_cast<cGraphics*>(iGraphics::instance()))
            graphics->setOverlayCursor(&UI::getCursorPosition());
    });
}

// Services are deleted in the reverse of their creation order, so graphics and input can still
// exist here. Each unbind names the same handler and null view that the constructor bound.
cLogic::~cLogic() {
    if (auto* graphics = dynamic_cast<cGraphics*>(iGraphics::instance())) graphics->setOverlayCursor(nullptr);
    if (cInput* input = cInput::instance()) {
        for (const eControl key : ALT_KEYS) input->unbind(key, {&ignoreKey, nullptr});
        input->unbind(PRINT_SCREEN_RELEASED, {&cLogic::onPrintScreen, nullptr});
    }
}

void cLogic::setPause(Bool _pause) { m_paused = _pause; }
Bool cLogic::isPaused() { return m_paused; }
Vector2& cLogic::getCursorPosition() { return UI::getCursorPosition(); }
void cLogic::setFrameHandler(fFrameHandler _handler) { m_frameHandler = _handler; }
void cLogic::setMinimized(Bool _minimized) { m_minimized = _minimized; }

// Posts a request and returns at once: the current frame runs to its end, and the message loop
// stops when it takes the request.
void cLogic::exit() {
    guard("void cLogic::exit()", [&] { Platform::windows().postQuit(); });
}

void cLogic::onPrintScreen(cView*) {
    guard("void cLogic::onPrintScreen()", [&] {
        if (iGraphics* graphics = iGraphics::instance()) graphics->screenshot();
    });
}

// A control with a mesh is rendered through its unit and ends there. Otherwise its sprite is
// drawn, and with double animation a second sprite follows from the same texture, so it lands on
// top.
void cLogic::draw(cControl* _control) {
    guard("void cLogic::draw(cControl *_control)", [&] {
        iGraphics* graphics = iGraphics::instance();
        if (!graphics || !_control) return;
        const Int flags = static_cast<Int>(_control->getRenderType());
        if (_control->getMesh()) {
            graphics->render(_control->getUnit(), flags);
            return;
        }
        cTexture* picture = _control->getTexture();
        graphics->render(_control->getSprite(), picture, flags);
        if (_control->getDoubleAnimRender()) graphics->render(_control->getSecondSprite(), picture, flags);
    });
}

void cLogic::updateSysCursor() {
    guard("void cLogic::updateSysCursor()", [&] {
        iGraphics* graphics = iGraphics::instance();
        cEngine* engine = cEngine::instance();
        Platform::iWindow* window = engine ? engine->getHWND() : nullptr;
        if (!graphics || !window) return;
        Rect screen;
        graphics->getScreenPosition(screen);
        Int x = 0, y = 0;
        window->getCursorPosition(x, y);
        Vector2& cursor = UI::getCursorPosition();
        // From window coordinates to coordinates inside the picture: with the picture's left edge
        // at 100 and the cursor at x 340, x becomes 240. The next call then converts the vector in
        // place, as both its source and its result.
        cursor = Vector2(static_cast<Float>(x) - screen.left, static_cast<Float>(y) - screen.top);
        graphics->screenToLogical(cursor, cursor);
    });
}

void cLogic::processPasses() { UI::runProcessPasses(); }

void cLogic::advanceFades() {
    // The views whose fade ended, by serial: the list is read after the walk without touching them.
    std::vector<LongLong> views;
    guard("for (UI::VIEW_SET::iterator it = UI::getTransparenty().begin(); it != UI::getTransparenty().end(); ++it)", [&] {
        // A snapshot: a fade step may start or end other fades.
        const UI::VIEW_SET fading = UI::getTransparenty();
        for (const auto& [serial, view] : fading) {
            // An earlier step of this loop may have removed the view or given its serial to
            // another one, so the live set is asked before the snapshot's pointer is used.
            const auto it = UI::getTransparenty().find(serial);
            if (it == UI::getTransparenty().end() || it->second != view) continue;
            view->changeTransparency();
            // State 0 means the fade has ended. Keeping the serial instead of the pointer lets the
            // erasing below work even if the view is gone by then.
            if (view->getFadeState() == 0) views.push_back(serial);
        }
    });
    guard("for (VIEW_LIST::iterator it = views.begin(); it != views.end(); ++it)", [&] {
        for (const LongLong serial : views) UI::getTransparenty().erase(serial);
    });
}

// Walks a copy, so a task may start or delete others while it runs: new ones wait for the next
// frame, and the count test skips those already deleted. A task that returns true is finished and
// is deleted after the walk.
void cLogic::advanceTasks() {
    const cSleepingTask::TASK_SET tasks = cSleepingTask::getTasks();
    std::vector<cSleepingTask*> finished;
    for (const auto& [serial, task] : tasks) {
        if (cSleepingTask::getTasks().count(serial) && task->process()) finished.push_back(task);
    }
    for (cSleepingTask* task : finished) delete task;
}

void cLogic::process() {
    guard("void cLogic::process()", [&] {
        // The transport comes before the minimised test, so it is still served while the window is
        // minimised, when input, timer and drawing all rest.
        if (cSockTransition* transport = cSockTransition::instance()) transport->process();
        if (m_minimized) {
            cScavenger::free();
            return;
        }
        // The cursor is refreshed before input is processed, so whatever that calls sees this
        // frame's position and not the last one's.
        updateSysCursor();
        if (cTimer* timer = cTimer::instance()) timer->process();
        if (cInput* input = cInput::instance()) input->process();
        if (m_paused) {
            // An inactive window: no game logic advances, and the frame is drawn about 20 times a second.
            sleepMilliseconds(50);
        } else {
            // Passes wait while any view fades. The test comes before advanceFades, so the frame
            // that ends the last fade still skips them and they resume one frame later.
            if (UI::getTransparenty().empty()) processPasses();
            advanceFades();
            advanceTasks();
            if (m_frameHandler) m_frameHandler();
        }
        if (iGraphics* gr = iGraphics::instance()) {
            guard("gr->beginRender();gr->endRender()", [&] {
                gr->beginRender();
                UI::forEachVisible(&cLogic::draw);
                gr->endRender();
            });
        }
        cScavenger::free();
    });
}

} // namespace Engine
