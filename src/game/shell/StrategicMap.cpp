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
// Builds a screen of level buttons from an XML document, starts a level on a click and leads back
// to the main menu. loadXML makes a button for each readable child of LevelNodes and stores the
// child's index as user data, which onStartLevel later passes to startLevel. The constructor also
// creates the hidden cTacticMap that startLevel initializes. The effect and level flag methods
// only record their calls in bounded lists, and isAllLevelsOpened returns a preset answer while
// noting what was asked.
constexpr const char* MAIN_MENU_LOG = "reslog_mainmenu.xml";

// Kept outside the map object, so the answer and the noted questions outlast any one map until
// resetAllLevelsOpened clears them.
struct sOpenedAnswer {
    Bool answer = false;
    std::vector<cStrategicMap::sOpenedQuestion> questions;
};
sOpenedAnswer& openedAnswer() {
    // Built on first use, so it is ready no matter how early a static method is called.
    static sOpenedAnswer answer;
    return answer;
}
} // namespace

cStrategicMap::cStrategicMap(cView* _parent) : cBack(_parent) {
    guard("cStrategicMap::cStrategicMap(cView* _parent)", [&] {
        // Both children must exist before loadXML runs, because it calls their own loadXML without
        // a null check.
        m_mainMenuButton = new cCaptionButton(this);
        m_caption = new cTextLine(this);
        iXML* document = cResourceManager::instance()->getXML(DOCUMENT);
        loadXML(document);
        document->release();
        m_mainMenuButton->setOnClick(&cStrategicMap::onMainMenu);
        // Comes after loadXML, which supplies the nodes and the base caption text used here.
        updateView();
        // Its parent is the game and not this map, so deleteChildren in the destructor does not
        // cover it. The pointer is not stored; startLevel finds the object through its instance.
        auto* level = new cTacticMap(cGame::instance());
        level->hide();
        level->disable();
        level->absoluteDisable();
    });
}

// The destructor's body runs before the members are destroyed, so the handles in m_nodes still
// exist while the children go.
cStrategicMap::~cStrategicMap() noexcept { deleteChildren(); }

void cStrategicMap::loadXML(iXML* _xml_doc) {
    guard("void cStrategicMap::loadXML(iXML* _xml_doc)", [&] {
        cBack::loadXML(_xml_doc);
        iXML* element = nullptr;
        if (_xml_doc->getChild("MainMenuButton", element) && element) m_mainMenuButton->loadXML(element);
        // Reset so that the next lookup cannot be judged by the element found for the button.
        element = nullptr;
        if (_xml_doc->getChild("MapCaptionText", element) && element) {
            m_caption->loadXML(element);
            // The text from the document is kept apart, so updateView can rebuild the caption from
            // it each time instead of adding to its own last result.
            m_captionText = m_caption->getText();
        }
        // Both prototypes are optional: without NodeButton a node gets only its position from the
        // level's element, and without NumberPrototype it gets no label.
        iXML* nodeButton = nullptr;
        _xml_doc->getChild("NodeButton", nodeButton);
        iXML* number = nullptr;
        _xml_doc->getChild("NumberPrototype", number);
        iXML* levels = nullptr;
        // A document without this list gives a map with no nodes, which is not treated as an
        // error.
        if (!_xml_doc->getChild("LevelNodes", levels) || !levels) return;
        for (UInt i = 0; i < levels->getChildCount(); ++i) {
            iXML* level = nullptr;
            if (!levels->get(i, level) || !level) continue;
            auto* node = new cCaptionButton(this);
            if (nodeButton) node->loadXML(nodeButton);
            Vector2 position = node->getPosition();
            fromString(position, (*level)[u"position"]);
            node->setPosition(position);
            sNodeInfo info;
            fromString(info.effectCenter, (*level)[u"effect_center"]);
            fromString(info.initialScaleFactor, (*level)[u"initial_scale_factor"]);
            // Entries are placed by the child's index in the document. If child 1 cannot be read,
            // child 2 grows the vector to 3 and entry 1 keeps its default values.
            if (m_nodeInfo.size() <= i) m_nodeInfo.resize(i + 1);
            m_nodeInfo[i] = info;
            // The click handler knows the level by this number alone.
            node->setUserData(i);
            node->setOnClick(&cStrategicMap::onStartLevel);
            // The node's label: the number line as the document lays it out, over the node.
            if (number) {
                auto* label = new cTextLine(node);
                label->loadXML(number);
                label->setPosition(position);
                label->setDeep(node->getDeep() + 2);
                // Numbers start at zero: the first node is labelled "0".
                label->setText(stringToWString(std::to_string(i)));
            }
            m_nodes.emplace_back(node);
        }
    });
}

