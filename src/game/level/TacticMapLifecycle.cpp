// The level screen's lifecycle: a level entered (or reported when it cannot be built) and cleared,
// the zoom into the level and back out to the world map, and the ways out of a level.
#include "game/level/TacticMap.h"

#include "engine/core/Guard.h"
#include "engine/core/LogManager.h"
#include "engine/core/Profile.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/core/Timer.h"
#include "engine/graphics/Graphics.h"
#include "engine/ui/MultilineText.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/Storage.h"
#include "engine/ui/UI.h"
#include "game/buildings/Building.h"
#include "game/buildings/StartPoint.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/GoalsList.h"
#include "game/level/LevelBackgroundObject.h"
#include "game/level/LevelObject.h"
#include "game/level/NewLevelEffect.h"
#include "game/level/TacticMapInternal.h"
#include "game/level/Utils.h"
#include "game/level/WayPoint.h"
#include "game/men/Man.h"
#include "game/roads/DamagedRoad.h"
#include "game/roads/EnemyBridgeRoad.h"
#include "game/roads/EnemyFence.h"
#include "game/roads/PlayerBridgeRoad.h"
#include "game/roads/PlayerFence.h"
#include "game/roads/Road.h"
#include "game/roads/RoadEnemy.h"
#include "game/roads/TransRoad.h"
#include "game/services/AwardManager.h"
#include "game/services/ComicsManager.h"
#include "game/services/GameSounds.h"
#include "game/services/GameStrings.h"
#include "game/services/TutorialManager.h"
#include "game/shell/Game.h"
#include "game/shell/GameMenu.h"
#include "game/shell/MainMenu.h"
#include "game/shell/StrategicMap.h"
#include "game/shell/YesNoExt.h"
#include "platform/Platform.h"

#include <cmath>
#include <memory>

using namespace Engine;
using namespace TacticMapInternal;

namespace {

// Leaves the level: told, hidden, disabled in both senses and handed to the deferred deletion.
void retireObject(cLevelObject& _object) {
    _object.onLevelClear();
    _object.hide();
    _object.disable();
    _object.absoluteDisable();
    // The deletion is only queued, so the reference stays usable for the rest of the caller's
    // walk. Until it happens the object has to be out of sight and inactive, which is why the
    // hiding and both kinds of disabling come before this call.
    discard(&_object, ENGINE_WHERE);
}

// Retires each registered object of the type, then empties the registry itself, so that a walk
// made for the next level does not meet objects that are still waiting for their deletion.
template <class T>
void clearRegistry() {
    forEachOf<T>([](T& _object) { retireObject(_object); });
    cStorage<T, 0>::storage().clear();
}

// The zoom's centre and scale for the current level: its world-map node's, else the screen's
// centre at scale 1.
void nodeEffect(Int _level, Vector2& _center, Float& _scale) {
    // When the map knows no node for the level, both outputs are overwritten, so callers need not
    // set them up first. Without a graphics object the size counts as 800 by 600, which gives the
    // centre (400, 300).
    cStrategicMap* map = cStrategicMap::instance();
    if (map && map->getNodeEffect(_level, _center, _scale)) return;
    iGraphics* graphics = iGraphics::instance();
    _center = Vector2(static_cast<Float>(graphics ? graphics->getWidth() : 800) / 2,
                      static_cast<Float>(graphics ? graphics->getHeight() : 600) / 2);
    _scale = 1;
}

// The lists hold handles rather than pointers, so a control that has gone in the meantime yields
// null and is passed over.
void setAlphaOf(const cTacticMap::CONTROL_LIST& _list, Float _alpha) {
    for (const cViewHandle<cControl>& handle : _list)
        if (cControl* control = handle.get()) control->setAlpha(_alpha);
}

} // namespace

// ---- lifecycle -------------------------------------------------------------------------------------

