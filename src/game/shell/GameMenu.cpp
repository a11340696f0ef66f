// The in-level game menu.
#include "game/shell/GameMenu.h"

#include "engine/core/Guard.h"
#include "engine/input/Input.h"
#include "engine/resource/ResourceManager.h"
#include "engine/ui/Scavenger.h"
#include "game/interface/ControlPanel.h"
#include "game/level/TacticMap.h"
#include "game/services/GameStrings.h"
#include "game/shell/Awards.h"
#include "game/shell/Help.h"
#include "game/shell/LogLoad.h"
#include "game/shell/Options.h"
#include "game/shell/YesNoExt.h"

using namespace Engine;

namespace {

// Runs the menu over a level through static callbacks, each of which looks the menu up with
// instance() and copes with its absence. Replay, world map and main menu go through ask, which
// disables the menu under a yes/no dialog; either answer first closes the dialog, then leaves the
// level or enables the menu again. Options, help and awards fade the menu out while their screen
// is up. Escape and Enter are bound only while the menu is enabled, so enabling and disabling it
// also decides who gets those keys.
constexpr eControl KEY_ESCAPE = static_cast<eControl>(0x01);
constexpr eControl KEY_ENTER = static_cast<eControl>(0x1C);
constexpr const char* MAIN_MENU_LOG = "reslog_mainmenu.xml";

// Fades the view out unless it is already on its way out.
void fadeOut(cView* _view) {
    // A view already fading is left alone, so its fade is not started again.
    if (_view && !_view->isFadingOut()) _view->hideTransparently();
}

} // namespace

cGameMenu::cGameMenu() : cBack(nullptr) {
    guard("cGameMenu::cGameMenu()", [&] {
        // The buttons must exist before loadXML, which skips a null handle.
        m_continue = new cCaptionButton(this);
        m_mainMenu = new cCaptionButton(this);
        m_replay = new cCaptionButton(this);
        m_map = new cCaptionButton(this);
        m_options = new cCaptionButton(this);
        m_help = new cCaptionButton(this);
        m_awards = new cCaptionButton(this);
        iXML* document = cResourceManager::instance()->getXML(DOCUMENT);
        loadXML(document);
        document->release();
        // Handlers are attached whether or not the document had the button's element.
        m_continue->setOnClick(&cGameMenu::onContinue);
        m_mainMenu->setOnClick(&cGameMenu::onMainMenu);
        m_replay->setOnClick(&cGameMenu::onReplay);
        m_map->setOnClick(&cGameMenu::onShowStrategicMap);
        m_options->setOnClick(&cGameMenu::onOptions);
        m_help->setOnClick(&cGameMenu::onHelp);
        m_awards->setOnClick(&cGameMenu::onAwards);
    });
}

cGameMenu::~cGameMenu() noexcept {
    if (cInput* input = cInput::instance()) {
        // A menu destroyed while enabled would leave the input holding a pointer to it. The
        // function and the view together name the handler, so both must match those given to bind.
        input->unbind(KEY_ESCAPE, ControlHandler{&cGameMenu::onContinue, this});
        input->unbind(KEY_ENTER, ControlHandler{&cGameMenu::onContinue, this});
    }
    deleteChildren();
}

void cGameMenu::loadXML(iXML* _xml_doc) {
    guard("void cGameMenu::loadXML(iXML* _xml_doc)", [&] {
        cBack::loadXML(_xml_doc);
        const std::pair<const char*, cView*> buttons[] = {{"ContinueButton", m_continue.get()},
            {"MainMenuButton", m_mainMenu.get()}, {"ReplayButton", m_replay.get()}, {"MapButton", m_map.get()},
            {"OptionsButton", m_options.get()}, {"HelpButton", m_help.get()}, {"AwardsButton", m_awards.get()}};
        for (const auto& [tag, view] : buttons) {
            // Reset for each tag, so an element found for one button cannot be taken for the next.
            iXML* element = nullptr;
            if (view && _xml_doc->getChild(tag, element) && element) view->loadXML(element);
        }
    });
}

