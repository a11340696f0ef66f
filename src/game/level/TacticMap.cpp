// The level screen: its construction and tuning, the graph's questions about the level, the set of
// the level's objects and the refresh passes over them. The other concerns of the level screen have
// files of their own beside this one (TacticMapInternal.h lists them).
#include "game/level/TacticMap.h"

#include "engine/app/Logic.h"
#include "engine/core/Format.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/LogManager.h"
#include "engine/core/Strings.h"
#include "engine/input/Input.h"
#include "engine/resource/ReadDocument.h"
#include "game/buildings/Building.h"
#include "game/buildings/StartPoint.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/GoalsList.h"
#include "game/level/LevelObject.h"
#include "game/level/NewLevelEffect.h"
#include "game/level/TacticMapInternal.h"
#include "game/level/Utils.h"
#include "game/level/WayPoint.h"
#include "game/men/Man.h"
#include "game/men/tasks/ManWalkTask.h"
#include "game/roads/DamagedRoad.h"
#include "game/roads/DraggedRoad.h"
#include "game/roads/EnemyBridgeRoad.h"
#include "game/roads/EnemyFence.h"
#include "game/roads/PlayerBridgeRoad.h"
#include "game/roads/PlayerFence.h"
#include "game/roads/Road.h"
#include "game/roads/RoadEnemy.h"
#include "game/shell/GameMenu.h"

#include <cmath>

using namespace Engine;
using namespace TacticMapInternal;

namespace {

// One of the screen's six pictures and the element of the document it is read from.
struct sPictureKey {
    const char* element;
    // A pointer to member names the field without a map, so one static table serves any instance.
    cViewHandle<cPicture> cTacticMap::*picture;
};

} // namespace

// ---- construction and tuning -----------------------------------------------------------------------

cTacticMap::cTacticMap(cView* _parent) : cCenteredScrollBack(_parent) {
    // The panel and the pictures are made before the document is read, because loadXML() fills the
    // ones that exist and does not create them.
    guard("cTacticMap::cTacticMap(cView* _parent)", [&] {
        (new cGameMenu())->hide();
        auto* panel = new cControlPanel(this);
        panel->hide();
        m_controlPanel = panel;
        for (cViewHandle<cPicture>* picture :
             {&m_idolIcon, &m_catapultIcon, &m_deepWater, &m_bottomTile, &m_nearshoreWater, &m_topTile}) {
            auto* made = new cPicture(this);
            made->hide();
            *picture = made;
        }
        readDocument(DOCUMENT, [&](iXML* document) { loadXML(document); });
        makeDragCursor();
        // The goals that left their men are freed after each frame's passes.
        if (cLogic* logic = cLogic::instance()) logic->setFrameHandler(&cTacticMap::afterFrame);
    });
}

// The order matters: input and the frame handler are cut off first, so nothing calls into a
// half-destroyed map, then the children go while the collections they use still exist. The
// handlers hold a bare pointer to this map, and each unbind names the same key, function and
// object as its binding.
cTacticMap::~cTacticMap() noexcept {
    if (cInput* input = cInput::instance()) {
        input->unbind(KEY_ESCAPE, ControlHandler{&cTacticMap::onEscape, this});
        input->unbind(KEY_MOUSE_LEFT_PRESSED, ControlHandler{&cTacticMap::mouseDown, this});
        input->unbind(KEY_MOUSE_LEFT_RELEASED, ControlHandler{&cTacticMap::mouseUp, this});
        input->unbindMouse(&cTacticMap::mouseMove, this);
        input->unbind(KEY_MOUSE_RIGHT_PRESSED, ControlHandler{&cTacticMap::rightClick, this});
    }
    // Freed only if a cursor was really made; otherwise m_dragCursor names nothing to free.
    if (cInput* input = cInput::instance(); input && m_dragCursorMade) input->freeCursor(m_dragCursor);
    if (cLogic* logic = cLogic::instance()) logic->setFrameHandler(nullptr);
    delete m_goalsList;
    // Set to null so that code run by the deletions below finds no list instead of a freed one.
    m_goalsList = nullptr;
    m_newLevelEffects.clear();
    // The level's objects leave the set and the scrolling while the map is whole.
    deleteChildren();
    // The men are gone with their goals: what is left in the graveyard nobody holds.
    try {
        // The destructor is noexcept, so an exception leaving it would end the program. It is
        // swallowed here, and the recorded call stack is cleared with it.
        emptyGoalGraveyard();
    } catch (...) {
        callStack().clear();
    }
    m_buildings.clear();
    m_men.clear();
    m_enemies.clear();
    m_animatedBackground.clear();
    m_backgroundControls.clear();
}

