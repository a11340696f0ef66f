// cEnemyMan: the enemy's man (object type 20), a child of the level screen, sent out by his bunker
// for one scheduled task (what, when, after which other task): a copy of the schedule's entry builds
// his own goal (never through the goal list), walks to the target on his own paths, acts there
// (cuts a road back, plants a bomb, steals, raises an enemy fence, prays) and walks home, where his
// bunker records the task as done. An idol may catch him and make him pray, and praying enemies may
// carry it off. He never builds roads, stays on his feet when he meets a friend, and can push a
// friend off unless caught or cutting a road.
#pragma once

#include "engine/ui/ViewHandle.h"
#include "game/level/graph/ObjectType.h"
#include "game/men/Man.h"

class cBunker;
class cIdol;

class cEnemyMan : public cMan {
public:
    static constexpr Int TYPE = OT_ENEMY_MAN;
    static constexpr const char* PROTOTYPE = "GameLogic/EnemyMan.xml";
    static constexpr const char* DESTROY_ROAD_EFFECT = "Effects/DestroyRoadEffect.xml";
    static constexpr const char* KILL_EFFECT = "Effects/KillEnemyEffect.xml";
    // The task types of his walk and of destroying a road.
    static constexpr Int WALK_TASK = cTask::TASK_ENEMY_WALK;
    static constexpr Int DESTROY_ROAD_TASK = cTask::TASK_ENEMY_DESTROY_ROAD;
    // The goal types of his schedule.
    enum : Int { DESTROY_ROAD = 0, DESTROY_BUILDING = 1, STEAL_RESOURCES = 2, BUILD_FENCE = 3, PRAY = 4 };
    // The tutorial's tips for an enemy stealing, cutting a road and planting a bomb.
    static constexpr Int TIP_STEAL = 47;
    static constexpr Int TIP_DESTROY_ROAD = 48;
    static constexpr Int TIP_DESTROY_BUILDING = 49;

    // A child of the level screen, when there is one; the destroy-road effect a hidden child.
    cEnemyMan();
    ~cEnemyMan() noexcept override;

    // ---- level object ----
    Int getType() override { return TYPE; }
    // The picture's frame and his task's step, unless the level is paused: then nothing. The
    // tutorial's tips of his goal, the bomb countdown or the walk animation, the tool following him.
    void process() override;
    // The man's keys, then "destroy_road_speed" (a warning naming the prototype and the key when
    // it is not a number above 0) and "walk_and_pray_anim_amount".
    void loadXML(Engine::iXML* _xml_doc) override;
    // The man's, then hidden: his bunker shows him when it starts his task.
    void setInitState() override;
    // The man's point, then id, depends, goal type, task parameter, goal src, goal dst, start
    // time, delay, repeat and work done (shorts): 40 + |id| + |depends| bytes. On loading the
    // start time becomes the delay.
    void saveBinState(Engine::iArch& _arch) override;
    void loadBinState(Engine::iArch& _arch) override;
    // The schedule's attributes of the level file; the first word of "id" and "depends"; absent
    // attributes keep their values.
    void loadXmlState(Engine::iXML* _xml);
    // Captured: the stolen-cargo list hidden first; the man's refresh; hidden while captured with
    // an idol, the idol hidden too.
    void updateView(Bool _hide) override;

    // ---- the mover ----
    // The man's speed; while captured × "speed_with_cargo", and so his animation factor.
    Float getMovingSpeed(Int _src, Int _dst) override;

    // ---- the man ----
    Bool isFriend() override { return false; }
    // By road from his point (obstacles avoided), else without obstacles, and then his bunker's
    // attack icon (when he has a bunker); false when no path at all.
    Bool walkTo(Int _dest_point, Bool _is_src) override;
    using cMan::walkTo;
    Bool isWalking() override;
    Bool isBuildingRoad() override { return false; }
    // The man's effects and the destroy-road effect hidden.
    void hideEffects() override;
    // By his goal: stealing, walking with the bomb (the general walk once he heads home), else the
    // general walk.
    void setWalkVisualState() override;
    // He stays on his feet.
    void startPushOff(Float _time) override { (void)_time; }
    // His goal dropped, the idol he carries forgotten, out of his idol's unit and the level's list
    // of enemies, then the man's end.
    void destroyMe() override;
    // "bag" while he carries anything, money included; else "no_cargo".
    String getCargoId() override;

