// The engine object: start-up, the window and its events, the message loop and shutdown.
#include "engine/app/Engine.h"

#include "engine/app/Logic.h"
#include "engine/core/Constants.h"
#include "engine/core/FatalError.h"
#include "engine/core/FileManager.h"
#include "engine/core/Guard.h"
#include "engine/core/LogManager.h"
#include "engine/core/Settings.h"
#include "engine/core/StringManager.h"
#include "engine/core/Strings.h"
#include "engine/core/Timer.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Input.h"
#include "engine/resource/ResourceManager.h"
#include "engine/sound/SoundKinds.h"
#include "engine/sound/SoundManager.h"
#include "platform/Platform.h"

#include <utility>

namespace Engine {

namespace {

// Starts the engine's services in order of need, runs the message loop and takes the services down
// again. Services are found through their class's instance() and may be missing, as sound is when
// it is switched off, so many uses test for null. process() hands platform events to windowEvent()
// and gives the logic a step when no event waits. Display mode changes are only written to the
// settings and flagged to the graphics. An engine that finds itself to be a second instance has no
// services and is only good for deletion.
constexpr const char* DESTRUCTOR_TRACE = "cEngine::~cEngine()";

cEngine::fServiceObserver g_observer = nullptr;

void observe(const char* service, Bool created) {
    if (g_observer) g_observer(service, created);
}

// Creates one service, which registers itself as its class's instance.
template <class T, class... A>
void createService(const char* name, A&&... args) {
    // The pointer is not kept: deleteService() finds the object again through instance().
    new T(std::forward<A>(args)...);
    // Reached only when the constructor has returned, so a service that throws is never reported
    // as created.
    observe(name, true);
}

void runMessageLoop() {
    if (cEngine* engine = cEngine::instance()) engine->process();
}

// Writes a failed shutdown step's trace to the error log; the shutdown goes on.
void logFailure() {
    // Writing the log can itself throw, and this runs while another failure is being handled, so
    // such an exception is dropped.
    try {
        if (cLogManager* logs = logManager()) logs->getLog("error", false)->printf("%s", callStack().c_str());
    } catch (...) {
    }
    // Cleared in either case, so that the next failing step starts with an empty trace.
    callStack().clear();
}

// One step of the shutdown under its own guard.
template <class F>
void shutdownStep(F&& step) {
    try {
        guard(DESTRUCTOR_TRACE, step);
    } catch (...) {
        // The exception ends here. The steps also run from the destructor, where an escaping
        // exception would terminate the program, and the remaining services still have to go.
        logFailure();
    }
}

template <class T>
void deleteService(const char* name) {
    // A service that was never made is passed over without a word to the observer. This lets the
    // same shutdown serve a start that failed halfway.
    if (!T::instance()) return;
    shutdownStep([] { delete T::instance(); });
    // Reported even when the deletion threw, since shutdownStep() swallows the exception.
    observe(name, false);
}

// A service's save step before its deletion.
template <class T, class F>
void saveService(const char* name, F&& save) {
    T* service = T::instance();
    if (!service) return;
    // The observer hears of a save before it runs, but of a deletion after it.
    observe(name, false);
    shutdownStep([&] { save(*service); });
}

} // namespace

String& toLower(String& _text) {
    _text = lowerCase(_text);
    return _text;
}

// The caller owns the engine and deletes it, also when it is a second instance.
cEngine* createEngine(sContext& _context) { return new cEngine(_context); }

// Has to be called before createEngine() for the observer to hear of the services being created.
void cEngine::setServiceObserver(fServiceObserver _observer) { g_observer = _observer; }

cEngine::cEngine(sContext& _context) {
    guard("cEngine::cEngine(sContext &_context)", [&] {
        m_hInstance = _context.h_instance;
        m_hWnd = _context.h_wnd;

        const String executable = Platform::paths().executablePath();
        const auto slash = executable.rfind('/');
        // For "/opt/kit/Demo" the name is the prefix followed by "demo", all in lower case. A path
        // with no slash, or with nothing after the last one, leaves the name empty; then no
        // instance claim is made and createWindow() takes the title instead.
        if (slash != String::npos && slash + 1 < executable.size()) {
            String className = "Quorvin_" + executable.substr(slash + 1);
            m_windowClassName = charsToWString(toLower(className).c_str());
        }

        if (_context.single_instance && !m_windowClassName.empty()) {
            // A second start asks the first to show its window and creates nothing.
            if (!Platform::instance().claim(wstringToString(m_windowClassName))) {
                // The constructor still ends normally, so the caller must ask isSecondInstance()
                // before it uses the engine.
                m_secondInstance = true;
                return;
            }
            // Set only after a successful claim, so releaseServices() gives back only what this
            // engine holds.
            m_claimed = true;
        }

        try {
            createService<cFileManager>("cFileManager", dataRootDirectory(_context.data_dir), "pack");
            createService<cResourceManager>("cResourceManager");
            // Sounds load also when the game runs without sound: they then play nothing.
            registerSoundResourceKinds();
            createService<cConstants>("cConstants", "sys/constants.xml");
            createService<cSettings>("cSettings", "sys/settings.xml");
            // A window supplied by the caller is used as it is. One made here needs the constants
            // and settings above, and is written back to the context because the graphics and
            // input below are built from that context.
            if (!_context.h_wnd) {
                m_hWnd = createWindow(m_hInstance, m_windowClassName);
                _context.h_wnd = m_hWnd;
                observe("window", true);
            }
            createService<cGraphics>("cGraphics", _context);
            createService<cInput>("cInput", _context);
            // Looks the constants up at each call and captures nothing. The timer is deleted
            // before the constants, so the instance is there as long as the timer is.
            const cTimer::fReadConstant readConstant = [](const String& s, const String& k, Float& v) {
                return cConstants::instance()->getPropertyT(s, k, v);
            };
            createService<cTimer>("cTimer", cTimer::CLOCK_MILLISECONDS, readConstant);
            if (!_context.no_sound) createService<cSoundManager>("cSoundManager");
            createService<cLogic>("cLogic");
            createService<cStringManager>("cStringManager");
        } catch (...) {
            // Nothing half made stays: what exists is deleted without being saved.
            releaseServices(false);
            // The destructor does not run for an object whose constructor throws, so the clean-up
            // has to happen here before the exception goes on.
            throw;
        }
        // Installed last, so the loop can only be entered with a complete engine.
        setMessageLoop(&runMessageLoop);
    });
}

cEngine::~cEngine() {
    if (!m_secondInstance) {
        // Taken out first, so that nothing can start the loop through it while the services
        // disappear.
        setMessageLoop(nullptr);
        releaseServices(true);
    }
}

// The order largely mirrors the creation: the constants, settings, resources and files outlast the
// services made after them. With _save false, as after a failed start, neither the string dump nor
// the settings are written.
void cEngine::releaseServices(Bool _save) {
    deleteService<cLogic>("cLogic");
    if (_save) saveService<cStringManager>("cStringManager::writeDump", [](cStringManager& s) { s.writeDump(); });
    deleteService<cStringManager>("cStringManager");
    deleteService<cSoundManager>("cSoundManager");
    deleteService<cTimer>("cTimer");
    deleteService<cInput>("cInput");
    // Looked up through the interface iGraphics, while the observer gets the same name as at
    // creation.
    deleteService<iGraphics>("cGraphics");
    // Saved only now, so changes made to the settings while the services above shut down are still
    // written.
    if (_save) saveService<cSettings>("cSettings::save", [](cSettings& s) { s.save(); });
    deleteService<cSettings>("cSettings");
    deleteService<cConstants>("cConstants");
    deleteService<cResourceManager>("cResourceManager");
    deleteService<cFileManager>("cFileManager");
    // Only a window made by this engine is destroyed, after the graphics and input that were given
    // it. For a caller's window just the pointer below is dropped.
    if (m_ownWindow) {
        shutdownStep([&] { m_ownWindow.reset(); });
        observe("window", false);
    }
    m_hWnd = nullptr;
    // The claim is given up last, so another start cannot take it while this one is still saving
    // its settings. The flag is cleared even if the release fails, so there is no second attempt.
    if (m_claimed) {
        shutdownStep([] { Platform::instance().release(); });
        m_claimed = false;
    }
}

Platform::iWindow* cEngine::getHWND() { return m_hWnd; }

void* cEngine::getHInstance() { return m_hInstance; }

Platform::iWindow* cEngine::createWindow(void* _h_instance, const WString& _window_class_name) {
    return guard("Platform::iWindow *cEngine::createWindow(void *_h_instance, const WString &_window_class_name)", [&] {
        Platform::sWindowDesc desc;
        cConstants::instance()->getPropertyT("game", "window_title", desc.title);
        // Starting values for the two reads below. Both the constants and the settings must exist
        // by now, as neither instance is tested.
        UInt width = 800, height = 600;
        cSettings* settings = cSettings::instance();
        settings->getPropertyT("graphics", "width", width);
        settings->getPropertyT("graphics", "height", height);
        desc.width = static_cast<Int>(width);
        desc.height = static_cast<Int>(height);
        // This comes after the instance check in the constructor, so the title never serves as a
        // claim name.
        if (_window_class_name.empty()) m_windowClassName = desc.title;
        m_ownWindow = Platform::windows().createWindow(desc);
        Bool showCursor = false;
        settings->getPropertyT("graphics", "ShowSysCursor", showCursor);
        if (showCursor) m_ownWindow->setCursor(m_ownWindow->getSystemCursor(Platform::eSystemCursor::Arrow));
        m_ownWindow->showCursor(showCursor);
        // The caller gets a plain pointer; m_ownWindow keeps the ownership.
        return m_ownWindow.get();
    });
}

void cEngine::process() {
    guard("void cEngine::process()", [&] {
        Platform::iWindowSystem& windows = Platform::windows();
        for (;;) {
            Platform::sEvent event;
            // Events go before logic: with three waiting, three passes handle them and only the
            // fourth runs a logic step.
            if (windows.pollEvent(event)) {
                // Leaves at once; events queued behind the quit are not handled by this call.
                if (event.type == Platform::eEventType::Quit) return;
                windowEvent(event);
                continue;
            }
            if (m_hWnd && Platform::instance().takeShowRequest()) m_hWnd->showAndRaise();
            if (cLogic* logic = cLogic::instance()) logic->process();
        }
    });
}

void cEngine::activate() {
    if (cInput* input = cInput::instance()) input->acquireDevices();
    if (cLogic* logic = cLogic::instance()) logic->setPause(false);
    // Without sound there is no manager, which is a normal case and not an error.
    if (cSoundManager* sound = cSoundManager::instance()) sound->pause(false);
}

void cEngine::deactivate() {
    if (cInput* input = cInput::instance()) input->unacquireDevices();
    if (cLogic* logic = cLogic::instance()) logic->setPause(true);
    if (cSoundManager* sound = cSoundManager::instance()) sound->pause(true);
}

namespace {

// The setting "fullscreen" and the constant "only_windowed", both of section "graphics".
void readDisplayMode(cSettings& settings, Bool& fullscreen, Bool& onlyWindowed) {
    // Both callers pass uninitialised variables, so they get a value here before the reads.
    fullscreen = false;
    onlyWindowed = false;
    settings.getPropertyT("graphics", "fullscreen", fullscreen);
    if (cConstants* constants = cConstants::instance()) constants->getPropertyT("graphics", "only_windowed", onlyWindowed);
}

} // namespace

// Expects the settings and the graphics to exist; the AltEnter case tests both before calling.
void cEngine::toggleFullScreen() {
    cSettings* settings = cSettings::instance();
    Bool fullscreen, onlyWindowed;
    readDisplayMode(*settings, fullscreen, onlyWindowed);
    // Only windowed: a full-screen window becomes a window, and a window stays one.
    if (onlyWindowed && !fullscreen) return;
    // With only_windowed off, the value flips. With it on, this line is reached only from full
    // screen and always writes false.
    settings->setPropertyT("graphics", "fullscreen", onlyWindowed ? false : !fullscreen);
    // The mode is not switched here, only marked as needing a reset.
    iGraphics::instance()->setNeedReset(true);
}

void cEngine::maximizeToFullScreen() {
    // The window is brought back and the logic told before the settings are looked at, so this
    // happens even when the mode stays as it is.
    if (m_hWnd && m_hWnd->isMinimized()) m_hWnd->showAndRaise();
    if (cLogic* logic = cLogic::instance()) logic->setMinimized(false);
    cSettings* settings = cSettings::instance();
    iGraphics* graphics = iGraphics::instance();
    if (!settings || !graphics) return;
    Bool fullscreen, onlyWindowed;
    readDisplayMode(*settings, fullscreen, onlyWindowed);
    // Unlike toggleFullScreen(), this never leaves full screen, and it asks for no reset when
    // nothing changes.
    if (onlyWindowed || fullscreen) return;
    settings->setPropertyT("graphics", "fullscreen", true);
    graphics->setNeedReset(true);
}

void cEngine::windowEvent(const Platform::sEvent& _event) {
    guard("void cEngine::windowEvent(const Platform::sEvent &_event)", [&] {
        using Platform::eEventType;
        // Activation changes that arrive while the window is minimised neither pause nor resume.
        const Bool minimized = m_hWnd && m_hWnd->isMinimized();
        switch (_event.type) {
        case eEventType::Activate:
            if (!minimized) activate();
            break;
        case eEventType::Deactivate:
            if (!minimized) deactivate();
            break;
        case eEventType::Minimize:
            if (cLogic* logic = cLogic::instance()) logic->setMinimized(true);
            break;
        case eEventType::Restore:
            if (cLogic* logic = cLogic::instance()) logic->setMinimized(false);
            break;
        case eEventType::Maximize:
            maximizeToFullScreen();
            break;
        // The posted quit comes back through process() as a Quit event, which ends the loop.
        case eEventType::Close:
            // The window itself goes with the engine, after the loop has ended.
            Platform::windows().postQuit();
            break;
        case eEventType::AltEnter:
            if (cSettings::instance() && iGraphics::instance()) toggleFullScreen();
            break;
        case eEventType::KeyDown:
            if (cInput* input = cInput::instance()) input->insertKey(_event.key);
            break;
        case eEventType::Char:
            if (cInput* input = cInput::instance()) input->insertChar(static_cast<wchar_t>(_event.ch));
            break;
        // process() returns on this event before calling here, so nothing is left to do.
        case eEventType::Quit:
            break;
        }
    });
}

} // namespace Engine