// A value absent from the document keeps what its variable held before, so each local is given its
// default before it is read.
void cTacticMap::readTuning(iXML& _xml) {
    sTuning& t = m_tuning;
    fromString(t.manIdleTime, _xml[u"man_idle_time"]);
    fromString(t.cloudsPeriod, _xml[u"CloudsPeriod"]);
    fromString(t.cloudsPossibility, _xml[u"CloudsPossibility"]);
    fromString(t.cloudsDestination, _xml[u"CloudsDestination"]);
    fromString(t.birdsPossibility, _xml[u"BirdsPossibility"]);
    Float period = 0;
    fromString(period, _xml[u"game_speed_period"]);
    // The next line divides by the period, so 0 is replaced by 1. A period of 2 gives a rate of PI
    // / 4, which reaches a quarter turn after 2 units of time.
    t.gameSpeedPeriod = period == 0 ? 1.0f : period;
    t.gameSpeedRate = cUtils::PI / 2 / t.gameSpeedPeriod;
    fromString(t.maxGameSpeed, _xml[u"max_game_speed"]);
    // The check below only logs; the value stays as it was read. Writing it as not above 0 also
    // catches a value that is not a number, which a plain comparison with 0 would let through.
    fromString(m_roadBuildingSpeed, _xml[u"road_building_speed"]);
    // Roads are built at this speed: without one above 0 a builder's walk takes no time.
    if (!(m_roadBuildingSpeed > 0) || !std::isfinite(m_roadBuildingSpeed))
        if (cLogManager* logs = logManager())
            logs->getLog("error", false)
                ->printf("%s",
                    format("{}: \"road_building_speed\" is {}, not a speed above 0; roads are built at once", DOCUMENT,
                        m_roadBuildingSpeed)
                        .c_str());
    fromString(m_antiGlueDistance, _xml[u"anti_glue_distance"]);
    fromString(m_antiGlueSpeed, _xml[u"anti_glue_speed"]);
    fromString(m_tasksProcessDelay, _xml[u"tasks_process_delay"]);
    // The distances are compared with squared lengths; an absent one is the default's square.
    Float distance = 10;
    fromString(distance, _xml[u"passby_distance"]);
    m_passbyDistance = distance * distance;
    fromString(t.passbyBufferZone, _xml[u"passby_buffer_zone"]);
    // Set back to the default, or an absent push_off_distance would take over the passby distance.
    // With passby_distance 12 and no push_off_distance the stored values are 144 and 100.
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
    // The document gives a share of the effect time: 0.25 of a time of 2 is stored as 0.5. The
    // effect time must therefore be read before this.
    t.newLevelShowBridges = share * t.newLevelEffectTime;
    // Cleared so that an absent hide share means 0 and not the show share.
    share = 0;
    fromString(share, _xml[u"new_level_hide_bridges"]);
    t.newLevelHideBridges = share * t.newLevelEffectTime;
}

