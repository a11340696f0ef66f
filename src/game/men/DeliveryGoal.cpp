// The delivery goal.
#include "game/men/DeliveryGoal.h"

cDeliveryGoal::cDeliveryGoal(Int _src, Int _dst, Int _cargoType) {
    setType(GT_DELIVERY);
    setSrcPoint(_src);
    setDstPoint(_dst);
    setCargoType(_cargoType);
    setHeadingForSource(true);
}