void cTacticMap::initialize(Bool _replay) {
    guard("void cTacticMap::initialize(Bool _replay)", [&] {
        m_replay = _replay;
        m_consumedGoods.fill(0);
        m_droppedGoods.fill(0);
        m_gainedGoods.fill(0);
        m_takenGoods.fill(0);
        cTutorialManager* tutorial = cTutorialManager::instance();
        Bool tutorialAside = false;
        // A failure in here does not reach the caller: the handler reports it, brings the world
        // map back and returns. Whatever follows the handler therefore runs only for a level that
        // was built.
        try {
            // The level number is taken from the profile, not from an argument, so whoever starts
            // a level must have stored it there first.
            m_level = profileValues["CurrentLevel"];
            // Undoes the scroll left by the previous level before anything new is placed. With an
            // offset of 120 the registered controls move 120 to the right, back to their
            // unscrolled places, and the offset then becomes 0.
            const Float offset = getScrollOffset();
            if (offset != 0) dragRegisteredControls(Vector2(offset, 0));
            setScrollOffset(0);
            // A replay does not even try the saved state, because the left side of the condition
            // is already true. The counters must be zeroed before loadXmlLevel(), since men made
            // through setUpInitMan() are counted in them; a restored level skips this whole branch
            // and its resets.
            if (_replay || !restoreBinLevel()) {
                // The factory's counters count from here.
                m_statistics.fill(0);
                loadXmlLevel();
                generateConnectionMap();
                m_levelCompleted = false;
                m_globalCargo = sResourceCargo();
            }
            loadLevelBackground();
            setMapWidth(m_levelSize.x);
            iGraphics* graphics = iGraphics::instance();
            m_widerThanScreen = m_levelSize.x > static_cast<Float>(graphics ? graphics->getWidth() : 800);
            delete m_goalsList;
            m_goalsList = new cGoalsList();
            updateView(false);
            // Shown before the zoom is prepared, because collectZoomViews() takes visible controls
            // only. It stays disabled until initAfterAppear(), so that the player cannot act on a
            // level that is still growing.
            show();
            disable();
            // The flag is remembered before the tutorial is switched off, and initAfterAppear()
            // puts it back. tutorialAside tells the handler below that the remembered value
            // belongs to this call; after an earlier failure it could be one left over from
            // another level, and restoring it would be wrong.
            m_savedTutorialFlag = tutorial && tutorial->getEnable();
            if (tutorial) tutorial->setEnable(false);
            tutorialAside = true;
            startNewLevelEffect();
        } catch (...) {
            if (tutorialAside && tutorial) tutorial->setEnable(m_savedTutorialFlag);
            reportFailedLevel();
            return;
        }
        if (cGameSounds* sounds = cGameSounds::instance()) sounds->playImmediately("next_level");
        // Lifts the absoluteDisable() that clearAfterDisappear() leaves on the screen when a level
        // is left.
        absoluteEnable();
        if (cControlPanel* panel = getControlPanel()) panel->hide();
        drawCloudDestination();
        // The replay request is used up here; left set, it would be handed on to startLevel() when
        // this level is left for another one.
        m_replay = false;
    });
}

// Must be called from within a catch block, as initialize() does, because it works on the
// exception being handled. The cleanup, the log and the return to the world map each have a try
// block of their own, so that a failure in one of them does not keep the next from running.
void cTacticMap::reportFailedLevel() {
    // The trace of the failure, this operation's line included.
    try {
        rethrowWithTrace("void cTacticMap::initialize(Bool _replay)");
    } catch (...) {
    }
    // Copied and emptied before clear() runs, as guarded calls that fail during the cleanup could
    // otherwise mix their own lines into this trace.
    const String trace = callStack();
    callStack().clear();
    try {
        clear();
        hide();
        disable();
        absoluteDisable();
    } catch (...) {
        callStack().clear();
    }
    try {
        if (cLogManager* logs = logManager()) logs->getLog("error", false)->printf("%s", trace.c_str());
    } catch (...) {
    }
    // The box gets only the first line, while the log has the whole trace. A trace of "a", a line
    // break and "b" shows "a"; without a line break find() returns npos and substr() takes the
    // whole text.
    Platform::windows().messageBox("Error", trace.substr(0, trace.find('\n')), Platform::eMessageBoxIcon::Exclamation);
    // Whether the level was asked for on the world map or reached after a zoom-out, the world map
    // ends shown with its interface.
    try {
        if (cStrategicMap* map = cStrategicMap::instance()) {
            map->showUI(true);
            map->updateView();
            map->show();
            map->enable();
        }
    } catch (...) {
        callStack().clear();
    }
    m_replay = false;
}