void cTacticMap::loadXML(iXML* _xml_doc) {
    guard("void cTacticMap::loadXML(iXML* _xml_doc)", [&] {
        cCenteredScrollBack::loadXML(_xml_doc);
        // The document holds degrees and the field radians. The current pitch is turned into
        // degrees first, so an absent global_pitch comes back as the same angle; 45 is stored as
        // about 0.785.
        Float pitch = m_globalPitch * 180.0f / cUtils::PI;
        fromString(pitch, (*_xml_doc)[u"global_pitch"]);
        m_globalPitch = pitch * cUtils::PI / 180.0f;
        readTuning(*_xml_doc);
        // Must follow readTuning(), which supplies the idle time this timer starts from.
        m_idleTimer = m_tuning.manIdleTime;
        if (iXML* cost = childOf(_xml_doc, "RoadCost")) m_roadCost.loadXML(cost);
        static const sPictureKey PICTURES[] = {
            {"IdolIcon", &cTacticMap::m_idolIcon},         {"CatapultIcon", &cTacticMap::m_catapultIcon},
            {"DeepWater", &cTacticMap::m_deepWater},       {"BottomTile", &cTacticMap::m_bottomTile},
            {"NearshoreWater", &cTacticMap::m_nearshoreWater}, {"TopTile", &cTacticMap::m_topTile},
        };
        // A picture without an element in the document keeps its state, and one that has been
        // destroyed is passed over. The rest are hidden again after loading, whatever their
        // element did.
        for (const sPictureKey& key : PICTURES) {
            cPicture* picture = (this->*key.picture).get();
            if (!picture) continue;
            if (iXML* element = childOf(_xml_doc, key.element)) picture->loadXML(element);
            picture->hide();
        }
        // An empty or absent attribute leaves the string as it was, so a default or an earlier
        // document's value survives.
        const auto text = [&](String& _out, const char16_t* _name) {
            const WString value = (*_xml_doc)[_name];
            if (!value.empty()) _out = wstringToString(value);
        };
        text(m_landBaseDir, u"land_base_dir");
        text(m_topTilePrefix, u"top_tile_prefix");
        text(m_bottomTilePrefix, u"bottom_tile_prefix");
        if (cControlPanel* panel = getControlPanel()) {
            readDocument(cControlPanel::DOCUMENT, [&](iXML* document) { panel->loadXML(document); });
            // Shown when a level has appeared.
            panel->hide();
        }
    });
}

// Null once the panel has been destroyed, so callers test the result.
cControlPanel* cTacticMap::getControlPanel() const { return dynamic_cast<cControlPanel*>(m_controlPanel.get()); }
// ---- the graph's host ------------------------------------------------------------------------------

Int cTacticMap::getBuildingType(Int _point) {
    // The index is checked before the graph is asked for the point. The answer -1 stands both for
    // an index that is no point and for a point without a building.
    if (!m_graph.isPoint(_point)) return -1;
    cLevelObject* building = m_graph.getPoint(_point).building;
    return building ? building->getType() : -1;
}

Bool cTacticMap::hasIdol(Int _point) {
    if (!m_graph.isPoint(_point)) return false;
    // A point of the graph may have no way point object yet; that counts as no idol.
    const cWayPoint* point = m_graph.getPoint(_point).wayPoint;
    return point && point->getIdol();
}

void cTacticMap::getBuildings(std::vector<sGraphBuilding>& _out) {
    _out.clear();
    _out.reserve(m_buildings.size());
    // The map is ordered by serial, so the graph receives the buildings in the same order for the
    // same level.
    for (const auto& [serial, building] : m_buildings) {
        (void)serial;
        _out.push_back(sGraphBuilding{building->getType(), building->getUnderPoints()});
    }
}

// The cast selects the const overload; without it this method would call itself without end.
Int cTacticMap::getMenAmount() { return static_cast<const cTacticMap&>(*this).getMenAmount(); }

// Until the start point has released its first man, the answer is the number it holds, as no man
// may be on the map yet. After that the living men are counted, and handles whose man is gone do
// not count. A start point holding 5 with none born gives 5; with one born and two alive in the
// list it gives 2.
Int cTacticMap::getMenAmount() const {
    if (const cStartPoint* start = getStartPoint(); start && start->getMenBorn() < 1) return start->getMenAmount();
    Int men = 0;
    for (const cViewHandle<cMan>& man : m_men)
        if (man.get()) ++men;
    return men;
}

