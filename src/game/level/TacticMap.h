// cTacticMap: the level screen and the owner of the running level. A scrolling level map made once
// with the world map; each level is built into it from "LevelMap.lvl" (graph, way points,
// buildings, roads, fences, bridge roads, background), played and cleared. It owns the level's
// graph (and answers the graph's questions about the level's objects), the set of all buildings,
// the men lists, the goal list and the tuning of "GameUI/TacticMap.xml".
// Its implementation is split by concern over the TacticMap*.cpp files beside this header;
// TacticMapInternal.h lists them and holds what they share.
//
//   tuning and the sixteen get/set pairs ... loadXML, sTuning, getAntiGlueDistance ... getGraphOnly
//   the graph ............................. getGraph, PATH_HOLDER, the forwarded searches, iLevelGraphHost
//   the level's objects ................... the set of buildings, men, background lists, start point
//   loading ............................... loadXmlLevel, createRoadAndFences, loadLevelBackground
//   refreshes ............................. update passes, updateView, onFenceBuilt, updateUpgradableUnits
//   queries ............................... isRoadBetween ... getRoadPlan: what joins or stands on points,
//                                           providers, the stock, fence and bridge ends, goals, plans
//   men ................................... the sets, limits, setUpInitMan, sorts, loading men, meetings
//   lifecycle ............................. initialize, clear, process, the ways out, saveBinLevel
//   global resources ...................... updateGlobalResources, consumeGlobalResources, buyMan, products
//   the zoom .............................. the zoom into a level and back out, the pause flags
//   the ways out .......................... replay, world map, next level, menus, going back, handlers
//   the frame ............................. idle men, clouds, birds, the goal dispatcher
//   the level's state ..................... saving and restoring the running level
//   map input ............................. dragged road, map drag, proposals, roads lost
//   targets ............................... the catapult's targets, the flying icons
//   the trace channel and the goal graveyard  trace, buryGoal, emptyGoalGraveyard
#pragma once

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Picture.h"
#include "engine/ui/ViewHandle.h"
#include "game/level/CenteredScrollBack.h"
#include "game/level/graph/LevelGraph.h"
#include "game/level/graph/LevelGraphHost.h"
#include "game/level/graph/ResourceCargo.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace Engine {
enum eControl : UInt;
}
class aTarget;
class cArrangementUnit;
class cBridge;
class cBridgeRoad;
class cBuilding;
class cCatapult;
class cControlPanel;
class cDraggedRoad;
class cFence;
class cFriendMan;
class cGoal;
class cGoalsList;
class cLevelObject;
class cMan;
class cMarketTask;
class cNewLevelEffect;
class cRoad;
class cRoadPlan;
class cStartPoint;

class cTacticMap : public cCenteredScrollBack, public Engine::cSingleton<cTacticMap>, public iLevelGraphHost {
public:
    static constexpr const char* DOCUMENT = "GameUI/TacticMap.xml";
    static constexpr const char* LEVEL_FILE = "LevelMap.lvl";
    // The level's statistics: nine counters (36 bytes in the level's state); the factory counts
    // the shops, ports and bunkers made.
    static constexpr Int STATISTICS_COUNT = 9;
    // STAT_ENEMY_ATTACKS: the enemies' thefts, cut roads and exploded bombs; STAT_MAX_MEN: the start
    // point's largest number of men.
    enum : Int {
        STAT_SHOP_DEALS = 0,
        STAT_PORT_DEALS = 1,
        STAT_ENEMY_ATTACKS = 2,
        STAT_MEN_BOUGHT = 3,
        STAT_SHOPS = 4,
        STAT_PORTS = 5,
        STAT_BUNKERS = 6,
        STAT_MEN_CREATED = 7,
        STAT_MAX_MEN = 8
    };
    using STATISTICS = std::array<Int, STATISTICS_COUNT>;

    using PATH_HOLDER = cLevelGraph::PATH_HOLDER;
    using POINT_TABLE = cLevelGraph::POINT_TABLE;
    using iBreadthSearchVisitor = cLevelGraph::iBreadthSearchVisitor;
    using NFP_Visitor = cLevelGraph::NFP_Visitor;
    using NCP_Visitor = cLevelGraph::NCP_Visitor;
    // The level's set of all buildings, ordered by their views' creation serials so that walks
    // and saves repeat exactly.
    using BUILDING_SET = std::map<LongLong, cBuilding*>;
    using CONTROL_LIST = std::vector<Engine::cViewHandle<Engine::cControl>>;
    using MEN_LIST = std::vector<Engine::cViewHandle<cMan>>;

    // Becomes the instance (a second level screen throws "Object already exist."), creates the
    // game menu (a hidden root view), the control panel (a hidden child) and the six pictures,
    // then reads "GameUI/TacticMap.xml". The creator hides and disables the screen.
    explicit cTacticMap(Engine::cView* _parent = nullptr);
    // Deletes the goal list, empties the lists and the set, unbinds Escape; the children go with
    // the view.
    ~cTacticMap() noexcept override;

    // ---- tuning ----
    // The scrolling map's keys, then the root's tuning keys (each absent key keeps its value),
    // "RoadCost" into the road cost, the six pictures from their elements ("IdolIcon",
    // "CatapultIcon", "DeepWater", "BottomTile", "NearshoreWater", "TopTile"), all six hidden, the
    // land-tile texts, and last "GameUI/ControlPanel.xml" into the control panel.
    void loadXML(Engine::iXML* _xml_doc) override;

    // The tuning keys that no get/set pair holds; the distances are kept squared, the bridge times
    // already multiplied by the zoom time, and a game-speed period of 0 becomes 1 so that its
    // derived rate stays finite.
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
    // The map's perspective pitch in radians ("global_pitch" in degrees); tests change it.
    Float getGlobalPitch() const { return m_globalPitch; }
    void setGlobalPitch(Float _pitch) { m_globalPitch = _pitch; }
    // The price of one road tile ("RoadCost").
    const sResourceCargo& getRoadCost() const { return m_roadCost; }
    // The land tiles' paths: the base folder and the prefixes of the top and bottom pictures.
    const String& getLandBaseDir() const { return m_landBaseDir; }
    const String& getTopTilePrefix() const { return m_topTilePrefix; }
    const String& getBottomTilePrefix() const { return m_bottomTilePrefix; }