// Empties the list as well as discarding its controls. A control that is already queued for
// deletion is hidden and disabled again but not queued a second time, so a control listed twice
// does no harm.
void cTacticMap::discardControls(CONTROL_LIST& _list) {
    for (const cViewHandle<cControl>& handle : _list) {
        if (cControl* control = handle.get()) {
            control->hide();
            control->disable();
            control->absoluteDisable();
            if (!cScavenger::isDiscarded(control)) discard(control, ENGINE_WHERE);
        }
    }
    _list.clear();
}

// Takes the level apart but leaves the screen object in place for the next level. It saves
// nothing, so callers that want to keep the state call saveBinLevel() first. Hiding and disabling
// the screen is also left to the caller.
void cTacticMap::clear() {
    guard("void cTacticMap::clear()", [&] {
        // Play is stopped before anything is removed: these flags and unbindAll() reverse what
        // initAfterAppear() sets when a level starts, so that no input or dispatching works on a
        // half-emptied level.
        m_notRunning = true;
        m_dispatching = false;
        m_dialogOpen = true;
        setDragMode(false);
        unbindAll();
        m_shownTargets.clear();
        m_aimedCatapult.reset();
        m_targetMode = false;
        deleteDraggedRoad();
        // The loop runs over a copy of the list, so a man who takes himself out of m_men while
        // being destroyed does not upset the iteration.
        for (const cViewHandle<cMan>& handle : MEN_LIST(m_men))
            if (cMan* man = handle.get()) man->destroyMe();
        m_men.clear();
        deleteEnemies();
        deleteBirds();
        {
            // The pointers are gathered first for the same reason: onLevelClear() may then change
            // the building map without breaking the walk through it.
            std::vector<cBuilding*> all;
            for (const auto& entry : m_buildings) all.push_back(entry.second);
            for (cBuilding* building : all) retireObject(*building);
            m_buildings.clear();
        }
        clearRegistry<cRoad>();
        clearRegistry<cDamagedRoad>();
        clearRegistry<cRoadEnemy>();
        clearRegistry<cPlayerFence>();
        clearRegistry<cEnemyFence>();
        clearRegistry<cPlayerBridgeRoad>();
        clearRegistry<cEnemyBridgeRoad>();
        clearRegistry<cWayPoint>();
        // The roads under construction are not kept past their level (their arcs are not saved):
        // they go with it, so that the next level's walks of them find none.
        for (cTransRoad* road : cTransRoad::snapshot())
            if (!cScavenger::isDiscarded(road)) road->destroyMe();
        // The background goes with its level, so the next one is not drawn over the old tiles.
        {
            CONTROL_LIST all;
            for (cLevelBackgroundObject* object : cLevelBackgroundStorage::snapshot()) all.emplace_back(object);
            discardControls(all);
            cLevelBackgroundStorage::storage().clear();
            m_animatedBackground.clear();
            m_backgroundControls.clear();
        }
        // The points go after the buildings, roads and way points, so the graph is still there
        // while those are being told that the level is cleared.
        getPoints().clear();
        m_planMap.clear();
        m_startPoint.reset();
        delete m_goalsList;
        m_goalsList = nullptr;
        // Last: the goals the men let go and nobody took again.
        emptyGoalGraveyard();
        if (cControlPanel* panel = getControlPanel()) panel->hide();
    });
}

// ---- the ways out ----------------------------------------------------------------------------------

void cTacticMap::showGameMenu() {
    // The level is paused, not left: nothing is saved or cleared, and it stays visible beneath the
    // menu. Road plans and an unfinished drag are dropped because the input that would have
    // completed them is unbound here.
    guard("void cTacticMap::showGameMenu()", [&] {
        for (cWayPoint* point : cStorage<cWayPoint, 0>::snapshot()) point->deleteRoadPlan();
        setDragMode(false);
        disable();
        if (cControlPanel* panel = getControlPanel()) panel->disable();
        m_dialogOpen = true;
        unbindAll();
        if (cGameMenu* menu = cGameMenu::instance()) menu->showTransparently();
    });
}

// Nothing is saved, since a replay is built from the level's XML again. The restart itself comes
// when the zoom out ends: clearAfterDisappear() finds the current level in m_nextLevel and passes
// it to startLevel() together with m_replay.
void cTacticMap::replayLevel() {
    guard("void cTacticMap::replayLevel()", [&] {
        disable();
        // Done before the zoom collects its views, so that markers, proposals and unfinished roads
        // do not shrink into the map along with the level.
        deleteTemporaryObjects();
        m_replay = true;
        if (cControlPanel* panel = getControlPanel()) panel->hide();
        startNewLevelEffectBack();
        if (cStrategicMap* map = cStrategicMap::instance()) map->show();
        m_nextLevel = profileValues["CurrentLevel"];
    });
}

