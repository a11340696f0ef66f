// The level screen: its tuning, the graph's questions about the level, the level file and its
// background, the refresh passes and the lifecycle of a level.
//
//   construction and tuning ......... cTacticMap, ~cTacticMap, loadXML, readTuning
//   the graph's host ................ getBuildingType ... getCrossCountrySpeed
//   the level's objects ............. the set of buildings, start point, dragged road, recordings
//   the level file .................. levelElement, loadXmlLevel, createRoadAndFences, loadLevelBackground
//   refreshes ....................... update passes, updateView, onFenceBuilt, animateBackground
//   lifecycle ....................... initialize, clear, process, the ways out, saveBinLevel, input
//   queries ......................... roads and fences between points, point objects, providers, stock
//   men ............................. sets, limits, sorts, loading men, testWalkingMen, rearrangeGoals
//   the zoom ........................ the zoom into a level and back out, the pause flags
//   the ways out .................... replay, world map, next level, menus, going back, handlers
//   the frame ....................... idle men, clouds, birds, the goal dispatcher
//   the level's state ............... saving and restoring the running level
//   map input ....................... dragged road, map drag, proposals, roads lost
//   targets ......................... the catapult's targets, the flying icons
//   global resources ................ updateGlobalResources, consumeGlobalResources, buyMan, products
#include "game/level/TacticMap.h"

#include "engine/core/BufferReader.h"
#include "engine/core/BufferWriter.h"
#include "engine/core/Guard.h"
#include "engine/core/LogManager.h"
#include "engine/core/Profile.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "engine/core/Timer.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Input.h"
#include "engine/resource/ReadDocument.h"
#include "engine/ui/MultilineText.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/Storage.h"
#include "engine/ui/UI.h"
#include "game/buildings/Bridge.h"
#include "game/buildings/Building.h"
#include "game/buildings/Catapult.h"
#include "game/buildings/MarketTask.h"
#include "game/buildings/PlayerCatapult.h"
#include "game/buildings/StartPoint.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/Bird.h"
#include "game/level/Clouds.h"
#include "game/level/GoalsList.h"
#include "game/level/LevelBackgroundObject.h"
#include "game/level/LevelCheck.h"
#include "game/level/LevelObject.h"
#include "game/level/LevelState.h"
#include "game/level/NewLevelEffect.h"
#include "game/level/TutorialTargetUI.h"
#include "game/level/UpgradableUnit.h"
#include "game/level/Utils.h"
#include "game/level/WayPoint.h"
#include "game/men/EnemyMan.h"
#include "game/men/FriendMan.h"
#include "game/men/Goal.h"
#include "game/men/Man.h"
#include "game/men/ManWalkTask.h"
#include "game/roads/BridgeRoad.h"
#include "game/roads/BridgesPlan.h"
#include "game/roads/DamagedRoad.h"
#include "game/roads/DraggedRoad.h"
#include "game/roads/EnemyBridgeRoad.h"
#include "game/roads/EnemyFence.h"
#include "game/roads/Fence.h"
#include "game/roads/FencePlan.h"
#include "game/roads/PlayerBridgeRoad.h"
#include "game/roads/PlayerFence.h"
#include "game/roads/Road.h"
#include "game/roads/RoadEnemy.h"
#include "game/roads/RoadPlan.h"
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

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>

using namespace Engine;

namespace {

constexpr eControl KEY_ESCAPE = static_cast<eControl>(0x01);
// The map's mouse sources: the left button pressed and released, the right button pressed.
constexpr eControl KEY_MOUSE_LEFT_PRESSED = CONTROL_MOUSE_PRESSED;
constexpr eControl KEY_MOUSE_LEFT_RELEASED = CONTROL_MOUSE_RELEASED;
constexpr eControl KEY_MOUSE_RIGHT_PRESSED = static_cast<eControl>(CONTROL_MOUSE_PRESSED + 1);

// The upgrade plans among the products; the idol's and the catapult's plans make their buttons
// available.
enum : Int { FIRST_PLAN = 1, IDOL_PLAN = 26, CATAPULT_PLAN = 31, LAST_PLAN = 33 };

// Background item types of the level file; any other value is a free object.
enum : Int { BACK_LAND_TILE = 0, BACK_DEEP_WATER = 2, BACK_PLACED_OBJECT = 3 };

iXML* childOf(iXML* _element, const char* _tag) {
    iXML* out = nullptr;
    return _element && _element->getChild(_tag, out) ? out : nullptr;
}

// The children of an element by position (null where a position holds none).
std::vector<iXML*> childrenOf(iXML* _element) {
    std::vector<iXML*> out;
    if (!_element) return out;
    const UInt count = _element->getChildCount();
    out.resize(count, nullptr);
    for (UInt k = 0; k < count; ++k) _element->get(k, out[k]);
    return out;
}

// Runs the step on every live member of the registry; a snapshot, as a step may create or discard.
template <class T, class F>
void forEachOf(F&& _step) {
    for (T* object : cStorage<T, 0>::snapshot()) _step(*object);
}

// Leaves the level: told, hidden, disabled in both senses and handed to the deferred deletion.
void retireObject(cLevelObject& _object) {
    _object.onLevelClear();
    _object.hide();
    _object.disable();
    _object.absoluteDisable();
    discard(&_object, ENGINE_WHERE);
}

template <class T>
void clearRegistry() {
    forEachOf<T>([](T& _object) { retireObject(_object); });
    cStorage<T, 0>::storage().clear();
}

// One of the screen's six pictures and the element of the document it is read from.
struct sPictureKey {
    const char* element;
    cViewHandle<cPicture> cTacticMap::*picture;
};

} // namespace

// ---- construction and tuning -----------------------------------------------------------------------

cTacticMap::cTacticMap(cView* _parent) : cCenteredScrollBack(_parent) {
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
    });
}

cTacticMap::~cTacticMap() noexcept {
    if (cInput* input = cInput::instance()) {
        input->unbind(KEY_ESCAPE, ControlHandler{&cTacticMap::onEscape, this});
        input->unbind(KEY_MOUSE_LEFT_PRESSED, ControlHandler{&cTacticMap::mouseDown, this});
        input->unbind(KEY_MOUSE_LEFT_RELEASED, ControlHandler{&cTacticMap::mouseUp, this});
        input->unbindMouse(&cTacticMap::mouseMove, this);
        input->unbind(KEY_MOUSE_RIGHT_PRESSED, ControlHandler{&cTacticMap::rightClick, this});
    }
    if (cInput* input = cInput::instance(); input && m_dragCursorMade) input->freeCursor(m_dragCursor);
    delete m_goalsList;
    m_goalsList = nullptr;
    m_newLevelEffects.clear();
    // The level's objects leave the set and the scrolling while the map is whole.
    deleteChildren();
    m_buildings.clear();
    m_men.clear();
    m_enemies.clear();
    m_animatedBackground.clear();
    m_backgroundControls.clear();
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
        m_idleTimer = m_tuning.manIdleTime;
        if (iXML* cost = childOf(_xml_doc, "RoadCost")) m_roadCost.loadXML(cost);
        static const sPictureKey PICTURES[] = {
            {"IdolIcon", &cTacticMap::m_idolIcon},         {"CatapultIcon", &cTacticMap::m_catapultIcon},
            {"DeepWater", &cTacticMap::m_deepWater},       {"BottomTile", &cTacticMap::m_bottomTile},
            {"NearshoreWater", &cTacticMap::m_nearshoreWater}, {"TopTile", &cTacticMap::m_topTile},
        };
        for (const sPictureKey& key : PICTURES) {
            cPicture* picture = (this->*key.picture).get();
            if (!picture) continue;
            if (iXML* element = childOf(_xml_doc, key.element)) picture->loadXML(element);
            picture->hide();
        }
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

cControlPanel* cTacticMap::getControlPanel() const { return dynamic_cast<cControlPanel*>(m_controlPanel.get()); }

// ---- the graph's host ------------------------------------------------------------------------------

Int cTacticMap::getBuildingType(Int _point) {
    if (!m_graph.isPoint(_point)) return -1;
    cLevelObject* building = m_graph.getPoint(_point).building;
    return building ? building->getType() : -1;
}

Bool cTacticMap::hasIdol(Int _point) {
    if (!m_graph.isPoint(_point)) return false;
    const cWayPoint* point = m_graph.getPoint(_point).wayPoint;
    return point && point->getIdol();
}

void cTacticMap::getBuildings(std::vector<sGraphBuilding>& _out) {
    _out.clear();
    _out.reserve(m_buildings.size());
    for (const auto& [serial, building] : m_buildings) {
        (void)serial;
        _out.push_back(sGraphBuilding{building->getType(), building->getUnderPoints()});
    }
}

Int cTacticMap::getMenAmount() { return static_cast<const cTacticMap&>(*this).getMenAmount(); }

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
        if (cManWalkTask* walk = man->getWalkTask(); walk && !walk->getPath().empty()) _out.push_back(walk->getPath().back());
        else if (!man->getTask()) _out.push_back(man->getCurrentPoint());
    }
}

void cTacticMap::updateWayPointConnections() {
    forEachOf<cWayPoint>([](cWayPoint& _point) { _point.updateConnections(); });
}

void cTacticMap::updateBuildingConnections() {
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
                     if (!point) throw "cTacticMap::createWayPoint(): the factory made no way point";
                     point->setLevelGraph(&m_graph);
                     point->setIndex(_point);
                     point->setInitState();
                     point->setIdolAllowed(_idol_allowed);
                     point->setCatapultAllowed(_catapult_allowed);
                     return point;
                 });
}

Float cTacticMap::getCrossCountrySpeed(const cMan* _man) { return _man ? _man->getCrossCountrySpeed() : 1.0f; }

// ---- the level's objects ---------------------------------------------------------------------------

void cTacticMap::addBuilding(cBuilding* _building) {
    if (_building) m_buildings[_building->getSerial()] = _building;
}

void cTacticMap::removeBuilding(cBuilding* _building) {
    if (!_building) return;
    auto it = m_buildings.find(_building->getSerial());
    if (it != m_buildings.end() && it->second == _building) m_buildings.erase(it);
}

cStartPoint* cTacticMap::getStartPoint() const { return dynamic_cast<cStartPoint*>(m_startPoint.get()); }

void cTacticMap::setStartPoint(cLevelObject* _point) { m_startPoint = _point; }

cDraggedRoad* cTacticMap::getDraggedRoad() const { return dynamic_cast<cDraggedRoad*>(m_draggedRoad.get()); }

void cTacticMap::setDraggedRoad(cDraggedRoad* _road) { m_draggedRoad = _road; }

// ---- the level file --------------------------------------------------------------------------------

iXML* cTacticMap::levelElement(iXML& _document, Int _level) {
    iXML* level = nullptr;
    if (_level < 0 || !_document.get(static_cast<UInt>(_level), level)) level = nullptr;
    cLevelCheck::check(level, _level);
    return level;
}