// A walking man waits where his path ends, a man without a task where he stands; a man busy with
// another task is not counted.
void cTacticMap::getWaitingMenPoints(std::vector<Int>& _out) {
    _out.clear();
    for (const cViewHandle<cMan>& handle : m_men) {
        cMan* man = handle.get();
        if (!man) continue;
        // The test for an empty path guards back(), which is undefined on an empty vector. Two men
        // waiting at one point add it twice, so the list can be used to count them.
        if (cManWalkTask* walk = man->getWalkTask(); walk && !walk->getPath().empty()) _out.push_back(walk->getPath().back());
        else if (!man->getTask()) _out.push_back(man->getCurrentPoint());
    }
}

void cTacticMap::updateWayPointConnections() {
    forEachOf<cWayPoint>([](cWayPoint& _point) { _point.updateConnections(); });
}

void cTacticMap::updateBuildingConnections() {
    // The loop walks a copy made by the lambda, which lives until the loop ends, so a building
    // that joins or leaves m_buildings during its update does not break the iteration. The copied
    // pointers are plain ones: an update must not delete a building whose turn is still to come.
    for (cBuilding* building : [&] {
             std::vector<cBuilding*> all;
             for (const auto& entry : m_buildings) all.push_back(entry.second);
             return all;
         }())
        building->updateConnections();
}

cWayPoint* cTacticMap::createWayPoint(Int _point, Bool _idol_allowed, Bool _catapult_allowed) {
    return guard("cWayPoint* cTacticMap::createWayPoint(Int _point, Bool _idol_allowed, Bool _catapult_allowed)",
                 [&]() -> cWayPoint* {
                     auto* point = dynamic_cast<cWayPoint*>(cLevelObject::create(OT_WAY_POINT, this));
                     // The cast gives null when the factory returns nothing or an object of
                     // another class; throwing here stops before any setter touches it.
                     if (!point) throw "cTacticMap::createWayPoint(): the factory made no way point";
                     point->setLevelGraph(&m_graph);
                     point->setIndex(_point);
                     point->setInitState();
                     point->setIdolAllowed(_idol_allowed);
                     point->setCatapultAllowed(_catapult_allowed);
                     return point;
                 });
}

// Without a man the speed is 1, a neutral factor.
Float cTacticMap::getCrossCountrySpeed(const cMan* _man) { return _man ? _man->getCrossCountrySpeed() : 1.0f; }
// ---- the level's objects ---------------------------------------------------------------------------

void cTacticMap::addBuilding(cBuilding* _building) {
    // The key is the building's serial, so adding the same building again changes nothing.
    if (_building) m_buildings[_building->getSerial()] = _building;
}

void cTacticMap::removeBuilding(cBuilding* _building) {
    if (!_building) return;
    auto it = m_buildings.find(_building->getSerial());
    // The pointer is compared as well as the serial, so a building can take out only its own
    // entry. Removing one that was never added does nothing.
    if (it != m_buildings.end() && it->second == _building) m_buildings.erase(it);
}

// The handle is kept as a general object, so the cast gives null both when the point is gone and
// when it is not a start point.
cStartPoint* cTacticMap::getStartPoint() const { return dynamic_cast<cStartPoint*>(m_startPoint.get()); }

void cTacticMap::setStartPoint(cLevelObject* _point) { m_startPoint = _point; }

cDraggedRoad* cTacticMap::getDraggedRoad() const { return dynamic_cast<cDraggedRoad*>(m_draggedRoad.get()); }

void cTacticMap::setDraggedRoad(cDraggedRoad* _road) { m_draggedRoad = _road; }
// ---- refreshes -------------------------------------------------------------------------------------

void cTacticMap::updateBuildings(Bool _hide) {
    guard("void cTacticMap::updateBuildings(Bool _hide)", [&] {
        // Copied first for the same reason as in updateBuildingConnections(): updateView() may
        // change the set.
        std::vector<cBuilding*> all;
        for (const auto& entry : m_buildings) all.push_back(entry.second);
        for (cBuilding* building : all) building->updateView(_hide);
    });
}

