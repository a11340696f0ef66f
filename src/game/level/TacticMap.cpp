// The level screen.
#include "game/level/TacticMap.h"

#include "engine/core/Arch.h"
#include "engine/core/BufferReader.h"
#include "engine/core/BufferWriter.h"
#include "engine/core/Guard.h"
#include "engine/core/Profile.h"
#include "engine/core/Strings.h"
#include "engine/input/Input.h"
#include "engine/resource/ResourceManager.h"
#include "engine/ui/Scavenger.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/EffectsDemo.h"
#include "game/level/GoalsList.h"
#include "game/level/LevelObject.h"
#include "game/level/Utils.h"
#include "game/men/Man.h"
#include "game/level/LevelState.h"
#include "game/shell/Game.h"
#include "game/shell/GameMenu.h"
#include "game/shell/MainMenu.h"
#include "game/shell/StrategicMap.h"

#include <memory>

using namespace Engine;

namespace {

constexpr eControl KEY_ESCAPE = static_cast<eControl>(0x01);

// The entry count of a saved state: after the head, which holds no bridges here. A state whose
// head does not read gives 0.
Int savedEnterCount(const cLevelState& _state) {
    std::unique_ptr<cBufferReader> reader(_state.createReader());
    short finished = 0;
    Int bridges = 0;
    *reader << finished << bridges;
    if (bridges < 0 || reader->bytesLeft() < static_cast<unsigned long long>(bridges) * 4 + 8) return 0;
    for (Int k = 0; k < bridges; ++k) {
        Int mark = 0;
        *reader << mark;
    }
    Int previous = 0;
    Int count = 0;
    *reader << previous << count;
    return reader->isShortRead() || count < 0 ? 0 : count;
}

} // namespace

cTacticMap::cTacticMap(cView* _parent) : cCenteredScrollBack(_parent) {
    guard("cTacticMap::cTacticMap(cView* _parent)", [&] {
        (new cGameMenu())->hide();
        auto* panel = new cControlPanel(this);
        panel->hide();
        m_controlPanel = panel;
        m_levelNumber = new cTextLine(this);
        m_backButton = new cCaptionButton(this);
        iXML* document = cResourceManager::instance()->getXML(DOCUMENT);
        loadXML(document);
        document->release();
        m_backButton->setOnClick(&cTacticMap::onBack);
        m_widgetDemo = new cWidgetDemo(this);
    });
}

cEffectsDemo* cTacticMap::getEffectsPanel() const { return m_effectsPanel.get(); }

cTacticMap::~cTacticMap() noexcept {
    if (cInput* input = cInput::instance()) input->unbind(KEY_ESCAPE, ControlHandler{&cTacticMap::onEscape, this});
    delete m_goalsList;
    m_goalsList = nullptr;
    deleteChildren();
}

void cTacticMap::getLoadingMen(std::vector<cMan*>& _men) const {
    _men.clear();
    for (const cViewHandle<cMan>& man : m_loadingMen)
        if (cMan* alive = man.get()) _men.push_back(alive);
}

void cTacticMap::setLoadingMen(const std::vector<cMan*>& _men) {
    m_loadingMen.assign(_men.begin(), _men.end());
}

void cTacticMap::readTuning(iXML& _xml) {
    sTuning& t = m_tuning;
    fromString(t.manIdleTime, _xml[u"man_idle_time"]);
    fromString(t.cloudsPeriod, _xml[u"CloudsPeriod"]);
    fromString(t.cloudsPossibility, _xml[u"CloudsPossibility"]);
    fromString(t.cloudsDestination, _xml[u"CloudsDestination"]);
    fromString(t.birdsPossibility, _xml[u"BirdsPossibility"]);
    Float period = 0;
    fromString(period, _xml[u"game_speed_period"]);
    t.gameSpeedPeriod = period == 0 ? 1.0f : period;
    t.gameSpeedRate = cUtils::PI / 2 / t.gameSpeedPeriod;
    fromString(t.maxGameSpeed, _xml[u"max_game_speed"]);
    fromString(m_roadBuildingSpeed, _xml[u"road_building_speed"]);
    fromString(m_antiGlueDistance, _xml[u"anti_glue_distance"]);
    fromString(m_antiGlueSpeed, _xml[u"anti_glue_speed"]);
    fromString(m_tasksProcessDelay, _xml[u"tasks_process_delay"]);
    // The distances are compared with squared lengths; an absent one is the default's square.
    Float distance = 10;
    fromString(distance, _xml[u"passby_distance"]);
    m_passbyDistance = distance * distance;
    fromString(t.passbyBufferZone, _xml[u"passby_buffer_zone"]);
    distance = 10;
    fromString(distance, _xml[u"push_off_distance"]);
    t.pushOffDistance = distance * distance;
    fromString(t.pushOffTime, _xml[u"push_off_time"]);
    fromString(t.prayTime, _xml[u"pray_time"]);
    fromString(t.disappearSpeed, _xml[u"disappear_speed"]);
    fromString(t.newLevelEffectTime, _xml[u"new_level_effect_time"]);
    fromString(t.newLevelAlphaFactor, _xml[u"new_level_alpha_factor"]);
    fromString(t.newLevelStartupDelta, _xml[u"new_level_startup_delta"]);
    Float share = 0;
    fromString(share, _xml[u"new_level_show_bridges"]);
    t.newLevelShowBridges = share * t.newLevelEffectTime;
    share = 0;
    fromString(share, _xml[u"new_level_hide_bridges"]);
    t.newLevelHideBridges = share * t.newLevelEffectTime;
}

