// The level screen's men: the free and busy sets, men made and counted, sorted by their path to a
// point, the loading men, the meetings of walking men and goals handed from one man to another.
#include "game/level/TacticMap.h"

#include "engine/core/Guard.h"
#include "game/buildings/StartPoint.h"
#include "game/interface/ControlPanel.h"
#include "game/interface/effects/ProgressFloatExt.h"
#include "game/level/LevelObject.h"
#include "game/level/TacticMapInternal.h"
#include "game/men/EnemyMan.h"
#include "game/men/FriendMan.h"
#include "game/men/Goal.h"
#include "game/men/Man.h"
#include "game/men/tasks/ManWalkTask.h"

#include <algorithm>
#include <bit>
#include <cmath>

using namespace Engine;
using namespace TacticMapInternal;

namespace {

// Works on the set itself and returns the same reference. Only the two getters below go through
// it; code that reads m_freeMen or m_busyMen directly can still meet handles of men who are gone
// and has to test them.
cTacticMap::MEN_SET& dropDeadMen(cTacticMap::MEN_SET& _set) {
    std::erase_if(_set, [](const auto& _entry) { return !_entry.second.isValid(); });
    return _set;
}

// Relies on the distances that the callers have just stored in the men. The sort is stable, so men
// at equal distances keep the order in which they were passed.
void sortByDistance(std::vector<cMan*>& _men, Bool _descending) {
    if (_descending)
        std::stable_sort(_men.begin(), _men.end(), [](cMan* _a, cMan* _b) { return _a->getDistance() > _b->getDistance(); });
    else
        std::stable_sort(_men.begin(), _men.end(), [](cMan* _a, cMan* _b) { return _a->getDistance() < _b->getDistance(); });
}

} // namespace

// ---- men -------------------------------------------------------------------------------------------

cTacticMap::MEN_SET& cTacticMap::getFreeMen() { return dropDeadMen(m_freeMen); }

// Fetching the set may erase entries, so an iterator kept from an earlier call can become invalid.
cTacticMap::MEN_SET& cTacticMap::getBusyMen() { return dropDeadMen(m_busyMen); }

// A man is in one of the two sets at most, so he leaves the other before he is entered here. The
// serial is the key, and calling this again for the same man merely renews his entry.
void cTacticMap::setFreeMan(cFriendMan* _man) {
    guard("void cTacticMap::setFreeMan(cFriendMan* _man)", [&] {
        if (!_man) return;
        m_busyMen.erase(_man->getSerial());
        m_freeMen[_man->getSerial()] = cViewHandle<cFriendMan>(_man);
    });
}

// The counterpart of setFreeMan(). It does not look at the man's goal, but getLoadingMen() throws
// when it meets a busy man without one, so a goal has to go with this state.
void cTacticMap::setBusyMan(cFriendMan* _man) {
    guard("void cTacticMap::setBusyMan(cFriendMan* _man)", [&] {
        if (!_man) return;
        m_freeMen.erase(_man->getSerial());
        m_busyMen[_man->getSerial()] = cViewHandle<cFriendMan>(_man);
    });
}

cFriendMan* cTacticMap::setUpInitMan(Int _point) {
    return guard("cFriendMan* cTacticMap::setUpInitMan(Int _point)", [&]() -> cFriendMan* {
        auto* man = dynamic_cast<cFriendMan*>(cLevelObject::create(cFriendMan::TYPE, this));
        // Thrown before the man is listed, counted or shown in the panel, so a failed creation
        // leaves those figures as they were.
        if (!man) throw "cTacticMap::setUpInitMan(): the factory made no friendly man";
        // The man joins the list first, so that the number given to the panel includes him. He is
        // not put into the free or the busy set here.
        m_men.emplace_back(man);
        man->setCurrentPoint(_point);
        man->setInitState();
        if (cControlPanel* panel = getControlPanel()) {
            panel->setMen(static_cast<Int>(m_men.size()));
            panel->updateView();
        }
        ++m_statistics[STAT_MEN_CREATED];
        return man;
    });
}

// No man can be added until the start point has brought out its first one. A limit below 1 means
// there is no limit; with a limit of 5, four men allow one more and five do not.
Bool cTacticMap::canAddMan() {
    const cStartPoint* start = getStartPoint();
    if (!start || start->getMenBorn() < 1) return false;
    const Int limit = start->getMaxAmount();
    return limit < 1 || getMenAmount() < limit;
}

