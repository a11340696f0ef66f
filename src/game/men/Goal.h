// cGoal: one job for one man (carry goods, build, upgrade, ...): its kind and fields, its
// transaction, the man who holds it, and its operations in the order the goal kinds fill them. The
// base answers what the level's dispatcher, the goal list, the upgradable unit, the arrangement of
// waiting men and the man's decision ask of a goal, with assign, cancel, filter and final work that
// tests can script, arrivals that are counted and an arrangement before the final work that tests
// can ask for. A count of the live goals shows who frees them.
//
// Who owns a goal: a pending goal belongs to the level's goal list; a held goal to the man who
// holds it (the holder, kept by weak handle, which the man's goal setter records). A goal that
// leaves its man goes to the level's goal graveyard, which deletes it after the frame unless a man
// holds it again or the goal list lists it again by then.
#pragma once

#include "engine/core/Types.h"
#include "engine/ui/ViewHandle.h"

#include <functional>

namespace Engine {
class iLog;
}
class cLevelObject;
class cMan;
class cTacticMap;
class cUpgradableUnit;

// The goal kinds.
enum eGoalType : Int {
    GT_BUILD_FENCE = 0,
    GT_BUILD_ROAD = 1,
    GT_FENCE_DELIVERY = 2,
    GT_DELIVERY = 3,
    GT_MARKET_DELIVERY = 4,
    GT_ROAD_DELIVERY = 5,
    GT_DESTROY_BUILDING = 6,
    GT_DESTROY_ROAD = 7,
    GT_ENEMY_BUILD_FENCE = 8,
    GT_LOAD = 9,
    GT_MARKET = 10,
    GT_MINE = 11,
    GT_PRAY = 12,
    GT_STEAL_RESOURCES = 13,
    GT_UPGRADE = 14,
    GT_BUILD_BRIDGE_ROAD = 15,
    GT_BRIDGE_DELIVERY = 16,
};

class cGoal {
public:
    // Type 0, index 0, no points, no cargo type, no transaction, heading for its source, no
    // holder and no owner; the level is the running level screen, if any.
    cGoal();
    cGoal(const cGoal&) = delete;
    cGoal& operator=(const cGoal&) = delete;
    // A goal in the level's graveyard leaves it; the man who holds it no longer does.
    virtual ~cGoal();

    virtual Int& getType() { return m_type; }
    virtual void setType(const Int& _type) { m_type = _type; }
    // For a delivery: the amount it carries.
    virtual Int& getIndex() { return m_index; }
    virtual void setIndex(const Int& _index) { m_index = _index; }
    virtual Int& getSrcPoint() { return m_srcPoint; }
    virtual void setSrcPoint(const Int& _point) { m_srcPoint = _point; }
    virtual Int& getDstPoint() { return m_dstPoint; }
    virtual void setDstPoint(const Int& _point) { m_dstPoint = _point; }
    // 0 to 4, -1 for none.
    virtual Int& getCargoType() { return m_cargoType; }
    virtual void setCargoType(const Int& _type) { m_cargoType = _type; }
    virtual Bool& isCancelled() { return m_cancelled; }
    virtual void setCancelled(const Bool& _cancelled) { m_cancelled = _cancelled; }
    // -1 for none.
    virtual Long& getTransaction() { return m_transaction; }
    virtual void setTransaction(const Long& _transaction) { m_transaction = _transaction; }

    // Whether the man takes the goal: as the script says, else nobody does. Counted.
    virtual Bool assign(cMan* _man);
    // Marks the goal cancelled, counts, then runs the script, if any.
    virtual void cancel();
    // The man's decision after a walk: cancel when the goal is cancelled, else its arrival at the
    // source while it heads for it, else its arrival at the destination.
    virtual void execute();
    // Whether to hold the goal back in a dispatch with that current transaction: as the script
    // says, else never.
    virtual Bool filter(Long _current_transaction);
    // Keeps no transaction bookkeeping.
    virtual Bool isIndependent() { return true; }
    // The work at the destination: counted, then the script, if any.
    virtual void doFinalWork();
    // Whether the man is arranged at the destination before the final work: as set, false at first.
    virtual Bool mustBeArranged() { return m_mustBeArranged; }
    // The man came to the source: traced and counted.
    virtual void onSrc();
    // The man came to the destination: counted; arranged first when he must be, else the final
    // work at once.
    virtual void onDst();

    Bool& isHeadingForSource() { return m_headingForSource; }
    void setHeadingForSource(Bool _heading) { m_headingForSource = _heading; }
    // The man who holds the goal; none while it is pending, once he let it go, or when he died.
    cMan* getMan() const;
    void setMan(cMan* _man);
    // The unit the goal works for, none for most kinds.
    cUpgradableUnit* getOwner() const { return m_owner; }
    void setOwner(cUpgradableUnit* _owner) { m_owner = _owner; }
    // The level the goal was made on (none without a level screen); its trace channel gets the
    // goal's trace lines.
    cTacticMap* getTacticMap() const { return m_tacticMap; }

    // Seven lines of the goal's description to the log: its address, type, transaction, points,
    // cargo type and index.
    void logGoalInfo(Engine::iLog* _log);
    // The level object standing on the way point, none when there is none.
    cLevelObject* getLevelObject(Int _point);
    // Every pending goal of the goal's transaction is cancelled and deleted, then the level's
    // views refresh.
    void deleteTransaction();

    // Scripts the tests give.
    void setAssignScript(std::function<Bool(cGoal&, cMan*)> _script) { m_assignScript = std::move(_script); }
    void setFilterScript(std::function<Bool(cGoal&, Long)> _script) { m_filterScript = std::move(_script); }
    Int getAssignCount() const { return m_assignCount; }
    void setCancelScript(std::function<void(cGoal&)> _script) { m_cancelScript = std::move(_script); }
    void setFinalWorkScript(std::function<void(cGoal&)> _script) { m_finalWorkScript = std::move(_script); }
    Int getCancelCount() const { return m_cancelCount; }
    Int getFinalWorkCount() const { return m_finalWorkCount; }
    Int getSrcCount() const { return m_srcCount; }
    Int getDstCount() const { return m_dstCount; }
    void setMustBeArranged(Bool _must) { m_mustBeArranged = _must; }

    // Goals constructed and not yet destroyed, in the whole process.
    static Int getLiveCount() { return s_liveCount; }

private:
    friend class cTacticMap;

    // The level the goal was made on while it is still the running level screen, else none.
    cTacticMap* liveMap() const;

    Engine::cViewHandle<cMan> m_man;
    Int m_type = 0;
    Int m_index = 0;
    Int m_srcPoint = -1;
    Int m_dstPoint = -1;
    Int m_cargoType = -1;
    Bool m_cancelled = false;
    Long m_transaction = -1;
    Bool m_headingForSource = true;
    cUpgradableUnit* m_owner = nullptr;
    cTacticMap* m_tacticMap = nullptr;

    // In the level's goal graveyard (the level keeps it).
    Bool m_buried = false;

    Int m_assignCount = 0;
    Int m_cancelCount = 0;
    Int m_finalWorkCount = 0;
    Int m_srcCount = 0;
    Int m_dstCount = 0;
    Bool m_mustBeArranged = false;
    std::function<Bool(cGoal&, cMan*)> m_assignScript;
    std::function<Bool(cGoal&, Long)> m_filterScript;
    std::function<void(cGoal&)> m_cancelScript;
    std::function<void(cGoal&)> m_finalWorkScript;

    static Int s_liveCount;
};
