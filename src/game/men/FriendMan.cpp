// The player's man.
#include "game/men/FriendMan.h"

#include "engine/core/Guard.h"
#include "engine/core/Timer.h"
#include "engine/ui/Picture.h"
#include "game/interface/PriceList.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMap.h"
#include "game/men/Goal.h"
#include "game/men/tasks/ManBuildFence.h"
#include "game/men/tasks/ManBuildRoadTask.h"
#include "game/men/tasks/ManUpgradeTask.h"
#include "game/men/tasks/ManWaitForUpgrade.h"
#include "game/roads/Fence.h"
#include "game/roads/TransRoad.h"

using namespace Engine;

// Runs the player's man around two clocks: the frame pass in process() and the absolute pass,
// which steps his task. Whether he holds a goal decides both his place in the level's free or busy
// set and whether an idle gesture may take over his frame. The work methods turn a request into a
// task and, except for a road, set his look first. deliveryTo() replaces his goal and starts the
// walk that serves it.
cFriendMan::cFriendMan() : cMan(cTacticMap::instance(), PROTOTYPE) {}

void cFriendMan::process() {
    guard("void cFriendMan::process()", [&] {
        // The gesture stops the rest of his frame while it lasts; a held level holds it too.
        if (!getGlobalGoal() && m_idleAnimationTimeLeft > 0 && !levelPaused()) {
            const Float dt = cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f;
            // With 0.02 s left and a 0.03 s frame the remainder drops to -0.01, so it is clamped
            // to 0 and the waiting look returns in that same frame. Without a timer the step is 0
            // and the gesture does not advance.
            m_idleAnimationTimeLeft -= dt;
            setAnimTime(getAnimTime() + dt);
            if (m_idleAnimationTimeLeft <= 0) {
                m_idleAnimationTimeLeft = 0;
                setWaitState();
            }
            return;
        }
        cMan::process();
    });
}

void cFriendMan::absoluteProcess() {
    guard("void cFriendMan::absoluteProcess()", [&] {
        if (levelPaused()) return;
        cMan::absoluteProcess();
        // The qualified call steps the task dealer itself; a plain process() would dispatch to
        // this class's frame method instead.
        cTaskDealer::process();
    });
}

void cFriendMan::loadXML(iXML* _xml_doc) {
    guard("void cFriendMan::loadXML(iXML* _xml_doc)", [&] { cMan::loadXML(_xml_doc); });
}

void cFriendMan::updateView(Bool _hide) {
    guard("void cFriendMan::updateView(Bool _hide)", [&] {
        cMan::updateView(_hide);
        // Hidden after the man's refresh, so the list ends up hidden whatever that refresh did to
        // it.
        if (cPriceList* list = getStolenCargo()) list->hide();
    });
}

Bool cFriendMan::isWalking() {
    const cTask* task = getTask();
    return task && task->getType() == WALK_TASK;
}

Bool cFriendMan::isBuildingRoad() {
    const cTask* task = getTask();
    return task && task->getType() == BUILD_ROAD_TASK;
}

void cFriendMan::setWalkVisualState() {
    guard("void cFriendMan::setWalkVisualState()", [&] {
        // Either a cargo or a road under him selects the general look; only a man with neither
        // gets the off-road one.
        if (getCargoId() != NO_CARGO || isOnRoad()) {
            cMan::setWalkVisualState();
            return;
        }
        switchVisualState(String(WALK) + NO_CARGO + OFFROAD);
        if (cPicture* tool = getTool()) tool->hide();
    });
}

void cFriendMan::setGlobalGoal(cGoal* _goal) {
    guard("void cFriendMan::setGlobalGoal(cGoal* _goal)", [&] {
        cMan::setGlobalGoal(_goal);
        cTacticMap* map = cTacticMap::instance();
        if (!map) return;
        map->trace("cFriendMan::setGlobalGoal(): man = {}", this);
        map->trace("cFriendMan::setGlobalGoal(): goal address = {}", _goal);
        if (_goal) {
            map->setBusyMan(this);
            // Gesture time left over here, say 1.5 s, would resume once the goal is gone and hold
            // up his normal frame.
            m_idleAnimationTimeLeft = 0;
            map->trace("cFriendMan::setGlobalGoal(): man goes in busy list");
        } else {
            map->setFreeMan(this);
            map->trace("cFriendMan::setGlobalGoal(): man goes in free list");
        }
    });
}

void cFriendMan::buildRoad(cTransRoad* _road) {
    guard("void cFriendMan::buildRoad(cTransRoad* _road)", [&] { setTask(new cManBuildRoadTask(this, _road)); });
}

void cFriendMan::buildFence(cFence* _fence) {
    guard("void cFriendMan::buildFence(cFence* _fence)", [&] {
        setUpgradeVisualStates();
        setTask(new cManBuildFence(this, _fence));
    });
}

void cFriendMan::upgrade(cUpgradableUnit* _unit) {
    guard("void cFriendMan::upgrade(cUpgradableUnit* _unit)", [&] {
        setUpgradeVisualStates();
        setTask(new cManUpgradeTask(this, _unit));
    });
}

void cFriendMan::waitForUpgradingColleagues(cUpgradableUnit* _unit) {
    guard("void cFriendMan::waitForUpgradingColleagues(cUpgradableUnit* _unit)", [&] {
        setWaitVisualStates();
        setTask(new cManWaitForUpgrade(this, _unit));
    });
}

void cFriendMan::setIAmFreeVisualState() {
    guard("void cFriendMan::setIAmFreeVisualState()", [&] {
        // Without this look the time left keeps its value, so no new gesture starts and process()
        // carries on as before.
        if (const cState* state = findVisualState(I_AM_FREE)) {
            changeVisualState(*state);
            setAnimTime(0);
            m_idleAnimationTimeLeft = state->getAnimLength();
        }
        if (cPicture* tool = getTool()) tool->hide();
    });
}

void cFriendMan::setUpgradeVisualStates() {
    guard("void cFriendMan::setUpgradeVisualStates()", [&] {
        switchVisualState(UPGRADE);
        switchToolState(String(UPGRADE) + TOOL);
    });
}

void cFriendMan::deliveryTo(Int _dst, cGoal* _goal) {
    guard("void cFriendMan::deliveryTo(Int _dst, cGoal* _goal)", [&] {
        cTacticMap* map = cTacticMap::instance();
        if (map) {
            map->trace("cFriendMan::deliveryTo()");
            if (_goal) _goal->logGoalInfo(map->getTraceLog());
        }
        deleteGlobalGoal();
        // A null goal still passes through here, which puts him in the free set; he then gets no
        // walk.
        setGlobalGoal(_goal);
        if (!_goal) return;
        _goal->setMan(this);
        // Registered before the walk is tried, so a goal cancelled below has already been through
        // the goal list, unless it is independent or there is no level or list.
        if (!_goal->isIndependent() && map && map->getGoalsList()) map->getGoalsList()->manageTransation(_goal);
        // Nobody else would bring the goods he carries: a walk that cannot start ends the goal.
        if (!walkTo(_dst, false)) _goal->cancel();
    });
}
