// The world map, as far as the levels can be reached without their own screens: a button per level
// of "GameUI/Strategic/StrategicMap.xml" that starts it on the level screen, a caption listing the
// levels with a saved state, and the main-menu button that saves and leads back to the main menu.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/ui/AnimButton.h"
#include "engine/ui/Back.h"
#include "engine/ui/TextButton.h"
#include "engine/ui/TextLine.h"
#include "engine/ui/ViewHandle.h"

#include <vector>

class cStrategicMap : public Engine::cBack, public Engine::cSingleton<cStrategicMap> {
public:
    using cCaptionButton = Engine::cTextButtonT<Engine::cAnimButton, Engine::cTextLine>;
    static constexpr const char* DOCUMENT = "GameUI/Strategic/StrategicMap.xml";

    // Reads the document, then creates the level screen under the game object, hidden, disabled
    // and out of the absolute processing. A second world map throws "Object already exist.".
    explicit cStrategicMap(Engine::cView* _parent);
    ~cStrategicMap() noexcept override;

    // The background keys; "MainMenuButton" and "MapCaptionText" into their views; one node per
    // child of "LevelNodes", each read from "NodeButton", standing at its "position" and labelled
    // with its level number from "NumberPrototype".
    void loadXML(Engine::iXML* _xml_doc) override;

    // Opens the level and starts it on the level screen.
    void startLevel(Int _level, Bool _replay);
    // The nodes shown and enabled, the caption listing the levels with a saved state.
    void updateView();

    // The click of every node: the level is the node's user word.
    static void onStartLevel(Engine::cView* _node);
    // Writes the profile save file, discards the game menu, the world map and the game object and
    // leads through the main-menu loading screen to a new main menu.
    static void onMainMenu(Engine::cView* _button = nullptr);
    static void showMainMenu();

    std::size_t getNodeCount() const { return m_nodes.size(); }
    cCaptionButton* getNode(std::size_t _index) const {
        return _index < m_nodes.size() ? m_nodes[_index].get() : nullptr;
    }
    cCaptionButton* getMainMenuButton() const { return m_mainMenuButton.get(); }
    Engine::cTextLine* getCaption() const { return m_caption.get(); }

private:
    Engine::cViewHandle<cCaptionButton> m_mainMenuButton;
    Engine::cViewHandle<Engine::cTextLine> m_caption;
    std::vector<Engine::cViewHandle<cCaptionButton>> m_nodes;
    // The caption's text as the document gives it; the saved levels follow it.
    WString m_captionText;
};
