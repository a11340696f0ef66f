// cDeliveryMarketGoal: carries one load of an order's payment to a market task (type 4), its
// owner: the task's orders are served one at a time, oldest first.
#pragma once

#include "game/men/DeliveryGoal.h"

class cMarketTask;

class cDeliveryMarketGoal : public cDeliveryGoal {
public:
    // A delivery of type 4 without points or cargo type, working for the market task.
    explicit cDeliveryMarketGoal(cMarketTask* _owner);

    // Traced, then the delivery's; taken, the market task awaits its deliveries (state 1).
    Bool assign(cMan* _man) override;
    // Held back while its transaction is not the oldest order of its market task.
    Bool filter(Long _current_transaction) override;
    // The goods into the market task, the man freed and arranged; without a market task the
    // delivery's cancel puts them back.
    void doFinalWork() override;

private:
    // The owner when it is a market task.
    cMarketTask* getMarketTask() const;
};
