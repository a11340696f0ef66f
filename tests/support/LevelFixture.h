// The level screen's stand-in for the level-world tests, on the widget kit's services (recording
// renderer, input, fixed frame clock, memory sound): a data root with the sample documents and
// pictures the screen, its panels and the targets read, the tutorial manager and the game sounds,
// and a level screen that is shown and active (or one that only exists, hidden and inactive).
#pragma once

#include "game/level/TacticMap.h"
#include "game/shell/GameSounds.h"
#include "game/shell/TutorialManager.h"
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
                 "Textures/Level", "Effects", "Textures/Effects", "UI"})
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
