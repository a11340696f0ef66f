// cConnectable: the part of a level object that knows whether the object is joined to the player's
// road network and to the enemy's. Way points and buildings recompute both flags.
#pragma once

#include "engine/core/Types.h"

class cConnectable {
public:
    // Joined to the player's network: reachable from the start point over it.
    virtual Bool isPlayerConnected() { return m_playerConnected; }
    // Joined to the enemy's network.
    virtual Bool isEnemyConnected() { return m_enemyConnected; }
    // Recomputes both flags; nothing to do here.
    virtual void updateConnections() {}
    // Sets both flags, as the level gives them until its network computes them.
    void setConnections(Bool _player, Bool _enemy) {
        m_playerConnected = _player;
        m_enemyConnected = _enemy;
    }

protected:
    // Level objects are deleted as views, never through this part.
    ~cConnectable() = default;

    Bool m_playerConnected = false;
    Bool m_enemyConnected = false;
};
