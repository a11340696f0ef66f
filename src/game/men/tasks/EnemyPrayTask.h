// cEnemyPrayTask: a caught enemy man prays at an idol. The sound "enemy_pray" plays for the idol's
// "pray_sound_time"; the prayer lasts while the idol is busy (its unit state not 0) and until the
// idol has enough praying men for his goal. At the end the idol takes off with its men (hireMen
// with the goal he holds then), unless that goal was cancelled, which sends him home.
//
// The idol is held by a checked reference and the goal is read from the man when the prayer ends:
// an idol gone ends the prayer without the take-off and he heads home.
#pragma once

#include "game/level/UnitHandle.h"
#include "game/men/TaskDealer.h"

class cEnemyMan;
class cIdol;

class cEnemyPrayTask : public cTaskDealer::cTask {
public:
    static constexpr const char* SOUND = "enemy_pray";

    cEnemyPrayTask(cEnemyMan* _enemy, cIdol* _idol);

    // The sound started, its time the idol's.
    void onStart() override;
    // The sound's time runs down (stopped below 0); false while the idol is busy; true once the
    // idol has enough men, or at once when the idol is gone.
    Bool onProcess() override;
    // The sound stops; with the idol and an uncancelled goal the idol's hireMen, else home.
    void onEnd() override;

    // The sound stops, when it plays.
    void stopSound();

    // The idol while it counts, else none.
    cIdol* getIdol() const;
    Float getSoundTime() const { return m_soundTime; }

private:
    cEnemyMan* m_enemy;
    cUnitHandle m_idol;
    Float m_soundTime = 0;
};