// The one way out here without a zoom, so it does at once what the others leave to
// clearAfterDisappear(). The level must be saved before clear(), which empties the very state that
// is to be kept.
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
        // The world map and the game are only queued for deletion above, so the menu is created
        // while they still exist. A menu that is already there is kept instead of being doubled.
        if (!cMainMenu::instance()) new cMainMenu();
    });
}

// The level can be saved right away because its objects stay until the zoom out has ended; clear()
// only runs then.
void cTacticMap::showStrategicMap() {
    guard("void cTacticMap::showStrategicMap()", [&] {
        cStrategicMap* map = cStrategicMap::instance();
        if (map) map->updateLevelFlags(m_level);
        disable();
        saveBinLevel();
        // Neither a level to start nor the -1 that brings the closing comics, so
        // clearAfterDisappear() takes its last branch and shows the world map with its interface.
        m_nextLevel = -2;
        cTutorialManager* tutorial = cTutorialManager::instance();
        m_savedTutorialFlag = tutorial && tutorial->getEnable();
        if (tutorial) tutorial->setEnable(false);
        startNewLevelEffectBack();
        if (cControlPanel* panel = getControlPanel()) panel->hide();
        if (map) map->show();
    });
}
// Prepares the move and starts the zoom out; the next level is started by clearAfterDisappear(). A
// negative number opens no level, and -1 leads to the closing comics instead.
void cTacticMap::loadNextLevel(Int _next_level, sResourceCargo _to_move) {
    guard("void cTacticMap::loadNextLevel(Int _next_level, sResourceCargo _to_move)", [&] {
        cTutorialManager* tutorial = cTutorialManager::instance();
        if (tutorial) tutorial->stopCurrentTip();
        cStrategicMap* world = cStrategicMap::instance();
        // Only a completed level changes the world map. Going from level 3 to level 4 records 3 as
        // the level before 4 and sets the profile flag that marks 4 as open; leaving an
        // uncompleted level does neither.
        if (m_levelCompleted && world) {
            world->updateLevelFlags(m_level);
            if (_next_level >= 0) {
                world->setPreviousLevel(_next_level, m_level);
                profileFlags[getStaticString("LevelOpen", _next_level)] = true;
                world->updateView();
            }
        }
        m_toMove = _to_move;
        disable();
        if (cControlPanel* panel = getControlPanel()) panel->disable();
        m_dialogOpen = true;
        unbindAll();
        // Awards stay off during the change of levels; initAfterAppear() makes them active again.
        if (cAwardManager* awards = cAwardManager::instance()) awards->setActive(false);
        // Read before the tutorial is switched off on the next line. In the other order the saved
        // flag would be false, and the tutorial would stay off in the next level.
        m_savedTutorialFlag = tutorial && tutorial->getEnable();
        if (tutorial) tutorial->setEnable(false);
        saveBinLevel();
        if (cGame* game = cGame::instance()) game->saveLevels();
        startNewLevelEffectBack();
        m_nextLevel = _next_level;
        if (cControlPanel* panel = getControlPanel()) panel->hide();
        if (world) {
            world->show();
            // The map serves only as the backdrop of the zoom here, so its interface stays hidden.
            // The branches of clearAfterDisappear() that end on the world map show it again.
            world->showUI(false);
        }
    });
}

// Only asks the question; what follows is up to the two callbacks of the start point. A level
// without a start point or without a previous level returns before anything is disabled, so play
// simply goes on.
void cTacticMap::goBack() {
    guard("void cTacticMap::goBack()", [&] {
        if (m_graphOnly) return;
        const cStartPoint* start = getStartPoint();
        if (!start || start->getPrevLevel() < 0) return;
        disable();
        if (cControlPanel* panel = getControlPanel()) panel->disable();
        m_dialogOpen = true;
        unbindAll();
        auto* dialog = new cYesNoExt(this);
        dialog->setYesCallback(&cStartPoint::onGoBackConfirmed);
        dialog->setNoCallback(&cStartPoint::onGoBackDeclided);
        if (cMultilineText* text = dialog->getText()) {
            cGameStrings* strings = cGameStrings::instance();
            text->setText(strings ? strings->getString("go_back") : WString(), true);
        }
        dialog->hide();
        dialog->showTransparently();
        deleteDraggedRoad();
    });
}

