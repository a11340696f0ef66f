// cDeliveryGoal: carries one load from a provider (a building whose goods were locked for the job)
// to a site (type 3, for upgradable buildings and the player catapult), and the base of the market,
// road, fence and bridge-road deliveries. A man who takes it walks to the provider (round a mill to
// its loading bay first), takes the goal's own amount of the locked goods, walks to the site and
// hands them over to the unit standing there; a cancel puts the goods back into their provider.
//
// Where the goods go back when there is no provider (a delivery given straight to a man who carries
// goods, or a provider destroyed meanwhile): the closest player-connected warehouse with room, else
// the start point, else they are booked as dropped with a line to the log "error". Locked goods of
// a provider that is gone went with it.
#pragma once

#include "game/men/Goal.h"

class cBuilding;

class cDeliveryGoal : public cGoal {
public:
    // Type 3 (delivery), heading for the source, index 0, the loading bay not passed, no owner.
    cDeliveryGoal(Int _src, Int _dst, Int _cargo_type);

    // The man takes it when roads lead him to the provider and from there to the site; then he is
    // given the capacity of the goal's amount and walks to the provider. A delivery that cannot be
    // carried is cancelled (its goods back in the provider, out of the goal list) and its job ends:
    // the transaction's other goals and the busy men's goals of it are cancelled.
    Bool assign(cMan* _man) override;
    // The goods back: while still locked, what the provider unlocks goes back into its store; once
    // the man took them, what he carries goes back at once (both without the capacity test). A
    // player catapult at the site is reset. Then the base cancel. Without a man holding taken goods
    // the text "cDeliveryGoal::cancel(): man was destroyed." goes to the log "error".
    void cancel() override;
    // Never held back.
    Bool filter(Long _current_transaction) override;
    // The goods into the unit at the site, the man freed and arranged; a site that is gone or no
    // upgradable unit cancels the goal.
    void doFinalWork() override;
    // At the provider: at a mill the man walks round to the loading bay first; then he takes the
    // goal's amount of the locked goods and walks to the site. Finding none writes "cDeliveryGoal::
    // onSrc() - provider must have locked resources for this delivery but it hasn't." to the log
    // "error" and cancels; a walk that cannot start cancels.
    void onSrc() override;

    // The man has walked round a mill to its loading bay.
    virtual Bool& isLoadingBayPassed() { return m_loadingBayPassed; }
    virtual void setLoadingBayPassed(const Bool& _passed) { m_loadingBayPassed = _passed; }

    // The number of items the goal stands for: its index for money, else 1.
    Int getAmount();

protected:
    // The arrival at the provider up to the take, shared by every kind: traced; without a man or a
    // provider the goal is cancelled; at a mill whose loading bay was not passed the man walks round
    // to it (the walk's end arrives again). Otherwise the man takes up to the goal's amount of the
    // provider's locked goods. Answers what he took, or -1 when the arrival stops here.
    Int takeLockedGoods();
    // The take for a goal that goes on to a place its owner names (a fence's, a bridge road's):
    // nothing taken cancels the goal; the goods taken, he no longer heads for the source, so a cancel
    // from here on gives back what he carries and leaves the provider's other reservations alone.
    // Answers whether he holds the goods.
    Bool takeGoodsInHand();
    // The goods taken: no longer heading for the source, the man walks to the point; when that walk
    // cannot start the goal is cancelled.
    void carryTo(Int _point);
    // The level object at the source when it is a building (a store), else none.
    cBuilding* getProvider();
    // A delivery that cannot be carried: cancelled, and its job ends.
    void giveUp();
    // The text to the log "error".
    static void reportError(const String& _text);

private:
    // What the man carries of the goal's type, with no provider to take it back, goes to the closest
    // player-connected warehouse with room, else to the start point, else is booked as dropped.
    void storeElsewhere(cMan* _man, Int _amount);

    Bool m_loadingBayPassed = false;
};