    // The sixteen get/set pairs: each getter answers its field, each setter copies the value in.
    virtual Float& getAntiGlueDistance() { return m_antiGlueDistance; }
    virtual void setAntiGlueDistance(const Float& _value) { m_antiGlueDistance = _value; }
    virtual Float& getAntiGlueSpeed() { return m_antiGlueSpeed; }
    virtual void setAntiGlueSpeed(const Float& _value) { m_antiGlueSpeed = _value; }
    // "Size" of the level file.
    virtual Engine::Vector2& getLevelSize() { return m_levelSize; }
    virtual void setLevelSize(const Engine::Vector2& _value) { m_levelSize = _value; }
    // Nothing of the level reads it.
    virtual Bool& getSpareFlag() { return m_spareFlag; }
    virtual void setSpareFlag(const Bool& _value) { m_spareFlag = _value; }
    virtual Bool& getCloudsEnabled() { return m_cloudsEnabled; }
    virtual void setCloudsEnabled(const Bool& _value) { m_cloudsEnabled = _value; }
    virtual Float& getTasksProcessDelay() { return m_tasksProcessDelay; }
    virtual void setTasksProcessDelay(const Float& _value) { m_tasksProcessDelay = _value; }
    virtual Bool& getBirdsEnabled() { return m_birdsEnabled; }
    virtual void setBirdsEnabled(const Bool& _value) { m_birdsEnabled = _value; }
    virtual Float& getRoadBuildingSpeed() { return m_roadBuildingSpeed; }
    virtual void setRoadBuildingSpeed(const Float& _value) { m_roadBuildingSpeed = _value; }
    // A catapult is choosing its target.
    virtual Bool& getTargetMode() { return m_targetMode; }
    virtual void setTargetMode(const Bool& _value) { m_targetMode = _value; }
    // Idol places, catapult places are proposed.
    virtual Bool& getIdolsShown() { return m_idolsShown; }
    virtual void setIdolsShown(const Bool& _value) { m_idolsShown = _value; }
    virtual Bool& getCatapultsShown() { return m_catapultsShown; }
    virtual void setCatapultsShown(const Bool& _value) { m_catapultsShown = _value; }
    // The level has been finished at its bridge.
    virtual Bool& getLevelCompleted() { return m_levelCompleted; }
    virtual void setLevelCompleted(const Bool& _value) { m_levelCompleted = _value; }
    virtual Float& getCloudTimer() { return m_cloudTimer; }
    virtual void setCloudTimer(const Float& _value) { m_cloudTimer = _value; }
    // True unless a level runs: from the moment it was handed over until it is cleared.
    virtual Bool& getNotRunning() { return m_notRunning; }
    virtual void setNotRunning(const Bool& _value) { m_notRunning = _value; }
    // The pass-by distance, squared.
    virtual Float& getPassbyDistance() { return m_passbyDistance; }
    virtual void setPassbyDistance(const Float& _value) { m_passbyDistance = _value; }
    // Only the graph is loaded: no way points, buildings, roads, fences or placed objects; no
    // saving and no going back.
    virtual Bool& getGraphOnly() { return m_graphOnly; }
    virtual void setGraphOnly(const Bool& _value) { m_graphOnly = _value; }

    // ---- further state ----
    // Where leaving leads: a level id, -2 the world map, -1 the closing comics.
    Int getNextLevel() const { return m_nextLevel; }
    Bool getReplay() const { return m_replay; }
    // A menu or dialog covers the map: Escape does nothing.
    Bool getDialogOpen() const { return m_dialogOpen; }
    void setDialogOpen(Bool _open) { m_dialogOpen = _open; }
    // The tutorial's active flag, put aside while the level is entered.
    Bool getSavedTutorialFlag() const { return m_savedTutorialFlag; }
    Float getZoomRemaining() const { return m_zoomRemaining; }
    Bool isZoomingIn() const { return m_zoomIn; }
    Bool isZoomingOut() const { return m_zoomOut; }
    Bool getBridgesShown() const { return m_bridgesShown; }
    // The level's width exceeds the screen's.
    Bool isWiderThanScreen() const { return m_widerThanScreen; }
    // The level's statistics, zeroed when a level starts from its file.
    STATISTICS& getStatistics() { return m_statistics; }
    Int getLevel() const { return m_level; }

    // The level's book of goods that left every holder by design, per resource type: consumed (a
    // payment, a step's goods used up) and dropped (what a unit could not take in), and of goods that
    // came into the level (a market deal's goods received, a mill's product). With what the stores,
    // the men and the units hold, it accounts for every unit of goods of the running level: held +
    // consumed + dropped - gained stays constant; zeroed whenever a level is entered. A type outside
    // 0 to 4 books nothing. Goods taken are those enemies carried off the level (counted when the
    // enemy who carries them leaves it): held + consumed + dropped + taken - gained stays constant.
    using GOODS_BOOK = std::array<LongLong, sResourceCargo::COUNT>;
    void bookConsumedGoods(Int _type, Int _amount);
    void bookDroppedGoods(Int _type, Int _amount);
    void bookGainedGoods(Int _type, Int _amount);
    void bookTakenGoods(Int _type, Int _amount);
    const GOODS_BOOK& getConsumedGoods() const { return m_consumedGoods; }
    const GOODS_BOOK& getDroppedGoods() const { return m_droppedGoods; }
    const GOODS_BOOK& getGainedGoods() const { return m_gainedGoods; }
    const GOODS_BOOK& getTakenGoods() const { return m_takenGoods; }

    // The six pictures, children of the map: icons of the idol and catapult proposals and the
    // prototypes of the background's deep water, bottom tile, nearshore water and top tile.
    Engine::cPicture* getIdolIcon() const { return m_idolIcon.get(); }
    Engine::cPicture* getCatapultIcon() const { return m_catapultIcon.get(); }
    Engine::cPicture* getDeepWater() const { return m_deepWater.get(); }
    Engine::cPicture* getBottomTile() const { return m_bottomTile.get(); }
    Engine::cPicture* getNearshoreWater() const { return m_nearshoreWater.get(); }
    Engine::cPicture* getTopTile() const { return m_topTile.get(); }
    cControlPanel* getControlPanel() const;

