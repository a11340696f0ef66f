// The level screen: its tuning, the graph's questions about the level, the level file and its
// background, the refresh passes and the lifecycle of a level.
//
//   construction and tuning ......... cTacticMap, ~cTacticMap, loadXML, readTuning
//   the graph's host ................ getBuildingType ... getCrossCountrySpeed
//   the level's objects ............. the set of buildings, start point, dragged road, recordings
//   the level file .................. levelElement, loadXmlLevel, createRoadAndFences, loadLevelBackground
//   refreshes ....................... update passes, updateView, onFenceBuilt, animateBackground
//   lifecycle ....................... initialize, clear, process, the ways out, saveBinLevel, input
#include "game/level/TacticMap.h"

#include "engine/core/BufferWriter.h"
#include "engine/core/Guard.h"
#include "engine/core/LogManager.h"
#include "engine/core/Profile.h"
#include "engine/core/Strings.h"
#include "engine/core/Timer.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Input.h"
#include "engine/resource/ResourceManager.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/Storage.h"
#include "game/buildings/Bridge.h"
#include "game/buildings/Building.h"
#include "game/buildings/StartPoint.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/GoalsList.h"
#include "game/level/LevelBackgroundObject.h"
#include "game/level/LevelCheck.h"
#include "game/level/LevelObject.h"
#include "game/level/LevelState.h"
#include "game/level/UpgradableUnit.h"
#include "game/level/Utils.h"
#include "game/level/WayPoint.h"
#include "game/men/FriendMan.h"
#include "game/men/Man.h"
#include "game/roads/BridgeRoad.h"
#include "game/roads/DamagedRoad.h"
#include "game/roads/DraggedRoad.h"
#include "game/roads/EnemyBridgeRoad.h"
#include "game/roads/EnemyFence.h"
#include "game/roads/Fence.h"
#include "game/roads/PlayerBridgeRoad.h"
#include "game/roads/PlayerFence.h"
#include "game/roads/Road.h"
#include "game/roads/RoadEnemy.h"
#include "game/shell/Game.h"
#include "game/shell/GameMenu.h"
#include "game/shell/MainMenu.h"
#include "game/shell/StrategicMap.h"
#include "game/shell/TutorialManager.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Engine;

namespace {

constexpr eControl KEY_ESCAPE = static_cast<eControl>(0x01);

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
        iXML* document = cResourceManager::instance()->getXML(DOCUMENT);
        try {
            loadXML(document);
        } catch (...) {
            document->release();
            throw;
        }
        document->release();
    });
}