Bool cTacticMap::canBuyMan() {
    return guard("Bool cTacticMap::canBuyMan()", [&]() -> Bool {
        if (m_graphOnly || !canAddMan()) return false;
        const cStartPoint* start = getStartPoint();
        return start && getGlobalCargo(false) >= start->getManCost();
    });
}

// Counts only men without any task whose current point is this one; a man who is busy with
// something at the point is left out.
Int cTacticMap::getIdleMenAmountAtPoint(Int _point) {
    Int count = 0;
    for (const cViewHandle<cMan>& handle : m_men)
        if (cMan* man = handle.get(); man && man->getTask() == nullptr && man->getCurrentPoint() == _point) ++count;
    return count;
}

Bool cTacticMap::canWaitAtObjectType(Int _type) { return !cLevelGraph::isBlockingType(_type); }

void cTacticMap::freeBusyMen() {
    guard("void cTacticMap::freeBusyMen()", [&] {
        // The loop runs over a copy because cancelling a goal may move its man to the free set
        // through setFreeMan(), which erases from the set being walked. Only goals that report
        // themselves as independent are cancelled.
        const MEN_SET busy = m_busyMen;
        for (const auto& [serial, handle] : busy) {
            (void)serial;
            cFriendMan* man = handle.get();
            if (cGoal* goal = man ? man->getGlobalGoal() : nullptr; goal && goal->isIndependent()) goal->cancel();
        }
    });
}

void cTacticMap::freeBusyMen(Long _trans_id) {
    guard("void cTacticMap::freeBusyMen(Long _trans_id)", [&] {
        // Copied for the same reason as above. Here the transaction number decides, whether or not
        // the goal is independent.
        const MEN_SET busy = m_busyMen;
        for (const auto& [serial, handle] : busy) {
            (void)serial;
            cFriendMan* man = handle.get();
            if (cGoal* goal = man ? man->getGlobalGoal() : nullptr; goal && goal->getTransaction() == _trans_id)
                goal->cancel();
        }
    });
}
void cTacticMap::sortMenByDistance(std::vector<cMan*>& _men, Int _src_point, Bool _descending) {
    guard("void cTacticMap::sortMenByDistance(std::vector<cMan*>& _men, Int _src_point, Bool _descending)", [&] {
        // One search walked back from the point for each speed off the roads, in place of one
        // search from every man.
        std::map<UInt, std::vector<Float>> costs;
        for (cMan* man : _men) {
            // Speeds that are not positive and finite all become plain 0, so such men share one
            // table.
            Float speed = getCrossCountrySpeed(man);
            if (!(speed > 0) || !std::isfinite(speed)) speed = 0.0f;
            // The bits of the speed serve as the key, so only exactly equal speeds share a search.
            // Of three men with the speeds 1.5, 1.5 and 2, the first and the third cause one each.
            std::vector<Float>& table = costs[std::bit_cast<UInt>(speed)];
            if (table.empty()) m_graph.getCostsTo(_src_point, speed, true, true, false, table);
            const Int from = man->getCurrentPoint();
            // A man whose current point lies outside the table gets a large fixed distance instead
            // of an invalid read, which puts him behind men with lower costs in ascending order.
            man->setDistance(from >= 0 && static_cast<std::size_t>(from) < table.size() ? table[static_cast<std::size_t>(from)]
                                                                                           : 100000.0f);
        }
        sortByDistance(_men, _descending);
    });
}

void cTacticMap::sortMenByDistance(std::vector<cMan*>& _men, const Vector2& _src_pos, Bool _descending) {
    guard("void cTacticMap::sortMenByDistance(std::vector<cMan*>& _men, const Vector2& _src_pos, Bool _descending)", [&] {
        const Float scroll = getScrollOffset();
        for (cMan* man : _men) {
            // Men's positions are those on the scrolled screen, so _src_pos has to be given in
            // unscrolled coordinates. At a scroll of 200, a man at x 100 counts as standing at
            // 300.
            const Vector2 at(man->getPosition().x + scroll, man->getPosition().y);
            const Float dx = at.x - _src_pos.x;
            const Float dy = at.y - _src_pos.y;
            man->setDistance(std::sqrt(dx * dx + dy * dy));
        }
        sortByDistance(_men, _descending);
    });
}