    // ---- the graph ----
    cLevelGraph& getGraph() { return m_graph; }
    POINT_TABLE& getPoints() { return m_graph.getPoints(); }
    void createWaypoints() { m_graph.createWaypoints(); }
    void generateConnectionMap() { m_graph.generateConnectionMap(); }
    void generatePlayerConnectionMap(Int _base_connected) { m_graph.generatePlayerConnectionMap(_base_connected); }
    void generateEnemyConnectionMap(Int _base_connected) { m_graph.generateEnemyConnectionMap(_base_connected); }
    Int getTotalPoints() const { return m_graph.getTotalPoints(); }
    Int getFreePoints() const { return m_graph.getFreePoints(); }
    Int getOccupiedPoints() const { return m_graph.getOccupiedPoints(); }
    Float getFreePointFactor() const { return m_graph.getFreePointFactor(); }
    Float getOccupiedPointFactor() const { return m_graph.getOccupiedPointFactor(); }
    Int getPointCapacity(Int _point) { return m_graph.getPointCapacity(_point); }
    Int breadthSearch(Int _start, iBreadthSearchVisitor* _visitor) { return m_graph.breadthSearch(_start, _visitor); }
    Int findNearestFreePoint(Int _point) { return m_graph.findNearestFreePoint(_point); }
    Int findNearestConnectedPoint(Int _point) { return m_graph.findNearestConnectedPoint(_point); }
    void resetPathInfo(Int _start) { m_graph.resetPathInfo(_start); }
    void copyPoints(std::vector<sPointInfo*>& _points) { m_graph.copyPoints(_points); }
    Bool getBestPath(Int _src, Int _dst, PATH_HOLDER& _path, Float _speed, Bool _for_player, Bool _avoid_fences,
                     Bool _avoid_idols) {
        return m_graph.getBestPath(_src, _dst, _path, _speed, _for_player, _avoid_fences, _avoid_idols);
    }
    Bool getBestPathByRoads(const cMan* _man, Int _src, Int _dst, PATH_HOLDER& _path, Bool _for_player,
                            Bool _avoid_fences, Bool _avoid_idols) {
        return m_graph.getBestPathByRoads(_man, _src, _dst, _path, _for_player, _avoid_fences, _avoid_idols);
    }
    Bool getBestPathForDraggedRoad(Int _from, Int _to, PATH_HOLDER& _path) {
        return m_graph.getBestPathForDraggedRoad(_from, _to, _path);
    }
    Bool getBestPathForRoadPlan(Int _src, PATH_HOLDER& _path) { return m_graph.getBestPathForRoadPlan(_src, _path); }
    Bool getPathFromTargetPoint(Int _start_point, sPointInfo* _target, PATH_HOLDER& _path) {
        return m_graph.getPathFromTargetPoint(_start_point, _target, _path);
    }
    Int getShipPath(Int _from, PATH_HOLDER& _path) { return m_graph.getShipPath(_from, _path); }
    Float getPathLength(const PATH_HOLDER& _path) { return m_graph.getPathLength(_path); }
    Float getPathLength(Int _src, Int _dst) { return m_graph.getPathLength(_src, _dst); }

    // What the graph asks of the level: the building on a point (-1 none), an idol there, the
    // buildings of the set with their under points, the men count, the waiting men's points,
    // the connection refresh of every way point and then every building, a new way point.
    Int getBuildingType(Int _point) override;
    Bool hasIdol(Int _point) override;
    void getBuildings(std::vector<sGraphBuilding>& _out) override;
    // While the start point's men are not born its "MenAmount" (0 without a start point),
    // afterwards the size of the men list.
    Int getMenAmount() override;
    Int getMenAmount() const;
    void getWaitingMenPoints(std::vector<Int>& _out) override;
    void updateWayPointConnections() override;
    void updateBuildingConnections() override;
    cWayPoint* createWayPoint(Int _point, Bool _idol_allowed, Bool _catapult_allowed) override;
    Float getCrossCountrySpeed(const cMan* _man) override;

    // ---- the level's objects ----
    // Every building enters the set when it is made and leaves it when it is destroyed.
    const BUILDING_SET& getBuildingSet() const { return m_buildings; }
    void addBuilding(cBuilding* _building);
    void removeBuilding(cBuilding* _building);
    // The friendly men in creation order, and the enemy men.
    MEN_LIST& getMen() { return m_men; }
    MEN_LIST& getEnemies() { return m_enemies; }
    // The background: the pictures advanced every frame (deep water, nearshore water, placed
    // objects) and those whose alpha the zoom drives (deep water, bottom tiles, nearshore water).
    const CONTROL_LIST& getAnimatedBackground() const { return m_animatedBackground; }
    const CONTROL_LIST& getBackgroundControls() const { return m_backgroundControls; }
    // The level's start point, remembered by the factory; none while it is not alive.
    cStartPoint* getStartPoint() const;
    void setStartPoint(cLevelObject* _point);
    // The road being dragged, none while none is.
    cDraggedRoad* getDraggedRoad() const;
    void setDraggedRoad(cDraggedRoad* _road);

    // The cached stock (the level's queries recount it); tests set it.
    void setGlobalCargo(const sResourceCargo& _cargo) { m_globalCargo = _cargo; }

    // The running level's pending goals: made by initialize, deleted by clear and the destructor
    // (the goals still in it are not); none while no level runs.
    cGoalsList* getGoalsList() const { return m_goalsList; }
    // Where the map is shown: zero except while the level zooms. A map position p is shown at
    // p - view offset - (scroll offset, 0).
    const Engine::Vector2& getViewOffset() const { return m_viewOffset; }
    void setViewOffset(const Engine::Vector2& _offset) { m_viewOffset = _offset; }

