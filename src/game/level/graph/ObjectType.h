// The level-object type ids: what every level object answers as its type, what the level file and
// the binary level state store for each building, and what game code tests to tell kinds apart.
#pragma once

#include "platform/Types.h"

enum eObjectType : Int {
    OT_WAY_POINT = 0,
    OT_ROAD = 1,
    OT_ENEMY_ROAD = 2,
    OT_PLAYER_FENCE = 3,
    OT_ENEMY_FENCE = 4,
    OT_IDOL = 5,
    OT_PLAYER_CATAPULT = 6,
    OT_ENEMY_CATAPULT = 7,
    OT_START_POINT = 8,
    OT_WAREHOUSE = 9,
    OT_IRON_MILL = 10,
    OT_STONE_MILL = 11,
    OT_WOOD_MILL = 12,
    OT_FOOD_MILL = 13,
    OT_BRIDGE = 14, // the level exit
    OT_BUNKER = 15,
    OT_PORT = 16,
    OT_SHOP = 17,
    // 18 names no kind.
    OT_FRIEND_MAN = 19,
    OT_ENEMY_MAN = 20,
    OT_MILL = 21, // the abstract mill base answers it; no object of its own is ever made
    OT_TRANS_ROAD = 22, // a road under construction
    OT_DRAGGED_ROAD = 23, // the preview of a road being dragged
    OT_PLAYER_BRIDGE_ROAD = 24,
    OT_ENEMY_BRIDGE_ROAD = 25,
    OT_DAMAGED_ROAD = 26,
    OT_LAST = OT_DAMAGED_ROAD, // the largest id of a kind
};