void cTacticMap::loadXmlLevel() {
    guard("void cTacticMap::loadXmlLevel()", [&] {
        m_level = profileValues["CurrentLevel"];
        readDocument(LEVEL_FILE, [&](iXML* document) {
            iXML* level = levelElement(*document, m_level);
            fromString(m_levelSize, (*level)[u"Size"]);
            if (iXML* points = childOf(level, "Points")) {
                const std::vector<iXML*> list = childrenOf(points);
                POINT_TABLE& table = getPoints();
                table.assign(list.size(), sPointInfo());
                for (std::size_t i = 0; i < list.size(); ++i) {
                    table[i].index = static_cast<Int>(i);
                    if (!list[i]) continue;
                    fromString(table[i].Pos, (*list[i])[u"Pos"]);
                    fromString(table[i].Opt, (*list[i])[u"Opt"]);
                }
            }
            if (iXML* arcs = childOf(level, "Arcs")) {
                for (iXML* arc : childrenOf(arcs)) {
                    if (!arc) continue;
                    Int p1 = 0, p2 = 0, type = 0;
                    fromString(p1, (*arc)[u"p1"]);
                    fromString(p2, (*arc)[u"p2"]);
                    fromString(type, (*arc)[u"Type"]);
                    if (!m_graph.isPoint(p1) || !m_graph.isPoint(p2)) throw "Wrong arc index";
                    sPointInfo& a = m_graph.getPoint(p1);
                    sPointInfo& b = m_graph.getPoint(p2);
                    const Float dx = a.Pos.x - b.Pos.x;
                    const Float dy = a.Pos.y - b.Pos.y;
                    const Float length = std::sqrt(dx * dx + dy * dy);
                    sResourceCargo cargo;
                    if (sArcInfo::carriesCargo(type)) cargo.loadXML(arc);
                    a.addArc(p2, type, length, cargo);
                    b.addArc(p1, type, length, cargo);
                }
            }
            if (!m_graphOnly) createWaypoints();
            if (iXML* buildings = childOf(level, "Buildings"); buildings && !m_graphOnly) {
                for (iXML* element : childrenOf(buildings)) {
                    if (!element) continue;
                    Int type = -1;
                    fromString(type, (*element)[u"Type"]);
                    cLevelObject* object = cLevelObject::create(type, this);
                    object->loadXmlState(element);
                    object->setInitState();
                }
            }
            if (!m_graphOnly) createRoadAndFences();
        });
    });
}

void cTacticMap::createRoadAndFences() {
    guard("void cTacticMap::createRoadAndFences()", [&] {
        POINT_TABLE& table = getPoints();
        for (const sPointInfo& point : table) {
            for (const auto& [neighbour, arc] : point.getArcs()) {
                // Each pair once, from its smaller index.
                if (neighbour < point.index) continue;
                const Int hi = std::max(point.index, neighbour);
                const Int lo = std::min(point.index, neighbour);
                switch (arc.type) {
                case ARC_OPEN_LAND:
                case ARC_PLAYER_ROAD:
                case ARC_ENEMY_ROAD: {
                    auto* damaged = dynamic_cast<cRoad*>(cLevelObject::create(OT_DAMAGED_ROAD, this));
                    if (damaged) damaged->setConnectionPoint(hi, lo);
                    if (arc.type == ARC_OPEN_LAND) break;
                    auto* road = dynamic_cast<cRoad*>(
                        cLevelObject::create(arc.type == ARC_PLAYER_ROAD ? OT_ROAD : OT_ENEMY_ROAD, this));
                    if (road) road->setConnectionPoint(hi, lo);
                    break;
                }
                case ARC_PLAYER_FENCE:
                case ARC_PLAYER_FENCE_PLACE:
                case ARC_ENEMY_FENCE:
                case ARC_ENEMY_FENCE_PLACE:
                case ARC_PLAYER_BRIDGE_PLACE:
                case ARC_PLAYER_BRIDGE_ROAD:
                case ARC_ENEMY_BRIDGE_PLACE:
                case ARC_ENEMY_BRIDGE_ROAD: {
                    const Bool player = arc.type == ARC_PLAYER_FENCE || arc.type == ARC_PLAYER_FENCE_PLACE ||
                                        arc.type == ARC_PLAYER_BRIDGE_PLACE || arc.type == ARC_PLAYER_BRIDGE_ROAD;
                    const Bool built = arc.type == ARC_PLAYER_FENCE || arc.type == ARC_ENEMY_FENCE ||
                                       arc.type == ARC_PLAYER_BRIDGE_ROAD || arc.type == ARC_ENEMY_BRIDGE_ROAD;
                    Int kind = OT_PLAYER_FENCE;
                    if (arc.type == ARC_ENEMY_FENCE || arc.type == ARC_ENEMY_FENCE_PLACE) kind = OT_ENEMY_FENCE;
                    if (arc.type == ARC_PLAYER_BRIDGE_PLACE || arc.type == ARC_PLAYER_BRIDGE_ROAD)
                        kind = OT_PLAYER_BRIDGE_ROAD;
                    if (arc.type == ARC_ENEMY_BRIDGE_PLACE || arc.type == ARC_ENEMY_BRIDGE_ROAD)
                        kind = OT_ENEMY_BRIDGE_ROAD;
                    cLevelObject* object = cLevelObject::create(kind, this);
                    if (auto* fence = dynamic_cast<cFence*>(object)) fence->setPoints(hi, lo);
                    if (auto* bridge = dynamic_cast<cBridgeRoad*>(object)) bridge->setPoints(hi, lo);
                    if (auto* unit = dynamic_cast<cUpgradableUnit*>(object)) {
                        unit->setUpgradeLevel(built ? 1 : 0);
                        if (player) unit->setNeededResources(arc.cargo);
                    }
                    object->setInitState();
                    break;
                }
                default:
                    // Inside a building, under construction, a ship route: nothing stands on it.
                    break;
                }
            }
        }
    });
}

void cTacticMap::loadLevelBackground() {
    guard("void cTacticMap::loadLevelBackground()", [&] {
        readDocument(LEVEL_FILE, [&](iXML* document) {
            iXML* level = levelElement(*document, profileValues["CurrentLevel"]);
            m_backgroundControls.clear();
            for (iXML* item : childrenOf(childOf(level, "BackGround"))) {
                if (!item) continue;
                Int type = BACK_LAND_TILE;
                fromString(type, (*item)[u"Type"]);
                Vector2 position;
                fromString(position, (*item)[u"position"]);
                // The background takes no input, and only animateBackground advances its pictures:
                // disabled, a picture does not run its own animation step as well.
                const auto copyOf = [&](cPicture* _prototype) -> cLevelBackgroundObject* {
                    auto* object = new cLevelBackgroundStorage(*_prototype);
                    object->setPosition(position);
                    object->show();
                    object->disable();
                    return object;
                };
                if (type == BACK_DEEP_WATER) {
                    cLevelBackgroundObject* water = copyOf(m_deepWater.get());
                    m_animatedBackground.emplace_back(water);
                    m_backgroundControls.emplace_back(water);
                } else if (type == BACK_LAND_TILE) {
                    const String picture = wstringToString((*item)[u"Picture"]);
                    const String name = picture.size() > m_landBaseDir.size() ? picture.substr(m_landBaseDir.size()) : "";
                    cLevelBackgroundObject* bottom = copyOf(m_bottomTile.get());
                    bottom->setPicture(m_landBaseDir + m_bottomTilePrefix + name);
                    m_backgroundControls.emplace_back(bottom);
                    cLevelBackgroundObject* shore = copyOf(m_nearshoreWater.get());
                    m_animatedBackground.emplace_back(shore);
                    m_backgroundControls.emplace_back(shore);
                    cLevelBackgroundObject* top = copyOf(m_topTile.get());
                    top->setPicture(m_landBaseDir + m_topTilePrefix + name);
                } else if (type == BACK_PLACED_OBJECT) {
                    if (m_graphOnly) continue;
                    auto* object = new cLevelBackgroundStorage(this);
                    object->loadXML(item);
                    object->setDeep(object->getPosition().y);
                    object->show();
                    object->disable();
                    m_animatedBackground.emplace_back(object);
                } else {
                    (new cLevelBackgroundStorage(this))->loadXML(item);
                }
            }
        });
    });
}

// ---- refreshes -------------------------------------------------------------------------------------

void cTacticMap::updateBuildings(Bool _hide) {
    guard("void cTacticMap::updateBuildings(Bool _hide)", [&] {
        std::vector<cBuilding*> all;
        for (const auto& entry : m_buildings) all.push_back(entry.second);
        for (cBuilding* building : all) building->updateView(_hide);
    });
}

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

void cTacticMap::deleteEnemies() {
    guard("void cTacticMap::deleteEnemies()", [&] {
        MEN_LIST enemies;
        enemies.swap(m_enemies);
        for (const cViewHandle<cMan>& enemy : enemies)
            if (cMan* man = enemy.get()) man->destroyMe();
    });
}

void cTacticMap::updateUpgradableUnits() {
    guard("void cTacticMap::updateUpgradableUnits()", [&] {
        updateBuildings(false);
        updateFences(true, false, false);
        updateBridgeRoads(true, false, false);
        updateDamagedRoads();
    });
}

void cTacticMap::onFenceBuilt() {
    guard("void cTacticMap::onFenceBuilt()", [&] {
        updateFences(true, true, false);
        updateBridgeRoads(true, true, false);
        updateRoads(false);
        for (MEN_LIST* list : {&m_men, &m_enemies})
            for (const cViewHandle<cMan>& handle : MEN_LIST(*list))
                if (cMan* man = handle.get()) man->checkCurrentPath();
    });
}

void cTacticMap::animateBackground(Float _dt) {
    guard("void cTacticMap::animateBackground(Float _dt)", [&] {
        for (const cViewHandle<cControl>& handle : m_animatedBackground) {
            cControl* control = handle.get();
            if (!control) continue;
            control->setAnimTime(control->getAnimTime() + _dt);
            control->setPlayAnimation(true);
        }
    });
}