    // ---- loading ----
    // The current level ("CurrentLevel") of "LevelMap.lvl", checked first (a level that fails the
    // check builds nothing), then: its size, the point table, the arcs, the way points, the
    // buildings and the roads, fences and bridge roads of the arcs.
    void loadXmlLevel();
    // One object per joined pair of points, the arc stored at the smaller index deciding.
    void createRoadAndFences();
    // The current level's "BackGround": deep water, land tiles (three pictures each) and placed
    // objects, into the two background lists.
    void loadLevelBackground();

    // ---- refreshes ----
    void updateBuildings(Bool _hide);
    void updateDamagedRoads();
    // The damaged roads, then the roads, then the enemy roads.
    void updateRoads(Bool _hide);
    void updateFences(Bool _player, Bool _enemy, Bool _hide);
    void updateBridgeRoads(Bool _player, Bool _enemy, Bool _hide);
    void updateWayPoints(Bool _hide);
    // Every enemy man destroyed, the list emptied.
    void deleteEnemies();
    // The buildings, the player's fences and bridge roads, the damaged roads.
    void updateUpgradableUnits();
    // After a fence or bridge road was built or degraded: fences, bridge roads and roads refresh
    // and every walking man checks his path again.
    void onFenceBuilt();
    // Every picture of the animated background advances by the frame time.
    void animateBackground(Float _dt);
    // After a change of the graph: connection maps, stocks, roads, enemy fences and bridge roads,
    // way points and men refresh.
    void updateView(Bool _hide);
    // The road being dragged is removed.
    void deleteDraggedRoad();

    // ---- lifecycle ----
    // Builds the level that "CurrentLevel" names from its level file and hands over to it at
    // once: the world map hidden and disabled, the map and its panel shown and enabled, the
    // handlers bound, the start caravan started. A level that cannot be built is cleared, its
    // error logged to "error" and shown in a message box; the world map stays shown and enabled.
    void initialize(Bool _replay);
    // Empties the level: not running, a dialog counts as open, the handlers unbound; men,
    // buildings, roads, fences, bridge roads, way points and background objects discarded; the
    // graph and the goal list gone, the panel hidden.
    void clear();
    // One frame of the level: edge scrolling (not while zooming), a random free man's idle
    // gesture, the cloud roll, the bird roll, the background animation, the men's meetings and the
    // goal dispatcher, in this order.
    void process() override;
    // Opens the game menu over the paused level: every way point's road plan dropped, the level and
    // its panel disabled, a dialog open, the handlers unbound, the menu faded in.
    void showGameMenu();
    // Starts the level again from its level file after the zoom out: the temporary objects removed,
    // the panel hidden, the world map shown under the zoom; nothing is saved.
    void replayLevel();
    // Leaves the level for the main menu: its state and the profile save file written, the world
    // map and the game object (with the level and its panel) discarded, a main menu created.
    void showMainMenu();
    // Back to the world map: the level's flags on the world map, its state written, the tutorial
    // switch put aside, the zoom out with the world map shown under it; its end clears the level
    // and gives the world map back with its interface.
    void showStrategicMap();
    // Settles the level's goods and writes its state into its record of the game object (made when
    // there is none): what the friendly men carry goes where their goals' cancels put it, goods
    // delivered to road segments under construction, fences and bridge roads are booked as dropped,
    // the temporary objects go (the enemies' bags booked as taken), then fields 1 to 12. Nothing
    // while the graph-only flag is set.
    void saveBinLevel();

    // The map's four mouse handlers bound (with the map as their view) or removed; counted.
    void bindAll();
    void unbindAll();
    Int getBindAllCount() const { return m_bindAllCount; }
    Int getUnbindAllCount() const { return m_unbindAllCount; }
    Bool isBound() const { return m_bound; }

    // The release of Escape: the game menu, unless no level runs, a dialog is open, a zoom runs or
    // a tip points at a control.
    static void onEscape(Engine::cView* _view);

    // ---- queries ----
    // What joins two points: a road when one building stands on both, a player road joins them,
    // or (unless player only) an enemy road does. A road joins (p1, p2) built either way; -1 is a
    // wildcard in one place only: (p1, -1) matches a road whose first end is p1, (-1, p2) one
    // whose second end is p2.
    Bool isRoadBetween(Int _p1, Int _p2, Bool _player_only);
    // A player fence (or, unless player only, an enemy fence) with these ends in either order,
    // built or only planned.
    Bool isFenceBetween(Int _p1, Int _p2, Bool _player_only);
    // The player's (enemy: the enemy's) road with these ends in either order, else none.
    cRoad* findRoadByPoints(Int _p1, Int _p2, Bool _enemy);
    // The fence with these ends in either order, else none; for the player's fences a second
    // point of -1 matches any fence with the first point at either end.
    cFence* findFenceByPoints(Int _p1, Int _p2, Bool _enemy);
    // The building on the point (none if none) and, through the out parameter when given, the
    // point's way point; none of either outside the point table.
    cBuilding* getPointObjects(Int _point, cWayPoint** _way_point);
    // The building on the point; without one the catapult, else the idol, proposed on its way
    // point (at level 0); else none (also outside the table).
    cLevelObject* getLevelObject(Int _point);
    // The waiting men of the point: its building's, else its way point's; none outside the table.
    cArrangementUnit* getArrangementUnit(Int _point);
    // The first bridge (the level's exit) of the set of buildings, else none.
    cBridge* getBridgeBuilding();
    // The point under a map position: the first building of the set hit gives its way point, else
    // the first way point hit; -1 when nothing is.
    Int getPointByPosition(const Engine::Vector2& _pos);
    // Appends every player-connected storage building (start point, warehouse, the four mills)
    // that a friendly path reaches from the source, each given the path's cost as its distance,
    // sorted nearest first (ties keep the set's order). Stock is not looked at.
    void getSortedResourceProviders(std::vector<cBuilding*>& _buildings, Int _src_point);
    // The nearest player-connected start point or warehouse (with free space when asked) that the
    // man reaches from the source; the first of strictly smallest cost, none when none is reached.
    cBuilding* getClosestWarehouse(cMan* _man, Int _src, Bool _need_free_space);
    // The level's stock: with force recounted (and the total capacity with it) over every
    // player-connected storage building and the goods of the loading men; without, the cache. A
    // const map answers the cache.
    sResourceCargo getGlobalCargo(Bool _force);
    sResourceCargo getGlobalCargo(Bool _force) const;
    // The stores' capacity as last recounted.
    Int getTotalCapacity() const { return m_totalCapacity; }
    // The end point of the fence's plan (the fences joined to it) that the man reaches from the
    // source most cheaply, the lower index on ties; -1 when he reaches none.
    Int findClosestFencePoint(cMan* _man, Int _src, cFence* _fence, Bool _is_for_player);
    // The same over the ends of the bridge road's plan, always for the player.
    Int findClosestBridgePoint(cMan* _man, Int _src, cBridgeRoad* _bridge);
    // A goal of the type waits in the goal list or is held by a busy man.
    Bool isAnyGoalOfType(Int _type);
    // The pending goals of transactions not yet begun are cancelled and deleted.
    void clearGoalList();
    // For each upgrade plan still on sale on this level, the market task that sells it.
    using PLAN_MAP = std::map<Int, cMarketTask*>;
    PLAN_MAP& getPlanMap() { return m_planMap; }
    // The task selling the plan, else none.
    cMarketTask* getUpgradeTask(Int _product_id);
    // The plan has been bought: it leaves the map.
    void removeUpgrade(Int _product_id);
    // A road plan from the source to the destination, or with -1 to the nearest player-connected
    // point; none when no path of two points or more is found. The caller owns it.
    cRoadPlan* getRoadPlan(Int _src_point, Int _dst_point);
    // ---- end of the queries ----

