// The goal.
#include "game/men/Goal.h"

Int cGoal::s_liveCount = 0;

cGoal::cGoal() { ++s_liveCount; }

cGoal::~cGoal() { --s_liveCount; }

Bool cGoal::assign(cMan* _man) {
    ++m_assignCount;
    return m_assignScript ? m_assignScript(*this, _man) : false;
}

void cGoal::cancel() {
    m_cancelled = true;
    ++m_cancelCount;
    if (m_cancelScript) m_cancelScript(*this);
}

Bool cGoal::filter(Long _current_transaction) {
    return m_filterScript ? m_filterScript(*this, _current_transaction) : false;
}

void cGoal::doFinalWork() {
    ++m_finalWorkCount;
    if (m_finalWorkScript) m_finalWorkScript(*this);
}
