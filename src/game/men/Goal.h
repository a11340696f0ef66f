// cGoal: one job for one man (carry goods, build, upgrade, mine, trade; an enemy's raid): its kind
// and fields, its transaction, the man who holds it, the unit it works for, and its operations in
// the order the goal kinds fill them. The base traces, dispatches a man's arrival to its source or
// its destination, arranges him before the final work when the kind asks for it, and cancels: the
// man, if one holds it, is emptied-handed, freed and arranged.
//
// Settled once: a goal ends when its cancel or its final work has settled it (goods delivered or
// put back, man released). An ended goal ignores every later cancel, execute, onSrc and onDst, no
// longer works for its owner, and a goal that ends while no man holds it leaves the goal list. A
// goal handed from man to man does not end.
//
// Who owns a goal: a pending goal belongs to the level's goal list; a held goal to the man who
// holds it (the holder, kept by weak handle, which the man's goal setter records). A goal that
// leaves its man or the list goes to the level's goal graveyard, which deletes it after the frame
// unless a man holds it again or the goal list lists it again by then.
#pragma once

#include "engine/core/Types.h"
#include "engine/ui/ViewHandle.h"

namespace Engine {
class iLog;
class cView;
} // namespace Engine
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
    // Type -1 (each kind sets its own), index 0, no points, no cargo type, no transaction, not
    // heading for a source, no holder and no owner; the level is the running level screen, if any.
    cGoal();
    cGoal(const cGoal&) = delete;
    cGoal& operator=(const cGoal&) = delete;
    // A goal in the level's graveyard leaves it, its owner forgets it, the man who holds it no
    // longer does.
    virtual ~cGoal();

    virtual Int& getType() { return m_type; }
    virtual void setType(const Int& _type) { m_type = _type; }
    // For a delivery: the number of items it carries.
    virtual Int& getIndex() { return m_index; }
    virtual void setIndex(const Int& _index) { m_index = _index; }
    virtual Int& getSrcPoint() { return m_srcPoint; }
    virtual void setSrcPoint(const Int& _point) { m_srcPoint = _point; }
    virtual Int& getDstPoint() { return m_dstPoint; }
    virtual void setDstPoint(const Int& _point) { m_dstPoint = _point; }
    // 0 to 4, -1 for none.
    virtual Int& getCargoType() { return m_cargoType; }
    virtual void setCargoType(const Int& _type) { m_cargoType = _type; }
    // Set by a holder that wants the goal ended: the man's next decision cancels it.
    virtual Bool& isCancelled() { return m_cancelled; }
    virtual void setCancelled(const Bool& _cancelled) { m_cancelled = _cancelled; }
    // -1 for none.
    virtual Long& getTransaction() { return m_transaction; }
    virtual void setTransaction(const Long& _transaction) { m_transaction = _transaction; }

    // Whether the man takes the goal: the base traces and answers false; each kind calls it first.
    virtual Bool assign(cMan* _man);
    // Traced. When a man holds the goal: an independent goal deletes its transaction, the man's
    // cargo is emptied (booked as dropped with the level), he is freed and arranged at his point.
    // Without a holder the goal leaves the goal list. The goal has ended.
    virtual void cancel();
    // The man's decision after a walk: cancel when the goal is cancelled, else its arrival at the
    // source while it heads for it, else its arrival at the destination. Nothing once ended.
    virtual void execute();
    // Whether to hold the goal back in a dispatch with that current transaction (true: skip it).
    virtual Bool filter(Long _current_transaction) = 0;
    // Keeps no transaction bookkeeping: false here.
    virtual Bool isIndependent() { return false; }
    // The work at the destination: nothing here.
    virtual void doFinalWork() {}
    // Whether the man is arranged at the destination before the final work: false here.
    virtual Bool mustBeArranged() { return false; }
    // The man came to the source: traced.
    virtual void onSrc();
    // The man came to the destination: traced; arranged first when he must be (his point's waiting
    // men run the final work once he stands in his place), else the final work at once.
    virtual void onDst();

    Bool& isHeadingForSource() { return m_headingForSource; }
    void setHeadingForSource(Bool _heading) { m_headingForSource = _heading; }
    // The man who took the goal; none while it is pending, once he let it go, or when he died.
    cMan* getMan() const;
    void setMan(cMan* _man);
    // The unit the goal works for; none for most kinds, once the goal ended, and once the unit went
    // (a unit's goals lose it when it is destroyed or deleted).
    cUpgradableUnit* getOwner() const;
    void setOwner(cUpgradableUnit* _owner);
    // The level the goal was made on (none without a level screen); its trace channel gets the
    // goal's trace lines.
    cTacticMap* getTacticMap() const { return m_tacticMap; }
    // Settled by its cancel or its final work.
    Bool isEnded() const { return m_ended; }

    // Seven lines of the goal's description to the log (nothing without one): its address, type,
    // transaction, points, cargo type and index.
    void logGoalInfo(Engine::iLog* _log);
    // The level object standing on the way point, none when there is none.
    cLevelObject* getLevelObject(Int _point);
    // Every pending goal of the goal's transaction is cancelled and leaves the list, then the
    // level's views refresh.
    void deleteTransaction();

    // Goals constructed and not yet destroyed, in the whole process.
    static Int getLiveCount() { return s_liveCount; }

protected:
    // The level the goal was made on while it is still the running level screen, else none.
    cTacticMap* liveMap() const;
    // The goal's description to the level's trace channel.
    void traceGoalInfo();
    // Settles the goal: ended, no longer its owner's; without a holder it leaves the goal list for
    // the graveyard (a holder's release hands it there).
    void end();
    // The goal's job ends, as a walk ends the job of a cancelled goal: its transaction's pending
    // goals are cancelled, then the busy men of the transaction have their goals cancelled.
    void endJob();
    // A live man holds the goal as his global goal.
    Bool isHeld() const;

private:
    friend class cTacticMap;
    friend class cUpgradableUnit;

    Engine::cViewHandle<cMan> m_man;
    Int m_type = -1;
    Int m_index = 0;
    Int m_srcPoint = -1;
    Int m_dstPoint = -1;
    Int m_cargoType = -1;
    Bool m_cancelled = false;
    Long m_transaction = -1;
    Bool m_headingForSource = false;
    cUpgradableUnit* m_owner = nullptr;
    // The owner as a view, when it is one: a unit discarded from the level is none.
    Engine::cViewHandle<Engine::cView> m_ownerView;
    cTacticMap* m_tacticMap = nullptr;

    Bool m_ended = false;
    // In the level's goal graveyard (the level keeps it).
    Bool m_buried = false;

    static Int s_liveCount;
};