    // ---- men ----
    // The friendly men without a goal and those with one, each by creation serial; men who died
    // are dropped when a set is read.
    using MEN_SET = std::map<LongLong, Engine::cViewHandle<cFriendMan>>;
    MEN_SET& getFreeMen();
    MEN_SET& getBusyMen();
    // The man leaves the busy set and enters the free set; setBusyMan the reverse.
    void setFreeMan(cFriendMan* _man);
    void setBusyMan(cFriendMan* _man);
    // A new friendly man (the factory's type 19, a child of the map) on the point: appended to the
    // men list, his current point set, his initial state, the panel's men count refreshed, the
    // men set up counted. Returns him.
    cFriendMan* setUpInitMan(Int _point);
    // A man may be added once the start point's men are born and the men list is shorter than
    // its "MaxAmount" (below 1: no limit); false without a start point.
    Bool canAddMan();
    // Not graph-only, a man may be added and the cached stock covers the start point's "ManCost".
    Bool canBuyMan();
    // The men of the list standing on the point without any task.
    Int getIdleMenAmountAtPoint(Int _point);
    // No man waits under a port, a player catapult, an idol or a player fence.
    static Bool canWaitAtObjectType(Int _type);
    // Every busy man (over a copy of the set) whose goal is independent has it cancelled; the
    // second form: every busy man whose goal belongs to the transaction.
    void freeBusyMen();
    void freeBusyMen(Long _trans_id);
    // Stores each man's friendly path cost from his current point to the source (100000 without a
    // path) as his distance and sorts by it, nearest first or (descending) farthest first; ties
    // keep their order.
    void sortMenByDistance(std::vector<cMan*>& _men, Int _src_point, Bool _descending = false);
    // The same with the straight distance to a map position (the man's x taken with the scroll).
    void sortMenByDistance(std::vector<cMan*>& _men, const Engine::Vector2& _src_pos, Bool _descending = false);
    // The busy men whose load goal no longer heads for its source (the list is replaced); a busy
    // man without a goal throws.
    void getLoadingMen(std::vector<cMan*>& _men);
    // Takes up to the amount of the cargo type from the loading men in their order, sends a man
    // left empty to wait, and returns what is still missing.
    Int consumeResourcesFromLoadingMen(Int _cargo_type, Int _amount);
    // Every frame: men that meet push each other off, exchange goals or step aside.
    void testWalkingMen();
    // A man became free: he takes over the goal of a busy man farther from it, if any accepts him.
    void rearrangeGoals(cFriendMan* _man);
    // ---- end of the men ----

    // ---- global resources, products and buying men ----
    // The stock counted again (force) or taken from the cache, shown on the panel with the men
    // count and the capacity; then the panel's refresh, the upgradable units and every shown road
    // plan's affordability.
    void updateGlobalResources(Bool _force);
    // The man's price, whether one may be bought, the men limit, the idol and catapult plans owned,
    // the panel redrawn; nothing while only the graph is loaded.
    void updateControlPanel();
    // Pays the price from the stores nearest to the point (by path over roads), then from the men
    // carrying loaded goods, and counts the stock again. When all of them together cannot cover
    // the price nothing is taken and the answer is false.
    Bool consumeGlobalResources(const sResourceCargo& _price, Int _under_point);
    // One man bought at the start point when the level allows it and he is paid; the panel is
    // refreshed in every case. Nothing while only the graph is loaded.
    void buyMan();
    // The player's right click: the orders not yet begun are dropped, the independent goals of the
    // busy men cancelled, the stock counted again.
    void clearTasks();
    // The profile's count of a product ("Product" and the id): added to, set, read. Adding an
    // upgrade plan (1 to 33) takes it off sale on this level. An id never set reads 0 and is
    // created; a negative id reads 0 and creates nothing.
    void addProduct(Int _product_id, Int _amount);
    void setProduct(Int _product_id, Int _value);
    Int getProduct(Int _product_id);
    // A market's tasks by id, in that order: each upgrade plan not yet sold sets the product's
    // count to 0 (a plan not bought on this level must be bought again) and is put on sale; a
    // later task of one id replaces an earlier one.
    void saveUpgrades(const std::map<String, cMarketTask*>& _schedule);