void cTacticMap::getLoadingMen(std::vector<cMan*>& _men) {
    guard("void cTacticMap::getLoadingMen(std::vector<cMan*>& _men)", [&] {
        _men.clear();
        for (const auto& [serial, handle] : m_busyMen) {
            (void)serial;
            cFriendMan* man = handle.get();
            if (!man) continue;
            cGoal* goal = man->getGlobalGoal();
            // A busy man without a goal is treated as a broken state and ends the whole call, not
            // just his turn.
            if (!goal) throw "cTacticMap::getLoadingMen() - busy man hasn't goal";
            if (goal->getType() == GT_LOAD && !goal->isHeadingForSource()) _men.push_back(man);
        }
    });
}

// Returns the part that could not be covered. For 5 units and two men carrying 3 and 4, the first
// gives 3 and the second 2, and 0 comes back. A type that is not a resource takes nothing and
// returns the full amount.
Int cTacticMap::consumeResourcesFromLoadingMen(Int _cargo_type, Int _amount) {
    return guard("Int cTacticMap::consumeResourcesFromLoadingMen(Int _cargo_type, Int _amount)", [&]() -> Int {
        if (!cCargoStorage::isResourceType(_cargo_type)) return _amount;
        std::vector<cMan*> men;
        getLoadingMen(men);
        for (cMan* man : men) {
            if (_amount <= 0) break;
            // A reference into the man's own cargo, so the subtraction below really takes the
            // goods from him.
            Int& carried = man->getCargo()[_cargo_type];
            const Int take = std::min(_amount, carried);
            if (take <= 0) continue;
            carried -= take;
            _amount -= take;
            if (man->getCargo() == sResourceCargo()) man->waitTask(true);
        }
        return _amount;
    });
}

void cTacticMap::testWalkingMen() {
    guard("void cTacticMap::testWalkingMen()", [&] {
        // One flat table per frame, friends then enemies: the pairs read positions and sides
        // without a call. Only pairs closer than the larger of the two distances can do anything;
        // a sweep along x finds them, and they are handled in the order of the pairs of the list.
        struct sMeeting {
            cMan* man;
            Vector2 position;
            Bool isFriend;
        };
        // The buffers are kept between calls so that their memory is reused, which is why each is
        // cleared or resized before use.
        static thread_local std::vector<sMeeting> table;
        static thread_local std::vector<UInt> byX;
        static thread_local std::vector<std::pair<UInt, UInt>> pairs;
        table.clear();
        for (const MEN_LIST* list : {&m_men, &m_enemies})
            for (const cViewHandle<cMan>& handle : *list)
                if (cMan* man = handle.get()) table.push_back(sMeeting{man, man->getPosition(), man->isFriend()});

        const Float pushOff = m_tuning.pushOffDistance;
        // The distances here are compared with dx * dx + dy * dy and are therefore squares: a
        // value of 400 means 20 units.
        const Float ringOuter = m_passbyDistance;
        const Float ringInner = m_tuning.passbyBufferZone * m_passbyDistance;
        const Float reach = std::max(pushOff, ringOuter);
        const UInt count = static_cast<UInt>(table.size());
        byX.resize(count);
        for (UInt k = 0; k < count; ++k) byX[k] = k;
        // Men at the same x are ordered by their index, so the result of the sort does not vary
        // between runs.
        std::sort(byX.begin(), byX.end(), [](UInt _a, UInt _b) {
            const Float xa = table[_a].position.x, xb = table[_b].position.x;
            return xa < xb || (xa == xb && _a < _b);
        });
        pairs.clear();
        for (UInt a = 0; a < count; ++a) {
            const Vector2& p = table[byX[a]].position;
            for (UInt b = a + 1; b < count; ++b) {
                const Vector2& q = table[byX[b]].position;
                const Float dx = q.x - p.x;
                // The men are sorted by x, so everyone further along is at least as far away and
                // the inner loop can end here.
                if (dx * dx >= reach) break;
                const Float dy = q.y - p.y;
                if (dx * dx + dy * dy < reach) pairs.emplace_back(std::min(byX[a], byX[b]), std::max(byX[a], byX[b]));
            }
        }
        std::sort(pairs.begin(), pairs.end());

        // Asked anew for each pair and not stored in the table, because an earlier pair of the
        // same frame may already have pushed off one of these men or sent him into passing by.
        const auto freeWalk = [](cMan* _man) -> cManWalkTask* {
            cManWalkTask* walk = _man->getWalkTask();
            if (!walk || walk->isPassingBy() || walk->isPushedOff() || walk->isPraying()) return nullptr;
            return walk;
        };
        const auto headOn = [](cManWalkTask* _a, cManWalkTask* _b) {
            return _a->getSrcPoint() == _b->getDstPoint() && _a->getDstPoint() == _b->getSrcPoint();
        };
        for (const auto& [first, second] : pairs) {
            const sMeeting& a = table[first];
            const sMeeting& b = table[second];
            const Float dx = b.position.x - a.position.x;
            const Float dy = b.position.y - a.position.y;
            const Float d2 = dx * dx + dy * dy;
            // Men of opposite sides are finished with here even when the enemy cannot push off;
            // the rules below are for men of the same side.
            if (d2 < pushOff && a.isFriend != b.isFriend) {
                auto* enemy = dynamic_cast<cEnemyMan*>(a.isFriend ? b.man : a.man);
                if (enemy && enemy->canPushOff()) {
                    a.man->startPushOff(m_tuning.pushOffTime);
                    b.man->startPushOff(m_tuning.pushOffTime);
                }
                continue;
            }
            // The meeting counts only within a ring. With an outer value of 400 and a buffer
            // factor of 0.8, the squared distance must lie between 320 and 400, so men already
            // closer than that do not trigger it.
            if (!(ringInner < d2 && d2 < ringOuter) || a.isFriend != b.isFriend) continue;
            cManWalkTask* walkA = freeWalk(a.man);
            cManWalkTask* walkB = walkA ? freeWalk(b.man) : nullptr;
            if (!walkB) continue;
            // Friends do not step around each other but swap goals, either when they walk the same
            // stretch in opposite directions or when both circle from the same point towards
            // different ones. The flag tells the two cases apart.
            if (a.isFriend) {
                if (headOn(walkA, walkB)) a.man->exchangeGoals(b.man, false);
                else if (walkA->getSrcPoint() == walkB->getSrcPoint() && walkA->getDstPoint() != walkB->getDstPoint() &&
                         walkA->isCircling() && walkB->isCircling())
                    a.man->exchangeGoals(b.man, true);
            } else if (headOn(walkA, walkB)) {
                // Both enemies pass around the same point halfway between them: for men at (10, 0)
                // and (16, 4) it is (13, 2).
                const Vector2 centre(a.position.x + 0.5f * dx, a.position.y + 0.5f * dy);
                walkA->startPassBy(centre);
                walkB->startPassBy(centre);
            }
        }
    });
}