void cGameMenu::enabled() {
    cBack::enabled();
    if (cInput* input = cInput::instance()) {
        // The view passed here identifies the binding; onContinue ignores its argument and uses
        // instance().
        input->bind(KEY_ESCAPE, &cGameMenu::onContinue, this);
        input->bind(KEY_ENTER, &cGameMenu::onContinue, this);
    }
}

void cGameMenu::disabled() {
    cBack::disabled();
    if (cInput* input = cInput::instance()) {
        input->unbind(KEY_ESCAPE, ControlHandler{&cGameMenu::onContinue, this});
        input->unbind(KEY_ENTER, ControlHandler{&cGameMenu::onContinue, this});
    }
}

// ---- continue ------------------------------------------------------------------------------------

void cGameMenu::onContinue(cView*) {
    guard("static void cGameMenu::onContinue(cView* _view)", [&] {
        cGameMenu* menu = instance();
        // Under the options, help or awards screen the menu stays enabled but is off the screen;
        // a menu whose fade-in has not begun (opened by the same key release) takes no key either.
        if (!menu || !menu->isEnabled() || !menu->isVisible() || menu->isFadingOut() || menu->getAlpha() <= 0) return;
        // The level gets its input back here: level and panel are enabled and the open-dialog flag
        // cleared before its handlers are bound again.
        if (cTacticMap* level = cTacticMap::instance()) {
            level->enable();
            if (cControlPanel* panel = level->getControlPanel()) panel->enable();
            level->setDialogOpen(false);
            level->bindAll();
        }
        // The menu is hidden, not discarded, and this happens even without a level.
        menu->hideTransparently();
    });
}

// ---- the confirmations ---------------------------------------------------------------------------

void cGameMenu::ask(const char* _string_id, void (*_yes)(cView*)) {
    cGameMenu* menu = instance();
    // Also stops a second question: the first one disabled the menu, so another click returns here
    // until an answer enables it.
    if (!menu || !menu->isEnabled()) return;
    // Disabling releases Escape and Enter, so a key meant for the dialog does not continue the
    // level underneath.
    menu->disable();
    auto* dialog = new cYesNoExt(nullptr);
    dialog->setYesCallback(_yes);
    // The dialog is not kept here; it comes back as the argument of whichever answer is chosen,
    // and closeQuestion disposes of it.
    dialog->setNoCallback(&cGameMenu::onQuestionDecline);
    if (cMultilineText* text = dialog->getText()) {
        // Without the game strings the dialog still opens, with a blank question.
        cGameStrings* strings = cGameStrings::instance();
        text->setText(strings ? strings->getString(_string_id) : WString(), true);
    }
    dialog->hide();
    dialog->showTransparently();
}

void cGameMenu::closeQuestion(cView* _dialog) {
    if (!_dialog) return;
    // The dialog lives on while it fades, so it is disabled first to keep it from taking a second
    // answer.
    _dialog->disable();
    _dialog->discardTransparently();
}

void cGameMenu::onReplay(cView*) {
    guard("static void cGameMenu::onReplay(cView* _button)", [&] { ask("sure_replay", &cGameMenu::onReplayConfirm); });
}

void cGameMenu::onShowStrategicMap(cView*) {
    guard("static void cGameMenu::onShowStrategicMap(cView* _button)",
        [&] { ask("sure_exit", &cGameMenu::onMapConfirm); });
}

void cGameMenu::onMainMenu(cView*) {
    guard(
        "static void cGameMenu::onMainMenu(cView* _button)", [&] { ask("sure_exit", &cGameMenu::onMainMenuConfirm); });
}

