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

#include <vector>

class aTarget;
class cControlPanel;
class cEffectsDemo;
class cGoalsList;
class cMan;

// A scrolling background: effects and level objects register with it to move with the map.
class cTacticMap : public cCenteredScrollBack, public Engine::cSingleton<cTacticMap> {
public:
    using cCaptionButton = Engine::cTextButtonT<Engine::cAnimButton, Engine::cTextLine>;
    static constexpr const char* DOCUMENT = "GameUI/LevelStandIn.xml";

    // Creates the game menu (a root view) and the control panel (a child), both hidden, and reads
    // the document; the creator hides and disables the screen. A second level screen throws
    // "Object already exist.".
    explicit cTacticMap(Engine::cView* _parent = nullptr);
    ~cTacticMap() noexcept override;

    // The level map's keys, "global_pitch" (degrees; absent: it stays), "Men" (the men count;
    // absent: it stays), then "Stock" (the stock, read as a resource record), "LevelNumber" (the
    // level's number is written after its text), "BackButton" and "EffectsPanel" (the effects
    // panel, made once), each when present; then "GameUI/ControlPanel.xml" into the control panel.
    void loadXML(Engine::iXML* _xml_doc) override;

    // Starts the level that "CurrentLevel" names, from its saved state unless replay is asked, and
    // hands over to it at once: the world map hidden and disabled, the screen shown and enabled,
    // the dialog-open and not-running flags cleared, the map's handlers bound, the control panel
    // enabled and shown.
    void initialize(Bool _replay);
    // Empties the level: not running, a dialog counts as open, the handlers unbound, the panel
    // hidden.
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

    Engine::cTextLine* getLevelNumber() const { return m_levelNumber.get(); }
    cCaptionButton* getBackButton() const { return m_backButton.get(); }
    cControlPanel* getControlPanel() const;
    // The effects panel ("GameUI/EffectsDemo.xml"), a child of the screen; none without
    // "EffectsPanel".
    cEffectsDemo* getEffectsPanel() const;
    cWidgetDemo* getWidgetDemo() const { return m_widgetDemo.get(); }

protected:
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
};
