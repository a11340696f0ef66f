// cLevelCheck: the check a level element of "LevelMap.lvl" passes before anything of it is built,
// so that a faulty level builds nothing and says where it is wrong.
#pragma once

#include "platform/Types.h"

namespace Engine {
class iXML;
}

class cLevelCheck {
public:
    // Throws a message naming "LevelMap.lvl", the level and the child at fault unless: the level
    // element exists (null: it does not); every arc's "p1" and "p2" lie in the point list; every
    // building's "Type" names a building (5 to 17); every building has a "Points" child whose
    // entries all carry an "index" in the point list, at least one of them without a ship route;
    // there is a start point; no point has more than two player-fence arcs (types 3 and 5) or
    // enemy-fence arcs (4 and 6), a later arc between a pair replacing the earlier as it does
    // when the level is built.
    static void check(Engine::iXML* _level, Int _id);
    // Fails the level as check does, for what only a building's kind can judge once its prototype
    // is loaded: a message naming "LevelMap.lvl", the level, the building by its "Type" and the
    // point it stands on, and the reason.
    [[noreturn]] static void failBuilding(Int _id, Int _type, Int _point, const String& _reason);
};