// Shows and enables each live node whether or not its level has a saved state; the saved states
// affect only the caption.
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
            // Each saved level adds a space and its index: with the base text "Map" and states for
            // 0 and 3 the caption reads "Map 0 3".
            if (game && game->getLevelState(level)) saved += u" " + stringToWString(std::to_string(level));
        }
        if (cTextLine* caption = m_caption.get()) caption->setText(m_captionText + saved);
    });
}

void cStrategicMap::showUI(Bool _show) {
    guard("void cStrategicMap::showUI(Bool _show)", [&] {
        // Gathers the nodes, the button and the caption so that one loop treats them alike. A
        // handle may give null, which the loop skips.
        std::vector<cView*> views;
        for (const cViewHandle<cCaptionButton>& node : m_nodes) views.push_back(node.get());
        views.push_back(m_mainMenuButton.get());
        views.push_back(m_caption.get());
        for (cView* view : views) {
            if (!view) continue;
            if (_show) view->show();
            else view->hide();
        }
    });
}

void cStrategicMap::updateLevelFlags(Int _level) {
    // Drops the oldest entry at the limit, so the list holds the latest MAX_EFFECT_CALLS calls in
    // order.
    if (m_levelFlagCalls.size() >= MAX_EFFECT_CALLS) m_levelFlagCalls.erase(m_levelFlagCalls.begin());
    m_levelFlagCalls.push_back(_level);
}

// The arguments are only noted; the result is whatever setAllLevelsOpenedAnswer last set, or false
// before that.
Bool cStrategicMap::isAllLevelsOpened(Int _min_mark, Int _count) {
    sOpenedAnswer& opened = openedAnswer();
    if (opened.questions.size() >= MAX_EFFECT_CALLS) opened.questions.erase(opened.questions.begin());
    opened.questions.push_back({_min_mark, _count});
    return opened.answer;
}

void cStrategicMap::setAllLevelsOpenedAnswer(Bool _answer) { openedAnswer().answer = _answer; }

// Gives a reference to the shared list, so later questions and a reset show through it.
const std::vector<cStrategicMap::sOpenedQuestion>& cStrategicMap::getOpenedQuestions() {
    return openedAnswer().questions;
}

void cStrategicMap::resetAllLevelsOpened() {
    openedAnswer().answer = false;
    openedAnswer().questions.clear();
}

void cStrategicMap::setPreviousLevel(Int _current_level, Int _prev_level) {
    // An unknown level is ignored and does not grow the vector; only loadXML adds entries.
    if (_current_level < 0 || static_cast<std::size_t>(_current_level) >= m_nodeInfo.size()) return;
    m_nodeInfo[static_cast<std::size_t>(_current_level)].prevLevel = _prev_level;
}

Int cStrategicMap::getPreviousLevel(Int _level) const {
    // An unknown level gives -1, so a caller needs no range check of its own.
    if (_level < 0 || static_cast<std::size_t>(_level) >= m_nodeInfo.size()) return -1;
    return m_nodeInfo[static_cast<std::size_t>(_level)].prevLevel;
}

