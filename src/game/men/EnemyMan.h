// cEnemyMan: the enemy's man (object type 20), a child of the level screen, a man as the man base
// makes him, as far as the level world uses him: he answers his id, walks with task type 2, never
// builds roads, can be pushed off unless his own flag says no or he destroys a road (task type 3)
// (a push-off knocks down the friend, never him), and counts how often he is sent home to his
// bunker.
#pragma once

#include "game/level/graph/ObjectType.h"
#include "game/men/Man.h"

class cEnemyMan : public cMan {
public:
    static constexpr Int TYPE = OT_ENEMY_MAN;
    static constexpr const char* PROTOTYPE = "GameLogic/EnemyMan.xml";
    // The task types of his walk and of destroying a road.
    static constexpr Int WALK_TASK = cTask::TASK_ENEMY_WALK;
    static constexpr Int DESTROY_ROAD_TASK = cTask::TASK_ENEMY_DESTROY_ROAD;

    // A child of the level screen, when there is one.
    cEnemyMan();

    Int getType() override { return TYPE; }

    Bool isFriend() override { return false; }
    Bool isWalking() override;
    Bool isBuildingRoad() override { return false; }
    // He stays on his feet.
    void startPushOff(Float _time) override { (void)_time; }

    // False while his no-push-off flag is set or he destroys a road.
    Bool canPushOff();
    Bool getNoPushOff() const { return m_noPushOff; }
    void setNoPushOff(Bool _no) { m_noPushOff = _no; }

    // Sends him home to his bunker: counted.
    void returnToBunker() { ++m_returnsToBunker; }
    Int getReturnsToBunker() const { return m_returnsToBunker; }

private:
    Bool m_noPushOff = false;
    Int m_returnsToBunker = 0;
};