void cTacticMap::updateView(Bool _hide) {
    guard("void cTacticMap::updateView(Bool _hide)", [&] {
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

void cTacticMap::deleteDraggedRoad() {
    guard("void cTacticMap::deleteDraggedRoad()", [&] {
        m_roadMoved = false;
        if (cDraggedRoad* road = getDraggedRoad()) {
            road->deleteTiles();
            road->hide();
            discard(road, ENGINE_WHERE);
        }
        m_draggedRoad.reset();
    });
}

// ---- lifecycle -------------------------------------------------------------------------------------

void cTacticMap::initialize(Bool _replay) {
    guard("void cTacticMap::initialize(Bool _replay)", [&] {
        m_replay = _replay;
        cTutorialManager* tutorial = cTutorialManager::instance();
        Bool tutorialAside = false;
        try {
            m_level = profileValues["CurrentLevel"];
            const Float offset = getScrollOffset();
            if (offset != 0) dragRegisteredControls(Vector2(offset, 0));
            setScrollOffset(0);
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
            show();
            disable();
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
        absoluteEnable();
        if (cControlPanel* panel = getControlPanel()) panel->hide();
        drawCloudDestination();
        m_replay = false;
    });
}

void cTacticMap::reportFailedLevel() {
    // The trace of the failure, this operation's line included.
    try {
        rethrowWithTrace("void cTacticMap::initialize(Bool _replay)");
    } catch (...) {
    }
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

void cTacticMap::clear() {
    guard("void cTacticMap::clear()", [&] {
        m_notRunning = true;
        m_dispatching = false;
        m_dialogOpen = true;
        setDragMode(false);
        unbindAll();
        m_shownTargets.clear();
        m_aimedCatapult.reset();
        m_targetMode = false;
        deleteDraggedRoad();
        for (const cViewHandle<cMan>& handle : MEN_LIST(m_men))
            if (cMan* man = handle.get()) man->destroyMe();
        m_men.clear();
        deleteEnemies();
        deleteBirds();
        {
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
        // The background goes with its level, so the next one is not drawn over the old tiles.
        {
            CONTROL_LIST all;
            for (cLevelBackgroundObject* object : cLevelBackgroundStorage::snapshot()) all.emplace_back(object);
            discardControls(all);
            cLevelBackgroundStorage::storage().clear();
            m_animatedBackground.clear();
            m_backgroundControls.clear();
        }
        getPoints().clear();
        m_planMap.clear();
        m_startPoint.reset();
        delete m_goalsList;
        m_goalsList = nullptr;
        if (cControlPanel* panel = getControlPanel()) panel->hide();
    });
}

// One frame of the level, in this order: the scrolling, an idle man's animation, the cloud roll,
// the bird roll, the background, the men's meetings, the dispatcher. Every random draw is made only
// when its step reaches it, so a run repeats exactly from one seed.
void cTacticMap::process() {
    guard("void cTacticMap::process()", [&] {
        if (!m_zoomIn && !m_zoomOut && !m_mapDrag && !m_scrollHold) cCenteredScrollBack::process();
        else cBack::process();
        const Float dt = cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f;
        processIdleMen(dt);
        processClouds(dt);
        processBirds();
        animateBackground(dt);
        testWalkingMen();
        dispatchGoals(dt);
    });
}

void cTacticMap::showGameMenu() {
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

void cTacticMap::replayLevel() {
    guard("void cTacticMap::replayLevel()", [&] {
        disable();
        deleteTemporaryObjects();
        m_replay = true;
        if (cControlPanel* panel = getControlPanel()) panel->hide();
        startNewLevelEffectBack();
        if (cStrategicMap* map = cStrategicMap::instance()) map->show();
        m_nextLevel = profileValues["CurrentLevel"];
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
        cStrategicMap* map = cStrategicMap::instance();
        if (map) map->updateLevelFlags(m_level);
        disable();
        saveBinLevel();
        m_nextLevel = -2;
        cTutorialManager* tutorial = cTutorialManager::instance();
        m_savedTutorialFlag = tutorial && tutorial->getEnable();
        if (tutorial) tutorial->setEnable(false);
        startNewLevelEffectBack();
        if (cControlPanel* panel = getControlPanel()) panel->hide();
        if (map) map->show();
    });
}

void cTacticMap::saveBinLevel() {
    guard("void cTacticMap::saveBinLevel()", [&] {
        if (m_graphOnly) return;
        deleteTemporaryObjects();
        cGame* game = cGame::instance();
        const Int level = profileValues["CurrentLevel"];
        if (!game || level < 0) return;
        // The state goes into a fresh buffer that replaces the record's bytes only once all of it
        // is written: a failure half-way keeps the old record whole, and the way out goes on.
        std::vector<unsigned char> bytes;
        try {
            writeBinLevel(bytes);
        } catch (...) {
            try {
                rethrowWithTrace("void cTacticMap::saveBinLevel()");
            } catch (...) {
            }
            const String trace = callStack();
            callStack().clear();
            try {
                if (cLogManager* logs = logManager())
                    logs->getLog("error", false)->printf("The state of level %d was not saved: %s", level,
                                                         trace.c_str());
            } catch (...) {
            }
            return;
        }
        cLevelState* state = game->getLevelState(level);
        if (!state) state = game->createSavedLevel(level);
        state->getBytes().swap(bytes);
    });
}

void cTacticMap::bindAll() {
    guard("void cTacticMap::bindAll()", [&] {
        if (cInput* input = cInput::instance()) {
            input->bind(KEY_MOUSE_LEFT_PRESSED, &cTacticMap::mouseDown, this);
            input->bind(KEY_MOUSE_LEFT_RELEASED, &cTacticMap::mouseUp, this);
            input->bindMouse(&cTacticMap::mouseMove, this);
            input->bind(KEY_MOUSE_RIGHT_PRESSED, &cTacticMap::rightClick, this);
        }
        m_bound = true;
        ++m_bindAllCount;
    });
}

void cTacticMap::unbindAll() {
    guard("void cTacticMap::unbindAll()", [&] {
        if (cInput* input = cInput::instance()) {
            input->unbind(KEY_MOUSE_LEFT_PRESSED, ControlHandler{&cTacticMap::mouseDown, this});
            input->unbind(KEY_MOUSE_LEFT_RELEASED, ControlHandler{&cTacticMap::mouseUp, this});
            input->unbindMouse(&cTacticMap::mouseMove, this);
            input->unbind(KEY_MOUSE_RIGHT_PRESSED, ControlHandler{&cTacticMap::rightClick, this});
        }
        m_bound = false;
        ++m_unbindAllCount;
    });
}

void cTacticMap::enabled() {
    cCenteredScrollBack::enabled();
    if (cInput* input = cInput::instance()) input->bind(KEY_ESCAPE, &cTacticMap::onEscape, this);
}

void cTacticMap::disabled() {
    cCenteredScrollBack::disabled();
    if (cInput* input = cInput::instance()) input->unbind(KEY_ESCAPE, ControlHandler{&cTacticMap::onEscape, this});
}

void cTacticMap::onEscape(cView*) {
    guard("static void cTacticMap::onEscape(cView* _view)", [&] {
        cTacticMap* map = instance();
        if (!map || map->m_notRunning || map->m_dialogOpen || map->m_zoomIn || map->m_zoomOut) return;
        // A tip that points at a control holds every other input.
        if (const cTutorialManager* tutorial = cTutorialManager::instance(); tutorial && tutorial->getPointed()) return;
        map->showGameMenu();
    });
}

// ---- the zoom --------------------------------------------------------------------------------------

namespace {

// The zoom's centre and scale for the current level: its world-map node's, else the screen's
// centre at scale 1.
void nodeEffect(Int _level, Vector2& _center, Float& _scale) {
    cStrategicMap* map = cStrategicMap::instance();
    if (map && map->getNodeEffect(_level, _center, _scale)) return;
    iGraphics* graphics = iGraphics::instance();
    _center = Vector2(static_cast<Float>(graphics ? graphics->getWidth() : 800) / 2,
                      static_cast<Float>(graphics ? graphics->getHeight() : 600) / 2);
    _scale = 1;
}

void setAlphaOf(const cTacticMap::CONTROL_LIST& _list, Float _alpha) {
    for (const cViewHandle<cControl>& handle : _list)
        if (cControl* control = handle.get()) control->setAlpha(_alpha);
}

} // namespace

void cTacticMap::collectZoomViews() {
    guard("void cTacticMap::collectZoomViews()", [&] {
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
                for (auto it = children.rbegin(); it != children.rend(); ++it) {
                    auto* child = it->second->asControl();
                    if (child && child->isVisible()) pending.push_back(child);
                }
            }
        }
    });
}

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
        setAlphaOf(m_backgroundControls, 0);
        m_bridgesShown = false;
        cUtils::showLevelBridges(false);
        if (map) map->setEffectBegin(time, center, scale);
        m_zoomRemaining = time;
        m_zoomIn = true;
    });
}

void cTacticMap::startNewLevelEffectBack() {
    guard("void cTacticMap::startNewLevelEffectBack()", [&] {
        Vector2 center;
        Float scale = 1;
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
        m_bridgesShown = false;
        if (cStrategicMap* map = cStrategicMap::instance()) {
            map->restoreOriginalSizes();
            map->setEffectBegin(time, center, scale);
            map->rollEffect(time, true);
        }
        m_zoomOut = true;
        m_zoomRemaining = time;
        if (cGameSounds* sounds = cGameSounds::instance()) sounds->playImmediately("level_completed");
    });
}

void cTacticMap::absoluteProcess() {
    guard("void cTacticMap::absoluteProcess()", [&] {
        cCenteredScrollBack::absoluteProcess();
        const Float dt = cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f;
        if (m_zoomIn) rollIncreaseEffect(dt);
        else if (m_zoomOut) rollDecreaseEffect(dt);
    });
}

Float cTacticMap::zoomStep(Float _dt) const {
    const Float time = m_tuning.newLevelEffectTime;
    if (!(time > 0)) return _dt;
    const Float step = (std::sin(cUtils::PI / time * m_zoomRemaining) + m_tuning.newLevelStartupDelta) * _dt;
    // A step that would not move the zoom on (none, backwards, not finite, or too small to change
    // the remaining time) is the frame time, so that every zoom ends.
    if (!(step > 0) || !std::isfinite(step) || m_zoomRemaining - step == m_zoomRemaining) return _dt;
    return step;
}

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
        const Float alpha = m_zoomRemaining >= half ? 0.0f : (half > 0 ? 1 - m_zoomRemaining / half : 1.0f);
        setAlphaOf(m_backgroundControls, alpha);
        if (cStrategicMap* map = cStrategicMap::instance()) map->rollEffect(step, true);
        if (m_zoomRemaining < m_tuning.newLevelShowBridges && !m_bridgesShown) {
            cUtils::showLevelBridges(true);
            m_bridgesShown = true;
        }
        if (m_zoomRemaining >= 0) return;
        m_zoomIn = false;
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
        const Float alpha = m_zoomRemaining > half && half > 0 ? 1 - (time - m_zoomRemaining) / half : 0.0f;
        setAlphaOf(m_backgroundControls, alpha);
        cStrategicMap* map = cStrategicMap::instance();
        if (map) map->rollEffect(step, false);
        if (m_zoomRemaining < m_tuning.newLevelHideBridges && !m_bridgesShown) {
            cUtils::showLevelBridges(false);
            m_bridgesShown = true;
        }
        if (m_zoomRemaining >= 0) return;
        m_zoomOut = false;
        m_newLevelEffects.clear();
        setAlphaOf(m_backgroundControls, 0);
        m_backgroundControls.clear();
        clearAfterDisappear();
        // The world map may have gone with a level that failed to start.
        if ((map = cStrategicMap::instance())) map->restoreOriginalSizes();
    });
}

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