Bool cStrategicMap::getNodeEffect(Int _level, Vector2& _center, Float& _scale) const {
    // On false both output arguments keep their old values.
    if (_level < 0 || static_cast<std::size_t>(_level) >= m_nodeInfo.size()) return false;
    const sNodeInfo& info = m_nodeInfo[static_cast<std::size_t>(_level)];
    _center = info.effectCenter;
    _scale = info.initialScaleFactor;
    return true;
}

// The one place where effect calls are stored, so Begin, Roll and Restore share a single limit and
// keep their order relative to each other.
void cStrategicMap::recordEffectCall(const sEffectCall& _call) {
    if (m_effectCalls.size() >= MAX_EFFECT_CALLS) m_effectCalls.erase(m_effectCalls.begin());
    m_effectCalls.push_back(_call);
}

void cStrategicMap::setEffectBegin(Float _time, const Vector2& _center, Float _scale) {
    recordEffectCall({eEffectCall::Begin, _time, _center, _scale, false});
}

void cStrategicMap::rollEffect(Float _dt, Bool _increase) {
    // The frame step goes into the field that Begin uses for its time; the centre and scale are
    // just filler for this kind.
    recordEffectCall({eEffectCall::Roll, _dt, Vector2(), 0, _increase});
}

void cStrategicMap::restoreOriginalSizes() { recordEffectCall({eEffectCall::Restore, 0, Vector2(), 0, false}); }

void cStrategicMap::startLevel(Int _level, Bool _replay) {
    guard("void cStrategicMap::startLevel(Int _level, Bool _replay)", [&] {
        // A level that cannot be built leaves the profile as it was.
        const String open = getStaticString("LevelOpen", _level);
        const auto openBefore = profileFlags.find(open);
        const Bool hadOpen = openBefore != profileFlags.end();
        // The old values are copied before the writes below, since the iterators point at the very
        // entries that get overwritten. The two had flags tell a missing entry from one that holds
        // false or 0.
        const Bool wasOpen = hadOpen && openBefore->second;
        const auto currentBefore = profileValues.find("CurrentLevel");
        const Bool hadCurrent = currentBefore != profileValues.end();
        const Int wasCurrent = hadCurrent ? currentBefore->second : 0;
        // Both entries are set before initialize runs, so code called from there already sees the
        // new level as open and current.
        profileFlags[open] = true;
        profileValues["CurrentLevel"] = _level;
        cTacticMap* level = cTacticMap::instance();
        if (!level) return;
        level->initialize(_replay);
        // A level that was built is zooming in (or running, when it ended the zoom at once).
        if (!level->getNotRunning() || level->isNewLevelEffectRunning()) return;
        // An entry that was not there is erased rather than set to false: a first failed try at
        // level 3 leaves no "LevelOpen3" behind.
        if (hadOpen) profileFlags[open] = wasOpen;
        else profileFlags.erase(open);
        if (hadCurrent) profileValues["CurrentLevel"] = wasCurrent;
        else profileValues.erase("CurrentLevel");
    });
}

void cStrategicMap::onStartLevel(cView* _node) {
    guard("static void cStrategicMap::onStartLevel(cView* _node)", [&] {
        // A sender that is not a control carries no user data, so its click is ignored.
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
        // The level states are saved while the game object that holds them is still in use, before
        // the discards below.
        game->saveLevels();
        if (cGameMenu* menu = cGameMenu::instance()) discard(menu, ENGINE_WHERE);
        map->hide();
        discard(map, ENGINE_WHERE);
        discard(game, ENGINE_WHERE);
        // The loader gets showMainMenu as a callback, so the menu is made by that call and not
        // here.
        new cLogLoad(MAIN_MENU_LOG, &cStrategicMap::showMainMenu, 3, 1);
    });
}

void cStrategicMap::showMainMenu() {
    guard("static void cStrategicMap::showMainMenu()", [&] {
        // A second call finds the existing menu and does not create another. The new object is not
        // stored, as it is reached through its instance.
        if (!cMainMenu::instance()) new cMainMenu();
    });
}