// Removes what belongs to the player's unfinished actions and to the moment, while the buildings
// and finished roads stay. replayLevel() uses it to tidy the level before it shrinks; the full
// removal follows in clear().
void cTacticMap::deleteTemporaryObjects() {
    guard("void cTacticMap::deleteTemporaryObjects()", [&] {
        m_idolsShown = false;
        m_catapultsShown = false;
        if (cPicture* icon = m_idolIcon.get()) icon->hide();
        if (cPicture* icon = m_catapultIcon.get()) icon->hide();
        // Runs twice, for the targets of each side, so that no target marker of either side stays
        // visible.
        for (Bool enemy : {false, true}) {
            std::vector<aTarget*> targets;
            cUtils::getLevelTargets(targets, enemy);
            for (aTarget* target : targets) target->showTarget(false);
        }
        deleteDraggedRoad();
        // The roads being built only lose their tiles and are hidden here. The objects themselves
        // live on until clear() destroys them.
        for (cTransRoad* road : cTransRoad::snapshot()) {
            road->deleteTiles();
            road->hide();
        }
        POINT_TABLE& points = getPoints();
        const Int count = static_cast<Int>(points.size());
        for (Int index = 0; index < count; ++index) {
            // The neighbours are noted first and changed afterwards, so the arcs are not altered
            // while they are being iterated.
            std::vector<Int> building;
            for (const auto& [neighbour, arc] : points[index].getArcs())
                if (arc.type == ARC_ROAD_UNDER_CONSTRUCTION) building.push_back(neighbour);
            for (Int neighbour : building) {
                // Each connection is stored at both of its ends and must agree. For a road being
                // built between points 2 and 5, handling point 2 resets 2 to 5 and 5 to 2, so
                // point 5 later finds nothing left to do. The neighbour's number is checked before
                // it is used as an index.
                points[index].setArcType(neighbour, ARC_OPEN_LAND);
                if (neighbour >= 0 && neighbour < count) points[neighbour].setArcType(index, ARC_OPEN_LAND);
            }
        }
        for (cWayPoint* point : cStorage<cWayPoint, 0>::snapshot()) {
            if (point->hasProposedIdol()) point->deleteIdol(false, false);
            if (point->hasProposedCatapult()) point->deleteCatapult(false, false);
        }
        deleteEnemies();
        deleteClouds();
    });
}

// ---- the zoom --------------------------------------------------------------------------------------

void cTacticMap::collectZoomViews() {
    guard("void cTacticMap::collectZoomViews()", [&] {
        // Effects of an earlier zoom are dropped, so each zoom works only on views that are
        // visible when it begins. Both start methods must therefore call this before they set up
        // the effects.
        m_newLevelEffects.clear();
        std::vector<cControl*> pending;
        for (cView* view : getCreated()) {
            auto* control = view->asControl();
            if (!control || !control->isVisible()) continue;
            pending.push_back(control);
            // Depth first: a shown child joins after its parent, a hidden one is left out with
            // everything below it.
            while (!pending.empty()) {
                cControl* next = pending.back();
                pending.pop_back();
                m_newLevelEffects.push_back(std::make_unique<cNewLevelEffect>(next));
                const cChildList& children = next->getChildren();
                // Children are pushed in reverse because the stack gives back the last one first.
                // With children A and B, B is pushed and then A, so A and everything below it are
                // handled before B.
                for (auto it = children.rbegin(); it != children.rend(); ++it) {
                    auto* child = it->second->asControl();
                    if (child && child->isVisible()) pending.push_back(child);
                }
            }
        }
    });
}

