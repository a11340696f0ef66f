// The level screen's stand-in for the level-world tests, on the widget kit's services (recording
// renderer, input, fixed frame clock, memory sound): a data root with the sample documents and
// pictures the screen, its panels and the targets read, the tutorial manager and the game sounds,
// and a level screen that is shown and active (or one that only exists, hidden and inactive).
#pragma once

#include "engine/core/FileManager.h"
#include "engine/core/Profile.h"
#include "game/level/TacticMap.h"
#include "game/services/GameSounds.h"
#include "game/services/TutorialManager.h"
#include "support/TempDir.h"
#include "support/TestLevelObject.h"
#include "support/WidgetFixture.h"

#include <filesystem>

#include <memory>

namespace TestSupport {

class cLevelFixture : public cWidgetFixture {
protected:
    void SetUp() override {
        for (const char* dir : {"GameUI", "GameLogic", "Tutorial", "Fonts", "Textures/Shell", "Textures/Widgets",
                 "Textures/Level", "Textures/Map", "Effects", "Textures/Effects", "UI", "Clouds", "Models"})
            m_dataDirs.push_back(dir);
        cWidgetFixture::SetUp();
        m_gameSounds = std::make_unique<cGameSounds>();
    }
    void TearDown() override {
        for (Engine::cView* view : Engine::cView::getLiveViews()) discard(view, ENGINE_WHERE);
        Engine::cScavenger::free();
        m_gameSounds.reset();
        cWidgetFixture::TearDown();
    }
    // The tutorial manager, a view without a parent.
    cTutorialManager* startTutorial() { return new cTutorialManager(); }
    // The level screen, shown and active as while a level runs.
    cTacticMap* startLevel() {
        m_map = new cTacticMap(nullptr);
        m_map->show();
        m_map->enable();
        m_map->absoluteEnable();
        return m_map;
    }
    // The level screen as its creator leaves it: hidden and inactive.
    cTacticMap* startHiddenLevel() {
        m_map = new cTacticMap(nullptr);
        m_map->hide();
        m_map->disable();
        return m_map;
    }
    // A per-user "LevelMap.lvl", which hides the shipped one: the level elements given, in order.
    void writeLevels(const std::string& _levels) {
        Engine::cFileManager::instance()->replaceFile("LevelMap.lvl", "<LevelMap>" + _levels + "</LevelMap>");
    }
    // A level that passes the level file's check with the least: one point under a start point.
    static std::string bareLevel() {
        return "<Level Size='1600,600'><Points><Point Pos='100,300'/></Points><Buildings>"
               "<Building Type='8'><Points><Point index='0'/></Points></Building></Buildings></Level>";
    }
    // A running level of nothing but its graph: no way point, building or background object.
    void enterBareLevel() {
        writeLevels(bareLevel());
        Engine::profileValues["CurrentLevel"] = 0;
        m_map->setGraphOnly(true);
        enterLevel(false);
    }
    // The current level built and its zoom-in run to its end: the level runs.
    void enterLevel(Bool _replay) {
        m_map->initialize(_replay);
        finishZoom();
    }
    // The running zoom, in or out, stepped to its end by steps of dt as the frames would.
    void finishZoom(Float _dt = 0.25f) { finishZoomOf(*m_map, _dt); }
    static void finishZoomOf(cTacticMap& _map, Float _dt = 0.25f) {
        for (Int i = 0; i < 100000 && _map.isNewLevelEffectRunning(); ++i) {
            if (_map.isZoomingIn()) _map.rollIncreaseEffect(_dt);
            else _map.rollDecreaseEffect(_dt);
        }
    }
    // A test level object read from the element, with the level screen (if any) as parent.
    cTestLevelObject* makeObject(const std::string& _element) {
        auto* object = new cTestLevelObject(m_map);
        object->loadXML(parseXml(_element).get());
        return object;
    }
    // The test level object's prototype.
    static std::string prototype() {
        return readFile(std::filesystem::path(QUORVIN_FIXTURES) / "level/TestObject.xml");
    }

    cTacticMap* m_map = nullptr;
    std::unique_ptr<cGameSounds> m_gameSounds;
};

} // namespace TestSupport
