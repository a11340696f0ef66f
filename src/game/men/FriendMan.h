// cFriendMan: the player's man (object type 19), a child of the level screen. Here as far as the
// level world drives him: the level's free or busy set he belongs to by his goal, his walk (task
// type 1) and road work (task type 4), his push-off, his work on a unit (recorded), whether he can
// deliver (as the test says), the delivery handed to him straight, and his idle gesture (counted).
// His tasks are not stepped yet and his looks do not change.
#pragma once

#include "game/men/Man.h"

#include <vector>

class cUpgradableUnit;

class cFriendMan : public cMan {
public:
    static constexpr Int TYPE = 19;
    // The task types of his walk and of his road work.
    static constexpr Int WALK_TASK = cTask::TASK_FRIEND_WALK;
    static constexpr Int BUILD_ROAD_TASK = cTask::TASK_BUILD_ROAD;

    // A child of the level screen, when there is one.
    cFriendMan();

    // The man's frame.
    void process() override;
    // The level object's absolute frame.
    void absoluteProcess() override;
    void loadXML(Engine::iXML* _xml_doc) override;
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
    // The man's goal, then the level's busy set with a goal, its free set without.
    void setGlobalGoal(cGoal* _goal) override;
    Bool isWalking() override;
    Bool isBuildingRoad() override;
    void setWalkVisualState() override;
    // Recorded when he is not pushed off already and has no task or walks.
    void startPushOff(Float _time) override;

    // Starts his work on the unit: recorded.
    virtual void upgrade(cUpgradableUnit* _unit);
    // Waits for the men working on the unit with him: nothing.
    virtual void waitForUpgradingColleagues(cUpgradableUnit* _unit);

    // Plays his idle animation "i_am_free": counted.
    void setIAmFreeVisualState() { ++m_iAmFreeCount; }
    Int getIAmFreeCount() const { return m_iAmFreeCount; }
    const std::vector<cUpgradableUnit*>& getUpgrades() const { return m_upgrades; }

    // Whether a path by roads leads him from his point to the destination (the goal is not asked).
    Bool canDelivery(Int _dst, cGoal* _goal);
    // The goal becomes his, its transaction is registered with the level's goal list, and he is
    // sent to the destination (recorded).
    void deliveryTo(Int _dst, cGoal* _goal);
    Int getDeliveryPoint() const { return m_deliveryPoint; }

private:
    // The fifth step of going idle: stays, or walks to the place chosen.
    void chooseWaitingPlace();

    // Seconds left of his idle gesture.
    Float m_idleAnimationTimeLeft = 0;

    std::vector<cUpgradableUnit*> m_upgrades;
    Int m_deliveryPoint = -1;
    Int m_iAmFreeCount = 0;
};