    // ---- the zoom: the zoom into a level and back out, the pause flags ----
    // The zoom into the current level from its world-map node: the world map's interface hidden,
    // one record per shown view of the level started in miniature at the node, the background
    // transparent, the bridges hidden, the world map's own zoom begun. A level without a node
    // zooms from the screen's centre at scale 1.
    void startNewLevelEffect();
    // The zoom back out into the node (moved by the scroll): the records set up to run backwards,
    // the background opaque, the world map's zoom jumped to its end; "level_completed" plays.
    void startNewLevelEffectBack();
    // The view's absolute process, then one zoom step of the frame time while a zoom runs.
    void absoluteProcess() override;
    // One step of the zoom-in; its end restores every view and starts play (initAfterAppear).
    void rollIncreaseEffect(Float _dt);
    // One step of the zoom-out; its end empties the background and the level (clearAfterDisappear).
    void rollDecreaseEffect(Float _dt);
    // Play starts: the world map hidden and disabled, the map and its panel enabled, dispatching
    // on, running, the handlers bound, the panel refreshed, the caravan started (or, on a level
    // whose men are born, hidden with the panel shown), the awards active, the tutorial switch back.
    void initAfterAppear();
    // After the zoom-out: the level cleared, the screen hidden and disabled in both senses, the
    // tutorial switch back; then the next level started (a level id), the world map shown with
    // its interface (-2), or the closing comics played (-1).
    void clearAfterDisappear();
    // The continuation of the closing comics: the game completed, the world map shown again.
    static void onEndLastComics();
    // Zoom-in or zoom-out running.
    Bool isNewLevelEffectRunning() const { return m_zoomIn || m_zoomOut; }
    // The cursor has left the screen: x or y below 0 or beyond the width or height (the right
    // and bottom edges count as inside).
    static Bool isCursorOutside();
    // One record per shown control registered with the map and per shown child below it; a
    // hidden child is left out with its subtree. The records are made, not started.
    void collectZoomViews();
    const std::vector<std::unique_ptr<cNewLevelEffect>>& getNewLevelEffects() const { return m_newLevelEffects; }
    // The map's handlers were removed by a dialog, menu, tip or award over it (the spare flag).
    Bool getInputUnbound() const { return m_spareFlag; }
    void setInputUnbound(Bool _unbound) { m_spareFlag = _unbound; }
    // The level's objects stand still: no level runs, a dialog is open, the input is unbound or a
    // zoom runs.
    Bool isPaused() const { return m_notRunning || m_dialogOpen || m_spareFlag || m_zoomIn || m_zoomOut; }
    // The cloud destination drawn when the level was entered.
    const Engine::Vector2& getCloudDestination() const { return m_cloudDestination; }
    // Goal dispatch runs; the transaction whose goals go first (-1 none). Turned on with play.
    Bool isDispatching() const { return m_dispatching; }
    void setDispatching(Bool _on) { m_dispatching = _on; }
    Long getCurrentTransaction() const { return m_currentTransaction; }
    void setCurrentTransaction(Long _id) { m_currentTransaction = _id; }
    // ---- end of the zoom ----

    // ---- the ways out: replay, world map, next level, main menu, game menu, going back, Escape, the handlers, temporary objects ----
    // Leaves a level for another (a bridge when the level is finished, the start point when going
    // back): the current tip stopped; for a finished level its flags on the world map and, for a
    // level id, that level opened and its previous level set; the map and its panel disabled, a
    // dialog open, the handlers unbound, the awards inactive, the tutorial switch put aside; the
    // level's state and the profile save file written; the zoom out, then the next level (-1: the
    // closing comics). The goods carried away are kept and read by nothing.
    void loadNextLevel(Int _next_level, sResourceCargo _to_move);
    const sResourceCargo& getToMove() const { return m_toMove; }
    // The go-back question over the map, when the start point leads back to a level: the map and
    // its panel disabled, a dialog open, the handlers unbound, "go_back" asked with the start
    // point's two answers, the dragged road removed. Nothing while only the graph is loaded.
    void goBack();
    // Removes what never reaches a saved state: the idol and catapult proposals and icons, the
    // targets' markers, the dragged road, the roads under construction (tiles gone, hidden, their
    // arcs free again), the idols and catapults still proposed, the enemies.
    void deleteTemporaryObjects();
    // The map's mouse handlers, bound by bindAll with the map as their view: the left press, the
    // movement, the left release, the right press (the orders not yet begun are dropped).
    static void mouseDown(Engine::cView* _map);
    static void mouseMove(Engine::eControl _axis, Long _delta, Engine::cView* _map);
    static void mouseUp(Engine::cView* _map);
    static void rightClick(Engine::cView* _map);
    // ---- end of the ways out ----

    // ---- the frame: the idle men, clouds, birds and the goal dispatcher ----
    // Seconds until the next dispatch attempt; restarts from "tasks_process_delay". Turning the
    // dispatcher on does not touch it: it counts down meanwhile.
    Float getDispatchDelay() const { return m_dispatchDelay; }
    void setDispatchDelay(Float _delay) { m_dispatchDelay = _delay; }
    // Seconds until a free man may play his idle animation; restarts from "man_idle_time".
    Float getIdleTimer() const { return m_idleTimer; }
    void setIdleTimer(Float _timer) { m_idleTimer = _timer; }
    // The tuning as read; tests change it.
    void setTuning(const sTuning& _tuning) { m_tuning = _tuning; }
    // The frame's steps after the scrolling: a random free man's idle animation, the cloud roll, the
    // bird roll, the background, the men's meetings, the dispatcher.
    void processIdleMen(Float _dt);
    void processClouds(Float _dt);
    void processBirds();
    // At most one pending goal, the oldest its filter lets through, to the nearest free man who
    // takes it; the delay restarts after every attempt that found a goal to try.
    void dispatchGoals(Float _dt);
    // Every bird, every cloud leaves the level: discarded, the registry emptied.
    void deleteBirds();
    void deleteClouds();
    // ---- end of the frame ----

