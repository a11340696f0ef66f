// The control panel.
#include "game/interface/ControlPanel.h"

#include "engine/core/Guard.h"
#include "engine/core/iXML.h"
#include "game/level/TacticMap.h"

using namespace Engine;

cControlPanel::cControlPanel(cView* _parent) : cBack(_parent) {
    guard("cControlPanel::cControlPanel(cView* _parent)", [&] {
        m_mainMenuButton = new cCaptionButton(this);
        m_mainMenuButton->setOnClick(&cControlPanel::onMainMenu);
    });
}

cControlPanel::~cControlPanel() noexcept { deleteChildren(); }

void cControlPanel::loadXML(iXML* _xml_doc) {
    guard("void cControlPanel::loadXML(iXML* _xml_doc)", [&] {
        cBack::loadXML(_xml_doc);
        iXML* element = nullptr;
        if (m_mainMenuButton && _xml_doc->getChild("MainMenuButton", element) && element)
            m_mainMenuButton->loadXML(element);
    });
}

void cControlPanel::onMainMenu(cView*) {
    guard("static void cControlPanel::onMainMenu(cView* _button)", [&] {
        if (cTacticMap* level = cTacticMap::instance()) level->showGameMenu();
    });
}