void cTacticMap::clearAfterDisappear() {
    guard("void cTacticMap::clearAfterDisappear()", [&] {
        clear();
        hide();
        disable();
        absoluteDisable();
        if (cTutorialManager* tutorial = cTutorialManager::instance()) tutorial->setEnable(m_savedTutorialFlag);
        cStrategicMap* map = cStrategicMap::instance();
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

Bool cTacticMap::isCursorOutside() {
    const Vector2& cursor = UI::getCursorPosition();
    iGraphics* graphics = iGraphics::instance();
    const Float width = static_cast<Float>(graphics ? graphics->getWidth() : 800);
    const Float height = static_cast<Float>(graphics ? graphics->getHeight() : 600);
    return cursor.x < 0 || cursor.x > width || cursor.y < 0 || cursor.y > height;
}

void cTacticMap::drawCloudDestination() {
    iGraphics* graphics = iGraphics::instance();
    const Float width = static_cast<Float>(graphics ? graphics->getWidth() : 800);
    const Float height = static_cast<Float>(graphics ? graphics->getHeight() : 600);
    const Float d = m_tuning.cloudsDestination;
    const auto uniform = [] { return static_cast<Float>(randomInt()) * 2.0f / RANDOM_MAX - 1.0f; };
    const Float side = uniform();
    const Float sign = uniform() < 0 ? -1.0f : 1.0f;
    const auto along = [&](Float _length) {
        return -d + static_cast<Float>(randomInt()) / RANDOM_MAX * (_length + 2 * d);
    };
    if (side < 0) {
        m_cloudDestination.y = (height / 2 + d) * sign + height / 2;
        m_cloudDestination.x = along(width);
    } else {
        m_cloudDestination.x = (width / 2 + d) * sign + width / 2;
        m_cloudDestination.y = along(height);
    }
}

// ---- end of the zoom ----

// ---- the ways out ----------------------------------------------------------------------------------

void cTacticMap::loadNextLevel(Int _next_level, sResourceCargo _to_move) {
    guard("void cTacticMap::loadNextLevel(Int _next_level, sResourceCargo _to_move)", [&] {
        cTutorialManager* tutorial = cTutorialManager::instance();
        if (tutorial) tutorial->stopCurrentTip();
        cStrategicMap* world = cStrategicMap::instance();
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
        if (cAwardManager* awards = cAwardManager::instance()) awards->setActive(false);
        m_savedTutorialFlag = tutorial && tutorial->getEnable();
        if (tutorial) tutorial->setEnable(false);
        saveBinLevel();
        if (cGame* game = cGame::instance()) game->saveLevels();
        startNewLevelEffectBack();
        m_nextLevel = _next_level;
        if (cControlPanel* panel = getControlPanel()) panel->hide();
        if (world) {
            world->show();
            world->showUI(false);
        }
    });
}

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

void cTacticMap::deleteTemporaryObjects() {
    guard("void cTacticMap::deleteTemporaryObjects()", [&] {
        m_idolsShown = false;
        m_catapultsShown = false;
        if (cPicture* icon = m_idolIcon.get()) icon->hide();
        if (cPicture* icon = m_catapultIcon.get()) icon->hide();
        for (Bool enemy : {false, true}) {
            std::vector<aTarget*> targets;
            cUtils::getLevelTargets(targets, enemy);
            for (aTarget* target : targets) target->showTarget(false);
        }
        deleteDraggedRoad();
        for (cTransRoad* road : cTransRoad::snapshot()) {
            road->deleteTiles();
            road->hide();
        }
        POINT_TABLE& points = getPoints();
        const Int count = static_cast<Int>(points.size());
        for (Int index = 0; index < count; ++index) {
            std::vector<Int> building;
            for (const auto& [neighbour, arc] : points[index].getArcs())
                if (arc.type == ARC_ROAD_UNDER_CONSTRUCTION) building.push_back(neighbour);
            for (Int neighbour : building) {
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

void cTacticMap::mouseDown(cView* _map) {
    guard("static void cTacticMap::mouseDown(cView* _map)", [&] {
        if (auto* map = dynamic_cast<cTacticMap*>(_map)) map->mapPressed();
    });
}

void cTacticMap::mouseMove(eControl _axis, Long _delta, cView* _map) {
    guard("static void cTacticMap::mouseMove(eControl _axis, Long _delta, cView* _map)", [&] {
        (void)_axis;
        (void)_delta;
        if (auto* map = dynamic_cast<cTacticMap*>(_map)) map->mapMoved();
    });
}

void cTacticMap::mouseUp(cView* _map) {
    guard("static void cTacticMap::mouseUp(cView* _map)", [&] {
        if (auto* map = dynamic_cast<cTacticMap*>(_map)) map->mapReleased();
    });
}

void cTacticMap::rightClick(cView* _map) {
    guard("static void cTacticMap::rightClick(cView* _map)", [&] {
        auto* map = dynamic_cast<cTacticMap*>(_map);
        if (!map) map = instance();
        if (map) map->clearTasks();
    });
}

// ---- end of the ways out ----

// ---- the frame -------------------------------------------------------------------------------------

void cTacticMap::processIdleMen(Float _dt) {
    guard("void cTacticMap::processIdleMen(Float _dt)", [&] {
        m_idleTimer -= _dt;
        if (m_idleTimer >= 0) return;
        m_idleTimer = m_tuning.manIdleTime;
        MEN_SET& free = getFreeMen();
        if (free.empty()) return;
        const std::size_t count = free.size();
        const std::size_t index = static_cast<std::size_t>(randomInt()) * count / 32768u;
        auto it = free.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(index));
        if (cFriendMan* man = it->second.get(); man && man->isIdle()) man->setIAmFreeVisualState();
    });
}

void cTacticMap::processClouds(Float _dt) {
    guard("void cTacticMap::processClouds(Float _dt)", [&] {
        m_cloudTimer += _dt;
        if (!m_cloudsEnabled || !(m_cloudTimer >= m_tuning.cloudsPeriod)) return;
        // One roll a frame at most, however long the frame was.
        if (static_cast<Float>(randomInt()) / 32767.0f <= m_tuning.cloudsPossibility)
            new cCloudsStorage(m_cloudDestination, this);
        m_cloudTimer -= m_tuning.cloudsPeriod;
    });
}

void cTacticMap::processBirds() {
    guard("void cTacticMap::processBirds()", [&] {
        if (!m_birdsEnabled) return;
        // One bird in "BirdsPossibility" frames on average.
        const Float roll =
            std::floor(static_cast<Float>(randomInt()) / 32768.0f * static_cast<Float>(m_tuning.birdsPossibility));
        if (roll < 1) new cBirdStorage(this);
    });
}

void cTacticMap::dispatchGoals(Float _dt) {
    guard("void cTacticMap::dispatchGoals(Float _dt)", [&] {
        if (!m_dispatching || m_dispatchDelay > 0) {
            m_dispatchDelay -= _dt;
            return;
        }
        // Weak handles: a man who dies while the goal is offered is passed over.
        std::vector<cViewHandle<cFriendMan>> free;
        for (const auto& entry : getFreeMen()) free.push_back(entry.second);
        if (free.empty() || !m_goalsList || m_goalsList->getGoals().empty()) return;
        // An upgrade whose remaining goals left the list another way (a cancel) gives up its
        // priority, or its filter would hold every other upgrade back for good.
        if (m_currentTransaction != -1 && !m_goalsList->contains(m_currentTransaction)) m_currentTransaction = -1;
        // From the oldest: the first goal its filter lets through is the only one tried.
        cGoal* goal = nullptr;
        const cGoalsList::GOALS& goals = m_goalsList->getGoals();
        for (auto it = goals.rbegin(); it != goals.rend(); ++it) {
            if ((*it)->filter(m_currentTransaction)) continue;
            goal = *it;
            break;
        }
        if (!goal) return;
        const Int point = goal->isHeadingForSource() ? goal->getSrcPoint() : goal->getDstPoint();
        std::vector<cMan*> men;
        men.reserve(free.size());
        for (const cViewHandle<cFriendMan>& handle : free)
            if (cFriendMan* man = handle.get()) men.push_back(man);
        // A stable sort: men at equal length keep the free set's order.
        sortMenByDistance(men, point);
        for (cMan* candidate : men) {
            const cViewHandle<cMan> handle(candidate);
            cMan* man = handle.get();
            if (!man || man->getDistance() >= 100000) continue;
            if (!goal->assign(man)) {
                // A goal that cancelled itself is gone from the list: nobody else may be offered it.
                if (!m_goalsList || !m_goalsList->isListed(goal)) break;
                continue;
            }
            man->setGlobalGoal(goal);
            if (goal->getType() == GT_UPGRADE) m_currentTransaction = goal->getTransaction();
            m_goalsList->removeGoal(goal);
            if (!m_goalsList->contains(m_currentTransaction)) m_currentTransaction = -1;
            if (!goal->isIndependent()) m_goalsList->manageTransation(goal);
            m_dispatchDelay = m_tasksProcessDelay;
            m_idleTimer = m_tuning.manIdleTime;
            return;
        }
        m_dispatchDelay = m_tasksProcessDelay;
    });
}

void cTacticMap::deleteBirds() {
    guard("void cTacticMap::deleteBirds()", [&] {
        for (cBird* bird : cBirdStorage::snapshot()) bird->destroyMe();
        cBirdStorage::storage().clear();
    });
}

void cTacticMap::deleteClouds() {
    guard("void cTacticMap::deleteClouds()", [&] {
        for (cClouds* cloud : cCloudsStorage::snapshot()) {
            cloud->hide();
            cloud->disable();
            cloud->absoluteDisable();
            discard(cloud, ENGINE_WHERE);
        }
        cCloudsStorage::storage().clear();
    });
}

// ---- end of the frame ----

// ---- the level's state -----------------------------------------------------------------------------

namespace {

// The smallest records of the state: a point (index, position, options, reserved word, arc count),
// a building (type id, under-point count, store, position), a man (his point); the statistics end it.
constexpr unsigned long long kPointBytes = 24;
constexpr unsigned long long kBuildingBytes = 60;
constexpr unsigned long long kManBytes = 4;
constexpr unsigned long long kStatisticsBytes = 36;
// The object type ids of buildings.
constexpr Int kFirstBuildingType = OT_IDOL;
constexpr Int kLastBuildingType = OT_SHOP;

[[noreturn]] void damaged(const String& _what) { throw String("Damaged level state: ") + _what; }

// Fails unless count records of at least that many bytes each, and then the rest of the state's
// smallest form, fit in the bytes the archive has left.
void checkStateCount(iArch& _arch, unsigned long long _count, unsigned long long _record_bytes,
                     unsigned long long _after, const char* _what) {
    if (_count * _record_bytes + _after > _arch.bytesLeft())
        damaged(std::to_string(_count) + " " + _what + " exceed the " + std::to_string(_arch.bytesLeft()) +
                " bytes left.");
}

Bool isFinite(const Vector2& _v) { return std::isfinite(_v.x) && std::isfinite(_v.y); }

} // namespace

void cTacticMap::writeBinLevel(std::vector<unsigned char>& _bytes) {
    guard("void cTacticMap::writeBinLevel(std::vector<unsigned char>& _bytes)", [&] {
        _bytes.clear();
        cBufferWriter writer(&_bytes);
        short completed = m_levelCompleted ? 1 : 0;
        std::vector<cBridge*> bridges;
        cUtils::getLevelBridges(bridges);
        Int bridgeCount = static_cast<Int>(bridges.size());
        writer << completed << bridgeCount;
        for (cBridge* bridge : bridges) {
            Int mark = bridge->getMark(true);
            writer << mark;
        }
        Int previous = -1;
        if (const cStartPoint* start = getStartPoint()) previous = start->getPrevLevel();
        writer << previous << m_levelSize;
        m_graph.saveTable(writer);
        std::vector<cBuilding*> buildings;
        for (const auto& entry : m_buildings) buildings.push_back(entry.second);
        Int buildingCount = static_cast<Int>(buildings.size());
        writer << buildingCount;
        for (cBuilding* building : buildings) {
            Int type = building->getType();
            writer << type;
            building->saveBinState(writer);
        }
        std::vector<cMan*> men;
        for (const cViewHandle<cMan>& handle : m_men)
            if (cMan* man = handle.get()) men.push_back(man);
        UInt menCount = static_cast<UInt>(men.size());
        writer << menCount;
        for (cMan* man : men) man->saveBinState(writer);
        for (Int& counter : m_statistics) writer << counter;
    });
}

void cTacticMap::loadBinLevel() {
    guard("void cTacticMap::loadBinLevel()", [&] {
        m_level = profileValues["CurrentLevel"];
        cGame* game = cGame::instance();
        cLevelState* state = game ? game->getLevelState(m_level) : nullptr;
        if (!state) damaged("there is no saved state of level " + std::to_string(m_level) + ".");
        const std::vector<unsigned char> bytes = state->getBytes();
        cBufferReader reader(&bytes);
        readBinLevel(reader);
    });
}

void cTacticMap::readBinLevel(iArch& _reader) {
    guard("void cTacticMap::readBinLevel(iArch& _reader)", [&] {
        m_level = profileValues["CurrentLevel"];
        short completed = 0;
        _reader << completed;
        // The head is the world map's: its bridges' marks and the previous level are dropped here.
        Int bridgeCount = 0;
        _reader << bridgeCount;
        if (bridgeCount < 0) damaged("a negative bridge count " + std::to_string(bridgeCount) + ".");
        checkStateCount(_reader, static_cast<unsigned long long>(bridgeCount), 4, 0, "bridge marks");
        for (Int i = 0; i < bridgeCount; ++i) {
            Int mark = 0;
            _reader << mark;
        }
        Int previous = 0;
        _reader << previous;
        Vector2 size;
        _reader << size;
        if (!isFinite(size)) damaged("the level's size is not finite.");
        m_levelSize = size;

        // The points: their count is read again by the table's own reader.
        Int pointCount = 0;
        if (_reader.bytesLeft() >= 4) {
            const UInt at = _reader.getSize() - static_cast<UInt>(_reader.bytesLeft());
            _reader << pointCount;
            _reader.setPosition(at);
        }
        if (pointCount < 0) damaged("a negative point count " + std::to_string(pointCount) + ".");
        checkStateCount(_reader, static_cast<unsigned long long>(pointCount), kPointBytes, 4 + 4 + 4 + kStatisticsBytes,
                        "points");
        m_graph.loadTable(_reader);
        for (const sPointInfo& point : getPoints()) {
            if (point.reserved != 0)
                damaged("point " + std::to_string(point.index) + " has the reserved word " +
                        std::to_string(point.reserved) + ".");
            if (!isFinite(point.Pos))
                damaged("the position of point " + std::to_string(point.index) + " is not finite.");
        }
        createWaypoints();

        Int buildingCount = 0;
        _reader << buildingCount;
        if (buildingCount < 0) damaged("a negative building count " + std::to_string(buildingCount) + ".");
        checkStateCount(_reader, static_cast<unsigned long long>(buildingCount), kBuildingBytes, 4 + kStatisticsBytes,
                        "buildings");
        for (Int i = 0; i < buildingCount; ++i) {
            Int type = -1;
            _reader << type;
            if (type < kFirstBuildingType || type > kLastBuildingType)
                damaged("building " + std::to_string(i) + " has the type id " + std::to_string(type) +
                        ", which is no building.");
            cLevelObject* object = cLevelObject::create(type, this);
            object->loadBinState(_reader);
            object->setInitState();
        }
        createRoadAndFences();

        UInt menCount = 0;
        _reader << menCount;
        checkStateCount(_reader, menCount, kManBytes, kStatisticsBytes, "men");
        for (UInt i = 0; i < menCount; ++i) {
            auto* man = dynamic_cast<cFriendMan*>(cLevelObject::create(cFriendMan::TYPE, this));
            if (!man) damaged("the factory made no friendly man.");
            // In the list at once, so that clear finds him whatever happens next.
            m_men.emplace_back(man);
            man->loadBinState(_reader);
            if (!m_graph.isPoint(man->getCurrentPoint()))
                damaged("a man stands on point " + std::to_string(man->getCurrentPoint()) +
                        ", which is not in the point table.");
            man->setInitState();
        }
        for (Int& counter : m_statistics) _reader << counter;
        // Bytes after the statistics are never reached.
        if (const auto* buffer = dynamic_cast<const cBufferReader*>(&_reader); buffer && buffer->isShortRead())
            damaged("it is cut short.");
        if (!getStartPoint()) damaged("the level has no start point.");
        m_levelCompleted = completed != 0;

        // The level counts its stock over all its stores: no store holds less than nothing, and
        // the totals, locked goods and capacities included, fit the counters.
        std::array<LongLong, sResourceCargo::COUNT + 1> totals{};
        for (const auto& [serial, building] : m_buildings) {
            (void)serial;
            for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
                const Int stored = building->getCargo()[type];
                const Int locked = building->getLockedCargo()[type];
                if (stored < 0 || locked < 0) damaged("a store holds a negative amount of goods.");
                totals[static_cast<std::size_t>(type)] += static_cast<LongLong>(stored) + locked;
            }
            if (building->getCapacity() < 0) damaged("a store has a negative capacity.");
            totals[sResourceCargo::COUNT] += building->getCapacity();
        }
        for (LongLong total : totals)
            if (total > std::numeric_limits<Int>::max()) damaged("the level's stores hold more than it can count.");
        // The orders that locked goods for their deliveries are not saved: the goods go back into
        // their stores, where they were (no room is asked for).
        for (const auto& [serial, building] : m_buildings) {
            (void)serial;
            for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
                building->getCargo()[type] += building->getLockedCargo()[type];
                building->getLockedCargo()[type] = 0;
            }
            building->updateCargoProgress();
        }
        if (cControlPanel* panel = getControlPanel()) {
            panel->setMen(static_cast<Int>(m_men.size()));
            panel->updateView();
        }
    });
}

Bool cTacticMap::restoreBinLevel() {
    return guard("Bool cTacticMap::restoreBinLevel()", [&]() -> Bool {
        if (m_graphOnly) return false;
        const Int level = profileValues["CurrentLevel"];
        cGame* game = cGame::instance();
        cLevelState* state = game ? game->getLevelState(level) : nullptr;
        if (!state) return false;
        // A copy: the record stays as it is whatever happens here.
        const std::vector<unsigned char> bytes = state->getBytes();
        cBufferReader reader(&bytes);
        try {
            readBinLevel(reader);
            generateConnectionMap();
            return true;
        } catch (...) {
            try {
                rethrowWithTrace("Bool cTacticMap::restoreBinLevel()");
            } catch (...) {
            }
        }
        const String trace = callStack();
        callStack().clear();
        const String reason = trace.substr(0, trace.find('\n'));
        const unsigned long long offset = bytes.size() - std::min<unsigned long long>(reader.bytesLeft(), bytes.size());
        try {
            clear();
        } catch (...) {
            callStack().clear();
        }
        try {
            if (cLogManager* logs = logManager())
                logs->getLog("error", false)
                    ->printf("The saved state of level %d is damaged at byte %llu of %zu (%s); the level starts "
                             "from its level file.",
                             level, offset, bytes.size(), reason.c_str());
        } catch (...) {
        }
        return false;
    });
}

// ---- end of the level's state ----

// ---- map input -------------------------------------------------------------------------------------

namespace {

constexpr const char* DRAG_CURSOR = "GameUI/DragCursor.png";

// The bits of a point's options: a catapult, an idol may be proposed there.
enum : Int { OPT_CATAPULT = 1, OPT_IDOL = 2 };

// A road that a deletion found: its target's part, then it leaves the scrolling, its arc becomes
// open land both ways, the way points at its ends refresh and it goes after the frame.
void removeRoad(cTacticMap& _map, cRoad& _road) {
    _road.destroyMe();
    _map.unRegisterControl(&_road);
    cLevelGraph& graph = _map.getGraph();
    const Int a = _road.getPoint1();
    const Int b = _road.getPoint2();
    if (graph.isPoint(a) && graph.isPoint(b)) {
        graph.getPoint(a).setArcType(b, ARC_OPEN_LAND);
        graph.getPoint(b).setArcType(a, ARC_OPEN_LAND);
        for (const Int end : {a, b})
            if (cWayPoint* point = graph.getPoint(end).wayPoint) point->updateView(false);
    }
    _road.hide();
    discard(&_road, ENGINE_WHERE);
}

// The first road of the registry, in creation order, that the ends name; it leaves the registry.
template <class T>
cRoad* takeRoad(Int _p1, Int _p2) {
    auto& registry = cStorage<T, 0>::storage();
    for (auto it = registry.begin(); it != registry.end(); ++it) {
        cRoad* road = it->second;
        const Int a = road->getPoint1();
        const Int b = road->getPoint2();
        if ((_p1 == -1 && b == _p2) || (_p2 == -1 && a == _p1) || (a == _p1 && b == _p2) || (a == _p2 && b == _p1)) {
            registry.erase(it);
            return road;
        }
    }
    return nullptr;
}

void playWrongAction() {
    if (cGameSounds* sounds = cGameSounds::instance()) sounds->playImmediately("wrong_action");
}

// A proposal there may be started: still at level 0 and its upgrade allowed.
Bool mayStart(cLevelObject* _object) {
    auto* unit = dynamic_cast<cUpgradableUnit*>(_object);
    return unit && unit->getUpgradeLevel() == 0 && unit->isUpgradeAllowed();
}

} // namespace

Bool cTacticMap::pressAllowed() const {
    const cTutorialManager* tutorial = cTutorialManager::instance();
    return !tutorial || tutorial->canPressButton(this);
}

cWayPoint* cTacticMap::wayPointAt(Int _point) {
    cWayPoint* point = nullptr;
    if (cBuilding* building = getPointObjects(_point, &point)) return building->getUnderWayPoint();
    return point;
}

void cTacticMap::mapPressed() {
    guard("void cTacticMap::mapPressed()", [&] {
        if (!pressAllowed() || isCursorOutside()) return;
        const Vector2 cursor = UI::getCursorPosition();
        if (m_targetMode) {
            aTarget* hit = nullptr;
            for (const sShownTarget& entry : std::vector<sShownTarget>(m_shownTargets)) {
                aTarget* target = liveTarget(entry);
                cButtonPrototype* marker = target ? target->getTargetButton() : nullptr;
                if (marker && marker->pointInRect(cursor)) {
                    hit = target;
                    break;
                }
            }
            if (hit) targetClicked(hit);
            m_targetMode = false;
            if (!hit) {
                if (cCatapult* catapult = getAimedCatapult()) {
                    catapult->prepareShot();
                    if (auto* player = dynamic_cast<cPlayerCatapult*>(catapult)) player->hideDamageArea();
                }
            }
        }
        const Int p = getPointByPosition(cursor);
        if (p == -1) {
            setDragMode(true);
            m_lastDragX = static_cast<Int>(cursor.x);
        } else if (m_graph.isPoint(p) && m_graph.getPoint(p).playerConnected) {
            if (cWayPoint* w = wayPointAt(p)) {
                if (w->hasProposedIdol()) {
                    if (mayStart(w->getIdol()))
                        w->startIdolBuilding();
                    else
                        playWrongAction();
                } else if (w->hasProposedCatapult()) {
                    if (mayStart(w->getCatapult()))
                        w->startCatapultBuilding();
                    else
                        playWrongAction();
                } else if (!w->hasFenceArc(false, true)) {
                    // A road left over from a release that never came goes first: one preview only.
                    deleteDraggedRoad();
                    if (auto* road = dynamic_cast<cDraggedRoad*>(cLevelObject::create(OT_DRAGGED_ROAD, this))) {
                        road->setConnectionPoint(p, -1);
                        road->show();
                        setDraggedRoad(road);
                    }
                }
            }
        }
        if (m_idolsShown) showIdols(false);
        if (m_catapultsShown) showCatapults(false);
    });
}

void cTacticMap::mapMoved() {
    guard("void cTacticMap::mapMoved()", [&] {
        if (m_zoomIn || m_zoomOut) return;
        const Vector2 cursor = UI::getCursorPosition();
        if (m_scrollHold && !isCursorOutside()) m_scrollHold = false;
        if (m_mapDrag) {
            const Int x = static_cast<Int>(cursor.x);
            dragMap(x - m_lastDragX);
            m_lastDragX = x;
        }
        if (cDraggedRoad* road = getDraggedRoad()) {
            m_roadMoved = true;
            road->setDragEnd(cursor);
            road->updateView(false);
        }
        if (m_idolsShown) updateFlyingIdolPos();
        if (m_catapultsShown) updateFlyingCatapultPos();
    });
}

void cTacticMap::mapReleased() {
    guard("void cTacticMap::mapReleased()", [&] {
        // A release the tutorial refuses builds nothing, but the drag it ends does end: left in
        // place, the preview would stay on screen beside the next one.
        const Bool allowed = pressAllowed();
        const Vector2 cursor = UI::getCursorPosition();
        if (cDraggedRoad* road = getDraggedRoad()) {
            if (allowed) {
                const Int p = getPointByPosition(cursor);
                if (p != -1 && p != road->getPoint1())
                    if (cWayPoint* w = wayPointAt(p)) w->processRoadPlan();
            }
            deleteDraggedRoad();
        }
        if (m_mapDrag) {
            if (isCursorOutside()) m_scrollHold = true;
            setDragMode(false);
        }
    });
}

void cTacticMap::setDragMode(Bool _drag) {
    guard("void cTacticMap::setDragMode(Bool _drag)", [&] {
        m_mapDrag = _drag;
        cInput* input = cInput::instance();
        if (!input) return;
        if (!_drag)
            input->restoreCursor();
        else if (m_widerThanScreen && m_dragCursor != 0)
            input->setCursor(m_dragCursor);
    });
}

void cTacticMap::makeDragCursor() {
    cInput* input = cInput::instance();
    if (!input) return;
    try {
        guard("void cTacticMap::makeDragCursor()", [&] {
            const std::vector<char> bytes = readResourceFile(DRAG_CURSOR);
            const Platform::sImage image = Platform::images().decode(bytes.data(), bytes.size());
            m_dragCursor =
                input->createCursor(image.pixels.data(), image.width, image.height, image.width / 2, image.height / 2);
            m_dragCursorMade = true;
        });
    } catch (...) {
        const String trace = callStack();
        callStack().clear();
        m_dragCursor = input->getSystemCursor(Platform::eSystemCursor::Move);
        m_dragCursorMade = false;
        try {
            if (cLogManager* logs = logManager())
                logs->getLog("error", false)
                    ->printf("The drag cursor was not made, the move cursor stands in: %s", trace.c_str());
        } catch (...) {}
    }
}

void cTacticMap::showIdols(Bool _show) {
    guard("void cTacticMap::showIdols(Bool _show)", [&] {
        m_idolsShown = _show;
        for (cWayPoint* point : cStorage<cWayPoint, 0>::snapshot()) {
            const sPointInfo* info = point->getPoint();
            if (!info || !(info->Opt & OPT_IDOL)) continue;
            if (_show)
                point->proposeIdol();
            else
                point->deleteIdol(false, false);
        }
        if (cPicture* icon = getIdolIcon()) {
            if (_show) {
                updateFlyingIdolPos();
                icon->show();
            } else {
                icon->hide();
            }
        }
    });
}

void cTacticMap::showCatapults(Bool _show) {
    guard("void cTacticMap::showCatapults(Bool _show)", [&] {
        m_catapultsShown = _show;
        for (cWayPoint* point : cStorage<cWayPoint, 0>::snapshot()) {
            const sPointInfo* info = point->getPoint();
            if (!info || !(info->Opt & OPT_CATAPULT)) continue;
            if (_show) {
                point->proposeCatapult();
            } else if (cLevelObject* catapult = point->getCatapult();
                       catapult && catapult->getType() == OT_PLAYER_CATAPULT) {
                point->deleteCatapult(false, false);
            }
        }
        if (cPicture* icon = getCatapultIcon()) {
            if (_show) {
                updateFlyingCatapultPos();
                icon->show();
            } else {
                icon->hide();
            }
        }
        updateView(false);
    });
}

void cTacticMap::deleteRoad(Int _p1, Int _p2, Bool _enemy, Bool _update_all) {
    guard("void cTacticMap::deleteRoad(Int _p1, Int _p2, Bool _enemy, Bool _update_all)", [&] {
        if (cRoad* road = _enemy ? takeRoad<cRoadEnemy>(_p1, _p2) : takeRoad<cRoad>(_p1, _p2)) removeRoad(*this, *road);
        if (_update_all)
            updateView(false);
        else
            generateConnectionMap();
        if (m_idolsShown) {
            showIdols(false);
            showIdols(true);
        }
        if (m_catapultsShown) {
            showCatapults(false);
            showCatapults(true);
        }
    });
}

// ---- end of map input ----

// ---- targets ---------------------------------------------------------------------------------------

aTarget* cTacticMap::liveTarget(const sShownTarget& _entry) { return _entry.view.get() ? _entry.target : nullptr; }

void cTacticMap::appendTarget(aTarget* _target, const Vector2* _center, Float _radius) {
    if (_center)
        _target->showTarget(*_center, _radius, true);
    else
        _target->showTarget(true);
    m_shownTargets.push_back({dynamic_cast<cView*>(_target), _target});
}

std::vector<aTarget*> cTacticMap::getShownTargets() const {
    std::vector<aTarget*> out;
    for (const sShownTarget& entry : m_shownTargets) out.push_back(liveTarget(entry));
    return out;
}

cCatapult* cTacticMap::getAimedCatapult() const { return m_aimedCatapult.get(); }

void cTacticMap::targetClicked(aTarget* _target) {
    guard("void cTacticMap::targetClicked(aTarget* _target)", [&] {
        cCatapult* catapult = getAimedCatapult();
        if (m_targetMode) {
            if (_target) {
                _target->targetChosen();
                if (catapult) catapult->shot(_target);
            }
            m_targetMode = false;
        }
        if (auto* player = dynamic_cast<cPlayerCatapult*>(catapult)) player->hideDamageArea();
    });
}

void cTacticMap::showTargets(cCatapult* _catapult, Bool _for_enemy) {
    guard("void cTacticMap::showTargets(cCatapult* _catapult, Bool _for_enemy)", [&] {
        if (!_catapult) return;
        const Float radius = _catapult->getDamageRadius();
        const Int level = std::max(1, _catapult->getUpgradeLevel());
        m_aimedCatapult = _catapult;
        const Int under = _catapult->getUnderPointIndex();
        if (!m_graph.isPoint(under)) return;
        const Vector2 center = m_graph.getPoint(under).Pos;
        const auto offer = [&](aTarget& _target) {
            if (_target.inDamageArea(center, radius)) appendTarget(&_target, &center, radius);
        };
        if (_for_enemy)
            forEachOf<cRoadEnemy>(offer);
        else
            forEachOf<cRoad>(offer);
        if (level < 2) return;
        if (_for_enemy) {
            forEachOf<cEnemyFence>(offer);
            forEachOf<cEnemyBridgeRoad>(offer);
        }
        std::vector<cBuilding*> buildings;
        for (const auto& entry : m_buildings) buildings.push_back(entry.second);
        for (cBuilding* building : buildings) {
            const Int type = building->getType();
            if (type == OT_BRIDGE || type == OT_START_POINT || (type == OT_BUNKER && level < 3)) continue;
            if (building->isEnemyTarget() != _for_enemy) continue;
            const Vector2 position = building->getTargetPosition(false);
            const Float dx = position.x - center.x, dy = position.y - center.y;
            if (std::sqrt(dx * dx + dy * dy) <= radius) appendTarget(building, nullptr, 0);
        }
    });
}

void cTacticMap::hideTargets() {
    guard("void cTacticMap::hideTargets()", [&] {
        const std::vector<sShownTarget> shown = std::move(m_shownTargets);
        m_shownTargets.clear();
        for (const sShownTarget& entry : shown)
            if (aTarget* target = liveTarget(entry)) target->showTarget(false);
        m_aimedCatapult.reset();
    });
}

void cTacticMap::targetDamaged(aTarget* _target) {
    guard("void cTacticMap::targetDamaged(aTarget* _target)", [&] {
        if (!_target) return;
        // Only the latest are kept: a long level damages many.
        if (m_damagedTargets.size() >= 256) m_damagedTargets.erase(m_damagedTargets.begin());
        m_damagedTargets.push_back(_target);
        for (sShownTarget& entry : m_shownTargets) {
            if (entry.target != _target || !liveTarget(entry)) continue;
            _target->showTarget(false);
            entry = sShownTarget();
        }
    });
}

void cTacticMap::updateFlyingIdolPos() {
    if (cPicture* icon = getIdolIcon()) icon->setPosition(UI::getCursorPosition());
}

void cTacticMap::updateFlyingCatapultPos() {
    if (cPicture* icon = getCatapultIcon()) icon->setPosition(UI::getCursorPosition());
}

// ---- end of targets ----

// ---- global resources, products and buying men -----------------------------------------------------

void cTacticMap::updateGlobalResources(Bool _force) {
    guard("void cTacticMap::updateGlobalResources(Bool _force)", [&] {
        const sResourceCargo cargo = getGlobalCargo(_force);
        const cStartPoint* start = getStartPoint();
        const Int men = start && start->getMenBorn() < 1 ? start->getMenAmount() : static_cast<Int>(m_men.size());
        if (cControlPanel* panel = getControlPanel()) panel->setGlobalResources(cargo, men, getTotalCapacity());
        updateControlPanel();
        updateUpgradableUnits();
        forEachOf<cWayPoint>([](cWayPoint& _point) { _point.updateRoadPlan(); });
    });
}

void cTacticMap::updateControlPanel() {
    guard("void cTacticMap::updateControlPanel()", [&] {
        if (m_graphOnly) return;
        cControlPanel* panel = getControlPanel();
        if (!panel) return;
        // The way back to the previous level is the start point's bridge, never the panel's.
        if (cControlPanel::cGoBackButton* back = panel->getGoBackButton()) back->hide();
        const cStartPoint* start = getStartPoint();
        panel->setManCost(start ? start->getManCost() : sResourceCargo());
        panel->setCanBuyMan(canBuyMan());
        panel->setMaxMen(start ? start->getMaxAmount() : 0);
        // The idol and catapult plans, once owned, make their buttons available.
        panel->setIdolAllowed(getProduct(IDOL_PLAN) > 0);
        panel->setCatapultAllowed(getProduct(CATAPULT_PLAN) > 0);
        panel->updateView();
    });
}

Bool cTacticMap::consumeGlobalResources(const sResourceCargo& _price, Int _under_point) {
    return guard("Bool cTacticMap::consumeGlobalResources(const sResourceCargo& _price, Int _under_point)", [&] {
        std::vector<cBuilding*> providers;
        getSortedResourceProviders(providers, _under_point);
        std::vector<cMan*> loading;
        getLoadingMen(loading);
        // The cached stock counts every store joined to the player's network, but only those a
        // path reaches can pay: what they and the loading men hold is added up first, so that a
        // price they cannot cover takes nothing.
        for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
            const Int need = _price[type];
            if (need <= 0) continue;
            LongLong available = 0;
            for (cBuilding* provider : providers) available += std::max(0, provider->getCargo()[type]);
            for (cMan* man : loading) available += std::max(0, man->getCargo()[type]);
            if (available < need) return false;
        }
        for (Int type = 0; type < sResourceCargo::COUNT; ++type) {
            Int need = _price[type];
            if (need <= 0) continue;
            for (cBuilding* provider : providers) {
                if (need <= 0) break;
                if (provider->getCargo()[type] > 0) need -= provider->removeResourceItems(type, need);
            }
            if (need > 0) need = consumeResourcesFromLoadingMen(type, need);
            if (need > 0) throw "cTacticMap::consumeGlobalResources(): there is not enough global resources on the level";
        }
        updateGlobalResources(true);
        return true;
    });
}

void cTacticMap::buyMan() {
    guard("void cTacticMap::buyMan()", [&] {
        if (m_graphOnly) return;
        cStartPoint* start = getStartPoint();
        // The man is paid first: one whose price the reachable stores cannot cover is not made.
        if (start && canBuyMan() && consumeGlobalResources(start->getManCost(), start->getUnderPointIndex())) {
            setUpInitMan(start->getUnderPointIndex());
            ++m_statistics[STAT_MEN_BOUGHT];
            if (cGameSounds* sounds = cGameSounds::instance()) sounds->playImmediately("market_action");
        }
        updateControlPanel();
    });
}

void cTacticMap::clearTasks() {
    guard("void cTacticMap::clearTasks()", [&] {
        clearGoalList();
        freeBusyMen();
        updateGlobalResources(true);
    });
}

void cTacticMap::addProduct(Int _product_id, Int _amount) {
    guard("void cTacticMap::addProduct(Int _product_id, Int _amount)", [&] {
        if (_product_id < 0) return;
        profileValues[getStaticString("Product", _product_id)] += _amount;
        if (_product_id >= FIRST_PLAN && _product_id <= LAST_PLAN) removeUpgrade(_product_id);
    });
}

void cTacticMap::setProduct(Int _product_id, Int _value) {
    guard("void cTacticMap::setProduct(Int _product_id, Int _value)", [&] {
        if (_product_id < 0) return;
        profileValues[getStaticString("Product", _product_id)] = _value;
    });
}

Int cTacticMap::getProduct(Int _product_id) {
    return guard("Int cTacticMap::getProduct(Int _product_id)", [&]() -> Int {
        if (_product_id < 0) return 0;
        return profileValues[getStaticString("Product", _product_id)];
    });
}

void cTacticMap::saveUpgrades(const std::map<String, cMarketTask*>& _schedule) {
    guard("void cTacticMap::saveUpgrades(const std::map<String, cMarketTask*>& _schedule)", [&] {
        for (const auto& [id, task] : _schedule) {
            (void)id;
            if (!task) continue;
            const Int product = task->getProductId();
            if (product < FIRST_PLAN || product > LAST_PLAN || task->isCompleted()) continue;
            setProduct(product, 0);
            m_planMap[product] = task;
        }
    });
}

// ---- queries ---------------------------------------------------------------------------------------

namespace {

// The storage buildings: the start point, the warehouse and the four mills.
Bool isProviderType(Int _type) { return _type >= OT_START_POINT && _type <= OT_FOOD_MILL; }

// The (p1, p2) query matches the ends (a, b): both in either order, or with -1 in one place the
// other end in its own place only.
Bool endsMatch(Int _p1, Int _p2, Int _a, Int _b) {
    if (_p1 == -1) return _b == _p2;
    if (_p2 == -1) return _a == _p1;
    return (_a == _p1 && _b == _p2) || (_a == _p2 && _b == _p1);
}

Bool sameEnds(Int _p1, Int _p2, Int _a, Int _b) { return (_a == _p1 && _b == _p2) || (_a == _p2 && _b == _p1); }

// A proposed idol or catapult: one still at level 0.
cLevelObject* proposed(cLevelObject* _object) {
    auto* unit = dynamic_cast<cUpgradableUnit*>(_object);
    return unit && unit->getUpgradeLevel() == 0 ? _object : nullptr;
}

template <class T>
T* findByEnds(Int _p1, Int _p2, Bool (*_match)(Int, Int, Int, Int)) {
    for (const auto& [serial, object] : cStorage<T, 0>::storage()) {
        (void)serial;
        if (_match(_p1, _p2, object->getPoint1(), object->getPoint2())) return object;
    }
    return nullptr;
}

} // namespace

Float cTacticMap::friendlyPathCost(const cMan* _man, Int _src, Int _dst) {
    PATH_HOLDER path;
    if (!getBestPathByRoads(_man, _src, _dst, path, true, true, false) || path.empty()) return 100000.0f;
    return getPathLength(path);
}

Bool cTacticMap::isRoadBetween(Int _p1, Int _p2, Bool _player_only) {
    return guard("Bool cTacticMap::isRoadBetween(Int _p1, Int _p2, Bool _player_only)", [&]() -> Bool {
        if (m_graph.isPoint(_p1) && m_graph.isPoint(_p2)) {
            const cLevelObject* building = m_graph.getPoint(_p1).building;
            if (building && building == m_graph.getPoint(_p2).building) return true;
        }
        if (findByEnds<cRoad>(_p1, _p2, &endsMatch)) return true;
        return !_player_only && findByEnds<cRoadEnemy>(_p1, _p2, &endsMatch);
    });
}

Bool cTacticMap::isFenceBetween(Int _p1, Int _p2, Bool _player_only) {
    return guard("Bool cTacticMap::isFenceBetween(Int _p1, Int _p2, Bool _player_only)", [&]() -> Bool {
        if (findByEnds<cPlayerFence>(_p1, _p2, &sameEnds)) return true;
        return !_player_only && findByEnds<cEnemyFence>(_p1, _p2, &sameEnds);
    });
}

cRoad* cTacticMap::findRoadByPoints(Int _p1, Int _p2, Bool _enemy) {
    return guard("cRoad* cTacticMap::findRoadByPoints(Int _p1, Int _p2, Bool _enemy)", [&]() -> cRoad* {
        if (_enemy) return findByEnds<cRoadEnemy>(_p1, _p2, &sameEnds);
        return findByEnds<cRoad>(_p1, _p2, &sameEnds);
    });
}

cFence* cTacticMap::findFenceByPoints(Int _p1, Int _p2, Bool _enemy) {
    return guard("cFence* cTacticMap::findFenceByPoints(Int _p1, Int _p2, Bool _enemy)", [&]() -> cFence* {
        if (_enemy) return findByEnds<cEnemyFence>(_p1, _p2, &sameEnds);
        // Any player fence with the first point at either end.
        const auto eitherEnd = [](Int _q1, Int _q2, Int _a, Int _b) -> Bool {
            return _q2 == -1 ? (_a == _q1 || _b == _q1) : sameEnds(_q1, _q2, _a, _b);
        };
        return findByEnds<cPlayerFence>(_p1, _p2, +eitherEnd);
    });
}

cBuilding* cTacticMap::getPointObjects(Int _point, cWayPoint** _way_point) {
    if (_way_point) *_way_point = nullptr;
    if (!m_graph.isPoint(_point)) return nullptr;
    sPointInfo& point = m_graph.getPoint(_point);
    if (_way_point) *_way_point = point.wayPoint;
    return dynamic_cast<cBuilding*>(point.building);
}

cLevelObject* cTacticMap::getLevelObject(Int _point) {
    if (!m_graph.isPoint(_point)) return nullptr;
    sPointInfo& point = m_graph.getPoint(_point);
    if (point.building) return point.building;
    const cWayPoint* wayPoint = point.wayPoint;
    if (!wayPoint) return nullptr;
    if (cLevelObject* catapult = proposed(wayPoint->getCatapult())) return catapult;
    return proposed(wayPoint->getIdol());
}

cArrangementUnit* cTacticMap::getArrangementUnit(Int _point) {
    if (!m_graph.isPoint(_point)) return nullptr;
    sPointInfo& point = m_graph.getPoint(_point);
    if (auto* unit = dynamic_cast<cArrangementUnit*>(point.building)) return unit;
    return point.wayPoint;
}

cBridge* cTacticMap::getBridgeBuilding() {
    for (const auto& [serial, building] : m_buildings) {
        (void)serial;
        if (building->getType() == OT_BRIDGE) return dynamic_cast<cBridge*>(building);
    }
    return nullptr;
}

Int cTacticMap::getPointByPosition(const Vector2& _pos) {
    return guard("Int cTacticMap::getPointByPosition(const Vector2& _pos)", [&]() -> Int {
        for (const auto& [serial, building] : m_buildings) {
            (void)serial;
            if (building->pointInRect(_pos)) return building->getUnderPointIndex();
        }
        for (const auto& [serial, point] : cStorage<cWayPoint, 0>::storage()) {
            (void)serial;
            if (point->pointInRect(_pos)) return point->getIndex();
        }
        return -1;
    });
}

void cTacticMap::getSortedResourceProviders(std::vector<cBuilding*>& _buildings, Int _src_point) {
    guard("void cTacticMap::getSortedResourceProviders(std::vector<cBuilding*>& _buildings, Int _src_point)", [&] {
        const std::size_t first = _buildings.size();
        PATH_HOLDER path;
        for (const auto& [serial, building] : m_buildings) {
            (void)serial;
            if (!isProviderType(building->getType()) || !building->isPlayerConnected()) continue;
            const Int point = building->getUnderPointIndex();
            if (!getBestPathByRoads(nullptr, _src_point, point, path, true, true, false) || path.empty()) continue;
            building->setDistance(getPathLength(path));
            _buildings.push_back(building);
        }
        std::stable_sort(_buildings.begin() + static_cast<std::ptrdiff_t>(first), _buildings.end(),
                         [](cBuilding* _a, cBuilding* _b) { return _a->getDistance() < _b->getDistance(); });
    });
}

cBuilding* cTacticMap::getClosestWarehouse(cMan* _man, Int _src, Bool _need_free_space) {
    return guard("cBuilding* cTacticMap::getClosestWarehouse(cMan* _man, Int _src, Bool _need_free_space)",
                 [&]() -> cBuilding* {
                     cBuilding* best = nullptr;
                     Float bestCost = 100000.0f;
                     for (const auto& [serial, building] : m_buildings) {
                         (void)serial;
                         const Int type = building->getType();
                         if (type != OT_START_POINT && type != OT_WAREHOUSE) continue;
                         if (!building->isPlayerConnected()) continue;
                         if (_need_free_space && !building->hasFreeSpace()) continue;
                         const Float cost = friendlyPathCost(_man, _src, building->getUnderPointIndex());
                         if (cost < bestCost) {
                             best = building;
                             bestCost = cost;
                         }
                     }
                     return best;
                 });
}

sResourceCargo cTacticMap::getGlobalCargo(Bool _force) {
    return guard("sResourceCargo cTacticMap::getGlobalCargo(Bool _force)", [&]() -> sResourceCargo {
        if (!_force) return m_globalCargo;
        sResourceCargo cargo;
        Int capacity = 0;
        for (const auto& [serial, building] : m_buildings) {
            (void)serial;
            if (!isProviderType(building->getType()) || !building->isPlayerConnected()) continue;
            for (Int type = 0; type < sResourceCargo::COUNT; ++type) cargo[type] += building->getCargo()[type];
            capacity += building->getCapacity();
        }
        std::vector<cMan*> loading;
        getLoadingMen(loading);
        for (cMan* man : loading)
            for (Int type = 0; type < sResourceCargo::COUNT; ++type) cargo[type] += man->getCargo()[type];
        m_globalCargo = cargo;
        m_totalCapacity = capacity;
        return m_globalCargo;
    });
}

sResourceCargo cTacticMap::getGlobalCargo(Bool _force) const {
    (void)_force;
    return m_globalCargo;
}

namespace {

// The end point of the plan that the man reaches most cheaply, the lower index on ties.
template <class POINTS, class COST>
Int closestOf(const POINTS& _points, COST&& _cost) {
    Int best = -1;
    Float bestCost = 100000.0f;
    for (const Int point : _points) {
        const Float cost = _cost(point);
        if (cost < bestCost) {
            best = point;
            bestCost = cost;
        }
    }
    return best;
}

} // namespace

Int cTacticMap::findClosestFencePoint(cMan* _man, Int _src, cFence* _fence, Bool _is_for_player) {
    return guard("Int cTacticMap::findClosestFencePoint(cMan* _man, Int _src, cFence* _fence, Bool _is_for_player)",
                 [&]() -> Int {
                     if (!_fence) return -1;
                     // The plan lives for this call only.
                     const cFencePlan plan(_fence);
                     PATH_HOLDER path;
                     return closestOf(plan.getPoints(), [&](Int _point) {
                         if (!getBestPathByRoads(_man, _src, _point, path, _is_for_player, true, false) || path.empty())
                             return 100000.0f;
                         return getPathLength(path);
                     });
                 });
}

Int cTacticMap::findClosestBridgePoint(cMan* _man, Int _src, cBridgeRoad* _bridge) {
    return guard("Int cTacticMap::findClosestBridgePoint(cMan* _man, Int _src, cBridgeRoad* _bridge)", [&]() -> Int {
        if (!_bridge) return -1;
        cBridgesPlan::POINTS points;
        {
            const cBridgesPlan plan(_bridge);
            points = plan.getPoints();
        }
        return closestOf(points, [&](Int _point) { return friendlyPathCost(_man, _src, _point); });
    });
}

Bool cTacticMap::isAnyGoalOfType(Int _type) {
    return guard("Bool cTacticMap::isAnyGoalOfType(Int _type)", [&]() -> Bool {
        if (m_goalsList)
            for (cGoal* goal : m_goalsList->getGoals())
                if (goal && goal->getType() == _type) return true;
        for (const auto& [serial, handle] : m_busyMen) {
            (void)serial;
            const cFriendMan* man = handle.get();
            if (cGoal* goal = man ? man->getGlobalGoal() : nullptr; goal && goal->getType() == _type) return true;
        }
        return false;
    });
}

void cTacticMap::clearGoalList() {
    guard("void cTacticMap::clearGoalList()", [&] {
        if (m_goalsList) m_goalsList->deleteTransactions();
    });
}

cMarketTask* cTacticMap::getUpgradeTask(Int _product_id) {
    const auto it = m_planMap.find(_product_id);
    return it == m_planMap.end() ? nullptr : it->second;
}

void cTacticMap::removeUpgrade(Int _product_id) { m_planMap.erase(_product_id); }

cRoadPlan* cTacticMap::getRoadPlan(Int _src_point, Int _dst_point) {
    return guard("cRoadPlan* cTacticMap::getRoadPlan(Int _src_point, Int _dst_point)", [&]() -> cRoadPlan* {
        PATH_HOLDER path;
        const Bool found = _dst_point == -1 ? getBestPathForRoadPlan(_src_point, path)
                                            : getBestPathForDraggedRoad(_src_point, _dst_point, path);
        if (!found || path.size() < 2) return nullptr;
        return new cRoadPlan(PATH_HOLDER(path), m_roadCost, m_roadBuildingSpeed);
    });
}

// ---- men -------------------------------------------------------------------------------------------

namespace {

cTacticMap::MEN_SET& dropDeadMen(cTacticMap::MEN_SET& _set) {
    std::erase_if(_set, [](const auto& _entry) { return !_entry.second.isValid(); });
    return _set;
}

} // namespace

cTacticMap::MEN_SET& cTacticMap::getFreeMen() { return dropDeadMen(m_freeMen); }

cTacticMap::MEN_SET& cTacticMap::getBusyMen() { return dropDeadMen(m_busyMen); }

void cTacticMap::setFreeMan(cFriendMan* _man) {
    guard("void cTacticMap::setFreeMan(cFriendMan* _man)", [&] {
        if (!_man) return;
        m_busyMen.erase(_man->getSerial());
        m_freeMen[_man->getSerial()] = cViewHandle<cFriendMan>(_man);
    });
}

void cTacticMap::setBusyMan(cFriendMan* _man) {
    guard("void cTacticMap::setBusyMan(cFriendMan* _man)", [&] {
        if (!_man) return;
        m_freeMen.erase(_man->getSerial());
        m_busyMen[_man->getSerial()] = cViewHandle<cFriendMan>(_man);
    });
}

cFriendMan* cTacticMap::setUpInitMan(Int _point) {
    return guard("cFriendMan* cTacticMap::setUpInitMan(Int _point)", [&]() -> cFriendMan* {
        auto* man = dynamic_cast<cFriendMan*>(cLevelObject::create(cFriendMan::TYPE, this));
        if (!man) throw "cTacticMap::setUpInitMan(): the factory made no friendly man";
        m_men.emplace_back(man);
        man->setCurrentPoint(_point);
        man->setInitState();
        if (cControlPanel* panel = getControlPanel()) {
            panel->setMen(static_cast<Int>(m_men.size()));
            panel->updateView();
        }
        ++m_statistics[STAT_MEN_CREATED];
        return man;
    });
}

Bool cTacticMap::canAddMan() {
    const cStartPoint* start = getStartPoint();
    if (!start || start->getMenBorn() < 1) return false;
    const Int limit = start->getMaxAmount();
    return limit < 1 || getMenAmount() < limit;
}

Bool cTacticMap::canBuyMan() {
    return guard("Bool cTacticMap::canBuyMan()", [&]() -> Bool {
        if (m_graphOnly || !canAddMan()) return false;
        const cStartPoint* start = getStartPoint();
        return start && getGlobalCargo(false) >= start->getManCost();
    });
}

Int cTacticMap::getIdleMenAmountAtPoint(Int _point) {
    Int count = 0;
    for (const cViewHandle<cMan>& handle : m_men)
        if (cMan* man = handle.get(); man && man->getTask() == nullptr && man->getCurrentPoint() == _point) ++count;
    return count;
}

Bool cTacticMap::canWaitAtObjectType(Int _type) { return !cLevelGraph::isBlockingType(_type); }

void cTacticMap::freeBusyMen() {
    guard("void cTacticMap::freeBusyMen()", [&] {
        const MEN_SET busy = m_busyMen;
        for (const auto& [serial, handle] : busy) {
            (void)serial;
            cFriendMan* man = handle.get();
            if (cGoal* goal = man ? man->getGlobalGoal() : nullptr; goal && goal->isIndependent()) goal->cancel();
        }
    });
}

void cTacticMap::freeBusyMen(Long _trans_id) {
    guard("void cTacticMap::freeBusyMen(Long _trans_id)", [&] {
        const MEN_SET busy = m_busyMen;
        for (const auto& [serial, handle] : busy) {
            (void)serial;
            cFriendMan* man = handle.get();
            if (cGoal* goal = man ? man->getGlobalGoal() : nullptr; goal && goal->getTransaction() == _trans_id)
                goal->cancel();
        }
    });
}

namespace {

void sortByDistance(std::vector<cMan*>& _men, Bool _descending) {
    if (_descending)
        std::stable_sort(_men.begin(), _men.end(), [](cMan* _a, cMan* _b) { return _a->getDistance() > _b->getDistance(); });
    else
        std::stable_sort(_men.begin(), _men.end(), [](cMan* _a, cMan* _b) { return _a->getDistance() < _b->getDistance(); });
}

} // namespace

void cTacticMap::sortMenByDistance(std::vector<cMan*>& _men, Int _src_point, Bool _descending) {
    guard("void cTacticMap::sortMenByDistance(std::vector<cMan*>& _men, Int _src_point, Bool _descending)", [&] {
        // One search walked back from the point for each speed off the roads, in place of one
        // search from every man.
        std::map<UInt, std::vector<Float>> costs;
        for (cMan* man : _men) {
            Float speed = getCrossCountrySpeed(man);
            if (!(speed > 0) || !std::isfinite(speed)) speed = 0.0f;
            std::vector<Float>& table = costs[std::bit_cast<UInt>(speed)];
            if (table.empty()) m_graph.getCostsTo(_src_point, speed, true, true, false, table);
            const Int from = man->getCurrentPoint();
            man->setDistance(from >= 0 && static_cast<std::size_t>(from) < table.size() ? table[static_cast<std::size_t>(from)]
                                                                                           : 100000.0f);
        }
        sortByDistance(_men, _descending);
    });
}

void cTacticMap::sortMenByDistance(std::vector<cMan*>& _men, const Vector2& _src_pos, Bool _descending) {
    guard("void cTacticMap::sortMenByDistance(std::vector<cMan*>& _men, const Vector2& _src_pos, Bool _descending)", [&] {
        const Float scroll = getScrollOffset();
        for (cMan* man : _men) {
            const Vector2 at(man->getPosition().x + scroll, man->getPosition().y);
            const Float dx = at.x - _src_pos.x;
            const Float dy = at.y - _src_pos.y;
            man->setDistance(std::sqrt(dx * dx + dy * dy));
        }
        sortByDistance(_men, _descending);
    });
}

void cTacticMap::getLoadingMen(std::vector<cMan*>& _men) {
    guard("void cTacticMap::getLoadingMen(std::vector<cMan*>& _men)", [&] {
        _men.clear();
        for (const auto& [serial, handle] : m_busyMen) {
            (void)serial;
            cFriendMan* man = handle.get();
            if (!man) continue;
            cGoal* goal = man->getGlobalGoal();
            if (!goal) throw "cTacticMap::getLoadingMen() - busy man hasn't goal";
            if (goal->getType() == GT_LOAD && !goal->isHeadingForSource()) _men.push_back(man);
        }
    });
}

Int cTacticMap::consumeResourcesFromLoadingMen(Int _cargo_type, Int _amount) {
    return guard("Int cTacticMap::consumeResourcesFromLoadingMen(Int _cargo_type, Int _amount)", [&]() -> Int {
        if (!cCargoStorage::isResourceType(_cargo_type)) return _amount;
        std::vector<cMan*> men;
        getLoadingMen(men);
        for (cMan* man : men) {
            if (_amount <= 0) break;
            Int& carried = man->getCargo()[_cargo_type];
            const Int take = std::min(_amount, carried);
            if (take <= 0) continue;
            carried -= take;
            _amount -= take;
            if (man->getCargo() == sResourceCargo()) man->waitTask(true);
        }
        return _amount;
    });
}

void cTacticMap::testWalkingMen() {
    guard("void cTacticMap::testWalkingMen()", [&] {
        // One flat table per frame, friends then enemies: the pairs read positions and sides
        // without a call. Only pairs closer than the larger of the two distances can do anything;
        // a sweep along x finds them, and they are handled in the order of the pairs of the list.
        struct sMeeting {
            cMan* man;
            Vector2 position;
            Bool isFriend;
        };
        static thread_local std::vector<sMeeting> table;
        static thread_local std::vector<UInt> byX;
        static thread_local std::vector<std::pair<UInt, UInt>> pairs;
        table.clear();
        for (const MEN_LIST* list : {&m_men, &m_enemies})
            for (const cViewHandle<cMan>& handle : *list)
                if (cMan* man = handle.get()) table.push_back(sMeeting{man, man->getPosition(), man->isFriend()});

        const Float pushOff = m_tuning.pushOffDistance;
        const Float ringOuter = m_passbyDistance;
        const Float ringInner = m_tuning.passbyBufferZone * m_passbyDistance;
        const Float reach = std::max(pushOff, ringOuter);
        const UInt count = static_cast<UInt>(table.size());
        byX.resize(count);
        for (UInt k = 0; k < count; ++k) byX[k] = k;
        std::sort(byX.begin(), byX.end(), [](UInt _a, UInt _b) {
            const Float xa = table[_a].position.x, xb = table[_b].position.x;
            return xa < xb || (xa == xb && _a < _b);
        });
        pairs.clear();
        for (UInt a = 0; a < count; ++a) {
            const Vector2& p = table[byX[a]].position;
            for (UInt b = a + 1; b < count; ++b) {
                const Vector2& q = table[byX[b]].position;
                const Float dx = q.x - p.x;
                if (dx * dx >= reach) break;
                const Float dy = q.y - p.y;
                if (dx * dx + dy * dy < reach) pairs.emplace_back(std::min(byX[a], byX[b]), std::max(byX[a], byX[b]));
            }
        }
        std::sort(pairs.begin(), pairs.end());

        const auto freeWalk = [](cMan* _man) -> cManWalkTask* {
            cManWalkTask* walk = _man->getWalkTask();
            if (!walk || walk->isPassingBy() || walk->isPushedOff() || walk->isPraying()) return nullptr;
            return walk;
        };
        const auto headOn = [](cManWalkTask* _a, cManWalkTask* _b) {
            return _a->getSrcPoint() == _b->getDstPoint() && _a->getDstPoint() == _b->getSrcPoint();
        };
        for (const auto& [first, second] : pairs) {
            const sMeeting& a = table[first];
            const sMeeting& b = table[second];
            const Float dx = b.position.x - a.position.x;
            const Float dy = b.position.y - a.position.y;
            const Float d2 = dx * dx + dy * dy;
            if (d2 < pushOff && a.isFriend != b.isFriend) {
                auto* enemy = dynamic_cast<cEnemyMan*>(a.isFriend ? b.man : a.man);
                if (enemy && enemy->canPushOff()) {
                    a.man->startPushOff(m_tuning.pushOffTime);
                    b.man->startPushOff(m_tuning.pushOffTime);
                }
                continue;
            }
            if (!(ringInner < d2 && d2 < ringOuter) || a.isFriend != b.isFriend) continue;
            cManWalkTask* walkA = freeWalk(a.man);
            cManWalkTask* walkB = walkA ? freeWalk(b.man) : nullptr;
            if (!walkB) continue;
            if (a.isFriend) {
                if (headOn(walkA, walkB)) a.man->exchangeGoals(b.man, false);
                else if (walkA->getSrcPoint() == walkB->getSrcPoint() && walkA->getDstPoint() != walkB->getDstPoint() &&
                         walkA->isCircling() && walkB->isCircling())
                    a.man->exchangeGoals(b.man, true);
            } else if (headOn(walkA, walkB)) {
                const Vector2 centre(a.position.x + 0.5f * dx, a.position.y + 0.5f * dy);
                walkA->startPassBy(centre);
                walkB->startPassBy(centre);
            }
        }
    });
}

void cTacticMap::rearrangeGoals(cFriendMan* _man) {
    guard("void cTacticMap::rearrangeGoals(cFriendMan* _man)", [&] {
        if (!_man) return;
        const MEN_SET busy = m_busyMen;
        for (const auto& [serial, handle] : busy) {
            (void)serial;
            cFriendMan* other = handle.get();
            if (!other || other == _man || !other->isWalking()) continue;
            cGoal* goal = other->getGlobalGoal();
            if (!goal) continue;
            const Int type = goal->getType();
            const Bool delivery = type == GT_DELIVERY || type == GT_MARKET_DELIVERY || type == GT_ROAD_DELIVERY ||
                                  type == GT_FENCE_DELIVERY || type == GT_BRIDGE_DELIVERY;
            const Int source = goal->getSrcPoint();
            if (!goal->isHeadingForSource() && !(source == -1 && !delivery)) continue;
            const Int target = source != -1 ? source : goal->getDstPoint();
            const Float mine = friendlyPathCost(_man, _man->getCurrentPoint(), target);
            const Float theirs = friendlyPathCost(other, other->getCurrentPoint(), target);
            if (mine < theirs && goal->assign(_man)) {
                _man->setGlobalGoal(goal);
                other->setGlobalGoal(nullptr);
                return;
            }
        }
    });
}
