// cEnemyGoal: the base of an enemy man's goals, which he builds and assigns to himself: they never
// enter the goal list and never hold back a dispatch. The goal walks him to its target; his action
// there ends with his way home, and at his bunker the goal hands him back (the task is done).
#pragma once

#include "engine/ui/ViewHandle.h"
#include "game/men/Goal.h"

class cEnemyMan;

class cEnemyGoal : public cGoal {
public:
    // Not heading for the source: he walks to the target first.
    cEnemyGoal(Int _type, Int _src, Int _dst, Int _index);

    // An enemy man whose walk to the destination starts takes the goal; otherwise false, and the
    // goal is not cancelled.
    Bool assign(cMan* _man) override;
    // While an enemy man holds it: not cancelled any more, and he goes home.
    void cancel() override;
    // He came home: his bunker completes his task (without a bunker he is destroyed).
    void onSrc() override;
    Bool filter(Long _current_transaction) override {
        (void)_current_transaction;
        return false;
    }

    // The enemy man who took the goal; none before, or once he died.
    cEnemyMan* getEnemyMan() const;
    void setEnemyMan(cEnemyMan* _man);

protected:
    // The enemy of a road's or a fence's two ends: src becomes the end nearer to him, a player
    // road joining them is told its connection point, and he walks to src. False only when
    // neither end can be reached.
    Bool assignToArc(cMan* _man);

private:
    Engine::cViewHandle<cEnemyMan> m_enemyMan;
};
