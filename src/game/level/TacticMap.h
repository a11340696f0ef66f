// The level screen, as far as a level can run without its world: "GameUI/LevelStandIn.xml" read as
// a scrolling level map (wider than the screen, it scrolls at the edges and can be dragged), the
// level's number, a Back button that returns to the world map, Escape and the control panel's
// button that open the game menu, the ways out of the menu (replay, world map, main menu), the
// level's saved state (the head the world map reads and how often the level was entered), and the
// level's stock and men as the document gives them. The widget panel ("GameUI/WidgetDemo.xml") and
// the effects panel ("GameUI/EffectsDemo.xml") are children of the screen. The targets' clicks and
// damage are recorded. Until the level's world exists, its goal list lives from initialize to
// clear; the men being loaded and the map's view offset are what a test sets, "global_pitch" comes
// from the document, and the global-resource updates are recorded.
#pragma once

#include "engine/core/Singleton.h"
#include "engine/ui/AnimButton.h"
#include "engine/ui/Picture.h"
#include "engine/ui/TextButton.h"
#include "engine/ui/TextLine.h"
#include "engine/ui/ViewHandle.h"
#include "game/interface/WidgetDemo.h"
#include "game/level/CenteredScrollBack.h"
#include "game/level/graph/ResourceCargo.h"

#include <array>
#include <vector>

class aTarget;
class cControlPanel;
class cEffectsDemo;
class cGoalsList;
class cLevelObject;
class cMan;

// A scrolling background: effects and level objects register with it to move with the map.
class cTacticMap : public cCenteredScrollBack, public Engine::cSingleton<cTacticMap> {
public:
    using cCaptionButton = Engine::cTextButtonT<Engine::cAnimButton, Engine::cTextLine>;
    static constexpr const char* DOCUMENT = "GameUI/LevelStandIn.xml";
    // The level's statistics: nine counters; the factory counts the shops, ports and bunkers made.
    static constexpr Int STATISTICS_COUNT = 9;
    enum : Int { STAT_SHOPS = 4, STAT_PORTS = 5, STAT_BUNKERS = 6 };
    using STATISTICS = std::array<Int, STATISTICS_COUNT>;

    // Creates the game menu (a root view) and the control panel (a child), both hidden, and reads
    // the document; the creator hides and disables the screen. A second level screen throws
    // "Object already exist.".
    explicit cTacticMap(Engine::cView* _parent = nullptr);
    ~cTacticMap() noexcept override;

    // The level map's keys, "global_pitch" (degrees; absent: it stays), the tuning keys, "Men" (the men count;
    // absent: it stays), then "Stock" (the stock, read as a resource record), "LevelNumber" (the
    // level's number is written after its text), "BackButton", "EffectsPanel" (the effects
    // panel, made once) and "LevelObjects" (the row of level objects), each when present; then "GameUI/ControlPanel.xml" into the control panel.
    void loadXML(Engine::iXML* _xml_doc) override;

    // The tuning keys of the document's root, each absent key keeping its default; the distances
    // are kept squared, the bridge times already multiplied by the zoom time, and a game-speed
    // period of 0 becomes 1 so that its derived rate stays finite.
    struct sTuning {
        Float manIdleTime = 0;
        Float cloudsPeriod = 60;
        Float cloudsPossibility = 0.5f;
        Float cloudsDestination = 500;
        Int birdsPossibility = 1;
        Float gameSpeedPeriod = 1;
        Float gameSpeedRate = 0;
        Float maxGameSpeed = 1;
        Float passbyBufferZone = 0.8f;
        Float pushOffDistance = 100;
        Float pushOffTime = 3;
        Float prayTime = 2;
        Float disappearSpeed = 800;
        Float newLevelEffectTime = 2;
        Float newLevelAlphaFactor = 0.3f;
        Float newLevelStartupDelta = 0.001f;
        Float newLevelShowBridges = 0;
        Float newLevelHideBridges = 0;
    };
    const sTuning& getTuning() const { return m_tuning; }