// There is no hide flag: damaged roads are refreshed with false even when updateRoads() is told to
// hide the others.
void cTacticMap::updateDamagedRoads() {
    guard("void cTacticMap::updateDamagedRoads()",
          [&] { forEachOf<cDamagedRoad>([](cDamagedRoad& _road) { _road.updateView(false); }); });
}

void cTacticMap::updateRoads(Bool _hide) {
    guard("void cTacticMap::updateRoads(Bool _hide)", [&] {
        updateDamagedRoads();
        forEachOf<cRoad>([&](cRoad& _road) { _road.updateView(_hide); });
        forEachOf<cRoadEnemy>([&](cRoadEnemy& _road) { _road.updateView(_hide); });
    });
}

// The first two flags choose whose fences are visited, and the third is passed on to each of them.
// With both sides false nothing happens.
void cTacticMap::updateFences(Bool _player, Bool _enemy, Bool _hide) {
    guard("void cTacticMap::updateFences(Bool _player, Bool _enemy, Bool _hide)", [&] {
        if (_player) forEachOf<cPlayerFence>([&](cPlayerFence& _fence) { _fence.updateView(_hide); });
        if (_enemy) forEachOf<cEnemyFence>([&](cEnemyFence& _fence) { _fence.updateView(_hide); });
    });
}

void cTacticMap::updateBridgeRoads(Bool _player, Bool _enemy, Bool _hide) {
    guard("void cTacticMap::updateBridgeRoads(Bool _player, Bool _enemy, Bool _hide)", [&] {
        if (_player) forEachOf<cPlayerBridgeRoad>([&](cPlayerBridgeRoad& _road) { _road.updateView(_hide); });
        if (_enemy) forEachOf<cEnemyBridgeRoad>([&](cEnemyBridgeRoad& _road) { _road.updateView(_hide); });
    });
}

void cTacticMap::updateWayPoints(Bool _hide) {
    guard("void cTacticMap::updateWayPoints(Bool _hide)",
          [&] { forEachOf<cWayPoint>([&](cWayPoint& _point) { _point.updateView(_hide); }); });
}

// Covers the player's side only: enemy fences, enemy bridge roads and undamaged roads are left
// alone.
void cTacticMap::updateUpgradableUnits() {
    guard("void cTacticMap::updateUpgradableUnits()", [&] {
        updateBuildings(false);
        updateFences(true, false, false);
        updateBridgeRoads(true, false, false);
        updateDamagedRoads();
    });
}

// A new fence can change what is passable for both sides, so both sides' views are refreshed and
// then player men and enemies alike check the path they are on.
void cTacticMap::onFenceBuilt() {
    guard("void cTacticMap::onFenceBuilt()", [&] {
        updateFences(true, true, false);
        updateBridgeRoads(true, true, false);
        updateRoads(false);
        // Each list is copied, because a man checking his path may change it. The copy holds weak
        // handles, so a man who dies during the loop gives null and is skipped.
        for (MEN_LIST* list : {&m_men, &m_enemies})
            for (const cViewHandle<cMan>& handle : MEN_LIST(*list))
                if (cMan* man = handle.get()) man->checkCurrentPath();
    });
}

void cTacticMap::updateView(Bool _hide) {
    guard("void cTacticMap::updateView(Bool _hide)", [&] {
        // The connection map is rebuilt before anything else, so the refreshes that follow see the
        // current connections. The men come last, when roads, fences and way points are up to
        // date.
        generateConnectionMap();
        updateGlobalResources(true);
        updateRoads(_hide);
        updateFences(false, true, _hide);
        updateBridgeRoads(false, true, _hide);
        updateWayPoints(_hide);
        for (const cViewHandle<cMan>& handle : MEN_LIST(m_men))
            if (cMan* man = handle.get()) man->updateView(_hide);
    });
}