cTacticMap::~cTacticMap() noexcept {
    if (cInput* input = cInput::instance()) input->unbind(KEY_ESCAPE, ControlHandler{&cTacticMap::onEscape, this});
    delete m_goalsList;
    m_goalsList = nullptr;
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
            iXML* document = cResourceManager::instance()->getXML(cControlPanel::DOCUMENT);
            try {
                panel->loadXML(document);
            } catch (...) {
                document->release();
                throw;
            }
            document->release();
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

// The men carry no way point of their own yet, so none of them waits anywhere.
void cTacticMap::getWaitingMenPoints(std::vector<Int>& _out) { _out.clear(); }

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

Float cTacticMap::getCrossCountrySpeed(const cMan* _man) {
    (void)_man;
    return 1.0f;
}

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

void cTacticMap::getLoadingMen(std::vector<cMan*>& _men) const {
    _men.clear();
    for (const cViewHandle<cMan>& man : m_loadingMen)
        if (cMan* alive = man.get()) _men.push_back(alive);
}

void cTacticMap::setLoadingMen(const std::vector<cMan*>& _men) { m_loadingMen.assign(_men.begin(), _men.end()); }

void cTacticMap::updateGlobalResources(Bool _force) {
    guard("void cTacticMap::updateGlobalResources(Bool _force)", [&] {
        // Only the latest are kept: every refresh of a long level records one.
        if (m_globalResourceUpdates.size() >= 256) m_globalResourceUpdates.erase(m_globalResourceUpdates.begin());
        m_globalResourceUpdates.push_back(_force);
        updateUpgradableUnits();
    });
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
        iXML* document = cResourceManager::instance()->getXML(LEVEL_FILE);
        try {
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
        } catch (...) {
            document->release();
            throw;
        }
        document->release();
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
        iXML* document = cResourceManager::instance()->getXML(LEVEL_FILE);
        try {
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
        } catch (...) {
            document->release();
            throw;
        }
        document->release();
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
        if (cDraggedRoad* road = getDraggedRoad()) {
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
        try {
            m_level = profileValues["CurrentLevel"];
            const Float offset = getScrollOffset();
            if (offset != 0) dragRegisteredControls(Vector2(offset, 0));
            setScrollOffset(0);
            // The factory's counters count from here.
            m_statistics.fill(0);
            loadXmlLevel();
            generateConnectionMap();
            m_levelCompleted = false;
            m_globalCargo = sResourceCargo();
            loadLevelBackground();
            setMapWidth(m_levelSize.x);
            iGraphics* graphics = iGraphics::instance();
            m_widerThanScreen = m_levelSize.x > static_cast<Float>(graphics ? graphics->getWidth() : 800);
            delete m_goalsList;
            m_goalsList = new cGoalsList();
            updateView(false);
            show();
            disable();
        } catch (...) {
            reportFailedLevel();
            return;
        }
        cTutorialManager* tutorial = cTutorialManager::instance();
        m_savedTutorialFlag = tutorial && tutorial->getEnable();
        if (tutorial) tutorial->setEnable(false);
        // No zoom to wait for: what follows its end happens at once.
        if (cStrategicMap* map = cStrategicMap::instance()) {
            map->hide();
            map->disable();
        }
        absoluteEnable();
        enable();
        if (cControlPanel* panel = getControlPanel()) {
            panel->enable();
            panel->show();
        }
        m_dialogOpen = false;
        m_notRunning = false;
        bindAll();
        if (tutorial) tutorial->setEnable(m_savedTutorialFlag);
        if (cStartPoint* start = getStartPoint()) start->startCaravan();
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
    if (cStrategicMap* map = cStrategicMap::instance()) {
        map->show();
        map->enable();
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
        m_dialogOpen = true;
        unbindAll();
        m_targetMode = false;
        deleteDraggedRoad();
        for (const cViewHandle<cMan>& handle : MEN_LIST(m_men))
            if (cMan* man = handle.get()) man->destroyMe();
        m_men.clear();
        deleteEnemies();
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
        m_startPoint.reset();
        delete m_goalsList;
        m_goalsList = nullptr;
        if (cControlPanel* panel = getControlPanel()) panel->hide();
    });
}

void cTacticMap::process() {
    guard("void cTacticMap::process()", [&] {
        if (!m_zoomIn && !m_zoomOut) cCenteredScrollBack::process();
        else cBack::process();
        const Float dt = cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f;
        animateBackground(dt);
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
        if (m_graphOnly) return;
        cGame* game = cGame::instance();
        const Int level = profileValues["CurrentLevel"];
        if (!game || level < 0) return;
        cLevelState* state = game->getLevelState(level);
        if (!state) state = game->createSavedLevel(level);
        state->getBytes().clear();
        std::unique_ptr<cBufferWriter> writer(state->createWriter());
        short completed = m_levelCompleted ? 1 : 0;
        std::vector<cBridge*> bridges;
        cUtils::getLevelBridges(bridges);
        Int count = static_cast<Int>(bridges.size());
        *writer << completed << count;
        for (cBridge* bridge : bridges) {
            Int mark = bridge->getMark(true);
            *writer << mark;
        }
        Int previous = -1;
        if (const cStartPoint* start = getStartPoint()) previous = start->getPrevLevel();
        *writer << previous;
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

void cTacticMap::onEscape(cView*) {
    guard("static void cTacticMap::onEscape(cView* _view)", [&] {
        cTacticMap* map = instance();
        if (!map || map->m_notRunning || map->m_dialogOpen) return;
        map->showGameMenu();
    });
}

// ---- stand-ins until the men's queries are built ---------------------------------------------------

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
        return man;
    });
}

cArrangementUnit* cTacticMap::getArrangementUnit(Int _point) {
    POINT_TABLE& points = getPoints();
    if (_point < 0 || _point >= static_cast<Int>(points.size())) return nullptr;
    sPointInfo& point = points[static_cast<size_t>(_point)];
    if (auto* unit = dynamic_cast<cArrangementUnit*>(point.building)) return unit;
    return point.wayPoint;
}
