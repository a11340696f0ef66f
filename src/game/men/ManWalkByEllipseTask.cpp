// The walk along the arrangement ellipse.
#include "game/men/ManWalkByEllipseTask.h"

cManWalkByEllipseTask::cManWalkByEllipseTask(cMan* _man, Float _angle, Bool _turn_at_end)
    : m_angle(_angle), m_turnAtEnd(_turn_at_end) {
    (void)_man;
}