    // Tuning the men and the road plans read through the screen.
    Float& getAntiGlueDistance() { return m_antiGlueDistance; }
    void setAntiGlueDistance(const Float& _value) { m_antiGlueDistance = _value; }
    Float& getAntiGlueSpeed() { return m_antiGlueSpeed; }
    void setAntiGlueSpeed(const Float& _value) { m_antiGlueSpeed = _value; }
    Float& getTasksProcessDelay() { return m_tasksProcessDelay; }
    void setTasksProcessDelay(const Float& _value) { m_tasksProcessDelay = _value; }
    Float& getRoadBuildingSpeed() { return m_roadBuildingSpeed; }
    void setRoadBuildingSpeed(const Float& _value) { m_roadBuildingSpeed = _value; }
    // The pass-by distance, squared.
    Float& getPassbyDistance() { return m_passbyDistance; }
    void setPassbyDistance(const Float& _value) { m_passbyDistance = _value; }

    // One level object of the screen's row ("LevelObjects"): its type id, its point on the map and
    // whether it is joined to the player's network.
    struct sRowObject {
        Int type = 0;
        Engine::Vector2 position;
        Bool connected = false;
    };

    // Starts the level that "CurrentLevel" names, from its saved state unless replay is asked, and
    // hands over to it at once: the statistics zeroed and the start point forgotten, the row of
    // level objects made through the factory, shown, enabled and connected as the document says,
    // the world map hidden and disabled, the screen shown and enabled,
    // the dialog-open and not-running flags cleared, the map's handlers bound, the control panel
    // enabled and shown.
    void initialize(Bool _replay);
    // Empties the level: not running, a dialog counts as open, the handlers unbound, the panel
    // hidden; every level object of the row told, hidden, disabled and discarded.
    void clear();
    // Opens the game menu over the paused level: the level and its panel disabled, a dialog open,
    // the handlers unbound, the menu faded in.
    void showGameMenu();
    // Starts the level again from its level file; nothing is saved.
    void replayLevel();
    // Leaves the level for the main menu: its state and the profile save file written, the world
    // map and the game object (with the level and its panel) discarded, a main menu created.
    void showMainMenu();
    // Back to the world map: the level's state written, the level cleared, the screen hidden and
    // disabled in both senses, the world map refreshed, shown and enabled.
    void showStrategicMap();
    // Writes the state of the level that "CurrentLevel" names into its record of the game object,
    // made when there is none: the head the world map reads (a short 0, no bridges, previous level
    // -1), then the entry count.
    void saveBinLevel();

    // The map's handlers; the level's own come with its world.
    void bindAll();
    void unbindAll();
    Int getBindAllCount() const { return m_bindAllCount; }
    Int getUnbindAllCount() const { return m_unbindAllCount; }
    Bool isBound() const { return m_bound; }

    // True unless a level runs: from the moment it was handed over until it is cleared.
    Bool getNotRunning() const { return m_notRunning; }
    void setNotRunning(Bool _notRunning) { m_notRunning = _notRunning; }
    // A menu or dialog covers the map: Escape does nothing.
    Bool getDialogOpen() const { return m_dialogOpen; }
    void setDialogOpen(Bool _open) { m_dialogOpen = _open; }
    // How often the running level has been entered, this time included.
    Int getEnterCount() const { return m_enterCount; }
    Int getLevel() const { return m_level; }

    // A target's marker was clicked (none: its target is gone), a target was damaged; recorded.
    void targetClicked(aTarget* _target);
    void targetDamaged(aTarget* _target);
    const std::vector<aTarget*>& getClickedTargets() const { return m_clickedTargets; }
    const std::vector<aTarget*>& getDamagedTargets() const { return m_damagedTargets; }

    // The level's stock of the five resources and the number of the player's men. Without the
    // level's world they are what the document or a test gave, the force flag changing nothing.
    sResourceCargo getGlobalCargo(Bool _force) const {
        (void)_force;
        return m_globalCargo;
    }
    Int getMenAmount() const { return m_menAmount; }
    void setGlobalCargo(const sResourceCargo& _cargo) { m_globalCargo = _cargo; }
    void setMenAmount(Int _men) { m_menAmount = _men; }

