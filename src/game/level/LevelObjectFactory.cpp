// The level-object factory: the table of object type ids with the class made for each and the
// prototype it loads, and cLevelObject::create over it.
#include "engine/core/Guard.h"
#include "engine/core/iXML.h"
#include "engine/resource/ResourceManager.h"
#include "engine/ui/Scavenger.h"
#include "engine/ui/Storage.h"
#include "game/buildings/Bridge.h"
#include "game/buildings/Bunker.h"
#include "game/buildings/EnemyCatapult.h"
#include "game/buildings/FoodMill.h"
#include "game/buildings/Idol.h"
#include "game/buildings/IronMill.h"
#include "game/buildings/PlayerCatapult.h"
#include "game/buildings/Port.h"
#include "game/buildings/Shop.h"
#include "game/buildings/StartPoint.h"
#include "game/buildings/StoneMill.h"
#include "game/buildings/Warehouse.h"
#include "game/buildings/WoodMill.h"
#include "game/interface/Tips.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/LevelObject.h"
#include "game/level/CargoStorage.h"
#include "game/level/TacticMap.h"
#include "game/level/UpgradableUnit.h"
#include "game/level/Target.h"
#include "game/level/TutorialTargetUI.h"
#include "game/level/TutuorialPicture.h"
#include "game/level/WayPoint.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/EnemyMan.h"
#include "game/men/FriendMan.h"
#include "game/roads/DamagedRoad.h"
#include "game/roads/DraggedRoad.h"
#include "game/roads/EnemyBridgeRoad.h"
#include "game/roads/EnemyFence.h"
#include "game/roads/PlayerBridgeRoad.h"
#include "game/roads/PlayerFence.h"
#include "game/roads/RoadEnemy.h"
#include "game/roads/TransRoad.h"

#include <array>

using namespace Engine;

namespace {

using MAKER = cLevelObject* (*)(cView* _parent);

struct sKind {
    Int type;
    MAKER make;
    const char* prototype;
};

template <class T>
cLevelObject* makeWith(cView* _parent) {
    return new T(_parent);
}
// Way points are made without their index, roads without their points: the level sets them.
template <class T>
cLevelObject* makeWayPoint(cView* _parent) {
    return new T(_parent, -1);
}
template <class T>
cLevelObject* makeRoad(cView* _parent) {
    return new T(_parent, -1, -1);
}
// Men always stand under the level screen.
template <class T>
cLevelObject* makeMan(cView* _parent) {
    (void)_parent;
    return new T();
}

// One row per kind, in id order; 18 and the mill base's 21 have none.
const std::array<sKind, 25> KINDS = {{
    {OT_WAY_POINT, &makeWayPoint<cStorage<cWayPoint, 0>>, "GameLogic/WayPoint.xml"},
    {OT_ROAD, &makeRoad<cStorage<cRoad, 0>>, "GameLogic/Road.xml"},
    {OT_ENEMY_ROAD, &makeRoad<cStorage<cRoadEnemy, 0>>, "GameLogic/RoadEnemy.xml"},
    {OT_PLAYER_FENCE, &makeWith<cTips<cStorage<cPlayerFence, 0>>>, "GameLogic/PlayerFence.xml"},
    {OT_ENEMY_FENCE, &makeWith<cTips<cStorage<cEnemyFence, 0>>>, "GameLogic/EnemyFence.xml"},
    {OT_IDOL, &makeWith<cTips<cIdol>>, "GameLogic/Idol.xml"},
    {OT_PLAYER_CATAPULT, &makeWith<cTips<cPlayerCatapult>>, "GameLogic/PlayerCatapult.xml"},
    {OT_ENEMY_CATAPULT, &makeWith<cTips<cEnemyCatapult>>, "GameLogic/EnemyCatapult.xml"},
    {OT_START_POINT, &makeWith<cTips<cStartPoint>>, "GameLogic/StartPoint.xml"},
    {OT_WAREHOUSE, &makeWith<cTips<cStorage<cWarehouse, 0>>>, "GameLogic/Warehouse.xml"},
    {OT_IRON_MILL, &makeWith<cTips<cIronMill>>, "GameLogic/IronMill.xml"},
    {OT_STONE_MILL, &makeWith<cTips<cStoneMill>>, "GameLogic/StoneMill.xml"},
    {OT_WOOD_MILL, &makeWith<cTips<cWoodMill>>, "GameLogic/WoodMill.xml"},
    {OT_FOOD_MILL, &makeWith<cTips<cFoodMill>>, "GameLogic/FoodMill.xml"},
    {OT_BRIDGE, &makeWith<cTips<cBridge>>, "GameLogic/Bridge.xml"},
    {OT_BUNKER, &makeWith<cTips<cBunker>>, "GameLogic/Bunker.xml"},
    {OT_PORT, &makeWith<cTips<cPort>>, "GameLogic/Port.xml"},
    {OT_SHOP, &makeWith<cTips<cShop>>, "GameLogic/Shop.xml"},
    {OT_FRIEND_MAN, &makeMan<cFriendMan>, cFriendMan::PROTOTYPE},
    {OT_ENEMY_MAN, &makeMan<cEnemyMan>, cEnemyMan::PROTOTYPE},
    {OT_TRANS_ROAD, &makeRoad<cTransRoad>, "GameLogic/Road.xml"},
    {OT_DRAGGED_ROAD, &makeRoad<cDraggedRoad>, "GameLogic/Road.xml"},
    {OT_PLAYER_BRIDGE_ROAD, &makeWith<cTips<cStorage<cPlayerBridgeRoad, 0>>>, "GameLogic/PlayerBridgeRoad.xml"},
    {OT_ENEMY_BRIDGE_ROAD, &makeWith<cTips<cStorage<cEnemyBridgeRoad, 0>>>, "GameLogic/EnemyBridgeRoad.xml"},
    {OT_DAMAGED_ROAD, &makeWith<cTips<cStorage<cDamagedRoad, 0>>>, "GameLogic/DamagedRoad.xml"},
}};

// The row of the id, compared unsigned so that a negative id is refused as well; none for an id
// that names no kind.
const sKind* kindOf(Int _type) {
    for (const sKind& kind : KINDS)
        if (static_cast<UInt>(kind.type) == static_cast<UInt>(_type)) return &kind;
    return nullptr;
}

// The level's statistics counter that an object of that type adds one to, -1 for none.
Int statisticOf(Int _type) {
    switch (_type) {
    case OT_SHOP: return cTacticMap::STAT_SHOPS;
    case OT_PORT: return cTacticMap::STAT_PORTS;
    case OT_BUNKER: return cTacticMap::STAT_BUNKERS;
    default: return -1;
    }
}

// Out of the map's scrolling set, hidden and detached now, deleted after the frame.
void retire(cTacticMap& _map, cView* _view) {
    if (auto* control = dynamic_cast<cControl*>(_view)) _map.unRegisterControl(control);
    discardAtOnce(_view, ENGINE_WHERE);
}

} // namespace

