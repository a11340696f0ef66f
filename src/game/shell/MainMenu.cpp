// The main menu and its fixed background.
#include "game/shell/MainMenu.h"

#include "engine/app/Logic.h"
#include "engine/core/Guard.h"
#include "engine/core/Profile.h"
#include "engine/input/Input.h"
#include "engine/resource/ResourceManager.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/SelectProfile.h"
#include "game/shell/Awards.h"
#include "game/shell/Credits.h"
#include "game/shell/Game.h"
#include "game/shell/Options.h"
#include "game/shell/YesNoExit.h"

using namespace Engine;

namespace {

// Runs the menu as a hub: a button's callback fades the menu out and fades another screen in, and
// a callback or return view given to that screen can bring the menu back. Start differs, as it
// discards the menu and creates the game. The callbacks are static and find the menu through the
// singleton, so they check that it exists or create it. The fixed background is static as well:
// loading the menu creates it when there is none, and the menu's destructor discards it. Escape is
// bound to the exit question only between enabled and disabled.
constexpr eControl KEY_ESCAPE = static_cast<eControl>(0x01);

// Reads the element of that tag into the view when both are there.
void loadChild(iXML* _xml_doc, const char* _tag, cView* _view) {
    iXML* element = nullptr;
    if (_view && _xml_doc->getChild(_tag, element) && element) _view->loadXML(element);
}

// Without a profile service the name is empty, which process takes as a sign to try again later.
WString currentUser() {
    cProfile* profile = cProfile::instance();
    return profile ? profile->getCurrentUser() : WString();
}

} // namespace

cMainMenu::cMainMenu() : cBack(nullptr) {
    guard("cMainMenu::cMainMenu()", [&] {
        // The views must exist before loadXML, which skips an empty handle and would leave that
        // view without its settings.
        m_start = new cCaptionButton(this);
        m_exit = new cCaptionButton(this);
        m_changeUser = new cCaptionButton(this);
        m_options = new cCaptionButton(this);
        m_userName = new cTextLine(this);
        m_userText = new cTextLine(this);
        m_credits = new cCaptionButton(this);
        m_awards = new cCaptionButton(this);
        iXML* document = cResourceManager::instance()->getXML(DOCUMENT);
        loadXML(document);
        document->release();
        m_start->setOnClick(&cMainMenu::onStart);
        m_exit->setOnClick(&cMainMenu::onExit);
        m_changeUser->setOnClick(&cMainMenu::onChangeUser);
        m_options->setOnClick(&cMainMenu::onOptions);
        m_credits->setOnClick(&cMainMenu::onCredits);
        m_awards->setOnClick(&cMainMenu::onAwards);
    });
}

cMainMenu::~cMainMenu() noexcept {
    // The menu can be destroyed while still enabled, so the binding is removed here as well;
    // otherwise the input would keep a handler with a pointer to a destroyed menu.
    if (cInput* input = cInput::instance()) input->unbind(KEY_ESCAPE, ControlHandler{&cMainMenu::onExit, this});
    if (cBack* back = s_fixedBack.get()) {
        // The destructor is noexcept, so an exception leaving it would end the program; a failed
        // discard is swallowed and the rest of the cleanup still runs.
        try {
            discardAtOnce(back, ENGINE_WHERE);
        } catch (...) {}
    }
    // loadFixedBack creates a background only when this handle is empty.
    s_fixedBack.reset();
    deleteChildren();
}

void cMainMenu::loadXML(iXML* _xml_doc) {
    guard("void cMainMenu::loadXML(iXML* _xml_doc)", [&] {
        cBack::loadXML(_xml_doc);
        loadFixedBack();
        loadChild(_xml_doc, "StartButton", m_start.get());
        loadChild(_xml_doc, "ExitButton", m_exit.get());
        loadChild(_xml_doc, "ChangeUserButton", m_changeUser.get());
        loadChild(_xml_doc, "Options", m_options.get());
        loadChild(_xml_doc, "UserName", m_userName.get());
        // The name is written after the "UserName" element is read, so that text from the document
        // does not replace it.
        if (cProfile::instance()) updateUserName();
        loadChild(_xml_doc, "UserText", m_userText.get());
        loadChild(_xml_doc, "CreditsButton", m_credits.get());
        loadChild(_xml_doc, "AwardsButton", m_awards.get());
    });
}

void cMainMenu::loadFixedBack() {
    guard("static void cMainMenu::loadFixedBack()", [&] {
        // A background that already exists is kept and its document is not read again.
        if (s_fixedBack) return;
        auto* back = new cBack(nullptr);
        s_fixedBack = back;
        iXML* document = cResourceManager::instance()->getXML(FIXED_BACK_DOCUMENT);
        back->loadXML(document);
        document->release();
        back->show();
    });
}

void cMainMenu::process() {
    guard("void cMainMenu::process()", [&] {
        // The return comes before cBack::process, so without a profile service the base class gets
        // no frame step either.
        if (!cProfile::instance()) return;
        cBack::process();
        cTextLine* name = m_userName.get();
        // Only an empty name is filled. A name that is there but out of date stays, which is why
        // onUserSelected updates it explicitly.
        if (name && name->getText().empty()) updateUserName();
    });
}

void cMainMenu::updateUserName() {
    guard("void cMainMenu::updateUserName()", [&] {
        if (cTextLine* name = m_userName.get()) name->setText(currentUser());
    });
}

void cMainMenu::enabled() {
    cBack::enabled();
    if (cInput* input = cInput::instance()) input->bind(KEY_ESCAPE, &cMainMenu::onExit, this);
}