// Sets up the zoom in and returns at once; absoluteProcess() then moves it on frame by frame until
// rollIncreaseEffect() hands over to initAfterAppear().
void cTacticMap::startNewLevelEffect() {
    guard("void cTacticMap::startNewLevelEffect()", [&] {
        cStrategicMap* map = cStrategicMap::instance();
        if (map) map->showUI(false);
        Vector2 center;
        Float scale = 1;
        nodeEffect(m_level, center, scale);
        const Float time = m_tuning.newLevelEffectTime;
        collectZoomViews();
        for (const std::unique_ptr<cNewLevelEffect>& effect : m_newLevelEffects)
            effect->setEffectBegin(time, center, scale, m_tuning.newLevelAlphaFactor, cNewLevelEffect::EASE_LINEAR);
        // The background fades on a course of its own, set by rollIncreaseEffect(), and starts
        // invisible. The bridges are hidden as well, and the cleared flag lets them be shown once
        // near the end.
        setAlphaOf(m_backgroundControls, 0);
        m_bridgesShown = false;
        cUtils::showLevelBridges(false);
        if (map) map->setEffectBegin(time, center, scale);
        m_zoomRemaining = time;
        m_zoomIn = true;
    });
}

// Sets up the zoom out. The caller may still set m_nextLevel after this call, since it is not read
// before the zoom has ended.
void cTacticMap::startNewLevelEffectBack() {
    guard("void cTacticMap::startNewLevelEffectBack()", [&] {
        Vector2 center;
        Float scale = 1;
        // The shift below makes up for the scroll at the node's scale: with a scale of 0.1 and an
        // offset of 200 the centre moves 20 to the right.
        nodeEffect(m_level, center, scale);
        // The level shrinks into the node as it stood unscrolled.
        center.x += scale * getScrollOffset();
        const Float time = m_tuning.newLevelEffectTime;
        const Float factor = m_tuning.newLevelAlphaFactor;
        collectZoomViews();
        for (const std::unique_ptr<cNewLevelEffect>& effect : m_newLevelEffects) {
            effect->setEffectBegin(time, center, scale, factor, cNewLevelEffect::EASE_LINEAR);
            effect->restoreValues();
            effect->setEffectEnd(time, center, scale, factor, cNewLevelEffect::EASE_LINEAR);
        }
        setAlphaOf(m_backgroundControls, 1);
        // In this direction the flag means that the bridges have already been switched, not that
        // they are visible: rollDecreaseEffect() sets it when it hides them, so that this happens
        // once.
        m_bridgesShown = false;
        if (cStrategicMap* map = cStrategicMap::instance()) {
            // The map is put at the far end of its own zoom by rolling the whole duration in one
            // step. rollDecreaseEffect() then rolls it back from there, in the opposite direction,
            // as the level shrinks.
            map->restoreOriginalSizes();
            map->setEffectBegin(time, center, scale);
            map->rollEffect(time, true);
        }
        m_zoomOut = true;
        m_zoomRemaining = time;
        if (cGameSounds* sounds = cGameSounds::instance()) sounds->playImmediately("level_completed");
    });
}

// The zooms are driven from here because the level is disabled while they run. At most one of them
// moves in a frame, and the zoom in goes first. Without a timer the frame time counts as 0.
void cTacticMap::absoluteProcess() {
    guard("void cTacticMap::absoluteProcess()", [&] {
        cCenteredScrollBack::absoluteProcess();
        const Float dt = cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f;
        if (m_zoomIn) rollIncreaseEffect(dt);
        else if (m_zoomOut) rollDecreaseEffect(dt);
    });
}

// Makes the zoom slow at both ends and quick in the middle. With a duration of 2, a startup delta
// of 0.1 and a frame of 0.02, the first step is (0 + 0.1) * 0.02 = 0.002, while at 1 remaining it
// is (1 + 0.1) * 0.02 = 0.022. The sine is about 0 at the start, so the delta is what gets the
// zoom going.
Float cTacticMap::zoomStep(Float _dt) const {
    const Float time = m_tuning.newLevelEffectTime;
    // Written as a negation so that a duration that is not a number is caught along with zero and
    // negative ones, before it is used as a divisor.
    if (!(time > 0)) return _dt;
    const Float step = (std::sin(cUtils::PI / time * m_zoomRemaining) + m_tuning.newLevelStartupDelta) * _dt;
    // A step that would not move the zoom on (none, backwards, not finite, or too small to change
    // the remaining time) is the frame time, so that every zoom ends.
    if (!(step > 0) || !std::isfinite(step) || m_zoomRemaining - step == m_zoomRemaining) return _dt;
    return step;
}

// Both values must be positive and finite. A value that is not a number fails the comparisons, and
// an infinite one fails isfinite().
Bool cTacticMap::zoomTuningValid() const {
    return m_tuning.newLevelEffectTime > 0 && m_tuning.newLevelAlphaFactor > 0 &&
           std::isfinite(m_tuning.newLevelEffectTime) && std::isfinite(m_tuning.newLevelAlphaFactor);
}

