// The level screen's frame: the scrolling, idle men's gestures, clouds and birds, the background's
// animation, the men's meetings and the goal dispatcher.
#include "game/level/TacticMap.h"

#include "engine/core/Guard.h"
#include "engine/core/Random.h"
#include "engine/core/Timer.h"
#include "engine/ui/Scavenger.h"
#include "game/level/Bird.h"
#include "game/level/Clouds.h"
#include "game/level/GoalsList.h"
#include "game/level/TacticMapInternal.h"
#include "game/men/FriendMan.h"
#include "game/men/Goal.h"
#include "game/men/Man.h"

#include <cmath>
#include <iterator>

using namespace Engine;
using namespace TacticMapInternal;

// ---- the frame -------------------------------------------------------------------------------------

// One frame of the level, in this order: the scrolling, an idle man's animation, the cloud roll,
// the bird roll, the background, the men's meetings, the dispatcher. Every random draw is made only
// when its step reaches it, so a run repeats exactly from one seed.
void cTacticMap::process() {
    guard("void cTacticMap::process()", [&] {
        if (!m_zoomIn && !m_zoomOut && !m_mapDrag && !m_scrollHold) cCenteredScrollBack::process();
        else cBack::process();
        const Float dt = cTimer::instance() ? cTimer::instance()->getFrameTime() : 0.0f;
        processIdleMen(dt);
        processClouds(dt);
        processBirds();
        animateBackground(dt);
        testWalkingMen();
        dispatchGoals(dt);
    });
}

void cTacticMap::processIdleMen(Float _dt) {
    guard("void cTacticMap::processIdleMen(Float _dt)", [&] {
        m_idleTimer -= _dt;
        if (m_idleTimer >= 0) return;
        m_idleTimer = m_tuning.manIdleTime;
        MEN_SET& free = getFreeMen();
        if (free.empty()) return;
        const std::size_t count = free.size();
        const std::size_t index = static_cast<std::size_t>(randomInt()) * count / 32768u;
        auto it = free.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(index));
        if (cFriendMan* man = it->second.get(); man && man->isIdle()) man->setIAmFreeVisualState();
    });
}

void cTacticMap::processClouds(Float _dt) {
    guard("void cTacticMap::processClouds(Float _dt)", [&] {
        m_cloudTimer += _dt;
        if (!m_cloudsEnabled || !(m_cloudTimer >= m_tuning.cloudsPeriod)) return;
        // One roll a frame at most, however long the frame was.
        if (static_cast<Float>(randomInt()) / 32767.0f <= m_tuning.cloudsPossibility)
            new cCloudsStorage(m_cloudDestination, this);
        m_cloudTimer -= m_tuning.cloudsPeriod;
    });
}

void cTacticMap::processBirds() {
    guard("void cTacticMap::processBirds()", [&] {
        if (!m_birdsEnabled) return;
        // One bird in "BirdsPossibility" frames on average.
        const Float roll =
            std::floor(static_cast<Float>(randomInt()) / 32768.0f * static_cast<Float>(m_tuning.birdsPossibility));
        if (roll < 1) new cBirdStorage(this);
    });
}

void cTacticMap::dispatchGoals(Float _dt) {
    guard("void cTacticMap::dispatchGoals(Float _dt)", [&] {
        if (!m_dispatching || m_dispatchDelay > 0) {
            m_dispatchDelay -= _dt;
            return;
        }
        if (getFreeMen().empty() || !m_goalsList || m_goalsList->getGoals().empty()) return;
        // Weak handles: a man who dies while the goal is offered is passed over.
        std::vector<cViewHandle<cFriendMan>> free;
        free.reserve(getFreeMen().size());
        for (const auto& entry : getFreeMen()) free.push_back(entry.second);
        // An upgrade whose remaining goals left the list another way (a cancel) gives up its
        // priority, or its filter would hold every other upgrade back for good.
        if (m_currentTransaction != -1 && !m_goalsList->contains(m_currentTransaction)) m_currentTransaction = -1;
        // From the oldest: the first goal its filter lets through is the only one tried.
        cGoal* goal = nullptr;
        const cGoalsList::GOALS& goals = m_goalsList->getGoals();
        for (auto it = goals.rbegin(); it != goals.rend(); ++it) {
            if ((*it)->filter(m_currentTransaction)) continue;
            goal = *it;
            break;
        }
        if (!goal) return;
        const Int point = goal->isHeadingForSource() ? goal->getSrcPoint() : goal->getDstPoint();
        std::vector<cMan*> men;
        men.reserve(free.size());
        for (const cViewHandle<cFriendMan>& handle : free)
            if (cFriendMan* man = handle.get()) men.push_back(man);
        // A stable sort: men at equal length keep the free set's order.
        sortMenByDistance(men, point);
        for (cMan* candidate : men) {
            const cViewHandle<cMan> handle(candidate);
            cMan* man = handle.get();
            if (!man || man->getDistance() >= 100000) continue;
            if (!goal->assign(man)) {
                // A goal that cancelled itself is gone from the list: nobody else may be offered it.
                if (!m_goalsList || !m_goalsList->isListed(goal)) break;
                continue;
            }
            man->setGlobalGoal(goal);
            if (goal->getType() == GT_UPGRADE) m_currentTransaction = goal->getTransaction();
            m_goalsList->removeGoal(goal);
            if (!m_goalsList->contains(m_currentTransaction)) m_currentTransaction = -1;
            if (!goal->isIndependent()) m_goalsList->manageTransation(goal);
            m_dispatchDelay = m_tasksProcessDelay;
            m_idleTimer = m_tuning.manIdleTime;
            return;
        }
        m_dispatchDelay = m_tasksProcessDelay;
    });
}

void cTacticMap::deleteBirds() {
    guard("void cTacticMap::deleteBirds()", [&] {
        for (cBird* bird : cBirdStorage::snapshot()) bird->destroyMe();
        cBirdStorage::storage().clear();
    });
}

void cTacticMap::deleteClouds() {
    guard("void cTacticMap::deleteClouds()", [&] {
        for (cClouds* cloud : cCloudsStorage::snapshot()) {
            cloud->hide();
            cloud->disable();
            cloud->absoluteDisable();
            discard(cloud, ENGINE_WHERE);
        }
        cCloudsStorage::storage().clear();
    });
}

void cTacticMap::animateBackground(Float _dt) {
    guard("void cTacticMap::animateBackground(Float _dt)", [&] {
        for (const cViewHandle<cControl>& handle : m_animatedBackground) {
            cControl* control = handle.get();
            if (!control) continue;
            control->setAnimTime(control->getAnimTime() + _dt);
            control->setPlayAnimation(true);
        }
    });
}