void cMainMenu::disabled() {
    cBack::disabled();
    // The handler must be the same pair of function and menu that enabled() bound, or the binding
    // would not match.
    if (cInput* input = cInput::instance()) input->unbind(KEY_ESCAPE, ControlHandler{&cMainMenu::onExit, this});
}

// ---- the buttons -------------------------------------------------------------------------------

void cMainMenu::onStart(cView*) {
    guard("static void cMainMenu::onStart(cView* _button)", [&] {
        cMainMenu* menu = instance();
        if (!menu) return;
        menu->hide();
        // This runs inside a click on the menu's own button, so the menu is discarded after the
        // frame and not at once, which would destroy the button during its callback.
        discard(menu, ENGINE_WHERE);
        new cGame(nullptr, false);
    });
}

// Serves both the Exit button and Escape. A menu that is fading out is refused, so a second press
// during the fade cannot open a second question.
void cMainMenu::onExit(cView*) {
    guard("static void cMainMenu::onExit(cView* _view)", [&] {
        cMainMenu* menu = instance();
        // Off the screen under the options, awards or credits screen, the menu takes no Escape.
        if (!menu || !menu->isVisible() || menu->isFadingOut()) return;
        menu->disable();
        menu->hideTransparently();
        auto* dialog = new cYesNoExit(nullptr);
        dialog->setYesCallback(&cMainMenu::onExitConfirm);
        dialog->setNoCallback(&cMainMenu::onExitDecline);
        // The dialog is hidden first so that the fade-in starts from an unseen dialog; the other
        // screens opened here follow the same order.
        dialog->hide();
        dialog->showTransparently();
        dialog->enable();
    });
}

void cMainMenu::onExitConfirm(cView*) {
    guard("static void cMainMenu::onExitConfirm(cView* _dialog)", [&] {
        if (cLogic* logic = cLogic::instance()) logic->exit();
    });
}

void cMainMenu::onExitDecline(cView* _dialog) {
    guard("static void cMainMenu::onExitDecline(cView* _dialog)", [&] {
        if (_dialog) {
            // The dialog is disabled before its fade, so it takes no second answer while it
            // disappears. The menu comes back even when no dialog is passed.
            _dialog->disable();
            _dialog->discardTransparently();
        }
        if (cMainMenu* menu = instance()) {
            menu->showTransparently();
            menu->enable();
        }
    });
}

void cMainMenu::onChangeUser(cView*) {
    guard("static void cMainMenu::onChangeUser(cView* _button)", [&] {
        cMainMenu* menu = instance();
        if (!menu) return;
        menu->disable();
        menu->hideTransparently();
        auto* screen = new cSelectProfile(false, true);
        screen->setUserOk(&cMainMenu::onUserSelected);
        screen->setUserCancel(&cMainMenu::onUserSelectCancel);
        screen->hide();
        screen->showTransparently();
        screen->enable();
    });
}

void cMainMenu::onUserSelected() {
    guard("static void cMainMenu::onUserSelected()", [&] {
        // The profile screen can finish when no menu exists; one is then created, and its
        // constructor already reads the current name.
        cMainMenu* menu = instance() ? instance() : new cMainMenu();
        menu->showTransparently();
        menu->enable();
        // An existing menu still shows the previous user's name, and process would not replace a
        // name that is not empty.
        menu->updateUserName();
    });
}

// A cancelled selection brings the menu back in the same way but leaves the name alone, as no new
// user was chosen.
void cMainMenu::onUserSelectCancel() {
    guard("static void cMainMenu::onUserSelectCancel()", [&] {
        cMainMenu* menu = instance() ? instance() : new cMainMenu();
        menu->showTransparently();
        menu->enable();
    });
}

void cMainMenu::onOptions(cView*) {
    guard("static void cMainMenu::onOptions(cView* _button)", [&] {
        cMainMenu* menu = instance();
        // A second options screen would throw from its constructor, so a click while one exists is
        // ignored.
        if (!menu || cOptions::instance()) return;
        menu->hideTransparently();
        auto* options = new cOptions();
        options->hide();
        options->showTransparently();
        // The options screen uses this view on Ok: it fades the menu in and enables it, so no
        // callback is needed here.
        options->setReturnView(menu);
    });
}

void cMainMenu::onAwards(cView*) {
    guard("static void cMainMenu::onAwards(cView* _button)", [&] {
        cMainMenu* menu = instance();
        if (!menu || cAwards::instance()) return;
        // The awards are loaded before the screen that shows them is constructed.
        cGame::loadAwards();
        menu->hideTransparently();
        auto* awards = new cAwards(nullptr);
        awards->setReturnAction(&cMainMenu::onAwardsOk);
        awards->hide();
        awards->showTransparently();
    });
}

void cMainMenu::onAwardsOk() {
    guard("static void cMainMenu::onAwardsOk()", [&] {
        // The menu may be gone by the time the awards screen closes; here, unlike after a user
        // selection, none is created.
        if (cMainMenu* menu = instance()) {
            menu->showTransparently();
            menu->enable();
        }
    });
}

void cMainMenu::onCredits(cView*) {
    guard("static void cMainMenu::onCredits(cView* _button)", [&] {
        cMainMenu* menu = instance();
        // The same check as for options and awards: a click while the credits exist opens nothing.
        if (!menu || cCredits::instance()) return;
        menu->hideTransparently();
        auto* credits = new cCredits();
        credits->hide();
        credits->showTransparently();
    });
}
