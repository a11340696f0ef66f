// cFriendMan: the player's man (object type 19), a child of the level screen: in the level's free or
// busy set by his goal, his tasks stepped in the absolute pass before the process pass, his walk
// (task type 1) and road work (task type 4), his looks off road and at work, and the idle gesture
// he makes now and then while free; going idle, the place where he waits. Whether he can deliver is
// his road search's answer. His work (a road, a fence, a unit, waiting for his colleagues) shows
// its look and becomes his task; an enemy brushing past knocks him down; a delivery may be handed
// to him straight.
#pragma once

#include "game/men/Man.h"

class cFence;
class cTransRoad;
class cUpgradableUnit;

class cFriendMan : public cMan {
public:
    static constexpr Int TYPE = 19;
    static constexpr const char* PROTOTYPE = "GameLogic/FriendMan.xml";
    // The task types of his walk and of his road work.
    static constexpr Int WALK_TASK = cTask::TASK_FRIEND_WALK;
    static constexpr Int BUILD_ROAD_TASK = cTask::TASK_BUILD_ROAD;
    // The names of his looks at work and of his gesture.
    static constexpr const char* UPGRADE = "upgrade";
    static constexpr const char* I_AM_FREE = "i_am_free";

    // A child of the level screen, when there is one.
    cFriendMan();

    // While he is free and his gesture lasts (and the level is not held), the gesture's step and
    // nothing else; otherwise the man's frame.
    void process() override;
    // Nothing while the level is held; otherwise the level object's absolute frame, then one step
    // of his task.
    void absoluteProcess() override;
    void loadXML(Engine::iXML* _xml_doc) override;
    // The man's refresh; a friendly man never shows the stolen-cargo list.
    void updateView(Bool _hide) override;
    Int getType() override { return TYPE; }
    Bool isFriend() override { return true; }
    // Goes idle: his speed factors back to 1, the man's wait (goal, capacity, look, task, effects,
    // view); with the flag the level may hand him a busy man's goal. Still without a task he
    // chooses where to wait: on a point of the player's network where men may wait he stays while
    // the idle men there fit its waiting room, else he walks to the nearest point with room; from
    // a point where men may not wait, or off the network, to the nearest connected point. With no
    // such point, or none his road search reaches, he waits where he stands.
    void waitTask(Bool _rearrange) override;
    // The man's goal, then the level's busy set with a goal (his gesture ended), its free set without.
    void setGlobalGoal(cGoal* _goal) override;
    Bool isWalking() override;
    Bool isBuildingRoad() override;
    // The man's walking look; empty-handed off the roads "walk_no_cargo_offroad".
    void setWalkVisualState() override;
    // Knocked down for that time, unless he is down already or at work (a task that is not his
    // walk): "friend_falls" plays, his collision look shows, and he stays down, his walk standing
    // still, until the time has run out.
    void startPushOff(Float _time) override;

    // The work entry points: each sets the task of that work, after the look it shows. Building
    // the road segment: the road work task on it.
    void buildRoad(cTransRoad* _road);
    // Building the fence: his upgrade look, then the fence work on its unit (none without a fence).
    void buildFence(cFence* _fence);
    // His work on the unit: his upgrade look, then the upgrade work.
    virtual void upgrade(cUpgradableUnit* _unit);
    // Waiting for the men working on the unit with him: his waiting look, then the wait.
    virtual void waitForUpgradingColleagues(cUpgradableUnit* _unit);

    // His gesture "i_am_free" from its start, for its animation's length (nothing when his
    // prototype has no such look); the tool hidden in every case.
    void setIAmFreeVisualState();
    // His look at upgrade or fence work: "upgrade" and the tool's "upgrade_tool".
    void setUpgradeVisualStates();
    // Seconds left of his gesture; 0 while he makes none.
    Float getIdleAnimationTimeLeft() const { return m_idleAnimationTimeLeft; }

    // Whether a path by roads leads him from his point to the destination (the goal is not asked).
    Bool canDelivery(Int _dst, cGoal* _goal);
    // A delivery handed straight to him while he carries its goods: the goal he held is dropped,
    // this one becomes his (its transaction registered with the level's goal list unless it is
    // independent), and he walks to the destination; a walk that cannot start cancels the goal.
    void deliveryTo(Int _dst, cGoal* _goal);

private:
    // The fifth step of going idle: stays, or walks to the place chosen.
    void chooseWaitingPlace();

    // Seconds left of his idle gesture.
    Float m_idleAnimationTimeLeft = 0;
};