void cTacticMap::rollIncreaseEffect(Float _dt) {
    guard("void cTacticMap::rollIncreaseEffect(Float _dt)", [&] {
        if (!m_zoomIn) return;
        const Float time = m_tuning.newLevelEffectTime;
        const Float step = zoomStep(_dt);
        m_zoomRemaining -= step;
        // A zoom without a duration or a fade ends at once.
        if (!zoomTuningValid()) m_zoomRemaining = -1;
        for (const std::unique_ptr<cNewLevelEffect>& effect : m_newLevelEffects) effect->increase(step);
        const Float half = time / 2;
        // The background stays invisible for the first half and then fades in. With a duration of
        // 2, alpha is 0 at 1.5 remaining, 0.5 at 0.5 and 1 at 0. The last step may go below 0 and
        // so a little above 1, which is why the alpha is set to exactly 1 when the zoom ends.
        const Float alpha = m_zoomRemaining >= half ? 0.0f : (half > 0 ? 1 - m_zoomRemaining / half : 1.0f);
        setAlphaOf(m_backgroundControls, alpha);
        if (cStrategicMap* map = cStrategicMap::instance()) map->rollEffect(step, true);
        // The flag makes this happen once, in the first frame in which the remaining time is below
        // the threshold.
        if (m_zoomRemaining < m_tuning.newLevelShowBridges && !m_bridgesShown) {
            cUtils::showLevelBridges(true);
            m_bridgesShown = true;
        }
        if (m_zoomRemaining >= 0) return;
        m_zoomIn = false;
        // The views are given back their own values before the effects are dropped, so that the
        // overshoot of the last step does not stay in their size or place.
        for (const std::unique_ptr<cNewLevelEffect>& effect : m_newLevelEffects) effect->restoreValues();
        m_newLevelEffects.clear();
        setAlphaOf(m_backgroundControls, 1);
        initAfterAppear();
    });
}

void cTacticMap::rollDecreaseEffect(Float _dt) {
    guard("void cTacticMap::rollDecreaseEffect(Float _dt)", [&] {
        if (!m_zoomOut) return;
        const Float time = m_tuning.newLevelEffectTime;
        const Float step = zoomStep(_dt);
        m_zoomRemaining -= step;
        if (!zoomTuningValid()) m_zoomRemaining = -1;
        for (const std::unique_ptr<cNewLevelEffect>& effect : m_newLevelEffects) effect->increase(step);
        const Float half = time / 2;
        // The reverse of the zoom in: the background fades out during the first half and stays
        // invisible after it. With a duration of 2, alpha is 1 at 2 remaining, 0.5 at 1.5 and 0
        // from 1 on.
        const Float alpha = m_zoomRemaining > half && half > 0 ? 1 - (time - m_zoomRemaining) / half : 0.0f;
        setAlphaOf(m_backgroundControls, alpha);
        cStrategicMap* map = cStrategicMap::instance();
        if (map) map->rollEffect(step, false);
        if (m_zoomRemaining < m_tuning.newLevelHideBridges && !m_bridgesShown) {
            cUtils::showLevelBridges(false);
            m_bridgesShown = true;
        }
        if (m_zoomRemaining >= 0) return;
        // The zoom's state is put away before clearAfterDisappear(), because that call may start
        // the next level. Resetting it afterwards could wipe out the zoom which that level has
        // just set up.
        m_zoomOut = false;
        m_newLevelEffects.clear();
        setAlphaOf(m_backgroundControls, 0);
        m_backgroundControls.clear();
        clearAfterDisappear();
        // The world map may have gone with a level that failed to start.
        if ((map = cStrategicMap::instance())) map->restoreOriginalSizes();
    });
}