void cTacticMap::loadXML(iXML* _xml_doc) {
    guard("void cTacticMap::loadXML(iXML* _xml_doc)", [&] {
        cCenteredScrollBack::loadXML(_xml_doc);
        Float pitch = m_globalPitch * 180.0f / cUtils::PI;
        fromString(pitch, (*_xml_doc)[u"global_pitch"]);
        m_globalPitch = pitch * cUtils::PI / 180.0f;
        readTuning(*_xml_doc);
        fromString(m_menAmount, (*_xml_doc)[u"Men"]);
        iXML* element = nullptr;
        if (_xml_doc->getChild("Stock", element) && element) m_globalCargo.loadXML(element);
        element = nullptr;
        if (_xml_doc->getChild("LevelNumber", element) && element) {
            m_levelNumber->loadXML(element);
            m_levelText = m_levelNumber->getText();
        }
        element = nullptr;
        if (_xml_doc->getChild("BackButton", element) && element) m_backButton->loadXML(element);
        // The panel reads its own document.
        element = nullptr;
        if (_xml_doc->getChild("EffectsPanel", element) && element && !m_effectsPanel) {
            m_effectsPanel = new cEffectsDemo(this);
        }
        element = nullptr;
        if (_xml_doc->getChild("LevelObjects", element) && element) {
            m_rowLayout.clear();
            TAG_LIST entries;
            element->get("Object", entries);
            for (iXML* entry : entries) {
                sRowObject object;
                fromString(object.type, (*entry)[u"Type"]);
                fromString(object.position, (*entry)[u"position"]);
                Int connected = 0;
                fromString(connected, (*entry)[u"Connected"]);
                object.connected = connected != 0;
                m_rowLayout.push_back(object);
            }
        }
        if (cControlPanel* panel = getControlPanel()) {
            iXML* document = cResourceManager::instance()->getXML(cControlPanel::DOCUMENT);
            panel->loadXML(document);
            document->release();
            // Shown when a level has appeared.
            panel->hide();
        }
    });
}

cLevelObject* cTacticMap::getStartPoint() const { return m_startPoint.get(); }

void cTacticMap::setStartPoint(cLevelObject* _point) { m_startPoint = _point; }

std::vector<cLevelObject*> cTacticMap::getRowObjects() const {
    std::vector<cLevelObject*> objects;
    for (const cViewHandle<cLevelObject>& handle : m_rowObjects)
        if (cLevelObject* object = handle.get()) objects.push_back(object);
    return objects;
}

void cTacticMap::layOutRow() {
    guard("void cTacticMap::layOutRow()", [&] {
        clearRow();
        for (const sRowObject& entry : m_rowLayout) {
            cLevelObject* object = cLevelObject::create(entry.type, this);
            m_rowObjects.emplace_back(object);
            object->setPosition(entry.position);
            object->setConnections(entry.connected, !entry.connected);
            object->updateView(false);
            object->enable();
        }
    });
}

void cTacticMap::clearRow() {
    guard("void cTacticMap::clearRow()", [&] {
        for (cLevelObject* object : getRowObjects()) {
            object->onLevelClear();
            object->hide();
            object->disable();
            discard(object, ENGINE_WHERE);
        }
        m_rowObjects.clear();
    });
}

void cTacticMap::initialize(Bool _replay) {
    guard("void cTacticMap::initialize(Bool _replay)", [&] {
        m_level = profileValues["CurrentLevel"];
        cGame* game = cGame::instance();
        cLevelState* state = game ? game->getLevelState(m_level) : nullptr;
        m_enterCount = (state && !_replay ? savedEnterCount(*state) : 0) + 1;
        if (cTextLine* number = m_levelNumber.get())
            number->setText(m_levelText + stringToWString(std::to_string(m_level)));
        // No zoom to wait for: what follows its end happens at once.
        if (cStrategicMap* map = cStrategicMap::instance()) {
            map->hide();
            map->disable();
        }
        // A level starts without pending goals, statistics or start point.
        m_statistics.fill(0);
        m_startPoint.reset();
        delete m_goalsList;
        m_goalsList = new cGoalsList();
        layOutRow();
        show();
        absoluteEnable();
        enable();
        m_dialogOpen = false;
        m_notRunning = false;
        bindAll();
        if (cControlPanel* panel = getControlPanel()) {
            panel->enable();
            panel->show();
        }
    });
}

