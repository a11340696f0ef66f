// The world map.
#include "game/shell/StrategicMap.h"

#include "engine/core/Guard.h"
#include "engine/core/Profile.h"
#include "engine/core/Strings.h"
#include "engine/resource/ResourceManager.h"
#include "engine/ui/Scavenger.h"
#include "game/level/TacticMap.h"
#include "game/shell/Game.h"
#include "game/shell/GameMenu.h"
#include "game/shell/LogLoad.h"
#include "game/shell/MainMenu.h"

using namespace Engine;

namespace {
constexpr const char* MAIN_MENU_LOG = "reslog_mainmenu.xml";
} // namespace

cStrategicMap::cStrategicMap(cView* _parent) : cBack(_parent) {
    guard("cStrategicMap::cStrategicMap(cView* _parent)", [&] {
        m_mainMenuButton = new cCaptionButton(this);
        m_caption = new cTextLine(this);
        iXML* document = cResourceManager::instance()->getXML(DOCUMENT);
        loadXML(document);
        document->release();
        m_mainMenuButton->setOnClick(&cStrategicMap::onMainMenu);
        updateView();
        auto* level = new cTacticMap(cGame::instance());
        level->hide();
        level->disable();
        level->absoluteDisable();
    });
}

cStrategicMap::~cStrategicMap() noexcept { deleteChildren(); }

void cStrategicMap::loadXML(iXML* _xml_doc) {
    guard("void cStrategicMap::loadXML(iXML* _xml_doc)", [&] {
        cBack::loadXML(_xml_doc);
        iXML* element = nullptr;
        if (_xml_doc->getChild("MainMenuButton", element) && element) m_mainMenuButton->loadXML(element);
        element = nullptr;
        if (_xml_doc->getChild("MapCaptionText", element) && element) {
            m_caption->loadXML(element);
            m_captionText = m_caption->getText();
        }
        iXML* nodeButton = nullptr;
        _xml_doc->getChild("NodeButton", nodeButton);
        iXML* number = nullptr;
        _xml_doc->getChild("NumberPrototype", number);
        iXML* levels = nullptr;
        if (!_xml_doc->getChild("LevelNodes", levels) || !levels) return;
        for (UInt i = 0; i < levels->getChildCount(); ++i) {
            iXML* level = nullptr;
            if (!levels->get(i, level) || !level) continue;
            auto* node = new cCaptionButton(this);
            if (nodeButton) node->loadXML(nodeButton);
            Vector2 position = node->getPosition();
            fromString(position, (*level)[u"position"]);
            node->setPosition(position);
            node->setUserData(i);
            node->setOnClick(&cStrategicMap::onStartLevel);
            // The node's label: the number line as the document lays it out, over the node.
            if (number) {
                auto* label = new cTextLine(node);
                label->loadXML(number);
                label->setPosition(position);
                label->setDeep(node->getDeep() + 2);
                label->setText(stringToWString(std::to_string(i)));
            }
            m_nodes.emplace_back(node);
        }
    });
}

void cStrategicMap::updateView() {
    guard("void cStrategicMap::updateView()", [&] {
        WString saved;
        cGame* game = cGame::instance();
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            const Int level = static_cast<Int>(i);
            if (cCaptionButton* node = m_nodes[i].get()) {
                node->show();
                node->enable();
            }
            if (game && game->getLevelState(level)) saved += u" " + stringToWString(std::to_string(level));
        }
        if (cTextLine* caption = m_caption.get()) caption->setText(m_captionText + saved);
    });
}

void cStrategicMap::startLevel(Int _level, Bool _replay) {
    guard("void cStrategicMap::startLevel(Int _level, Bool _replay)", [&] {
        // A level that cannot be built leaves the profile as it was.
        const String open = getStaticString("LevelOpen", _level);
        const auto openBefore = profileFlags.find(open);
        const Bool hadOpen = openBefore != profileFlags.end();
        const Bool wasOpen = hadOpen && openBefore->second;
        const auto currentBefore = profileValues.find("CurrentLevel");
        const Bool hadCurrent = currentBefore != profileValues.end();
        const Int wasCurrent = hadCurrent ? currentBefore->second : 0;
        profileFlags[open] = true;
        profileValues["CurrentLevel"] = _level;
        cTacticMap* level = cTacticMap::instance();
        if (!level) return;
        level->initialize(_replay);
        if (!level->getNotRunning()) return;
        if (hadOpen) profileFlags[open] = wasOpen;
        else profileFlags.erase(open);
        if (hadCurrent) profileValues["CurrentLevel"] = wasCurrent;
        else profileValues.erase("CurrentLevel");
    });
}

void cStrategicMap::onStartLevel(cView* _node) {
    guard("static void cStrategicMap::onStartLevel(cView* _node)", [&] {
        auto* node = dynamic_cast<cControl*>(_node);
        cStrategicMap* map = instance();
        if (!node || !map) return;
        map->startLevel(static_cast<Int>(node->getUserData()), false);
    });
}

void cStrategicMap::onMainMenu(cView*) {
    guard("static void cStrategicMap::onMainMenu(cView* _button)", [&] {
        cStrategicMap* map = instance();
        cGame* game = cGame::instance();
        if (!map || !game) return;
        game->saveLevels();
        if (cGameMenu* menu = cGameMenu::instance()) discard(menu, ENGINE_WHERE);
        map->hide();
        discard(map, ENGINE_WHERE);
        discard(game, ENGINE_WHERE);
        new cLogLoad(MAIN_MENU_LOG, &cStrategicMap::showMainMenu, 3, 1);
    });
}

void cStrategicMap::showMainMenu() {
    guard("static void cStrategicMap::showMainMenu()", [&] {
        if (!cMainMenu::instance()) new cMainMenu();
    });
}
