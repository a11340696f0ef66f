// The walk along an arc of the path.
#include "game/men/ManWalkTask.h"

// Picks one arc out of a path of way points and keeps a record of what happens on it. The path
// must be set before onStart, which reads it once.
cManWalkTask::cManWalkTask(cMan* _man, Int _index, Bool _is_src) : m_man(_man), m_index(_index), m_isSrc(_is_src) {
    m_type = 1;
}

void cManWalkTask::onStart() {
    // With 3 entries, index 1 is the last to give an arc.
    if (m_index < 0 || m_index + 1 >= static_cast<Int>(m_path.size())) {
        m_finished = true;
        return;
    }
    m_srcPoint = m_path[static_cast<size_t>(m_index)];
    m_dstPoint = m_path[static_cast<size_t>(m_index) + 1];
}

void cManWalkTask::startPassBy(const Engine::Vector2& _centre) {
    m_passByCentres.push_back(_centre);
    m_passingBy = true;
}

void cManWalkTask::startPushOff(Float _time) {
    m_pushOffs.push_back(_time);
    m_pushedOff = true;
}

cEnemyWalkTask::cEnemyWalkTask(cMan* _man, Int _index, Bool _is_src) : cManWalkTask(_man, _index, _is_src) {
    m_type = 2;
}
