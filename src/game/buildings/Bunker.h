// cBunker: the enemy's bunker (object type 15). Its level-file state lists enemy men as tasks; it
// sends a fresh copy of a task man, who takes his goal, does it and comes back to it. Here it sends
// each task man once, when the level has run for his start time (never while the level is paused);
// it plays the enemies' running sound while any of them walks, and takes its men with it when it is
// destroyed. Its saved state holds its task men, in ascending id order, and its destroyed flag.
#pragma once

#include "engine/ui/ViewHandle.h"
#include "game/buildings/Building.h"
#include "game/level/graph/ObjectType.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Engine {
class cChannel;
}
class cEnemyMan;

class cBunker : public cBuilding {
public:
    static constexpr Int TYPE = OT_BUNKER;
    using TASKS = std::map<String, Engine::cViewHandle<cEnemyMan>>;

    explicit cBunker(Engine::cView* _parent = nullptr);
    // Stops the running sound; task men still alive go with it (they stand under the level
    // screen, not under the bunker).
    ~cBunker() noexcept override;
    // Before the level discards it: its task men go first.
    void onLevelClear() override;

    Int getType() override { return TYPE; }

    // The building's entry, then every child of "Tasks" as a task man (a level object of type 20,
    // a child of the bunker) read with his own entry, given this bunker and its first way point,
    // kept by his id.
    void loadXmlState(Engine::iXML* _xml) override;
    // The building's; the clock starts again and every task man not yet sent is due.
    void setInitState() override;
    // The level object's process; unless the level is paused or the bunker destroyed, each task man
    // not yet sent whose start time the clock has reached is sent, then the clock advances.
    void process() override;

    // The building's state, the count of task men, their records in ascending id order and the
    // destroyed flag as a short. Loading reads the task men back as it reads them from the level
    // file; a record cut short or a count past the end throws the archive's error.
    void saveBinState(Engine::iArch& _arch) override;
    void loadBinState(Engine::iArch& _arch) override;
    Bool isDestroyed() const { return m_destroyed; }

    // Sends a copy of the task man: given this bunker and its first way point, in the level's
    // enemies list, set up; shown with the running sound when he finds his goal, destroyed when not.
    void activateTask(cEnemyMan* _task);
    // A copy is back: his task man takes his work-done flag, a carried idol is destroyed in the
    // bunker, the copy is destroyed and the running sound stops when no one walks.
    void completeTask(cEnemyMan* _copy);
    // Shows or hides the attack icon of a task's target. Recorded: the calls and the last show.
    void showAttackIcon(cEnemyMan* _task, Bool _show);
    Int getAttackIconCalls() const { return m_attackIconCalls; }
    Bool getLastAttackIconShow() const { return m_lastAttackIconShow; }
    // "enemy_run" looped while some man of the enemies list walks.
    void startEnemySound();
    void stopEnemySound();
    Bool isEnemySoundPlaying() const { return m_runSound != nullptr; }

    // Every man of the enemies list from this bunker dies with his effect, then the building goes.
    void destroyMe() override;

    const TASKS& getTasks() const { return m_tasks; }
    // The task man of that id, none without one.
    cEnemyMan* getTask(const String& _id) const;
    // Seconds the bunker has run, not counting paused frames.
    Float getClock() const { return m_clock; }

private:
    void transferOwn(Engine::iArch& _arch);
    // A new task man, a child of the bunker.
    cEnemyMan* createTaskMan();
    // A task man read from the level file or the saved state joins: given this bunker and its first
    // way point (after his record, which holds a point of its own), set up, kept by his id.
    void addTask(cEnemyMan* _man);
    void clearTasks();

    TASKS m_tasks;
    std::set<String> m_sent;
    Float m_clock = 0;
    Bool m_destroyed = false;
    std::unique_ptr<Engine::cChannel> m_runSound;
    Int m_attackIconCalls = 0;
    Bool m_lastAttackIconShow = false;
};
