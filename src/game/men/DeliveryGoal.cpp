// The delivery goal.
#include "game/men/DeliveryGoal.h"

cDeliveryGoal::cDeliveryGoal(Int _src, Int _dst, Int _cargo_type) {
    setType(GT_DELIVERY);
    setSrcPoint(_src);
    setDstPoint(_dst);
    setCargoType(_cargo_type);
    setHeadingForSource(true);
}