    // ---- the enemy ----
    // Builds the goal of his goal type and assigns it to himself; the goal he held ends first.
    // False, the new goal freed, for an unknown type or a goal he cannot take.
    Bool createGoal();
    // A new enemy man from the factory with the copies of his schedule's fields.
    cEnemyMan* duplicateTask();
    // Leaves his point's waiting men (unless the path is one point twice) and walks the path.
    void walkByPath(const std::vector<Int>& _path, Bool _is_src);
    // Home: without a bunker he is destroyed; otherwise his goal heads for its source and he walks
    // to the bunker's point; a walk that cannot start completes the task at once.
    void returnToBunker();
    // Kneels at the idol and prays.
    void pray(cIdol* _idol);
    // Out of the unit of the idol his pray goal leads to.
    void removeFromIdol();
    // Out of his idol, the idol he carries destroyed in the bunker, destroyed, the kill effect
    // where he stood.
    void destroyMeWithEffect();
    // True without a goal, else whether his goal heads for its source.
    Bool isGoingToSource();
    // His current task cuts a road back.
    Bool isDestroyingRoad();
    // False while caught or destroying a road.
    Bool canPushOff();
    // Work done; home; the building at goal dst gets the bomb at his position with the task
    // parameter as its fuse time.
    void onBombPlanted();
    // His prayer's sound stops.
    void stopPraySound();

    // ---- his looks ----
    void setDestroyRoadVisualState();
    void setBuildFenceVisualState();
    void setStealResourcesVisualState();
    void setWalkWithBombVisualState();
    // The bomb time becomes the animation's length; planting.
    void setPlantBombVisualState();
    // Started at a random point of its animation; nothing when it is his look already.
    void setPrayVisualState();
    // "walk_and_pray_" and n; -1 picks one at random (once more when it is his look already).
    void setWalkAndPrayVisualState(Int _n);
    // "run_with_flag", the tool showing flag 1 silver, 2 golden, 3 blue, 0 none; another value
    // raises "Visual state for enemy flag is undefined!".
    void setWalkWithFlagVisualState(Int _flag);

    // ---- his schedule ----
    String& getId() { return m_id; }
    void setId(const String& _id) { m_id = _id; }
    String& getDepends() { return m_depends; }
    void setDepends(const String& _depends) { m_depends = _depends; }
    Int& getGoalType() { return m_goalType; }
    void setGoalType(const Int& _type) { m_goalType = _type; }
    Int& getTaskParameter() { return m_taskParameter; }
    void setTaskParameter(const Int& _parameter) { m_taskParameter = _parameter; }
    Int& getGoalSrc() { return m_goalSrc; }
    void setGoalSrc(const Int& _point) { m_goalSrc = _point; }
    Int& getGoalDst() { return m_goalDst; }
    void setGoalDst(const Int& _point) { m_goalDst = _point; }
    Float& getStartTime() { return m_startTime; }
    void setStartTime(const Float& _time) { m_startTime = _time; }
    Float& getDelay() { return m_delay; }
    void setDelay(const Float& _delay) { m_delay = _delay; }
    Bool& getRepeat() { return m_repeat; }
    void setRepeat(const Bool& _repeat) { m_repeat = _repeat; }
    Float& getDestroyRoadSpeed() { return m_destroyRoadSpeed; }
    void setDestroyRoadSpeed(const Float& _speed) { m_destroyRoadSpeed = _speed; }

    // ---- further state ----
    // His bunker; none when it is gone.
    cBunker* getBunker() const;
    void setBunker(cBunker* _bunker);
    // Set once he has begun his action at the target; his bunker reads it.
    Bool& getWorkDone() { return m_workDone; }
    void setWorkDone(const Bool& _done) { m_workDone = _done; }
    // Caught by an idol and made to pray.
    Bool& getCaught() { return m_caught; }
    Bool isCaught() const { return m_caught; }
    void setCaught(const Bool& _caught) { m_caught = _caught; }
    // The idol he carries off; none when none or it is gone.
    cIdol* getCarriedIdol() const;
    void setCarriedIdol(cIdol* _idol);
    cSimpleEffect* getDestroyRoadEffect() const;
    Int getWalkAndPrayAnimAmount() const { return m_walkAndPrayAnimAmount; }
    Bool isPlanting() const { return m_planting; }
    Float getBombTime() const { return m_bombTime; }

private:
    Engine::cViewHandle<cBunker> m_bunker;
    String m_id;
    String m_depends;
    Int m_goalType = -1;
    Int m_taskParameter = 0;
    Int m_goalSrc = -1;
    Int m_goalDst = -1;
    Float m_startTime = 0;
    Float m_delay = 0;
    Bool m_repeat = false;
    Bool m_workDone = false;
    Float m_destroyRoadSpeed = 0;
    Bool m_caught = false;
    Engine::cViewHandle<cIdol> m_carriedIdol;
    Engine::cViewHandle<cSimpleEffect> m_destroyRoadEffect;
    Int m_walkAndPrayAnimAmount = 0;
    Bool m_planting = false;
    Float m_bombTime = 0;
};
