// The main menu between games, over the fixed background that it shares with the profile creation
// screen of a first start: Start, Exit (and Escape) with its question, Change user, Options,
// Credits and Awards, and the current profile's name.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/ui/AnimButton.h"
#include "engine/ui/Back.h"
#include "engine/ui/TextButton.h"
#include "engine/ui/TextLine.h"
#include "engine/ui/ViewHandle.h"

class cMainMenu : public Engine::cSingleton<cMainMenu>, public Engine::cBack {
public:
    using cCaptionButton = Engine::cTextButtonT<Engine::cAnimButton, Engine::cTextLine>;
    static constexpr const char* DOCUMENT = "UI/MainMenu.xml";
    static constexpr const char* FIXED_BACK_DOCUMENT = "Ui/FixedBack.xml";

    // Reads "UI/MainMenu.xml" and gives the buttons their functions; a second main menu throws
    // "Object already exist.".
    cMainMenu();
    // Unbinds Escape; hides, detaches and discards the fixed background, so that the next main
    // menu makes a new one.
    ~cMainMenu() noexcept override;

    // The background keys, the fixed background, then every button and text line whose element
    // is there; the user name shows the current profile's.
    void loadXML(Engine::iXML* _xml_doc) override;
    // While a profile is open: fills the user name while it is empty.
    void process() override;
    // Writes the current profile's name into the user name.
    void updateUserName();

    // Creates the fixed background, read from "Ui/FixedBack.xml" and shown, unless it exists.
    static void loadFixedBack();
    static Engine::cBack* getFixedBack() { return s_fixedBack.get(); }

    // The buttons' functions.
    static void onStart(Engine::cView* _button);
    static void onExit(Engine::cView* _view);
    static void onExitConfirm(Engine::cView* _dialog);
    static void onExitDecline(Engine::cView* _dialog);
    static void onChangeUser(Engine::cView* _button);
    static void onUserSelected();
    static void onUserSelectCancel();
    static void onOptions(Engine::cView* _button);
    static void onAwards(Engine::cView* _button);
    static void onAwardsOk();
    static void onCredits(Engine::cView* _button);

    cCaptionButton* getStartButton() const { return m_start.get(); }
    cCaptionButton* getExitButton() const { return m_exit.get(); }
    cCaptionButton* getChangeUserButton() const { return m_changeUser.get(); }
    cCaptionButton* getOptionsButton() const { return m_options.get(); }
    cCaptionButton* getCreditsButton() const { return m_credits.get(); }
    cCaptionButton* getAwardsButton() const { return m_awards.get(); }
    Engine::cTextLine* getUserName() const { return m_userName.get(); }
    Engine::cTextLine* getUserText() const { return m_userText.get(); }

protected:
    // Bind and unbind onExit to the release of Escape.
    void enabled() override;
    void disabled() override;

private:
    Engine::cViewHandle<cCaptionButton> m_start;
    Engine::cViewHandle<cCaptionButton> m_exit;
    Engine::cViewHandle<cCaptionButton> m_changeUser;
    Engine::cViewHandle<cCaptionButton> m_options;
    Engine::cViewHandle<Engine::cTextLine> m_userName;
    Engine::cViewHandle<Engine::cTextLine> m_userText;
    Engine::cViewHandle<cCaptionButton> m_credits;
    Engine::cViewHandle<cCaptionButton> m_awards;

    inline static Engine::cViewHandle<Engine::cBack> s_fixedBack;
};
