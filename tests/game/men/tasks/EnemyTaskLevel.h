// TinyLevel for the enemy's tasks: the walking men's level with a bunker on a point of the test's
// choosing, and enemies of that bunker set up on a point as the bunker sends them, whose frame steps
// their task.
#pragma once

#include "game/buildings/Bunker.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/EnemyMan.h"
#include "support/LevelFixture.h"
#include "support/WalkLevel.h"

#include <string>

namespace TestSupport {

class cEnemyTaskLevel : public cWalkLevel {
protected:
    // The bunker standing on the named point (after the level is entered).
    cBunker* bunkerOn(const std::string& _point, Vector2 _position) {
        auto* made = dynamic_cast<cBunker*>(cLevelObject::create(OT_BUNKER, m_map));
        EXPECT_NE(made, nullptr);
        if (!made) return nullptr;
        made->loadXmlState(parseXml("<B Position=\"" + std::to_string(_position.x) + "," + std::to_string(_position.y) +
            "\"><Points><Point index=\"" + std::to_string(index(_point)) + "\"/></Points></B>")
                               .get());
        updateRooms();
        m_bunker = made;
        return made;
    }
    // An enemy of the bunker (when there is one) on the point, shown, in the level's enemies.
    cEnemyMan* enemyOn(const std::string& _point) {
        auto* made = dynamic_cast<cEnemyMan*>(cLevelObject::create(OT_ENEMY_MAN, m_map));
        EXPECT_NE(made, nullptr);
        m_map->getEnemies().emplace_back(made);
        made->setCurrentPoint(index(_point));
        made->setPosition(wayPoint(_point)->getPosition());
        if (m_bunker) made->setBunker(m_bunker);
        made->show();
        return made;
    }
    // One frame: the enemies' own frames step their tasks.
    Bool stepEnemy(cEnemyMan* _man) {
        (void)_man;
        return frame();
    }

    cBunker* m_bunker = nullptr;
};

} // namespace TestSupport
