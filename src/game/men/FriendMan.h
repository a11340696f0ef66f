// cFriendMan: the player's man (object type 19), a child of the level screen: in the level's free or
// busy set by his goal, his tasks stepped in the absolute pass before the process pass, his walk
// (task type 1) and road work (task type 4), his looks off road and at work, and the idle gesture
// he makes now and then while free. His going idle waits where he stands; his work on a unit and
// his push-offs are recorded, whether he can deliver is as a test says; a delivery may be handed to
// him straight.
#pragma once

#include "game/men/Man.h"

#include <vector>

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
    // The man's wait, where he stands.
    void waitTask(Bool _rearrange) override;
    // The man's goal, then the level's busy set with a goal (his gesture ended), its free set without.
    void setGlobalGoal(cGoal* _goal) override;
    Bool isWalking() override;
    Bool isBuildingRoad() override;
    // The man's walking look; empty-handed off the roads "walk_no_cargo_offroad".
    void setWalkVisualState() override;
    // Recorded when he is not pushed off already and has no task or walks.
    void startPushOff(Float _time) override;

    // Starts his work on the unit: recorded.
    virtual void upgrade(cUpgradableUnit* _unit);
    // Waits for the men working on the unit with him: nothing.
    virtual void waitForUpgradingColleagues(cUpgradableUnit* _unit);

    // His gesture "i_am_free" from its start, for its animation's length (nothing when his
    // prototype has no such look); the tool hidden in every case.
    void setIAmFreeVisualState();
    // His look at upgrade or fence work: "upgrade" and the tool's "upgrade_tool".
    void setUpgradeVisualStates();
    // Seconds left of his gesture; 0 while he makes none.
    Float getIdleAnimationTimeLeft() const { return m_idleAnimationTimeLeft; }
    const std::vector<cUpgradableUnit*>& getUpgrades() const { return m_upgrades; }

    // Whether a road leads him to the destination: as set, true at first.
    Bool canDelivery(Int _dst, cGoal* _goal);
    void setCanDelivery(Bool _can) { m_canDelivery = _can; }
    // A delivery handed straight to him while he carries its goods: the goal he held is dropped,
    // this one becomes his (its transaction registered with the level's goal list unless it is
    // independent), and he walks to the destination; a walk that cannot start cancels the goal.
    void deliveryTo(Int _dst, cGoal* _goal);

private:
    // Seconds left of his idle gesture.
    Float m_idleAnimationTimeLeft = 0;

    std::vector<cUpgradableUnit*> m_upgrades;
    Bool m_canDelivery = true;
};