    // The running level's pending goals: made by initialize, deleted with the goals still in it
    // by clear and by the destructor; none while no level runs.
    cGoalsList* getGoalsList() const { return m_goalsList; }
    // The men carrying the goods of a loading order, those still alive, in the order set.
    void getLoadingMen(std::vector<cMan*>& _men) const;
    void setLoadingMen(const std::vector<cMan*>& _men);
    // The stocks changed: recorded, with the force flag of each call.
    void updateGlobalResources(Bool _force) { m_globalResourceUpdates.push_back(_force); }
    const std::vector<Bool>& getGlobalResourceUpdates() const { return m_globalResourceUpdates; }
    // Where the map is shown: zero except while the level zooms. A map position p is shown at
    // p - view offset - (scroll offset, 0).
    const Engine::Vector2& getViewOffset() const { return m_viewOffset; }
    void setViewOffset(const Engine::Vector2& _offset) { m_viewOffset = _offset; }
    // The map's perspective pitch in radians ("global_pitch" in degrees).
    Float getGlobalPitch() const { return m_globalPitch; }

    // The Back button.
    static void onBack(Engine::cView* _view);
    // The release of Escape: the game menu, unless a dialog is open.
    static void onEscape(Engine::cView* _view);

    // The row as the document gives it, and its objects that are alive, in that order.
    const std::vector<sRowObject>& getRowLayout() const { return m_rowLayout; }
    std::vector<cLevelObject*> getRowObjects() const;

    // The level's statistics, zeroed when a level is entered.
    STATISTICS& getStatistics() { return m_statistics; }
    // The level's start point, remembered by the factory; none while it is not alive.
    cLevelObject* getStartPoint() const;
    void setStartPoint(cLevelObject* _point);

    Engine::cTextLine* getLevelNumber() const { return m_levelNumber.get(); }
    cCaptionButton* getBackButton() const { return m_backButton.get(); }
    cControlPanel* getControlPanel() const;
    // The effects panel ("GameUI/EffectsDemo.xml"), a child of the screen; none without
    // "EffectsPanel".
    cEffectsDemo* getEffectsPanel() const;
    cWidgetDemo* getWidgetDemo() const { return m_widgetDemo.get(); }

protected:
    // The row's objects made, placed, connected, shown and enabled; those of the row before are
    // cleared first.
    void layOutRow();
    void clearRow();
    // The tuning keys of the document's root.
    void readTuning(Engine::iXML& _xml);

    // Bind and unbind Escape.
    void enabled() override;
    void disabled() override;

private:
    Engine::cViewHandle<Engine::cTextLine> m_levelNumber;
    Engine::cViewHandle<cCaptionButton> m_backButton;
    Engine::cViewHandle<Engine::cView> m_controlPanel;
    Engine::cViewHandle<cEffectsDemo> m_effectsPanel;
    Engine::cViewHandle<cWidgetDemo> m_widgetDemo;
    WString m_levelText;
    Int m_level = -1;
    Int m_enterCount = 0;
    Bool m_notRunning = true;
    Bool m_dialogOpen = false;
    Bool m_bound = false;
    Int m_bindAllCount = 0;
    Int m_unbindAllCount = 0;
    // Only compared, never called: a target may be gone.
    std::vector<aTarget*> m_clickedTargets;
    std::vector<aTarget*> m_damagedTargets;
    sResourceCargo m_globalCargo;
    Int m_menAmount = 0;
    cGoalsList* m_goalsList = nullptr;
    std::vector<Engine::cViewHandle<cMan>> m_loadingMen;
    std::vector<Bool> m_globalResourceUpdates;
    Engine::Vector2 m_viewOffset;
    Float m_globalPitch = 0;
    sTuning m_tuning;
    Float m_antiGlueDistance = 20;
    Float m_antiGlueSpeed = 0.5f;
    Float m_tasksProcessDelay = 0.25f;
    Float m_roadBuildingSpeed = 0;
    Float m_passbyDistance = 100;
    STATISTICS m_statistics{};
    std::vector<sRowObject> m_rowLayout;
    std::vector<Engine::cViewHandle<cLevelObject>> m_rowObjects;
    Engine::cViewHandle<cLevelObject> m_startPoint;
};