// Hands the level over to the player once it is at full size, lifting the pause that initialize()
// or clear() put on it. Input is bound only after the flags are set.
void cTacticMap::initAfterAppear() {
    guard("void cTacticMap::initAfterAppear()", [&] {
        if (cStrategicMap* map = cStrategicMap::instance()) {
            map->hide();
            map->disable();
        }
        enable();
        cControlPanel* panel = getControlPanel();
        if (panel) panel->enable();
        m_dialogOpen = false;
        m_dispatching = true;
        m_currentTransaction = -1;
        m_notRunning = false;
        bindAll();
        updateControlPanel();
        if (cStartPoint* start = getStartPoint()) {
            // When men have already been born at the start point, as can be the case in a restored
            // level, the caravan is not played again and the panel appears at once. Otherwise the
            // caravan starts and the panel stays hidden for now.
            if (start->getMenBorn() > 0) {
                start->hideCaravan();
                if (panel) panel->show();
            } else {
                start->startCaravan();
            }
        }
        if (cAwardManager* awards = cAwardManager::instance()) awards->setActive(true);
        if (cTutorialManager* tutorial = cTutorialManager::instance()) tutorial->setEnable(m_savedTutorialFlag);
    });
}

// The level is emptied before the choice of what comes next, because startLevel() may fill this
// same screen again.
void cTacticMap::clearAfterDisappear() {
    guard("void cTacticMap::clearAfterDisappear()", [&] {
        clear();
        hide();
        disable();
        absoluteDisable();
        if (cTutorialManager* tutorial = cTutorialManager::instance()) tutorial->setEnable(m_savedTutorialFlag);
        cStrategicMap* map = cStrategicMap::instance();
        // The value left by the way out decides: 4 starts level 4, -1 plays the closing comics,
        // and any other negative number, such as the -2 of showStrategicMap(), returns to the
        // world map.
        if (m_nextLevel >= 0) {
            if (map) map->startLevel(m_nextLevel, m_replay);
        } else if (m_nextLevel == -1) {
            // Without a comics panel the closing comics are over at once.
            cComicsManager* comics = cComicsManager::instance();
            if (comics) comics->startComics(3, &cTacticMap::onEndLastComics);
            else onEndLastComics();
        } else if (map) {
            map->showUI(true);
            map->updateView();
            map->show();
            map->enable();
        }
    });
}

// Static, so that it can be passed as the callback of the comics. The game is marked as completed
// even when there is no world map left to show.
void cTacticMap::onEndLastComics() {
    guard("static void cTacticMap::onEndLastComics()", [&] {
        if (cGame* game = cGame::instance()) game->setCompleted(true);
        cStrategicMap* map = cStrategicMap::instance();
        if (!map) return;
        map->showUI(true);
        map->updateView();
        map->show();
        map->enable();
    });
}

// The edges still count as inside: at a width of 800, an x of 800 is inside and 801 is outside.
Bool cTacticMap::isCursorOutside() {
    const Vector2& cursor = UI::getCursorPosition();
    iGraphics* graphics = iGraphics::instance();
    const Float width = static_cast<Float>(graphics ? graphics->getWidth() : 800);
    const Float height = static_cast<Float>(graphics ? graphics->getHeight() : 600);
    return cursor.x < 0 || cursor.x > width || cursor.y < 0 || cursor.y > height;
}

// Picks a random point just beyond one of the four screen edges. One draw chooses between the
// horizontal and the vertical pair of edges, the next the edge within the pair, and the last the
// place along it.
void cTacticMap::drawCloudDestination() {
    iGraphics* graphics = iGraphics::instance();
    const Float width = static_cast<Float>(graphics ? graphics->getWidth() : 800);
    const Float height = static_cast<Float>(graphics ? graphics->getHeight() : 600);
    const Float d = m_tuning.cloudsDestination;
    const auto uniform = [] { return static_cast<Float>(randomInt()) * 2.0f / RANDOM_MAX - 1.0f; };
    const Float side = uniform();
    const Float sign = uniform() < 0 ? -1.0f : 1.0f;
    // The range reaches past both corners by the distance d. For a length of 800 and a d of 50 it
    // runs from -50 to 850.
    const auto along = [&](Float _length) {
        return -d + static_cast<Float>(randomInt()) / RANDOM_MAX * (_length + 2 * d);
    };
    if (side < 0) {
        // On a screen 600 high with a d of 50, a sign of -1 gives -350 + 300 = -50, above the
        // screen, and a sign of 1 gives 350 + 300 = 650, below it.
        m_cloudDestination.y = (height / 2 + d) * sign + height / 2;
        m_cloudDestination.x = along(width);
    } else {
        m_cloudDestination.x = (width / 2 + d) * sign + width / 2;
        m_cloudDestination.y = along(height);
    }
}