void cTacticMap::clear() {
    guard("void cTacticMap::clear()", [&] {
        m_notRunning = true;
        m_dialogOpen = true;
        unbindAll();
        clearRow();
        delete m_goalsList;
        m_goalsList = nullptr;
        if (cControlPanel* panel = getControlPanel()) panel->hide();
    });
}

void cTacticMap::showGameMenu() {
    guard("void cTacticMap::showGameMenu()", [&] {
        disable();
        if (cControlPanel* panel = getControlPanel()) panel->disable();
        m_dialogOpen = true;
        unbindAll();
        if (cGameMenu* menu = cGameMenu::instance()) menu->showTransparently();
    });
}

void cTacticMap::replayLevel() {
    guard("void cTacticMap::replayLevel()", [&] {
        // No zoom: what follows its end happens at once.
        disable();
        if (cControlPanel* panel = getControlPanel()) panel->hide();
        clear();
        hide();
        absoluteDisable();
        if (cStrategicMap* map = cStrategicMap::instance()) map->startLevel(profileValues["CurrentLevel"], true);
    });
}

void cTacticMap::showMainMenu() {
    guard("void cTacticMap::showMainMenu()", [&] {
        disable();
        saveBinLevel();
        clear();
        hide();
        absoluteDisable();
        cGame* game = cGame::instance();
        if (game) game->saveLevels();
        // The level and its panel go with the game object, their parent.
        if (cStrategicMap* map = cStrategicMap::instance()) discard(map, ENGINE_WHERE);
        if (game) discard(game, ENGINE_WHERE);
        if (!cMainMenu::instance()) new cMainMenu();
    });
}

void cTacticMap::showStrategicMap() {
    guard("void cTacticMap::showStrategicMap()", [&] {
        disable();
        saveBinLevel();
        if (cControlPanel* panel = getControlPanel()) panel->hide();
        clear();
        hide();
        absoluteDisable();
        if (cStrategicMap* map = cStrategicMap::instance()) {
            map->updateView();
            map->show();
            map->enable();
        }
    });
}

void cTacticMap::saveBinLevel() {
    guard("void cTacticMap::saveBinLevel()", [&] {
        cGame* game = cGame::instance();
        const Int level = profileValues["CurrentLevel"];
        if (!game || level < 0) return;
        cLevelState* state = game->getLevelState(level);
        if (!state) state = game->createSavedLevel(level);
        state->getBytes().clear();
        std::unique_ptr<cBufferWriter> writer(state->createWriter());
        short finished = 0;
        Int bridges = 0;
        Int previous = -1;
        Int count = m_enterCount;
        *writer << finished << bridges << previous << count;
    });
}

void cTacticMap::bindAll() {
    m_bound = true;
    ++m_bindAllCount;
}

void cTacticMap::unbindAll() {
    m_bound = false;
    ++m_unbindAllCount;
}

void cTacticMap::enabled() {
    cCenteredScrollBack::enabled();
    if (cInput* input = cInput::instance()) input->bind(KEY_ESCAPE, &cTacticMap::onEscape, this);
}

void cTacticMap::disabled() {
    cCenteredScrollBack::disabled();
    if (cInput* input = cInput::instance()) input->unbind(KEY_ESCAPE, ControlHandler{&cTacticMap::onEscape, this});
}

void cTacticMap::targetClicked(aTarget* _target) {
    guard("void cTacticMap::targetClicked(aTarget* _target)", [&] {
        // Only the latest are kept: a long level clicks many.
        if (m_clickedTargets.size() >= 256) m_clickedTargets.erase(m_clickedTargets.begin());
        m_clickedTargets.push_back(_target);
    });
}

void cTacticMap::targetDamaged(aTarget* _target) {
    guard("void cTacticMap::targetDamaged(aTarget* _target)", [&] {
        if (m_damagedTargets.size() >= 256) m_damagedTargets.erase(m_damagedTargets.begin());
        m_damagedTargets.push_back(_target);
    });
}

void cTacticMap::onBack(cView*) {
    guard("static void cTacticMap::onBack(cView* _view)", [&] {
        cTacticMap* map = instance();
        if (!map || map->m_notRunning || map->m_dialogOpen) return;
        map->showStrategicMap();
    });
}

void cTacticMap::onEscape(cView*) {
    guard("static void cTacticMap::onEscape(cView* _view)", [&] {
        cTacticMap* map = instance();
        if (!map || map->m_notRunning || map->m_dialogOpen) return;
        map->showGameMenu();
    });
}

cControlPanel* cTacticMap::getControlPanel() const { return dynamic_cast<cControlPanel*>(m_controlPanel.get()); }
