// The menu over a running level, read from "UI/GameMenu.xml": Continue (also Escape and Enter),
// Main menu, Replay and World map, the last three confirmed first, and Options, Help and Awards.
// The level screen creates it hidden and fades it in; Continue gives the level back.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/ui/AnimButton.h"
#include "engine/ui/Back.h"
#include "engine/ui/TextButton.h"
#include "engine/ui/ViewHandle.h"

class cGameMenu : public Engine::cSingleton<cGameMenu>, public Engine::cBack {
public:
    using cCaptionButton = Engine::cTextButtonT<Engine::cAnimButton, Engine::cTextLine>;
    static constexpr const char* DOCUMENT = "UI/GameMenu.xml";

    // A root view with its seven buttons. A second game menu throws "Object already exist.".
    cGameMenu();
    ~cGameMenu() noexcept override;

    // The background keys, then the seven buttons from their elements, each when present.
    void loadXML(Engine::iXML* _xml_doc) override;

    // The level and its control panel enabled, the menu-open flag cleared, the level's handlers
    // bound again, the menu faded out. Nothing while the menu is not on the screen (faded out
    // under the options, help or awards screen).
    static void onContinue(Engine::cView* _view = nullptr);
    // The three confirmations: the menu disabled under a yes/no dialog.
    static void onReplay(Engine::cView* _button = nullptr);
    static void onShowStrategicMap(Engine::cView* _button = nullptr);
    static void onMainMenu(Engine::cView* _button = nullptr);
    static void onReplayConfirm(Engine::cView* _dialog);
    static void onMapConfirm(Engine::cView* _dialog);
    // The dialog and the menu discarded, the level and its panel hidden, and the main-menu loading
    // screen, which continues with showMainMenu.
    static void onMainMenuConfirm(Engine::cView* _dialog);
    // The level left for a new main menu.
    static void showMainMenu();
    // The dialog discarded and the menu enabled again over the paused level.
    static void onQuestionDecline(Engine::cView* _dialog);
    // Each opens its screen only when none exists, the menu faded out meanwhile.
    static void onOptions(Engine::cView* _button = nullptr);
    static void onHelp(Engine::cView* _button = nullptr);
    static void onAwards(Engine::cView* _button = nullptr);
    static void onAwardsOk();

    cCaptionButton* getContinueButton() const { return m_continue.get(); }
    cCaptionButton* getMainMenuButton() const { return m_mainMenu.get(); }
    cCaptionButton* getReplayButton() const { return m_replay.get(); }
    cCaptionButton* getMapButton() const { return m_map.get(); }
    cCaptionButton* getOptionsButton() const { return m_options.get(); }
    cCaptionButton* getHelpButton() const { return m_help.get(); }
    cCaptionButton* getAwardsButton() const { return m_awards.get(); }

protected:
    // Bind and unbind the release of Escape and Enter to onContinue.
    void enabled() override;
    void disabled() override;

private:
    // The yes/no dialog with the question of that string id and the two answers, faded in.
    static void ask(const char* _string_id, void (*_yes)(Engine::cView*));
    // Discards the dialog with a fade, unbinding its keys at once.
    static void closeQuestion(Engine::cView* _dialog);

    Engine::cViewHandle<cCaptionButton> m_continue;
    Engine::cViewHandle<cCaptionButton> m_mainMenu;
    Engine::cViewHandle<cCaptionButton> m_replay;
    Engine::cViewHandle<cCaptionButton> m_map;
    Engine::cViewHandle<cCaptionButton> m_options;
    Engine::cViewHandle<cCaptionButton> m_help;
    Engine::cViewHandle<cCaptionButton> m_awards;
};
