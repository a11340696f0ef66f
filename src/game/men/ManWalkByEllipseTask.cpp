// The walk along the arrangement ellipse.
#include "game/men/ManWalkByEllipseTask.h"

cManWalkByEllipseTask::cManWalkByEllipseTask(cMan* _man, Float _angle, Bool _turnAtEnd)
    : m_angle(_angle), m_turnAtEnd(_turnAtEnd) {
    (void)_man;
}