    // ---- the level's state: saving and restoring the running level ----
    // Rebuilds the current level ("CurrentLevel") from its record of the game object: the head
    // read and dropped but for the completed flag, the size, the point table, the way points, the
    // buildings (type id, then each one's own state and initial state), the roads, fences and
    // bridge roads of the arcs, the friendly men, the statistics. Every count is checked against
    // the bytes left before anything is reserved; a type id that is no building (5 to 17), a point
    // left without way point, a man outside the point table, a size or position that is not
    // finite, a state cut short and a level without start point throw: the state is damaged.
    // Built whole, every building's locked goods go back into its store, as the orders that
    // locked them are not saved.
    void loadBinLevel();
    // The start of a level from its saved state: false, with nothing built, while only the graph
    // is loaded or when the game object holds no record for the level. Otherwise loadBinLevel and
    // the connection maps; when either fails, what was built is cleared, the reason (the check,
    // the level id, the byte offset) goes to the log "error" as one line and the answer is false,
    // so the level starts from its file. The record is left as it is.
    Bool restoreBinLevel();
    // The current level's state, fields 1 to 12, into the given bytes (replaced).
    void writeBinLevel(std::vector<unsigned char>& _bytes);
    // loadBinLevel's work over a buffer reader of the state's bytes.
    void readBinLevel(Engine::iArch& _reader);
    // ---- end of the level's state ----

    // ---- map input: the mouse on the map: dragged road, map drag, idol and catapult proposals, roads lost ----
    // The map follows the mouse horizontally while it is dragged; after a drag released outside
    // the screen, edge scrolling is held until the cursor is back on it. The frame's scrolling
    // step reads both.
    Bool isMapDrag() const { return m_mapDrag; }
    Bool isScrollHold() const { return m_scrollHold; }
    // The cursor's x at the last drag step.
    Int getLastDragX() const { return m_lastDragX; }
    // The dragged road's end has moved since the press.
    Bool isRoadMoved() const { return m_roadMoved; }
    // The map drag on: the drag cursor is shown while the level is wider than the screen; off: the
    // default cursor comes back.
    void setDragMode(Bool _drag);
    // The window's cursor shown while a wider level is dragged: made from "GameUI/DragCursor.png"
    // (its hot spot in its middle) when the screen is made and freed with it; when that cannot be
    // made, the system's move cursor, the reason written to the log "error". 0 without an input
    // service.
    UInt getDragCursor() const { return m_dragCursor; }
    Bool isDragCursorMade() const { return m_dragCursorMade; }
    // Idol places proposed (every way point whose point allows an idol proposes one, when the
    // place allows it now) with the idol icon at the cursor, or withdrawn (only proposals go) with
    // the icon hidden. showCatapults does the same with catapult places, withdrawing only player
    // catapults still proposed, then refreshes the level's views.
    void showIdols(Bool _show);
    void showCatapults(Bool _show);
    // A road lost: the first road of the player's registry (enemy: the enemy's), in creation order,
    // whose ends are (p1, p2) either way round, or with -1 in one place a road whose other end
    // matches in that place ((-1, p2): its second end, (p1, -1): its first), is destroyed and
    // leaves the registry; then the full refresh (update_all) or only the connection maps. Shown
    // proposals are withdrawn and made again, found or not, so that they follow the network.
    void deleteRoad(Int _p1, Int _p2, Bool _enemy, Bool _update_all);
    // ---- end of map input ----

    // ---- targets: the catapult's targets and the flying icons ----
    // A target chosen, by its marker's click or by a press in target mode on it: while a target is
    // being chosen, the target's own hook, then the aimed catapult's shot at it, and the choice
    // ends; in every case the aimed catapult's damage area is hidden. A target that died, or none,
    // is not shot at; an aimed catapult that died is none.
    void targetClicked(aTarget* _target);
    // The catapult becomes the aimed one and the targets of the side asked for (for_enemy: the
    // enemy's objects, else the player's) in its reach (its damage radius around its way point,
    // its level counting 0 as 1) show their markers and are appended to the shown targets: that
    // side's roads; from level 2, for the enemy, its fences and bridge roads; then from level 2
    // that side's buildings whose position lies within the radius, never a bridge or a start
    // point, bunkers only from level 3.
    void showTargets(cCatapult* _catapult, Bool _for_enemy);
    // Every shown target still alive hides its marker; the list is emptied, no catapult is aimed.
    void hideTargets();
    // A damaged target that is listed hides its marker and its entry becomes none (the list keeps
    // its length).
    void targetDamaged(aTarget* _target);
    // The latest targets damaged (at most 256), only to be compared: a target may be gone.
    const std::vector<aTarget*>& getDamagedTargets() const { return m_damagedTargets; }
    // The shown targets in their order; none where an entry was damaged or its target died.
    std::vector<aTarget*> getShownTargets() const;
    // The catapult whose targets are shown, none when it died.
    cCatapult* getAimedCatapult() const;
    // The idol icon, respectively the catapult icon, moved to the cursor.
    void updateFlyingIdolPos();
    void updateFlyingCatapultPos();
    // ---- end of targets ----

    // ---- the trace channel and the goal graveyard ----
    // The log that the men, their tasks and goals write their trace lines to; none (nothing is
    // written, nothing is formatted) unless a test or a debug setting attaches one. Not owned.
    void setTraceLog(Engine::iLog* _log) { m_traceLog = _log; }
    Engine::iLog* getTraceLog() const { return m_traceLog; }
    // One trace line: the format fixed in the code, each "{}" replaced by the next argument
    // (pointers as addresses). Nothing at all happens while no log is attached.
    template <class... Args>
    void trace(Engine::cFormatString<std::type_identity_t<Args>...> _format, const Args&... _args) {
        if (m_traceLog) writeTrace(Engine::format(_format, _args...));
    }
    // A goal that left its man waits here until the graveyard is emptied: after every frame's
    // passes, and last in clear. A goal is in it once.
    void buryGoal(cGoal* _goal);
    // A goal a man took again leaves the graveyard, undeleted; nothing for one not in it.
    void unburyGoal(cGoal* _goal);
    // Deletes every goal of the graveyard that no live man holds and the goal list does not list;
    // the others only leave it. A goal handed to the graveyard meanwhile is seen to as well.
    void emptyGoalGraveyard();
    const std::vector<cGoal*>& getGoalGraveyard() const { return m_goalGraveyard; }
    // The frame driver's handler after the passes: the running level screen's graveyard emptied.
    static void afterFrame();
    // ---- end of the trace channel and the goal graveyard ----

protected:
    // The tuning keys of the document's root.
    void readTuning(Engine::iXML& _xml);
    // The level's element of the level file, checked; the document is released by the caller.
    Engine::iXML* levelElement(Engine::iXML& _document, Int _level);
    // Bind and unbind Escape.
    void enabled() override;
    void disabled() override;

private:
    // The friendly path cost for the man (none: speed 1) from src to dst, 100000 without a path.
    Float friendlyPathCost(const cMan* _man, Int _src, Int _dst);