void cTacticMap::rearrangeGoals(cFriendMan* _man) {
    guard("void cTacticMap::rearrangeGoals(cFriendMan* _man)", [&] {
        if (!_man) return;
        // Walked as a copy, since handing over a goal may change the busy set.
        const MEN_SET busy = m_busyMen;
        for (const auto& [serial, handle] : busy) {
            (void)serial;
            cFriendMan* other = handle.get();
            if (!other || other == _man || !other->isWalking()) continue;
            cGoal* goal = other->getGlobalGoal();
            if (!goal) continue;
            const Int type = goal->getType();
            const Bool delivery = type == GT_DELIVERY || type == GT_MARKET_DELIVERY || type == GT_ROAD_DELIVERY ||
                                  type == GT_FENCE_DELIVERY || type == GT_BRIDGE_DELIVERY;
            const Int source = goal->getSrcPoint();
            // A goal can change hands only while its man is still on the way to the source, or
            // when it has no source and is not a delivery. A man who has already been to the
            // source is passed over.
            if (!goal->isHeadingForSource() && !(source == -1 && !delivery)) continue;
            const Int target = source != -1 ? source : goal->getDstPoint();
            // Both costs lead to the same target. At 12 against 15 the goal moves to the new man;
            // at equal costs it stays, which avoids a pointless swap.
            const Float mine = friendlyPathCost(_man, _man->getCurrentPoint(), target);
            const Float theirs = friendlyPathCost(other, other->getCurrentPoint(), target);
            // The goal may refuse the new man, in which case the search goes on. After a
            // successful handover the method returns, so one call moves one goal at most.
            if (mine < theirs && goal->assign(_man)) {
                _man->setGlobalGoal(goal);
                other->setGlobalGoal(nullptr);
                return;
            }
        }
    });
}

void cTacticMap::deleteEnemies() {
    guard("void cTacticMap::deleteEnemies()", [&] {
        MEN_LIST enemies;
        // The member list is emptied by the swap before the first enemy is destroyed, so
        // destroyMe() can touch m_enemies without disturbing this loop.
        enemies.swap(m_enemies);
        for (const cViewHandle<cMan>& enemy : enemies)
            if (cMan* man = enemy.get()) man->destroyMe();
    });
}