void cGameMenu::onReplayConfirm(cView* _dialog) {
    guard("static void cGameMenu::onReplayConfirm(cView* _dialog)", [&] {
        closeQuestion(_dialog);
        if (cGameMenu* menu = instance()) {
            // Undoes the disabling done by ask. The menu is only hidden, and one left disabled
            // would refuse every later question.
            menu->enable();
            // Enabling has bound Escape and Enter again, but onContinue ignores them while the
            // menu fades out.
            menu->hideTransparently();
        }
        if (cTacticMap* level = cTacticMap::instance()) level->replayLevel();
    });
}

void cGameMenu::onMapConfirm(cView* _dialog) {
    guard("static void cGameMenu::onMapConfirm(cView* _dialog)", [&] {
        closeQuestion(_dialog);
        if (cGameMenu* menu = instance()) {
            menu->enable();
            menu->hideTransparently();
        }
        // Called after the dialog and the menu are on their way out, as the level takes over from
        // here.
        if (cTacticMap* level = cTacticMap::instance()) level->showStrategicMap();
    });
}

void cGameMenu::onMainMenuConfirm(cView* _dialog) {
    guard("static void cGameMenu::onMainMenuConfirm(cView* _dialog)", [&] {
        closeQuestion(_dialog);
        // Discarded rather than hidden, and so not enabled first: the level is being left for
        // good.
        if (cGameMenu* menu = instance()) menu->discardTransparently();
        if (cTacticMap* level = cTacticMap::instance()) {
            if (cControlPanel* panel = level->getControlPanel()) panel->hide();
            // The level is hidden but kept alive, because showMainMenu needs it when loading ends.
            level->hide();
        }
        // The same log, step 3 and music 1 that the start-up in Game.cpp uses for the main menu.
        new cLogLoad(MAIN_MENU_LOG, &cGameMenu::showMainMenu, 3, 1);
    });
}

void cGameMenu::showMainMenu() {
    guard("static void cGameMenu::showMainMenu()", [&] {
        // The hidden level carries out the change to the main menu; if it is gone, nothing
        // happens.
        if (cTacticMap* level = cTacticMap::instance()) level->showMainMenu();
    });
}

void cGameMenu::onQuestionDecline(cView* _dialog) {
    guard("static void cGameMenu::onQuestionDecline(cView* _dialog)", [&] {
        closeQuestion(_dialog);
        // The level stays paused; the menu must be enabled again before it accepts another
        // question or key.
        if (cGameMenu* menu = instance()) menu->enable();
    });
}

// ---- the screens -----------------------------------------------------------------------------------

void cGameMenu::onOptions(cView*) {
    guard("static void cGameMenu::onOptions(cView* _button)", [&] {
        cGameMenu* menu = instance();
        // A second click while the menu is still fading finds the options screen and opens no
        // other.
        if (!menu || cOptions::instance()) return;
        fadeOut(menu);
        auto* options = new cOptions();
        options->hide();
        options->showTransparently();
        // The options screen is told which view to bring back; the awards screen gets a function
        // for this instead.
        options->setReturnView(menu);
    });
}

void cGameMenu::onHelp(cView*) {
    guard("static void cGameMenu::onHelp(cView* _button)", [&] {
        cGameMenu* menu = instance();
        if (!menu || cHelp::instance()) return;
        fadeOut(menu);
        auto* help = new cHelp(nullptr);
        help->hide();
        help->showTransparently();
    });
}

void cGameMenu::onAwards(cView*) {
    guard("static void cGameMenu::onAwards(cView* _button)", [&] {
        cGameMenu* menu = instance();
        if (!menu || cAwards::instance()) return;
        fadeOut(menu);
        auto* awards = new cAwards(nullptr);
        // The awards screen can be opened from more than one place, so it is told here to return
        // to this menu.
        awards->setReturnAction(&cGameMenu::onAwardsOk);
        awards->hide();
        awards->showTransparently();
    });
}

void cGameMenu::onAwardsOk() {
    guard("static void cGameMenu::onAwardsOk()", [&] {
        // Brings back the menu that onAwards faded out, if it still exists.
        if (cGameMenu* menu = instance()) {
            menu->showTransparently();
            menu->enable();
        }
    });
}