    MEN_SET m_freeMen;
    MEN_SET m_busyMen;

    // A level that could not be built: cleared, reported, the world map given back.
    void reportFailedLevel();
    // Discards the views of the list that are alive and empties it.
    void discardControls(CONTROL_LIST& _list);

    cLevelGraph m_graph{*this};
    sTuning m_tuning;
    Float m_globalPitch = 0;

    // The sixteen pairs' fields.
    Float m_antiGlueDistance = 20;
    Float m_antiGlueSpeed = 0.5f;
    Engine::Vector2 m_levelSize;
    Bool m_spareFlag = false;
    Bool m_cloudsEnabled = true;
    Float m_tasksProcessDelay = 0.25f;
    Bool m_birdsEnabled = true;
    Float m_roadBuildingSpeed = 0;
    Bool m_targetMode = false;
    Bool m_idolsShown = false;
    Bool m_catapultsShown = false;
    Bool m_levelCompleted = false;
    Float m_cloudTimer = 0;
    Bool m_notRunning = true;
    Float m_passbyDistance = 100;
    Bool m_graphOnly = false;

    // Further state.
    Int m_nextLevel = -1;
    Bool m_replay = false;
    Bool m_dialogOpen = false;
    Bool m_savedTutorialFlag = false;
    Float m_zoomRemaining = 0;
    Bool m_zoomIn = false;
    Bool m_zoomOut = false;
    Bool m_bridgesShown = true;
    Bool m_widerThanScreen = false;
    STATISTICS m_statistics{};
    GOODS_BOOK m_consumedGoods{};
    GOODS_BOOK m_droppedGoods{};
    GOODS_BOOK m_gainedGoods{};
    GOODS_BOOK m_takenGoods{};
    Int m_level = -1;

    sResourceCargo m_roadCost;
    String m_landBaseDir;
    String m_topTilePrefix;
    String m_bottomTilePrefix;

    Engine::cViewHandle<Engine::cView> m_controlPanel;
    Engine::cViewHandle<Engine::cPicture> m_idolIcon;
    Engine::cViewHandle<Engine::cPicture> m_catapultIcon;
    Engine::cViewHandle<Engine::cPicture> m_deepWater;
    Engine::cViewHandle<Engine::cPicture> m_bottomTile;
    Engine::cViewHandle<Engine::cPicture> m_nearshoreWater;
    Engine::cViewHandle<Engine::cPicture> m_topTile;

    BUILDING_SET m_buildings;
    MEN_LIST m_men;
    MEN_LIST m_enemies;
    CONTROL_LIST m_animatedBackground;
    CONTROL_LIST m_backgroundControls;
    Engine::cViewHandle<cLevelObject> m_startPoint;
    Engine::cViewHandle<cLevelObject> m_draggedRoad;

    sResourceCargo m_globalCargo;
    cGoalsList* m_goalsList = nullptr;
    Int m_totalCapacity = 0;
    PLAN_MAP m_planMap;
    Engine::Vector2 m_viewOffset;
    Bool m_bound = false;
    Int m_bindAllCount = 0;
    Int m_unbindAllCount = 0;

    // ---- fields of the zoom ----
    // One zoom step of the frame time, and whether the tuning lets a zoom run at all.
    Float zoomStep(Float _dt) const;
    Bool zoomTuningValid() const;
    // The clouds' destination beyond one edge of the screen, from three draws of the generator.
    void drawCloudDestination();
    Bool m_dispatching = false;
    Long m_currentTransaction = -1;
    std::vector<std::unique_ptr<cNewLevelEffect>> m_newLevelEffects;
    Engine::Vector2 m_cloudDestination;
    // ---- end of fields of the zoom ----

    // ---- fields of the ways out ----
    sResourceCargo m_toMove;
    // ---- end of fields of the ways out ----

    // ---- fields of the frame ----
    Float m_dispatchDelay = 0.25f;
    Float m_idleTimer = 0;
    // ---- end of fields of the frame ----

    // ---- fields of the level's state ----
    // ---- end of fields of the level's state ----

    // ---- fields of map input ----
    // The four handlers' work, on the map itself.
    void mapPressed();
    void mapMoved();
    void mapReleased();
    // The tutorial allows a press on the map (always without a tutorial manager).
    Bool pressAllowed() const;
    // The way point a press on the point acts on: the building's way point when one stands there.
    cWayPoint* wayPointAt(Int _point);
    // The drag cursor made, or the system's move cursor with the reason logged.
    void makeDragCursor();

    Bool m_mapDrag = false;
    Bool m_scrollHold = false;
    Int m_lastDragX = 0;
    Bool m_roadMoved = false;
    UInt m_dragCursor = 0;
    // The drag cursor was made from its picture and is freed with the screen.
    Bool m_dragCursorMade = false;
    // ---- end of fields of map input ----

    // ---- fields of targets ----
    // A shown target with the view that carries it: a target is reached only while that view
    // lives, and a damaged one keeps its place with no view.
    struct sShownTarget {
        Engine::cViewHandle<Engine::cView> view;
        aTarget* target = nullptr;
    };
    // The target while its view lives, else none.
    static aTarget* liveTarget(const sShownTarget& _entry);
    // The marker shown (at the circle's point when a reach is given) and the target appended.
    void appendTarget(aTarget* _target, const Engine::Vector2* _center, Float _radius);

    std::vector<sShownTarget> m_shownTargets;
    Engine::cViewHandle<cCatapult> m_aimedCatapult;
    std::vector<aTarget*> m_damagedTargets;
    // ---- end of fields of targets ----

    // ---- fields of the trace channel and the goal graveyard ----
    void writeTrace(const String& _line);
    Engine::iLog* m_traceLog = nullptr;
    std::vector<cGoal*> m_goalGraveyard;
    // ---- end of fields of the trace channel and the goal graveyard ----
};
