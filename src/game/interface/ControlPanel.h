// The strip over a running level, as far as it goes without the level's world: "GameUI/
// ControlPanel.xml" read as a panel root, and its main-menu button, which opens the game menu.
#pragma once

#include "engine/ui/AnimButton.h"
#include "engine/ui/Back.h"
#include "engine/ui/TextButton.h"
#include "engine/ui/ViewHandle.h"

class cControlPanel : public Engine::cBack {
public:
    using cCaptionButton = Engine::cTextButtonT<Engine::cAnimButton, Engine::cTextLine>;
    static constexpr const char* DOCUMENT = "GameUI/ControlPanel.xml";

    // A child of the level screen; the screen reads the document into it.
    explicit cControlPanel(Engine::cView* _parent);
    ~cControlPanel() noexcept override;

    // The background keys, then "MainMenuButton" when present.
    void loadXML(Engine::iXML* _xml_doc) override;

    // The main-menu button: the level opens its game menu.
    static void onMainMenu(Engine::cView* _button);

    cCaptionButton* getMainMenuButton() const { return m_mainMenuButton.get(); }

private:
    Engine::cViewHandle<cCaptionButton> m_mainMenuButton;
};