cLevelObject* cLevelObject::create(Int _type, cView* _parent) {
    return guard("cLevelObject::create(Int _type, cView* _parent)", [&]() -> cLevelObject* {
        cTacticMap* map = cTacticMap::instance();
        if (!map) throw "A level object needs the level screen, and there is none.";
        const sKind* kind = kindOf(_type);
        if (!kind) throw "undefined object type";
        cLevelObject* object = kind->make(_parent);
        try {
            iXML* prototype = cResourceManager::instance()->getXML(kind->prototype);
            // The dragged road lays its tiles anew from the scroll at every refresh.
            if (_type != OT_DRAGGED_ROAD) map->registerControl(object);
            try {
                object->loadXML(prototype);
            } catch (...) {
                prototype->release();
                throw;
            }
            prototype->release();
        } catch (...) {
            // Held by no one, the object must not be met by the level-wide walks: out of the
            // scrolling set, hidden and detached now, deleted (and so out of its registry) after
            // the frame. The views it keeps outside its own children (a target's marker and
            // attack icon on the map, the bars of its stores) go with it in the same frame.
            map->unRegisterControl(object);
            if (auto* target = dynamic_cast<aTarget*>(object)) {
                if (cView* button = target->getTargetButton()) retire(*map, button);
                if (cView* icon = target->getAttackIcon()) retire(*map, icon);
            }
            if (auto* store = dynamic_cast<cCargoStorage*>(object))
                if (cView* bar = store->getCargoProgress()) retire(*map, bar);
            if (auto* unit = dynamic_cast<cUpgradableUnit*>(object))
                if (cView* bar = unit->getDelivered().getCargoProgress()) retire(*map, bar);
            discardAtOnce(object, ENGINE_WHERE);
            throw;
        }
        if (_type == OT_START_POINT) map->setStartPoint(object);
        if (Int statistic = statisticOf(_type); statistic >= 0) ++map->getStatistics()[statistic];
        return object;
    });
}
